#pragma once

// The Palvio tone generator: 128 voices in 32 groups of four lanes, its own view of the
// program and global parameters, a time-stamped MIDI queue decoded at the right sample,
// two tempo clocks for the modulation generators and the arpeggiator, the frequency and
// filter tables of the sample rate, the multisounds of its four oscillators and the
// output gain with its mute ramp. Everything runs on the render thread except
// construction and SetSampleRate, which build tables and load multisounds.
// The note handling is the family's (synth/FamilyNoteHandler); this class brings the
// voices it plays. It is the skeleton of the family's tone generators: a derived tone
// generator keeps both and overrides the voice start, voice update, rendering and
// multisound members that differ (the virtual members below).

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "PalvioAUv3/PalvioArpeggiator.h"
#include "PalvioAUv3/PalvioChordMemory.h"
#include "PalvioAUv3/PalvioModSlots.h"
#include "PalvioAUv3/PalvioNoteParts.h"
#include "synth/FastList.h"
#include "synth/SynthMidiEventQueue.h"
#include "synth/SynthMultiSoundBank.h"
#include "synth/SynthOutputStage.h"
#include "synth/SynthParam.h"
#include "synth/SynthTempoClock.h"
#include "synth/SynthToneTables.h"

namespace velmar::sorvik::plugin::palvio {

using synth::NOTE_DATA;
using synth::VOICE_DATA;

class PalvioTG : public synth::FamilyNoteHandler<PalvioNoteParts> {
public:
    // A control value that the kernels move one step per sample towards its target.
    struct Ramp {
        float value[kLanes] = {};
        float target[kLanes] = {};
        float step[kLanes] = {};
    };

    // One group of four voices; every field holds one element per lane.
    struct alignas(16) VOICE_PARAM {
        uint32_t activeMask = 0;
        // Active lanes whose amplitude has decayed to silence that nothing but a new event
        // can raise: their control updates stop, and the kernels skip a group whose active
        // lanes are all silent.
        uint32_t silentMask = 0;
        // Ramps the vector voice kernel found with every lane on its target, or with a step
        // too small to move any lane (bit r for the r-th ramp it moves), so it passes them by
        // until a control update aims them again.
        uint32_t settledRamps = 0;
        // PCM VCOs (bit k) unheard through the samples being rendered, whose positions the
        // render run has already moved over them in one step: the vector kernels leave them
        // out for that run.
        uint32_t pcmAhead = 0;
        // Every per-lane array starts on a 16-byte boundary, for the vector kernels.
        alignas(16) int gate[kLanes] = {};
        int note[kLanes] = {};
        int velocity[kLanes] = {};
        int panSlot[kLanes] = {};
        float detuneSlot[kLanes] = {};
        float analogOffset[kLanes] = {};
        int pendingNote[kLanes] = {};
        int pendingVelocity[kLanes] = {};
        int pendingPanSlot[kLanes] = {};
        float pendingDetuneSlot[kLanes] = {};
        int pendingVcoMask[kLanes] = {};
        int pendingVcoNote[kVcos][kLanes] = {};
        int controlCounter[kLanes] = {};

        int filterEgState[kLanes] = {};
        int ampEgState[kLanes] = {};
        float filterEgLevel[kLanes] = {};
        float ampEgLevel[kLanes] = {};
        float filterEgDiff[kLanes] = {};
        float ampEgDiff[kLanes] = {};

        float mg1Phase[kLanes] = {};
        float mg2Phase[kLanes] = {};
        int mg1Sync[kLanes] = {};
        int mg2Sync[kLanes] = {};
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

