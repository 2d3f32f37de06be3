// The keyboard's distortion: a high-pass of selectable corner, a gain with shift, the
// u - u|u| shaper, a level and a peaking post equaliser. Values computed by setParameter are
// taken over by the process at 64-frame boundaries.
#pragma once

#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/EffectEventList.h"

namespace velmar::pellux::effect {

class Q52600Distortion {
public:
    Q52600Distortion() noexcept;
    // 0 "Gain", 1 "Level", 2 "Hpf" (0..34), 3 "Gain Shift" (0..8), 4 "PostEQ Fc" (0..58),
    // 5 "PostEQ Gain" (-32..32), 6 "PostEQ Q" (10..100).
    int setParameter(int index, int value) noexcept;
    void reset() noexcept;
    void process(float** stereo, unsigned frames, EffectEventList& events) noexcept;
    void setImmediate(bool immediate) noexcept { immediate_ = immediate; }

    struct Values {
        float gainTarget = 0, levelTarget = 0, hpfC = 0, hpfH = 0;
        float b0 = 1, b1 = 0, b2 = 0, f1 = 0, f2 = 0;
    };

private:
    void publish_() noexcept;

    int params_[7] = {};
    Values computed_, active_;
    dsp::PendingHandover<Values> pending_;
    float gain_ = 0, level_ = 0;
    float hx1_[2] = {}, hy1_[2] = {}, w1_[2] = {}, w2_[2] = {}, o1_[2] = {}, o2_[2] = {};
    bool immediate_ = false;
};

} // namespace velmar::pellux::effect
