/*
 * Connects a tone generator with two timbres and a chain of three effect slots to a VST-style
 * host. The edit buffer inside `allData_` is the centre: host writes land there and are passed on
 * to the engine or a slot, while a program change or chunk load fills it and
 * `RefreshAllParameters_` pushes the whole record out. MIDI is queued on arrival and taken up
 * during rendering, where `ProcessReplacing` cuts a block into parts so that mutes and slot
 * crossfades end on part borders. A muted program change holds back the timbre values until
 * `CheckTGMute_` has counted the old sound down. The effect slots keep integers, so
 * `SynchronizeEffects_` has to copy them back as normalised values before a record is saved.
 */
#include "QRNVst.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "pellux/effect/MultiEffector.h"
#include "pellux/effect/MultiEffectorParam.h"
#include "plugin/CParameter.h"
#include "plugin/DenormalFrame.h"
#include "synth/Lane4.h"
#include "synth/SoftClipOutputStage.h"

namespace velmar::sorvik::plugin::krevis {

namespace {

using pellux::effect::MultiEffector;
using pellux::effect::MultiEffectorParam;

// The position in this table is the slot index used throughout: 0 and 1 are the movable slots, 2
// is the amp slot.
constexpr unsigned kSlotMasks[QRNVst::kSlots] = {63, 63, 16};
// This timbre parameter is set to 0 on both timbres when a muted refresh begins.
constexpr int kMuteParameter = 79;

// `limit` counts characters without the terminator, so `out` needs `limit + 1` bytes: a limit of 7
// fills at most 8. Longer text is cut.
void copyText(char* out, const char* text, size_t limit) {
    std::snprintf(out, limit + 1, "%s", text);
}

// The integer range of slot parameter `index` for the slot's requested type.
struct Range {
    int minimum = 0, maximum = 0;
};
// The answer depends on the slot's type, so it must be asked for again after a type change. An
// upper bound below the lower one is raised to it, which keeps the step count used by the two
// converters at 1 or more.
Range slotRange(MultiEffector& slot, int index) {
    char name[MultiEffectorParam::kNameLength];
    const auto d = slot.getParameterIF()->describe(index, name);
    return {int(d.minimum), std::max(int(d.minimum), int(d.maximum))};
}

// Turns a host value into the slot's integer. The bounds are inclusive, so a range of 1 to 4 is
// quantised as 4 steps starting at 1.
int toSlotValue(MultiEffector& slot, int index, float value) {
    const Range r = slotRange(slot, index);
    return CParameter::QuantizeToInt(KrevisClampHostValue(value), r.maximum - r.minimum + 1, r.minimum);
}

// The inverse of `toSlotValue`, with the same step count and minimum; if the two disagreed, values
// would drift each time they are synchronised.
float fromSlotValue(MultiEffector& slot, int index, int value) {
    const Range r = slotRange(slot, index);
    return CParameter::RegulateFromInt(value, r.maximum - r.minimum + 1, r.minimum);
}

} // namespace

QRNVst::QRNVst(audioMasterCallback callback) : AudioEffectX(callback, kPrograms, kAnnouncedParameters) {
    setUniqueID(int32_t(kUniqueId));
    setNumInputs(0);
    setNumOutputs(2);
    canProcessReplacing(true);
    isSynth(true);
    programsAreChunks(true);
    // Two halves of `kScratchFrames` each, for the dry left and right signal of a crossfade. The
    // buffers must exist before `resume` below, which already renders.
    scratch_.assign(size_t(2 * kScratchFrames), 0.0f);
    preRender_.assign(size_t(kScratchFrames), 0.0f);
    // Reserved up front because `ProcessPart_` appends while rendering and stops at the capacity
    // instead of growing the vector.
    slotEvents_.reserve(size_t(kMaxPendingMidi));
    allData_.SetListener(this);
    // Creates the tone generator and the slots, which `setSampleRate` and `resume` then use; the
    // order of these three calls matters.
    Initialize_();
    setSampleRate(44100.0f);
    resume();
}

QRNVst::~QRNVst() {
    allData_.SetListener(nullptr);
}

// ---- Set-up -------------------------------------------------------------------------

void QRNVst::Initialize_() {
    // An existing tone generator is kept when this runs again, while the slots are rebuilt.
    if (!tg_)
        tg_ = std::make_unique<pellux::plugin::KrevisTG>();
    CreateEffects_();
    allData_.InitializeAllParams();
    std::memcpy(allData_.EditBuffer(), allData_.Program(0, 0), KrevisAllData::kProgramSize);
    std::memcpy(allData_.Image() + KrevisAllData::kCompareBuffer, allData_.Program(0, 0), KrevisAllData::kProgramSize);
    InitializeTG_();
    if (currentBank_ != 0 || currentProgram_ != 0) {
        SetSelection_(0, 0, true);
        std::memset(allData_.Image() + KrevisAllData::kCompareBackup, 0, KrevisAllData::kProgramSize);
        tg_->Reset();
        std::memcpy(allData_.EditBuffer(), allData_.Program(0, 0), KrevisAllData::kProgramSize);
        RefreshAllParameters_(false);
        std::memcpy(allData_.Image() + KrevisAllData::kCompareBuffer, allData_.Program(0, 0),
                    KrevisAllData::kProgramSize);
    }
    SynchronizeEffects_();
    ClearMidiBookkeeping_(false);
    tg_->AllSoundOff();
    tg_->Stop();
    ClearMidiBookkeeping_(true);
    // The edit buffer and both compare areas end as a freshly initialised record, not as a copy of
    // the first program. In the constructor the `setSampleRate` that follows sends this record to
    // the engine.
    uint8_t record[KrevisAllData::kProgramSize];
    KrevisAllData::InitializeProgParams(record);
    for (size_t at : {KrevisAllData::kEditBuffer, KrevisAllData::kCompareBackup, KrevisAllData::kCompareBuffer})
        std::memcpy(allData_.Image() + at, record, KrevisAllData::kProgramSize);
    SetSelection_(0, 0, false);
    initialised_ = true;
}

void QRNVst::CreateEffects_() {
    slots_.clear();
    for (unsigned mask : kSlotMasks) {
        slots_.push_back(std::make_unique<MultiEffector>(mask));
        slots_.back()->SetParameter(1, 1);
    }
}

// Writes the edit buffer straight to the tone generator, past the mute. Pending values are dropped
// first, so that a mute still running cannot later put old ones on top.
void QRNVst::InitializeTG_() {
    pendingFlag_ = {};
    pendingValue_ = {};
    for (int i = 0; i < kProgParameters; ++i)
        tg_->SetTimbreParameter(i / kTimbreParamCount, i % kTimbreParamCount, false, EditValue_(ProgOffset_(i)));
    for (int i = 0; i < kGlobalParamCount; ++i)
        tg_->SetGlobalParameter(i, false, allData_.GlobalValue(i));
    const uint8_t* tunes = allData_.Image() + KrevisAllData::kGlobalArea + KrevisAllData::kMicroTunes;
    // The tune bytes are signed, so a stored 0xF6 means -10; without the cast it would arrive as
    // 246.
    for (int note = 0; note < 12; ++note)
        tg_->SetUserScaleTune(0, note, int8_t(tunes[note]));
    tg_->SetTempo(120.0f);
    tg_->Restart();
}

// ---- Edit buffer access -------------------------------------------------------------

size_t QRNVst::ProgOffset_(int index) noexcept {
    // The result is relative to the start of a program record. Effect indices must go through
    // `slotOffset` instead: one below `kMiscFirst` would make the subtraction negative and wrap as
    // `size_t`.
    if (index < kProgParameters)
        return KrevisAllData::kProgTimbre1 + 4 * size_t(index);
    return KrevisAllData::kProgMisc + 4 * size_t(index - kMiscFirst);
}

float QRNVst::EditValue_(size_t offset) const noexcept {
    return KrevisAllData::ReadF32(allData_.Image() + KrevisAllData::kEditBuffer + offset);
}

void QRNVst::SetEditValue_(size_t offset, float value) noexcept {
    KrevisAllData::WriteF32(allData_.EditBuffer() + offset, value);
}

// Also relative to the record: parameter 2 of slot 1 lies one `kFxSlotSize` plus 8 bytes after the
// first value of slot 0.
static size_t slotOffset(int slot, int index) {
    return KrevisAllData::kProgFxSlots + KrevisAllData::kFxSlotSize * size_t(slot) + KrevisAllData::kFxSlotValues +
           4 * size_t(index);
}

// ---- Host parameters ----------------------------------------------------------------

void QRNVst::setParameter(int32_t index, float value) {
    // Indices outside the host range are ignored. Inside it, timbre values come first and the
    // levels and positions last; what lies between is unrolled slot by slot, so `kFxFirst +
    // kFxSlotParameters + 2` is parameter 2 of slot 1.
    if (index < 0 || index >= kHostParameters)
        return;
    if (index < kProgParameters)
        SetProgParameter_(0, index, value);
    else if (index >= kMiscFirst)
        SetProgParameter_(4, index - kMiscFirst, value);
    else
        SetProgFxParameter_((index - kFxFirst) / kFxSlotParameters, (index - kFxFirst) % kFxSlotParameters, value);
}

// Reads the edit buffer rather than the engine, so a value written during a mute is returned at
// once, although the tone generator has not received it yet.
float QRNVst::getParameter(int32_t index) {
    if (index < 0 || index >= kHostParameters)
        return 0.0f;
    if (index >= kFxFirst && index < kMiscFirst)
        return EditValue_(slotOffset((index - kFxFirst) / kFxSlotParameters, (index - kFxFirst) % kFxSlotParameters));
    return EditValue_(ProgOffset_(index));
}

// Group 4 takes the two levels and the two slot positions; other groups take the timbre values,
// with `index` running over both timbres.
void QRNVst::SetProgParameter_(int group, int index, float value) noexcept {
    value = KrevisClampHostValue(value);
    if (group == 4) {
        if (index < 0 || index >= kMiscParamCount)
            return;
        SetEditValue_(ProgOffset_(kMiscFirst + index), value);
        switch (index) {
        case 0: SetGain_(tgGain_, value); break;
        case 1: SetGain_(masterGain_, value); break;
        default: SetPosition_(index - 2, value); break;
        }
        return;
    }
    if (index < 0 || index >= kProgParameters)
        return;
    SetEditValue_(ProgOffset_(index), value);
    // While the old sound fades, its timbre must not change, so the value waits for
    // `CheckTGMute_`. There is one place per index: of several writes during the mute, the last
    // one wins.
    if (muteState_ == 1) {
        pendingValue_[size_t(index)] = value;
        pendingFlag_[size_t(index)] = 1;
        return;
    }
    tg_->SetTimbreParameter(index / kTimbreParamCount, index % kTimbreParamCount, false, value);
}

// The host value is squared, so 0.5 gives a gain of 0.25. The ramp lasts 1/1500 second, 29 frames
// at 44100 Hz, and starts from the present gain, so a new target in mid-ramp causes no jump.
void QRNVst::SetGain_(Gain& gain, float value) noexcept {
    gain.target = value * value;
    const int32_t length = int32_t(rate_ * 0.00066666666f);
    if (length <= 0) {
        gain.current = gain.target;
        gain.remaining = 0;
        gain.step = 0.0f;
        return;
    }
    gain.remaining = length;
    gain.step = (gain.target - gain.current) / float(length);
}

// Values from 0.5 up mean after the amp slot, lower ones before it. A real change starts a
// two-phase crossfade with `counter` at 0: fade out at the old place, then fade in at the new one,
// then 2 for settled. Repeating the present position returns early and does not restart the fade.
void QRNVst::SetPosition_(int fx, float value) noexcept {
    Position& p = position_[size_t(fx)];
    const int wanted = int(value + 0.5f) != 0 ? 1 : 0;
    if (wanted == p.realised)
        return;
    p.previous = p.realised;
    p.realised = wanted;
    p.counter = 0;
    p.phaseFrames = 0;
    p.fade = 0.0f;
}

void QRNVst::SetProgFxParameter_(int slot, int index, float value) noexcept {
    if (slot < 0 || slot >= kSlots || index < 0 || index >= kFxSlotParameters)
        return;
    value = KrevisClampHostValue(value);
    MultiEffector& effect = *slots_[size_t(slot)];
    // The amp slot always plays the amp model.
    if (slot == 2 && index == 0) {
        // The host's value is discarded and the normalised form of `kAmpType` stored, so reading
        // the parameter back shows the type that plays.
        effect.SetParameter(0, kAmpType);
        SetEditValue_(slotOffset(slot, 0), fromSlotValue(effect, 0, kAmpType));
    } else {
        SetEditValue_(slotOffset(slot, index), value);
        int integer = toSlotValue(effect, index, value);
        effect.getParameterIF()->setParameter(index, integer);
    }
    // A new type brings new ranges, so the same integers correspond to other normalised values.
    // Parameters from 2 up are read back from the slot and rescaled.
    if (index == 0)
        for (int i = 2; i < kFxSlotParameters; ++i)
            SetEditValue_(slotOffset(slot, i), fromSlotValue(effect, i, effect.GetParameter(unsigned(i))));
}

// Here the slots are the source and the edit buffer the copy. A host value that fell between two
// steps is replaced by the exact value of its step, so a saved record matches what plays.
void QRNVst::SynchronizeEffects_() noexcept {
    for (int s = 0; s < kSlots; ++s) {
        MultiEffector& effect = *slots_[size_t(s)];
        for (int i = 0; i < kFxSlotParameters; ++i)
            SetEditValue_(slotOffset(s, i), fromSlotValue(effect, i, effect.GetParameter(unsigned(i))));
    }
}

// Sends the complete edit buffer to the tone generator, gains, positions and slots. Call it after
// the edit buffer has been filled, since it reads its values from there.
void QRNVst::RefreshAllParameters_(bool mute) noexcept {
    if (mute) {
        // The mute lasts 1/50 second, 882 frames at 44100 Hz. `muteHold_` keeps the full length as
        // the divisor of the fade and for the second stage in `CheckTGMute_`.
        muteCountdown_ = int32_t(rate_) / 50;
        muteHold_ = muteCountdown_;
        for (int t = 0; t < 2; ++t)
            tg_->SetTimbreParameter(t, kMuteParameter, false, 0.0f);
        muteState_ = 1;
    }
    ClearMidiBookkeeping_(false);
    tg_->AllSoundOff();
    for (int i = 0; i < kProgParameters; ++i) {
        const float v = EditValue_(ProgOffset_(i));
        // The state is tested rather than the argument: an unmuted refresh that arrives during a
        // running mute still has to queue its timbre values.
        if (muteState_ == 1) {
            pendingValue_[size_t(i)] = v;
            pendingFlag_[size_t(i)] = 1;
        } else {
            tg_->SetTimbreParameter(i / kTimbreParamCount, i % kTimbreParamCount, false, v);
        }
    }
    for (int i = 0; i < kGlobalParamCount; ++i)
        tg_->SetGlobalParameter(i, false, allData_.GlobalValue(i));
    const int scale = ConvertFloatToIntValue(5, kScaleType, allData_.GlobalValue(kScaleType));
    // Scale values 4 to 15 are the user scales, numbered from 0 in the tone generator, so 6
    // addresses user scale 2. Other values need no tune table.
    if (scale > 3 && scale < 16) {
        const uint8_t* tunes =
            allData_.Image() + KrevisAllData::kGlobalArea + KrevisAllData::kMicroTunes + 12 * size_t(scale);
        for (int note = 0; note < 12; ++note)
            tg_->SetUserScaleTune(scale - 4, note, int8_t(tunes[note]));
    }
    // The program's levels and slot positions belong to it as much as its timbre values:
    // a program change or load applies them at once (the sound is cut meanwhile).
    for (int i = 0; i < kMiscParamCount; ++i) {
        const float v = EditValue_(ProgOffset_(kMiscFirst + i));
        if (i < 2) {
            Gain& gain = i == 0 ? tgGain_ : masterGain_;
            gain.target = gain.current = v * v;
            gain.remaining = 0;
            gain.step = 0.0f;
        } else {
            Position& p = position_[size_t(i - 2)];
            p.realised = p.previous = int(v + 0.5f) != 0 ? 1 : 0;
            // Marked as settled, so a crossfade still running for the old program is dropped.
            p.counter = 2;
            p.phaseFrames = 0;
        }
    }
    for (int s = 0; s < kSlots; ++s) {
        MultiEffector& effect = *slots_[size_t(s)];
        // The type first, so the edit values are quantised to its ranges.
        const int type = s == 2 ? kAmpType : toSlotValue(effect, 0, EditValue_(slotOffset(s, 0)));
        effect.SetParameter(0, type);
        for (int i = 1; i < kFxSlotParameters; ++i) {
            int integer = toSlotValue(effect, i, EditValue_(slotOffset(s, i)));
            effect.getParameterIF()->setParameter(i, integer);
        }
    }
    // Writes the quantised slot values back, so the edit buffer agrees with the slots after a load
    // too.
    SynchronizeEffects_();
    FollowHostTempo_();
}

// Runs after each rendered part. State 1 counts down to zero, then cuts the sound and releases the
// waiting timbre values; state 2 goes on counting to `-muteHold_` before returning to 0. At 44100
// Hz that makes 882 frames of fade and another 882 in state 2, during which new values already go
// straight through.
void QRNVst::CheckTGMute_(int32_t frames) noexcept {
    if (muteState_ == 1) {
        muteCountdown_ -= frames;
        if (muteCountdown_ <= 0) {
            muteState_ = 2;
            tg_->AllSoundOff();
            for (int i = 0; i < kProgParameters; ++i)
                if (pendingFlag_[size_t(i)] != 0) {
                    pendingFlag_[size_t(i)] = 0;
                    tg_->SetTimbreParameter(i / kTimbreParamCount, i % kTimbreParamCount, false,
                                            pendingValue_[size_t(i)]);
                }
        }
    } else if (muteState_ == 2) {
        muteCountdown_ -= frames;
        if (muteCountdown_ <= -muteHold_)
            muteState_ = 0;
    }
}

std::string QRNVst::GetParameterDisplay(int index) {
    if (index < 0 || index >= kHostParameters)
        return {};
    if (index >= kFxFirst && index < kMiscFirst) {
        const int slot = (index - kFxFirst) / kFxSlotParameters, i = (index - kFxFirst) % kFxSlotParameters;
        MultiEffector& effect = *slots_[size_t(slot)];
        char text[64];
        // The text comes from the slot itself, for the quantised integer, so it follows the slot's
        // present type.
        effect.getParameterIF()->getValueExpression(i, toSlotValue(effect, i, getParameter(index)), text, sizeof text);
        return text;
    }
    // The full set of timbre values goes along, so the text of one parameter can take the others
    // into account.
    float values[kProgParameters];
    for (int i = 0; i < kProgParameters; ++i)
        values[i] = EditValue_(ProgOffset_(i));
    if (index >= kMiscFirst)
        return GetProgParameterDisplay(4, index - kMiscFirst, getParameter(index), values, tg_.get());
    return GetProgParameterDisplay(0, index, getParameter(index), values, tg_.get());
}

void QRNVst::getParameterDisplay(int32_t index, char* text) {
    copyText(text, GetParameterDisplay(index).c_str(), 7);
}

void QRNVst::getParameterLabel(int32_t, char* label) {
    label[0] = '\0';
}

// Returns the address of a member that the next call overwrites; a caller that needs two
// descriptions must copy the first.
const velmar::pelk::ParameterDescription* QRNVst::GetParameterDescription(int index) {
    description_ = {};
    if (index >= kFxFirst && index < kMiscFirst) {
        const int slot = (index - kFxFirst) / kFxSlotParameters, i = (index - kFxFirst) % kFxSlotParameters;
        char name[MultiEffectorParam::kNameLength];
        const auto d = slots_[size_t(slot)]->getParameterIF()->describe(i, name);
        // The copy below has a fixed length, so the terminator is placed first, and a longer name
        // is cut to fit the field.
        name[sizeof description_.name - 1] = '\0';
        std::memcpy(description_.name, name, sizeof description_.name);
        description_.minimum = float(d.minimum);
        description_.maximum = float(d.maximum);
        // The bounds are inclusive: 0 to 29 makes 30 steps. The branch below counts alike, 0 to 5
        // in increments of 1 giving 6, and reports 0 when there is no increment.
        description_.steps = float(d.maximum - d.minimum + 1);
        return &description_;
    }
    float values[kProgParameters];
    for (int i = 0; i < kProgParameters; ++i)
        values[i] = EditValue_(ProgOffset_(i));
    const KrevisHostDescription d = krevis::GetParameterDescription(index, values, tg_.get());
    std::snprintf(description_.name, sizeof description_.name, "%s", d.name.c_str());
    description_.minimum = d.minimum;
    description_.maximum = d.maximum;
    description_.steps = d.increment > 0.0f ? std::round((d.maximum - d.minimum) / d.increment) + 1.0f : 0.0f;
    return &description_;
}

bool QRNVst::canParameterBeAutomated(int32_t index) {
    if (index < 0 || index >= kHostParameters)
        return false;
    // Both timbres share one table, so a parameter has the same answer in either.
    if (index < kProgParameters)
        return sm_amProgParamDesc[index % kTimbreParamCount].automatable;
    if (index >= kMiscFirst)
        return sm_amProgMiscParamDesc[index - kMiscFirst].automatable;
    return true;
}

bool QRNVst::getEffectName(char* name) {
    copyText(name, "Brasko", 32);
    return true;
}

bool QRNVst::getProductString(char* text) {
    copyText(text, "Brasko", 32);
    return true;
}

bool QRNVst::getVendorString(char* text) {
    copyText(text, "VELMAR", 32);
    return true;
}

int32_t QRNVst::getVendorVersion() {
    return 1;
}

// ---- Programs -----------------------------------------------------------------------

void QRNVst::SetSelection_(int bank, int program, bool lastSelection) noexcept {
    // Keeps the members, the base class's `curProgram` and the numbers stored in the image in
    // step. Without `lastSelection` the last bank and program are stored as -1. No record is
    // copied and no sound changes here.
    currentBank_ = bank;
    currentProgram_ = program;
    curProgram = program;
    uint8_t* image = allData_.Image();
    KrevisAllData::WriteI32(image + KrevisAllData::kCurrentBank, bank);
    KrevisAllData::WriteI32(image + KrevisAllData::kCurrentProgram, program);
    KrevisAllData::WriteI32(image + KrevisAllData::kLastBank, lastSelection ? bank : -1);
    KrevisAllData::WriteI32(image + KrevisAllData::kLastProgram, lastSelection ? program : -1);
    allData_.SetSelection(bank, program);
}

// Replaces the edit buffer with the stored program, so edits that were not written are lost. The
// copy must come before the refresh, which reads it. `noMuteOnce_` spares a single change the mute
// and clears itself.
void QRNVst::SelectProgram_(int bank, int program) noexcept {
    SetSelection_(bank, program, true);
    std::memset(allData_.Image() + KrevisAllData::kCompareBackup, 0, KrevisAllData::kProgramSize);
    tg_->Reset();
    modulation_ = 0;
    std::memcpy(allData_.EditBuffer(), allData_.Program(bank, program), KrevisAllData::kProgramSize);
    const bool mute = !noMuteOnce_;
    noMuteOnce_ = false;
    RefreshAllParameters_(mute);
    std::memcpy(allData_.Image() + KrevisAllData::kCompareBuffer, allData_.Program(bank, program),
                KrevisAllData::kProgramSize);
}

void QRNVst::setProgram(int32_t program) {
    // Choosing the program that is already current does nothing, so it does not discard edits.
    if (program < 0 || program >= kPrograms || currentBank_ > 3 || program == currentProgram_)
        return;
    SelectProgram_(currentBank_, program);
}

int QRNVst::WriteProgram(int bank, int program) {
    if (bank < 0 || bank >= KrevisAllData::kSelectableBanks || program < 0 || program >= kPrograms)
        return 0;
    // The scratch bytes are cleared so that temporary content does not end up in the stored
    // record.
    std::memset(allData_.EditBuffer() + KrevisAllData::kProgScratch, 0, KrevisAllData::kProgScratchSize);
    SynchronizeEffects_();
    std::memcpy(allData_.Program(bank, program), allData_.EditBuffer(), KrevisAllData::kProgramSize);
    currentProgram_ = program;
    curProgram = program;
    SynchronizeEffects_();
    std::memcpy(allData_.Program(bank, program), allData_.EditBuffer(), KrevisAllData::kProgramSize);
    std::memcpy(allData_.Image() + KrevisAllData::kCompareBuffer, allData_.EditBuffer(), KrevisAllData::kProgramSize);
    std::memset(allData_.Image() + KrevisAllData::kCompareBackup, 0, KrevisAllData::kProgramSize);
    // Storing into another bank also moves the selection there: `SelectProgram_` reloads the
    // record just written, which brings edit buffer and engine in line with it.
    if (bank != currentBank_) {
        currentProgram_ = -1;
        currentBank_ = bank;
        SelectProgram_(bank, program);
    }
    SetSelection_(bank, program, false);
    return 1;
}

bool QRNVst::copyProgram(int32_t destination) {
    // Stores the edited state, not the last saved one, under another number of the current bank;
    // the selection stays where it is.
    if (destination < 0 || destination >= kPrograms || currentBank_ > 3)
        return false;
    std::memset(allData_.EditBuffer() + KrevisAllData::kProgScratch, 0, KrevisAllData::kProgScratchSize);
    SynchronizeEffects_();
    std::memcpy(allData_.Program(currentBank_, destination), allData_.EditBuffer(), KrevisAllData::kProgramSize);
    return true;
}

bool QRNVst::GetProgramNameIndexed(int bank, int program, char* text, bool useEditBuffer) {
    if (bank < 0 || bank >= KrevisAllData::kSelectableBanks || program < 0 || program >= kPrograms)
        return false;
    // For the current program the edit buffer may hold a newer name than the bank. The field can
    // be full without a terminator, so `text` needs `kProgNameChars + 1` bytes.
    const uint8_t* record = useEditBuffer && bank == currentBank_ && program == currentProgram_
                                ? allData_.EditBuffer()
                                : allData_.Program(bank, program);
    std::memcpy(text, record + KrevisAllData::kProgName, KrevisAllData::kProgNameChars);
    text[KrevisAllData::kProgNameChars] = '\0';
    return true;
}

bool QRNVst::getProgramNameIndexed(int32_t, int32_t index, char* text) {
    return GetProgramNameIndexed(currentBank_, index, text, true);
}

void QRNVst::getProgramName(char* name) {
    // Set first, so the name is empty when no valid program is selected, for instance while
    // `currentProgram_` is -1.
    name[0] = '\0';
    if (currentBank_ <= 3 && currentProgram_ >= 0 && currentProgram_ < kPrograms) {
        std::memcpy(name, allData_.EditBuffer() + KrevisAllData::kProgName, KrevisAllData::kProgNameChars);
        name[KrevisAllData::kProgNameChars] = '\0';
    }
}

void QRNVst::SetProgramName(const char* name) {
    if (name == nullptr)
        return;
    uint8_t* field = allData_.EditBuffer() + KrevisAllData::kProgName;
    char current[KrevisAllData::kProgNameChars + 1] = {};
    std::memcpy(current, field, KrevisAllData::kProgNameChars);
    // Comparison stops at the field's length, so a longer name that begins with the present full
    // one counts as unchanged. Otherwise the field is cleared before writing, so no tail of the
    // old name remains.
    if (std::strncmp(current, name, KrevisAllData::kProgNameChars) == 0)
        return;
    std::memset(field, 0, KrevisAllData::kProgNameChars + 1);
    std::memcpy(field, name, std::min(std::strlen(name), KrevisAllData::kProgNameChars));
}

void QRNVst::setProgramName(char* name) {
    SetProgramName(name);
}

// Loads default values into the edit buffer and leaves the banks alone. With `keepCompare` the
// compare areas and the selection survive; without it they are reset as well. The engine follows
// only if `refresh` is set.
void QRNVst::InitializeEditBuffer(bool refresh, bool keepCompare, bool) {
    uint8_t record[KrevisAllData::kProgramSize];
    KrevisAllData::InitializeProgParams(record);
    std::memcpy(allData_.EditBuffer(), record, KrevisAllData::kProgramSize);
    KrevisAllData::WriteI32(allData_.Image() + KrevisAllData::kLastBank, -1);
    KrevisAllData::WriteI32(allData_.Image() + KrevisAllData::kLastProgram, -1);
    if (!keepCompare) {
        std::memcpy(allData_.Image() + KrevisAllData::kCompareBackup, record, KrevisAllData::kProgramSize);
        std::memcpy(allData_.Image() + KrevisAllData::kCompareBuffer, record, KrevisAllData::kProgramSize);
        SetSelection_(0, 0, false);
    }
    if (refresh)
        RefreshAllParameters_(false);
}

// ---- Chunks -------------------------------------------------------------------------

int32_t QRNVst::getChunk(void** data, bool isPreset) {
    // Clearing the scratch area and synchronising the slots come before packing, so the chunk
    // carries no temporary bytes and holds the values the slots really use.
    std::memset(allData_.EditBuffer() + KrevisAllData::kProgScratch, 0, KrevisAllData::kProgScratchSize);
    SynchronizeEffects_();
    const uint8_t* chunk = nullptr;
    const size_t length = allData_.GetChunk(&chunk, isPreset);
    *data = const_cast<uint8_t*>(chunk);
    return int32_t(length);
}

int32_t QRNVst::setChunk(void* data, int32_t byteSize, bool isPreset) {
    // Single presets and negative sizes are ignored. The return value is 0 either way; the effects
    // of a load arrive through the listener calls below.
    if (isPreset || byteSize < 0)
        return 0;
    allData_.SetChunkAllData(static_cast<const uint8_t*>(data), size_t(byteSize));
    return 0;
}

// Called by `allData_` when a load selects a program. It copies no record, so the edit buffer must
// already hold the loaded one when the refresh reads it.
void QRNVst::ProgramSelectedByLoad(int bank, int program) {
    ClearMidiBookkeeping_(false);
    tg_->AllSoundOff();
    currentBank_ = bank;
    currentProgram_ = program;
    curProgram = program;
    KrevisAllData::WriteI32(allData_.Image() + KrevisAllData::kLastBank, bank);
    KrevisAllData::WriteI32(allData_.Image() + KrevisAllData::kLastProgram, program);
    tg_->Reset();
    const bool mute = !noMuteOnce_;
    noMuteOnce_ = false;
    RefreshAllParameters_(mute);
}

void QRNVst::AllDataLoaded() {
    ClearMidiBookkeeping_(false);
    tg_->AllSoundOff();
    RefreshAllParameters_(false);
}

// ---- Lifecycle ----------------------------------------------------------------------

void QRNVst::setSampleRate(float rate) {
    // The floor of 8000 Hz also catches a rate of 0, and keeps the frame counts derived from it
    // positive: at least 160 for the mute and 5 for a gain ramp.
    rate = std::max(rate, 8000.0f);
    AudioEffectX::setSampleRate(rate);
    rate_ = rate;
    tg_->SetSampleRate(rate);
    RefreshAllParameters_(false);
}

void QRNVst::setBlockSize(int32_t frames) {
    AudioEffectX::setBlockSize(frames);
}

void QRNVst::Resume_() {
    for (auto& slot : slots_)
        slot->Reset();
    tg_->Restart();
    RefreshAllParameters_(false);
    // 100 ms rendered and discarded, so the first heard block starts from settled filters.
    float* outputs[2] = {preRender_.data() + kScratchFrames / 4, preRender_.data() + kScratchFrames / 2};
    for (int32_t left = int32_t(rate_ * 0.1f); left > 0; left -= 256)
        ProcessReplacing(nullptr, outputs, std::min<int32_t>(left, 256));
}

void QRNVst::resume() {
    // The flag is raised after the discarded frames, so the MIDI entry points take nothing in
    // until the engine is ready.
    Resume_();
    resumed_ = true;
}

void QRNVst::suspend() {
    // Lowered first, so new MIDI is refused and `processReplacing` gives silence from here on.
    resumed_ = false;
    SynchronizeEffects_();
    ClearMidiBookkeeping_(false);
    tg_->AllSoundOff();
    tg_->Stop();
}

// ---- MIDI ---------------------------------------------------------------------------

void QRNVst::ClearMidiBookkeeping_(bool controllers) noexcept {
    // The counts of held and sounding notes are reset in any case. Controllers, pressure and bend
    // survive unless asked otherwise, so a pressed damper pedal is still known after the sound has
    // been cut.
    const auto kept = midi_.controller;
    const int32_t pressure = midi_.pressure, bend = midi_.pitchBend;
    midi_ = MidiBookkeeping{};
    if (!controllers) {
        midi_.controller = kept;
        midi_.pressure = pressure;
        midi_.pitchBend = bend;
    }
}

int32_t QRNVst::processEvents(VstEvents* events) {
    if (events == nullptr || !resumed_)
        return 1;
    for (int32_t i = 0; i < events->numEvents; ++i) {
        const VstEvent* e = events->events[i];
        if (e == nullptr || e->type != kVstMidiType)
            continue;
        const auto* m = static_cast<const VstMidiEvent*>(e);
        // Data bytes are reduced to seven bits because they later serve as array indices; a
        // negative frame is played at the start of the block.
        DeliverMidi_(m->midiData[0], m->midiData[1] & 0x7F, m->midiData[2] & 0x7F, std::max(0, e->deltaFrames));
    }
    return 1;
}

void QRNVst::processMidiEvents(std::vector<velmar::pelk::MidiMessage>* events) noexcept {
    if (events == nullptr || !resumed_)
        return;
    for (const auto& m : *events) {
        if (m.getSize() < 1)
            continue;
        const uint8_t* d = m.getData();
        // Bytes a short message lacks count as 0. The time is limited before the cast, as a large
        // 64-bit value could otherwise turn into a negative frame.
        const uint8_t d1 = m.getSize() > 1 ? d[1] & 0x7F : 0, d2 = m.getSize() > 2 ? d[2] & 0x7F : 0;
        DeliverMidi_(d[0], d1, d2, int32_t(std::min<uint64_t>(m.getTime(), uint64_t(INT32_MAX))));
    }
}

// Kept until the block that plays it reaches its frame.
void QRNVst::DeliverMidi_(uint8_t status, uint8_t data1, uint8_t data2, int32_t frame) noexcept {
    // A full queue drops the newest message and keeps the earlier ones; nothing is allocated here.
    if (pendingMidiCount_ >= kMaxPendingMidi)
        return;
    pendingMidi_[size_t(pendingMidiCount_++)] = {frame, status, data1, data2};
}

// Follows keys, controllers and program changes on the adapter's side; the tone generator receives
// the same message separately in `ProcessPart_`. The channel is ignored.
void QRNVst::MidiProcInternal_(uint8_t status, uint8_t data1, uint8_t data2) noexcept {
    if (status >= 0xF0)
        return;
    const int note = data1 & 127;
    switch (status & 0xF0) {
    case 0x90:
        if (data2 > 0) {
            ++midi_.keysDown;
            ++midi_.noteCount[size_t(note)];
            midi_.velocity[size_t(note)] = data2;
            ++midi_.sounding;
            ++midi_.noteSounding[size_t(note)];
            break;
        }
        // A note-on with velocity 0 is a note-off in MIDI.
        [[fallthrough]];
    case 0x80:
        midi_.keysDown = std::max(0, midi_.keysDown - 1);
        if (midi_.noteCount[size_t(note)] <= 1) {
            midi_.noteCount[size_t(note)] = 0;
            midi_.velocity[size_t(note)] = 0;
        } else {
            --midi_.noteCount[size_t(note)];
        }
        // With the damper down a released key goes on sounding, so only the key counts fall;
        // `releaseDamper` evens things out later. The lower bound of 0 absorbs a note-off without
        // a matching note-on.
        if (midi_.controller[64] < 64) {
            midi_.sounding = std::max(0, midi_.sounding - 1);
            midi_.noteSounding[size_t(note)] =
                midi_.noteSounding[size_t(note)] < 2 ? 0 : midi_.noteSounding[size_t(note)] - 1;
        }
        break;
    case 0xB0:
        // Must run before the new value is stored, because the damper case compares it with the
        // old one: 127 followed by 0 is a release, 0 followed by 0 is not.
        MidiPreProcCC_(data1, data2);
        midi_.controller[size_t(note)] = data2 & 127;
        break;
    case 0xC0:
        setProgram(data1);
        break;
    case 0xD0: midi_.pressure = data1; break;
    // Two seven-bit halves, so 64 and 0 give 8192, the centre position.
    case 0xE0: midi_.pitchBend = data2 * 128 + data1; break;
    default: break;
    }
}

void QRNVst::MidiPreProcCC_(uint8_t controller, uint8_t value) noexcept {
    // Brings the sounding counts back to the keys still held: a note played under the pedal and
    // let go falls to 0, one still pressed keeps its count.
    auto releaseDamper = [this] {
        for (int n = 0; n < 128; ++n)
            midi_.noteSounding[size_t(n)] = midi_.noteCount[size_t(n)];
        int sounding = 0;
        for (int n = 0; n < 128; ++n)
            sounding += midi_.noteSounding[size_t(n)];
        midi_.sounding = sounding;
    };
    switch (controller) {
    case 32:
        // A bank change takes effect at once with the same program number, without waiting for a
        // program change. Values above 3 and the current bank are ignored.
        if (value <= 3 && currentProgram_ < kPrograms && value != currentBank_) {
            const int program = currentProgram_;
            currentBank_ = value;
            currentProgram_ = -1;
            SelectProgram_(value, program);
        }
        break;
    case 64:
        if (value < 64 && midi_.controller[64] >= 64)
            releaseDamper();
        break;
    case 120:
        ClearMidiBookkeeping_(false);
        tg_->AllSoundOff();
        break;
    case 121:
        tg_->Reset();
        modulation_ = 0;
        if (midi_.controller[64] >= 64)
            releaseDamper();
        midi_.controller[64] = 0;
        // In MIDI, 127 in these four parameter-number controllers means that no registered or
        // non-registered parameter is selected.
        for (int c = 98; c <= 101; ++c)
            midi_.controller[size_t(c)] = 127;
        midi_.pressure = 0;
        midi_.pitchBend = 8192;
        break;
    case 123: case 124: case 125: case 126: case 127:
        ClearMidiBookkeeping_(false);
        break;
    default: break;
    }
}

// ---- Tempo --------------------------------------------------------------------------

void QRNVst::SetHostTempo(float bpm) noexcept {
    bpm = std::clamp(bpm, 20.0f, 400.0f);
    tempo_ = bpm;
    tg_->SetTempo(bpm);
    for (auto& slot : slots_)
        slot->SetTempo(int(unsigned(bpm * 10.0f)));
}

void QRNVst::FollowHostTempo_() noexcept {
    const VstTimeInfo* info = getTimeInfo(kVstTempoValid);
    if (info == nullptr || (info->flags & kVstTempoValid) == 0)
        return;
    // The host's tempo is limited before it is compared with `tempo_`, which holds a limited value
    // too. A host at 500 would otherwise differ from the stored 400 in every block and be sent
    // again each time.
    const float bpm = std::clamp(float(info->tempo), 20.0f, 400.0f);
    if (bpm != tempo_)
        SetHostTempo(bpm);
}

// ---- Rendering ----------------------------------------------------------------------

void QRNVst::processReplacing(float** inputs, float** outputs, int32_t frames) {
    if (resumed_) {
        ProcessReplacing(inputs, outputs, frames);
        return;
    }
    if (outputs != nullptr && frames > 0)
        for (int c = 0; c < 2; ++c)
            if (outputs[c] != nullptr)
                std::fill(outputs[c], outputs[c] + frames, 0.0f);
    // Messages queued before the suspension are dropped, so they do not sound when playing starts
    // again.
    pendingMidiCount_ = 0;
}

void QRNVst::ProcessReplacing(float**, float** outputs, int32_t frames) noexcept {
    if (outputs == nullptr || outputs[0] == nullptr || outputs[1] == nullptr || frames <= 0)
        return;
    velmar::ostin::core::math::DenormalFrame denormals(false);
    FollowHostTempo_();
    int32_t done = 0;
    while (done < frames) {
        // A part ends where a crossfade phase or the mute ends, and within the scratch size.
        int32_t part = std::min<int32_t>(frames - done, kScratchFrames);
        // Within a part, a slot therefore stays in one crossfade phase. `phaseFrames` returns to 0
        // when a phase is complete, so the remainder is never 0 here.
        for (const Position& p : position_)
            if (p.counter < 2)
                part = std::min(part, kCrossfadeFrames - p.phaseFrames);
        // Ends the part where the waiting values are due. The minimum of 1 guarantees that the
        // loop advances.
        if (muteState_ == 1)
            part = std::min(part, std::max<int32_t>(muteCountdown_, 1));
        ProcessPart_(outputs[0] + done, outputs[1] + done, part, done);
        done += part;
    }
    // Messages past the block's end play at the start of the next one.
    int kept = 0;
    for (int i = 0; i < pendingMidiCount_; ++i)
        if (pendingMidi_[size_t(i)].frame >= frames) {
            pendingMidi_[size_t(kept)] = pendingMidi_[size_t(i)];
            pendingMidi_[size_t(kept)].frame = 0;
            ++kept;
        }
    pendingMidiCount_ = kept;
}

void QRNVst::ProcessPart_(float* left, float* right, int32_t frames, int32_t offset) noexcept {
    // The part's messages: the engine takes them at their frames, the bookkeeping now, and
    // the slots see the sequence starts among them.
    slotEvents_.clear();
    for (int i = 0; i < pendingMidiCount_; ++i) {
        const PendingMidi& m = pendingMidi_[size_t(i)];
        // Parts adjoin without overlap, so a message within the block falls into exactly one. With
        // an offset of 256 and 128 frames, frame 300 belongs here and is passed on as 44.
        if (m.frame < offset || m.frame >= offset + frames)
            continue;
        const int type = m.status & 0xF0;
        // A class of messages switched off in the global settings reaches neither the tone
        // generator nor the bookkeeping.
        if ((type == 0xB0 && allData_.GlobalValue(kControlChange) < 0.5f) ||
            (type == 0xD0 && allData_.GlobalValue(kAfterTouch) < 0.5f) ||
            (type == 0xC0 && allData_.GlobalValue(kProgramChange) < 0.5f))
            continue;
        tg_->MidiEvent(m.status, m.data1, m.data2, m.frame - offset);
        // A program change takes effect here, before the part is rendered, and can start a mute
        // whose length the part was not cut for.
        MidiProcInternal_(m.status, m.data1, m.data2);
        if (m.status == 0xF4 && slotEvents_.size() < slotEvents_.capacity())
            slotEvents_.emplace_back(m.status, m.data1, m.data2, uint64_t(m.frame - offset));
    }
    if (!slotEvents_.empty())
        for (auto& slot : slots_)
            slot->processEvents(&slotEvents_);

    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    tg_->ProcessReplacing(left, right, frames);
    // While the program-change mute runs, the old sound fades out over its 20 ms.
    if (muteState_ == 1 && muteHold_ > 0) {
        for (int32_t i = 0; i < frames; ++i) {
            // At a hold of 882 the first frame is scaled by 881/882 and the last by 0. The lower
            // bound matters when the countdown runs out inside the part, where the factor would
            // turn negative and invert the signal.
            const float g = std::max(0.0f, float(muteCountdown_ - i - 1) / float(muteHold_));
            left[i] *= g;
            right[i] *= g;
        }
    }
    // The order is the signal path: engine level, movable slots placed before the amp, the amp,
    // movable slots placed after it, master level, limiter.
    ApplyGain_(tgGain_, left, right, frames);
    RunSlotsAt_(0, left, right, frames);
    RunSlot_(2, left, right, frames);
    RunSlotsAt_(1, left, right, frames);
    ApplyGain_(masterGain_, left, right, frames);
    LimitOutput_(left, right, frames);
    // Comes after the fade above, which needs the countdown as it stood at the start of the part.
    CheckTGMute_(frames);
    for (Position& p : position_) {
        if (p.counter >= 2)
            continue;
        // When a phase is complete the fade starts again from 0 and `counter` moves on, from
        // fading out to fading in and from there to settled.
        p.phaseFrames += frames;
        if (p.phaseFrames >= kCrossfadeFrames) {
            p.phaseFrames = 0;
            p.fade = 0.0f;
            ++p.counter;
            p.previous = p.previous == 0 ? 1 : 0;
        }
    }
}

// With 130 frames, 32 groups of four are followed by two single samples. `Clip` and `Clip4` must
// follow the same curve, or the sound would depend on how a block is divided.
void QRNVst::LimitOutput_(float* left, float* right, int32_t frames) noexcept {
    using velmar::sorvik::plugin::synth::SoftClipOutputStage;
    namespace l4 = velmar::sorvik::plugin::synth::lane4;
    // Four samples at once.
    int32_t i = 0;
    for (; i + 4 <= frames; i += 4) {
        l4::Store(left + i, SoftClipOutputStage::Clip4(l4::Load(left + i)));
        l4::Store(right + i, SoftClipOutputStage::Clip4(l4::Load(right + i)));
    }
    for (; i < frames; ++i) {
        left[i] = SoftClipOutputStage::Clip(left[i]);
        right[i] = SoftClipOutputStage::Clip(right[i]);
    }
}

// Slot 1 and slot 2 where they play at `position` (0 before the amp slot, 1 after it).
void QRNVst::RunSlotsAt_(int position, float* left, float* right, int32_t frames) noexcept {
    // Called twice per part, once for each position. The conditions let a slot run in just one of
    // the two calls, even during a crossfade, so its internal state advances once per part.
    for (int fx = 0; fx < 2; ++fx) {
        const Position& p = position_[size_t(fx)];
        if (p.counter >= 2) {
            if (p.realised == position)
                RunSlot_(fx, left, right, frames);
        } else if (p.counter == 0) {
            if (p.previous == position)
                RunFadedSlot_(fx, left, right, frames, false);
        } else if (p.realised == position) {
            RunFadedSlot_(fx, left, right, frames, true);
        }
    }
}

void QRNVst::RunSlot_(int slot, float* left, float* right, int32_t frames) noexcept {
    float* channels[2] = {left, right};
    slots_[size_t(slot)]->ProcessReplacing(channels, unsigned(frames));
}

void QRNVst::RunFadedSlot_(int slot, float* left, float* right, int32_t frames, bool fadeIn) noexcept {
    // The unprocessed signal is kept because the slot works in place. `frames` must not exceed
    // `kScratchFrames`, as the right channel starts directly behind the left.
    float* dryLeft = scratch_.data();
    float* dryRight = scratch_.data() + kScratchFrames;
    std::copy(left, left + frames, dryLeft);
    std::copy(right, right + frames, dryRight);
    RunSlot_(slot, left, right, frames);
    // The fade's gain carries on over the parts of one phase.
    Position& p = position_[size_t(slot)];
    float a = p.fade;
    for (int32_t i = 0; i < frames; ++i) {
        if (fadeIn) {
            left[i] = left[i] * a + dryLeft[i] * (1.0f - a);
            right[i] = right[i] * a + dryRight[i] * (1.0f - a);
        } else {
            left[i] = dryLeft[i] * a + left[i] * (1.0f - a);
            right[i] = dryRight[i] * a + right[i] * (1.0f - a);
        }
        // Approaches 0.99 exponentially: from 0 it goes to 0.0099, then 0.0197, and reaches about
        // 0.63 after 100 samples. The last hundredth is made up when the phase changes.
        a = 0.99f * a + 0.0099f;
    }
    p.fade = a;
}

void QRNVst::ApplyGain_(Gain& gain, float* left, float* right, int32_t frames) noexcept {
    int32_t i = 0;
    // The ramp's samples, then one at the gain the ramp left, then the rest at the target.
    for (; i < frames && gain.remaining > 0; ++i) {
        left[i] *= gain.current;
        right[i] *= gain.current;
        --gain.remaining;
        gain.current += gain.step;
    }
    // If the part ended within the ramp, the next call carries on from `gain.current`. The return
    // also keeps the single sample below from being written past the end.
    if (i == frames)
        return;
    left[i] *= gain.current;
    right[i] *= gain.current;
    // Takes over the exact target, which removes the rounding errors the steps have added up. With
    // 29 ramp frames in a part of 64, samples 0 to 28 are the ramp, 29 is its end value and 30 to
    // 63 use the target.
    gain.current = gain.target;
    const float g = gain.current;
    for (++i; i < frames; ++i) {
        left[i] *= g;
        right[i] *= g;
    }
}

} // namespace velmar::sorvik::plugin::krevis