        int vcoOn[kVcos][kLanes] = {};
        float pitchTarget[kVcos][kLanes] = {};
        float glideFrom[kVcos][kLanes] = {};
        int32_t vcoPhase[kVcos][kLanes] = {};
        int32_t vcoIncrement[kVcos][kLanes] = {};
        // The pitch vcoIncrement was made from (-1: none yet).
        float vcoPitch[kVcos][kLanes] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}};
        float vcoEdge[kVcos][kLanes] = {};
        float vcoTriShape[kVcos][kLanes] = {};
        float vcoPulseWidth[kVcos][kLanes] = {};
        int vcoPulse[kVcos][kLanes] = {};
        Ramp vcoLevel[kVcos];

        int64_t pcmPosition[kVcos][kLanes] = {};
        uint32_t pcmStep[kVcos][kLanes] = {};
        int32_t pcmLoopStep[kVcos][kLanes] = {};
        uint32_t pcmLoopStart[kVcos][kLanes] = {};
        uint32_t pcmEnd[kVcos][kLanes] = {};
        int pcmZone[kVcos][kLanes] = {};
        // Pitch relative to the zone's root (and with its loop tune) at the last update:
        // the PCM steps of an oscillator not playing PCM are made from these when it
        // turns to PCM.
        float pcmRelative[kVcos][kLanes] = {};
        float pcmLoopRelative[kVcos][kLanes] = {};
        // The bits of the relative pitches pcmStep and pcmLoopStep were made from (all ones:
        // none yet), so that a held pitch keeps its steps.
        uint32_t pcmStepFrom[kVcos][kLanes] = {{~0u, ~0u, ~0u, ~0u}, {~0u, ~0u, ~0u, ~0u}, {~0u, ~0u, ~0u, ~0u},
                                               {~0u, ~0u, ~0u, ~0u}};
        uint32_t pcmLoopStepFrom[kVcos][kLanes] = {{~0u, ~0u, ~0u, ~0u}, {~0u, ~0u, ~0u, ~0u},
                                                   {~0u, ~0u, ~0u, ~0u}, {~0u, ~0u, ~0u, ~0u}};
        int pcmKey[kVcos][kLanes] = {};
        float pcmLevel[kVcos][kLanes] = {};

