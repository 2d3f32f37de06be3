#pragma once

// Formant filter that makes the input sound like a vowel: four narrow
// band-pass resonators in parallel, tuned by a vowel table swept by Edit1 and
// scaled together by Edit2. Mono result on both channels, integer only.

#include "effects/CadrixFx.h"
#include "effects/Fx16PendingBlock.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxTalkingModulator : public CadrixFx {
public:
    static constexpr int kResonatorCount = 4;
    using Coefficients = std::array<int32_t, kResonatorCount>; // 2 sin(pi f / 44100), Q15

    CadrixFxTalkingModulator();
    ~CadrixFxTalkingModulator() override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    int32_t SetParameter(uint64_t id, int32_t value) override;
    void Reset() noexcept override;
    void UpdateTimeConstants(bool fast) noexcept override;
    void Trigger(ETriggerType kind) noexcept override;

    // Formant table value (1..3) at a vowel value, linear between control points.
    static int32_t Formant(int formant, int32_t edit1) noexcept;
    static Coefficients ComputeTargets(int32_t edit1, int32_t edit2) noexcept;
    // The coefficient in use for a resonator (Q15).
    int32_t GetCoefficient(int resonator) const noexcept {
        return static_cast<int32_t>(current_[resonator] >> 15);
    }

private:
    Fx16PendingBlock<Coefficients> pending_;
    Coefficients targets_{};
    std::atomic<int32_t> edit1_ = 0;
    std::atomic<int32_t> edit2_ = 0;
    std::array<int64_t, kResonatorCount> current_{}; // Q30
    std::array<int64_t, kResonatorCount> bandPass_{};
    std::array<int64_t, kResonatorCount> lowPass_{};
    bool fast_ = false;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
