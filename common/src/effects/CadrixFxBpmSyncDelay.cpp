/*
 * Runs two delay lines that feed each other with inverted sign. Tempo and edit values are turned
 * into targets held in atomics, which Process reads on every frame and approaches gradually. Reset
 * fetches the shared memory block and splits it into the two lines; until it has obtained one,
 * Process leaves the audio untouched.
 */
#include "effects/CadrixFxBpmSyncDelay.h"

#include "effects/Fx16Tables.h"

#include <algorithm>
#include <cstring>

namespace velmar::sorvik::plugin::cadrix::effects {

CadrixFxBpmSyncDelay::CadrixFxBpmSyncDelay() {
    inputGain_.target = inputGainTarget_.load();
    feedback_.target = feedbackTarget_.load();
    inputGain_.settle();
    feedback_.settle();
    delayState_ = int64_t{delayTarget_.load()} << 12;
}

CadrixFxBpmSyncDelay::~CadrixFxBpmSyncDelay() = default;

const char* CadrixFxBpmSyncDelay::GetDelayTimeValueExpression(int value) noexcept {
    return Fx16Tables::divisionName(std::min(Fx16Tables::delayDivision(value & 0x7f), 13));
}

void CadrixFxBpmSyncDelay::SetTempo(int32_t tempo) {
    const int32_t bpm = tempo / 10;
    // A division lasts kTempoDivision[d] / bpm samples, so comparing the table entry with bpm *
    // kLineLength tests whether it fits the line. The product is 64-bit because it passes the
    // int32 range from 16384 bpm on.
    const int64_t c = int64_t{bpm} * kLineLength;
    int32_t maxDivision = 13;
    if (c > Fx16Tables::kTempoDivision[0]) {
        maxDivision = 0;
        for (int32_t d = 0; d < Fx16Tables::kDivisionCount; ++d)
            if (Fx16Tables::kTempoDivision[d] < c)
                maxDivision = d;
    }
    bpm_.store(bpm, std::memory_order_relaxed);
    maxDivision_.store(maxDivision, std::memory_order_relaxed);
    // Reads back both values just stored, so it has to come last.
    updateDelay_();
}

void CadrixFxBpmSyncDelay::updateDelay_() noexcept {
    const int32_t bpm = bpm_.load(std::memory_order_relaxed);
    const int32_t division =
        std::min(maxDivision_.load(std::memory_order_relaxed), Fx16Tables::delayDivision(edit1_.load()));
    // A tempo below 1 bpm truncates to 0 and gives a delay of 0 instead of a division by zero.
    int64_t delay = bpm == 0 ? 0 : Fx16Tables::kTempoDivision[division] / bpm;
    // Below 2 beats per minute (and for a negative tempo) the fit test passes
    // every division, so the time is bounded by the line here.
    delay = std::clamp<int64_t>(delay, 0, kMaxDelay);
    delayTarget_.store(static_cast<int32_t>(delay), std::memory_order_relaxed);
}

void CadrixFxBpmSyncDelay::updateFeedback_() noexcept {
    // k is the feedback in Q30, scaled by 29491/32768 (about 0.9) and reduced by an eighth of the
    // linear Edit1 value. The input gain gives up half the feedback: a feedback of 20000 leaves
    // 32767 - 10000 = 22767.
    const int64_t k = int64_t{Fx16Tables::inverseSquare(edit2_.load()) * 29491 >> 15} *
                      (32767 - (Fx16Tables::linear(edit1_.load()) >> 3));
    inputGainTarget_.store(static_cast<int32_t>(32767 - (k >> 16)), std::memory_order_relaxed);
    feedbackTarget_.store(static_cast<int32_t>(k >> 15), std::memory_order_relaxed);
}

int32_t CadrixFxBpmSyncDelay::SetParameter(uint64_t id, int32_t value) {
    if (id == 2) {
        edit1_.store(value);
        updateDelay_();
        // Edit1 also enters the feedback formula, so both targets must follow it.
        updateFeedback_();
    } else if (id == 3) {
        edit2_.store(value);
        updateFeedback_();
    } else {
        return 0;
    }
    return value;
}

void CadrixFxBpmSyncDelay::Reset() noexcept {
    int16_t* block = TakeMemoryBlock();
    lineL_ = block;
    // One block holds both lines, left first. With no block both pointers become null, which
    // Process checks through lineL_.
    lineR_ = block != nullptr ? block + kLineLength : nullptr;
    if (block != nullptr)
        std::memset(block, 0, sizeof(int16_t) * 2 * kLineLength);
    inputGain_.target = inputGainTarget_.load(std::memory_order_relaxed);
    feedback_.target = feedbackTarget_.load(std::memory_order_relaxed);
    inputGain_.settle();
    feedback_.settle();
    leftTap_ = 0;
    rightTap_ = 0;
    // Starts at the target, so no glide from the old delay is heard after a reset.
    delayState_ = int64_t{delayTarget_.load(std::memory_order_relaxed)} << 12;
}

void CadrixFxBpmSyncDelay::UpdateTimeConstants(bool fast) noexcept {
    fast_ = fast;
}

void CadrixFxBpmSyncDelay::Trigger(ETriggerType kind) noexcept {
    if (kind == ETriggerType::kReset)
        Reset();
}

uint64_t CadrixFxBpmSyncDelay::GetMemorySize() const {
    // Counted in 16-bit samples for both lines, not in bytes.
    return 2 * kLineLength;
}

namespace {

// Mixes the scaled input with the other side's tap (Q23 before the final shift).
inline int16_t pingPong(int32_t x, int32_t gain, int32_t otherTap) noexcept {
    // Both products are Q30 and are shifted to Q23 before subtracting, which keeps the difference
    // within 32 bits. With x = 16384, gain 32767 and no tap, u is 4194176 and the result 16383.
    const int32_t u = ((x * gain) >> 7) - (otherTap >> 7);
    if (u < -8388352)
        return -32767;
    if (u > 8388607)
        return 32767;
    return static_cast<int16_t>(u >> 8);
}

inline int32_t readLine(const int16_t* line, int32_t p, int32_t f) noexcept {
    const int32_t now = line[p];
    const int32_t older = line[(p - 1) & CadrixFxBpmSyncDelay::kLineMask];
    // f is a Q12 fraction towards the older sample: now 100, older 200 and f 1024 give 125.
    return now + ((older - now) * f >> 12);
}

} // namespace

void CadrixFxBpmSyncDelay::Process(int16_t** io, uint32_t frames) noexcept {
    if (lineL_ == nullptr)
        return;
    int16_t* left = io[0];
    int16_t* right = io[1];
    for (uint32_t i = 0; i < frames; ++i) {
        DecodeEvents(i);
        inputGain_.target = inputGainTarget_.load(std::memory_order_relaxed);
        const int32_t g = inputGain_.step(fast_);
        // The taps were read at the end of the previous frame, so an echo arrives one frame later
        // than the delay value.
        const int16_t outL = pingPong(left[i], g, rightTap_);
        const int16_t outR = pingPong(right[i], g, leftTap_);
        left[i] = outL;
        right[i] = outR;
        lineL_[writeIndex_] = outL;
        lineR_[writeIndex_] = outR;

        feedback_.target = feedbackTarget_.load(std::memory_order_relaxed);
        const int32_t fb = feedback_.step(fast_);
        const int32_t delay = delayTarget_.load(std::memory_order_relaxed);
        // Moves 3/4096 of the remaining whole samples per frame: 1000 samples away, the delay
        // shifts by about 0.73 samples. It stops once the whole part equals the target.
        delayState_ += 3 * (delay - (delayState_ >> 12));
        // The mask wraps negative positions too, because the line length is a power of two.
        const int32_t p = (writeIndex_ - static_cast<int32_t>(delayState_ >> 12)) & kLineMask;
        const int32_t f = static_cast<int32_t>(delayState_ & 0xfff);
        leftTap_ = readLine(lineL_, p, f) * fb;
        rightTap_ = readLine(lineR_, p, f) * fb;
        writeIndex_ = (writeIndex_ + 1) & kLineMask;
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
