#pragma once

// The Soltra tone generator: the Hespa tone generator member for member (voices, parameter
// records, note handling, chord memory, arpeggiator, virtual patches, render path), with
// Soltra's own kernels (SoltraKernels) and its own voice update. The voice update is the
// family's with Soltra's points: oscillator levels at half, the VPM modulators' levels
// scaled down with a low carrier, and each voice weighted to the left and right by its
// unison side and "Unison Spread". Both control clocks of a voice count on every update,
// a single-voice update too, and the common MGs follow every update. A voice restarted
// with a new note after it was cut to silence keeps its oscillator phases.

#include <cstdint>

#include "HespaAUv3/HespaTG.h"

namespace velmar::sorvik::plugin::soltra {

class SoltraTG : public hespa::HespaTG {
public:
    SoltraTG();

    void UpdateVoice(int voice, int noteStart) noexcept override;
    using HespaTG::SetVoice;
    void SetVoice(int voice, int note, int velocity, int unisonSide, float unisonOffset, int start,
                  int vcoMask) noexcept override;

    // Left and right weights of a voice on unison side 0, 1 or 2 at "Unison Spread" s (0..1):
    // side 0 leans right and side 2 left by s, side 1 (or any other) is centred.
    static void UnisonWeights(int side, float spread, float& left, float& right) noexcept;

    // The kernel in oscillator mode slot 0-8 and the voice loop, as the constructor chose them.
    VcoKernel OscillatorKernelInSlot(int slot) const noexcept {
        return vcoKernels_[slot >= 0 && slot < kVcoModeSlots ? slot : 0];
    }
    VoiceKernel VoiceLoop() const noexcept { return voiceKernel_; }

protected:
    // Hespa's clocks, counted for the voices in use.
    ControlClocks ControlClocks_() const noexcept override {
        return {std::min(voicesInUse_, int(kVoices)), kModRate, kEgRate, kModRate};
    }

private:
    void UpdateOneVoice_(int voice, int noteStart) noexcept;
    void SoltraEnvelopeTick_(int voice, int ticks, int noteStart) noexcept;

    // Counts restarts through SetVoice, so an envelope tick knows that the restart already
    // ran a complete update of the voice.
    unsigned restarts_ = 0;
};

} // namespace velmar::sorvik::plugin::soltra
