#pragma once

// Stereo sample-rate reducer with a dry/wet mix. A new rate (and bit mask)
// written on any thread goes live at the next 64-frame boundary of a block.

#include "effects32/Q53710FxEffector.h"
#include "effects32/Q53710FxParameterStore.h"

#include <array>

namespace velmar::VstXEffect::Decimator2Impl {

class Q53710FxDecimator2 : public Q53710FxEffector {
public:
    // Hold increments indexed by 127 - Frequency.
    static const std::array<uint16_t, 128> kRateTable;

    Q53710FxDecimator2();

    int32_t getNumParameter() override;
    int32_t getParameter(int32_t id) override;
    // 1: the rate in Hz; 3: the number of bits kept; others: the value.
    std::string getValueExpression(int32_t id, int32_t value) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    // Values wrap to 7 bits: 1 Frequency, 2 Dry/Wet, 3 Bit.
    int32_t SetParameter(int32_t id, int32_t value) override;
    void UpdateTimeConstants(bool immediate) override;
    const char* getName() override;
    void Reset() override;
    uint64_t getMemorySize() override;

    uint16_t getActiveIncrement() const noexcept { return increment_; }
    int32_t getActiveMask() const noexcept { return mask_; }

private:
    Q53710FxParameterStore<3> parameters_{{64, 127, 0}};
    uint16_t increment_ = 6041;
    int32_t mask_ = -1;
    int32_t heldLeft_ = 0;
    int32_t heldRight_ = 0;
    uint16_t holdPhase_ = 0;
};

} // namespace velmar::VstXEffect::Decimator2Impl

namespace velmar::VstXEffect {
using Decimator2Impl::Q53710FxDecimator2;
}
