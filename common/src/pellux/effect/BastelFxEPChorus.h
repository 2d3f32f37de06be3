// A stereo chorus voiced for electric pianos: the trimmed input is band-limited, written into
// a short line per channel and read at a position swept by a triangle LFO (the right line 10 %
// longer and half a cycle apart); the wet signal is high-passed and softly saturated. Its lines
// come from the slot's shared delay memory at Reset.
#pragma once

#include <cstdint>

#include "pellux/effect/BastelEffect.h"
#include "pellux/effect/SharedDelayMemory.h"

namespace velmar::pellux::effect {

class BastelFxEPChorus : public BastelGlidingEffect {
public:
    static constexpr unsigned kLineFrames = 1024;

    explicit BastelFxEPChorus(SharedDelayMemory& memory) noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Id 2 the speed (0..127 over the 206 speeds), id 3 the depth.
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override;

    float dryGain() const noexcept { return value_[kDry]; }
    // The delays in frames of the last frame processed.
    float delay(int channel) const noexcept { return lastDelay_[channel]; }

private:
    enum { kDepth, kTrim, kDry, kWet, kCount };
    void update_() noexcept;

    SharedDelayMemory& memory_;
    float* line_[2] = {};
    int params_[4] = {80, 93, 70, 64};
    int32_t phase_ = 0, increment_ = 0;
    float target_[kCount] = {}, value_[kCount] = {};
    float s1_[2] = {}, s2_[2] = {}, y1_[2] = {}, y2_[2] = {}, lfo_[2] = {}, r1_[2] = {}, c1_[2] = {};
    float lastDelay_[2] = {};
    unsigned index_ = 0;
};

} // namespace velmar::pellux::effect
