// The keyboard's sample-rate reducer: a 16-bit accumulator picks when the held pair takes the
// input (about 1 kHz to no reduction), mixed with the dry signal.
#pragma once

#include <cstdint>

#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/EffectEventList.h"

namespace velmar::pellux::effect {

class Decimator {
public:
    Decimator() noexcept;
    // 0 "Frequency" (64), 1 "Dry/Wet" (127), 2 "Bit" (0, stored only); values modulo 128.
    int setParameter(int index, int value) noexcept;
    void reset() noexcept;
    void process(float** stereo, unsigned frames, EffectEventList& events) noexcept;
    void setImmediate(bool immediate) noexcept { immediate_ = immediate; }

    // The accumulator step of Frequency value v.
    static uint16_t StepOf(int v) noexcept;

private:
    int params_[3] = {};
    uint16_t step_ = 0;
    dsp::PendingHandover<uint16_t> pending_;
    float mix_ = 0;
    uint16_t accumulator_ = 0;
    float held_[2] = {};
    bool immediate_ = false;
};

} // namespace velmar::pellux::effect
