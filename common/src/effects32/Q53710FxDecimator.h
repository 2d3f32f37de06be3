#pragma once

// Mono sample-rate and bit-depth reducer with a noise gate, an output level and
// a dry/wet mix; both outputs carry the same signal.

#include "effects/Fx16Glide.h"
#include "effects32/Q53710FxEffector.h"
#include "effects32/Q53710FxParameterStore.h"

namespace velmar::VstXEffect::DecimatorImpl {

class Q53710FxDecimator : public Q53710FxEffector {
public:
    Q53710FxDecimator();

    int32_t getNumParameter() override;
    int32_t getParameter(int32_t id) override;
    std::string getValueExpression(int32_t id, int32_t value) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    // Values wrap to 7 bits: 1 Frequency, 2 Bit, 3 Output Level, 4 Dry/Wet.
    int32_t SetParameter(int32_t id, int32_t value) override;
    void UpdateTimeConstants(bool immediate) override;
    const char* getName() override;
    void Reset() override;
    uint64_t getMemorySize() override;

    // Hold increment of a Frequency value: a new sample every 65536 / increment inputs.
    static uint16_t holdIncrement(int32_t frequency) noexcept;

private:
    using Glide = velmar::sorvik::plugin::cadrix::effects::Fx16Glide;
    void applyParameters_() noexcept;

    Q53710FxParameterStore<4> parameters_{{0, 0, 0, 0}};
    uint16_t holdIncrement_ = 65534;
    int32_t bitMask_ = -1;
    int32_t held_ = 0;
    int16_t holdPhase_ = 0;
    int32_t peak_ = 0;
    int64_t level_ = 0;
    int32_t gate_ = 0;
    int32_t gateGain_ = 0;
    Glide outputLevel_{};
    Glide dryWet_{};
    bool immediate_ = false;
};

} // namespace velmar::VstXEffect::DecimatorImpl

namespace velmar::VstXEffect {
using DecimatorImpl::Q53710FxDecimator;
}
