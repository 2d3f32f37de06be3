#pragma once

// The Varnel tone generator: 128 voices of four VCOs played from band-limited wavetables
// whose pitch moves continuously (every pitch is a float in semitones, resolved to 1/128
// semitone), with noise, six filter types, two envelope generators, two modulation
// generators, eight virtual patches, an arpeggiator and a soft-clipping output stage.
// Voices are held in 32 groups of four lanes; the per-sample kernels run over the groups
// in use. Everything but construction and SetSampleRate runs on the render thread.

#include "VarnelAUv3/VarnelTables.h"
#include "VarnelAUv3/VarnelVoice.h"
#include "synth/FastList.h"
#include "synth/Lane4.h"
#include "synth/SynthOutputStage.h"

#include <array>
#include <bit>
#include <cstdint>
#include <memory>

namespace velmar::quenrel {

class VASmoothPitchTG {
public:
    static constexpr int kProgParams = 109;
    static constexpr int kGlobalParams = 23;
    static constexpr int kEventQueueSize = 1024;
    static constexpr int kSources = 22;
    static constexpr int kDestinations = 36; // 0 is No Assign
    static constexpr int kPatchSources = 160;
    static constexpr int kPatches = 8;

    enum VcfType { LPF12 = 0, LPF24, HPF, BPF, SR4, VQ40 };
    enum KeyAssign { kChordMemory = 0, kUnison, kOriginalPoly, kPoly };
    enum EgState { kAttack = 0, kDecay = 1, kRelease = 3, kKill = 4, kSteal = 5, kIdle = 6 };
    // Terms of the control update made once for the program where no patch writes them (below).
    enum ControlTerm {
        kMg1Rate, kMg2Rate, kVcfSustainTerm, kVcfAttackTime, kVcfDecayTime, kVcfReleaseTime, kVcaSustainTerm,
        kVcaAttackTime, kVcaDecayTime, kVcaReleaseTime, kGlideTime, kLevelTerm1, kLevelTerm2, kLevelTerm3,
        kLevelTerm4, kNoiseTerm, kControlTerms
    };
    using OscKernel = void (VASmoothPitchTG::*)(int groups, VOICE_PARAM* const* voices) noexcept;

    struct TG_PARAM {
        float increment = 0.0f;
        float value = 0.0f;
        float target = 0.0f;
        int32_t intValue = 0;
        int32_t smoothed = 0;
        int32_t changed = 0;
    };

    struct MIDI_EVENT {
        int32_t offset = 0;
        int32_t spare = 0;
        int32_t kind = 0;
        int32_t data[3]{};
    };

    struct KeyNode {
        int32_t note = -1;
        int32_t velocity = 0;
        int32_t held = 0;
    };
    struct SlotNode {
        int32_t slot = 0;
        int32_t note = -1;
        int32_t velocity = 0;
        int32_t held = 0;
    };
    struct VoiceNode {
        int32_t index = 0;
        int32_t note = -1;
        int32_t velocity = 0;
        int32_t held = 0;
        int32_t triggerWord = 1;
        float unisonOffset = 0.0f;
    };
    using KEY_LIST = ostin::core::FastList<KeyNode>::Node;
    using ORGPOLY_LIST = ostin::core::FastList<SlotNode>::Node;
    using VOICE_LIST = ostin::core::FastList<VoiceNode>::Node;

    VASmoothPitchTG();
    ~VASmoothPitchTG();
    VASmoothPitchTG(const VASmoothPitchTG&) = delete;
    VASmoothPitchTG& operator=(const VASmoothPitchTG&) = delete;

    // Parameters: normalised values, or the table default when `useDefault` is set.
    void SetProgParameter(int index, float value, bool useDefault = false) noexcept;
    void SetGlobalParameter(int index, float value, bool useDefault = false) noexcept;
    const TG_PARAM& ProgParam(int index) const noexcept { return progParams_[index]; }
    const TG_PARAM& GlobalParam(int index) const noexcept { return globalParams_[index]; }

    // Selects the rate's tables, building them on first use, and resets every voice.
    void SetSampleRate(float sampleRate);
    const VarnelRateTables& Tables() const noexcept { return *tables_; }
    void SetOutputMute(bool mute) noexcept { output_.SetOutputMute(mute); }
    // Host tempo in BPM, clamped to 20..400.
    void SetTempo(float bpm) noexcept;

