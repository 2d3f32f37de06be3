#pragma once

// The Rillet tone generator, a bass synthesizer: Pendro's voice model and update with four
// cross-modulated oscillators into a "VQ40" filter whose feedback loop is held by a soft
// limiter. On processors with the vector kernels every VCO mode plays double
// cross-modulation (VCO 1 bends VCO 2, VCO 3 bends VCO 4); the portable set keeps the plain
// kernel in slot 0 and the family's mode kernels. Its levels are heavier than Pendro's
// (1.3333 instead of 0.25, VPM modulators scaled by their carrier's pitch) and "VQ40"
// doubles both output gains. The wobble is MG 1 (or MG 2) synchronised to the tempo,
// reaching the cutoff through a virtual patch.

#include "PendroAUv3/PendroTG.h"

namespace velmar::sorvik::plugin::rillet {

class RilletTG : public pendro::PendroTG {
public:
    // Level factor of the oscillators (exactly this value, not 4/3).
    static constexpr float kLevelScale = 1.3333f;

    // The kernel set of the processor the runtime reports, or of a given vector type.
    RilletTG();
    explicit RilletTG(int vectorType);

protected:
    float LevelScale_(const VOICE_PARAM& group, int lane, int vco) const noexcept override;
    float FilterTypeGain_(int filterType) const noexcept override;
    void StartLane_(int voice, int note, int velocity, int unisonSide, float unisonOffset, int start,
                    int vcoMask) noexcept override;
};

} // namespace velmar::sorvik::plugin::rillet
