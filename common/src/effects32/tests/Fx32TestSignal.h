// Signals shared by the modelling-effect tests: 16-bit stereo buffers run
// through an effect in host-sized blocks, and 32-bit buffers for the slot.
#pragma once

#include "effects32/Q53710FxEffector.h"
#include "effects32/Q53710FxMultiEffector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <numbers>
#include <random>
#include <vector>

namespace fx32test {

// Sets the effect's parameters 1, 2, ... to the values in order, then resets it.
inline void setAll(velmar::VstXEffect::Q53710FxEffector& fx, std::initializer_list<int32_t> values) {
    // Ids count up from 1, so {64, 127} writes 64 to parameter 1 and 127 to parameter 2.
    // Parameters past the end of the list keep the values they had.
    int32_t id = 1;
    for (int32_t v : values)
        fx.SetParameter(id++, v);
    fx.Reset();
}

// Both channels start with the same length. size() reads the left one alone, so a change in the
// length of one channel must be made to the other as well.
struct Stereo {
    std::vector<int16_t> left, right;
    explicit Stereo(size_t frames = 0, int16_t level = 0) : left(frames, level), right(frames, level) {}
    size_t size() const { return left.size(); }
};

struct Stereo32 {
    std::vector<int32_t> left, right;
    explicit Stereo32(size_t frames = 0, int32_t level = 0) : left(frames, level), right(frames, level) {}
    size_t size() const { return left.size(); }
};

// Works in place: the effect's output replaces the signal, so a test that compares against the
// input has to copy it first. The block size must not be 0, or the loop would never advance.
inline void run(velmar::VstXEffect::Q53710FxEffector& fx, Stereo& s, uint32_t block = 512) {
    for (size_t start = 0; start < s.size(); start += block) {
        // The last block is cut to what is left: 1000 frames in blocks of 512 run as 512 and then
        // 488.
        const auto n = static_cast<uint32_t>(std::min<size_t>(block, s.size() - start));
        int16_t* io[2] = {s.left.data() + start, s.right.data() + start};
        fx.Process(io, n);
    }
}

// The default of 512 stays below the 2048 frames above which the slot leaves a block unprocessed.
inline void run(velmar::VstXEffect::Q53710FxMultiEffector& slot, Stereo32& s, uint32_t block = 512) {
    for (size_t start = 0; start < s.size(); start += block) {
        const auto n = static_cast<uint32_t>(std::min<size_t>(block, s.size() - start));
        int32_t* io[2] = {s.left.data() + start, s.right.data() + start};
        slot.Process(io, n);
    }
}

// A rightHz of 0 puts the same sine in both channels. The amplitude has to stay within 32767 for
// the rounded value to fit 16 bits.
inline Stereo sine(size_t frames, double hz, double amplitude, double rightHz = 0.0) {
    Stereo s(frames);
    for (size_t i = 0; i < frames; ++i) {
        // The phase is computed from the frame index instead of being accumulated, so it starts at
        // 0 and matches the reference that amplitudeAt builds from the same index.
        s.left[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * i / 44100.0)));
        const double h = rightHz > 0.0 ? rightHz : hz;
        s.right[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * h * i / 44100.0)));
    }
    return s;
}

// One generator feeds both channels in turn, so left and right differ, while the same seed gives
// the same signal again. Both -amplitude and +amplitude can occur.
inline Stereo noise(size_t frames, int amplitude, unsigned seed = 7) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(-amplitude, amplitude);
    Stereo s(frames);
    for (size_t i = 0; i < frames; ++i) {
        s.left[i] = static_cast<int16_t>(d(rng));
        s.right[i] = static_cast<int16_t>(d(rng));
    }
    return s;
}

inline Stereo32 widen(const Stereo& s) {
    Stereo32 w(s.size());
    std::copy(s.left.begin(), s.left.end(), w.left.begin());
    std::copy(s.right.begin(), s.right.end(), w.right.begin());
    return w;
}

// Amplitude of the component at hz in x[from, to), by least squares on sin and cos.
template <class Sample> double amplitudeAt(const std::vector<Sample>& x, double hz, size_t from, size_t to) {
    // Sums of the normal equations for x = a sin + b cos. The cross term sc is kept, so the range
    // need not hold a whole number of cycles.
    double ss = 0, cc = 0, sc = 0, xs = 0, xc = 0;
    for (size_t i = from; i < to; ++i) {
        const double w = 2 * std::numbers::pi * hz * i / 44100.0;
        const double s = std::sin(w), c = std::cos(w);
        ss += s * s;
        cc += c * c;
        sc += s * c;
        xs += x[i] * s;
        xc += x[i] * c;
    }
    // Zero for an empty range or for hz 0, where every sine term vanishes, so callers must pass a
    // real range and a positive frequency.
    const double det = ss * cc - sc * sc;
    // Solves for a and b by Cramer's rule. The length of (a, b) does not depend on phase, so a
    // delay or phase shift in the effect leaves the result unchanged.
    return std::hypot((xs * cc - xc * sc) / det, (xc * ss - xs * sc) / det);
}

// Gain in dB of a sine at hz through fx (left channel), measured after it settled.
inline double gainDb(velmar::VstXEffect::Q53710FxEffector& fx, double hz, double amplitude = 4000.0) {
    // Waits a quarter of a second or three periods, whichever is longer: 11025 frames at 100 Hz,
    // 22050 frames at 6 Hz.
    const size_t settle = static_cast<size_t>(std::max(0.25 * 44100, 3 * 44100 / hz));
    const size_t frames = settle + 22050;
    // The effect is not reset here, so whatever state it holds runs into the settling time.
    Stereo s = sine(frames, hz, amplitude);
    run(fx, s);
    return 20 * std::log10(amplitudeAt(s.left, hz, settle, frames) / amplitude);
}

// The range is symmetric, so -32768 fails although it fits in 16 bits.
template <class Buffer> bool inRange(const Buffer& s) {
    const auto ok = [](auto v) { return v >= -32767 && v <= 32767; };
    return std::all_of(s.left.begin(), s.left.end(), ok) && std::all_of(s.right.begin(), s.right.end(), ok);
}

template <class Buffer> int peak(const Buffer& s, size_t from = 0) {
    // Samples are widened to int before abs, so -32768 counts as 32768. A start at or past the end
    // gives 0.
    int p = 0;
    for (size_t i = from; i < s.size(); ++i)
        p = std::max({p, std::abs(static_cast<int>(s.left[i])), std::abs(static_cast<int>(s.right[i]))});
    return p;
}

} // namespace fx32test
