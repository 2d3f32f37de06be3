/*
 * Adds modulated, tempo-synced echoes to a stereo block in place. Parameter and tempo setters only
 * store values; Process, at a store step, has applyParameters_ derive gain targets and delay
 * lengths, which then glide per sample. Each sample reads both lines at a fractional distance
 * behind the shared write index, then writes input plus feedback back to them. Reset assigns the
 * line memory and has to come before Process for any echo to sound.
 */
#include "effects32/Q53710FxStereoModDelay.h"

#include "effects32/Q53710FxNoteDelay.h"
#include "effects32/Q53710FxTables.h"

#include <algorithm>
#include <cstdlib>

namespace velmar::VstXEffect {

namespace {

using T = Q53710FxTables;
using N = Q53710FxNoteDelay;

constexpr ParameterDescription kDescriptions[] = {
    {"Delay Type", 0, 1, 0},   {"L Delay Time", 0, 127, 64}, {"R Delay Time", 0, 127, 48},
    {"Time Ratio", -7, 7, 0},  {"Mod.Freq.", 0, 127, 40},    {"Mod.Depth", 0, 127, 64},
    {"L Feedback", 0, 127, 30}, {"R Feedback", 0, 127, 45},  {"Wet Level", 0, 127, 64},
    {"Input Level", 0, 127, 127},
};

inline int32_t invertedTap(int32_t s) noexcept {
    // Three negative factors leave the sign flipped and the size slightly reduced: 32767 becomes
    // -32763.
    return (((((s * -32766) >> 15) * -32766) >> 15) * -32766) >> 15;
}

inline int32_t feedbackCurve(int32_t v) noexcept {
    // Feedback 127 gives 32439 of 32768, about 0.99, so repeats fade even at the top setting.
    return (T::inverseSquare(v) * 32440) >> 15;
}

// One delay-state glide step on the 4096 scale; an immediate step lands on the target.
inline void glideDelay(int64_t& state, int32_t target, bool immediate) noexcept {
    // A glide step closes 3/4096 of the gap: a jump of 1000 samples first moves the tap by about
    // 0.73 samples, bending the pitch instead of clicking. Because the shift rounds down, a
    // falling glide stops just under one sample above its target.
    if (immediate)
        state = static_cast<int64_t>(target) * 4096;
    else
        state += (target - (state >> 12)) * 3;
}

} // namespace

Q53710FxStereoModDelay::Q53710FxStereoModDelay() {
    SetTempo(1200);
    SetParameter(10, 0);
    for (int32_t id = 1; id <= 9; ++id)
        SetParameter(id, 0);
    applyParameters_();
}

int32_t Q53710FxStereoModDelay::getNumParameter() {
    return 10;
}

int32_t Q53710FxStereoModDelay::getParameter(int32_t id) {
    return parameters_.get(id);
}

std::string Q53710FxStereoModDelay::getValueExpression(int32_t id, int32_t value) {
    switch (id) {
    case 1:
        return N::kTypeNames[T::clamp(value, 0, 1)];
    case 2:
    case 3:
        // Masking wraps out-of-range values instead of clamping them, so 128 is shown like 0.
        return T::noteName(T::noteIndex(value & 127));
    case 4:
        return N::ratioText(value);
    default:
        return id >= 5 && id <= 10 ? std::to_string(value) : std::string();
    }
}

const ParameterDescription* Q53710FxStereoModDelay::getParameterDescription(int32_t id) {
    return describe_(kDescriptions, 10, id);
}

const char* Q53710FxStereoModDelay::getName() {
    return "Stereo Mod.Delay";
}

uint64_t Q53710FxStereoModDelay::getMemorySize() {
    return 2 * kLineLength;
}

int32_t Q53710FxStereoModDelay::SetParameter(int32_t id, int32_t value) {
    return T::setDescribed(parameters_, kDescriptions, id, value);
}

void Q53710FxStereoModDelay::SetTempo(int32_t tempo) {
    tempo_.store(T::clampTempo(tempo), std::memory_order_relaxed);
    // Process recomputes the delays only when the store reports a change, so a new tempo has to
    // raise one itself, after it has been stored.
    parameters_.touch();
}

void Q53710FxStereoModDelay::applyParameters_() noexcept {
    const int32_t tempo = tempo_.load(std::memory_order_relaxed);
    // Derived first because both delay lengths below depend on it.
    longestNote_ = N::longestNote(tempo, kUsableLength);
    delayType_ = parameters_.get(1);
    leftDelayTarget_ = N::samples(parameters_.get(2), parameters_.get(4), tempo, longestNote_, kUsableLength);
    rightDelayTarget_ = N::samples(parameters_.get(3), parameters_.get(4), tempo, longestNote_, kUsableLength);
    lfoIncrement_ = T::lfoIncrement(parameters_.get(5));
    depth_.target = T::linear(parameters_.get(6));
    feedbackLeft_.target = feedbackCurve(parameters_.get(7));
    feedbackRight_.target = feedbackCurve(parameters_.get(8));
    wet_.target = T::linear(parameters_.get(9));
    input_.target = T::linear(parameters_.get(10));
}

void Q53710FxStereoModDelay::UpdateTimeConstants(bool immediate) {
    immediate_ = immediate;
}

void Q53710FxStereoModDelay::Reset() {
    // Applied before the glides and delay states are placed, so playback starts at the new
    // settings without sliding there.
    if (parameters_.takeChange())
        applyParameters_();
    int16_t* block = getMemoryBlock();
    lineA_ = block;
    lineB_ = block != nullptr ? block + kLineLength : nullptr;
    if (block != nullptr)
        std::fill_n(block, 2 * kLineLength, int16_t{0});
    // The write index keeps its place, which makes no difference in a cleared line.
    lfoPhase_ = 0;
    for (Glide* g : {&input_, &wet_, &depth_, &feedbackLeft_, &feedbackRight_})
        g->settle();
    leftDelayState_ = static_cast<int64_t>(leftDelayTarget_) * 4096;
    rightDelayState_ = static_cast<int64_t>(rightDelayTarget_) * 4096;
}

void Q53710FxStereoModDelay::Process(int16_t** io, uint32_t frames) noexcept {
    int16_t* left = io[0];
    int16_t* right = io[1];
    // Without line memory the block is left untouched, and neither events nor parameter changes
    // are taken up.
    if (lineA_ == nullptr)
        return;
    for (uint32_t n = 0; n < frames; ++n) {
        takeEvents_(n);
        if (parameters_.atStep() && parameters_.takeChange())
            applyParameters_();
        const int32_t depth = depth_.step(immediate_);
        const int32_t fbL = feedbackLeft_.step(immediate_);
        const int32_t fbR = feedbackRight_.step(immediate_);
        const int32_t wet = wet_.step(immediate_);
        const int32_t input = input_.step(immediate_);
        glideDelay(leftDelayState_, leftDelayTarget_, immediate_);
        glideDelay(rightDelayState_, rightDelayTarget_, immediate_);
        lfoPhase_ += lfoIncrement_;

        const int64_t tri = std::abs(static_cast<int64_t>(static_cast<int32_t>(lfoPhase_))) >> 16;
        // In units of 1/4096 sample and never negative, so modulation only lengthens the delay.
        // Full depth gives 32768 * 666 / 16, or 333 samples; the 667 samples between kUsableLength
        // and the line length leave room for that.
        const int64_t mod = (tri * ((static_cast<int64_t>(depth) * 667) >> 15)) >> 4;
        const auto read = [this](const int16_t* line, int64_t p) {
            // The sample at i - 1 is one older, and the low 12 bits of p weight it. A whole
            // distance of 0 would hit the slot not yet rewritten, which holds the oldest sample.
            const int32_t i = static_cast<int32_t>((writeIndex_ - (p >> 12)) & kLineMask);
            const int64_t s = line[i] + (((static_cast<int64_t>(line[(i - 1) & kLineMask]) - line[i]) * (p & 4095)) >> 12);
            return invertedTap(static_cast<int32_t>(s));
        };
        const bool cross = delayType_ == 1;
        // In cross mode only the reads swap; each result is written back to its own side, so an
        // echo changes channel on every pass.
        const int32_t yL = read(cross ? lineB_ : lineA_, mod + leftDelayState_);
        const int32_t yR = read(cross ? lineA_ : lineB_, mod + rightDelayState_);
        const int32_t inL = left[n];
        const int32_t inR = right[n];
        lineA_[writeIndex_] = static_cast<int16_t>(T::sat(((input * inL) >> 15) + ((yL * fbL) >> 15)));
        lineB_[writeIndex_] = static_cast<int16_t>(T::sat(((input * inR) >> 15) + ((yR * fbR) >> 15)));
        // The negative wet gain undoes the inversion of the tap, so the first echo has the
        // polarity of the input. Feedback stores the inverted tap, so later repeats alternate in
        // sign.
        left[n] = static_cast<int16_t>(T::sat(inL + ((-wet * yL) >> 15)));
        right[n] = static_cast<int16_t>(T::sat(inR + ((-wet * yR) >> 15)));
        writeIndex_ = (writeIndex_ + 1) & kLineMask;
    }
}

} // namespace velmar::VstXEffect
