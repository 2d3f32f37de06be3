/*
 * Reduces a 16-bit PCM sample to one bar per point column, paints the bars as an image, and draws
 * the line patterns laid over it. The static columns() does the arithmetic without a drawing
 * context: it reads mono values through frameValue() and returns extents and colours, which
 * createImageWithSize() then paints around the centre line. The level lines use the same kMargin
 * as the bars, so they match the waveform's scale only in a view as high as the image.
 */
#include "SVFiskelWaveformImageCreator.h"

#include <algorithm>
#include <cmath>

#include "graphics/Context.h"
#include "samples/CorvoPCMSample.h"

namespace {

int frameValue(const std::vector<int16_t>& data, uint32_t length, uint32_t channels, uint32_t i) {
    // With a fractional width the last column can run past the sample: at width 10.5, x reaches 10
    // and its end lies at 11/10.5 of the last frame. Such indexes read as silence.
    if (i >= length)
        return 0;
    const size_t at = size_t(i) * channels;
    if (channels == 2) {
        const int left = at < data.size() ? data[at] : 0;
        const int right = at + 1 < data.size() ? data[at + 1] : 0;
        // The shift rounds down rather than towards zero, so 0 and -1 give -1. Any channel count
        // other than two uses the first channel alone.
        return (left + right) >> 1;
    }
    return at < data.size() ? data[at] : 0;
}

} // namespace

std::vector<SVFiskelWaveformImageCreator::Column> SVFiskelWaveformImageCreator::columns(
    const std::vector<int16_t>& data, uint32_t length, uint32_t channels, double width, double height) {
    std::vector<Column> out;
    if (length <= 1 || channels == 0 || width <= 0)
        return out;
    const double amplitude = height / 2 - kMargin;
    const float last = float(length - 1);
    for (int x = 0; x < width; ++x) {
        const auto m = uint32_t(double(float(x) * last) * (1.0 / width));
        // This is the next column's m, so columns neither overlap nor leave gaps: 9 frames over
        // width 4 give 0-2, 2-4, 4-6 and 6-8, the end being exclusive.
        const auto t = uint32_t(double(float(x + 1) * last) * (1.0 / width));
        const int s = frameValue(data, length, channels, m);
        int minimum = s, maximum = s;
        float e = float(s);
        float levelSum = std::fabs(float(s) / kFullScale);
        float smoothedSum = levelSum;
        for (uint32_t i = m + 1; i < t; ++i) {
            const int v = frameValue(data, length, channels, i);
            // A one-pole low-pass whose weights add up to 1, started at the column's first value
            // so that a steady signal passes unchanged. Fast alternation cancels out in e but not
            // in levelSum, which makes smoothed / level a measure of low-frequency share.
            e = e * 0.9432f + float(v) * 0.0568f;
            maximum = std::max(maximum, v);
            minimum = std::min(minimum, v);
            levelSum += std::fabs(float(v) / kFullScale);
            smoothedSum += std::fabs(e / kFullScale);
        }
        // A column narrower than one frame (n = 0) counts its one frame; a silent column
        // (L = 0) has no low-frequency share.
        const float n = t > m ? float(t - m) : 1.0f;
        const float level = levelSum / n;
        const float smoothed = smoothedSum / n;
        const float bass = level > 0 ? smoothed / level : 0.0f;
        Column column;
        // The upper clamp matters for the share too: after a loud first frame followed by silence,
        // e decays slowly and smoothed exceeds level.
        column.color = {0.6, std::min(1.0, double(level) + 0.1), std::min(1.0, double(bass) + 0.1), 1.0};
        // Zero is always part of the extent, so a column of only positive or only negative samples
        // still touches the centre line.
        const int top = std::max(maximum, 0);
        const int bottom = std::min(minimum, 0);
        column.upper = amplitude * top / kFullScale;
        const double b = amplitude * (top - bottom) / kFullScale;
        column.lower = b - column.upper;
        column.height = b <= 0 ? 1.0 : b;
        out.push_back(column);
    }
    return out;
}

std::shared_ptr<ui::Image> SVFiskelWaveformImageCreator::createImageWithSize(cg::Size size) const {
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    return ui::Image::imageWithSize(size, 0, false, [&](cg::Context& context) {
        if (!sample_ || sample_->length() <= 1 || sample_->channels() == 0)
            return;
        const auto list = columns(sample_->data(), sample_->length(), sample_->channels(), size.width, size.height);
        const double cy = size.height / 2;
        const cg::Color white{1, 1, 1, 1};
        for (size_t x = 0; x < list.size(); ++x) {
            const Column& c = list[x];
            context.saveGState();
            context.clipToRect({double(x), cy - c.upper, 1, c.height});
            // The gradient spans the longer side both ways, which keeps white on the centre line
            // of a lopsided bar. With upper 10 and lower 4 it covers 20 points, and the clip cuts
            // it to 14.
            double g = 2 * std::max(c.upper, c.lower);
            if (g <= 0)
                g = 1;
            context.drawLinearGradient({c.color, c.color, white, c.color, c.color}, {0, 0.3, 0.5, 0.7, 1},
                                       {x + 0.5, cy - g / 2}, {x + 0.5, cy + g / 2});
            // Clips only ever shrink by intersection, so without this the next column would have
            // nothing left to draw in.
            context.restoreGState();
        }
    });
}

SVFiskelWaveformOverlayView::SVFiskelWaveformOverlayView(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clearColor());
    setOpaque(false);
}

std::vector<double> SVFiskelWaveformOverlayView::lineHeights(const cg::Rect& bounds) {
    const double mid = bounds.minY() + bounds.height() / 2;
    const double a = bounds.height() / 2 - SVFiskelWaveformImageCreator::kMargin;
    return {mid, std::trunc(mid), std::trunc(mid - a / 4), std::trunc(mid - a / 2), std::trunc(mid + a / 4),
            std::trunc(mid + a / 2)};
}

void SVFiskelWaveformOverlayView::drawRect(cg::Context& context, const cg::Rect&) {
    const cg::Rect b = bounds();
    context.setStrokeColor({47 / 255.0, 215 / 255.0, 189 / 255.0, 0.4});
    context.setLineWidth(1);
    for (double y : lineHeights(b)) {
        context.beginPath();
        context.moveToPoint({b.minX(), y});
        context.addLineToPoint({b.maxX(), y});
        context.strokePath();
    }
}

SVFiskelScanlineOverlayView::SVFiskelScanlineOverlayView(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clearColor());
    setOpaque(false);
}

void SVFiskelScanlineOverlayView::drawRect(cg::Context& context, const cg::Rect&) {
    const cg::Rect b = bounds();
    context.setFillColor({1 / 255.0, 15 / 255.0, 18 / 255.0, 0.225});
    for (int y = int(b.minY()); y < int(b.height()); y += 2)
        context.fillRect({b.minX(), double(y), b.width(), 1});
}
