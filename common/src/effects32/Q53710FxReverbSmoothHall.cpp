/*
 * Adds a recirculating, damped reverb tail to a stereo block in place. The summed input passes the
 * pre-delay and diffuser lanes 0 and 1, then feeds four tank lines; two sets of tank taps go
 * through diffuser lanes 2 and 3, whose outputs become the left and right wet signals. The three
 * delay areas share one memory block and one write position that counts down, so adding a tap to
 * it reaches older samples. Reset must have assigned the block before any wet sound appears, and
 * Process takes over changed parameters through UpdateCoef.
 */
#include "effects32/Q53710FxReverbSmoothHall.h"

#include "effects32/Q53710FxTables.h"

#include <algorithm>
#include <cmath>

namespace velmar::VstXEffect {

namespace {

using T = Q53710FxTables;
using Fx16Tables = velmar::sorvik::plugin::cadrix::effects::Fx16Tables;

constexpr ParameterDescription kDescriptions[] = {
    {"Time", 0, 127, 64},
    {"Level", 0, 127, 64},
    {"EaryRef", 0, 200, 10},
    {"HiDamp", 0, 20001, 7080},
    {"InTrim", 0, 127, 127},
};
// Upper limits used by SetParameter, with 0 as the common lower limit. They repeat the maxima in
// kDescriptions and have to be changed together with them.
constexpr int32_t kMaximum[5] = {127, 127, 200, 20001, 127};

constexpr int32_t kInputMask = 0xFFFF;
constexpr int32_t kDiffuserMask = 0x3FFF;
constexpr int32_t kTankMask = 0x7FFF;

std::array<uint32_t, 4> taps(const float (&seconds)[4]) {
    std::array<uint32_t, 4> t{};
    for (size_t j = 0; j < 4; ++j)
        t[j] = static_cast<uint32_t>(44100.0f * seconds[j]);
    return t;
}

} // namespace

Q53710FxReverbSmoothHall::Q53710FxReverbSmoothHall() {
    diffuserTaps_ = taps({0.0290625f, 0.054229166f, 0.038541667f, 0.023645833f});
    tankTaps_ = taps({0.14797917f, 0.13797916f, 0.12397917f, 0.11497916f});
    leftTaps_ = taps({0.057875f, 0.054875f, 0.039875f, 0.024875f});
    rightTaps_ = taps({0.074875f, 0.034875f, 0.029875f, 0.014875f});
    // UpdateCoef divides by the first tank tap and copies from the feedback table, so both are
    // filled before it runs.
    GenerateFeedbackTable();
    SetParameter(1, 0);
    SetParameter(2, 0);
    UpdateCoef();
}

void Q53710FxReverbSmoothHall::GenerateFeedbackTable() {
    constexpr float kLaneSeconds[4] = {0.14795834f, 0.13795833f, 0.12395833f, 0.11495833f};
    for (int32_t i = 0; i < 128; ++i) {
        // Time 0 to 127 maps linearly to a decay of 0.1 to 10 seconds.
        const float seconds = std::fma(static_cast<float>(i), 0.07795275f, 0.1f);
        const float r = 1.0f / seconds;
        for (int32_t j = 0; j < 4; ++j) {
            // The exponent is -log2(1000) times line length over decay time, so the loop loses 60
            // dB within the chosen time. At Time 127 the first line gets 2^(-9.966 * 0.01480),
            // about 0.90 per pass; longer lines get smaller gains so that all four decay at the
            // same rate. Odd lines are negated.
            const double g = std::pow(2.0, -9.965784284662087 * static_cast<double>(r * kLaneSeconds[j]));
            const float signedGain = static_cast<float>(j % 2 == 0 ? g : -g) * 32767.0f;
            feedbackTable_[j][i] = static_cast<int16_t>(std::max(-32767, static_cast<int32_t>(signedGain)));
        }
    }
}

int32_t Q53710FxReverbSmoothHall::getNumParameter() {
    return 5;
}

int32_t Q53710FxReverbSmoothHall::getParameter(int32_t id) {
    return parameters_.get(id);
}

const ParameterDescription* Q53710FxReverbSmoothHall::getParameterDescription(int32_t id) {
    return describe_(kDescriptions, 5, id);
}

const char* Q53710FxReverbSmoothHall::getName() {
    return "Q53790ReverbSmoothHall";
}

uint64_t Q53710FxReverbSmoothHall::getMemorySize() {
    // Counted in 16-bit samples, since Reset uses the same number as its fill count.
    return kInputLength + kTankLength + kDiffuserLength;
}

int32_t Q53710FxReverbSmoothHall::preDelaySamples(int32_t earlyReflection) noexcept {
    const float perMillisecond = 0.001f * 44100.0f;
    // The added 1 keeps the tap at least one sample behind the write position: 0 gives 1, 10 gives
    // 442 and 200 gives 8821, well inside the input line.
    return static_cast<int32_t>(std::fma(static_cast<float>(earlyReflection), perMillisecond, 1.0f));
}

int32_t Q53710FxReverbSmoothHall::SetParameter(int32_t id, int32_t value) {
    if (id < 1 || id > 5)
        return 0;
    const int32_t v = T::clamp(value, 0, kMaximum[id - 1]);
    parameters_.set(id, v);
    return v;
}

void Q53710FxReverbSmoothHall::UpdateCoef() noexcept {
    if (!parameters_.takeChange())
        return;
    const int32_t time = parameters_.get(1);
    level_.target = T::linear(parameters_.get(2));
    preDelay_ = preDelaySamples(parameters_.get(3));
    const int32_t hiDamp = parameters_.get(4);
    // One-pole coefficient for the cutoff: 7080 Hz gives about 0.365. The top setting yields 0,
    // which removes the filter's memory.
    const float d = hiDamp <= 20000 ? std::exp(-6.2831855f * static_cast<float>(hiDamp) / 44100.0f) : 0.0f;
    // The factor of about one half turns the later sum of left and right into an average.
    trim_ = (Fx16Tables::square(parameters_.get(5)) * 16383) >> 15;
    for (size_t j = 0; j < 4; ++j)
        feedback_[j] = feedbackTable_[j][static_cast<size_t>(time)];
    const float c0 = d * 32767.0f;
    const float reciprocal = 1.0f / static_cast<float>(tankTaps_[0]);
    for (size_t j = 0; j < 4; ++j) {
        // Shorter lines recirculate more often, so their damping is scaled down by length: with c0
        // at 0.365, the last line gets 0.365 * 5070 / 6525, about 0.28.
        const float c = j == 0 ? c0 : c0 * reciprocal * static_cast<float>(tankTaps_[j]);
        damping_[j] = static_cast<int16_t>(T::clamp(static_cast<int32_t>(c), -32767, 32767));
    }
}

void Q53710FxReverbSmoothHall::UpdateTimeConstants(bool immediate) {
    immediate_ = immediate;
}

void Q53710FxReverbSmoothHall::Reset() {
    feeds_ = {};
    dampingState_ = {};
    // The block is split into input, tank and diffuser areas in that order. Tank and diffuser
    // interleave their four lanes, which is why their indices are multiplied by 4. Without a block
    // all three pointers are null.
    int16_t* block = getMemoryBlock();
    input_ = block;
    tank_ = block != nullptr ? block + kInputLength : nullptr;
    diffuser_ = block != nullptr ? block + kInputLength + kTankLength : nullptr;
    if (block != nullptr)
        std::fill_n(block, getMemorySize(), int16_t{0});
}

void Q53710FxReverbSmoothHall::Process(int16_t** io, uint32_t frames) noexcept {
    int16_t* left = io[0];
    int16_t* right = io[1];
    for (uint32_t n = 0; n < frames; ++n) {
        takeEvents_(n);
        if (parameters_.atStep())
            UpdateCoef();
        const int32_t level = level_.step(immediate_);
        const int32_t inL = std::max<int32_t>(left[n], -32767);
        const int32_t inR = std::max<int32_t>(right[n], -32767);
        // Without memory the dry signal passes, limited to -32767 at the bottom; the level glide
        // has already moved on by then.
        if (input_ == nullptr) {
            left[n] = static_cast<int16_t>(inL);
            right[n] = static_cast<int16_t>(inR);
            continue;
        }
        const int32_t q = position_;
        const int32_t x = T::sat(((inL + inR) * trim_) >> 15);
        input_[q & kInputMask] = static_cast<int16_t>(x);
        // A share of 3932 / 32768, about 0.12, skips the pre-delay so that the diffusers respond
        // at once.
        const int32_t u = T::sat(input_[(q + preDelay_) & kInputMask] + ((x * kDirectInputGain) >> 15));

        // Four all-pass diffusers; lane 0 takes the input, lanes 1..3 the feeds.
        std::array<int32_t, 4> y{};
        // Copied before the feeds are renewed, so lanes 1 to 3 work on the values of the previous
        // sample.
        const std::array<int32_t, 4> laneInput = {u, feeds_[1], feeds_[2], feeds_[3]};
        const int32_t diffuserWrite = 4 * (q & kDiffuserMask);
        for (size_t j = 0; j < 4; ++j) {
            const int32_t g = kDiffuserGains[j];
            const int32_t dj = diffuser_[4 * ((q + static_cast<int32_t>(diffuserTaps_[j])) & kDiffuserMask) + j];
            // The line stores w, and the output subtracts w times the same gain; using one g in
            // both places is what makes the lane all-pass.
            const int32_t w = laneInput[j] + ((g * dj) >> 15);
            diffuser_[diffuserWrite + static_cast<int32_t>(j)] = static_cast<int16_t>(T::sat(w));
            y[j] = T::sat(dj - ((w * g) >> 15));
        }
        feeds_[1] = y[0];

        // Four damped tank lines, each fed by diffuser lane 1.
        const int32_t tankWrite = 4 * (q & kTankMask);
        for (size_t j = 0; j < 4; ++j) {
            const int32_t e = tank_[4 * ((q + static_cast<int32_t>(tankTaps_[j])) & kTankMask) + j];
            const int32_t z = T::sat(y[1] + ((feedback_[j] * e) >> 15));
            // Equals c * state - (1 - c) * z: a low-pass with unity gain at DC and inverted sign.
            // With c at 0 it is simply -z.
            const int32_t next = T::sat((((z + dampingState_[j]) * damping_[j]) >> 15) - z);
            dampingState_[j] = next;
            tank_[tankWrite + static_cast<int32_t>(j)] = static_cast<int16_t>(next);
        }
        int32_t sumL = 0, sumR = 0;
        for (size_t j = 0; j < 4; ++j) {
            sumL += tank_[4 * ((q + static_cast<int32_t>(leftTaps_[j])) & kTankMask) + j];
            sumR += tank_[4 * ((q + static_cast<int32_t>(rightTaps_[j])) & kTankMask) + j];
        }
        // Four full-scale taps halved can still reach 65534, so the feed is saturated before the
        // diffuser multiplies it.
        feeds_[2] = T::sat(sumL >> 1);
        feeds_[3] = T::sat(sumR >> 1);

        left[n] = static_cast<int16_t>(T::sat(inL + ((level * y[2]) >> 15)));
        right[n] = static_cast<int16_t>(T::sat(inR + ((level * y[3]) >> 15)));
        // Runs downwards; every mask is at most 0xFFFF, so wrapping there changes no index.
        position_ = (q - 1) & kInputMask;
    }
}

} // namespace velmar::VstXEffect
