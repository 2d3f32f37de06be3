/*
 * Wraps a cg::Image bitmap with a scale and a rendering mode, made from a bundle resource, a file,
 * PNG data or drawing code. imageNamed resolves a name to a path and looks in a process-wide
 * cache, guarded by one mutex, before imageWithContentsOfFile decodes the file. The factories
 * return null when they get no bitmap, so the methods that measure, crop, draw or encode use
 * bitmap_ unchecked; code calling the constructor directly must pass one.
 */
#include "ui/Image.h"

#include <cmath>
#include <map>
#include <mutex>

#include "foundation/Bundle.h"
#include "ui/Screen.h"

namespace ui {

namespace {

std::mutex& cacheMutex()
{
    static std::mutex m;
    return m;
}

std::map<std::string, std::shared_ptr<Image>>& cache()
{
    static std::map<std::string, std::shared_ptr<Image>> c;
    return c;
}

double scaleFromPath(const std::string& path)
{
    const auto slash = path.rfind('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = file.rfind('.');
    if (dot != std::string::npos)
        file = file.substr(0, dot);
    if (file.size() > 3 && file.compare(file.size() - 3, 3, "@2x") == 0)
        return 2.0;
    if (file.size() > 3 && file.compare(file.size() - 3, 3, "@3x") == 0)
        return 3.0;
    return 1.0;
}

} // namespace

Image::Image(std::shared_ptr<cg::Image> bitmap, double scale, ImageRenderingMode mode)
    : bitmap_(std::move(bitmap)), scale_(scale > 0 ? scale : 1.0), mode_(mode)
{
}

std::shared_ptr<Image> Image::imageNamed(const std::string& name, const fnd::Bundle* bundle)
{
    if (name.empty())
        return nullptr;
    const fnd::Bundle& b = bundle ? *bundle : fnd::Bundle::main();
    std::string folder, base = name;
    if (const auto slash = name.rfind('/'); slash != std::string::npos) {
        folder = name.substr(0, slash);
        base = name.substr(slash + 1);
    }
    std::string path;
    // The first match wins: the double-size file is preferred even where a plain or triple-size
    // one exists.
    for (const char* suffix : {"@2x", "", "@3x"}) {
        path = b.pathForResource(base + suffix, "png", folder);
        if (!path.empty())
            break;
    }
    // For names that carry their own extension, such as "photo.png", which the loop would have
    // sought as "photo.png.png".
    if (path.empty() && base.find('.') != std::string::npos)
        path = b.pathForResource(base, "", folder);
    if (path.empty())
        return nullptr;
    {
        // Keyed by the resolved path, so different names that lead to one file share an image. The
        // lock is not held while decoding; threads that miss together each load the file, and the
        // last to store replaces the others' entry.
        std::lock_guard lock(cacheMutex());
        if (auto it = cache().find(path); it != cache().end())
            return it->second;
    }
    auto image = imageWithContentsOfFile(path);
    // Failures are not cached, so a later call tries the file again.
    if (image) {
        std::lock_guard lock(cacheMutex());
        cache()[path] = image;
    }
    return image;
}

void Image::clearCache()
{
    // Images that callers still hold stay alive through their shared pointers; the next imageNamed
    // decodes afresh.
    std::lock_guard lock(cacheMutex());
    cache().clear();
}

std::shared_ptr<Image> Image::imageWithContentsOfFile(const std::string& path)
{
    auto bitmap = cg::Image::loadPNG(path);
    if (!bitmap)
        return nullptr;
    auto image = std::make_shared<Image>(std::move(bitmap), scaleFromPath(path));
    image->path_ = path;
    return image;
}

std::shared_ptr<Image> Image::imageWithData(const fnd::Data& png, double scale)
{
    auto bitmap = cg::Image::decodePNG(png.bytes());
    if (!bitmap)
        return nullptr;
    return std::make_shared<Image>(std::move(bitmap), scale);
}

std::shared_ptr<Image> Image::imageWithCGImage(std::shared_ptr<cg::Image> bitmap, double scale,
                                               ImageRenderingMode mode)
{
    if (!bitmap)
        return nullptr;
    return std::make_shared<Image>(std::move(bitmap), scale, mode);
}

std::shared_ptr<Image> Image::imageWithSize(cg::Size size, double scale, bool opaque,
                                            const std::function<void(cg::Context&)>& draw)
{
    if (scale <= 0)
        scale = Screen::mainScreen().scale();
    // Written as negated comparisons so that NaN is rejected along with zero and negative sizes.
    if (!(size.width > 0) || !(size.height > 0))
        return nullptr;
    // Rounds up so that a fractional edge still gets a pixel: a width of 10.3 at scale 2 needs
    // 20.6 and gets 21, and size() then reports 10.5.
    auto bitmap = cg::Image::create(static_cast<int>(std::ceil(size.width * scale)),
                                    static_cast<int>(std::ceil(size.height * scale)));
    if (!bitmap)
        return nullptr;
    {
        // The inner scope ends the context before the bitmap is wrapped. An opaque fill comes
        // first, so the drawing lands on top of it.
        cg::Context context(bitmap, scale);
        if (opaque)
            context.fillRect({0, 0, size.width, size.height});
        if (draw)
            draw(context);
    }
    return std::make_shared<Image>(std::move(bitmap), scale);
}

cg::Size Image::size() const { return {bitmap_->width() / scale_, bitmap_->height() / scale_}; }

std::shared_ptr<Image> Image::imageWithRenderingMode(ImageRenderingMode mode) const
{
    // Shares the bitmap rather than copying its pixels.
    return std::make_shared<Image>(bitmap_, scale_, mode);
}

// The rectangle is in pixels, not points, and the result takes the scale given here, not this
// image's, but keeps the rendering mode.
std::shared_ptr<Image> Image::imageByCroppingToRect(const cg::Rect& pixelRect, double scale) const
{
    auto cropped = bitmap_->createWithImageInRect(pixelRect);
    if (!cropped)
        return nullptr;
    return std::make_shared<Image>(std::move(cropped), scale, mode_);
}

bool Image::writePNG(const std::string& path) const { return bitmap_->writePNG(path); }

fnd::Data Image::pngData() const { return fnd::Data(bitmap_->encodePNG()); }

void Image::drawInRect(cg::Context& context, const cg::Rect& rect, const cg::Color& tint) const
{
    // A template uses the bitmap as a mask for the tint; every other mode ignores the tint.
    if (mode_ == ImageRenderingMode::AlwaysTemplate)
        context.drawImageAsMask(rect, *bitmap_, tint);
    else
        context.drawImage(rect, *bitmap_);
}

} // namespace ui
