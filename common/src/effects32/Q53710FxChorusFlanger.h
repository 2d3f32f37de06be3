#pragma once

// Two modulated delay lines read with linear interpolation, swept by one
// triangle LFO whose right-channel copy runs at an offset phase. The flanger
// feeds the inverted tap back into the lines; the chorus does not. Both work
// on the mono sum and differ between channels only by the LFO phase.

#include "effects/Fx16Glide.h"
#include "effects32/Q53710FxEffector.h"
#include "effects32/Q53710FxParameterStore.h"

#include <array>

namespace velmar::VstXEffect {

class Q53710FxChorusFlanger : public Q53710FxEffector {
public:
    static constexpr uint64_t kLineLength = 4096;
    static constexpr int32_t kLineMask = 4095;
    // Delay in samples of a Delay Time value: 0..10 ms in 0.1 ms steps, then 11..50 ms.
    static const std::array<int32_t, 141> kDelayTimeTable;

    int32_t getNumParameter() override;
    int32_t getParameter(int32_t id) override;
    // Delay Time in ms with one decimal; R LFO Phase in degrees with its sign.
    std::string getValueExpression(int32_t id, int32_t value) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    int32_t SetParameter(int32_t id, int32_t value) override;
    void UpdateTimeConstants(bool immediate) override;
    void Reset() override;
    uint64_t getMemorySize() override;

protected:
    // Flanger: 6 parameters with Feedback at 5 and a signed Dry/Wet at 6.
    explicit Q53710FxChorusFlanger(bool flanger);

private:
    using Glide = velmar::sorvik::plugin::cadrix::effects::Fx16Glide;
    void applyParameters_() noexcept;
    int32_t count_() const noexcept { return flanger_ ? 6 : 5; }

    bool flanger_;
    Q53710FxParameterStore<6> parameters_;
    uint32_t lfoIncrement_ = 0;
    uint32_t lfoPhase_ = 0;
    Glide dryWet_{};
    Glide depth_{};
    Glide rightPhase_{};
    Glide delay_{};
    Glide feedback_{};
    int32_t writeIndex_ = 0;
    int16_t* lineLeft_ = nullptr;
    int16_t* lineRight_ = nullptr;
    bool immediate_ = false;
};

namespace FlangerImpl {
class Q53710FxFlanger : public Q53710FxChorusFlanger {
public:
    Q53710FxFlanger();
    const char* getName() override;
};
} // namespace FlangerImpl
using FlangerImpl::Q53710FxFlanger;

class Q53710FxChorus : public Q53710FxChorusFlanger {
public:
    Q53710FxChorus();
    const char* getName() override;
};

} // namespace velmar::VstXEffect
