/*
 * Repeats short, tempo-synchronised grains of the mono sum from two delay lines that take turns.
 * While one line records, the other feeds its own delayed output back and so loops its last grain;
 * the sign of the LFO phase swaps the roles. A second switch picks the line to hear, so that live
 * input passes for the last part of the recording half before it is looped. Reset must obtain the
 * memory block before Process does anything, and parameter or tempo changes reach the timing
 * through applyParameters_.
 */
#include "effects32/Q53710FxGrainShifter.h"

#include "effects32/Q53710FxTables.h"

#include <algorithm>

namespace velmar::VstXEffect {

namespace {

using T = Q53710FxTables;

constexpr ParameterDescription kFirstDescriptions[] = {
    {"Speed", 0, 127, 64},
    {"Balance", 0, 127, 64},
};
constexpr ParameterDescription kSecondDescriptions[] = {
    {"LFOSpeed", 0, 127, 64},
    {"Duration", 0, 127, 64},
    {"Balance", 0, 127, 64},
};
// Tenths of a BPM times 12.8, rounded: 3 gives 38.4, stored as 38.
constexpr int32_t kFraction[10] = {0, 13, 26, 38, 51, 64, 77, 90, 102, 115};
constexpr int64_t kSampleRate = 44100;
constexpr int64_t kK = kSampleRate * 30720;

// LFO cycle in 1/24 beats.
int64_t period(int32_t v) noexcept {
    if (v < 10)
        return 192;
    if (v < 20)
        return 72;
    if (v < 40)
        return 96;
    if (v < 60)
        return 48;
    if (v < 80)
        return 24;
    if (v < 90)
        return 36;
    if (v < 100)
        return 24;
    return 12;
}

// Grain length in 1/384 beats.
int64_t length(int32_t v) noexcept {
    // The first row whose bound lies above v wins, so the bounds must stay in rising order: 64
    // skips the rows up to 60 and takes 48, an eighth of a beat.
    constexpr std::pair<int32_t, int64_t> rows[] = {{20, 384}, {30, 192}, {40, 144}, {50, 96}, {60, 72},
                                                    {70, 48},  {80, 36},  {90, 30},  {105, 24}, {110, 16},
                                                    {120, 12}, {122, 8},  {124, 6},  {126, 4}};
    for (const auto& [below, value] : rows)
        if (v < below)
            return value;
    return 3;
}

} // namespace

Q53710FxGrainShifterBase::Q53710FxGrainShifterBase(bool second) : second_(second) {
    if (second_) {
        for (int32_t id = 1; id <= 3; ++id)
            SetParameter(id, kSecondDescriptions[id - 1].defaultValue);
        applyParameters_();
    }
}

int32_t Q53710FxGrainShifterBase::getNumParameter() {
    return count_();
}

int32_t Q53710FxGrainShifterBase::getParameter(int32_t id) {
    return id <= count_() ? parameters_.get(id) : 0;
}

std::string Q53710FxGrainShifterBase::getValueExpression(int32_t id, int32_t value) {
    return id >= 1 && id <= count_() ? std::to_string(value) : std::string();
}

const ParameterDescription* Q53710FxGrainShifterBase::getParameterDescription(int32_t id) {
    return describe_(second_ ? kSecondDescriptions : kFirstDescriptions, count_(), id);
}

uint64_t Q53710FxGrainShifterBase::getMemorySize() {
    return 2 * kLineLength;
}

int32_t Q53710FxGrainShifterBase::tempoCode(int32_t tempo) noexcept {
    const int32_t t = T::clampTempo(tempo);
    // The code is BPM times 128: tempo 1205 gives 120 x 128 + 64 = 15424. timing divides by it, so
    // it must not be zero.
    return (t / 10) * 128 + kFraction[t % 10];
}

Q53710FxGrainShifterBase::Timing Q53710FxGrainShifterBase::timing(int32_t code, int32_t periodValue, int32_t loopValue,
                                                                  int32_t gateValue) noexcept {
    const int64_t a = period(periodValue);
    const int64_t q = code;
    // Phase step per sample for a 2^32 cycle. At 120 BPM (code 15360) a period of 24 lasts one
    // beat, 22050 samples, and the step is 194783.
    const int64_t increment = (3 * q * (int64_t{1} << 37)) / (kK * a);
    // Grain length in samples, limited to the line: 48 at 120 BPM is 44100 x 0.5 / 8 = 2756.
    const int64_t loop = std::clamp<int64_t>((kK * length(loopValue)) / (3 * q * 512), 0, static_cast<int64_t>(kLineLength));
    // The gate length as a share of the cycle. Gate 48 in period 24 is an eighth of a beat in a
    // one-beat cycle, so advance is 2^29; its negative is the phase that lies that far before
    // zero, where live input starts to be heard.
    const uint64_t advance = (uint64_t{3} * static_cast<uint64_t>(length(gateValue)) << 37) / (uint64_t{3} * static_cast<uint64_t>(a) * 512);
    return {static_cast<int32_t>(increment), loop, static_cast<int32_t>(static_cast<uint32_t>(0u - advance))};
}

int32_t Q53710FxGrainShifterBase::SetParameter(int32_t id, int32_t value) {
    if (id < 1 || id > count_())
        return 0;
    const int32_t v = T::clamp(value, 0, 127);
    parameters_.set(id, v);
    return v;
}

void Q53710FxGrainShifterBase::SetTempo(int32_t tempo) {
    tempo_.store(T::clampTempo(tempo), std::memory_order_relaxed);
    // Follows the store, so that the applyParameters_ call this triggers finds the new tempo.
    parameters_.touch();
}

void Q53710FxGrainShifterBase::applyParameters_() noexcept {
    const int32_t code = tempoCode(tempo_.load(std::memory_order_relaxed));
    if (second_) {
        // LFOSpeed sets both the cycle and the loop length, and Duration just the live part; in
        // the other variant Speed sets all three.
        timing_ = timing(code, parameters_.get(1), parameters_.get(1), parameters_.get(2));
        balanceTarget_ = T::linear(parameters_.get(3));
    } else {
        timing_ = timing(code, parameters_.get(1), parameters_.get(1), parameters_.get(1));
        balanceTarget_ = T::linear(parameters_.get(2));
    }
    balance_.target = balanceTarget_;
}

void Q53710FxGrainShifterBase::UpdateTimeConstants(bool immediate) {
    immediate_ = immediate;
}

void Q53710FxGrainShifterBase::Triger(ETrigerType type) {
    if (type == kTrigerReset)
        Reset();
    else if (type == kTrigerRetrigger)
        restart_.store(true, std::memory_order_release);
}

void Q53710FxGrainShifterBase::Reset() {
    if (parameters_.takeChange())
        applyParameters_();
    // The block holds both lines end to end. Without one the line pointers become null and Process
    // returns with the audio untouched.
    int16_t* block = getMemoryBlock();
    lineA_ = block;
    lineB_ = block != nullptr ? block + kLineLength : nullptr;
    if (block != nullptr)
        std::fill_n(block, 2 * kLineLength, int16_t{0});
    restart_.store(true, std::memory_order_release);
    lfoPhase_ = 0;
    lineSelect_ = 0;
    balance_.settle();
    // The state has 15 fraction bits, so this starts at the new length with no glide.
    loopLength_ = timing_.loopLength * 32768;
}

void Q53710FxGrainShifterBase::Process(int16_t** io, uint32_t frames) noexcept {
    int16_t* left = io[0];
    int16_t* right = io[1];
    if (lineA_ == nullptr)
        return;
    // Step of the three smoothers below: 327 / 32768 closes about 1% of the gap per sample. A
    // switch from 0 to 32767 reaches 326 after one sample, which crossfades the lines instead of
    // clicking.
    const int64_t k = immediate_ ? 32767 : 327;
    for (uint32_t n = 0; n < frames; ++n) {
        takeEvents_(n);
        if (parameters_.atStep() && parameters_.takeChange())
            applyParameters_();
        lfoPhase_ += static_cast<uint32_t>(timing_.increment);
        // Comes after the increment, so the restarted frame sits exactly on restartPhase: line A
        // records and is heard, and live input passes first.
        if (restart_.exchange(false, std::memory_order_acq_rel))
            lfoPhase_ = static_cast<uint32_t>(timing_.restartPhase);
        const int32_t phase = static_cast<int32_t>(lfoPhase_);
        // Read as signed, the phase is negative in the second half of the cycle. Line A then
        // records and B loops; in the first half they swap.
        const int64_t lineTarget = phase < 0 ? 32767 : 0;
        // Line B is heard from the start of the negative half up to restartPhase, and line A for
        // the rest of the cycle.
        const int64_t outputTarget = phase < timing_.restartPhase ? 32767 : 0;
        lineSelect_ += (lineTarget - (lineSelect_ >> 15)) * k;
        outputSelect_ += (outputTarget - (outputSelect_ >> 15)) * k;
        loopLength_ += (timing_.loopLength - (loopLength_ >> 15)) * k;
        const int32_t b = balance_.step(immediate_);

        const int32_t x = (left[n] + right[n]) >> 1;
        const int32_t d = static_cast<int32_t>(loopLength_ >> 15);
        // Doubles the 15-bit fraction to 16 bits for the shift in read. A length of 2756.5 gives f
        // = 32768, halfway between the samples 2756 and 2757 frames back.
        const int64_t f = (loopLength_ & 32767) * 2;
        const int32_t i1 = (writeIndex_ - d) & kLineMask;
        const int32_t i2 = (i1 - 1) & kLineMask;
        const auto read = [i1, i2, f](const int16_t* line) {
            return static_cast<int32_t>(line[i1] + (((static_cast<int64_t>(line[i2]) - line[i1]) * f) >> 16));
        };
        const int32_t g = static_cast<int32_t>(lineSelect_ >> 15);
        // The weights of input and loop are complementary, and B uses them the other way round.
        // Writing the delayed signal back into the line is what keeps the grain repeating.
        const int32_t newA = T::sat(((read(lineA_) * (32767 - g)) >> 15) + ((x * g) >> 15));
        const int32_t newB = T::sat(((read(lineB_) * g) >> 15) + ((x * (32767 - g)) >> 15));
        lineA_[writeIndex_] = static_cast<int16_t>(newA);
        lineB_[writeIndex_] = static_cast<int16_t>(newB);
        const int32_t h = static_cast<int32_t>(outputSelect_ >> 15);
        const int32_t wet = T::sat(((newA * (32767 - h)) >> 15) + ((newB * h) >> 15));
        left[n] = static_cast<int16_t>(T::sat(((wet * b) >> 15) + ((x * (32767 - b)) >> 15)));
        writeIndex_ = (writeIndex_ + 1) & kLineMask;
    }
    for (uint32_t n = 0; n < frames; ++n)
        right[n] = left[n];
}

Q53710FxGrainShifter::Q53710FxGrainShifter() : Q53710FxGrainShifterBase(false) {}

const char* Q53710FxGrainShifter::getName() {
    return "GrainShifter";
}

// The flag adds Duration as parameter 2, which moves Balance from id 2 to id 3.
Q53710FxGrainShifter2::Q53710FxGrainShifter2() : Q53710FxGrainShifterBase(true) {}

const char* Q53710FxGrainShifter2::getName() {
    return "GrainShifter2";
}

} // namespace velmar::VstXEffect
