/*
 * Creates, decodes, crops, encodes and compares bitmaps held in cairo image surfaces. Surfaces
 * from create and decodePNG pass through adopt, which turns a failed surface into null and
 * converts other formats to ARGB32. The pixel readers rely on that and step through rows four
 * bytes at a time. Failures come back as null, false or an empty vector.
 */
#include "graphics/Image.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

#include "foundation/Data.h"

namespace cg {

namespace {

constexpr int kMaxDimension = 32767; // cairo's own limit for image surfaces

// A read cursor over bytes that it borrows, so the vector must outlive the decoding.
struct ReadState {
    const std::vector<uint8_t>* bytes = nullptr;
    size_t offset = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length)
{
    auto* state = static_cast<ReadState*>(closure);
    // A request must be filled whole, so running past the end is an error, not a short read.
    if (state->offset + length > state->bytes->size())
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, state->bytes->data() + state->offset, length);
    state->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t writeBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Decoded PNGs come in several pixel formats; the rest of the layer expects ARGB32.
std::shared_ptr<Image> adopt(cairo_surface_t* surface)
{
    // Cairo reports failure through a surface in an error state, which still has to be released.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        const int w = cairo_image_surface_get_width(surface);
        const int h = cairo_image_surface_get_height(surface);
        cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(argb);
        // Painting lets cairo convert the pixels; a format without alpha comes out opaque.
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        surface = argb;
    }
    return std::make_shared<Image>(surface);
}

} // namespace

Image::Image(cairo_surface_t* surface) : surface_(surface) {}

Image::~Image()
{
    if (surface_)
        cairo_surface_destroy(surface_);
}

std::shared_ptr<Image> Image::create(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension)
        return nullptr;
    return adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

std::shared_ptr<Image> Image::loadPNG(const std::string& path)
{
    auto data = fnd::Data::fromFile(path);
    if (!data)
        return nullptr;
    return decodePNG(data->bytes());
}

std::shared_ptr<Image> Image::decodePNG(const std::vector<uint8_t>& bytes)
{
    ReadState state{&bytes, 0};
    // Cairo reads the whole stream during this call, so a state on the stack is enough.
    return adopt(cairo_image_surface_create_from_png_stream(readBytes, &state));
}

int Image::width() const { return cairo_image_surface_get_width(surface_); }

int Image::height() const { return cairo_image_surface_get_height(surface_); }

std::shared_ptr<Image> Image::createWithImageInRect(const Rect& rect) const
{
    // Cut on whole pixels, as the bitmap has no finer grain.
    const Rect r = rect.integral().intersection(Rect(0, 0, width(), height()));
    // Rounding outward makes a request from 1.5 to 3.5 cut columns 1 to 3, three pixels wide.
    if (r.isEmpty())
        return nullptr;
    auto out = create(static_cast<int>(r.size.width), static_cast<int>(r.size.height));
    if (!out)
        return nullptr;
    cairo_surface_flush(surface_);
    cairo_t* cr = cairo_create(out->surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The negative offset brings the corner of the cut to (0, 0) of the new bitmap.
    cairo_set_source_surface(cr, surface_, -r.origin.x, -r.origin.y);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out->surface());
    return out;
}

bool Image::writePNG(const std::string& path) const
{
    const auto bytes = encodePNG();
    if (bytes.empty())
        return false;
    fnd::Data data(bytes);
    return data.writeToFile(path, true);
}

std::vector<uint8_t> Image::encodePNG() const
{
    std::vector<uint8_t> out;
    cairo_surface_flush(surface_);
    // Bytes written before a failure are dropped, so an empty result means failure to writePNG.
    if (cairo_surface_write_to_png_stream(surface_, writeBytes, &out) != CAIRO_STATUS_SUCCESS)
        out.clear();
    return out;
}

uint32_t Image::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return 0;
    // Pending cairo drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(surface_);
    const unsigned char* row = cairo_image_surface_get_data(surface_) +
                               static_cast<size_t>(y) * cairo_image_surface_get_stride(surface_);
    uint32_t v = 0;
    // Cairo stores a pixel as a 32-bit word in native byte order, so copying the word gives
    // 0xAARRGGBB on any machine.
    std::memcpy(&v, row + 4 * static_cast<size_t>(x), 4);
    return v;
}

bool Image::samePixels(const Image& other) const
{
    if (width() != other.width() || height() != other.height())
        return false;
    cairo_surface_flush(surface_);
    cairo_surface_flush(other.surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const int otherStride = cairo_image_surface_get_stride(other.surface_);
    const unsigned char* a = cairo_image_surface_get_data(surface_);
    const unsigned char* b = cairo_image_surface_get_data(other.surface_);
    // Rows are compared one by one over their pixels only, because the stride may add padding
    // bytes that are not part of the picture.
    for (int y = 0; y < height(); ++y)
        if (std::memcmp(a + static_cast<size_t>(y) * stride, b + static_cast<size_t>(y) * otherStride,
                        4 * static_cast<size_t>(width())) != 0)
            return false;
    return true;
}

} // namespace cg