    void Setup() noexcept;
    void Resume() noexcept;
    void Suspend() noexcept {}

    // Renders the dry voice sum of `frames` frames (at most what the caller's buffers hold).
    void ProcessReplacing(float** inputs, float** outputs, int frames) noexcept;
    // Master gain, mute fade and soft clip after the effects: the shared output stage, so a
    // level change ramps over a fixed number of frames whatever the block size.
    void PostProcessReplacing(float** inputs, float** outputs, int frames) noexcept;

    bool SetUserScale(int scale, int key, int cents) noexcept;
    float GetMg1LedStatus() const noexcept { return commonMg_[0].led; }
    float GetMg2LedStatus() const noexcept { return commonMg_[1].led; }

    // Note side.
    void MidiEvents(uint8_t status, uint8_t data1, uint8_t data2, int offset) noexcept;
    void DecodeEvents(int sampleIndex) noexcept;
    void NoteOn(int note, int velocity) noexcept;
    void NoteOff(int note) noexcept;
    bool SetChordMemory(const char* bytes) noexcept;
    bool GetChordMemory(char* bytes) const noexcept;
    void SetChordMemoryData() noexcept;
    void AllNoteOff() noexcept;
    void AllSoundOff() noexcept;
    void ResetAllControllers() noexcept;
    void ResetMIDIEvents() noexcept;
    void ResetVoiceList() noexcept;
    void CheckVoiceNum(bool force) noexcept;
    void CheckKeyAssignMode() noexcept;

    // Arpeggiator.
    void Arpeggiator() noexcept;
    void CheckArpSwitch() noexcept;
    void ResetArpeggiator() noexcept;
    void ResetArpNoteOnLatch() noexcept;

    // Oscillator kernels, one sample for every active lane of the first `groups` groups;
    // each writes the voice's oscillator mix. Every mode plays the wavetables.
    void Vco(int groups, VOICE_PARAM* const* voices) noexcept;
    void VcoXModDouble(int groups, VOICE_PARAM* const* voices) noexcept;
    void VcoSyncXModDouble(int groups, VOICE_PARAM* const* voices) noexcept;
    void VcoSyncDouble(int groups, VOICE_PARAM* const* voices) noexcept;
    void VcoXModSingle(int groups, VOICE_PARAM* const* voices) noexcept;
    void VcoSyncXModSingle(int groups, VOICE_PARAM* const* voices) noexcept;
    void VcoSyncSingle(int groups, VOICE_PARAM* const* voices) noexcept;
    void VcoVPMDouble(int groups, VOICE_PARAM* const* voices) noexcept;

    // Voice kernel: ramps, noise, drive, the selected filter, amp and pan; sums all active
    // voices into one stereo sample.
    void TG(int groups, VOICE_PARAM* const* voices, float& left, float& right) noexcept;
    // The same written once for four lanes (synth/Lane4.h), used where vector code runs.
    void TGVector(int groups, VOICE_PARAM* const* voices, float& left, float& right) noexcept;
    // The four-lane oscillator kernel of mode 0..8: the same state and mix as the portable
    // kernel of that mode, except that an oscillator at level 0 in every active lane skips
    // its table reads (its phase still moves), which can turn a zero mix's sign.
    void OscillatorsVector(int mode, int groups, VOICE_PARAM* const* voices) noexcept;
    // The four-lane oscillators of `mode` and voice kernel as one pass per group: the result
    // of OscillatorsVector followed by TGVector.
    void VcoTGVector(int mode, int groups, VOICE_PARAM* const* voices, float& left, float& right) noexcept;
    // The one-pass kernel over `frames` samples, group by group (each sample's groups still
    // added in ascending order): the result of VcoTGVector sample after sample.
    void VcoTGVectorRun(int mode, int groups, VOICE_PARAM* const* voices, int frames, float* left,
                        float* right) noexcept;
    // Whether the render loop runs the four-lane kernels on this processor.
    static bool UsesVectorKernels() noexcept;
    // Whether the one-pass kernels take the groups in pairs on AVX2 on this processor.
    static bool UsesAvx2Kernels() noexcept;

