#pragma once

// A resonant state-variable filter in 32-bit fixed point, as a low-pass,
// high-pass or band-pass. Edit1 sets the cutoff (about a semitone a step from
// 7 Hz, levelling off near 6.5 kHz), Edit2 the resonance. The coefficients are
// recomputed every 64 frames and glide linearly across each 64-frame segment.

#include "effects/CadrixFx.h"
#include "effects/Fx16PendingBlock.h"

#include <array>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxObelinFilter : public CadrixFx {
public:
    enum class EFilterMode : int32_t { kLowPass = 0, kHighPass = 1, kBandPass = 2 };

    explicit CadrixFxObelinFilter(EFilterMode mode);

    void Process(int16_t** io, uint32_t frames) noexcept override;
    int32_t SetParameter(uint64_t id, int32_t value) override;
    void Reset() noexcept override;
    void UpdateTimeConstants(bool) noexcept override {}
    void Trigger(ETriggerType kind) noexcept override;
    // Clears the two integrators of both channels.
    void DelayClear() noexcept;

    EFilterMode GetMode() const noexcept { return mode_; }

    // Q31 of 2 sin(pi fc / 44100), by Edit1.
    static const std::array<int32_t, 128>& cutoffTable();
    // Q31 resonance, by Edit2.
    static const std::array<int32_t, 128>& resonanceTable();

private:
    struct Targets {
        int32_t cutoff = 0;    // Q31
        int32_t resonance = 0; // Q31
        int32_t inputGain = 0; // Q15
    };
    struct Channel {
        int32_t bandPass = 0;
        int32_t lowPass = 0;
    };

    void updateSegment_() noexcept;

    EFilterMode mode_ = EFilterMode::kLowPass;
    int32_t edit1_ = 0;
    int32_t edit2_ = 0;
    Targets live_;
    Fx16PendingBlock<Targets> pending_;
    int32_t frequency_ = 0; // Q23
    int32_t frequencyStep_ = 0;
    int32_t frequencyTarget_ = 0;
    int32_t damping_ = 0; // Q24
    int32_t dampingStep_ = 0;
    int32_t dampingTarget_ = 0;
    std::array<Channel, 2> channels_{};
};

} // namespace velmar::sorvik::plugin::cadrix::effects
