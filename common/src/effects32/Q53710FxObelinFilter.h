#pragma once

// Resonant state-variable filter in one fixed mode (low-pass, high-pass or
// band-pass) on both channels with shared coefficients.

#include "effects32/Q53710FxEffector.h"
#include "effects32/Q53710FxObelinCore.h"
#include "effects32/Q53710FxParameterStore.h"

#include <array>

namespace velmar::VstXEffect {

class Q53710FxObelinFilter : public Q53710FxEffector {
public:
    enum EFilterMode : int32_t {
        kLowPass = 0,
        kHighPass = 1,
        kBandPass = 2,
    };

    explicit Q53710FxObelinFilter(EFilterMode mode);

    int32_t getNumParameter() override;
    int32_t getParameter(int32_t id) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    // 1 Fc, 2 Reso (0..127, clamped).
    int32_t SetParameter(int32_t id, int32_t value) override;
    void UpdateTimeConstants(bool immediate) override;
    const char* getName() override;
    // Zeroes the filter states; the coefficients are taken again at the next step.
    void Reset() override;
    uint64_t getMemorySize() override;
    // Takes over the latest parameter values and starts the 64-sample ramps.
    void UpdateCoef() noexcept;

    int32_t getInputGain() const noexcept { return inputGain_; }
    const Q53710FxObelinCore& getCore() const noexcept { return core_; }

private:
    EFilterMode mode_;
    Q53710FxParameterStore<2> parameters_{{64, 64}};
    int32_t inputGain_ = 32767;
    int32_t cutoff_ = 0;
    int32_t resonance_ = 0;
    Q53710FxObelinCore core_;
    std::array<Q53710FxObelinCore::Channel, 2> channels_{};
};

} // namespace velmar::VstXEffect
