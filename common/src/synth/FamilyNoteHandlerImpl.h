#pragma once

// The definitions of FamilyNoteHandler, instantiated once in PalvioTG.cpp for the family's
// parts (`template class synth::FamilyNoteHandler<palvio::PalvioNoteParts>;`).

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "plugin/CParameter.h"
#include "synth/FamilyNoteHandler.h"

namespace velmar::sorvik::plugin::synth {

// Program rows and key-assign modes the note handling reads by number.
namespace family_notes {

inline constexpr int kTriggerModeRow = 56;
inline constexpr int kArpSwitchRow = 62;
inline constexpr int kArpLatchRow = 63;
inline constexpr int kArpRangeRow = 60;
inline constexpr int kArpModeRow = 61;
inline constexpr int kDamperRow = 108;
inline constexpr int kPcmRow = 97; // the four oscillators' multisounds from here
inline constexpr int kHoldRow = 59;
inline constexpr int kAllVcos = 15;
inline constexpr int kModeChordMemory = 0;
inline constexpr int kModeUnison = 1;
inline constexpr int kModeOriginalPoly = 2;
inline constexpr int kModePoly = 3;

// Rows of the parameter tables.
template <class Desc> Desc integer(int steps, float min = 0.0f) {
    Desc d;
    d.kind = kTGParamInteger;
    d.steps = steps;
    d.min = min;
    d.max = min + float(steps - 1);
    return d;
}

template <class Desc> Desc floating(int kind, float min, float max) {
    Desc d;
    d.kind = kind;
    d.min = min;
    d.max = max;
    return d;
}

template <class Desc, class Owner> Desc converted(int kind, float (Owner::*converter)(float) const) {
    Desc d;
    d.kind = kind;
    d.converter = converter;
    return d;
}

} // namespace family_notes

using namespace family_notes;

template <class P> auto FamilyNoteHandler<P>::BuildProgTable_() -> std::array<ParamDesc, kProgParams> {
    using Desc = ParamDesc;
    std::array<Desc, kProgParams> t{};
    auto set = [&](std::initializer_list<int> rows, const Desc& d) {
        for (int r : rows)
            t[size_t(r)] = d;
    };
    set({1, 5, 9, 13}, integer<Desc>(5));
    set({2, 6, 10, 14, 18}, integer<Desc>(49, -24));
    set({19, 36, 38, 40, 41, 45, 46, 51, 52, 56, 57, 59, 62, 63, 107}, integer<Desc>(2));
    set({20}, integer<Desc>(3));
    set({37, 58, 61}, integer<Desc>(4));
    set({43, 49}, integer<Desc>(5));
    for (int r = 64; r <= 71; ++r)
        t[size_t(r)] = integer<Desc>(160);
    for (int r = 72; r <= 79; ++r)
        t[size_t(r)] = integer<Desc>(36);
    set({88}, integer<Desc>(128, 1));
    set({97, 98, 99, 100}, integer<Desc>(101));
    set({101}, integer<Desc>(6));
    set({103}, integer<Desc>(3));
    set({108}, integer<Desc>(128));
    set({60}, converted<Desc>(kTGParamInteger, &FamilyNoteHandler::getArpeggiatorRange));
    set({89}, converted<Desc>(kTGParamInteger, &FamilyNoteHandler::getUnisonVoiceNum));

    set({0, 4, 8, 12}, floating<Desc>(kTGParamFloat, -1, 1));
    set({16, 17, 21, 28, 29, 31, 32, 33, 35, 39, 42, 44, 50, 90, 91, 92, 102, 105, 106},
        floating<Desc>(kTGParamFloat, 0, 1));
    set({55}, floating<Desc>(kTGParamFloat, 0, 24));
    for (int r = 80; r <= 87; ++r)
        t[size_t(r)] = floating<Desc>(kTGParamFloat, -1, 1);
    set({95}, floating<Desc>(kTGParamFloat, -1, 1));
    set({27}, converted<Desc>(kTGParamFloat, &FamilyNoteHandler::getVcfKbdTrack));
    set({47, 53}, converted<Desc>(kTGParamFloat, &FamilyNoteHandler::getTempoSyncBaseNote));
    set({48, 54}, converted<Desc>(kTGParamFloat, &FamilyNoteHandler::getTempoSyncTimes));
    set({96}, converted<Desc>(kTGParamFloat, &FamilyNoteHandler::getPotCurveA));
    set({104}, converted<Desc>(kTGParamFloat, &FamilyNoteHandler::getVcfSr4KbdTrack));

    set({3, 7, 11, 15, 22, 23, 24, 25, 30, 34}, floating<Desc>(kTGParamRamped, 0, 1));
    set({26, 93}, floating<Desc>(kTGParamRamped, -1, 1));
    set({94}, converted<Desc>(kTGParamRamped, &FamilyNoteHandler::getPotCurveA));

    auto def = [&](std::initializer_list<int> rows, float value) {
        for (int r : rows)
            t[size_t(r)].def = value;
    };
    def({5, 9, 13, 3, 7, 11, 15, 24, 30, 34, 91, 38, 57}, 1.0f);
    def({17, 44, 50, 90}, 0.25f);
    def({21, 22, 105}, 0.5f);
    def({37, 55}, 2.0f);
    def({58}, 3.0f);
    def({88}, 32.0f);
    return t;
}

template <class P>
auto FamilyNoteHandler<P>::BuildGlobalTable_(float outputGainDefault)
    -> std::array<ParamDesc, kGlobalParams> {
    using Desc = ParamDesc;
    std::array<Desc, kGlobalParams> t{};
    t[0] = converted<Desc>(kTGParamFloat, &FamilyNoteHandler::getMasterTune);
    t[1] = integer<Desc>(16);
    t[2] = integer<Desc>(12);
    for (int r = 3; r <= 5; ++r) {
        t[size_t(r)] = integer<Desc>(2);
        t[size_t(r)].def = 1.0f;
    }
    for (int r = 6; r <= 9; ++r) {
        t[size_t(r)] = integer<Desc>(97, -1);
        t[size_t(r)].def = -1.0f;
    }
    for (int r = 10; r <= 13; ++r)
        t[size_t(r)] = integer<Desc>(2);
    t[14] = converted<Desc>(kTGParamFloat, &FamilyNoteHandler::getOutputGain);
    t[14].def = outputGainDefault;
    for (int r = 15; r < kGlobalParams; ++r)
        t[size_t(r)] = integer<Desc>(0);
    return t;
}

template <class P> auto FamilyNoteHandler<P>::ProgParamDesc(int index) noexcept -> const ParamDesc& {
    static const auto table = BuildProgTable_();
    return table[size_t(std::clamp(index, 0, kProgParams - 1))];
}

template <class P> auto FamilyNoteHandler<P>::GlobalParamDesc(int index) noexcept -> const ParamDesc& {
    static const auto table = BuildGlobalTable_(0.0f);
    return table[size_t(std::clamp(index, 0, kGlobalParams - 1))];
}

template <class P> float FamilyNoteHandler<P>::getVcfSr4KbdTrack(float v) const noexcept {
    if (v > 0.665f && v < 0.667f)
        return 1.0f;
    return 1.5f * v;
}

template <class P> float FamilyNoteHandler<P>::getVcfKbdTrack(float v) const noexcept {
    return 4.0f * v - 2.0f;
}

template <class P> float FamilyNoteHandler<P>::getTempoSyncBaseNote(float v) const noexcept {
    static constexpr float kBaseNotes[] = {96, 48, 36, 24, 16, 12, 8, 6, 4, 3};
    const int index = CParameter::QuantizeToInt(v, 10, 0);
    return index >= 0 && index < 10 ? kBaseNotes[index] : 24.0f;
}

template <class P> float FamilyNoteHandler<P>::getTempoSyncTimes(float v) const noexcept {
    const int index = CParameter::QuantizeToInt(v, 16, 0) - 1;
    return index >= 0 && index <= 14 ? float(15 - index) : 16.0f;
}

template <class P> float FamilyNoteHandler<P>::getArpeggiatorRange(float v) const noexcept {
    static constexpr float kOctaves[] = {1, 2, 6};
    const int index = CParameter::QuantizeToInt(v, 3, 0);
    return index >= 0 && index < 3 ? kOctaves[index] : 0.0f;
}

template <class P> float FamilyNoteHandler<P>::getUnisonVoiceNum(float v) const noexcept {
    return float(std::min(CParameter::QuantizeToInt(v, 16, 1), totalVoices_));
}

template <class P> float FamilyNoteHandler<P>::getPotCurveA(float v) const noexcept {
    return v * v;
}

template <class P> float FamilyNoteHandler<P>::getMasterTune(float v) const noexcept {
    return std::log(v * 0.090909086f + 0.95454544f) * 17.31234f;
}

template <class P> float FamilyNoteHandler<P>::getOutputGain(float v) const noexcept {
    static constexpr float kGains[] = {0.25f, 0.5f, 1.0f, 2.0f};
    const int index = CParameter::QuantizeToInt(v, 4, 0);
    return index >= 0 && index < 4 ? kGains[index] : 0.0f;
}

template <class P> bool FamilyNoteHandler<P>::SetUserScale(int scale, int key, int cents) noexcept {
    if (scale < 0 || scale > 11 || key < 0 || key > 11 || cents < -99 || cents > 99)
        return false;
    userScale_[scale][key] = float(cents) / 100.0f;
    return true;
}

template <class P> void FamilyNoteHandler<P>::SetTempo(float bpm) noexcept {
    if (!(bpm >= 20.0f))
        bpm = 20.0f;
    tempo_ = std::min(bpm, 400.0f);
}

template <class P> void FamilyNoteHandler<P>::Resume() noexcept {
    ResetAllControllers();
    Setup();
}

template <class P> void FamilyNoteHandler<P>::Suspend() noexcept {
    ResetAllControllers();
}

template <class P>
void FamilyNoteHandler<P>::MidiEvents(uint8_t status, uint8_t data1, uint8_t data2, int frame) noexcept {
    synth::MidiEventFilter filter;
    filter.controlChange = globalParams_[3].intValue != 0;
    filter.afterTouch = globalParams_[5].intValue != 0;
    for (int n = 0; n < 4; ++n)
        filter.sourceController[n] = globalParams_[6 + n].intValue;
    MIDI_EVENT encoded[2];
    const int count = events_.Encode(status, data1, data2, frame, filter, encoded);
    for (int i = 0; i < count; ++i) {
        if (events_.IsFull())
            DecodeEvents(INT_MAX);
        events_.Push(encoded[i]);
    }
}

template <class P> void FamilyNoteHandler<P>::TickClocks_() noexcept {
    if (clock1_.Tick(tempo_) && ProgSwitch_(46)) {
        commonMg1Phase_ = -1.0f;
        switch (progParams_[43].intValue) {
        case 0:
        case 2:
            mg1Led_.store(0.0f, std::memory_order_relaxed);
            break;
        case 1:
        case 3:
            mg1Led_.store(1.0f, std::memory_order_relaxed);
            break;
        default: {
            const uint16_t previous = lfsr1_;
            lfsr1_ = synth::SynthLfsr::Step(lfsr1_);
            mg1Held_ = float(synth::SynthLfsr::Sample(previous)) / 256.0f + 0.5f;
            mg1Led_.store(mg1Held_, std::memory_order_relaxed);
            break;
        }
        }
        mg1ShUpdate_ = false;
    }

    if (clock2_.restart) {
        clock2_.phase = 0.0;
        clock2_.restart = false;
        Arpeggiator();
    }
    if (clock2_.Tick(tempo_) && ProgSwitch_(52)) {
        commonMg2Phase_ = -1.0f;
        switch (progParams_[49].intValue) {
        case 0:
        case 2:
            mg2Led_.store(0.0f, std::memory_order_relaxed);
            break;
        case 1:
        case 3:
            mg2Led_.store(1.0f, std::memory_order_relaxed);
            break;
        default: {
            const uint16_t previous = lfsr2_;
            lfsr2_ = synth::SynthLfsr::Step(lfsr2_);
            mg2Held_ = float(synth::SynthLfsr::Sample(previous)) / 256.0f + 0.5f;
            mg2Led_.store(mg2Held_, std::memory_order_relaxed);
            break;
        }
        }
        mg2ShUpdate_ = false;
        Arpeggiator();
    }
}

template <class P> void FamilyNoteHandler<P>::ResetVoiceList() noexcept {
    playingVoiceList_.clear();
    freeVoiceList_.clear();
    for (int v = 0; v < voicesInUse_; ++v) {
        VOICE_DATA& d = voiceNodes_[v].data;
        d.note = -1;
        d.velocity = 0;
        d.held = 0;
        d.panSlot = 1;
        d.detuneSlot = 0.0f;
        freeVoiceList_.append(&voiceNodes_[v]);
    }
    keyList_.clear();
    freeKeyList_.clear();
    for (KeyList::Node& node : keyNodes_) {
        node.data = NOTE_DATA{};
        freeKeyList_.append(&node);
    }
    currentNote_ = 60;
    glideOriginNote_ = 60;
    glideOriginCountdown_ = 0;
}

template <class P> void FamilyNoteHandler<P>::NoteManager(int note, int velocity) noexcept {
    if (velocity == 0) {
        for (KeyList::Node* node = keyList_.head(); node != nullptr;) {
            KeyList::Node* next = node->next;
            if (node->data.note == note) {
                if (damper_ != 0 || hold_ != 0)
                    node->data.held = 1;
                else
                    freeKeyList_.append(node);
            }
            node = next;
        }
        return;
    }
    KeyList::Node* node = freeKeyList_.empty() ? keyList_.head() : freeKeyList_.head();
    if (node == nullptr)
        return;
    node->data.note = note;
    node->data.velocity = velocity;
    node->data.held = 0;
    keyList_.append(node);
}

template <class P> void FamilyNoteHandler<P>::NoteOn(int note, int velocity) noexcept {
    if (note < 0 || note > 127 || velocity <= 0)
        return;
    velocity = std::min(velocity, 127);
    currentNote_ = note;
    if (glideOriginCountdown_ == 0)
        glideOriginCountdown_ = glideOriginDelay_;
    NoteManager(note, velocity);
    if (keyList_.count() == 1) {
        if (ProgSwitch_(45))
            clock1_.restart = true;
        if (ProgSwitch_(51))
            clock2_.restart = true;
    }
    if (arp_.SwitchOn()) {
        // The first key of a phrase restarts the scan and forgets the previous keys;
        // the arpeggiator plays it at its next step.
        if (arp_.KeyDownCount() == 0) {
            ResetArpeggiator();
            arp_.ResetNoteOnLatch();
        }
        AddArpKey_(note, velocity);
        return;
    }
    switch (keyAssignMode_) {
    case kModePoly:
    case kModeOriginalPoly:
        AllocVoice(note, velocity);
        break;
    case kModeChordMemory:
        chordKey_ = note;
        PlayChord_(note, velocity);
        break;
    case kModeUnison:
        if (!playingVoiceList_.empty() && ProgSwitch_(kTriggerModeRow))
            RepitchPlaying_(note, velocity);
        else
            AllocVoice(note, velocity);
        break;
    default:
        break;
    }
    AddArpKey_(note, velocity);
}

template <class P> void FamilyNoteHandler<P>::NoteOff(int note) noexcept {
    if (note < 0 || note > 127)
        return;
    NoteManager(note, 0);
    arp_.KeyUp(note);

    if (arp_.SwitchOn()) {
        if (arp_.KeyDownCount() > 0 || arp_.LatchOn())
            return;
        ReleaseAllPlaying_();
        return;
    }

    if (keyAssignMode_ == kModePoly || keyAssignMode_ == kModeOriginalPoly) {
        DeallocVoice(note);
        return;
    }
    if (keyAssignMode_ == kModeChordMemory) {
        ChordKeyUp_(note);
        return;
    }
    if (keyAssignMode_ != kModeUnison)
        return;

    // Last-note priority: the most recent key still down takes over.
    KeyList::Node* last = keyList_.tail();
    while (last != nullptr && last->data.held != 0)
        last = last->previous;
    if (last == nullptr) {
        for (VoiceList::Node* node = playingVoiceList_.head(); node != nullptr;) {
            VoiceList::Node* next = node->next;
            if (Holding_()) {
                node->data.held = 1;
            } else {
                ReleaseLane_(node->data.voice);
                freeVoiceList_.append(node);
            }
            node = next;
        }
        return;
    }
    if (last->data.note == currentNote_)
        return;
    currentNote_ = last->data.note;
    if (glideOriginCountdown_ == 0)
        glideOriginCountdown_ = glideOriginDelay_;
    if (!playingVoiceList_.empty() && ProgSwitch_(kTriggerModeRow))
        RepitchPlaying_(last->data.note, last->data.velocity);
    else
        AllocVoice(last->data.note, last->data.velocity);
}

template <class P> void FamilyNoteHandler<P>::AllNoteOff() noexcept {
    ClearArpKeys_();
    for (int note = 0; note < 128; ++note)
        NoteOff(note);
}

template <class P> void FamilyNoteHandler<P>::AllSoundOff() noexcept {
    HoldOffNoteManager();
    ClearArpKeys_();
    for (int note = 0; note < 128; ++note)
        NoteOff(note);
    HoldOff();
    for (int v = 0; v < voicesInUse_; ++v)
        CutLane_(v);
    ResetVoiceList();
}

template <class P> void FamilyNoteHandler<P>::ClearArpKeys_() noexcept {
    arp_.ResetNoteOnLatch();
}

template <class P> void FamilyNoteHandler<P>::AddArpKey_(int note, int velocity) noexcept {
    arp_.KeyDown(note, velocity);
}

template <class P> void FamilyNoteHandler<P>::RepitchPlaying_(int note, int velocity) noexcept {
    for (VoiceList::Node* node = playingVoiceList_.head(); node != nullptr; node = node->next) {
        node->data.note = note;
        node->data.velocity = velocity;
        SetVoice(node, 0, kAllVcos);
    }
}

template <class P> void FamilyNoteHandler<P>::AllocVoice(int note, int velocity) noexcept {
    const int u = unisonVoices_;
    if (u < 1)
        return;
    for (int i = 0; i < u; ++i) {
        VoiceList::Node* node = AllocOne();
        if (node == nullptr)
            return;
        VOICE_DATA& d = node->data;
        d.note = note;
        d.velocity = velocity;
        d.held = 0;
        if (i == 0) {
            d.detuneSlot = u > 1 ? 0.5f : 0.0f;
            d.panSlot = (u % 2) != 0 ? 1 : 2;
        } else {
            d.detuneSlot = 0.5f - float(i) / float(u - 1);
            d.panSlot = (i % 2) != 0 ? 0 : 2;
        }
        SetVoice(node, 1, kAllVcos);
    }
}

template <class P> void FamilyNoteHandler<P>::DeallocVoice(int note) noexcept {
    const bool keep = !arp_.SwitchOn() && Holding_();
    for (VoiceList::Node* node = playingVoiceList_.head(); node != nullptr;) {
        VoiceList::Node* next = node->next;
        if (note < 0 || node->data.note == note) {
            if (keep) {
                node->data.held = 1;
            } else {
                ReleaseLane_(node->data.voice);
                freeVoiceList_.append(node);
            }
        }
        node = next;
    }
}

template <class P> int FamilyNoteHandler<P>::DeallocOne(int voice) noexcept {
    if (voice < 0 || voice >= kVoices || voiceNodes_[voice].list != &playingVoiceList_)
        return 0;
    CutLane_(voice);
    freeVoiceList_.append(&voiceNodes_[voice]);
    return 1;
}

template <class P> float FamilyNoteHandler<P>::TuningOffset(int note) noexcept {
    static constexpr int kPureMajor[12] = {0, -30, 4, 15, -14, -2, -32, 2, -28, -16, 17, -12};
    static constexpr int kPureMinor[12] = {0, 33, 4, 16, -14, -2, 31, 2, 14, -16, 18, -12};
    const int type = globalParams_[1].intValue;
    const int key = std::clamp(globalParams_[2].intValue, 0, 11);
    const int interval = ((note - key) % 12 + 12) % 12;
    switch (type) {
    case 0:
        return 0.0f;
    case 1:
        return float(NextRandomTuning_()) / 99.0f;
    case 2:
        return float(kPureMajor[interval]) / 99.0f;
    case 3:
        return float(kPureMinor[interval]) / 99.0f;
    default:
        if (type >= 4 && type <= 15)
            return userScale_[type - 4][(note % 12 + 12) % 12];
        return 0.0f;
    }
}

template <class P> void FamilyNoteHandler<P>::ResetAllControllers() noexcept {
    AllSoundOff();
    ResetMIDIEvents();
}

template <class P> void FamilyNoteHandler<P>::HoldOffNoteManager() noexcept {
    for (KeyList::Node* node = keyList_.head(); node != nullptr;) {
        KeyList::Node* next = node->next;
        if (node->data.held != 0) {
            node->data = NOTE_DATA{};
            freeKeyList_.append(node);
        }
        node = next;
    }
}

template <class P> void FamilyNoteHandler<P>::HoldOff() noexcept {
    for (VoiceList::Node* node = playingVoiceList_.head(); node != nullptr;) {
        VoiceList::Node* next = node->next;
        if (node->data.held != 0) {
            ReleaseLane_(node->data.voice);
            node->data.held = 0;
            freeVoiceList_.append(node);
        }
        node = next;
    }
}

template <class P> int FamilyNoteHandler<P>::ChordMemoryCount_() const noexcept {
    return chordMemory_.Count();
}

template <class P> int FamilyNoteHandler<P>::NotesForMode_(int mode) const noexcept {
    switch (mode) {
    case 0: {
        const int keys = ChordMemoryCount_();
        return keys < 1 ? 1 : std::min(keys, totalVoices_ / unisonVoices_);
    }
    case 2: // "ORIGINAL POLY" plays polyphonically, as "POLY" does
    case 3:
        return totalVoices_ / unisonVoices_;
    default:
        return 1;
    }
}

template <class P> void FamilyNoteHandler<P>::CheckVoiceNum(bool force) noexcept {
    const int total = progParams_[88].intValue;
    const int unison = progParams_[89].intValue;
    if (!force && total == requestedTotal_ && unison == requestedUnison_)
        return;
    requestedTotal_ = total;
    requestedUnison_ = unison;
    totalVoices_ = std::clamp(total, 1, kVoices);
    if (totalVoices_ <= unison) {
        unisonVoices_ = totalVoices_;
        notes_ = 1;
    } else {
        unisonVoices_ = std::max(unison, 1);
        notes_ = NotesForMode_(keyAssignMode_);
    }
    voicesInUse_ = unisonVoices_ * notes_;
    voiceGroupsInUse_ = (voicesInUse_ + 3) / 4;
    ResetVoiceList();
    Setup();
}

template <class P> void FamilyNoteHandler<P>::CheckKeyAssignMode() noexcept {
    int mode = progParams_[58].intValue;
    if (mode == keyAssignMode_)
        return;
    // Going from "POLY" to "CHORD MEMORY" with keys down records them as the chord.
    if (keyAssignMode_ == kModePoly && mode == kModeChordMemory && !keyList_.empty()) {
        SetChordMemoryData();
        mode = progParams_[58].intValue;
    }
    keyAssignMode_ = mode;
    notes_ = unisonVoices_ >= totalVoices_ ? 1 : NotesForMode_(mode);
    voicesInUse_ = unisonVoices_ * notes_;
    voiceGroupsInUse_ = (voicesInUse_ + 3) / 4;
    ResetVoiceList();
    Setup();
}

template <class P> void FamilyNoteHandler<P>::CheckExtModSrcDest() noexcept {
    constexpr int kSourceRow = 64;
    constexpr int kDestRow = 72;
    for (int n = 0; n < ModSlotsType::kSlots; ++n)
        modSlots_.SetSlot(n, progParams_[kSourceRow + n].intValue, progParams_[kDestRow + n].intValue);
}

template <class P> void FamilyNoteHandler<P>::ApplyModSlots_(int voice) noexcept {
    constexpr int kIntensityRow = 80;
    float intensity[ModSlotsType::kSlots];
    for (int n = 0; n < ModSlotsType::kSlots; ++n)
        intensity[n] = progParams_[kIntensityRow + n].value;
    modSlots_.Apply(voice, voiceSource_, intensity);
}

template <class P> void FamilyNoteHandler<P>::ResetArpeggiator() noexcept {
    arp_.ResetScan(progParams_[kArpModeRow].intValue, progParams_[kArpRangeRow].intValue);
}

template <class P> void FamilyNoteHandler<P>::ResetArpNoteOnLatch() noexcept {
    arp_.ResetNoteOnLatch();
}

template <class P> void FamilyNoteHandler<P>::CheckArpSwitch() noexcept {
    const bool on = ProgSwitch_(kArpSwitchRow);
    if (on != arp_.SwitchOn()) {
        arp_.SetSwitch(on);
        if (on)
            arp_.CopyKeyDownToLatch();
        else
            AllSoundOff();
    }
    const bool latch = ProgSwitch_(kArpLatchRow) || damper_ != 0;
    if (latch == arp_.LatchOn())
        return;
    arp_.SetLatch(latch);
    if (latch) {
        arp_.CopyKeyDownToLatch();
        return;
    }
    if (!arp_.SwitchOn())
        return;
    arp_.CopyKeyDownToLatch();
    if (arp_.KeyHeld(currentNote_))
        return;
    if (currentNote_ <= 127)
        NoteOff(currentNote_);
    else if (arp_.KeyDownCount() == 0)
        ReleaseAllPlaying_();
}

template <class P> void FamilyNoteHandler<P>::Arpeggiator() noexcept {
    if (!arp_.SwitchOn())
        return;
    typename ArpeggiatorType::Note next;
    if (!arp_.Step(progParams_[kArpModeRow].intValue, progParams_[kArpRangeRow].intValue, next)) {
        ReleaseAllPlaying_();
        return;
    }
    currentNote_ = next.note;
    if (glideOriginCountdown_ == 0)
        glideOriginCountdown_ = glideOriginDelay_;
    ReleaseAllPlaying_();
    if (next.velocity > 0)
        PlayKey_(next.note, next.velocity);
}

template <class P> void FamilyNoteHandler<P>::UpdateCommonMG1() noexcept {
    float led = mg1Led_.load(std::memory_order_relaxed);
    lane_control::updateCommonMg(progParams_[43].intValue, commonMg1Phase_, mg1ShUpdate_, lfsr1_, mg1Held_,
                                 led);
    mg1Led_.store(led, std::memory_order_relaxed);
}

template <class P> void FamilyNoteHandler<P>::UpdateCommonMG2() noexcept {
    float led = mg2Led_.load(std::memory_order_relaxed);
    lane_control::updateCommonMg(progParams_[49].intValue, commonMg2Phase_, mg2ShUpdate_, lfsr2_, mg2Held_,
                                 led);
    mg2Led_.store(led, std::memory_order_relaxed);
}

template <class P> void FamilyNoteHandler<P>::AdvanceCommonMgs_(int samples, float sr) noexcept {
    using lane_control::advancePhase;
    using lane_control::clamp01;
    using lane_control::freeMgIncrement;
    UpdateCommonMG1();
    if (ProgSwitch_(46))
        commonMg1Phase_ = float(2.0 * clock1_.phase / clock1_.period - 1.0);
    else if (advancePhase(commonMg1Phase_, freeMgIncrement(clamp01(progParams_[44].value), samples, sr)))
        mg1ShUpdate_ = true;
    UpdateCommonMG2();
    if (ProgSwitch_(52)) {
        commonMg2Phase_ = float(2.0 * clock2_.phase / clock2_.period - 1.0);
    } else if (advancePhase(commonMg2Phase_, freeMgIncrement(clamp01(progParams_[50].value), samples, sr))) {
        mg2ShUpdate_ = true;
        Arpeggiator();
    }
}

template <class P>
float FamilyNoteHandler<P>::SetProgParameter(int index, float value, bool useDefault) noexcept {
    if (index < 0 || index >= kProgParams)
        return value;
    const ParamDesc& desc = ProgParamDesc(index);
    if (useDefault)
        value = desc.def;
    if (clampRowInput_)
        value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (index >= kPcmRow && index < kPcmRow + kVcos) {
        AllSoundOff();
        SetPcmRow_(index - kPcmRow, value);
        return value;
    }
    TG_PARAM& p = progParams_[index];
    if (desc.kind == kTGParamInteger) {
        p.intValue = desc.converter != nullptr ? int((this->*desc.converter)(value))
                                               : CParameter::QuantizeToInt(value, desc.steps, int(desc.min));
    } else {
        const float mapped = desc.converter != nullptr ? (this->*desc.converter)(value)
                                                       : desc.min + value * (desc.max - desc.min);
        p.intValue = -1;
        p.target = mapped;
        if (rampRows_ && desc.kind == kTGParamRamped) {
            p.ramping = 1;
            p.increment = 0.0f;
        } else {
            p.value = mapped;
            p.ramping = 0;
        }
    }
    p.changed = 1;

    if (index == kDamperRow) {
        const int previous = damper_;
        damper_ = p.intValue >= 64 ? 127 : 0;
        if (previous != 0 && damper_ == 0 && !ProgSwitch_(kHoldRow)) {
            HoldOffNoteManager();
            HoldOff();
        }
        CheckArpSwitch();
    }
    return value;
}

template <class P> void FamilyNoteHandler<P>::SetPcmRow_(int osc, float /*value*/) noexcept {
    TG_PARAM& p = progParams_[kPcmRow + osc];
    p.intValue = 0;
    p.changed = 1;
}

template <class P>
float FamilyNoteHandler<P>::SetGlobalParameter(int index, float value, bool useDefault) noexcept {
    if (index < 0 || index >= kGlobalParams)
        return value;
    const ParamDesc& desc = GlobalRowDesc_(index);
    if (useDefault)
        value = desc.def;
    if (clampRowInput_)
        value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    TG_PARAM& p = globalParams_[index];
    if (desc.kind == kTGParamInteger) {
        if (desc.steps <= 0)
            return value;
        p.intValue = CParameter::QuantizeToInt(value, desc.steps, int(desc.min));
    } else {
        p.intValue = -1;
        p.value = p.target = desc.converter != nullptr ? (this->*desc.converter)(value)
                                                       : desc.min + value * (desc.max - desc.min);
    }
    p.changed = 1;
    return value;
}

template <class P> void FamilyNoteHandler<P>::ReleaseAllPlaying_() noexcept {
    for (VoiceList::Node* node = playingVoiceList_.head(); node != nullptr;) {
        VoiceList::Node* next = node->next;
        ReleaseLane_(node->data.voice);
        freeVoiceList_.append(node);
        node = next;
    }
}

template <class P> void FamilyNoteHandler<P>::PlayKey_(int note, int velocity) noexcept {
    if (keyAssignMode_ == kModeChordMemory)
        PlayChord_(note, velocity);
    else
        AllocVoice(note, velocity);
}

template <class P> void FamilyNoteHandler<P>::PlayChord_(int key, int velocity) noexcept {
    const int count = std::min(chordMemory_.Count(), notes_);
    if (count <= 0) {
        AllocVoice(key, velocity);
        return;
    }
    const int shift = key - chordMemory_.RootKey();
    const int peak = std::max(chordMemory_.PeakVelocity(), 1);
    for (int i = 0; i < count; ++i) {
        const typename ChordMemoryType::Entry& entry = chordMemory_.At(i);
        const int note = entry.key + shift;
        if (note < 0 || note > 127)
            continue;
        AllocVoice(note, std::clamp((velocity * entry.velocity + peak / 2) / peak, 1, 127));
    }
}

template <class P> void FamilyNoteHandler<P>::ChordKeyUp_(int key) noexcept {
    if (key != chordKey_)
        return;
    KeyList::Node* last = keyList_.tail();
    while (last != nullptr && last->data.held != 0)
        last = last->previous;
    if (last == nullptr) {
        chordKey_ = -1;
        DeallocVoice(-1);
        return;
    }
    chordKey_ = last->data.note;
    currentNote_ = chordKey_;
    if (glideOriginCountdown_ == 0)
        glideOriginCountdown_ = glideOriginDelay_;
    PlayChord_(last->data.note, last->data.velocity);
}

template <class P> bool FamilyNoteHandler<P>::SetChordMemory(const char* memory) noexcept {
    if (memory == nullptr)
        return false;
    chordMemory_.Load(memory);
    CheckVoiceNum(true);
    return true;
}

template <class P> bool FamilyNoteHandler<P>::GetChordMemory(char* memory) const noexcept {
    if (memory == nullptr)
        return false;
    chordMemory_.Store(memory);
    return true;
}

template <class P> void FamilyNoteHandler<P>::SetChordMemoryData() noexcept {
    if (keyList_.empty())
        return;
    char memory[ChordMemoryType::kKeys] = {};
    for (const KeyList::Node* node = keyList_.head(); node != nullptr; node = node->next)
        if (node->data.note >= 0 && node->data.note < ChordMemoryType::kKeys)
            memory[node->data.note] = char(node->data.velocity);
    SetChordMemory(memory);
}

template <class P> void FamilyNoteHandler<P>::ExecuteEvent_(const MIDI_EVENT& event) noexcept {
    switch (event.type) {
    case synth::kMidiEventNote:
        if (event.data2 == 0)
            NoteOff(event.data1);
        else
            NoteOn(event.data1, event.data2);
        break;
    case synth::kMidiEventPolyPressure:
        keyPressure_[event.data1 & 127] = event.data2;
        keyPressureFloat_[event.data1 & 127] = event.data2 == 127 ? 1.0f : float(event.data2) / 127.0f;
        break;
    case synth::kMidiEventModulation:
        modWheel_ = event.data1;
        ModWheelChanged_();
        break;
    case synth::kMidiEventBendRange:
        bendRange_ = std::min(int(event.data1), 12);
        break;
    case synth::kMidiEventDamper: {
        const int previous = damper_;
        damper_ = event.data1 < 64 ? 0 : 127;
        if (previous != 0 && damper_ == 0 && !ProgSwitch_(59)) {
            HoldOffNoteManager();
            HoldOff();
        }
        CheckArpSwitch();
        break;
    }
    case synth::kMidiEventAllSoundOff:
        AllSoundOff();
        break;
    case synth::kMidiEventResetControllers:
        ResetMIDIEvents();
        break;
    case synth::kMidiEventAllNotesOff:
        AllNoteOff();
        break;
    case synth::kMidiEventChannelPressure:
        channelPressure_ = event.data1;
        channelPressureFloat_ = float(event.data1) / 127.0f;
        break;
    case synth::kMidiEventPitchBend:
        pitchBend_ = event.value == 8191 ? 8192 : event.value;
        PitchBendChanged_();
        break;
    case synth::kMidiEventNrpn:
        if (event.data1 < 6 && event.data2 < 8)
            nrpn_[event.data1][event.data2] = event.data3;
        break;
    case synth::kMidiEventSource1:
    case synth::kMidiEventSource1 + 1:
    case synth::kMidiEventSource1 + 2:
    case synth::kMidiEventSource1 + 3: {
        const int n = event.type - synth::kMidiEventSource1;
        const float value = float(event.data1);
        if (event.data1 == 127)
            midiSource_[n] = 1.0f;
        else if (globalParams_[10 + n].intValue != 0)
            midiSource_[n] = (value - 64.0f) / 64.0f;
        else
            midiSource_[n] = value / 128.0f;
        break;
    }
    case synth::kMidiEventClockRestart:
        clock1_.restart = clock2_.restart = true;
        commonMg1Phase_ = commonMg2Phase_ = -1.0f;
        RestartVoiceMgs_();
        mg1ShUpdate_ = mg2ShUpdate_ = true;
        break;
    default:
        break;
    }
}

template <class P> void FamilyNoteHandler<P>::ResetMIDIEvents() noexcept {
    std::fill(std::begin(keyPressure_), std::end(keyPressure_), uint8_t(0));
    std::fill(std::begin(keyPressureFloat_), std::end(keyPressureFloat_), 0.0f);
    modWheel_ = 0;
    ModWheelChanged_();
    damper_ = 0;
    channelPressure_ = 0;
    channelPressureFloat_ = 0.0f;
    pitchBend_ = 0;
    PitchBendChanged_();
    for (auto& row : nrpn_)
        std::fill(std::begin(row), std::end(row), 0);
    std::fill(std::begin(midiSource_), std::end(midiSource_), 0.0f);
    bendRange_ = 2;
    events_.ResetParameterSelection();
}

template <class P> auto FamilyNoteHandler<P>::AllocOne() noexcept -> typename VoiceList::Node* {
    if (freeVoiceList_.empty()) {
        VoiceList::Node* oldest = playingVoiceList_.head();
        if (oldest == nullptr)
            return nullptr;
        CutLane_(oldest->data.voice);
        freeVoiceList_.append(oldest);
    }
    // Prefer a silent lane, lowest number first; otherwise the voice released longest ago.
    VoiceList::Node* chosen = nullptr;
    for (int v = 0; v < voicesInUse_ && chosen == nullptr; ++v) {
        VoiceList::Node* node = &voiceNodes_[v];
        if (node->list == &freeVoiceList_ && !LaneSounding_(v))
            chosen = node;
    }
    if (chosen == nullptr)
        chosen = freeVoiceList_.head();
    CutLane_(chosen->data.voice);
    playingVoiceList_.append(chosen);
    return chosen;
}

} // namespace velmar::sorvik::plugin::synth
