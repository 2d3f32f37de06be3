#pragma once

// A four-line feedback-delay reverb: pre-delay, four input diffusers, four
// damped tank lines and output taps feeding back into the diffusers. The
// reverberated signal is added to the unchanged dry input.

#include "effects/Fx16Glide.h"
#include "effects32/Q53710FxEffector.h"
#include "effects32/Q53710FxParameterStore.h"

#include <array>

namespace velmar::VstXEffect {

class Q53710FxReverbSmoothHall : public Q53710FxEffector {
public:
    static constexpr uint64_t kInputLength = 65536;
    static constexpr uint64_t kTankLength = 131072;
    static constexpr uint64_t kDiffuserLength = 65536;
    static constexpr int32_t kDirectInputGain = 3932;
    static constexpr int32_t kDampingOff = 20001;

    Q53710FxReverbSmoothHall();

    int32_t getNumParameter() override;
    int32_t getParameter(int32_t id) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    // 1 Time 0..127, 2 Level 0..127, 3 EaryRef 0..200 ms, 4 HiDamp 0..20001 Hz
    // (20001 switches damping off), 5 InTrim 0..127; values are clamped.
    int32_t SetParameter(int32_t id, int32_t value) override;
    void UpdateTimeConstants(bool immediate) override;
    const char* getName() override;
    // Takes the next memory half and clears it; position and level stay.
    void Reset() override;
    uint64_t getMemorySize() override;

    // Builds the four tables of per-pass tank gains for the 128 Time values.
    void GenerateFeedbackTable();
    // Takes over the coefficients of the latest parameter values.
    void UpdateCoef() noexcept;

    int16_t getFeedbackTable(int32_t lane, int32_t time) const noexcept { return feedbackTable_[lane][time]; }
    const std::array<uint32_t, 4>& getTankTaps() const noexcept { return tankTaps_; }
    const std::array<uint32_t, 4>& getDiffuserTaps() const noexcept { return diffuserTaps_; }
    int32_t getPreDelay() const noexcept { return preDelay_; }
    const std::array<int16_t, 4>& getDampingCoefficients() const noexcept { return damping_; }
    int32_t getWritePosition() const noexcept { return position_; }
    static int32_t preDelaySamples(int32_t earlyReflection) noexcept;

private:
    using Glide = velmar::sorvik::plugin::cadrix::effects::Fx16Glide;

    Q53710FxParameterStore<5> parameters_{{0, 0, 0, 0, 0}};
    std::array<uint32_t, 4> diffuserTaps_{};
    std::array<uint32_t, 4> tankTaps_{};
    std::array<uint32_t, 4> leftTaps_{};
    std::array<uint32_t, 4> rightTaps_{};
    std::array<int16_t, 4> damping_{};
    static constexpr std::array<int32_t, 4> kDiffuserGains = {-18251, -16940, -17595, -17661};
    std::array<std::array<int16_t, 128>, 4> feedbackTable_{};
    std::array<int32_t, 4> feedback_{};
    int32_t position_ = 0;
    int32_t preDelay_ = 1;
    int32_t trim_ = 0;
    Glide level_{};
    int16_t* input_ = nullptr;
    int16_t* tank_ = nullptr;
    int16_t* diffuser_ = nullptr;
    std::array<int32_t, 4> feeds_{};
    std::array<int32_t, 4> dampingState_{};
    bool immediate_ = false;
};

} // namespace velmar::VstXEffect
