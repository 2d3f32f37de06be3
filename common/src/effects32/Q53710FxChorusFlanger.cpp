/*
 * Runs a chorus or a flanger on the mono sum, chosen by one constructor flag that picks the
 * description table, the parameter count and the meaning of ids 5 and 6. SetParameter only stores
 * clamped values; applyParameters_ turns them into glide targets, either in Reset or on a step
 * inside Process. Reset also fetches the memory for the two delay lines, and until it has done so
 * Process leaves the audio as it is. For each frame both channels share one input, one write index
 * and one LFO.
 */
#include "effects32/Q53710FxChorusFlanger.h"

#include "effects32/Q53710FxTables.h"

#include <algorithm>
#include <cstdio>

namespace velmar::VstXEffect {

namespace {

using T = Q53710FxTables;

constexpr ParameterDescription kFlangerDescriptions[] = {
    {"Delay Time", 0, 140, 0},   {"Mod.Freq.", 0, 127, 30}, {"Mod.Depth", 0, 127, 30},
    {"R LFO Phase", -18, 18, 1}, {"Feedback", -127, 127, 64}, {"Dry/Wet", -127, 127, 64},
};
constexpr ParameterDescription kChorusDescriptions[] = {
    {"Delay Time", 0, 140, 50},   {"Mod.Freq.", 0, 127, 40}, {"Mod.Depth", 0, 127, 64},
    {"R LFO Phase", -18, 18, 18}, {"Dry/Wet", 0, 127, 64},
};

// The scale changes at 100: value 100 is 10 ms, 101 is 11 ms and 140 is 50 ms.
float delayMilliseconds(int32_t i) noexcept {
    return i <= 100 ? static_cast<float>(i) * 0.1f : static_cast<float>(i - 90);
}

// A tap passed three times through the Q15 product with -32766: inverted, very slightly attenuated.
inline int32_t invertedTap(int32_t s) noexcept {
    return (((((s * -32766) >> 15) * -32766) >> 15) * -32766) >> 15;
}

// Signed inverse-square curve scaled to at most 32440/32768.
inline int32_t signedFeedback(int32_t v) noexcept {
    // The table is read with a non-negative argument and the sign is put back afterwards. The
    // 32440 factor, about 0.99, keeps the feedback loop's gain below one.
    return v >= 0 ? (T::inverseSquare(v) * 32440) >> 15 : (-T::inverseSquare(-v) * 32440) >> 15;
}

} // namespace

const std::array<int32_t, 141> Q53710FxChorusFlanger::kDelayTimeTable = [] {
    std::array<int32_t, 141> t{};
    for (int32_t i = 0; i <= 140; ++i)
        t[static_cast<size_t>(i)] = static_cast<int32_t>(delayMilliseconds(i) * (0.001f * 44100.0f));
    // Fractions of a sample are cut off: value 50 is 5 ms or 220.5 samples, stored as 220. The
    // longest entry, near 2205, leaves room in the 4096-sample line for the sweep.
    return t;
}();

Q53710FxChorusFlanger::Q53710FxChorusFlanger(bool flanger) : flanger_(flanger) {
    for (int32_t id = 1; id <= count_(); ++id)
        SetParameter(id, 0);
    applyParameters_();
}

int32_t Q53710FxChorusFlanger::getNumParameter() {
    return count_();
}

int32_t Q53710FxChorusFlanger::getParameter(int32_t id) {
    // The store has six slots in both modes, so id 6 has to be hidden here for the chorus.
    return id <= count_() ? parameters_.get(id) : 0;
}

std::string Q53710FxChorusFlanger::getValueExpression(int32_t id, int32_t value) {
    if (id < 1 || id > count_())
        return {};
    if (id == 1) {
        char text[32];
        std::snprintf(text, sizeof text, "%3.1f", static_cast<double>(delayMilliseconds(T::clamp(value, 0, 140))));
        return text;
    }
    if (id == 4)
        return (value > 0 ? "+" : value < 0 ? "-" : "") + std::to_string(std::abs(value) * 10);
    return std::to_string(value);
}

const ParameterDescription* Q53710FxChorusFlanger::getParameterDescription(int32_t id) {
    return describe_(flanger_ ? kFlangerDescriptions : kChorusDescriptions, count_(), id);
}

uint64_t Q53710FxChorusFlanger::getMemorySize() {
    return 2 * kLineLength;
}

int32_t Q53710FxChorusFlanger::SetParameter(int32_t id, int32_t value) {
    if (id < 1 || id > count_())
        return 0;
    const ParameterDescription& row = (flanger_ ? kFlangerDescriptions : kChorusDescriptions)[id - 1];
    const int32_t v = T::clamp(value, row.minimum, row.maximum);
    parameters_.set(id, v);
    return v;
}

void Q53710FxChorusFlanger::applyParameters_() noexcept {
    delay_.target = kDelayTimeTable[static_cast<size_t>(T::clamp(parameters_.get(1), 0, 140))];
    lfoIncrement_ = T::lfoIncrement(parameters_.get(2));
    depth_.target = T::linear(parameters_.get(3));
    // 18 stands for half an LFO turn. A value of 9 gives 16383, which Process doubles along with
    // the 15 fraction bits to 0x3FFF0000, about 90 degrees of the 32-bit phase.
    rightPhase_.target = parameters_.get(4) * 32767 / 18;
    if (flanger_) {
        feedback_.target = signedFeedback(parameters_.get(5));
        const int32_t mix = parameters_.get(6);
        dryWet_.target = mix >= 0 ? T::linear(mix) : -T::linear(-mix);
    } else {
        feedback_.target = 0;
        dryWet_.target = T::linear(parameters_.get(5));
    }
}

void Q53710FxChorusFlanger::UpdateTimeConstants(bool immediate) {
    immediate_ = immediate;
}

void Q53710FxChorusFlanger::Reset() {
    // Pending changes are applied first so that the glides settle on the new targets, not the old
    // ones.
    if (parameters_.takeChange())
        applyParameters_();
    int16_t* block = getMemoryBlock();
    lineLeft_ = block;
    lineRight_ = block != nullptr ? block + kLineLength : nullptr;
    // writeIndex_ need not be reset, because in a line full of zeros every starting position is
    // equivalent.
    if (block != nullptr)
        std::fill_n(block, 2 * kLineLength, int16_t{0});
    lfoPhase_ = 0;
    for (Glide* g : {&dryWet_, &depth_, &rightPhase_, &delay_, &feedback_})
        g->settle();
}

void Q53710FxChorusFlanger::Process(int16_t** io, uint32_t frames) noexcept {
    int16_t* left = io[0];
    int16_t* right = io[1];
    if (lineLeft_ == nullptr)
        return;
    for (uint32_t n = 0; n < frames; ++n) {
        takeEvents_(n);
        // The change is taken only on a step, so one that arrives between steps stays pending
        // until the next.
        if (parameters_.atStep() && parameters_.takeChange())
            applyParameters_();
        delay_.step(immediate_);
        const int32_t depth = depth_.step(immediate_);
        rightPhase_.step(immediate_);
        const int32_t f = feedback_.step(immediate_);
        const int32_t m = dryWet_.step(immediate_);
        lfoPhase_ += lfoIncrement_;

        const int32_t x = (left[n] + right[n]) >> 1;
        const int64_t d = (static_cast<int64_t>(depth) * 667) >> 15;
        const int32_t dry = (x * (32767 - std::abs(m))) >> 15;
        // Position in samples with 16 fraction bits. The fixed 3 samples keep the read behind the
        // write at Delay Time 0; a distance of 0 would read the oldest sample in the ring.
        const int64_t base = delay_.state * 2 + 3 * 65536;
        const uint32_t rightPhase = static_cast<uint32_t>(rightPhase_.state * 2) + lfoPhase_;

        const auto tap = [&](int16_t* line, uint32_t phase) {
            // The signed view of the phase makes a triangle: 0 gives 0, 0x40000000 gives 16384 and
            // 0x80000000 gives 32768. It is widened before abs because the magnitude of the lowest
            // int32_t does not fit in 32 bits.
            const int64_t tri = std::abs(static_cast<int64_t>(static_cast<int32_t>(phase))) >> 16;
            // At a depth of 32767, d is 666 and the sweep peaks at 32768 * 666 >> 16 = 333
            // samples.
            const int64_t pos = tri * d + base;
            const int32_t i0 = static_cast<int32_t>((writeIndex_ - (pos >> 16)) & kLineMask);
            const int32_t i1 = (i0 - 1) & kLineMask;
            // i1 is the older neighbour, so a growing fraction means a longer delay. The product
            // needs 64 bits, as a difference of 65535 times 65535 overflows int32_t.
            const int64_t s = line[i0] + (((static_cast<int64_t>(line[i1]) - line[i0]) * (pos & 65535)) >> 16);
            const int32_t y = invertedTap(static_cast<int32_t>(s));
            line[writeIndex_] = static_cast<int16_t>(T::sat(x + ((y * f) >> 15)));
            // y is already inverted, so the minus sign gives a positive Dry/Wet the input's
            // polarity and a negative one the opposite.
            return static_cast<int16_t>(T::sat(dry + ((-m * y) >> 15)));
        };
        left[n] = tap(lineLeft_, lfoPhase_);
        right[n] = tap(lineRight_, rightPhase);
        // Advances only after both taps, since they write their lines at the same index.
        writeIndex_ = (writeIndex_ + 1) & kLineMask;
    }
}

FlangerImpl::Q53710FxFlanger::Q53710FxFlanger() : Q53710FxChorusFlanger(true) {}

const char* FlangerImpl::Q53710FxFlanger::getName() {
    return "Flanger";
}

Q53710FxChorus::Q53710FxChorus() : Q53710FxChorusFlanger(false) {}

const char* Q53710FxChorus::getName() {
    return "Chorus";
}

} // namespace velmar::VstXEffect
