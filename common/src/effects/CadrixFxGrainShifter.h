#pragma once

// Tempo-synced stutter: two delay lines take turns, one recording the input
// while the other repeats a grain it captured just before, so the output
// alternates between the live input and loops of tempo-synced length. The
// lines live in the slot host's shared memory; the wet path is mono.

#include "effects/CadrixFx.h"
#include "effects/CadrixFxMemoryUser.h"
#include "effects/Fx16PendingBlock.h"

#include <atomic>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxGrainShifter : public CadrixFx, public CadrixFxMemoryUser {
public:
    static constexpr uint32_t kLineLength = 131072;
    static constexpr uint32_t kLineMask = kLineLength - 1;

    // What the audio loop takes over at 64-frame boundaries.
    struct Targets {
        uint32_t increment = 0;  // cycle phase per frame, 2^32 = one cycle
        int32_t grainLength = 0; // frames, at most kLineLength
        int32_t mix = 0;         // Q15
    };

    CadrixFxGrainShifter();
    ~CadrixFxGrainShifter() override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    int32_t SetParameter(uint64_t id, int32_t value) override;
    void SetTempo(int32_t tempo) override;
    void ResetSequenceRelatedLFO() noexcept override;
    void Reset() noexcept override;
    void UpdateTimeConstants(bool fast) noexcept override;
    void Trigger(ETriggerType kind) noexcept override;
    uint64_t GetMemorySize() const override { return 2 * uint64_t{kLineLength}; }

    // Beats per minute times 128 from tenths of a beat per minute, in integer
    // arithmetic (1200 gives 15360, 1205 gives 15424).
    static int32_t TempoTimes128(int32_t tenths) noexcept;
    // Cycle length in 1/24 beat and grain length in 1/384 beat of a pattern.
    static int32_t CycleOf(int32_t edit1) noexcept;
    static int32_t GrainOf(int32_t edit1) noexcept;
    static Targets ComputeTargets(int32_t edit1, int32_t edit2, int32_t tempo128) noexcept;
    // Negative phase at which a cycle starts: minus the grain's share of a cycle.
    static int32_t ComputeStartPhase(int32_t edit1) noexcept;

    int32_t GetTempoTimes128() const noexcept { return tempo128_.load(std::memory_order_relaxed); }
    int32_t GetCyclePhase() const noexcept { return phase_; }

private:
    void postTargets_();

    Fx16PendingBlock<Targets> pending_;
    Targets live_;
    std::atomic<int32_t> edit1_ = 0;
    std::atomic<int32_t> edit2_ = 0;
    std::atomic<int32_t> tempo128_ = 15360;
    std::atomic<int32_t> startPhase_ = 0;

    int16_t* lines_ = nullptr; // line A, then line B
    uint32_t write_ = 0;
    int32_t phase_ = 0;
    bool restart_ = true;
    int64_t fadeA_ = 0;  // Q30, towards full while line A records
    int64_t fadeB_ = 0;  // Q30, towards full while line B repeats
    int64_t mix_ = 0;    // Q30
    int64_t grain_ = 0;  // Q30 state of the grain length in Q15 frames
    bool fast_ = false;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
