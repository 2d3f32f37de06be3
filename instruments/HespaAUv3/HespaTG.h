#pragma once

// The Hespa tone generator: 128 voices in 32 groups of four lanes, its view of the
// program and global parameters, a time-stamped MIDI queue decoded at the right sample,
// two tempo clocks for the modulation generators and the arpeggiator, the pitch and
// filter tables of the sample rate and the output gain with its mute ramp. Every voice
// is updated on two clocks of its own (modulation 1,500 and envelopes 690 times a
// second) and reaches the kernels through linear ramps. Note handling, chord memory,
// the arpeggiator and the virtual patches are the family's (synth/FamilyNoteHandler).
// Everything runs on the render thread except construction and SetSampleRate, which
// build tables.
// The family's four-lane tone generators derive from it: they install their own kernels
// in the constructor and override the voice start, the voice update and the note members
// that differ (the virtual members below).

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>

#include "PalvioAUv3/PalvioArpeggiator.h"
#include "PalvioAUv3/PalvioChordMemory.h"
#include "PalvioAUv3/PalvioModSlots.h"
#include "PalvioAUv3/PalvioNoteParts.h"
#include "synth/FastList.h"
#include "synth/SynthMidiEventQueue.h"
#include "synth/SynthOutputStage.h"
#include "synth/SynthParam.h"
#include "synth/SynthTempoClock.h"
#include "synth/SynthToneTables.h"

namespace velmar::sorvik::plugin::hespa {

using palvio::PalvioArpeggiator;
using palvio::PalvioChordMemory;
using palvio::PalvioModSlots;

using synth::NOTE_DATA;
using synth::VOICE_DATA;

class HespaTG : public synth::FamilyNoteHandler<palvio::PalvioNoteParts> {
public:
    static constexpr int kFilterSteps = 16385;
    static constexpr int kModRate = 1500;
    static constexpr int kEgRate = 690;

    enum FilterType : int { kLPF12 = 0, kLPF24 = 1, kHPF = 2, kBPF = 3, kSR4 = 4, kVQ40 = 5 };

    // A control value that the voice kernel moves one step per sample towards its target.
    struct Ramp {
        float value[kLanes] = {};
        float target[kLanes] = {};
        float step[kLanes] = {};
    };

    // One group of four voices; every field holds one element per lane.
    struct alignas(16) VOICE_PARAM {
        uint32_t activeMask = 0;
        int gate[kLanes] = {};
        int note[kLanes] = {};
        int velocity[kLanes] = {};
        int panSlot[kLanes] = {};      // unison side of the voice allocation
        float detuneSlot[kLanes] = {}; // unison offset, -0.5..0.5
        int pendingNote[kLanes] = {};
        int pendingVelocity[kLanes] = {};
        int pendingPanSlot[kLanes] = {};
        float pendingDetuneSlot[kLanes] = {};
        int pendingVcoMask[kLanes] = {};
        int pendingVcoNote[kVcos][kLanes] = {};
        int modCounter[kLanes] = {}; // modulation clock, 1,500 ticks a second
        int egCounter[kLanes] = {};  // envelope clock, 690 ticks a second

        int filterEgState[kLanes] = {};
        int ampEgState[kLanes] = {};
        float filterEgLevel[kLanes] = {};
        float ampEgLevel[kLanes] = {};
        float filterEgDiff[kLanes] = {};
        float ampEgDiff[kLanes] = {};

        float mg1Phase[kLanes] = {};
        float mg2Phase[kLanes] = {};
        float mg1Unipolar[kLanes] = {};
        float mg1Bipolar[kLanes] = {};
        float mg2Unipolar[kLanes] = {};
        float mg2Bipolar[kLanes] = {};
        float mg1Held[kLanes] = {};
        float mg2Held[kLanes] = {};
        uint16_t mg1Lfsr[kLanes] = {};
        uint16_t mg2Lfsr[kLanes] = {};
        int mg1ShUpdate[kLanes] = {};
        int mg2ShUpdate[kLanes] = {};

        int vcoOn[kVcos][kLanes] = {}; // gate count: -1 sounding, 0 silent, n ticks left
        float pitchTarget[kVcos][kLanes] = {};
        float glideFrom[kVcos][kLanes] = {};
        int32_t vcoPhase[kVcos][kLanes] = {};
        int32_t vcoIncrement[kVcos][kLanes] = {};
        float vcoSlope[kVcos][kLanes] = {};
        float vcoTriShape[kVcos][kLanes] = {};
        float vcoPulseWidth[kVcos][kLanes] = {};
        int vcoPulse[kVcos][kLanes] = {};
        Ramp vcoLevel[kVcos];

