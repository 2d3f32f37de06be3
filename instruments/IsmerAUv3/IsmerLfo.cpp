/*
 * Advances one modulation source per sample in 24-bit fixed point. Reset or Update stores the
 * settings and has CalculateCoef derive the steps; Process then moves envelope and phase, forms
 * the saw from the phase and builds the chosen shape. Noise leaves as phase noise and an offset,
 * the other shapes as Output.
 */
#include "IsmerLfo.h"

#include <algorithm>

#include "IsmerFixed.h"
#include "IsmerTables.h"

namespace velmar::sorvik::plugin::ismer {

int32_t IsmerIncrementScale(float sampleRate) noexcept {
    return int32_t(3.2767997e11f / sampleRate);
}

// Squaring loses the sign, so it is put back last: depth 127 gives 5689958, depth 0 gives
// -5872025.
int32_t IsmerLfo::DepthCoefficient(int32_t depth) noexcept {
    const int64_t d = depth - 64;
    const int32_t c = int32_t((d * d * 93952409) >> 16);
    return d < 0 ? -c : c;
}

IsmerLfo::IsmerLfo(float sampleRate)
    : sampleRate_(sampleRate), incrementScale_(IsmerIncrementScale(sampleRate)), noiseCoef_(incrementScale_ / 2) {}

void IsmerLfo::Reset(int32_t type, int32_t speed, int32_t depth) noexcept {
    phase_ = 0;
    envelope_ = 8388607;
    saw_ = 0;
    held_ = 0;
    type_ = type;
    speed_ = speed;
    depth_ = depth - 64;
    CalculateCoef();
}

void IsmerLfo::Update(int32_t type, int32_t speed, int32_t depth) noexcept {
    if (type == type_ && speed == speed_ && depth - 64 == depth_)
        return;
    type_ = type;
    speed_ = speed;
    depth_ = depth - 64;
    CalculateCoef();
}

void IsmerLfo::CalculateCoef() noexcept {
    const size_t s = size_t(std::clamp(speed_, 0, 127));
    if (type_ == kNoise) {
        const int64_t c = DepthCoefficient(depth_ + 64);
        noiseDepth_ = clamp24(c + (c >> 1));
    } else {
        noiseDepth_ = 0;
    }
    // A table entry of 0 still leaves a rate of 17, which at 44,100 Hz is a step of 15, about 0.04
    // Hz.
    const int64_t rate = (int64_t(IsmerSpeedTableA()[s]) * 3895820302LL + (int64_t(17) << 32)) >> 32;
    increment_ = mulShift(rate, incrementScale_, 23);
    const int64_t time = ((int64_t(IsmerSpeedTableB()[s]) * 17162242) >> 32) + 34;
    envelopeStep_ = mulShift(incrementScale_, time, 23);
}

int32_t IsmerLfo::filteredNoise_() noexcept {
    const int32_t w = int32_t(random_()) >> 8;
    // low_ takes the old band before the high-pass is formed, and band_ takes the new high-pass
    // last; another order gives a different filter.
    low_ = clamp24(int64_t(low_) + mulShift(noiseCoef_, band_, 23));
    const int32_t h = clamp24(int64_t(w) - (int64_t(low_) + band_));
    band_ = clamp24(int64_t(band_) + mulShift(noiseCoef_, h, 23));
    return h;
}

void IsmerLfo::Process() noexcept {
    envelope_ = std::max(envelope_ - envelopeStep_, 0);
    previousSaw_ = saw_;
    phase_ = wrap24(int64_t(phase_) + increment_);
    saw_ = wrap24(-int64_t(phase_) - 8388607);
    outputOffset_ = phaseNoise_ = output_ = 0;
    // Phase and envelope have already moved, so modulation resumes in step when the depth leaves
    // 64.
    if (depth_ == 0)
        return;
    switch (type_) {
    case kSawDown:
        output_ = saw_;
        break;
    case kSquare:
        // Phase 4194304 gives saw 4194305, and the sum 8388609 clamps to 8388607; phase -4194304
        // gives -8388607.
        output_ = clamp24(int64_t(saw_) + phase_);
        break;
    case kTriangle: {
        const int32_t t = clamp24(int64_t(saw_) + phase_);
        // t has the sign of saw_, so the product is about twice the saw's magnitude, and the
        // subtraction centres it.
        output_ = clamp24(int64_t(mulShift(t, saw_, 22) & ~1) - 8388606);
        break;
    }
    case kSampleHold: {
        const int32_t h = filteredNoise_();
        // The saw falls within a cycle, so a rise marks the wrap.
        if (previousSaw_ < saw_)
            held_ = h;
        output_ = held_;
        break;
    }
    case kNoise: {
        const int32_t t = clamp24(int64_t(saw_) + phase_);
        const int32_t h = filteredNoise_();
        phaseNoise_ = mulShift(mulShift(noiseDepth_, t, 23), h, 23);
        outputOffset_ = mulShift(noiseDepth_, envelope_, 24);
        break;
    }
    case kEnvelope:
        output_ = envelope_;
        break;
    default:
        break;
    }
}

} // namespace velmar::sorvik::plugin::ismer
