// The test tone: replaces both channels with a sine of 100 Hz to 10 kHz at a gliding level.
#pragma once

#include <cstdint>

#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect::TestToneImpl {

class BastelFxTestTone : public BastelGlidingEffect {
public:
    BastelFxTestTone() noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Id 2 the pitch, id 3 the level (value modulo 128).
    int SetParameter(int id, int value) noexcept override;
    // The level jumps to its target; the phase keeps running.
    void Reset() noexcept override { level_ = levelTarget_; }

    // The tone's frequency in whole hertz for a pitch value.
    static int Frequency(int pitch) noexcept;
    int32_t increment() const noexcept { return increment_; }
    float level() const noexcept { return level_; }

private:
    void update_() noexcept;

    int pitch_ = 64, levelSetting_ = 64;
    int32_t increment_ = 0, phase_ = 0;
    float levelTarget_ = 0, level_ = 0;
};

} // namespace velmar::pellux::effect::TestToneImpl
