/*
 * Plays the input live for one grain and then loops recorded grains, in a cycle locked to the
 * tempo. Parameter and tempo setters store their value and recompute a full set of targets for
 * pending_, plus a start phase that the loop reads directly. A signed 32-bit phase drives two
 * crossfades in Process(): one decides which line records, the other which line is heard. Until
 * Reset() has obtained memory for the lines, Process() leaves the samples as they are.
 */
#include "effects/CadrixFxGrainShifter.h"

#include "effects/CadrixFxMemoryAssigner.h"
#include "effects/Fx16Tables.h"

#include <algorithm>
#include <cstring>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

// Cycle in 1/24 beat and grain in 1/384 beat, by band of the pattern value.
struct Pattern {
    int32_t lastValue;
    int32_t cycle;
    int32_t grain;
};

constexpr Pattern kPatterns[] = {
    {9, 192, 384}, {19, 72, 384}, {29, 96, 192}, {39, 96, 144}, {49, 48, 96},   {59, 48, 72},
    {69, 24, 48},  {79, 24, 36},  {89, 36, 30},  {99, 24, 24},  {114, 12, 16},  {119, 12, 12},
    {121, 12, 8},  {123, 12, 6},  {125, 12, 4},  {127, 12, 3},
};

// Takes the first band whose lastValue is not below the value, so the rows must stay in ascending
// order. Value 25 gives {29, 96, 192}: a cycle of 4 beats and a grain of half a beat.
const Pattern& patternOf(int32_t edit1) noexcept {
    const int32_t v = edit1 & 0x7f;
    for (const auto& p : kPatterns)
        if (v <= p.lastValue)
            return p;
    return kPatterns[std::size(kPatterns) - 1];
}

// 44100 frames * 60 s * 512: frames of a beat at one BPM, in the units of the
// cycle (1/24 beat) and tempo (BPM * 128) figures.
constexpr int64_t kFramesScale = 1354752000;
constexpr int64_t kPhaseCycle = int64_t{1} << 32;

constexpr int32_t kTempoFraction[10] = {0, 13, 26, 38, 51, 64, 77, 90, 102, 115};

} // namespace

CadrixFxGrainShifter::CadrixFxGrainShifter() {
    startPhase_ = ComputeStartPhase(0);
    live_ = ComputeTargets(0, 0, tempo128_);
}

CadrixFxGrainShifter::~CadrixFxGrainShifter() = default;

int32_t CadrixFxGrainShifter::TempoTimes128(int32_t tenths) noexcept {
    // Beyond 511.9 BPM the figure no longer fits its 16 bits; instruments keep
    // the tempo within 20..400.
    const int64_t t = std::clamp(tenths, 0, 5119);
    // The product is about 12.8 * t; the mask keeps whole BPM and the table supplies the tenths.
    // For 1283 it is 16422, masked to 16384 (128 BPM), then joined with 38 for the digit 3.
    return static_cast<int32_t>(((t * 52429 >> 12) & 0xff80) | kTempoFraction[t % 10]);
}

int32_t CadrixFxGrainShifter::CycleOf(int32_t edit1) noexcept {
    return patternOf(edit1).cycle;
}

int32_t CadrixFxGrainShifter::GrainOf(int32_t edit1) noexcept {
    return patternOf(edit1).grain;
}

// The grain's share of the cycle is grain / (16 * cycle): 384 / 3072 = 1/8 for value 0, so the
// phase starts at -2^29. The share must stay below one half to fit the signed phase; the largest
// in the table is 1/3.
int32_t CadrixFxGrainShifter::ComputeStartPhase(int32_t edit1) noexcept {
    const Pattern& p = patternOf(edit1);
    return static_cast<int32_t>(-(int64_t{p.grain} * 96 * kPhaseCycle / (int64_t{p.cycle} * 1536)));
}

CadrixFxGrainShifter::Targets CadrixFxGrainShifter::ComputeTargets(int32_t edit1, int32_t edit2,
                                                                   int32_t tempo128) noexcept {
    const Pattern& p = patternOf(edit1);
    const int64_t c = std::max(tempo128, 0);
    Targets t;
    // Value 0 at 120 BPM: 8 beats last 176400 frames, so the increment is 2^32 / 176400, or 24347.
    t.increment = static_cast<uint32_t>(c * 96 * kPhaseCycle / (int64_t{p.cycle} * kFramesScale));
    // One beat at 120 BPM gives 22050 frames. At 20 BPM it would be 132300, more than a line
    // holds, hence the cap. Tempo 0 would divide by zero and gets length 0.
    t.grainLength =
        c == 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(kLineLength, p.grain * kFramesScale / (c * 1536)));
    t.mix = Fx16Tables::linear(edit2 & 0x7f);
    return t;
}

void CadrixFxGrainShifter::postTargets_() {
    const int32_t edit1 = edit1_.load(std::memory_order_relaxed);
    startPhase_.store(ComputeStartPhase(edit1), std::memory_order_relaxed);
    pending_.post(ComputeTargets(edit1, edit2_.load(std::memory_order_relaxed),
                                 tempo128_.load(std::memory_order_relaxed)));
}

int32_t CadrixFxGrainShifter::SetParameter(uint64_t id, int32_t value) {
    if (id == 2)
        edit1_.store(value & 0x7f, std::memory_order_relaxed);
    else if (id == 3)
        edit2_.store(value & 0x7f, std::memory_order_relaxed);
    else
        return 0;
    postTargets_();
    return value & 0x7f;
}

