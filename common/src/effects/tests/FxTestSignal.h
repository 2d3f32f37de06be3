// Signals and measurements shared by the slot-effect tests: 16-bit stereo
// buffers, processing in host-sized blocks, and the gain of a sine measured by
// a least-squares fit at its frequency.
#pragma once

#include "effects/CadrixFx.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace fxtest {

struct Stereo {
    std::vector<int16_t> left, right;
    explicit Stereo(size_t frames = 0, int16_t level = 0) : left(frames, level), right(frames, level) {}
    size_t size() const { return left.size(); }
};

// Effects have Process, kernels process; both work in place.
template <class Fx> void run(Fx& fx, Stereo& s, uint32_t block = 512) {
    for (size_t start = 0; start < s.size(); start += block) {
        const auto n = static_cast<uint32_t>(std::min<size_t>(block, s.size() - start));
        int16_t* io[2] = {s.left.data() + start, s.right.data() + start};
        if constexpr (requires { fx.Process(io, n); })
            fx.Process(io, n);
        else
            fx.process(io, n);
    }
}

inline Stereo sine(size_t frames, double hz, double amplitude) {
    Stereo s(frames);
    for (size_t i = 0; i < frames; ++i)
        s.left[i] = s.right[i] =
            static_cast<int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * i / 44100.0)));
    return s;
}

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

// Amplitude of the component at hz in x[from, to), by least squares on sin and cos.
inline double amplitudeAt(const std::vector<int16_t>& x, double hz, size_t from, size_t to) {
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
    const double det = ss * cc - sc * sc;
    const double a = (xs * cc - xc * sc) / det;
    const double b = (xc * ss - xs * sc) / det;
    return std::hypot(a, b);
}

// Gain in dB of a sine at hz through fx (left channel), measured after it settled.
template <class Fx> double gainDb(Fx& fx, double hz, double amplitude = 1638.0, double seconds = 0.5) {
    const size_t settle = static_cast<size_t>(std::max(0.25 * 44100, 3 * 44100 / hz));
    const size_t frames = settle + static_cast<size_t>(seconds * 44100);
    Stereo s = sine(frames, hz, amplitude);
    run(fx, s);
    return 20 * std::log10(amplitudeAt(s.left, hz, settle, frames) / amplitude);
}

inline bool inRange(const Stereo& s) {
    const auto ok = [](int16_t v) { return v != -32768; };
    return std::all_of(s.left.begin(), s.left.end(), ok) && std::all_of(s.right.begin(), s.right.end(), ok);
}

// Builds a linked list of timed events of (type, frame offset).
inline std::vector<velmar::pelk::SorvikDspEvent>
events(std::initializer_list<std::pair<int32_t, int32_t>> list) {
    std::vector<velmar::pelk::SorvikDspEvent> out;
    for (const auto& [type, offset] : list)
        out.push_back({nullptr, type, offset});
    for (size_t i = 0; i + 1 < out.size(); ++i)
        out[i].next = &out[i + 1];
    return out;
}

} // namespace fxtest
