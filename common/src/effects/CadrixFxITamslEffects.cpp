/*
 * Runs one of three modulated delay effects, or a plain pass-through, picked by type_ at
 * construction. SetParameter() posts controls; when Process() takes them, applyControls_() turns
 * them into a modulation rate and smoothing targets. Each frame then writes the input into the
 * delay lines, advances the phases, reads the lines at moving delays and steps the write position.
 * SetFs() supplies the rate-dependent figures, so it has to run before applyControls_() and
 * Reset(), as in the constructor.
 */
#include "effects/CadrixFxITamslEffects.h"

#include <algorithm>
#include <cmath>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

// Lane phases run over a span of 4, from -2 to 2, so the first three starts lie a third of a cycle
// apart.
constexpr std::array<float, CadrixFxITamslEffects::kLaneCount> kStartPhase = {0.6666667f, -0.6666667f, -2.0f,
                                                                              0.0f};

// Values this small only keep a decaying filter busy with denormal arithmetic.
inline float flushTiny(float x) noexcept {
    return std::fabs(x) < 1.0e-20f ? 0.0f : x;
}

// Approximates sin(z * pi / 2) for z from -1 to 1. At z = 1 it yields about 1.0000677, which
// explains the offset 1.0000676 in ensemble_().
inline float sineApproximation(float z) noexcept {
    const float z2 = z * z;
    return z * (1.5703204f - 0.6421143f * z2 + 0.07186159f * z2 * z2);
}

inline float toUnit(int16_t sample) noexcept {
    return static_cast<float>(sample) * (32769.0f / 1073741824.0f);
}

inline int16_t fromUnit(float y) noexcept {
    // NaN falls to 0 rather than into an undefined conversion.
    const float clamped = y > 1.0f ? 1.0f : (y < -1.0f ? -1.0f : (y == y ? y : 0.0f));
    return static_cast<int16_t>(clamped * 32767.0f);
}

} // namespace

// Subtracting the previous scaled input cancels a constant level, and the pole sets how slowly the
// rest decays. The factor (1 + pole) / 2 brings the gain at the top of the spectrum to 1.
float CadrixFxITamslEffects::HighPass::run(float x, float pole) noexcept {
    const float scaled = x * (0.5f * pole + 0.5f);
    state = flushTiny(pole * state + scaled - previousInput);
    previousInput = scaled;
    return state;
}

CadrixFxITamslEffects::CadrixFxITamslEffects(FxType type) : type_(type) {
    SetFs(44100.0f);
    SetParameter(2, 0);
    SetParameter(3, 0);
    pending_.takeNow(live_);
    applyControls_();
    Reset();
}

void CadrixFxITamslEffects::SetFs(float fs) {
    // Written as a negation so that NaN is turned away along with zero and negative rates.
    if (!(fs > 0.0f))
        return;
    fs_ = fs;
    for (int32_t i = 0; i < 128; ++i)
        rateTable_[i] = (0.125f + static_cast<float>(i) * 0.0537109375f) / fs;
    // Continues the same line (0.125 + 128 * 0.0537109375 = 7) and gives index 127 an upper
    // neighbour to interpolate with.
    rateTable_[128] = 7.0f / fs;
    chorusBase_ = 0.0042666f * fs;
    chorusDepth_ = 0.0008534f * fs;
    phaseBase_ = 0.001024f * fs;
    phaseDepth_ = 0.0008192f * fs;

    // This pole puts the smoother's -3 dB point at 21.28 rad/s, about 3.4 Hz, whatever the sample
    // rate.
    const double triangleCos = std::cos(21.27848079493583 / fs);
    const double b = 2.0 - triangleCos;
    trianglePole_ = static_cast<float>(b - std::sqrt(b * b - 1.0));
    // Equals (1 - sin w) / cos w, the pole of a first-order high-pass with its corner at w: about
    // 48 Hz for the dry path and 32 Hz for the wet.
    const auto highPassPole = [](double w) {
        const double c = std::cos(w);
        return static_cast<float>((std::sqrt(16.0 - 16.0 * c * c) - 4.0) / (-4.0 * c));
    };
    dryPole_ = highPassPole(303.0303053305289 / fs);
    wetPole_ = highPassPole(202.02020355368592 / fs);

    for (int32_t k = 0; k < kLaneCount; ++k) {
        // Over a span of 4 these are 5.2 Hz and 0.27 Hz. The last lane never moves.
        fastIncrement_[k] = k < 3 ? 20.8f / fs : 0.0f;
        slowIncrement_[k] = k < 3 ? 1.08f / fs : 0.0f;
    }
}

