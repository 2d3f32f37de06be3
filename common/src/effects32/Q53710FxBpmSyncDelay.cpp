/*
 * Adds tempo-synchronised echoes to a stereo signal in place. Setters store values, and
 * applyParameters_ turns them into integer gains, filter coefficients and delay targets, which
 * Process approaches frame by frame. Each input sample passes a short offset line, then a long
 * main line, then two damping filters, whose output is both mixed with the dry signal and fed back
 * into the main lines one frame later. Reset divides the memory block into the four lines and has
 * to run with a block present before Process has any effect.
 */
#include "effects32/Q53710FxBpmSyncDelay.h"

#include "effects32/Q53710FxNoteDelay.h"
#include "effects32/Q53710FxTables.h"

#include <algorithm>
#include <cmath>

namespace velmar::VstXEffect {

namespace {

using T = Q53710FxTables;
using N = Q53710FxNoteDelay;

// Row id - 1 belongs to parameter id. The top High Damp value, 20001, is a switch:
// applyParameters_ treats anything above 20000 as no low-pass.
constexpr ParameterDescription kDescriptions[] = {
    {"Delay Type", 0, 1, 0},     {"L Delay Time", 0, 127, 64}, {"R Delay Time", 0, 127, 48},
    {"Time Ratio", -7, 7, 0},    {"L Feedback", 0, 127, 30},   {"R Feedback", 0, 127, 45},
    {"Wet Level", 0, 127, 64},   {"Input Level", 0, 127, 127}, {"LRDiff", -20, 20, 0},
    {"High Damp", 20, 20001, 20001}, {"Low Damp", 1, 5300, 1},
};
constexpr float kRadiansPerHz = -0.00014247585f; // -2 pi / 44100
constexpr int32_t kLineLimit = 131072;

// Scales the curve by 32440 / 32768, about 0.99, to hold the loop gain a little lower than the
// curve alone would.
inline int32_t feedbackCurve(int32_t v) noexcept {
    return (T::inverseSquare(v) * 32440) >> 15;
}

// A feedback value (Q15 gain times sample) back to a sample, through two products with -32766.
inline int32_t feedbackSample(int64_t v) noexcept {
    // Each shift rounds down, so 5000 comes back as 4999 and a leftover 1 or -1 as 0 instead of
    // circulating in the loop.
    const int64_t s = v >> 15;
    return static_cast<int32_t>((((s * -32766) >> 15) * -32766) >> 15);
}

// The state holds samples with 12 fractional bits and covers 3/4096 of the remaining distance per
// frame, a time constant of about 1365 frames or 31 ms. From 0 towards 1000 the first step adds
// 3000, or 0.73 of a sample. It stops once the whole part equals the target, so a fraction can
// remain.
inline void glide(int64_t& state, int32_t target) noexcept {
    state += (target - (state >> 12)) * 3;
}

} // namespace

Q53710FxBpmSyncDelay::Q53710FxBpmSyncDelay() {
    SetTempo(1200);
    for (int32_t id = 1; id <= 11; ++id)
        SetParameter(id, kDescriptions[id - 1].defaultValue);
    applyParameters_();
}

int32_t Q53710FxBpmSyncDelay::getNumParameter() {
    return 11;
}

int32_t Q53710FxBpmSyncDelay::getParameter(int32_t id) {
    return parameters_.get(id);
}

std::string Q53710FxBpmSyncDelay::getValueExpression(int32_t id, int32_t value) {
    switch (id) {
    case 1:
        return N::kTypeNames[T::clamp(value, 0, 1)];
    case 2:
    case 3:
        return T::noteName(T::noteIndex(value));
    case 4:
        return N::ratioText(value);
    default:
        return id >= 5 && id <= 11 ? std::to_string(value) : std::string();
    }
}

const ParameterDescription* Q53710FxBpmSyncDelay::getParameterDescription(int32_t id) {
    return describe_(kDescriptions, 11, id);
}

const char* Q53710FxBpmSyncDelay::getName() {
    return "BPM Sync Delay";
}

// Counted in 16-bit samples, not bytes: Reset fills this many int16_t elements.
uint64_t Q53710FxBpmSyncDelay::getMemorySize() {
    return 2 * (kLineLength + kOffsetLength);
}

int32_t Q53710FxBpmSyncDelay::SetParameter(int32_t id, int32_t value) {
    return T::setDescribed(parameters_, kDescriptions, id, value);
}

// The tempo is stored before touch() flags the change; the other way round, the change could be
// taken with the old tempo still in place.
void Q53710FxBpmSyncDelay::SetTempo(int32_t tempo) {
    tempo_.store(T::clampTempo(tempo), std::memory_order_relaxed);
    parameters_.touch();
}

// Delay times, offsets, input level and feedback become targets that are approached gradually,
// while delay type, wet level and damping switch at once. The longest note has to be found first,
// since both N::samples calls use it.
void Q53710FxBpmSyncDelay::applyParameters_() noexcept {
    const int32_t tempo = tempo_.load(std::memory_order_relaxed);
    longestNote_ = N::longestNote(tempo, kLineLimit);
    delayType_ = parameters_.get(1);
    leftDelayTarget_ = N::samples(parameters_.get(2), parameters_.get(4), tempo, longestNote_, kLineLimit);
    rightDelayTarget_ = N::samples(parameters_.get(3), parameters_.get(4), tempo, longestNote_, kLineLimit);
    feedbackLeft_.target = feedbackCurve(parameters_.get(5));
    feedbackRight_.target = feedbackCurve(parameters_.get(6));
    wetGain_ = T::linear(parameters_.get(7));
    input_.target = T::linear(parameters_.get(8));
    // Converts milliseconds to samples and delays just one side: 5 gives 220 on the left, -5 gives
    // 220 on the right, and 0 delays neither.
    const int32_t offset = parameters_.get(9) * 44100 / 1000;
    leftOffsetTarget_ = offset > 0 ? offset : 0;
    rightOffsetTarget_ = offset < 0 ? -offset : 0;
    const int32_t highDamp = parameters_.get(10);
    // The coefficient is 1 - exp(-2 pi f / 44100) with 31 fractional bits: 1000 Hz gives about
    // 0.133. Exactly 1 makes the low-pass follow its input.
    highDamp_ = highDamp > 20000
                    ? int64_t{1} << 31
                    : static_cast<int64_t>(2147483648.0f - std::exp(static_cast<float>(highDamp) * kRadiansPerHz) * 2147483648.0f);
    lowDamp_ = static_cast<int64_t>(std::exp(static_cast<float>(parameters_.get(11)) * kRadiansPerHz) * -2147483648.0f);
}

// The flag reaches only the input and feedback steps in Process; delay times and offsets keep
// their own glide rate.
void Q53710FxBpmSyncDelay::UpdateTimeConstants(bool immediate) {
    immediate_ = immediate;
}

void Q53710FxBpmSyncDelay::Reset() {
    // A pending change is applied first so that the settled gains and delay states below start
    // from the newest targets.
    if (parameters_.takeChange())
        applyParameters_();
    int16_t* block = getMemoryBlock();
    mainLeft_ = block;
    // The block holds the two main lines followed by the two offset lines, which must add up to
    // getMemorySize(). The write positions are left alone, as every line is zeroed.
    mainRight_ = block != nullptr ? block + kLineLength : nullptr;
    offsetLeft_ = block != nullptr ? block + 2 * kLineLength : nullptr;
    offsetRight_ = block != nullptr ? block + 2 * kLineLength + kOffsetLength : nullptr;
    if (block != nullptr)
        std::fill_n(block, getMemorySize(), int16_t{0});
    feedbackValueLeft_ = 0;
    feedbackValueRight_ = 0;
    lowPass_ = {};
    highPass_ = {};
    for (Glide* g : {&input_, &feedbackLeft_, &feedbackRight_})
        g->settle();
    // Starting at the target, shifted up by the 12 fractional bits, avoids a pitch sweep from the
    // old delay time.
    leftDelayState_ = static_cast<int64_t>(leftDelayTarget_) * 4096;
    rightDelayState_ = static_cast<int64_t>(rightDelayTarget_) * 4096;
    leftOffsetState_ = static_cast<int64_t>(leftOffsetTarget_) * 4096;
    rightOffsetState_ = static_cast<int64_t>(rightOffsetTarget_) * 4096;
}

void Q53710FxBpmSyncDelay::Process(int16_t** io, uint32_t frames) noexcept {
    int16_t* left = io[0];
    int16_t* right = io[1];
    // Without a memory block the samples are left as they came in.
    if (mainLeft_ == nullptr)
        return;
    for (uint32_t n = 0; n < frames; ++n) {
        takeEvents_(n);
        if (parameters_.atStep() && parameters_.takeChange())
            applyParameters_();
        const int32_t input = input_.step(immediate_);
        const int32_t inL = left[n];
        const int32_t inR = right[n];

        // Offset lines: a few milliseconds between the channels before the main lines.
        offsetLeft_[offsetWrite_] = static_cast<int16_t>(inL);
        offsetRight_[offsetWrite_] = static_cast<int16_t>(inR);
        glide(leftOffsetState_, leftOffsetTarget_);
        glide(rightOffsetState_, rightOffsetTarget_);
        // The write position moves downwards, so a higher index is an older sample. A state of 2.5
        // samples, 10240, reads halfway between the samples two and three frames old; 0 returns
        // the one just written.
        const auto readOffset = [this](const int16_t* line, int64_t o) {
            const int32_t i = static_cast<int32_t>((offsetWrite_ + (o >> 12)) & kOffsetMask);
            return static_cast<int32_t>(line[i] + (((static_cast<int64_t>(line[(i + 1) & kOffsetMask]) - line[i]) * (o & 4095)) >> 12));
        };
        const int32_t sL = readOffset(offsetLeft_, leftOffsetState_);
        const int32_t sR = readOffset(offsetRight_, rightOffsetState_);
        offsetWrite_ = (offsetWrite_ - 1) & kOffsetMask;

        const bool cross = delayType_ == 1;
        // These values come from the previous frame, so the loop is one frame longer than the
        // delay: at 1000 samples an impulse echoes after 1000 and then 2001 frames. In cross mode
        // each side's echo, scaled by its own feedback, enters the other line.
        const int32_t sourceL = feedbackSample(cross ? feedbackValueRight_ : feedbackValueLeft_);
        const int32_t sourceR = feedbackSample(cross ? feedbackValueLeft_ : feedbackValueRight_);
        // The input level applies only to what enters the line, so lowering it lets existing
        // echoes ring on. Saturation stops the sum from wrapping in the 16-bit cast.
        mainLeft_[mainWrite_] = static_cast<int16_t>(T::sat(((sL * input) >> 15) + sourceL));
        mainRight_[mainWrite_] = static_cast<int16_t>(T::sat(((sR * input) >> 15) + sourceR));

        const int32_t fbL = feedbackLeft_.step(immediate_);
        const int32_t fbR = feedbackRight_.step(immediate_);
        glide(leftDelayState_, leftDelayTarget_);
        glide(rightDelayState_, rightDelayTarget_);
        const auto readMain = [this](const int16_t* line, int64_t p) {
            const int32_t i = static_cast<int32_t>((mainWrite_ + (p >> 12)) & kLineMask);
            return line[i] + (((static_cast<int64_t>(line[(i + 1) & kLineMask]) - line[i]) * (p & 4095)) >> 12);
        };
        const int64_t d[2] = {readMain(mainLeft_, leftDelayState_), readMain(mainRight_, rightDelayState_)};
        mainWrite_ = (mainWrite_ - 1) & kLineMask;

        // High damp: one-pole low-pass; low damp: the low-pass increments summed with a leak.
        int32_t y[2];
        for (size_t ch = 0; ch < 2; ++ch) {
            // With 15 fractional bits x is at most 2^30 in size, the difference at most 2^31 and
            // the product with highDamp_ at most 2^62, which fits 64 bits.
            const int64_t x = d[ch] * 32768;
            const int64_t t = (x - lowPass_[ch]) * highDamp_;
            lowPass_[ch] += t >> 31;
            // v is half the low-pass increment. lowDamp_ is negative, so the next line adds v a
            // second time, slightly reduced, and restores roughly full level.
            const int64_t v = t >> 32;
            highPass_[ch] = v - (((v + highPass_[ch]) * lowDamp_) >> 31);
            y[ch] = static_cast<int32_t>(highPass_[ch] >> 15);
        }
        feedbackValueLeft_ = static_cast<int64_t>(fbL) * y[0];
        feedbackValueRight_ = static_cast<int64_t>(fbR) * y[1];
        // The dry sample is taken before the offset line and the input level, so neither of them
        // alters it.
        left[n] = static_cast<int16_t>(T::sat(inL + ((static_cast<int64_t>(y[0]) * wetGain_) >> 15)));
        right[n] = static_cast<int16_t>(T::sat(inR + ((static_cast<int64_t>(y[1]) * wetGain_) >> 15)));
    }
}

} // namespace velmar::VstXEffect