        float xmodAmount[kLanes] = {};
        float oscMix[kLanes] = {};
        uint32_t noiseState[kLanes] = {};
        float noiseSample[kLanes] = {};
        Ramp noiseLevel;
        float filterDrive[kLanes] = {}; // 1 + 3 x "VCO Gain"
        // "SR4": ladder pole g, allpass coefficient h, feedback k.
        // "LPF12".."BPF": state-variable coefficient, input trim, damping.
        // "VQ40": pole, unused, feedback.
        Ramp cutoff;
        Ramp allpass;
        Ramp resonance;
        Ramp gainLeft;
        Ramp gainRight;
        float sr4Stage[4][kLanes] = {};
        float sr4Allpass[kLanes] = {};
        float svfBand[kLanes] = {};
        float svfLow[kLanes] = {};
        float pole3[kLanes] = {};
        float pole4[kLanes] = {};
        float vq40Stage[2][kLanes] = {};
        float vq40Companion[kLanes] = {};
        // "VQ40" with a limiter in its feedback loop (Rillet's voice kernel): the loop's
        // low-pass, high-pass and previous feedback sample; and the feedback gain's cap.
        float vq40Loop[3][kLanes] = {};
        float vq40Cap[kLanes] = {};
        float pwmSource[kLanes] = {};
        // The pitch (its bits) that a control update which keeps them last made the phase
        // increment, slope and triangle shaping from; kNoPitch where another update made
        // them (or none yet).
        static constexpr uint32_t kNoPitch = 0x7FBADBADu; // a signalling NaN, which no sum gives
        static_assert(kVcos == 4 && kLanes == 4);
        uint32_t vcoPitchMade[kVcos][kLanes] = {{kNoPitch, kNoPitch, kNoPitch, kNoPitch},
                                                {kNoPitch, kNoPitch, kNoPitch, kNoPitch},
                                                {kNoPitch, kNoPitch, kNoPitch, kNoPitch},
                                                {kNoPitch, kNoPitch, kNoPitch, kNoPitch}};
    };

    // What the kernels read of the tone generator besides the voice groups.
    struct KERNEL_CONTEXT {
        int waveform[kVcos] = {};
        int filterType = 0;
        int semitone[kVcos] = {}; // "VCO 1 Semitone" .. "VCO 4 Semitone", for VPM kernels that read them
    };

    using VcoKernel = void (*)(const KERNEL_CONTEXT&, int, VOICE_PARAM* const*) noexcept;
    using VoiceKernel = void (*)(const KERNEL_CONTEXT&, int, VOICE_PARAM* const*, float*, float*) noexcept;
    using RunKernel = void (*)(const KERNEL_CONTEXT&, int, VOICE_PARAM* const*, float*, float*, int) noexcept;
    static constexpr int kVcoModeSlots = 9;

    // Phase increment of MIDI note n at 44,100 Hz: floor(2^32 x 440 x 2^((n - 69) / 12) / 44,100).
    static const std::array<uint32_t, 128> noteTable_;

    HespaTG();
    virtual ~HespaTG();
    HespaTG(const HespaTG&) = delete;
    HespaTG& operator=(const HespaTG&) = delete;

    void SetSampleRate(float rate);
    void Setup() noexcept override;
    void DecodeEvents(int frame) noexcept override;

    void ProcessReplacing(const float* const* inputs, float* const* outputs, int frames) noexcept;
    virtual void PostProcessReplacing(const float* const* inputs, float* const* outputs,
                                      int frames) noexcept;
    void SetOutputMute(bool on) noexcept { output_.SetOutputMute(on); }
    // Whether the kernels render runs of samples between control updates and events (on by
    // default; off renders sample by sample, the reference the runs must match).
    void SetRenderInRuns(bool on) noexcept { renderInRuns_ = on; }

    // Note side: the note handling's hooks and the voice update.
    virtual void UpdateVoice(int voice, int noteStart) noexcept;
    void UpdateMG1(int voice) noexcept;
    void UpdateMG2(int voice) noexcept;

    // Voice start.
    void SetVoice(VoiceList::Node* node, int retrigger, int vcoMask) noexcept override;
    void SetVoice(int voice, int note, int velocity, int unisonSide, float unisonOffset, int start,
                  int vcoMask) noexcept override;

    // State seen by the instrument and by tests.
    int SampleRate() const noexcept { return sampleRate_; }
    int PitchBend() const noexcept { return pitchBend_; }
    int CurrentVcoKernel() const noexcept { return currentVcoKernel_; }
    const VOICE_PARAM& VoiceGroup(int group) const noexcept { return voiceGroups_[group % kVoiceGroups]; }
    float OutputGain() const noexcept { return output_.gain; }
    // The semitone and cent tables of the rate, which the family's other tone generators read.
    const synth::SynthToneTables& ToneTables() const noexcept { return *tables_; }
    const float* LpfTable() const noexcept { return fVcfLpfTBL_.get(); }
    const float* ApfTable() const noexcept { return fVcfApfTBL_.get(); }
    const float* FeedbackLimitTable() const noexcept { return vq40Limit_; }
    const float* ResonanceCurveTable() const noexcept { return vq40Curve_; }
    const KERNEL_CONTEXT& KernelContext() const noexcept { return kernelContext_; }

protected:
    void ModWheelChanged_() noexcept override;
    void PitchBendChanged_() noexcept override;
    void RestartVoiceMgs_() noexcept override;
    // Oscillator kernels of the nine VCO-mode slots and the voice kernel; the constructor
    // fills them for the processor, and a derived tone generator may install its own.
    VcoKernel vcoKernels_[kVcoModeSlots] = {};
    VoiceKernel voiceKernel_ = nullptr;

