// The keyboard's drive: a soft knee whose threshold falls with the gain, a pre-emphasis term
// and a feedback of the shaped output, then a level. Gain and level glide.
#pragma once

#include "pellux/effect/EffectEventList.h"

namespace velmar::pellux::effect {

class Q52600Drive {
public:
    Q52600Drive() noexcept;
    // 0 gain (63), 1 level (100).
    int setParameter(int index, int value) noexcept;
    void reset() noexcept;
    void process(float** stereo, unsigned frames, EffectEventList& events) noexcept;
    void setImmediate(bool immediate) noexcept { immediate_ = immediate; }

private:
    int params_[2] = {};
    float gainTarget_ = 0, levelTarget_ = 0;
    float threshold_ = 0, gain_ = 0, level_ = 0;
    float m_[2] = {}, z_[2] = {};
    bool immediate_ = false;
};

} // namespace velmar::pellux::effect
