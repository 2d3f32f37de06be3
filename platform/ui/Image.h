// An image: a bitmap with a scale (pixels per point) and a rendering mode. Loads and
// saves PNG, crops frames out of filmstrips, and is drawn into through a context.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/Data.h"
#include "graphics/Context.h"
#include "graphics/Image.h"

namespace fnd {
class Bundle;
}

namespace ui {

enum class ImageRenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

class Image {
public:
    Image(std::shared_ptr<cg::Image> bitmap, double scale = 1.0,
          ImageRenderingMode mode = ImageRenderingMode::Automatic);

    // "<name>@2x.png", "<name>.png" or "<name>@3x.png" in the bundle's resources (the
    // main bundle when none is given), or the name with its own extension; a name may
    // carry a subfolder ("knobs/knob_1"). Found images are cached by path.
    static std::shared_ptr<Image> imageNamed(const std::string& name, const fnd::Bundle* bundle = nullptr);
    // A file "x@2x.png" gets scale 2, "x@3x.png" scale 3.
    static std::shared_ptr<Image> imageWithContentsOfFile(const std::string& path);
    static std::shared_ptr<Image> imageWithData(const fnd::Data& png, double scale = 1.0);
    static std::shared_ptr<Image> imageWithCGImage(std::shared_ptr<cg::Image> bitmap, double scale = 1.0,
                                                   ImageRenderingMode mode = ImageRenderingMode::Automatic);
    // A new image of `size` points at `scale` (the screen's when 0), drawn by `draw` in
    // point coordinates; it starts transparent, or black when `opaque`. Null for an
    // empty size.
    static std::shared_ptr<Image> imageWithSize(cg::Size size, double scale, bool opaque,
                                                const std::function<void(cg::Context&)>& draw);
    static void clearCache();

    cg::Size size() const; // points
    double scale() const { return scale_; }
    const std::shared_ptr<cg::Image>& cgImage() const { return bitmap_; }
    ImageRenderingMode renderingMode() const { return mode_; }
    // The file the image was read from; empty for an image made in memory.
    const std::string& path() const { return path_; }
    std::shared_ptr<Image> imageWithRenderingMode(ImageRenderingMode mode) const;

    // The pixels inside `pixelRect` as a new image of `scale`; null when the rectangle
    // lies outside the bitmap.
    std::shared_ptr<Image> imageByCroppingToRect(const cg::Rect& pixelRect, double scale = 1.0) const;

    bool writePNG(const std::string& path) const;
    fnd::Data pngData() const;

    // Draws scaled into `rect`; template images are filled with `tint`.
    void drawInRect(cg::Context& context, const cg::Rect& rect, const cg::Color& tint = {0, 0, 0, 1}) const;

private:
    std::shared_ptr<cg::Image> bitmap_;
    double scale_ = 1.0;
    ImageRenderingMode mode_ = ImageRenderingMode::Automatic;
    std::string path_;
};

} // namespace ui
