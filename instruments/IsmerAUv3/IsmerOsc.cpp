/*
 * Renders one oscillator a sample at a time. Setup fixes range, phase and pitch at a trigger,
 * ControlUpdate feeds later changes to the smoother, and Process turns the smoothed, modulated
 * pitch into a phase step and the phase into a wave. A sub oscillator reads its master's smoothed
 * pitch, so the master must be set up first and must outlive it.
 */
#include "IsmerOsc.h"

#include <algorithm>
#include <cstdlib>

#include "IsmerFixed.h"

namespace velmar::sorvik::plugin::ismer {

IsmerOsc::IsmerOsc(float sampleRate, const IsmerOsc* master)
    : incrementScale_(IsmerIncrementScale(sampleRate)), lfo_(sampleRate), master_(master) {}

// 16129 is 127 squared. With a master at m the result runs from m / 2 at pitch 0 to 2.5 m at 127:
// for m = 1000000, pitch 64 gives 507905 + 500000 = 1007905.
int32_t IsmerOsc::StartPitch(int32_t pitch) const noexcept {
    const int64_t p2 = int64_t(pitch) * pitch;
    if (master_) {
        const int64_t m = master_->SmoothedPitch();
        const int64_t span = std::min<int64_t>(2 * m, 1388705956);
        return int32_t(std::min<int64_t>(8388607, p2 * span / 16129 + (m >> 1)));
    }
    const int64_t lo = lo_, hi = hi_;
    return int32_t((lo + (hi - lo) * p2 / 16129) >> 8);
}

void IsmerOsc::Setup(int32_t pitch, const sp2& params) noexcept {
    lfo_.Reset(params[kModType], params[kModSpeed], params[kModDepth]);
    modDepth_ = params[kModDepth];
    depthCoefficient_ = IsmerLfo::DepthCoefficient(modDepth_);
    wave_ = params[kWave];
    pitch_ = pitch;
    initialPhase_ = params[kInitPhase] * 4194303 / 127;
    phase_ = 0;
    const uint32_t lo = uint32_t(params[kLoLimit]) * uint32_t(params[kLoLimit]) * 322u + 14316545u;
    const uint32_t hi = uint32_t(params[kHiLimit]) * uint32_t(params[kHiLimit]) * 328u;
    lo_ = lo;
    hi_ = hi < 1374389412u ? std::max(hi, lo) : 1374389411u;
    // Jump rather than SetTarget, so a hit starts on its pitch without gliding from the last one;
    // StartPitch needs lo_ and hi_ set by now.
    smoother_.Jump(StartPitch(pitch));
}

void IsmerOsc::ControlUpdate(int32_t pitch, const sp2& params) noexcept {
    if (params[kModDepth] != modDepth_) {
        modDepth_ = params[kModDepth];
        depthCoefficient_ = IsmerLfo::DepthCoefficient(modDepth_);
    }
    lfo_.Update(params[kModType], params[kModSpeed], params[kModDepth]);
    // Wave and initial phase are taken over together with a new pitch; the range stays as the
    // trigger set it.
    if (pitch != pitch_) {
        pitch_ = pitch;
        initialPhase_ = params[kInitPhase] * 4194303 / 127;
        wave_ = params[kWave];
        const int32_t target = StartPitch(pitch);
        if (target != smoother_.Target())
            smoother_.SetTarget(target);
    }
}

int32_t IsmerOsc::Process() noexcept {
    smoother_.Step();
    int64_t y = smoother_.Value();
    lfo_.Process();
    if (depthCoefficient_ != 0)
        y += mulShift(lfo_.Output(), depthCoefficient_, 23);
    // x stays within 251658..8388607. The step grows with its square, from about 17.6 Hz to 19,531
    // Hz at any sample rate.
    const int64_t x = y < 0 ? 251658 : std::min<int64_t>(y, 8136949) + 251658;
    increment_ = int32_t((((x * x) >> 23) * incrementScale_) >> 23);
    phase_ = wrap24(int64_t(phase_) + increment_);

    const int64_t n = lfo_.PhaseNoise();
    const int64_t o = lfo_.OutputOffset();
    switch (wave_) {
    case kSine: {
        const int64_t p = wrap24(phase_ + initialPhase_ + n);
        // A parabola peaking at 4194303, half scale. The min covers p = -8388608, whose magnitude
        // would turn the first factor negative.
        const int64_t s = ((8388607 - std::min<int64_t>(std::abs(p), 8388607)) * p) >> 22;
        return clamp24(o + s);
    }
    case kTriangle: {
        const int64_t p = wrap24(phase_ + n);
        return clamp24(o - std::min<int64_t>(std::abs(p), 8388607) + 4194303);
    }
    case kSquare: {
        const int64_t q = wrap24(int64_t(phase_) + 8388607);
        const int32_t d = clamp24(phase_ + std::min<int64_t>(-q, 8388607));
        return clamp24(o + wrap24(n + (d >> 2)));
    }
    case kSaw: {
        // The ramp e saturates about one step either side of phase 0, spreading the saw's jump
        // over roughly two samples. The 65536 bound also keeps a zero step out of the division.
        const uint32_t s = increment_ < 65536 ? 32767u : 2147483647u / uint32_t(increment_);
        const int32_t e = clamp24(int64_t(s) * (phase_ >> 8));
        const int32_t d = wrap24(int64_t(phase_) - e);
        return clamp24(o + wrap24(n + (d >> 2)));
    }
    default:
        return 0;
    }
}

} // namespace velmar::sorvik::plugin::ismer