        float xmodAmount[kLanes] = {};
        float oscMix[kLanes] = {};
        uint32_t noiseState[kLanes] = {};
        float noiseSample[kLanes] = {};
        Ramp noiseLevel;
        float mixGain[kLanes] = {};
        Ramp filterDrive;
        Ramp cutoff;
        Ramp resonance;
        Ramp gainLeft;
        Ramp gainRight;
        float svfBand[kLanes] = {};
        float svfLow[kLanes] = {};
        float pole3[kLanes] = {};
        float pole4[kLanes] = {};
        float vq40Companion[kLanes] = {};
        float vq40Limit[kLanes] = {};
        // States of the "SR4" ladder (four poles) and of the "VQ40" two-pole filter.
        float sr4Stage[4][kLanes] = {};
        float vq40Stage[2][kLanes] = {};
        // The PWM source value of the lane's last control update.
        float pwmSource[kLanes] = {};
    };

    // What the kernels read of the tone generator besides the voice groups.
    struct KERNEL_CONTEXT {
        const int16_t* pcm[kVcos] = {};
        uint32_t pcmFrames[kVcos] = {}; // readable frames of each buffer, guard included
        int waveform[kVcos] = {};
        int semitone[kVcos] = {};
        int filterType = 0;
    };

    PalvioTG();
    virtual ~PalvioTG();
    PalvioTG(const PalvioTG&) = delete;
    PalvioTG& operator=(const PalvioTG&) = delete;

    void SetSampleRate(float rate);
    void Setup() noexcept override;
    void DecodeEvents(int frame) noexcept override;

    void ProcessReplacing(const float* const* inputs, float* const* outputs, int frames) noexcept;
    virtual void PostProcessReplacing(const float* const* inputs, float* const* outputs,
                                      int frames) noexcept;
    void SetOutputMute(bool on) noexcept { output_.SetOutputMute(on); }

    // Reads the instrument's multisound master file and loads every multisound ahead
    // (once per process), so that selecting one later never touches a file.
    virtual void VerifyPCM();
    // Points oscillator osc at multisound index (limited to the count). A multisound
    // whose samples could not be read leaves the oscillator as it was.
    virtual void LoadMultiSound(int index, int osc) noexcept;
    virtual int GetMultiSoundCount() const noexcept {
        return multiSounds_ != nullptr ? multiSounds_->count() : 0;
    }
    const synth::SynthMultiSound* GetMultiSound(int osc) const noexcept;

    // Note side: the note handling's hooks and the voice update.
    virtual void UpdateVoice(int voice, int mode) noexcept;
    void UpdateMG1(int voice) noexcept;
    void UpdateMG2(int voice) noexcept;
    void Arpeggiator() noexcept override;

    // Voice start.
    void SetVoice(VoiceList::Node* node, int start, int vcoMask) noexcept override;
    void SetVoice(int voice, int note, int velocity, int panSlot, float detuneSlot, int start,
                  int vcoMask) noexcept override;
    static float AnalogTableValue(int index) noexcept;

    // State seen by the instrument and by tests.
    // The global rows as Palvio has them (hides the family's).
    static const ParamDesc& GlobalParamDesc(int index) noexcept;
    int SampleRate() const noexcept { return sampleRate_; }
    int PitchBend() const noexcept { return pitchBend_; }
    float PitchBendFloat() const noexcept { return pitchBendFloat_; }
    int BendRange() const noexcept { return bendRange_; }
    int ModulationWheel() const noexcept { return modWheel_; }
    float ModulationWheelFloat() const noexcept { return modWheelFloat_; }
    int ChannelPressure() const noexcept { return channelPressure_; }
    float KeyPressureFloat(int key) const noexcept { return keyPressureFloat_[key & 127]; }
    float MidiSourceValue(int source) const noexcept { return midiSource_[source & 3]; }
    int NrpnValue(int msb, int lsb) const noexcept { return nrpn_[msb % 6][lsb % 8]; }
    int PendingEvents() const noexcept { return events_.Count(); }
    const synth::SynthTempoClock& Clock(int n) const noexcept { return n == 0 ? clock1_ : clock2_; }
    float CommonMgPhase(int n) const noexcept { return n == 0 ? commonMg1Phase_ : commonMg2Phase_; }
    int CurrentVcoKernel() const noexcept { return currentVcoKernel_; }
    // Whether control updates skip what no kernel reads: the PCM steps of analog
    // oscillators and the wave shapes of unheard ones (on by default; off computes every
    // oscillator in full, the reference the skipping must match sample for sample).
    void SetSkipUnheardVcos(bool skip) noexcept { skipUnheardVcos_ = skip; }
    // The kernel family used (0: portable), normally the machine's own.
    void SetVectorType(int type) noexcept { vectorType_ = type; }
    // Whether samples render in runs between control updates and events (on by default;
    // off renders sample by sample, the reference the runs must match).
    void SetRenderInRuns(bool on) noexcept { renderInRuns_ = on; }
    // Whether the control pass skips groups with no lane coming due (on by default; off
    // visits every group every sample, the reference the skipping must match).
    void SetSkipControlPasses(bool on) noexcept { skipControlPasses_ = on; }
    int CurrentNote() const noexcept { return currentNote_; }
    int GlideOriginNote() const noexcept { return glideOriginNote_; }
    const VOICE_PARAM& VoiceGroup(int group) const noexcept { return voiceGroups_[group % kVoiceGroups]; }
    float OutputGain() const noexcept { return output_.gain; }
    const float* SemitonePoleTable() const noexcept { return semitonePole_; }
    float TopPole() const noexcept { return topPole_; }
    const float* SecondCoefficientTable() const noexcept { return secondCoefficient_; }
    const float* ResonanceGainTable() const noexcept { return resonanceGain_; }
    const float* DriveTable() const noexcept { return drive_; }
    const synth::SynthToneTables& ToneTables() const noexcept { return *tables_; }
    const KERNEL_CONTEXT& KernelContext() const noexcept { return kernelContext_; }