    // Block output stage: gain ramp from `gain` by `gainStep` per frame and the soft clip.
    static void PostProcessReplacingCPP(const float* const* in, float* const* out, int frames, float gain,
                                        float gainStep) noexcept;
    static float SoftClip(float y) noexcept;

    // The oscillator kernel of mode 0..8.
    static OscKernel OscillatorKernel(int mode) noexcept;

    // Per-voice control update: every due voice (index < 0) or one voice at once (init).
    void UpdateVoice(int voice, int init) noexcept;
    void CheckExtModSrcDest() noexcept;

    int vcfType = LPF12;

    // Rendering in runs (the samples between control work that changes a voice group, see
    // FlushRender_) or sample by sample; the output is the same. For tests.
    void SetRenderInRuns(bool on) noexcept { renderInRuns_ = on; }
    // Passing by groups with no control update due (see controlSkip_) or visiting every
    // group every sample; the output is the same. For tests.
    void SetSkipControlPasses(bool on) noexcept { skipControlPasses_ = on; }
    // Taking the program's control terms made once and keeping a held pitch's increment, or
    // making them at every control update; the output is the same. For tests.
    void SetControlShortcuts(bool on) noexcept { controlShortcuts_ = on; }
    // The four-lane kernels (on processors that have them) or the portable ones. For tests.
    void SetVectorKernels(bool on) noexcept { vectorKernels_ = on && UsesVectorKernels(); }
    // The paired AVX2 kernels (where the processor has them) or the four-lane ones. For tests.
    void SetAvx2Kernels(bool on) noexcept { avx2Kernels_ = on && UsesAvx2Kernels(); }
    static constexpr int kMaxRun = 128;

    VOICE_PARAM* const* Groups() noexcept { return groups_.data(); }
    int ActiveGroups() const noexcept { return voiceGroups_; }
    int ActiveVoiceCount() const noexcept { return static_cast<int>(activeVoices_.count()); }
    int PoolSize() const noexcept { return poolSize_; }
    int Keys() const noexcept { return keys_; }
    int LastNote() const noexcept { return lastNote_; }
    float PitchBend() const noexcept { return pitchBendValue_; }
    int BendRange() const noexcept { return bendRange_; }

private:
    struct CommonMg {
        float phase = -1.0f;
        float led = 0.0f;
        float held = 0.0f;
        uint32_t noise = 0x6d70;
        int32_t stepFlag = 1;
        double tempoAccumulator = 0.0;
        double tempoPeriod = 1.0;
    };
    struct Patch {
        int sourceIndex = -1;
        int destIndex = -1;
        const float* primary = nullptr;
        const float* secondary = nullptr;
        float* dest = nullptr;
    };

    int prog(int index) const noexcept { return progParams_[index].intValue; }
    float progValue(int index) const noexcept { return progParams_[index].value; }
    int global(int index) const noexcept { return globalParams_[index].intValue; }
    VOICE_PARAM& groupOf(int voice) noexcept { return *groups_[static_cast<size_t>(voice / kLanes)]; }

    // Note side.
    void NoteManager(int note, int velocity) noexcept;
    void AllocVoice(int note, int velocity) noexcept;
    void AllocVoiceOrgPoly(int note, int velocity, bool force) noexcept;
    void AllocVoiceChord(int note, int velocity, bool force) noexcept;
    VOICE_LIST* AllocOne() noexcept;
    void DeallocVoice(int note) noexcept;
    void DeallocVoiceOrgPoly(int note) noexcept;
    int DeallocOne(int voice) noexcept;
    void ResetVoiceOrgPoly(int mask) noexcept;
    void SetVoice(VOICE_LIST* voice, bool trigger, int mask) noexcept;
    void SetVoice(int voice, int note, int velocity, int triggerWord, float unisonOffset, bool trigger,
                  int mask) noexcept;
    void StartVoice(int voice, int note, int velocity, int triggerWord, float unisonOffset, bool trigger, int mask,
                    bool resetVq40) noexcept;
    void HoldOff() noexcept;
    void HoldOffOrgPoly() noexcept;
    void HoldOffNoteManager() noexcept;
    void ReleaseAll() noexcept;
    void ReleaseVoice(int voice) noexcept;
    void KillVoice(int voice) noexcept;
    bool VoiceSounding(int voice) const noexcept;
    void ApplyEvent(const MIDI_EVENT& event) noexcept;
    void StartLastNoteCountdown(int note) noexcept;
    void RepitchAll(int note, int velocity) noexcept;
    float TuningOffset(int note) noexcept;
    void ReleaseHeld() noexcept;
    void PlayChord(int note, int velocity) noexcept;
    void ArpKeyDown(int note, int velocity) noexcept;
    void ArpKeyUp(int note) noexcept;
    void ArpReleaseAll() noexcept;
    void ComputeVoiceCounts() noexcept;

