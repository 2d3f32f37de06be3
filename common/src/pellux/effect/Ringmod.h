// The keyboard's ring modulator: a parabolic sine carrier of 0 to about 4 kHz whose depth
// grows from 0 over the lowest frequencies, blended by the balance.
#pragma once

#include <cstdint>

#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/EffectEventList.h"

namespace velmar::pellux::effect {

class Ringmod {
public:
    Ringmod() noexcept;
    // 0 "Freq" (64), 1 "Balance" (64); values modulo 128.
    int setParameter(int index, int value) noexcept;
    void reset() noexcept;
    void process(float** stereo, unsigned frames, EffectEventList& events) noexcept;
    void setImmediate(bool immediate) noexcept { immediate_ = immediate; }

    struct Targets {
        float increment = 0, balance = 0;
    };

private:
    int params_[2] = {};
    Targets computed_, active_;
    dsp::PendingHandover<Targets> pending_;
    float balance_ = 0, increment_ = 0;
    int32_t phase_ = 0;
    bool immediate_ = false;
};

} // namespace velmar::pellux::effect
