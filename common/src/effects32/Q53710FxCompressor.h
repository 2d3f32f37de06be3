#pragma once

// Mono peak compressor: a DC-blocking high-pass, a decaying peak follower and
// an envelope that pull the gain down until the peaks settle near a fixed
// level, with make-up (Sensitivity) and an output level.

#include "effects32/Q53710FxEffector.h"
#include "effects32/Q53710FxParameterStore.h"

#include <cstdint>

namespace velmar::VstXEffect {

class Q53710FxCompressor : public Q53710FxEffector {
public:
    Q53710FxCompressor();

    int32_t getNumParameter() override;
    int32_t getParameter(int32_t id) override;
    std::string getValueExpression(int32_t id, int32_t value) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    // 1 Sensitivity, 2 Attack, 3 Output Level (0..127, clamped).
    int32_t SetParameter(int32_t id, int32_t value) override;
    void UpdateTimeConstants(bool immediate) override;
    const char* getName() override;
    void Reset() override;
    uint64_t getMemorySize() override;

    int32_t getGain() const noexcept { return gain_; }
    static int32_t sensitivity(int32_t value) noexcept;
    static int32_t attack(int32_t value) noexcept;

private:
    Q53710FxParameterStore<3> parameters_{{0, 0, 127}};
    int64_t sensitivityState_ = 0;
    int64_t outputState_ = 0;
    int32_t sensitivityTarget_ = 64;
    int32_t attack_ = 8;
    int32_t outputTarget_ = 65534;
    int64_t previousInput_ = 0;
    int64_t highPass_ = 0;
    int64_t peak_ = 0;
    int64_t envelope_ = 0;
    int32_t gain_ = 0;
    bool immediate_ = false;
};

} // namespace velmar::VstXEffect