void CadrixFxGrainShifter::SetTempo(int32_t tempo) {
    tempo128_.store(TempoTimes128(tempo), std::memory_order_relaxed);
    postTargets_();
}

void CadrixFxGrainShifter::ResetSequenceRelatedLFO() noexcept {
    restart_ = true;
}

// Fetches the line memory when there is an assigner and clears both lines, so no old audio is
// repeated. Mix and grain length jump to their live targets, and restart_ makes the next processed
// frame load the start phase.
void CadrixFxGrainShifter::Reset() noexcept {
    if (CadrixFxMemoryAssigner* assigner = GetMemoryAssigner())
        lines_ = assigner->allocMemoryBlock();
    if (lines_ != nullptr)
        std::memset(lines_, 0, sizeof(int16_t) * 2 * kLineLength);
    restart_ = true;
    phase_ = 0;
    fadeA_ = 0;
    mix_ = int64_t{live_.mix} << 15;
    grain_ = int64_t{live_.grainLength} << 30;
}

void CadrixFxGrainShifter::UpdateTimeConstants(bool fast) noexcept {
    fast_ = fast;
}

void CadrixFxGrainShifter::Trigger(ETriggerType kind) noexcept {
    if (kind == ETriggerType::kReset)
        Reset();
}

void CadrixFxGrainShifter::Process(int16_t** io, uint32_t frames) noexcept {
    int16_t* left = io[0];
    int16_t* right = io[1];
    for (uint32_t i = 0; i < frames; ++i) {
        // Reset and restart events both start the cycle afresh at their frame.
        if (HasPendingEvents()) {
            // Due restarts are counted before DecodeEvents() works on the queue. The walk stops at
            // the first later event, so it relies on the list being in frame order.
            uint32_t restarts = 0;
            const velmar::pelk::SorvikDspEvent* event = PendingEvents();
            for (uint64_t n = PendingEventCount(); n != 0 && int64_t{i} >= event->frameOffset;
                 --n, event = event->next)
                restarts += event->type == velmar::pelk::SorvikDspEvent::kTypeRestart;
            DecodeEvents(i);
            for (; restarts != 0; --restarts)
                Trigger(ETriggerType::kReset);
        }
        if (lines_ == nullptr)
            continue; // never given memory: the block passes unchanged
        pending_.take(live_);

        const int32_t startPhase = startPhase_.load(std::memory_order_relaxed);
        if (restart_) {
            restart_ = false;
            phase_ = startPhase;
        } else {
            phase_ = static_cast<int32_t>(static_cast<uint32_t>(phase_) + live_.increment);
        }

        // One-pole smoothing: 327 / 32768 moves about 1 percent of the remaining distance per
        // frame, which softens the switch between lines; 32767 gets there almost at once.
        const int64_t k = fast_ ? 32767 : 327;
        fadeA_ += k * ((phase_ < 0 ? 32767 : 0) - (fadeA_ >> 15));
        fadeB_ += k * ((phase_ < startPhase ? 32767 : 0) - (fadeB_ >> 15));
        mix_ += (fast_ ? 32767 : 102) * (live_.mix - (mix_ >> 15));
        grain_ += k * ((int64_t{live_.grainLength} << 15) - (grain_ >> 15));

        const int32_t x = (left[i] + right[i]) >> 1;
        const int64_t grain = grain_ >> 15; // Q15 frames
        // Both lines are read before write_ is overwritten, so even the full length of 131072,
        // which wraps to write_ itself, finds the oldest sample. The fraction f leans towards the
        // sample before p, and with f at most 32767 the product still fits 32 bits.
        const uint32_t p = (write_ - static_cast<uint32_t>(grain >> 15)) & kLineMask;
        const uint32_t before = (p - 1) & kLineMask;
        const int32_t f = static_cast<int32_t>(grain & 0x7fff);
        int16_t* lineA = lines_;
        int16_t* lineB = lines_ + kLineLength;
        const int32_t a = lineA[p] + (((lineA[before] - lineA[p]) * f) >> 15);
        const int32_t b = lineB[p] + (((lineB[before] - lineB[p]) * f) >> 15);

        // While the phase is negative line A records and B repeats; then they swap.
        const int32_t X = static_cast<int32_t>(fadeA_ >> 15);
        const int32_t U = 32767 - X;
        // A repeating line writes its own delayed sample back, which keeps the grain going round
        // after the input is gone. The other line takes in the mono input.
        const int32_t recordedA = Fx16Tables::clampSample(((a * U) >> 15) + ((x * X) >> 15));
        const int32_t recordedB = Fx16Tables::clampSample(((X * b) >> 15) + ((x * U) >> 15));
        lineA[write_] = static_cast<int16_t>(recordedA);
        lineB[write_] = static_cast<int16_t>(recordedB);

        // Line B is heard only from the phase's wrap to the start phase. With value 0 that makes
        // one beat live through A, four beats of A's loop and three of B's.
        const int32_t Y = static_cast<int32_t>(fadeB_ >> 15);
        const int32_t w = Fx16Tables::clampSample((((32767 - Y) * recordedA) >> 15) + ((recordedB * Y) >> 15));

        const int32_t m = static_cast<int32_t>(mix_ >> 15);
        const int32_t wet = (w * m) >> 15;
        left[i] = static_cast<int16_t>(Fx16Tables::clampSample(wet + (((32767 - m) * left[i]) >> 15)));
        right[i] = static_cast<int16_t>(Fx16Tables::clampSample(wet + (((32767 - m) * right[i]) >> 15)));

        write_ = (write_ + 1) & kLineMask;
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