    // Renders the samples whose control work is done and not yet rendered; called before
    // anything changes what the kernels read (an event, an arpeggiator step, a lane's
    // control update) and at the end of the block.
    void FlushRender_() noexcept;

    // Control passes over groups none of whose lanes comes due: after a group's pass,
    // controlSkip_ counts the passes before its first lane's counter reaches the sample rate,
    // and the counter steps of the passes skipped are owed (controlOwed_). They are paid at
    // the group's next pass and settled (paid, the counts dropped) before every event and
    // arpeggiator step and at both ends of a block, so counters read elsewhere are exact.
    velmar::sorvik::plugin::synth::lane4::M4 CountingLanes_(int group) const noexcept;
    void PayControlOwed_(int group) noexcept;
    void SettleControl_() noexcept;
    // Passes in which no group has a lane due are only counted (passesSkipped_, up to the
    // passSkip_ found by the last full pass) and charged to every group visited at the next
    // full pass or settling.
    void ApplySkippedPasses_() noexcept;

    // Control update.
    void UpdateOneVoice(int voice, int dt, int init) noexcept;
    void UpdateMG(int which, VOICE_PARAM& g, int lane) noexcept;
    // `rate` is the free-running speed term (ControlTerm kMg1Rate or kMg2Rate).
    // Defined beside the control update, its only caller.
    [[gnu::always_inline]] inline void AdvanceMG(int which, VOICE_PARAM& g, int lane, float speedDest, float rate,
                                                 int dt) noexcept;

    // Terms of the control update that depend on the program, the rate and some
    // destinations only. Where no patch writes those destinations (so they hold 0) the
    // update takes the value made once for the program (controlTerms_); otherwise it makes
    // the term from the voice's destinations, by the same expression.
    template <class Dest>
    float MakeControlTerm_(int term, Dest dest) const noexcept;
    // The terms that want remaking: after a program or rate change, or a patch's new destination.
    void MakeControlTerms_() noexcept;
    std::array<float, kControlTerms> controlTerms_{};
    uint64_t patchedDests_ = 0; // bit d: some patch writes destination d
    bool controlTermsStale_ = true;
    bool controlShortcuts_ = true;
    void UpdateCommonMG(int which, int dt) noexcept;

    std::shared_ptr<const VarnelRateTables> tables_;
    std::array<VOICE_PARAM*, kVoiceGroups> groups_{};
    OscKernel currentKernel_ = &VASmoothPitchTG::Vco;
    bool vectorKernels_ = false;
    bool avx2Kernels_ = UsesAvx2Kernels();
    bool renderInRuns_ = true;
    bool skipControlPasses_ = true;
    float* const* runOutputs_ = nullptr;
    int runStart_ = 0;
    int runEnd_ = 0;
    int oscMode_ = 0;

    float sampleRate_ = 44100.0f;
    int sampleRateInt_ = 44100;
    float controlRatio_ = 1500.0f / 44100.0f;
    float tempo_ = 120.0f;

    std::array<TG_PARAM, kProgParams> progParams_{};
    std::array<TG_PARAM, kGlobalParams> globalParams_{};

    // MIDI state.
    std::array<MIDI_EVENT, kEventQueueSize> events_{};
    int eventRead_ = 0;
    int eventWrite_ = 0;
    int eventCount_ = 0;
    uint8_t receiveChannel_ = 255;
    int modWheelByte_ = 0;
    float modWheel_ = 0.0f;
    int damper_ = 0;
    int pitchBend_ = 0;
    float pitchBendValue_ = 0.0f;
    int bendRange_ = 2;
    int channelPressureByte_ = 0;
    float channelPressure_ = 0.0f;
    std::array<uint8_t, 128> polyPressureByte_{};
    std::array<float, 128> polyPressure_{};
    int rpnMode_ = -1;
    int rpnMsb_ = 127;
    int rpnLsb_ = 127;
    int nrpnMsb_ = 0;
    int nrpnLsb_ = 0;
    int nrpn_[6][8]{};
    std::array<float, 4> midiSource_{};

