// An image to draw sprites with: a bitmap, the part of it in use (unit coordinates with the
// origin at the bottom left) and how it is filtered when scaled.
#pragma once

#include <memory>

#include "graphics/Geometry.h"
#include "graphics/Image.h"
#include "ui/Image.h"

namespace sk {

enum class TextureFilteringMode { Nearest, Linear };

class Texture {
public:
    Texture(std::shared_ptr<cg::Image> bitmap, double imageScale, const cg::Rect& textureRect);

    // The whole of `image`; null without an image.
    static std::shared_ptr<Texture> textureWithImage(const std::shared_ptr<ui::Image>& image);
    // The part `rect` of `texture`, in unit coordinates of that texture (itself perhaps a
    // part of its image); null without a texture.
    static std::shared_ptr<Texture> textureWithRect(const cg::Rect& rect,
                                                    const std::shared_ptr<Texture>& texture);

    // Points: the image's size in points times the part in use.
    cg::Size size() const;
    // The part of the image, in unit coordinates of the whole image.
    cg::Rect textureRect() const { return rect_; }
    TextureFilteringMode filteringMode() const { return filteringMode_; }
    void setFilteringMode(TextureFilteringMode mode) { filteringMode_ = mode; }

    const std::shared_ptr<cg::Image>& bitmap() const { return bitmap_; }
    // The part in use, in pixels of the bitmap with the origin at the top left.
    cg::Rect pixelRect() const;

private:
    std::shared_ptr<cg::Image> bitmap_;
    double imageScale_ = 1.0;
    cg::Rect rect_;
    TextureFilteringMode filteringMode_ = TextureFilteringMode::Linear;
};

} // namespace sk
