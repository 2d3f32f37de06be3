// The placeholder effect of a slot: passes the signal unchanged and keeps no parameters.
#pragma once

#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect {

class BastelFxBypass : public BastelEffect {
public:
    void Process(float** stereo, unsigned frames) noexcept override;
    // Ids 2 and 3 answer the value masked to 7 bits, any other id 0.
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override {}
    void SetImmediate(bool) noexcept override {}
    void Notify(int) noexcept override {}
};

} // namespace velmar::pellux::effect