int32_t CadrixFxITamslEffects::SetParameter(uint64_t id, int32_t value) {
    if (id != 2 && id != 3)
        return 0;
    const int32_t v = value & 0x7f;
    (id == 2 ? edit1_ : edit2_) = v;
    pending_.post(
        Controls{static_cast<float>(edit1_) * 0.007874016f, static_cast<float>(edit2_) * 0.007874016f});
    return v;
}

void CadrixFxITamslEffects::applyControls_() noexcept {
    const float c = std::clamp(live_.rate, 0.0f, 1.0f);
    const float position = c * 128.0f;
    const int32_t index = std::min(static_cast<int32_t>(position), 128);
    // Value 64 gives position 64.5, between entries 64 and 65, or about 3.59 Hz. Position 128 has
    // no upper neighbour and takes the last entry as it is.
    increment_ = index >= 128 ? rateTable_[128]
                              : rateTable_[index] + (position - static_cast<float>(index)) *
                                                        (rateTable_[index + 1] - rateTable_[index]);
    // The recursion in Process() settles at 500 times its target (1 / 0.002), so these figures are
    // scaled down to match. The depth settles between 0.0016 and 0.0064 seconds' worth of samples,
    // and the spread between 1 and 2.
    depthTarget_ = fs_ * (3.2e-6f + 9.6e-6f * c);
    const float e = std::clamp(live_.spread, 0.0f, 1.0f);
    spreadTarget_ = 0.002f + 0.002f * e * e;
}

void CadrixFxITamslEffects::Reset() noexcept {
    for (auto& channel : channels_) {
        channel.line.fill(0.0f);
        channel.write = 0;
        channel.smoothed = 0.0f;
        channel.wet = HighPass{};
        channel.dry = HighPass{};
    }
    phaseLeft_ = 0.0f;
    fastPhase_ = kStartPhase;
    slowPhase_ = kStartPhase;
    // These are the settled values for both controls at 0, so a reset starts without a glide in
    // that case.
    depth_ = 0.0016f * fs_;
    spread_ = 1.0f;
}

void CadrixFxITamslEffects::Trigger(ETriggerType kind) noexcept {
    if (kind == ETriggerType::kReset || kind == ETriggerType::kLfoRestart)
        Reset();
}

float CadrixFxITamslEffects::read_(const Channel& channel, float delay) const noexcept {
    // The line runs towards smaller indexes, so write + delay is delay samples old.
    const float position = static_cast<float>(channel.write) + delay;
    const float whole = std::floor(position);
    const float fraction = position - whole;
    // The mask needs a power-of-two length. The read at index + 1 may touch the extra cell at
    // kLineLength, which Process() keeps equal to cell 0.
    const int32_t index = static_cast<int32_t>(whole) & (kLineLength - 1);
    const float a = channel.line[index];
    return a + fraction * (channel.line[index + 1] - a);
}

float CadrixFxITamslEffects::chorusOrPhase_(Channel& channel, float phase, float x) noexcept {
    // Falls from 1 at phase 0 to 0 at phase 0.5 and rises again. At 44100 Hz the delay spans at
    // most about 188 to 226 samples for the chorus and 45 to 81 for the phase type.
    const float triangle = phase >= 0.5f ? 2.0f * phase - 1.0f : 1.0f - 2.0f * phase;
    channel.smoothed = triangle + (channel.smoothed - triangle) * trianglePole_;
    if (type_ == FxType::kPhase) {
        const float echo = read_(channel, channel.smoothed * phaseDepth_ + phaseBase_);
        return std::clamp((echo + x) * 0.75f, -1.0f, 1.0f);
    }
    const float wet =
        channel.wet.run(read_(channel, channel.smoothed * chorusDepth_ + chorusBase_), wetPole_);
    const float dry = channel.dry.run(x, dryPole_);
    return std::clamp((wet * 0.66666f + dry) * 0.75f, -1.0f, 1.0f);
}

