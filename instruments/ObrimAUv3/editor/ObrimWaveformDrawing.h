#pragma once

// The Obrim sample screen's drawings: the waveform as min/max bars in the screen's blue,
// and the part's amplitude envelope (start, length, decay, pitch, reverse) drawn to scale
// as a dark shape behind it, measured from the right edge when the part plays backwards.

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/Color.h"
#include "graphics/Geometry.h"
#include "ui/Image.h"

namespace ObrimDrawing {

// RGB(138, 201, 250): waveform, sample name and play-position line.
cg::Color screenColor(double alpha = 1.0);
// RGB(69, 194, 242): the top screen's texts.
cg::Color topScreenColor();

// The waveform bars in the screen colour at alpha 0.7.
std::shared_ptr<ui::Image> waveformImage(const std::vector<int16_t>& data, uint32_t length, uint32_t channels,
                                         cg::Size size);

// The normalised part values the envelope is drawn from.
struct EnvelopeValues {
    float start = 0;
    float length = 0;
    float decay = 0;
    float pitch = 0.5f;
    float reverse = 0;
};
// Seconds of a length or decay value: 10 x v^4.
float envelopeSeconds(float value);
// Playback speed at a normalised pitch: 2^(k / 1200), k = trunc(x * 4800 + 0.5) - 2400 cents.
float pitchRatio(float pitch);
// Where the shape starts (x0), leaves its top (x1) and ends (x2), in points of `area`,
// showing `frames` frames at `rate`; in reverse measured leftwards from the right edge.
struct EnvelopeSpan {
    double x0 = 0;
    double x1 = 0;
    double x2 = 0;
    bool reverse = false;
};
EnvelopeSpan envelopeSpan(const EnvelopeValues& values, uint32_t frames, float rate, const cg::Rect& area);
// The upper and mirrored lower shapes; null for no frames or an empty size.
std::shared_ptr<ui::Image> envelopeImage(const EnvelopeValues& values, uint32_t frames, float rate, cg::Size size);

} // namespace ObrimDrawing
