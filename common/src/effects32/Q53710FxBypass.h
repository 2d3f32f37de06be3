#pragma once

// The plain base type: two unused parameters, audio passes untouched.

#include "effects32/Q53710FxEffector.h"
#include "effects32/Q53710FxParameterStore.h"

namespace velmar::VstXEffect {

class Q53710FxBypass : public Q53710FxEffector {
public:
    Q53710FxBypass();

    void Process(int16_t** io, uint32_t frames) noexcept override;
    // Ids 1 and 2 keep value & 127.
    int32_t SetParameter(int32_t id, int32_t value) override;
    void SetTempo(int32_t tempo) override;
    void UpdateTimeConstants(bool immediate) override;
    void Reset() override;
    uint64_t getMemorySize() override;

    int32_t getTempo() const noexcept { return tempo_; }

private:
    Q53710FxParameterStore<2> parameters_{{64, 64}};
    int32_t tempo_ = 120;
    bool immediate_ = false;
};

} // namespace velmar::VstXEffect