    // Key list, ORIGINAL POLY slots and the voice pool.
    std::array<KEY_LIST, 128> keyNodes_{};
    ostin::core::FastList<KeyNode> activeKeys_;
    ostin::core::FastList<KeyNode> freeKeys_;
    std::array<ORGPOLY_LIST, 4> slotNodes_{};
    ostin::core::FastList<SlotNode> activeSlots_;
    ostin::core::FastList<SlotNode> freeSlots_;
    std::array<VOICE_LIST, kVoices> voiceNodes_{};
    ostin::core::FastList<VoiceNode> activeVoices_;
    ostin::core::FastList<VoiceNode> freeVoices_;
    int lastNote_ = 60;
    int glideOrigin_ = 60;
    int lastNoteDelay_ = 2205;
    int lastNoteCountdown_ = 0;
    int keyAssignMode_ = kPoly;
    int hold_ = 0;
    int totalVoices_ = 32;
    int unison_ = 1;
    int keys_ = 32;
    int poolSize_ = 32;
    int voiceGroups_ = 8;
    // Bit g is set while group g may have an active lane: set as a lane of it starts,
    // cleared when its last lane ends. The control pass and the kernels visit only these
    // groups, in ascending order, so an idle pool costs nothing per sample.
    uint32_t groupsInPlay_ = 0;
    std::array<VOICE_PARAM*, kVoiceGroups> playingGroups_{};
    std::array<int32_t, kVoiceGroups> controlSkip_{};
    std::array<int32_t, kVoiceGroups> controlOwed_{};
    int32_t passSkip_ = 0;
    int32_t passesSkipped_ = 0;
    // The first group from `from` on whose bit is set; kVoiceGroups when there is none.
    int NextGroupInPlay_(int from) const noexcept
    {
        const uint32_t rest = from < kVoiceGroups ? groupsInPlay_ & (~0u << from) : 0u;
        return rest != 0 ? std::countr_zero(rest) : kVoiceGroups;
    }
    int appliedTotal_ = -1;
    int appliedUnison_ = -1;
    int levelHoldTicks_ = 75;
    uint32_t randomTuning_ = 28016;
    int analogIndex_ = 0;

    // Chord memory.
    std::array<int32_t, 128> chordMirror_{};
    std::array<std::array<int32_t, 2>, 128> chord_{};
    int chordSize_ = 0;

    // Arpeggiator.
    std::array<int32_t, 128> arpHeld_{};
    int arpHeldCount_ = 0;
    std::array<int32_t, 128> arpLatched_{};
    int arpLatchedCount_ = 0;
    int arpPosition_ = 0;
    int arpLastKey_ = 0;
    int arpOctave_ = 1;
    int arpDirection_ = 0;
    uint32_t arpRandom_ = 28016;
    int arpOn_ = 0;
    int arpLatch_ = 0;
    int appliedHold_ = 0;

    // Modulation sources (per voice), destinations, patches.
    std::array<std::array<float, kVoices>, kSources> sources_{};
    std::array<std::array<float, kVoices>, kDestinations> dests_{};
    std::array<Patch, kPatches> patches_{};
    // The patches that write a destination, in order: the ones with a source (their program
    // amount index beside them) and every destination they clear first. Made from patches_
    // whenever it changes, so the control update visits only these.
    struct ActivePatch {
        const float* primary;
        const float* secondary;
        float* dest;
        int amount;
    };
    std::array<ActivePatch, kPatches> activePatches_{};
    int activePatchCount_ = 0;
    std::array<float*, kPatches> patchDests_{};
    int patchDestCount_ = 0;

    // Common MGs and their clocks.
    std::array<CommonMg, 2> commonMg_{};
    int commonTick_ = 0;
    int mg1Restart_ = 0;
    int arpRestart_ = 0;

    // Output stage.
    velmar::sorvik::plugin::synth::SynthOutputStage output_;

    std::array<std::array<float, 12>, 12> userScale_{};
};

} // namespace velmar::quenrel
