// Small helpers the keyboard effects share: the one-pole parameter glide, the two Q15
// amount tables of 7-bit values, wrapping 32-bit phase arithmetic, the speed table of the
// electric-piano modulation effects and the pending hand-over of values computed on another
// thread.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>

namespace velmar::pellux::effect::dsp {

// The per-frame step of most effects, and the step while the immediate flag is set.
inline constexpr float kGlide = 0.003f;

inline float GlideCoefficient(bool immediate, float k = kGlide) noexcept { return immediate ? 1.0f : k; }
inline void Glide(float& value, float target, float k) noexcept { value += (target - value) * k; }

// L[v] = floor(32767 v / 127) and S[v] = floor(32767 v^2 / 127^2), v = 0..127.
inline int32_t Linear7(int v) noexcept { return int32_t(32767 * (v & 127) / 127); }
inline int32_t Square7(int v) noexcept {
    const int x = v & 127;
    return int32_t(int64_t(32767) * x * x / (127 * 127));
}

inline int32_t WrapAdd(int32_t a, int32_t b) noexcept { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t WrapSub(int32_t a, int32_t b) noexcept { return int32_t(uint32_t(a) - uint32_t(b)); }
// |phase| x 2^-31: a triangle 0..1 over one cycle.
inline float TriangleOf(int32_t phase) noexcept { return float(std::abs(int64_t(phase))) * 4.656612873e-10f; }
inline float PhaseToUnit(int32_t phase) noexcept { return float(phase) * 4.656612873e-10f; }
// Speed to a signed 32-bit increment, truncating and saturating.
inline int32_t SaturatingPhase(double cyclesTimes2To32) noexcept {
    if (!(cyclesTimes2To32 < 2147483647.0)) return 2147483647;
    if (cyclesTimes2To32 < -2147483648.0) return -2147483647 - 1;
    return int32_t(cyclesTimes2To32);
}

// A value from 0..127 spread over the 206 speeds of the electric-piano effects.
inline int SpeedFromEdit(int value) noexcept { return int(std::lround(double(value) * 205.0 / 127.0)) % 206; }
// The LFO increment of speed k (0..205): 0.10 to 2.00 Hz in 0.02 Hz steps, to 5.00 Hz in 0.05 Hz
// steps, to 10.0 Hz in 0.1 Hz steps.
int32_t EPSpeedIncrement(int k) noexcept;

// Frames of the fourteen tempo-synced note values at 1 BPM (44,100 x 60 x beats), from 1/64
// (k = 0) to a whole note (k = 13).
inline constexpr double kNoteFrames[14] = {165375,  330750,  441000,  661500,  882000,  1323000, 1764000,
                                           1984500, 2646000, 3528000, 3969000, 5292000, 7938000, 10584000};

// Quantises 0..127 to `steps` + 1 values as the runtime's parameter quantiser does.
inline int Quantise(int value, int steps) noexcept {
    return std::clamp(int(double(steps) * double(value) / 127.0 + 0.5), 0, steps);
}

// A first-order all-pass stage of the phasers: y = u[n-1] + c (y[n-1] - u).
struct AllPass1 {
    float u1 = 0, y1 = 0;
    float run(float u, float c) noexcept {
        const float y = u1 + c * (y1 - u);
        u1 = u;
        y1 = y;
        return y;
    }
};

// Values below 1e-20 (-400 dB) become 0: with denormals flushed a recursive filter can otherwise
// circle for ever just above the smallest normal float instead of falling silent.
inline float Quiet(float v) noexcept { return std::abs(v) < 1e-20f ? 0.0f : v; }

// Direct form I second-order section: y = b0 x + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2].
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};
struct BiquadState {
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    float run(float x, const Biquad& c) noexcept {
        const float y = Quiet(c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The bell section of the keyboard equalisers at f Hz, G dB and quality q (the identity at 0 dB).
Biquad Bell(double f, double gainDb, double q) noexcept;

// A table row between the known rows of a table: the anchors (index, value) in rising index order,
// interpolated linearly, or linearly in the logarithm for tables of positive values that rise
// by a ratio per step. Every anchor holds exactly.
struct Anchor {
    double index, value;
};
double BetweenAnchors(const Anchor* anchors, size_t count, double index, bool logarithmic) noexcept;

// Values computed by SetParameter and taken over by the process at 64-frame boundaries. The
// render thread only tries the flag: when a writer holds it, the values come at the next
// boundary. A writer waits only for another writer's or the reader's short copy. The flag is
// an atomic rather than a mutex, so the render thread takes no lock.
template <class Values>
class PendingHandover {
public:
    void publish(const Values& values) noexcept {
        while (busy_.exchange(true, std::memory_order_acquire))
            std::this_thread::yield();
        pending_ = values;
        flag_ = true;
        busy_.store(false, std::memory_order_release);
    }
    // Copies the pending values into `active` if there are any.
    bool take(Values& active) noexcept {
        if (busy_.exchange(true, std::memory_order_acquire)) return false;
        const bool had = flag_;
        if (had) {
            active = pending_;
            flag_ = false;
        }
        busy_.store(false, std::memory_order_release);
        return had;
    }

private:
    std::atomic<bool> busy_{false};
    Values pending_{};
    bool flag_ = false;
};

} // namespace velmar::pellux::effect::dsp
