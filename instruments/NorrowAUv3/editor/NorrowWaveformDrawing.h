#pragma once

// The Norrow display strip's drawings and their cache: the waveform as min/max bars in the
// display colour, the part's amplitude envelope drawn to scale behind it, and the images
// kept per sample path (at most 64, the least recently used dropped first).

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/Color.h"
#include "graphics/Geometry.h"
#include "ui/Image.h"

namespace NorrowDrawing {

// RGB(247, 203, 123): program name, effect type, sample name and play-position line.
cg::Color displayColor(double alpha = 1.0);

// One bar per point column of interleaved 16-bit `data` (two channels are summed and
// halved): its top and height in a view `height` points high.
struct Bar {
    double y = 0;
    double height = 1;
};
std::vector<Bar> waveformBars(const std::vector<int16_t>& data, uint32_t length, uint32_t channels, double width,
                              double height);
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

// A rendered waveform with the sample's frame count and rate.
struct NorrowWaveformEntry {
    std::shared_ptr<ui::Image> image;
    uint32_t frames = 0;
    float rate = 0;
};

// Waveform images by sample path, holding at most `countLimit` entries.
class NorrowWaveformCache {
public:
    static constexpr size_t kCountLimit = 64;

    void cacheWaveform(const NorrowWaveformEntry& entry, const std::string& key);
    std::optional<NorrowWaveformEntry> retrieveCachedWaveform(const std::string& key);
    size_t count() const { return entries_.size(); }

private:
    std::list<std::string> order_;
    std::map<std::string, std::pair<NorrowWaveformEntry, std::list<std::string>::iterator>> entries_;
};