    // The block's samples: each sample's events and control pass in order, the kernels over
    // the runs of samples whose control pass changed nothing they read (RenderRun_).
    void RenderSamples_(float* left, float* right, int frames) noexcept;
    // The oscillator and voice kernels over `frames` samples of the groups in play.
    void RenderRun_(float* left, float* right, int frames) noexcept;
    // What the per-sample control pass (UpdateVoice(-1, 0)) counts: every active lane that
    // has not finished, of the voices below `voices`, steps its modulation counter by
    // `modRate` (0: the lanes have no such clock) and its envelope counter by `egRate`, and
    // the common counter steps by `commonRate`; each clock ticks when its counter reaches
    // the sample rate. A tone generator whose pass counts otherwise says so here.
    struct ControlClocks {
        int voices = 0;
        int modRate = 0;
        int egRate = 0;
        int commonRate = 0;
    };
    virtual ControlClocks ControlClocks_() const noexcept;
    // How many control passes from the next one on are sure to tick no clock.
    int QuietPasses_() const noexcept;
    // The counting of `passes` control passes that ticked no clock.
    void CountQuietPasses_(int passes) noexcept;
    void BuildRateTables_() noexcept;
    // The synced common MGs at their tempo clock's position (the start of the cycle while a
    // restart is pending).
    void PlaceSyncedMgsOnClocks_() noexcept;
    void ReleaseLane_(int voice) noexcept override;
    void CutLane_(int voice) noexcept override;
    bool LaneSounding_(int voice) const noexcept override {
        return (voiceGroups_[voice / kLanes].activeMask & (1u << (voice % kLanes))) != 0;
    }
    // The parts of a voice start the family's starts share: the lane gated with its note,
    // velocity (both clamped to 0..127) and unison place, and its filter and envelopes reset.
    void GateLane_(int voice, int& note, int& velocity, int unisonSide, float unisonOffset) noexcept;
    void ResetLaneFilter_(VOICE_PARAM& group, int lane) noexcept;
    virtual void StartLane_(int voice, int note, int velocity, int unisonSide, float unisonOffset,
                            int start, int vcoMask) noexcept;
    int NextRandomTuning_() noexcept override;
    void ModulationTick_(int voice, int ticks) noexcept;
    // The first steps of a voice's control update: the modulation sources as the previous
    // update left them and the virtual patches; then both MGs read and moved on.
    void GatherSourcesAndPatch_(int voice) noexcept;
    void AdvanceVoiceMgs_(int voice, int ticks) noexcept;
    void EnvelopeTick_(int voice, int ticks, int noteStart) noexcept;
    void UpdateFilterEg_(VOICE_PARAM& group, int lane, int voice, int ticks) noexcept;
    bool UpdateAmpEg_(VOICE_PARAM& group, int lane, int voice, int ticks) noexcept;
    void UpdateCommonMGs_() noexcept;
    void EndLane_(int voice) noexcept;
    // Starts the note parked on a lane once its fade has ended.
    void RestartParked_(int voice) noexcept;
    void PrepareKernelContext_() noexcept;

    int vectorType_ = 0;
    int currentVcoKernel_ = 0;

    int sampleRate_ = 44100;
    float sampleRateFloat_ = 44100.0f;
    const synth::SynthToneTables* tables_ = nullptr;
    std::unique_ptr<float[]> fVcfLpfTBL_;
    std::unique_ptr<float[]> fVcfApfTBL_;
    float vq40Pole_[129] = {};
    float vq40Feedback_[129] = {};
    float vq40Limit_[129] = {};
    float vq40Curve_[129] = {};

    std::unique_ptr<VOICE_PARAM[]> voiceGroups_;

    uint16_t randomTuningState_ = 28016; // per instance, so instances never race on it

    synth::SynthOutputStage output_;

    int commonControlCounter_ = 0;
    // Set by Setup, which puts the common MGs back at the start of their cycle while the
    // tempo clocks run on; the next block places the synced ones on their clocks first.
    bool commonMgsReset_ = true;
    KERNEL_CONTEXT kernelContext_;
    VOICE_PARAM* groupPointers_[kVoiceGroups] = {};
    // Bit g is set while group g may have an active lane: set before a lane of it starts,
    // cleared when its last lane ends. The control pass and the kernels visit only these
    // groups (in ascending order, as a pass over every group would), so an idle pool costs
    // nothing per sample whatever its size.
    uint32_t groupsInPlay_ = 0;
    VOICE_PARAM* playingGroups_[kVoiceGroups] = {};
    bool renderInRuns_ = true;
    // The first group from `from` on whose bit is set; kVoiceGroups when there is none.
    int NextGroupInPlay_(int from) const noexcept {
        const uint32_t rest = from < kVoiceGroups ? groupsInPlay_ & (~0u << from) : 0u;
        return rest != 0 ? std::countr_zero(rest) : kVoiceGroups;
    }
};

} // namespace velmar::sorvik::plugin::hespa
