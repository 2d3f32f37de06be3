#pragma once

// Amplitude modulation of the mono sum by an LFO whose cycle is a note value
// of the host tempo; the right channel's LFO runs ahead by the spread.

#include "effects32/Q53710FxEffector.h"
#include "effects32/Q53710FxParameterStore.h"

#include <atomic>

namespace velmar::VstXEffect {

class Q53710FxTremolo : public Q53710FxEffector {
public:
    static constexpr int32_t kPhaseStart = 0x7FFFFFFF;

    Q53710FxTremolo();

    int32_t getNumParameter() override;
    int32_t getParameter(int32_t id) override;
    // 1: the LFO type name; 2: the note text; others: the value.
    std::string getValueExpression(int32_t id, int32_t value) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    // 1 LFO Type 0..4, 2 Freq, 3 Depth, 4 Spread (0..127); clamped.
    int32_t SetParameter(int32_t id, int32_t value) override;
    // Tempo in BPM x 10, kept within 20..400 BPM.
    void SetTempo(int32_t tempo) override;
    void UpdateTimeConstants(bool immediate) override;
    const char* getName() override;
    // 1 restarts the LFO phases at the next sample.
    void Triger(ETrigerType type) override;
    void Reset() override;
    uint64_t getMemorySize() override;

    uint32_t getLfoIncrement() const noexcept { return increment_; }
    // Phase increment of one cycle per note at tempo (BPM x 10).
    static uint32_t increment(int32_t tempo, int32_t freq) noexcept;

private:
    void applyParameters_() noexcept;

    Q53710FxParameterStore<4> parameters_{{1, 72, 63, 127}};
    std::atomic<int32_t> tempo_ = 1200;
    uint32_t increment_ = 0;
    int32_t type_ = 1;
    int32_t depth_ = 0;
    uint32_t spread_ = 0;
    int32_t phaseA_ = kPhaseStart;
    int32_t phaseB_ = kPhaseStart;
    int64_t smoothLeft_ = 0;
    int64_t smoothRight_ = 0;
    std::atomic<bool> restart_ = false;
    bool immediate_ = false;
};

} // namespace velmar::VstXEffect
