/*
 * Turns sample data and a part's normalised envelope values into the display strip's images.
 * envelopeImage gets its corner points from envelopeSpan, which takes times from envelopeSeconds
 * and speed from pitchRatio, while the waveform goes straight to the shared pad drawing code. No
 * state is kept between calls.
 */
#include "NorrowWaveformDrawing.h"

#include <algorithm>
#include <cmath>

#include "graphics/Context.h"

namespace NorrowDrawing {

cg::Color displayColor(double alpha) { return {247 / 255.0, 203 / 255.0, 123 / 255.0, alpha}; }

std::shared_ptr<ui::Image> waveformImage(const std::vector<int16_t>& data, uint32_t length, uint32_t channels,
                                         cg::Size size) {
    return padwaveform::image(data, length, channels, size, displayColor(0.7));
}

float envelopeSeconds(float value) { return value * value * value * value * 5.0f; }

float pitchRatio(float pitch) {
    // Adding 0.5 before the cast rounds to the nearest cent for values from 0 up: 0.75 gives 3600
    // - 2400 = 1200, a ratio of 2.
    const int cents = int(pitch * 4800.0f + 0.5f) - 2400;
    return std::pow(2.0f, float(cents) / 1200.0f);
}

EnvelopeSpan envelopeSpan(const EnvelopeValues& values, uint32_t frames, float rate, double width) {
    EnvelopeSpan span;
    // Zero frames would divide by zero below and wrap frames - 1 around.
    if (frames == 0)
        return span;
    const float ratio = pitchRatio(values.pitch);
    const double perFrame = width / frames;
    // Scaling by frames - 1 puts start 1 on the last frame, 999 of 1000.
    const auto s = uint32_t(std::clamp(values.start, 0.0f, 1.0f) * float(frames - 1));
    const float hold = envelopeSeconds(values.hold);
    const float decay = envelopeSeconds(values.decay);
    const auto holdFrames = int64_t(hold * rate * ratio);
    // Hold and decay are summed before truncating, so 312.5 + 312.5 frames end at 625, not 624.
    // The result may lie beyond the width.
    const auto endFrames = int64_t(rate * (decay + hold) * ratio);
    span.start = perFrame * s;
    span.holdEnd = perFrame * double(s + holdFrames);
    span.end = perFrame * double(s + endFrames);
    return span;
}

std::shared_ptr<ui::Image> envelopeImage(const EnvelopeValues& values, uint32_t frames, float rate, cg::Size size) {
    if (frames == 0 || size.width <= 0 || size.height <= 0)
        return nullptr;
    const cg::Rect box{0, 1, size.width, size.height - 2};
    const EnvelopeSpan span = envelopeSpan(values, frames, rate, box.width());
    const double half = box.height() / 2;
    const double y0 = box.minY() + half;
    const double d = span.end - span.holdEnd;
    // The upper shape for sign -1, its mirror image below the middle for +1.
    const auto addShape = [&](cg::Context& context, double sign) {
        context.moveToPoint({span.start, y0});
        context.addLineToPoint({span.start, y0 + sign * half});
        context.addLineToPoint({span.holdEnd, y0 + sign * half});
        // With d = 10, j = 5 gives fall 0.5 and a quarter of the height; d > 0 keeps a zero-length
        // decay from dividing by zero.
        for (double j = 0; d > 0 && j <= d; j += 1) {
            const double fall = 1 - j / d;
            context.addLineToPoint({span.holdEnd + j, y0 + sign * half * fall * fall});
        }
        context.addLineToPoint({span.end, y0});
        context.closePath();
    };
    return ui::Image::imageWithSize(size, 0, false, [&](cg::Context& context) {
        context.setLineWidth(1);
        for (const double sign : {-1.0, 1.0}) {
            addShape(context, sign);
            context.setFillColor({0, 0, 0, 0.65});
            context.fillPath();
            // Filling uses up the current path, as in Core Graphics, so the outline needs the
            // shape added again.
            addShape(context, sign);
            context.setStrokeColor({0, 0, 0, 0.7});
            context.strokePath();
        }
    });
}

} // namespace NorrowDrawing