protected:
    void ModWheelChanged_() noexcept override;
    void PitchBendChanged_() noexcept override;
    void RestartVoiceMgs_() noexcept override;
    // Runs the oscillator and voice kernels over the groups in use for one sample.
    virtual void RenderVoices_(float& left, float& right) noexcept;
    void BuildRateTables_() noexcept;
    // The lane operations the note handling applies to a voice; a derived tone generator
    // with its own voice store overrides them.
    void ReleaseLane_(int voice) noexcept override;
    void CutLane_(int voice) noexcept override;
    bool LaneSounding_(int voice) const noexcept override {
        return (voiceGroups_[voice / kLanes].activeMask & (1u << (voice % kLanes))) != 0;
    }
    virtual void StartLane_(int voice, int note, int velocity, int panSlot, float detuneSlot, int start,
                            int vcoMask) noexcept;
    int NextRandomTuning_() noexcept override;
    void UpdateLane_(int voice, int o, int mode) noexcept;
    void UpdateFilterEg_(VOICE_PARAM& group, int lane, int voice, int o) noexcept;
    bool UpdateAmpEg_(VOICE_PARAM& group, int lane, int voice, int o) noexcept;
    // True when the amplitude envelope's sustain is 0 and nothing (gate mode, a modulation
    // slot) can raise it: a decay that reached 0 stays there until a new event.
    bool AmpEgCannotRise_() const noexcept;
    void UpdateCommonMGs_() noexcept;
    void EndLane_(int voice) noexcept;
    void PrepareKernelContext_() noexcept;
    // Edge widths and triangle shapes of every active lane from its increment, for the
    // oscillators whose updates skipped them while unheard (the kernel now reads them).
    void CatchUpVcoShapes_() noexcept;
    // PCM steps of VCO k in every active lane from its pitch at the last update.
    void CatchUpPcmSteps_(int k) noexcept;
    // Whether the kernel reads VCO k's waveform even at level 0 (a cross-modulation master).
    bool VcoIsXModSource_(int k) const noexcept {
        const int kernel = currentVcoKernel_;
        return (kernel == 1 || kernel == 2 || kernel == 4 || kernel == 5) && (k == 0 || k == 2);
    }

    // What VCO vco's PCM oscillator plays: its frames (a silent guard frame included) and
    // its zone records. Empty when the VCO has nothing to play. Palvio's is the multisound
    // the VCO selected; a derived tone generator may keep its multisounds elsewhere.
    struct PcmSource {
        const int16_t* pcm = nullptr;
        uint32_t frames = 0;
        const multisound::SampleParameter* zones = nullptr;
        int zoneCount = 0;
    };
    virtual PcmSource VcoPcmSource_(int vco) const noexcept;
    // The PCM sources of the four VCOs, read once per control pass (nothing in a pass
    // changes them): cleared before and after each pass, filled by the first update in it.
    PcmSource passPcmSources_[kVcos] = {};
    bool passPcmSourcesRead_ = false;
    const PcmSource* PassPcmSources_() noexcept;
    // The PCM rows: each oscillator's multisound, by the count of multisounds.
    void SetPcmRow_(int osc, float value) noexcept override;
    const ParamDesc& GlobalRowDesc_(int index) const noexcept override { return GlobalParamDesc(index); }
    // Gains of the oscillator levels and of the noise level (squared) for a "VCF Type".
    virtual float VcoLevelScale_(int filterType) const noexcept;
    virtual float NoiseLevelScale_(int filterType) const noexcept;

    std::string name_ = "Palvio";
    int vectorType_ = 0;
    bool skipUnheardVcos_ = true;
    int currentVcoKernel_ = 0;

    int sampleRate_ = 44100;
    float sampleRateFloat_ = 44100.0f;
    const synth::SynthToneTables* tables_ = nullptr;
    float semitonePole_[129] = {}; // the last entry is topPole_, for interpolation
    float topPole_ = 0.0f;
    float secondCoefficient_[129] = {};
    float resonanceGain_[129] = {};
    float drive_[129] = {};

    std::unique_ptr<VOICE_PARAM[]> voiceGroups_;

    float modWheelFloat_ = 0.0f;
    float pitchBendFloat_ = 0.0f;

    int sampleCounter_ = 0;

    uint16_t randomTuningState_ = 0x6D70; // per instance, so instances never race on it
    int analogCounter_ = 0;

    const synth::SynthMultiSoundBank* multiSounds_ = nullptr;
    const synth::SynthMultiSound* vcoMultiSound_[kVcos] = {};

    synth::SynthOutputStage output_;

    // Control-rate counter of the common MGs and what the kernels read each sample.
    int commonControlCounter_ = 0;
    KERNEL_CONTEXT kernelContext_;
    VOICE_PARAM* groupPointers_[kVoiceGroups] = {};
    // Bit g set for every group g that may have an active lane: set when a lane starts,
    // cleared by the control pass when it finds the group free. The control pass visits
    // these groups only.
    uint32_t groupsInPlay_ = 0;
    // Bit g set for a group in play whose active lanes the control pass found all fallen
    // silent: the kernels leave it out, and its control counters catch up when it wakes.
    uint32_t groupsAsleep_ = 0;
    uint64_t sleptFrom_[kVoiceGroups] = {}; // the first control pass each sleeping group missed
    uint64_t controlPasses_ = 0;             // control passes over the groups so far
    // Brings a sleeping group's control counters up to date and wakes it.
    void WakeGroup_(int group) noexcept;
    // Control passes a group may skip: none of its lanes comes due before then, and nothing
    // else in the pass changes while no event, update or parameter step intervenes. The
    // skipped passes' counter steps are owed and paid when the group is settled: at its
    // next full pass, before anything changes a lane, and at the ends of a block.
    bool skipControlPasses_ = true;
    int controlSkip_[kVoiceGroups] = {};
    int controlOwed_[kVoiceGroups] = {};
    void SettleControl_(int group) noexcept;
    void SettleAllControl_() noexcept;
    // Whole passes in which every group in play was passed by are counted here, not group by
    // group: the least skip of the groups in play (skippingGroups_, of which skippingAsleep_
    // slept) after the last full pass, and the passes counted since. Paid into the groups'
    // skips and debts before anything else reads or changes them.
    int leastControlSkip_ = 0;
    int passesSkipped_ = 0;
    uint32_t skippingGroups_ = 0;
    uint32_t skippingAsleep_ = 0;
    void PaySkippedPasses_() noexcept;
    // The groups the kernels render, in playPointers_.
    VOICE_PARAM* playPointers_[kVoiceGroups] = {};
    // Rendering waits while a sample's control work changes nothing the kernels read, so
    // the samples between control updates and events render in one run (a lone group's
    // run keeps its state in registers). Whatever is about to change a voice group, the
    // render context or the events first renders the samples pending. A derived tone
    // generator that renders its own voices turns this off.
    bool canRenderInRuns_ = true;
    bool renderInRuns_ = true;
    float* renderLeft_ = nullptr;
    float* renderRight_ = nullptr;
    int renderStart_ = 0;   // the first sample pending
    int renderPending_ = 0; // samples whose control work is done and which await rendering
    void FlushRender_() noexcept {
        if (renderPending_ > 0)
            RenderRun_();
    }
    void RenderRun_() noexcept;
    // The groups in play among those in use.
    uint32_t GroupsInPlay_() const noexcept {
        return groupsInPlay_ & (voiceGroupsInUse_ >= kVoiceGroups ? ~0u : (1u << voiceGroupsInUse_) - 1u);
    }
};

} // namespace velmar::sorvik::plugin::palvio
