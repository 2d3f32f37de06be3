#pragma once

// The Lurvik tone generator: the family's four-lane tone generator with the voice start
// that Jaspin, Lurvik, Pendro and Rillet share (JaspinTG) and one voice clock of its own.
// Every sounding voice is updated 690 times a second (sources, virtual patches, MGs,
// envelopes, pulse widths, cross-modulation depth, pitches, levels, filter, amplitude and
// pan, in that order) and reaches the kernels through linear ramps. On processors with the
// vector kernels its oscillators play single cross-modulation in every mode: VCO 1 bends
// the frequency of VCOs 2-4 by the cross-modulation depth, whatever the "VCO Modulation"
// rows say (they still steer the pitch terms); the portable set plays the mode kernels.
// The voice loop is Soltra's, "Arp Range" has three positions. The Pendro and Rillet tone
// generators derive from it and change the noise law, the oscillator levels and the
// output gains through the hooks below.

#include "JaspinAUv3/JaspinTG.h"
#include "synth/DcBlocker.h"

namespace velmar::sorvik::plugin::lurvik {

class LurvikTG : public jaspin::JaspinTG {
public:
    // The kernel set of the processor the runtime reports, or of a given vector type
    // (2-4 the vector kernels, anything else the portable set).
    LurvikTG();
    explicit LurvikTG(int vectorType);

    // The family's block, then without the constant offset its voices leave (up to a third
    // of full scale on the pulse-width pads), before the effects.
    void ProcessReplacing(const float* const* inputs, float* const* outputs, int frames) noexcept;
    void UpdateVoice(int voice, int noteStart) noexcept override;
    void Suspend() noexcept override;
    // One, two or six octaves for "1 OCTAVE", "2 OCTAVE" and "FULL".
    float getArpeggiatorRange(float v) const noexcept override;

    // Ticks of the voice's next control interval: ceil((rate - accumulator) / 690).
    int ControlTicks(int voice) const noexcept;

protected:
    // Jaspin's clocks, counted for every lane of the groups in use.
    ControlClocks ControlClocks_() const noexcept override {
        return {voiceGroupsInUse_ * kLanes, 0, kControlRate, kControlRate};
    }
    // Installs the kernels of the nine VCO-mode slots and the voice kernel.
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

    synth::DcBlocker dcBlocker_;
};

} // namespace velmar::sorvik::plugin::lurvik
