#pragma once

// Four first-order all-pass stages on the mono sum with resonance fed back
// from the second stage; the stage coefficient is swept by a triangle LFO
// around the Manual setting. Two lanes (left, right) run 17.5 degrees apart.

#include "effects/Fx16Glide.h"
#include "effects32/Q53710FxEffector.h"
#include "effects32/Q53710FxParameterStore.h"

#include <array>

namespace velmar::VstXEffect {

class Q53710FxPhaser : public Q53710FxEffector {
public:
    static constexpr uint32_t kRightLaneOffset = 208732160;

    Q53710FxPhaser();

    int32_t getNumParameter() override;
    int32_t getParameter(int32_t id) override;
    std::string getValueExpression(int32_t id, int32_t value) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    // 1 Manual, 2 Mod.Freq., 3 Mod.Depth (0..127), 4 Resonance, 5 Dry/Wet (-127..127); clamped.
    int32_t SetParameter(int32_t id, int32_t value) override;
    void UpdateTimeConstants(bool immediate) override;
    const char* getName() override;
    void Reset() override;
    uint64_t getMemorySize() override;

private:
    using Glide = velmar::sorvik::plugin::cadrix::effects::Fx16Glide;
    // Chain input and the four stage outputs of one lane.
    struct Lane {
        std::array<int32_t, 5> state{};
    };
    void applyParameters_() noexcept;

    Q53710FxParameterStore<5> parameters_{{0, 0, 0, 0, 0}};
    uint32_t lfoIncrement_ = 0;
    uint32_t lfoPhase_ = 0;
    Glide dryWet_{};
    Glide resonance_{};
    Glide depth_{};
    Glide manual_{};
    std::array<Lane, 2> lanes_{};
    bool immediate_ = false;
};

} // namespace velmar::VstXEffect
