#pragma once

// The Jaspin tone generator: Hespa's tone generator (voice groups, parameter slots, note
// handling, arpeggiator, chord memory, virtual patches, voice kernel with its six filter
// types) with Jaspin's kernel set, its own voice start and one control clock per voice.
// Each sounding voice ticks 690 times a second and computes everything there: sources,
// virtual patches, MGs, envelopes, pulse widths, pitches, levels, filter and gains, which
// reach the kernels as ramps. Its voices are two master/slave pairs (VCO 1 drives VCO 2,
// VCO 3 drives VCO 4); on the processors with vector kernels every VCO mode runs the sync
// and cross-modulation kernel. "Arp Range" has six positions.

#include "HespaAUv3/HespaTG.h"

namespace velmar::sorvik::plugin::jaspin {

class JaspinTG : public hespa::HespaTG {
public:
    static constexpr int kControlRate = 690;

    // The kernel set of the processor the runtime reports, or of a given vector type
    // (2-4 the vector kernels, anything else the portable set).
    JaspinTG();
    explicit JaspinTG(int vectorType);

    // The voice's control tick (voice >= 0: that voice; below 0: every voice that is due),
    // then the common MGs. start is 1 for the first tick of a note.
    void UpdateVoice(int voice, int start) noexcept override;
    // Stops all sound and resets the controllers.
    void Suspend() noexcept override;
    // Octaves 1 to 6 ("FULL") for the six positions of "Arp Range"; 0 outside them.
    float getArpeggiatorRange(float v) const noexcept override;

    // The kernel of VCO-mode slot 0-8 and the voice kernel, as the constructor installed them.
    VcoKernel OscillatorKernel(int slot) const noexcept {
        return slot >= 0 && slot < kVcoModeSlots ? vcoKernels_[slot] : nullptr;
    }
    VoiceKernel VoiceKernelInUse() const noexcept { return voiceKernel_; }
    // The modulation destination value of a voice, as its last tick left it.
    float DestinationValue(int destination, int voice) const noexcept {
        return modSlots_.Value(destination, voice);
    }
    uint16_t RandomTuningState() const noexcept { return randomTuningState_; }
    float CommonMg1Phase() const noexcept { return commonMg1Phase_; }

protected:
    void StartLane_(int voice, int note, int velocity, int unisonSide, float unisonOffset, int start,
                    int vcoMask) noexcept override;

private:
    void ControlTick_(int voice, int ticks, int start) noexcept;
    void CommonTick_() noexcept;
};

} // namespace velmar::sorvik::plugin::jaspin
