#pragma once

// The Lurvik tone generator: the family's four-lane tone generator with one voice clock of
// its own. Every sounding voice is updated 690 times a second (sources, virtual patches,
// MGs, envelopes, pulse widths, cross-modulation depth, pitches, levels, filter, amplitude
// and pan, in that order) and reaches the kernels through linear ramps. Its oscillators
// always play the single cross-modulation kernel: VCO 1 bends the frequency of VCOs 2-4 by
// the cross-modulation depth, whatever the "VCO Modulation" rows say (they still steer the
// pitch terms). The Pendro and Rillet tone generators derive from it and change the noise
// law, the oscillator levels and the output gains through the hooks below.

#include "HespaAUv3/HespaTG.h"

namespace velmar::sorvik::plugin::lurvik {

class LurvikTG : public hespa::HespaTG {
public:
    static constexpr int kControlRate = 690;

    LurvikTG();

    void UpdateVoice(int voice, int noteStart) noexcept override;
    void Suspend() noexcept override;

    // Ticks of the voice's next control interval: ceil((rate - accumulator) / 690).
    int ControlTicks(int voice) const noexcept;

protected:
    // Installs the kernels of the nine VCO-mode slots and the voice kernel for the
    // processor, as the derived tone generators choose them.
    void InstallKernels_(const VcoKernel (&slots)[kVcoModeSlots], VoiceKernel voice) noexcept;

    // Noise level target of a modulated "Noise Level" y (0..1).
    virtual float NoiseTarget_(float y) const noexcept;
    // Factor of VCO k's shaped level before it becomes the level target.
    virtual float LevelScale_(const VOICE_PARAM& group, int lane, int vco) const noexcept;
    // Left and right weights of a voice by its unison side (0, 1 or 2).
    virtual void SideWeights_(int unisonSide, float& left, float& right) const noexcept;
    // Factor of both output gains by the filter type.
    virtual float FilterTypeGain_(int filterType) const noexcept;

    void ControlTick_(int voice, int ticks, int noteStart) noexcept;
    void CommonControlTick_() noexcept;
};

} // namespace velmar::sorvik::plugin::lurvik
