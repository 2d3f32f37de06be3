/*
 * Turns a part's normalised values into the pictures of the sample screen. For the envelope,
 * pitchRatio and envelopeSeconds give the speed and the times, envelopeSpan turns these into frame
 * counts and x positions, and envelopeImage draws the shape between them. No state is kept between
 * calls.
 */
#include "ObrimWaveformDrawing.h"

#include <algorithm>
#include <cmath>

#include "graphics/Context.h"
#include "ui/PadWaveform.h"

namespace ObrimDrawing {

cg::Color screenColor(double alpha) { return {138 / 255.0, 201 / 255.0, 250 / 255.0, alpha}; }

cg::Color topScreenColor() { return {69 / 255.0, 194 / 255.0, 242 / 255.0, 1}; }

std::shared_ptr<ui::Image> waveformImage(const std::vector<int16_t>& data, uint32_t length, uint32_t channels,
                                         cg::Size size) {
    return padwaveform::image(data, length, channels, size, screenColor(0.7));
}

float envelopeSeconds(float value) {
    const float square = value * value;
    return 10.0f * square * square;
}

float pitchRatio(float pitch) {
    // Rounds to whole cents before the power: 0.75 gives 3600 - 2400 = 1200 cents, so a ratio of
    // 2.
    const int cents = int(pitch * 4800.0f + 0.5f) - 2400;
    return std::exp2(float(cents) * 0.00083333335f);
}

EnvelopeSpan envelopeSpan(const EnvelopeValues& values, uint32_t frames, float rate, const cg::Rect& area) {
    EnvelopeSpan span;
    span.reverse = values.reverse >= 0.5f;
    // Without frames the span stays all zero; going on would divide by zero and wrap frames - 1.
    if (frames == 0)
        return span;
    const float ratio = pitchRatio(values.pitch);
    const double perFrame = area.width() / frames;
    // Cut to a whole frame: 0.5 of 1000 frames is 499.5, so 499.
    const auto s0 = int64_t(std::clamp(values.start, 0.0f, 1.0f) * float(frames - 1));
    const float length = envelopeSeconds(values.length);
    const float decay = envelopeSeconds(values.decay);
    // Faster playback passes more frames in the same time: 0.625 s at 1000 Hz, an octave up, holds
    // 1250.
    const auto hold = int64_t(length * rate * ratio);
    const auto total = int64_t(rate * (length + decay) * ratio);
    if (span.reverse) {
        span.x0 = area.maxX() - perFrame * double(s0);
        span.x1 = area.maxX() - perFrame * double(s0 + hold);
        span.x2 = area.maxX() - perFrame * double(s0 + total);
    } else {
        span.x0 = area.minX() + perFrame * double(s0);
        span.x1 = area.minX() + perFrame * double(s0 + hold);
        span.x2 = area.minX() + perFrame * double(s0 + total);
    }
    return span;
}

std::shared_ptr<ui::Image> envelopeImage(const EnvelopeValues& values, uint32_t frames, float rate, cg::Size size) {
    if (frames == 0 || size.width <= 0 || size.height <= 0)
        return nullptr;
    // The inset of one point leaves room for the outline, which is centred on the path.
    const cg::Rect area{0, 1, size.width, size.height - 2};
    const EnvelopeSpan span = envelopeSpan(values, frames, rate, area);
    const double mid = area.midY();
    const double half = area.height() / 2;
    // The decay runs rightwards, or leftwards in reverse.
    const double direction = span.reverse ? -1 : 1;
    const double width = direction * (span.x2 - span.x1);
    const auto addShape = [&](cg::Context& context, double sign) {
        context.moveToPoint({span.x0, mid});
        context.addLineToPoint({span.x0, mid + sign * half});
        context.addLineToPoint({span.x1, mid + sign * half});
        // A zero decay skips the curve and its division. Halfway along, the height is down to a
        // quarter.
        for (double j = 0; width > 0 && j <= width; j += 1) {
            const double fall = 1 - j / width;
            context.addLineToPoint({span.x1 + direction * j, mid + sign * half * fall * fall});
        }
        context.addLineToPoint({span.x2, mid});
        context.closePath();
    };
    return ui::Image::imageWithSize(size, 0, false, [&](cg::Context& context) {
        context.setLineWidth(1);
        for (const double sign : {-1.0, 1.0}) {
            addShape(context, sign);
            context.setFillColor({0, 0, 0, 0.65});
            context.fillPath();
            // Filling uses up the path, as in Core Graphics, so the outline needs it built again.
            addShape(context, sign);
            context.setStrokeColor({0, 0, 0, 0.7});
            context.strokePath();
        }
    });
}

} // namespace ObrimDrawing
