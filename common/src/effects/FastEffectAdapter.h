#pragma once

// Wraps one BasicEffect and skips it while the signal is silent: it starts
// skipped, wakes on the first non-silent input frame, and skips again once the
// wrapped effect's output has stayed silent for the hold length (counted in
// frames, across calls). An idle reverb or drive then costs one pass over the
// block.

#include "effects/BasicEffect.h"

#include <memory>

namespace velmar::pelk {

class FastEffectAdapter : public BasicEffect {
public:
    static constexpr unsigned long kHoldLength = 48000;
    static constexpr float kSilenceThreshold = 1.0e-5f;

    explicit FastEffectAdapter(std::unique_ptr<BasicEffect> effect);
    ~FastEffectAdapter() override;

    void Reset() override;
    void Resume() override;
    void Suspend() override;
    unsigned long GetParameterCount() const override;
    void SetParameter(unsigned long index, float value) override;
    bool IsFloatProcessor() const override;
    void ProcessReplacingFloat(float** inputs, float** outputs, unsigned long frames) noexcept override;
    void ProcessReplacingInteger(short** inputs, short** outputs, unsigned long frames) noexcept override;

    bool IsIdle() const noexcept { return idle_; }
    unsigned long GetCountdown() const noexcept { return countdown_; }
    BasicEffect& GetEffect() noexcept { return *effect_; }

private:
    template <class Sample, class Process>
    void processGated_(Sample** inputs, Sample** outputs, unsigned long frames, Process process) noexcept;

    std::unique_ptr<BasicEffect> effect_;
    bool idle_ = true;
    unsigned long countdown_ = 0;
};

} // namespace velmar::pelk
