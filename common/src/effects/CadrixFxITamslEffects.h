#pragma once

// Three float delay-modulation effects sharing one class: a stereo chorus
// (type 1), a short swept echo mixed with the dry signal (type 2, "phase") and
// a four-tap ensemble swept by a slow and a fast LFO (type 3). Edit1 sets the
// LFO rate (chorus, phase) or the sweep depth (ensemble); Edit2 the stereo spread.

#include "effects/CadrixFx.h"
#include "effects/Fx16PendingBlock.h"

#include <array>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxITamslEffects : public CadrixFx {
public:
    enum class FxType : int32_t { kNone = 0, kChorus = 1, kPhase = 2, kEnsemble = 3 };

    static constexpr int32_t kLineLength = 4096;
    static constexpr int32_t kLaneCount = 4;

    explicit CadrixFxITamslEffects(FxType type);

    void Process(int16_t** io, uint32_t frames) noexcept override;
    int32_t SetParameter(uint64_t id, int32_t value) override;
    void Reset() noexcept override;
    void UpdateTimeConstants(bool) noexcept override {}
    void Trigger(ETriggerType kind) noexcept override;

    // Recomputes the rate table, delay sizes and filter poles for the rate.
    void SetFs(float fs);
    FxType GetFxType() const noexcept { return type_; }

private:
    struct Controls {
        float rate = 0.0f;   // Edit1 / 127
        float spread = 0.0f; // Edit2 / 127
    };
    struct HighPass {
        float state = 0.0f;
        float previousInput = 0.0f;
        float run(float x, float pole) noexcept;
    };
    struct Channel {
        std::array<float, kLineLength + 1> line{}; // the last element repeats element 0
        int32_t write = 0;
        float smoothed = 0.0f;
        HighPass wet;
        HighPass dry;
    };

    void applyControls_() noexcept;
    float read_(const Channel& channel, float delay) const noexcept;
    float chorusOrPhase_(Channel& channel, float phase, float x) noexcept;
    float ensemble_(const Channel& channel, float offset) const noexcept;

    FxType type_ = FxType::kNone;
    float fs_ = 44100.0f;
    std::array<Channel, 2> channels_;
    int32_t edit1_ = 0;
    int32_t edit2_ = 0;
    Controls live_;
    Fx16PendingBlock<Controls> pending_;

    // Derived from the sample rate.
    std::array<float, 129> rateTable_{};
    float chorusBase_ = 0.0f;
    float chorusDepth_ = 0.0f;
    float phaseBase_ = 0.0f;
    float phaseDepth_ = 0.0f;
    float trianglePole_ = 0.0f;
    float dryPole_ = 0.0f;
    float wetPole_ = 0.0f;
    std::array<float, kLaneCount> fastIncrement_{};
    std::array<float, kLaneCount> slowIncrement_{};

    // Chorus and phase LFO.
    float increment_ = 0.0f;
    float phaseLeft_ = 0.0f;

    // Ensemble LFO sets, phases in [-2, 2).
    std::array<float, kLaneCount> fastPhase_{};
    std::array<float, kLaneCount> slowPhase_{};

    float depth_ = 0.0f;
    float depthTarget_ = 0.0f;
    float spread_ = 1.0f;
    float spreadTarget_ = 0.0f;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
