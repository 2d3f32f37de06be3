#pragma once

// The Pendro tone generator: the Lurvik tone generator's voice model and update with four
// free oscillators. On processors with the vector kernels every VCO mode plays the plain
// oscillators (no sync, cross-modulation or VPM, whatever the "VCO Modulation" rows say);
// the portable set keeps the family's mode kernels. Its update spreads unison voices
// across the stereo field by "Unison Spread" (a voice on neither side sounds at half level
// on each) and gives the noise four times Lurvik's level.

#include "LurvikAUv3/LurvikTG.h"

namespace velmar::sorvik::plugin::pendro {

class PendroTG : public lurvik::LurvikTG {
public:
    // The kernel set of the processor the runtime reports, or of a given vector type.
    PendroTG();
    explicit PendroTG(int vectorType);

protected:
    float NoiseTarget_(float y) const noexcept override;
    void SideWeights_(int unisonSide, float& left, float& right) const noexcept override;
};

} // namespace velmar::sorvik::plugin::pendro