float CadrixFxITamslEffects::ensemble_(const Channel& channel, float offset) const noexcept {
    // Tells the channels apart by address, so the argument must be an element of channels_, not a
    // copy.
    const bool right = &channel == &channels_[1];
    float sum = 0.0f;
    for (int32_t k = 0; k < kLaneCount; ++k) {
        float fast = fastPhase_[k];
        float slow = slowPhase_[k];
        if (offset != 0.0f) {
            fast += offset;
            slow += offset;
            if (fast > 2.0f)
                fast -= 4.0f;
            if (slow > 2.0f)
                slow -= 4.0f;
        }
        // Folds the phase into a triangle from -1 to 1 that the sine approximation rounds. In the
        // left channel the resting lane sits at -1 for both, giving a delay of about zero: it
        // carries the direct signal.
        const float u = std::fabs(fast) - 1.0f;
        const float v = std::fabs(slow) - 1.0f;
        // Two roundings of the same delay; they differ far below a sample.
        const float delay = right ? depth_ * (0.499966f * (1.0000676f + sineApproximation(v)) +
                                              0.041663814f * (1.0000676f + sineApproximation(u)))
                                  : depth_ * (0.54166645f + 0.499966f * sineApproximation(v) +
                                              0.041663814f * sineApproximation(u));
        sum += read_(channel, delay);
    }
    return std::clamp(0.66666f * sum, -1.0f, 1.0f);
}

void CadrixFxITamslEffects::Process(int16_t** io, uint32_t frames) noexcept {
    for (uint32_t i = 0; i < frames; ++i) {
        DecodeEvents(i);
        if (pending_.take(live_))
            applyControls_();
        depth_ = depthTarget_ + 0.998f * depth_;
        spread_ = spreadTarget_ + 0.998f * spread_;

        const float x[2] = {toUnit(io[0][i]), toUnit(io[1][i])};
        for (int c = 0; c < 2; ++c) {
            Channel& channel = channels_[c];
            // Written before the reads below, so a delay of 0 returns the current sample.
            channel.line[channel.write] = x[c];
            channel.line[kLineLength] = channel.line[0];
        }

        float y[2] = {x[0], x[1]};
        switch (type_) {
        case FxType::kChorus:
        case FxType::kPhase: {
            phaseLeft_ -= increment_;
            if (phaseLeft_ < 0.0f)
                phaseLeft_ += 1.0f;
            // Spread 1 keeps both sides in phase; spread 2 sets the right side half a cycle back.
            float phaseRight = phaseLeft_ + 0.5f - 0.5f * spread_;
            if (phaseRight < 0.0f)
                phaseRight += 1.0f;
            y[0] = chorusOrPhase_(channels_[0], phaseLeft_, x[0]);
            y[1] = chorusOrPhase_(channels_[1], phaseRight, x[1]);
            break;
        }
        case FxType::kEnsemble:
            for (int32_t k = 0; k < kLaneCount; ++k) {
                fastPhase_[k] += fastIncrement_[k];
                if (fastPhase_[k] > 2.0f)
                    fastPhase_[k] -= 4.0f;
                slowPhase_[k] += slowIncrement_[k];
                if (slowPhase_[k] > 2.0f)
                    slowPhase_[k] -= 4.0f;
            }
            y[0] = ensemble_(channels_[0], 0.0f);
            // The offset grows from 0 at spread 1 to 0.667 at spread 2, a sixth of the lane cycle.
            y[1] = ensemble_(channels_[1], 0.666667f * spread_ - 0.666667f);
            break;
        case FxType::kNone:
            break;
        }

        for (int c = 0; c < 2; ++c) {
            io[c][i] = fromUnit(y[c]);
            Channel& channel = channels_[c];
            channel.write = channel.write == 0 ? kLineLength - 1 : channel.write - 1;
        }
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
