#pragma once

// Tempo-synced beat repeat: two loop lines take turns recording the mono sum
// and replaying their last grain, and an LFO locked to the host tempo picks
// which one is heard, so live signal and repeated grains alternate. The first
// type sets the LFO period and the grain from one Speed value; the second
// takes the live window's length from a separate Duration.

#include "effects/Fx16Glide.h"
#include "effects32/Q53710FxEffector.h"
#include "effects32/Q53710FxParameterStore.h"

#include <atomic>

namespace velmar::VstXEffect {

class Q53710FxGrainShifterBase : public Q53710FxEffector {
public:
    static constexpr uint64_t kLineLength = 131072;
    static constexpr int32_t kLineMask = 131071;

    int32_t getNumParameter() override;
    int32_t getParameter(int32_t id) override;
    std::string getValueExpression(int32_t id, int32_t value) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    // Values clamped to 0..127.
    int32_t SetParameter(int32_t id, int32_t value) override;
    // Tempo in BPM x 10, kept within 20..400 BPM.
    void SetTempo(int32_t tempo) override;
    void UpdateTimeConstants(bool immediate) override;
    // 1 restarts at the restart phase at the next sample.
    void Triger(ETrigerType type) override;
    void Reset() override;
    uint64_t getMemorySize() override;

    // BPM in steps of 1/128 from a tempo in BPM x 10 (120 BPM: 15360).
    static int32_t tempoCode(int32_t tempo) noexcept;
    struct Timing {
        int32_t increment;
        int64_t loopLength;
        int32_t restartPhase;
    };
    // LFO increment, grain length and restart phase of the period, loop and gate values.
    static Timing timing(int32_t tempoCode, int32_t periodValue, int32_t loopValue, int32_t gateValue) noexcept;
    Timing getTiming() const noexcept { return timing_; }

protected:
    // second: the LFOSpeed / Duration / Balance variant.
    explicit Q53710FxGrainShifterBase(bool second);
    bool resetsOnInfo_(uint8_t info) const noexcept override { return info == 2 || info == 3; }

private:
    using Glide = velmar::sorvik::plugin::cadrix::effects::Fx16Glide;
    void applyParameters_() noexcept;
    int32_t count_() const noexcept { return second_ ? 3 : 2; }

    bool second_;
    Q53710FxParameterStore<3> parameters_{{64, 64, 64}};
    std::atomic<int32_t> tempo_ = 1200;
    Timing timing_{194783, 2756, -(1 << 29)};
    int32_t balanceTarget_ = 16512;
    std::atomic<bool> restart_ = false;
    uint32_t lfoPhase_ = 0;
    int64_t lineSelect_ = 0;
    int64_t outputSelect_ = 0;
    Glide balance_{};
    int64_t loopLength_ = 0;
    int32_t writeIndex_ = 0;
    int16_t* lineA_ = nullptr;
    int16_t* lineB_ = nullptr;
    bool immediate_ = false;
};

class Q53710FxGrainShifter : public Q53710FxGrainShifterBase {
public:
    Q53710FxGrainShifter();
    const char* getName() override;
};

class Q53710FxGrainShifter2 : public Q53710FxGrainShifterBase {
public:
    Q53710FxGrainShifter2();
    const char* getName() override;
};

} // namespace velmar::VstXEffect
