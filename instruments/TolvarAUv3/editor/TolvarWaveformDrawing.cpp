/*
 * Computes the geometry first, bars from sample values and lines from zoom and scroll, and then
 * hands it to a drawing closure. The closures capture their data by copy, so they do not depend on
 * the caller's value buffer. Both picture functions return null for an empty size, and other
 * degenerate input gives a picture with fewer marks.
 */
#include "TolvarWaveformDrawing.h"

#include <cmath>
#include <vector>

#include "graphics/Context.h"

namespace tolvar_drawing {

std::shared_ptr<ui::Image> waveformImage(uint32_t offset, uint32_t width, cg::Size size, uint32_t count,
                                         const float* values, bool active, double totalWidth, double zoom) {
    const double sw = size.width, sh = size.height;
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(sw > 0) || !(sh > 0))
        return nullptr;
    std::vector<cg::Rect> bars;
    if (count >= 2 && values && totalWidth > 0) {
        const double half = sh / 2 - 1, middle = sh / 2;
        const float bw = 1.0f + 0.02f * float(zoom);
        // Value indices per point of the total width; the last index, count - 1, falls on
        // totalWidth itself.
        const double k = double(count - 1) / totalWidth;
        auto v = [&](uint64_t i) { return i < count ? values[i] : 0.0f; };
        for (int c = 0; c < int(sw); ++c) {
            // With width and sw 491, offset 70, totalWidth 982 and count 983, k is 1 and column 10
            // starts at value 80.
            const auto i0 = uint64_t(std::max(0.0, (c * double(width) / sw + offset) * k));
            const auto i1 = uint64_t(std::max(0.0, ((c + 1) * double(width) / sw + offset) * k));
            float hi = v(i0), lo = hi;
            for (uint64_t i = i0 + 1; i < i1 && i < count; ++i) {
                const float x = v(i);
                if (x < lo)
                    lo = x;
                else if (x > hi)
                    hi = x;
            }
            // y grows downwards, so the top comes from hi. Values from -0.5 to 0.5 in a height of
            // 140 give a top of 35.5 and a height of 69. A column with a single value has height 0
            // and is drawn 1 high to stay visible.
            const double height = half * double(hi - lo);
            bars.push_back({double(c), middle - half * hi, bw, height > 0 ? height : 1.0});
        }
    }
    const cg::Color color = active ? cg::Color{0, 191 / 255.0, 151 / 255.0, 1} : cg::Color{0, 121 / 255.0, 101 / 255.0, 1};
    return ui::Image::imageWithSize(size, 2.0, false, [bars, color](cg::Context& c) {
        c.setShouldAntialias(false);
        c.setFillColor(color);
        for (const auto& bar : bars)
            c.fillRect(bar);
    });
}

GridLines gridLines(double width, double offset, double zoom) {
    const auto d = double(float(width * 0.0625) * float(zoom));
    if (!(d > 0))
        return {};
    // r is how far the view has scrolled past the last line. For width 491, zoom 2 and offset 70,
    // d is 61.375, r is 8.625 and the first line stands at 52.75. At offset 0 the first line
    // stands at d, not at 0.
    const double r = offset - d * std::trunc(offset / d);
    return {d, d * std::trunc(r / d) + (d - r)};
}

std::shared_ptr<ui::Image> createGridImage(cg::Size size, double offset, double zoom) {
    if (!(size.width > 0) || !(size.height > 0))
        return nullptr;
    const GridLines lines = gridLines(size.width, offset, zoom);
    return ui::Image::imageWithSize(size, 2.0, false, [=](cg::Context& c) {
        c.setStrokeColor({175 / 255.0, 122 / 255.0, 85 / 255.0, 0.2});
        c.setLineWidth(1);
        // A spacing of 0 would never advance x and the loop would not end.
        if (lines.spacing > 0)
            for (double x = lines.first; x < size.width; x += lines.spacing) {
                c.moveToPoint({x, 0});
                c.addLineToPoint({x, size.height});
            }
        // Drawn from the bottom, as a flipped context would.
        for (double y = 0; y < size.height; y += 10) {
            c.moveToPoint({0, size.height - y});
            c.addLineToPoint({size.width, size.height - y});
        }
        c.strokePath();
    });
}

} // namespace tolvar_drawing
