// A bitmap of premultiplied 32-bit ARGB pixels (a cairo image surface), immutable once made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace cg {

class Image {
public:
    // Takes over the reference of `surface`, which must be an image surface.
    explicit Image(cairo_surface_t* surface);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // A transparent bitmap of the given pixel size; null for sizes that are not positive
    // or too large.
    static std::shared_ptr<Image> create(int width, int height);
    static std::shared_ptr<Image> loadPNG(const std::string& path);
    static std::shared_ptr<Image> decodePNG(const std::vector<uint8_t>& bytes);

    int width() const;
    int height() const;
    // The part of the bitmap inside `rect` (pixels, cut to the bitmap), or null when
    // nothing of it lies inside.
    std::shared_ptr<Image> createWithImageInRect(const Rect& rect) const;

    bool writePNG(const std::string& path) const;
    std::vector<uint8_t> encodePNG() const;
    // Pixel at (x, y) as 0xAARRGGBB (premultiplied), 0 outside the bitmap.
    uint32_t pixel(int x, int y) const;
    bool samePixels(const Image& other) const;

    cairo_surface_t* surface() const { return surface_; }

private:
    cairo_surface_t* surface_ = nullptr;
};

} // namespace cg
