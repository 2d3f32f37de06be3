/*
 * Builds the six-tap interpolation table once and copies source values for the slice voices into a
 * float buffer, through one template shared by both sample formats. The exported readers just pick
 * the format; their loop arguments go unused. Position, data pointer and delay belong to the
 * caller and are updated in place, so the next block continues where this one stopped.
 */
#include "SliceSampleReaders.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <mutex>

float gIPTab[256 * 6];

void InitializeInterpolationTables() {
    static std::once_flag once;
    std::call_once(once, [] {
        const auto h = [](double x) {
            if (x == 0.0)
                return 1.0f;
            if (x == -3.0)
                return 0.0f;
            return float((0.54 + 0.46 * std::cos(M_PI * x / 12.0)) * std::sin(M_PI * x) / (M_PI * x));
        };
        for (int p = 0; p < 256; ++p) {
            double sum = 0.0;
            for (int t = 0; t < 6; ++t) {
                gIPTab[p * 6 + t] = h(double(p) / 256.0 + 2.0 - t);
                sum += gIPTab[p * 6 + t];
            }
            // Spreads the shortfall from a sum of 1 evenly over the six taps, so each phase passes
            // a constant signal at nearly the same gain; the extra 0.000001 per tap brings the row
            // to about 1.000006.
            const float correction = float((1.0 - sum) / 6.0) + 0.000001f;
            for (int t = 0; t < 6; ++t)
                gIPTab[p * 6 + t] += correction;
        }
    });
}

namespace {

struct Biased16 {
    using Value = uint16_t;
    static constexpr float kSilence = kBiasedSilence;
    // 0x45000000 is the float 2048, whose low bits step by 1/4096, so placing the code there
    // replaces an integer conversion.
    static float convert(uint16_t c) noexcept { return std::bit_cast<float>(0x45000000u | uint32_t(c)); }
};

struct Float32 {
    using Value = float;
    static constexpr float kSilence = 0.0f;
    static float convert(float v) noexcept { return v; }
};

template <class Format>
float* readBlock(float* out, int frames, int fraction, int increment, bool backward, int& position, int stop,
                 const typename Format::Value*& data, int channels, int& delay) noexcept {
    const int C = channels;
    // Fixed point with 16 fraction bits: fraction 0x8000 and increment 0x18000 over 64 frames give
    // 96.5, so 96 source frames, or 192 stereo values.
    int needed = int((int64_t(fraction) + int64_t(increment) * frames) >> 16) * C;
    float* at = out;
    if (delay > 0) {
        // The delay counts output frames, so it is scaled to source values: 10 frames at increment
        // 0x20000 in mono fill 20 values and leave that many fewer to copy.
        const int span = int((int64_t(delay) * increment) >> 16) * C;
        delay = std::max(delay - frames, 0);
        if (span > 0 && needed > 0) {
            const int silent = std::min(needed, span);
            std::fill(at, at + silent, Format::kSilence);
            at += silent;
            needed = span > needed ? 0 : needed - span;
        }
    }
    const int total = needed + 6 * C;
    const typename Format::Value* d = data;
    if (!backward) {
        if (position + total < stop) {
            for (int i = 0; i < total; ++i)
                at[i] = Format::convert(d[position + i]);
            // Advances without the six look-ahead frames, which the next block reads again.
            position += needed;
            return out;
        }
        // The slice ends in this block: copy what is left, then repeat the last frame.
        const int available = std::max(0, stop - position);
        for (int i = 0; i < available && i < total; ++i)
            at[i] = Format::convert(d[position + i]);
        const int copied = std::min(available, total);
        // Steps back by whole frames, so left and right keep their places in the padding.
        for (int i = copied; i < total; ++i)
            at[i] = copied >= C ? at[copied - C + (i - copied) % C] : Format::kSilence;
        data = nullptr;
        return out;
    }
    if (position - total > stop) {
        // Frames are taken in reverse order, but the channels inside each frame stay in order.
        for (int i = 0; i < total; i += C)
            for (int c = 0; c < C; ++c)
                at[i + c] = Format::convert(d[position - i - C + c]);
        position -= needed;
        return out;
    }
    // Backward to the slice's first frame, then the last frame copied repeats.
    const int available = std::max(0, position - stop);
    int copied = 0;
    for (; copied + C <= available && copied < total; copied += C)
        for (int c = 0; c < C; ++c)
            at[copied + c] = Format::convert(d[position - copied - C + c]);
    for (int i = copied; i < total; ++i)
        at[i] = copied >= C ? at[copied - C + (i - copied) % C] : Format::kSilence;
    data = nullptr;
    return out;
}

} // namespace

float* ReadSamplesToTemporaryBuffer(float* out, int frames, int fraction, int increment, bool backward,
                                    ELoopMode, int& position, int stop, int, int, ELoopPhase&,
                                    const uint16_t*& data, int channels, int& delay) noexcept {
    return readBlock<Biased16>(out, frames, fraction, increment, backward, position, stop, data, channels,
                               delay);
}

float* ReadFloatSamplesToTemporaryBuffer(float* out, int frames, int fraction, int increment, bool backward,
                                         ELoopMode, int& position, int stop, int, int, ELoopPhase&,
                                         const float*& data, int channels, int& delay) noexcept {
    return readBlock<Float32>(out, frames, fraction, increment, backward, position, stop, data, channels,
                              delay);
}
