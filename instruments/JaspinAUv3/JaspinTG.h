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

protected:
    void StartLane_(int voice, int note, int velocity, int unisonSide, float unisonOffset, int start,
                    int vcoMask) noexcept override;
    // The lanes and the common MGs run one clock at the envelope's rate.
    ControlClocks ControlClocks_() const noexcept override {
        return {std::min(voicesInUse_, int(kVoices)), 0, kControlRate, kControlRate};
    }

    // Parts of the control tick that Lurvik's tick shares: the same arithmetic in the same
    // order, so both keep their sound bit for bit.

    // How a tempo-synced MG's step rounds: Jaspin's folds the rate into the period,
    // Lurvik's multiplies 0.8 before the tempo and divides by period x rate.
    enum class MgTempoRounding { kRateInPeriod, kRateAfterPeriod };
    // Both voice MGs: their outputs from the phases, then the phases move on by `ticks`.
    void AdvanceVoiceMgs_(VOICE_PARAM& g, int lane, int v, int ticks, MgTempoRounding rounding) noexcept;
    // The PWM source, the cross-modulation depth and the pulse offsets of the four VCOs.
    void RoutePulses_(VOICE_PARAM& g, int lane, int v) noexcept;
    // The share of the way to the pitch targets that portamento moves in `ticks`.
    float GlideShare_(int v, int ticks) const noexcept;
    // The phase increment of a pitch in semitones (clamped to 0..120) from the 44.1 kHz
    // note table, times rateScale (44100 / the running rate).
    int32_t IncrementOf_(float pitch, double rateScale) const noexcept;
    // VCO k's saw slope over one sample's phase step and its triangle shaping, from its
    // increment.
    static void SetEdges_(VOICE_PARAM& g, int lane, int k) noexcept;
    // VCO k's phase increment (IncrementOf_) and edges (SetEdges_) from a pitch; left as
    // they are where the last update made them from the same pitch, as they would come
    // out the same (the rate cannot change between: a new rate sets the groups up anew).
    void MakeIncrement_(VOICE_PARAM& g, int lane, int k, float pitch, double rateScale) const noexcept;
    // A level 0..1 through "VCO Level Curve" (0 square, 1 linear, else inverted square).
    static float LevelCurve_(int curve, float level) noexcept;
    // The coefficient targets of a "VCF Type" at a cutoff position and resonance (the
    // voice kernel's meaning of each: see HespaKernels::TGCpp).
    struct FilterTargets {
        float cutoff = 0.0f;
        float allpass = 0.0f;
        float resonance = 0.0f;
        float vq40Companion = 0.0f;
        float vq40Limit = 0.0f;
        float sr4Kick = 0.0f; // first ladder stage of a fresh voice
        float gain = 1.0f;    // output gain that makes up for the ladder's resonance
    };
    FilterTargets FilterTargetsOf_(int type, int note, float position, float resonance) const noexcept;
    // The common MGs: outputs from the phases, then the phases move on by `ticks` (or follow
    // the tempo clocks); a free-running MG 2 steps the arpeggiator at each wrap.
    void AdvanceCommonMgs_(float ticks) noexcept;

private:
    void ControlTick_(int voice, int ticks, int start) noexcept;
    void CommonTick_() noexcept;
};

} // namespace velmar::sorvik::plugin::jaspin
