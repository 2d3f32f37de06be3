#pragma once

// The note handling of the family's four-lane tone generators: the note manager, voice
// allocation and stealing, key-assign modes (poly, unison, chord memory), hold and damper,
// the arpeggiator's keys and clocks, the virtual patches, the event queue, user scales and
// the parameter converters. A tone generator derives from it and keeps its voices: the
// lane operations, voice start, allocation and the event decoding are its hooks (called
// per note or event, never per sample), and its block loop calls TickClocks_ once a sample
// without a virtual call. It also sets the parameter rows, lets go of held voices and steps
// the arpeggiator; the parts of a voice start and update that only name per-lane fields
// are member templates on the tone generator's own voice group type.
//
// `P` names the parts the family shares (PalvioNoteParts: its arpeggiator, chord memory
// and modulation slots). The definitions are in FamilyNoteHandlerImpl.h, instantiated once.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

#include "synth/FamilyLaneControl.h"
#include "synth/FastList.h"
#include "synth/SynthMidiEventQueue.h"
#include "synth/SynthParam.h"
#include "synth/SynthTempoClock.h"

namespace velmar::sorvik::plugin::synth {

struct VOICE_DATA {
    int voice = 0;
    int note = -1;
    int velocity = 0;
    int held = 0;
    int panSlot = 1;         // unison side
    float detuneSlot = 0.0f; // unison offset
};

struct NOTE_DATA {
    int note = -1;
    int velocity = 0;
    int held = 0;
};

template <class P> class FamilyNoteHandler {
public:
    using ArpeggiatorType = typename P::Arpeggiator;
    using ChordMemoryType = typename P::ChordMemory;
    using ModSlotsType = typename P::ModSlots;
    using VoiceList = velmar::ostin::core::FastList<VOICE_DATA>;
    using KeyList = velmar::ostin::core::FastList<NOTE_DATA>;

    static constexpr int kVoices = 128;
    static constexpr int kVoiceGroups = 32;
    static constexpr int kLanes = 4;
    static constexpr int kVcos = 4;
    static constexpr int kProgParams = 109;
    static constexpr int kGlobalParams = 23;

    using ParamDesc = TG_PARAM_DESC<FamilyNoteHandler>;
    using EgStage = FamilyEgStage;
    using enum FamilyEgStage;

    FamilyNoteHandler() = default;
    virtual ~FamilyNoteHandler() = default;
    FamilyNoteHandler(const FamilyNoteHandler&) = delete;
    FamilyNoteHandler& operator=(const FamilyNoteHandler&) = delete;

    virtual void Setup() noexcept = 0;
    // A program or global row from its normalised value (the row's default with
    // `useDefault`); returns the value taken.
    float SetProgParameter(int index, float value, bool useDefault) noexcept;
    float SetGlobalParameter(int index, float value, bool useDefault) noexcept;
    void Resume() noexcept;
    virtual void Suspend() noexcept;
    void SetTempo(float bpm) noexcept;

    void MidiEvents(uint8_t status, uint8_t data1, uint8_t data2, int frame) noexcept;
    // Executes the queued events due by `frame`.
    virtual void DecodeEvents(int frame) noexcept = 0;

    bool SetUserScale(int scale, int key, int cents) noexcept;
    // Read by the editor while the render thread writes them.
    float GetMg1LedStatus() const noexcept { return mg1Led_.load(std::memory_order_relaxed); }
    float GetMg2LedStatus() const noexcept { return mg2Led_.load(std::memory_order_relaxed); }

    // Converters of the parameter table.
    float getVcfKbdTrack(float v) const noexcept;
    float getTempoSyncBaseNote(float v) const noexcept;
    float getTempoSyncTimes(float v) const noexcept;
    virtual float getArpeggiatorRange(float v) const noexcept;
    float getUnisonVoiceNum(float v) const noexcept;
    float getPotCurveA(float v) const noexcept;
    float getMasterTune(float v) const noexcept;
    float getOutputGain(float v) const noexcept;
    float getVcfSr4KbdTrack(float v) const noexcept;
    // The kinds, ranges, defaults and converters of the program and global rows.
    static const ParamDesc& ProgParamDesc(int index) noexcept;
    static const ParamDesc& GlobalParamDesc(int index) noexcept;

    // Note side.
    virtual void NoteOn(int note, int velocity) noexcept;
    virtual void NoteOff(int note) noexcept;
    void NoteManager(int note, int velocity) noexcept;
    void AllSoundOff() noexcept;
    void AllNoteOff() noexcept;
    void ResetMIDIEvents() noexcept;
    void ResetAllControllers() noexcept;
    void ResetVoiceList() noexcept;
    // Releases the voices the damper or hold kept and frees them.
    virtual void HoldOff() noexcept;
    void HoldOffNoteManager() noexcept;
    void CheckVoiceNum(bool force) noexcept;
    void CheckKeyAssignMode() noexcept;
    void CheckArpSwitch() noexcept;
    void CheckExtModSrcDest() noexcept;
    // One step, at every completed MG 2 cycle: ends the previous step's notes and plays
    // the next key by the key assign mode.
    virtual void Arpeggiator() noexcept;
    // The common MGs' LED levels (and sample-and-hold values) from their phases.
    void UpdateCommonMG1() noexcept;
    void UpdateCommonMG2() noexcept;

    // Voice allocation and voice start.
    void AllocVoice(int note, int velocity) noexcept;
    // A free voice for a note: a silent lane first, else the one released longest ago (a
    // playing voice is stolen when none is free).
    VoiceList::Node* AllocOne() noexcept;
    void DeallocVoice(int note) noexcept;
    int DeallocOne(int voice) noexcept;
    virtual void SetVoice(VoiceList::Node* node, int start, int vcoMask) noexcept = 0;
    virtual void SetVoice(int voice, int note, int velocity, int panSlot, float detuneSlot, int start,
                          int vcoMask) noexcept = 0;
    // Tuning offset in semitones of a note by the global scale type and key.
    float TuningOffset(int note) noexcept;

    // State seen by the instrument and by tests.
    const TG_PARAM& ProgParam(int index) const noexcept { return progParams_[index]; }
    const TG_PARAM& GlobalParam(int index) const noexcept { return globalParams_[index]; }
    float Tempo() const noexcept { return tempo_; }
    int Damper() const noexcept { return damper_; }
    float UserScale(int scale, int key) const noexcept { return userScale_[scale % 12][key % 12]; }
    const KeyList& Keys() const noexcept { return keyList_; }
    const VoiceList& FreeVoices() const noexcept { return freeVoiceList_; }
    const VoiceList& PlayingVoices() const noexcept { return playingVoiceList_; }
    int VoicesInUse() const noexcept { return voicesInUse_; }
    int VoiceGroupsInUse() const noexcept { return voiceGroupsInUse_; }
    int UnisonVoices() const noexcept { return unisonVoices_; }
    int Notes() const noexcept { return notes_; }
    // Per-voice modulation sources, indexed by the modulation slots' Source.
    float VoiceSourceValue(int source, int voice) const noexcept {
        return unsigned(source) < unsigned(ModSlotsType::kSources) ? voiceSource_[source][voice & 127] : 0.0f;
    }
    // Modulation slot routing and the destination values of the last voice update.
    const ModSlotsType& ModSlots() const noexcept { return modSlots_; }

    // Arpeggiator and chord memory.
    void ResetArpeggiator() noexcept;
    void ResetArpNoteOnLatch() noexcept;
    // 128 bytes, byte k the velocity of key k in the chord; false for a null pointer.
    bool SetChordMemory(const char* memory) noexcept;
    bool GetChordMemory(char* memory) const noexcept;
    // Takes the keys held now as the chord memory.
    virtual void SetChordMemoryData() noexcept;
    const ArpeggiatorType& Arp() const noexcept { return arp_; }
    const ChordMemoryType& ChordMemory() const noexcept { return chordMemory_; }

protected:
    // Runs one event of the queue.
    virtual void ExecuteEvent_(const MIDI_EVENT& event) noexcept;
    // Where the wheel and the bender (modWheel_, pitchBend_ -8192..8192) reach the sound.
    virtual void ModWheelChanged_() noexcept = 0;
    virtual void PitchBendChanged_() noexcept = 0;
    // A clock restart puts the MGs of the first voice group back to their start.
    virtual void RestartVoiceMgs_() noexcept = 0;
    static std::array<ParamDesc, kProgParams> BuildProgTable_();
    // The global rows, with `outputGainDefault` the default of "Output Gain" (row 14).
    static std::array<ParamDesc, kGlobalParams> BuildGlobalTable_(float outputGainDefault);
    // The clocks, the common MGs' sample-and-hold and the arpeggiator: once a sample.
    void TickClocks_() noexcept;
    int ChordMemoryCount_() const noexcept;
    int NotesForMode_(int mode) const noexcept;
    bool ProgSwitch_(int index) const noexcept { return progParams_[index].intValue != 0; }
    bool Holding_() const noexcept { return damper_ != 0 || hold_ != 0; }
    // The lane operations the note handling applies to a voice.
    virtual void ReleaseLane_(int voice) noexcept = 0;
    virtual void CutLane_(int voice) noexcept = 0;
    virtual bool LaneSounding_(int voice) const noexcept = 0;
    void RepitchPlaying_(int note, int velocity) noexcept;
    void ClearArpKeys_() noexcept;
    void AddArpKey_(int note, int velocity) noexcept;
    virtual int NextRandomTuning_() noexcept = 0;
    // The matrix step of the voice update: rebuilds every destination value of the voice
    // from the slots, the per-voice sources and the "VPatch" intensities.
    void ApplyModSlots_(int voice) noexcept;
    void ReleaseAllPlaying_() noexcept;
    void PlayKey_(int note, int velocity) noexcept;
    void PlayChord_(int key, int velocity) noexcept;
    void ChordKeyUp_(int key) noexcept;

    // How the rows take their values: with clampRowInput_ a normalised input is limited to
    // 0..1 (NaN as 0); with rampRows_ a ramped row aims at its value and reaches it at the
    // control rate, else every row takes its value at once.
    bool clampRowInput_ = false;
    bool rampRows_ = true;
    // The PCM rows select each oscillator's multisound; without PCM they hold step 0.
    virtual void SetPcmRow_(int osc, float value) noexcept;
    // The global rows as the instrument has them.
    virtual const ParamDesc& GlobalRowDesc_(int index) const noexcept { return GlobalParamDesc(index); }

    // The common MGs over `samples` samples: each follows its tempo clock when synced, else
    // runs free; a free MG 2 steps the arpeggiator at every wrap.
    void AdvanceCommonMgs_(int samples, float sr) noexcept;
    // A voice MG (1 or 2) of a lane from its phase (see lane_control::updateVoiceMg).
    template <class Group> void UpdateLaneMg_(int mg, Group& g, int lane, bool clearWrapWhenShaped) noexcept;
    // Both voice MGs of a lane, each read from its phase and then moved on over `samples`
    // samples: a free MG by its "Frequency" row and speed destination (`row(r)`, `dest(d)`),
    // a synced one by `syncedStep(factor, baseNote, times)`, the factor the one its speed
    // destination selects. A wrap flags the sample and hold.
    template <class Group, class Row, class Dest, class Synced>
    void AdvanceLaneMgs_(Group& g, int lane, int samples, float sr, bool clearWrapWhenShaped, Row row,
                         Dest dest, Synced syncedStep) noexcept;

    // Parts of a voice start, on the tone generator's own voice store. The lane gated with
    // its note and velocity (both clamped to 0..127), unison place and key sources.
    template <class Group>
    void GateLaneOf_(Group& group, int voice, int& note, int& velocity, int panSlot,
                     float detuneSlot) noexcept;
    // The note's first voice follows the common MGs (restarted by key sync, when
    // `keySync(mg)` marks the lane); the others copy the first voice's MG phases and values,
    // and `follow(first, firstLane)` what else of it they take. True for the first voice.
    template <class Group, class KeySync, class Follow>
    bool FollowFirstVoiceMgs_(const Group* groups, Group& group, int voice, KeySync keySync,
                              Follow follow) noexcept;
    // The first step of a voice update: the voice's modulation sources, with envelopes, MGs
    // and noise as the previous update left them (`bend` and `wheel` the rows' values).
    template <class Group> void GatherVoiceSources_(int v, const Group& g, float bend, float wheel) noexcept;

    int voicesInUse_ = 32;
    int voiceGroupsInUse_ = 8;
    int totalVoices_ = 32;
    int unisonVoices_ = 1;
    int notes_ = 32;
    int requestedTotal_ = 32;
    int requestedUnison_ = 1;
    int keyAssignMode_ = 3;
    int hold_ = 0;
    VoiceList::Node voiceNodes_[kVoices];
    KeyList::Node keyNodes_[128];
    VoiceList playingVoiceList_;
    VoiceList freeVoiceList_;
    KeyList keyList_;
    KeyList freeKeyList_;
    int currentNote_ = 60;
    int glideOriginNote_ = 60;
    int glideOriginDelay_ = 2205;
    int glideOriginCountdown_ = 0;
    ArpeggiatorType arp_;
    ChordMemoryType chordMemory_;
    float voiceSource_[ModSlotsType::kSources][kVoices] = {};

    TG_PARAM progParams_[kProgParams];
    TG_PARAM globalParams_[kGlobalParams];

    SynthMidiEventQueue events_;
    uint8_t keyPressure_[128] = {};
    float keyPressureFloat_[128] = {};
    int channelPressure_ = 0;
    float channelPressureFloat_ = 0.0f;
    int modWheel_ = 0;
    int pitchBend_ = 0;
    int bendRange_ = 2;
    int damper_ = 0;
    int nrpn_[6][8] = {};
    float midiSource_[4] = {};

    float tempo_ = 120.0f;
    SynthTempoClock clock1_;
    SynthTempoClock clock2_;
    bool mg1ShUpdate_ = false;
    bool mg2ShUpdate_ = false;
    std::atomic<float> mg1Led_ = 0.0f;
    std::atomic<float> mg2Led_ = 0.0f;
    float mg1Held_ = 0.0f;
    float mg2Held_ = 0.0f;
    float commonMg1Phase_ = -1.0f;
    float commonMg2Phase_ = -1.0f;
    // The common MGs' noise registers (a tone generator may seed them otherwise in Setup).
    uint16_t lfsr1_ = 1;
    uint16_t lfsr2_ = 1;

    float userScale_[12][12] = {};

    ModSlotsType modSlots_;
    int chordKey_ = -1; // the key whose chord sounds in "CHORD MEMORY" mode
};

template <class P>
template <class Group>
void FamilyNoteHandler<P>::UpdateLaneMg_(int mg, Group& g, int lane, bool clearWrapWhenShaped) noexcept {
    if (mg == 1)
        lane_control::updateVoiceMg(progParams_[43].intValue, g.mg1Phase[lane], g.mg1ShUpdate[lane],
                                    g.mg1Lfsr[lane], g.mg1Held[lane], g.mg1Unipolar[lane], g.mg1Bipolar[lane],
                                    clearWrapWhenShaped);
    else
        lane_control::updateVoiceMg(progParams_[49].intValue, g.mg2Phase[lane], g.mg2ShUpdate[lane],
                                    g.mg2Lfsr[lane], g.mg2Held[lane], g.mg2Unipolar[lane], g.mg2Bipolar[lane],
                                    clearWrapWhenShaped);
}

template <class P>
template <class Group, class Row, class Dest, class Synced>
void FamilyNoteHandler<P>::AdvanceLaneMgs_(Group& g, int lane, int samples, float sr,
                                           bool clearWrapWhenShaped, Row row, Dest dest,
                                           Synced syncedStep) noexcept {
    auto advance = [&](int mg, float& phase, int& wrapped, int freqRow, int speedDest) {
        UpdateLaneMg_(mg, g, lane, clearWrapWhenShaped);
        // MG 1's rows from 44, MG 2's from 50: frequency, then key sync, tempo sync, base, times.
        const int tempoSyncRow = freqRow + 2;
        const float increment =
            ProgSwitch_(tempoSyncRow)
                ? syncedStep(lane_control::tempoSyncFactor(dest(speedDest)), progParams_[freqRow + 3].value,
                             progParams_[freqRow + 4].value)
                : lane_control::freeMgIncrement(lane_control::clamp01(row(freqRow) + dest(speedDest)),
                                                samples, sr);
        if (lane_control::advancePhase(phase, increment))
            wrapped = 1;
    };
    advance(1, g.mg1Phase[lane], g.mg1ShUpdate[lane], 44, ModSlotsType::kDestMg1Speed);
    advance(2, g.mg2Phase[lane], g.mg2ShUpdate[lane], 50, ModSlotsType::kDestMg2Speed);
}

template <class P>
template <class Group>
void FamilyNoteHandler<P>::GateLaneOf_(Group& group, int voice, int& note, int& velocity, int panSlot,
                                       float detuneSlot) noexcept {
    note = std::clamp(note, 0, 127);
    velocity = std::clamp(velocity, 0, 127);
    const int lane = voice % kLanes;
    group.activeMask |= 1u << lane;
    group.gate[lane] = 1;
    group.note[lane] = note;
    group.velocity[lane] = velocity;
    group.panSlot[lane] = panSlot;
    group.detuneSlot[lane] = detuneSlot;
    voiceSource_[ModSlotsType::kSrcVelocity][voice] = float(velocity) / 127.0f;
    voiceSource_[ModSlotsType::kSrcVelocityBipolar][voice] = float(velocity - 64) / 63.0f;
    voiceSource_[ModSlotsType::kSrcKeyTrack][voice] = float(note) / 128.0f;
    voiceSource_[ModSlotsType::kSrcKeyTrackBipolar][voice] = float(note - 64) / 64.0f;
}

template <class P>
template <class Group, class KeySync, class Follow>
bool FamilyNoteHandler<P>::FollowFirstVoiceMgs_(const Group* groups, Group& group, int voice, KeySync keySync,
                                                Follow follow) noexcept {
    const int lane = voice % kLanes;
    const typename VoiceList::Node* head = playingVoiceList_.head();
    if (head == nullptr || head->data.voice == voice) {
        if (ProgSwitch_(45)) {
            commonMg1Phase_ = -1.0f;
            mg1ShUpdate_ = true;
            UpdateCommonMG1();
            keySync(1);
        }
        group.mg1Phase[lane] = commonMg1Phase_;
        if (ProgSwitch_(51)) {
            commonMg2Phase_ = -1.0f;
            mg2ShUpdate_ = true;
            UpdateCommonMG2();
            keySync(2);
        }
        group.mg2Phase[lane] = commonMg2Phase_;
        return true;
    }
    const Group& h = groups[head->data.voice / kLanes];
    const int hl = head->data.voice % kLanes;
    group.mg1Phase[lane] = h.mg1Phase[hl];
    group.mg2Phase[lane] = h.mg2Phase[hl];
    group.mg1Unipolar[lane] = h.mg1Unipolar[hl];
    group.mg1Bipolar[lane] = h.mg1Bipolar[hl];
    group.mg2Unipolar[lane] = h.mg2Unipolar[hl];
    group.mg2Bipolar[lane] = h.mg2Bipolar[hl];
    follow(h, hl);
    return false;
}

template <class P>
template <class Group>
void FamilyNoteHandler<P>::GatherVoiceSources_(int v, const Group& g, float bend, float wheel) noexcept {
    using Slots = ModSlotsType;
    const int lane = v % kLanes;
    const int note = std::clamp(g.note[lane], 0, 127);
    const float pressure = lane_control::clamp01(keyPressureFloat_[note] + channelPressureFloat_);
    voiceSource_[Slots::kSrcPressure][v] = pressure;
    voiceSource_[Slots::kSrcPressureBipolar][v] = 2.0f * pressure - 1.0f;
    voiceSource_[Slots::kSrcPitchBend][v] = 2.0f * bend - 1.0f;
    voiceSource_[Slots::kSrcModWheel][v] = wheel;
    voiceSource_[Slots::kSrcModWheelBipolar][v] = 2.0f * wheel - 1.0f;
    for (int n = 0; n < 4; ++n)
        voiceSource_[Slots::kSrcMidi1 + n][v] = midiSource_[n];
    voiceSource_[Slots::kSrcVcfEg][v] = g.filterEgLevel[lane];
    voiceSource_[Slots::kSrcVcfEgBipolar][v] = g.filterEgDiff[lane];
    voiceSource_[Slots::kSrcVcaEg][v] = g.ampEgLevel[lane];
    voiceSource_[Slots::kSrcVcaEgBipolar][v] = g.ampEgDiff[lane];
    voiceSource_[Slots::kSrcMg1][v] = g.mg1Unipolar[lane];
    voiceSource_[Slots::kSrcMg1Bipolar][v] = g.mg1Bipolar[lane];
    voiceSource_[Slots::kSrcMg2][v] = g.mg2Unipolar[lane];
    voiceSource_[Slots::kSrcMg2Bipolar][v] = g.mg2Bipolar[lane];
    voiceSource_[Slots::kSrcNoise][v] = g.noiseSample[lane];
}

} // namespace velmar::sorvik::plugin::synth
