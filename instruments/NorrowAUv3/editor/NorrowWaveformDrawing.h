#pragma once

// The Norrow display strip's drawings: the waveform as min/max bars in the display colour
// and the part's amplitude envelope drawn to scale behind it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Color.h"
#include "graphics/Geometry.h"
#include "ui/Image.h"
#include "ui/PadWaveform.h"

namespace NorrowDrawing {

// RGB(247, 203, 123): program name, effect type, sample name and play-position line.
cg::Color displayColor(double alpha = 1.0);

// One bar per point column of interleaved 16-bit `data` (two channels are summed and
// halved): its top and height in a view `height` points high.
using Bar = padwaveform::Bar;
inline std::vector<Bar> waveformBars(const std::vector<int16_t>& data, uint32_t length, uint32_t channels,
                                     double width, double height) {
    return padwaveform::bars(data, length, channels, width, height);
}
// The bars filled in the display colour at alpha 0.7; transparent below two frames.
std::shared_ptr<ui::Image> waveformImage(const std::vector<int16_t>& data, uint32_t length, uint32_t channels,
                                         cg::Size size);

// The normalised part values the envelope is drawn from.
struct EnvelopeValues {
    float pitch = 0.5f;
    float hold = 0;
    float decay = 0;
    float start = 0;
};
// Seconds of a hold or decay value: v^4 x 5 s.
float envelopeSeconds(float value);
// Playback speed at a normalised pitch: 2^(cents / 1200), cents = trunc(x * 4800 + 0.5) - 2400.
float pitchRatio(float pitch);
// Where the shape starts, leaves its top and ends, in points of a view `width` wide
// showing `frames` frames at `rate`.
struct EnvelopeSpan {
    double start = 0;
    double holdEnd = 0;
    double end = 0;
};
EnvelopeSpan envelopeSpan(const EnvelopeValues& values, uint32_t frames, float rate, double width);
// The upper and mirrored lower shapes, black; null for no frames or an empty size.
std::shared_ptr<ui::Image> envelopeImage(const EnvelopeValues& values, uint32_t frames, float rate, cg::Size size);

} // namespace NorrowDrawing

// The waveform images and their cache are the pad editors' shared ones.
using NorrowWaveformEntry = PadWaveformEntry;
using NorrowWaveformCache = PadWaveformCache;
