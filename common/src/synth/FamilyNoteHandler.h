#pragma once

// The note handling of the family's four-lane tone generators: the note manager, voice
// allocation and stealing, key-assign modes (poly, unison, chord memory), hold and damper,
// the arpeggiator's keys and clocks, the virtual patches, the event queue, user scales and
// the parameter converters. A tone generator derives from it and keeps its voices: the
// lane operations, voice start, allocation and the event decoding are its hooks (called
// per note or event, never per sample), and its block loop calls TickClocks_ once a sample
// without a virtual call.
//
// `P` names the parts the family shares (PalvioNoteParts: its arpeggiator, chord memory
// and modulation slots). The definitions are in FamilyNoteHandlerImpl.h, instantiated once.

#include <array>
#include <atomic>
#include <cstdint>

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

    FamilyNoteHandler() = default;
    virtual ~FamilyNoteHandler() = default;
    FamilyNoteHandler(const FamilyNoteHandler&) = delete;
    FamilyNoteHandler& operator=(const FamilyNoteHandler&) = delete;

    virtual void Setup() noexcept = 0;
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
    virtual void HoldOff() noexcept = 0;
    void HoldOffNoteManager() noexcept;
    void CheckVoiceNum(bool force) noexcept;
    void CheckKeyAssignMode() noexcept;
    void CheckArpSwitch() noexcept;
    void CheckExtModSrcDest() noexcept;
    virtual void Arpeggiator() noexcept = 0;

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

} // namespace velmar::sorvik::plugin::synth
