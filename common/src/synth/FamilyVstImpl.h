/*
 * Runs the instrument around one flat memory block: programs, edit buffer, globals and micro tunes
 * are read and written in place, and the tone generator and effect slots are brought in line with
 * it. Single changes from host, editor or MIDI controllers pass through SetProgParameter or
 * SetProgFxParameter, which write the edit buffer, forward the value, refresh the edited state and
 * decide on a host report. Program selection and chunk loading replace whole buffers and then call
 * RefreshAllParameters. Rendering runs tone generator, effects and output stage, then advances the
 * fade, which decides when parked parameter values are delivered.
 */
#pragma once

// The definitions of FamilyVst. Only the instruments' own sources include this, each
// instantiating the class once for its family (`template class synth::FamilyVst<...>;`).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "plugin/CParameter.h"
#include "synth/FamilyVst.h"
#include "synth/SynthOutputStage.h"
#include "synth/SynthParameterFormat.h"

namespace velmar::sorvik::plugin::synth {

// Program rows, globals and settings the class reads by number, and its helpers.
namespace family_vst {

// These are positions in the family's program table, so they have to move with it.
// ProcIfComplexParameter, setControllerParameter_ and RefreshAllParameters use them without
// checking that the row found there is the expected one.
inline constexpr int kRowMg1Frequency = 44;
inline constexpr int kRowMg1TempoSync = 46;
inline constexpr int kRowMg1Times = 48;
inline constexpr int kRowMg2Frequency = 50;
inline constexpr int kRowMg2TempoSync = 52;
inline constexpr int kRowMg2Times = 54;
inline constexpr int kRowKeyAssignMode = 58;
inline constexpr int kRowKeyAssignHold = 59;
inline constexpr int kRowArpSwitch = 62;
inline constexpr int kRowTotalVoices = 88;
inline constexpr int kRowUnisonVoices = 89;
inline constexpr int kRowMasterVolume = 96;
inline constexpr int kGlobalScaleType = 1;
inline constexpr int kGlobalControlChange = 3;
inline constexpr int kGlobalProgramChange = 4;
inline constexpr int kGlobalAfterTouch = 5;
inline constexpr int kGlobalMidiSource = 6; // .. 9
// The next four are byte positions in separate eight-byte or longer areas of the block: host
// settings, editor settings and general settings. The second effect switch has no name of its own
// and is reached as kHostEffect1Switch + 1.
inline constexpr int kHostCCToAutomation = 0;
inline constexpr int kHostEffect1Switch = 1;
inline constexpr int kEditorControllerAssign = 3;
inline constexpr int kGeneralCompare = 4;
inline constexpr int32_t kInitCategory = 13;
// Undoes the 32767 scaling render_ applies before the effects, so a work sample of 32767 returns
// as 1.0.
inline constexpr float kToFloat = 1.0f / 32767.0f;

inline float clamp01(float v) noexcept {
    return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; // NaN becomes 0
}

// A name field read from the block, which may come from outside: never past its width.
inline void copyName(char* text, const uint8_t* field, size_t chars) {
    // The length is bounded because a field filled to its full width carries no terminator.
    const size_t length = strnlen(reinterpret_cast<const char*>(field), chars);
    std::memcpy(text, field, length);
    // The terminator goes after the copied characters, so the target needs room for chars + 1
    // bytes.
    text[length] = '\0';
}

// Writes at most 33 bytes, terminator included. A null target is skipped and the result is still
// true.
inline bool copyString(char* text, const char* value) {
    if (text != nullptr)
        std::snprintf(text, 33, "%s", value);
    return true;
}

} // namespace family_vst

using namespace family_vst;

template <class F>
const std::array<int8_t, 128> FamilyVst<F>::sm_aiCCToParameterTable = [] {
    // A controller missing from F::kControllerRows keeps -1, which setControllerParameter_ takes
    // as "no row". If a controller is listed twice, the later pair wins. Rows are stored as
    // int8_t, so a mapped row has to stay at or below 127.
    std::array<int8_t, 128> map{};
    map.fill(-1);
    for (const auto& pair : F::kControllerRows)
        map[size_t(pair[0])] = int8_t(pair[1]);
    return map;
}();

// Rows left out here are zero-filled by the language, so types 0, 1 and 4 to 15 start untuned and
// just types 2 and 3 carry offsets. InitializeGlobalParams copies the whole table into the block,
// where the rows can then be edited without touching these defaults.
template <class F>
const int8_t FamilyVst<F>::m_aiTuningScaleInitMicroTunes[16][12] = {
    {},
    {},
    {0, -30, 4, 15, -14, -2, -32, 2, -28, -16, 17, -12},
    {0, 33, 4, 16, -14, -2, 31, 2, 14, -16, 18, -12},
};

// Construction and set-up.

template <class F>
FamilyVst<F>::FamilyVst(audioMasterCallback callback) : FamilyVst(callback, FamilyIdentity{}) {}

// The block is value-initialised, so bytes that no later step writes are zero and two fresh
// instances hold the same data. chunk_ takes its code, name and data version from the identity
// passed in, not from the default one.
template <class F>
FamilyVst<F>::FamilyVst(audioMasterCallback callback, FamilyIdentity identity)
    : AudioEffectX(callback, kNumPrograms, kNumParams), identity_(identity),
      allData_(new uint8_t[Layout::kBlockSize]()),
      chunk_(identity.code, identity.diagnosticName, F::DataVersion(identity)) {
    setUniqueID(int32_t(identity_.code));
    setNumInputs(0);
    setNumOutputs(2);
    editor = nullptr;
    canProcessReplacing(true);
    isSynth(true);
    programsAreChunks(true);
    // Initialize creates the tone generator, effects and programs that setSampleRate and resume
    // use at once, so it has to come first. resume then renders a short stretch, which needs the
    // sample rate to be set.
    Initialize();
    setSampleRate(44100.0f);
    resume();
}

template <class F> FamilyVst<F>::~FamilyVst() = default;

// The work buffer and tone generator are created just when absent, so a second call keeps them,
// while the effects and all memory are rebuilt. The tone generator must exist before any program
// is built, since progRow_ hands it to F::ProgRow, and the effects must exist because
// CreateEffects fills the slot values of the Init program.
template <class F> void FamilyVst<F>::Initialize() {
    if (!work_)
        work_.reset(new WorkSample[2 * kMaxFrames]());
    if (!tg_)
        tg_ = identity_.makeToneGenerator != nullptr
                  ? identity_.makeToneGenerator()
                  : std::make_unique<FamilyToneGeneratorAdapter<typename F::ToneGenerator>>();
    CreateEffects();
    InitializeAllParams(false);
    std::memcpy(editBuffer_(), program_(0, 0), Layout::kProgramSize);
    std::memcpy(block_(Layout::kCompareBuffer), program_(0, 0), Layout::kProgramSize);
    InitializeTG();
    // No program is selected yet, so selecting 0/0 is a change.
    Layout::WriteI32(block_(Layout::kCurrentBank), -1);
    // This sends the stored program through the normal selection path, so tone generator, effects
    // and buffers pass through the same steps as a later change. It also uses up firstLoad_, which
    // is why a family may set that flag again at the end.
    SetProgram(0, 0, false);
    SynchronizeEffects();
    clearMidiBookkeeping_();
    std::fill(std::begin(ccValue_), std::end(ccValue_), 0);
    channelPressure_ = 0;
    pitchBend_ = 8192;
    tg_->AllSoundOff();
    tg_->Suspend();
    chordMemoryChanged_ = false;
    // The selection and the effect read-back above may have altered the edit buffer, so all three
    // program buffers are built afresh. They then match each other, and the edited flag and edited
    // position below are set to their "nothing edited" values.
    buildInitProgram_(editBuffer_());
    buildInitProgram_(block_(Layout::kSecondBuffer));
    buildInitProgram_(block_(Layout::kCompareBuffer));
    Layout::WriteI32(block_(Layout::kEditedFlag), 0);
    Layout::WriteI32(block_(Layout::kEditedBank), -1);
    Layout::WriteI32(block_(Layout::kEditedProgram), -1);
    if constexpr (F::kFirstLoadAfterInitialize)
        firstLoad_ = true;
}

// Old slots are destroyed before new ones are made. Both switches start on, which agrees with the
// host settings that InitializeGlobalParams writes.
template <class F> void FamilyVst<F>::CreateEffects() {
    while (!effects_.empty())
        effects_.pop_back();
    for (int s = 0; s < 2; ++s) {
        effects_.push_back(std::make_unique<EffectType>());
        fxProcess_[s] = true;
        fxSwitch_[s] = true;
    }
    if constexpr (F::kInitProgramTakesSlotDefaults) {
        // What a slot reports for the first effect type: the Init program's slot records, so
        // that a program compares equal to itself once the slot has been read back.
        auto& slot = F::Parameters(*effects_.front());
        int32_t type = 0;
        slot.setParameter(0, type);
        // One set of values serves both slots, as buildInitProgram_ writes it into each. An id
        // without a description gets 0.
        for (int id = 0; id < kFxValues; ++id) {
            const auto* d = slot.getParameterDescription(id);
            initFxValues_[id] = d != nullptr
                                    ? CParameter::RegulateFromInt(slot.getParameter(id),
                                                                  d->maximum - d->minimum + 1, d->minimum)
                                    : 0.0f;
        }
    }
}

// The banks and globals are reset with refresh off, so nothing is sent to the tone generator until
// all memory, edit buffer included, is complete. One refresh at the end then covers everything.
template <class F> void FamilyVst<F>::InitializeAllParams(bool refresh) {
    for (int b = 0; b < Layout::kBanks; ++b)
        InitializeBankParams(b, false);
    InitializeGlobalParams(false);
    buildInitProgram_(editBuffer_());
    buildInitProgram_(block_(Layout::kSecondBuffer));
    buildInitProgram_(block_(Layout::kCompareBuffer));
    Layout::WriteI32(block_(Layout::kEditedFlag), 0);
    Layout::WriteI32(block_(Layout::kEditedBank), -1);
    Layout::WriteI32(block_(Layout::kEditedProgram), -1);
    if (refresh)
        RefreshAllParameters(false);
}

// A bank number out of range is ignored. The whole program area is zeroed before the programs are
// built, so no byte of the former contents survives between fields.
template <class F> void FamilyVst<F>::InitializeBankParams(int bank, bool refresh) {
    if (bank < 0 || bank >= Layout::kBanks)
        return;
    std::memset(block_(Layout::BankOffset(bank)), 0, Layout::kBankPrograms);
    for (int p = 0; p < Layout::kProgramsPerBank; ++p)
        buildInitProgram_(program_(bank, p));
    // ProgramOffset with kProgramsPerBank gives the address just behind the bank's last program.
    // The 32 bytes there belong to the bank and not to a program, so the loop above does not reach
    // them.
    std::memset(block_(Layout::ProgramOffset(bank, Layout::kProgramsPerBank)), 0, 32);
    if (refresh)
        RefreshAllParameters(false);
}

template <class F> void FamilyVst<F>::InitializeGlobalParams(bool refresh) {
    // Clears everything from the reserved globals up to the edit buffer in one go. This relies on
    // the global areas lying between those two offsets, and it has to run before the defaults
    // below are written.
    std::memset(block_(Layout::kGlobalReserved), 0, Layout::kEditBuffer - Layout::kGlobalReserved);
    for (int i = 0; i < Layout::kGlobalParamCount; ++i) {
        const PARAM_DESC& row = sm_amGlobalParamDesc[i];
        Layout::WriteF32(block_(Layout::kGlobalParams + 4 * size_t(i)),
                         CParameter::Regulate(row.def, row.min, row.max));
    }
    std::memcpy(block_(Layout::kMicroTunes), m_aiTuningScaleInitMicroTunes,
                sizeof m_aiTuningScaleInitMicroTunes);
    std::memcpy(block_(Layout::kCCMap), sm_aiCCToParameterTable.data(), sm_aiCCToParameterTable.size());
    // Host settings 0, 1 and 2 start on: controller changes are reported as automation and both
    // effect slots are switched in.
    const uint8_t host[8] = {1, 1, 1, 0, 0, 0, 0, 0};
    const uint8_t editorSettings[8] = {1, 1, 0, 0, 0, 0, 0, 0};
    std::memcpy(block_(Layout::kHostSettings), host, sizeof host);
    std::memcpy(block_(Layout::kEditorSettings), editorSettings, sizeof editorSettings);
    for (int n = 0; n < kGlobalCategoryNameParamCount; ++n)
        std::snprintf(
            reinterpret_cast<char*>(block_(Layout::kCategoryNames + Layout::kCategoryNameSize * size_t(n))),
            Layout::kCategoryNameSize, "%s", sm_amGlobalCategoryNameParamDesc[n].defaultText);
    if (refresh)
        RefreshAllParameters(false);
}

// With keepReference the comparison buffer stays as it was, so the fresh Init program counts as an
// edit of the current program once compare asks for a new verdict. Without it the reference
// becomes the Init program too and the edited state is cleared.
template <class F> void FamilyVst<F>::InitializeEditBuffer(bool refresh, bool keepReference, bool compare) {
    buildInitProgram_(editBuffer_());
    if (!keepReference) {
        buildInitProgram_(block_(Layout::kSecondBuffer));
        buildInitProgram_(block_(Layout::kCompareBuffer));
        Layout::WriteI32(block_(Layout::kEditedFlag), 0);
        Layout::WriteI32(block_(Layout::kEditedBank), -1);
        Layout::WriteI32(block_(Layout::kEditedProgram), -1);
    }
    if (compare)
        updateEditedState_();
    if (refresh)
        RefreshAllParameters(false);
}

// Values go straight to the tone generator here and not through sendProgParameter_. Anything
// parked by an earlier fade is dropped first, as it would otherwise be delivered later over the
// values sent now.
template <class F> void FamilyVst<F>::InitializeTG() {
    std::fill(std::begin(pendingFlag_), std::end(pendingFlag_), uint8_t(0));
    std::fill(std::begin(pendingValue_), std::end(pendingValue_), 0.0f);
    for (int i = 0; i < Layout::kProgParamCount; ++i)
        tg_->SetProgParameter(i, progValue_(editBuffer_(), i), false);
    for (int i = 0; i < Layout::kGlobalParamCount; ++i)
        tg_->SetGlobalParameter(i, globalValue_(i), false);
    for (int k = 0; k < 12; ++k)
        tg_->SetUserScale(0, k, m_aiTuningScaleInitMicroTunes[0][k]);
    tg_->SetChordMemory(reinterpret_cast<const char*>(editBuffer_() + Layout::kProgChordMemory));
    // Matches the initial hostTempo_, so UpdateTimeInfo sees no change while the host also runs at
    // 120.
    tg_->SetTempo(120.0f);
    tg_->Resume();
}

// Every byte is zeroed first, because CompareEditBuffer compares the text fields and chord memory
// byte by byte and leftovers would make equal programs differ. Needs initFxValues_ to be filled
// and tg_ to exist.
template <class F> void FamilyVst<F>::buildInitProgram_(uint8_t* program) const {
    std::memset(program, 0, Layout::kProgramSize);
    std::snprintf(reinterpret_cast<char*>(program + Layout::kProgName), Layout::kProgNameChars + 1,
                  "Init Program");
    Layout::WriteI32(program + Layout::kProgCategory, kInitCategory);
    // The chord memory holds one byte per key. Keys 60, 64 and 67 are C, E and G in MIDI
    // numbering, so the default chord is C major at full value.
    for (int key : {60, 64, 67})
        program[Layout::kProgChordMemory + size_t(key)] = 127;
    for (int i = 0; i < Layout::kProgParamCount; ++i) {
        const PARAM_DESC row = progRow_(i);
        // Program rows are stored in normalised form, while the misc values below are stored as
        // plain 32-bit integers. Reading one kind as the other gives nonsense.
        setProgValue_(program, i, CParameter::Regulate(row.def, row.min, row.max));
    }
    for (int i = 0; i < Layout::kProgMiscCount; ++i)
        Layout::WriteI32(program + Layout::kProgMisc + 4 * size_t(i), int32_t(sm_amProgMiscParamDesc[i].def));
    for (int s = 0; s < 2; ++s)
        for (int id = 0; id < kFxValues; ++id)
            setFxValue_(program, s, id, initFxValues_[id]);
}

// Block access.

template <class F> float FamilyVst<F>::progValue_(const uint8_t* program, int index) noexcept {
    return Layout::ReadF32(program + Layout::kProgParams + 4 * size_t(index));
}

template <class F> void FamilyVst<F>::setProgValue_(uint8_t* program, int index, float value) noexcept {
    Layout::WriteF32(program + Layout::kProgParams + 4 * size_t(index), value);
}

template <class F> float FamilyVst<F>::fxValue_(const uint8_t* program, int slot, int index) noexcept {
    return Layout::ReadF32(program + Layout::kProgFxSlot + Layout::kFxSlotSize * size_t(slot) +
                           Layout::kFxSlotValues + 4 * size_t(index));
}

template <class F>
void FamilyVst<F>::setFxValue_(uint8_t* program, int slot, int index, float value) noexcept {
    Layout::WriteF32(program + Layout::kProgFxSlot + Layout::kFxSlotSize * size_t(slot) +
                         Layout::kFxSlotValues + 4 * size_t(index),
                     value);
}

template <class F> float FamilyVst<F>::globalValue_(int index) const noexcept {
    return Layout::ReadF32(block_(Layout::kGlobalParams + 4 * size_t(index)));
}

// The type is masked to 0..15 and the key is reduced to an octave position, so the result stays
// inside the 16 x 12 table for non-negative keys. Type 5, key 2 gives entry 5 * 12 + 2 = 62, and
// key 14 gives the same one.
template <class F> int8_t& FamilyVst<F>::microTune_(int type, int key) noexcept {
    return reinterpret_cast<int8_t*>(block_(Layout::kMicroTunes))[(type & 15) * 12 + key % 12];
}

template <class F> int8_t FamilyVst<F>::microTune_(int type, int key) const noexcept {
    return int8_t(block_(Layout::kMicroTunes)[(type & 15) * 12 + key % 12]);
}

// The selected scale type is kept as a normalised float like the other globals, so it is converted
// on each call and there is no cached copy to keep in step.
template <class F> int FamilyVst<F>::scaleType_() const noexcept {
    return ConvertFloatToIntValue(kClassGlobal, kGlobalScaleType, globalValue_(kGlobalScaleType));
}

// Returns the row by value because the family may adapt it to the identity and tone generator. For
// ranges, use this and not sm_amProgParamDesc directly; the static table is read elsewhere for its
// automatable and compare flags.
template <class F> PARAM_DESC FamilyVst<F>::progRow_(int index) const noexcept {
    return F::ProgRow(identity_, index, tg_.get());
}

// Covers the classes whose rows are fixed tables. Program rows are missing because progRow_ makes
// them on demand, and a null result stands for a wrong class or index.
template <class F> const PARAM_DESC* FamilyVst<F>::row_(int cls, int index) const noexcept {
    switch (cls) {
    case kClassMisc:
        return index >= 0 && index < kProgMiscParamCount ? &sm_amProgMiscParamDesc[index] : nullptr;
    case kClassGlobal:
        return index >= 0 && index < kGlobalParamCount ? &sm_amGlobalParamDesc[index] : nullptr;
    case kClassMicroTune:
        return index >= 0 && index < kGlobalTuneParamCount ? &sm_amGlobalTuneParamDesc[index] : nullptr;
    default:
        return nullptr;
    }
}

template <class F> int FamilyVst<F>::GetCurrentBank() const noexcept {
    return Layout::ReadI32(block_(Layout::kCurrentBank));
}

template <class F> int FamilyVst<F>::GetCurrentProgram() const noexcept {
    return Layout::ReadI32(block_(Layout::kCurrentProgram));
}

template <class F> bool FamilyVst<F>::IsEdited() const noexcept {
    return Layout::ReadI32(block_(Layout::kEditedFlag)) != 0;
}

template <class F> uint8_t FamilyVst<F>::GetGeneral(int index) const noexcept {
    return index >= 0 && index < Layout::kGeneralCount ? block_(Layout::kGeneral)[index] : 0;
}

// curProgram belongs to the SDK base class. It is set along with the block's own numbers so that
// both give the same program.
template <class F> void FamilyVst<F>::setCurrent_(int bank, int program) noexcept {
    Layout::WriteI32(block_(Layout::kCurrentBank), bank);
    Layout::WriteI32(block_(Layout::kCurrentProgram), program);
    curProgram = program;
}

// Parameters.

template <class F> int FamilyVst<F>::ConvertFloatToIntValue(int cls, int index, float value) const {
    if (cls == kClassProgram)
        return index >= 0 && index < kProgParamCount
                   ? SynthParameterFormat::ConvertFloatToIntValue(progRow_(index), value)
                   : 0;
    if (cls == kClassMisc || cls == kClassGlobal)
        if (const PARAM_DESC* row = row_(cls, index))
            return SynthParameterFormat::ConvertFloatToIntValue(*row, value);
    return 0;
}

template <class F> float FamilyVst<F>::ConvertIntToFloatValue(int cls, int index, int value) const {
    if (cls == kClassProgram)
        return index >= 0 && index < kProgParamCount
                   ? SynthParameterFormat::ConvertIntToFloatValue(progRow_(index), value)
                   : 0.0f;
    if (cls == kClassMisc || cls == kClassGlobal || cls == kClassMicroTune)
        if (const PARAM_DESC* row = row_(cls, index))
            return SynthParameterFormat::ConvertIntToFloatValue(*row, value);
    return 0.0f;
}

// The flat index runs through four ranges: 0 to 108 program rows, then effect slot 1 from 109,
// slot 2 from kFlatFx2, and misc values from kFlatMisc. Reserved positions inside the program and
// misc ranges are not automatable and are dropped before any state changes.
template <class F> void FamilyVst<F>::setParameter(int32_t index, float value) {
    const bool program = index >= 0 && index < kFlatFx1;
    const bool fx = index >= kFlatFx1 && index < kFlatMisc;
    const bool misc = index >= kFlatMisc && index < kNumParams;
    if (!(fx || (program && sm_amProgParamDesc[index].automatable != 0) ||
          (misc && sm_amProgMiscParamDesc[index - kFlatMisc].automatable != 0)))
        return;
    // reportToHost_ raises this flag around its call to the host. A call that arrives meanwhile is
    // the host repeating the value just reported, so it is swallowed; handling it would start
    // another round of change and report.
    if (echoExpected_) {
        echoExpected_ = false;
        insideSetParameter_ = false;
        return;
    }
    value = clamp01(value);
    // Marks the change as coming from the host, so that reportToHost_ does not send it straight
    // back.
    insideSetParameter_ = true;
    if (fx)
        SetProgFxParameter(index < kFlatFx2 ? 1 : 2, fxIndex_(index), value);
    else if (program)
        SetProgParameter(kClassProgram, index, ConvertFloatToIntValue(kClassProgram, index, value), false);
    else
        SetProgParameter(kClassMisc, index - kFlatMisc,
                         ConvertFloatToIntValue(kClassMisc, index - kFlatMisc, value), false);
    // A call that made no report decision must not hide a later change from the host.
    insideSetParameter_ = false;
}

template <class F> float FamilyVst<F>::getParameter(int32_t index) {
    if (index >= 0 && index < kFlatFx1)
        return sm_amProgParamDesc[index].automatable != 0 ? progValue_(editBuffer_(), index) : 0.0f;
    if (index >= kFlatFx1 && index < kFlatMisc)
        return fxValue_(editBuffer_(), index < kFlatFx2 ? 0 : 1, fxIndex_(index));
    if (index >= kFlatMisc && index < kNumParams &&
        sm_amProgMiscParamDesc[index - kFlatMisc].automatable != 0)
        return float(Layout::ReadI32(editBuffer_() + Layout::kProgMisc + 4 * size_t(index - kFlatMisc)));
    return 0.0f;
}

// The value is converted to its stored form first, and an unchanged one returns early. That return
// also ends the mutual calls between this method and ProcIfComplexParameter, because a dependent
// row that already has the right value causes no further work.
template <class F>
void FamilyVst<F>::SetProgParameter(int cls, int index, int intValue, bool fromController) {
    float value = 0.0f;
    int flat = -1;
    switch (cls) {
    case kClassProgram: {
        if (index < 0 || index >= kProgParamCount)
            return;
        value = ConvertIntToFloatValue(cls, index, intValue);
        if (value == progValue_(editBuffer_(), index))
            return;
        // The edit buffer is written before dependent changes run, since ProcIfComplexParameter
        // reads the related rows back from it.
        setProgValue_(editBuffer_(), index, value);
        sendProgParameter_(index, value);
        flat = index;
        break;
    }
    case kClassFx1:
    case kClassFx2: {
        // Effect values are edited in the slot's own integer range.
        if (index < 0 || index >= kFxValues)
            return;
        // Classes 1 and 2 are the two slots, so cls - 1 is the slot's position. The integer is
        // turned into normalised form here because SetProgFxParameter expects that, and it then
        // quantises the value again itself.
        const auto* d = F::Parameters(*effects_[size_t(cls - 1)]).getParameterDescription(index);
        if (d == nullptr)
            return;
        SetProgFxParameter(cls, index,
                           CParameter::RegulateFromInt(intValue, d->maximum - d->minimum + 1, d->minimum));
        return;
    }
    case kClassMisc: {
        if (index < 0 || index >= kProgMiscParamCount)
            return;
        uint8_t* at = editBuffer_() + Layout::kProgMisc + 4 * size_t(index);
        if (Layout::ReadI32(at) == intValue)
            return;
        Layout::WriteI32(at, intValue);
        value = float(intValue);
        flat = kFlatMisc + index;
        break;
    }
    default:
        return;
    }
    // The edited state is judged after the dependent rows have changed, so the comparison sees the
    // final buffer. A change made by a MIDI controller is reported to the host just when host
    // setting 0 allows it; other changes go to reportToHost_ directly.
    ProcIfComplexParameter(cls, index, intValue);
    updateEditedState_();
    if (!fromController || block_(Layout::kHostSettings)[kHostCCToAutomation] != 0)
        reportToHost_(flat, value, fromController);
    else
        insideSetParameter_ = false;
}

// Two flags keep host and instrument from answering each other. insideSetParameter_ means the host
// made the change, so one report is skipped and the flag is used up. echoExpected_ covers the
// opposite direction, when the host calls setParameter from within setParameterAutomated.
template <class F> void FamilyVst<F>::reportToHost_(int flat, float value, bool frame) {
    if (insideSetParameter_) {
        insideSetParameter_ = false;
        return;
    }
    if (!canParameterBeAutomated(flat))
        return;
    echoExpected_ = true;
    // Controller changes have no surrounding gesture from an editor, so the begin and end calls
    // are made here for each value.
    if (frame)
        beginEdit(flat);
    setParameterAutomated(flat, value);
    if (frame)
        endEdit(flat);
    // The echo comes back synchronously or not at all; either way the next call is genuine.
    echoExpected_ = false;
}

// Slots are numbered 1 and 2 from outside and 0 and 1 inside. The edit buffer keeps the normalised
// value as given, while the slot receives its integer form. Parameter 0 is the effect type, and
// changing it can alter the slot's other values.
template <class F> void FamilyVst<F>::SetProgFxParameter(int slot, int index, float value) {
    if ((slot != 1 && slot != 2) || index < 0 || index >= kFxValues)
        return;
    const int s = slot - 1;
    auto& effect = F::Parameters(*effects_.at(size_t(s)));
    const auto* d = effect.getParameterDescription(index);
    if (d == nullptr)
        return;
    value = clamp01(value);
    int32_t intValue = CParameter::QuantizeToInt(value, d->maximum - d->minimum + 1, d->minimum);
    // Copied before the slot is called, so ProcIfComplexParameter gets the number computed here
    // whatever the call does with its argument.
    const int quantised = intValue;
    setFxValue_(editBuffer_(), s, index, value);
    effect.setParameter(index, intValue);

    // After a type change the values the slot reports from F::kFirstFxReadBack on are read
    // back into the edit buffer (what a new type brings, or what the slot keeps).
    bool readBack[kFxValues] = {};
    if (index == 0) {
        for (int id = F::kFirstFxReadBack; id < kFxValues; ++id) {
            const auto* e = effect.getParameterDescription(id);
            if (e == nullptr)
                continue;
            // The description is fetched again for each id after the type change, so the range
            // used is the one the slot gives now. readBack marks the values that differ from what
            // the edit buffer held.
            const float v =
                CParameter::RegulateFromInt(effect.getParameter(id), e->maximum - e->minimum + 1, e->minimum);
            readBack[id] = v != fxValue_(editBuffer_(), s, id);
            setFxValue_(editBuffer_(), s, id, v);
        }
    }
    updateEditedState_();
    ProcIfComplexParameter(slot, index, quantised);
    const int base = slot == 1 ? kFlatFx1 : kFlatFx2;
    // If the host made the type change, this first report uses up insideSetParameter_ and sends
    // nothing. The values read back below are news to the host, and with the flag gone their
    // reports go through.
    reportToHost_(base + index, value, false);
    for (int id = F::kFirstFxReadBack; id < kFxValues; ++id)
        if (readBack[id])
            reportToHost_(base + id, fxValue_(editBuffer_(), s, id), false);
}

// The two flat positions accepted here are parameter 0 of each slot, the effect type. Other
// indices have nothing to prepare and return at once. The normalised value is turned into a type
// number from 0 on, with the slot's own count of types.
template <class F> void FamilyVst<F>::PrepareParameter(int32_t index, float value) {
    if (index != kFlatFx1 && index != kFlatFx2)
        return;
    EffectType& effect = *effects_[index == kFlatFx1 ? 0 : 1];
    effect.PrepareType(CParameter::QuantizeToInt(clamp01(value), effect.TypeCount(), 0));
}

// Globals lie outside the program, so nothing here touches the edited state. There is no early
// return for an equal global value either, and writing the same one again sends it to the tone
// generator again.
template <class F> void FamilyVst<F>::SetGlobalParameter(int cls, int index, int intValue) {
    switch (cls) {
    case kClassGlobal: {
        if (index < 0 || index >= kGlobalParamCount)
            return;
        const float value = ConvertIntToFloatValue(cls, index, intValue);
        Layout::WriteF32(block_(Layout::kGlobalParams + 4 * size_t(index)), value);
        tg_->SetGlobalParameter(index, value, false);
        break;
    }
    case kClassMicroTune: {
        if (index < 0 || index >= kGlobalTuneParamCount)
            return;
        // The index names just the note; the row being edited is that of the scale type selected
        // at this moment. Cents are held to -99..99, which fits int8_t, so 120 is stored as 99.
        const int type = scaleType_();
        const int cents = std::clamp(intValue, -99, 99);
        microTune_(type, index) = int8_t(cents);
        tg_->SetUserScale(type - 4, index, cents);
        break;
    }
    case kClassHost:
    case kClassEditor:
        if (index < 0 || index >= 8)
            return;
        block_(cls == kClassHost ? Layout::kHostSettings : Layout::kEditorSettings)[index] =
            uint8_t(intValue);
        break;
    case kClassCategoryName:
        if (index < 0 || index >= kGlobalCategoryNameParamCount)
            return;
        break;
    case kClassGeneral: {
        if (index < 0 || index >= Layout::kGeneralCount)
            return;
        uint8_t& general = block_(Layout::kGeneral)[index];
        // Compare mode acts on a change of state only; a repeated "off" would otherwise
        // bring back an empty undo buffer over the edit buffer.
        if (index == kGeneralCompare && (general != 0) == (intValue != 0))
            return;
        // Stored before ProcIfComplexParameter runs, because CompareEditBuffer looks at the
        // compare setting while ProcComplexCompare is at work.
        general = uint8_t(intValue);
        break;
    }
    default:
        return;
    }
    ProcIfComplexParameter(cls, index, intValue);
}

template <class F> int FamilyVst<F>::GetGlobalParameter(int cls, int index) const {
    switch (cls) {
    case kClassGlobal:
        return index >= 0 && index < kGlobalParamCount
                   ? ConvertFloatToIntValue(cls, index, globalValue_(index))
                   : 0;
    case kClassMicroTune:
        return index >= 0 && index < kGlobalTuneParamCount ? microTune_(scaleType_(), index) : 0;
    case kClassHost:
    case kClassEditor:
        return index >= 0 && index < 8
                   ? block_(cls == kClassHost ? Layout::kHostSettings : Layout::kEditorSettings)[index]
                   : 0;
    case kClassGeneral:
        return GetGeneral(index);
    default:
        return 0;
    }
}

// Applies the changes that one setting forces on others. It runs after the new value is stored and
// may call SetProgParameter or SetGlobalParameter again, each of which comes back here for the
// setting it changed. Effect classes fall through to the default and do nothing.
template <class F> void FamilyVst<F>::ProcIfComplexParameter(int cls, int index, int intValue) {
    const auto progInt = [this](int row) {
        return ConvertFloatToIntValue(kClassProgram, row, progValue_(editBuffer_(), row));
    };
    switch (cls) {
    case kClassProgram:
        // Changing the key assign mode or the arpeggiator switch releases hold. On a change to
        // mode 0 the chord held by the tone generator is first saved into the edit buffer.
        if (index == kRowKeyAssignMode || index == kRowArpSwitch) {
            if (index == kRowKeyAssignMode && intValue == 0)
                SynchronizeChordMemoryFromTG();
            if (progInt(kRowKeyAssignHold) != 0)
                SetProgParameter(kClassProgram, kRowKeyAssignHold, 0, false);
        } else if (index == kRowTotalVoices) {
            // Unison voices must not exceed total voices, and whichever row was set last wins.
            // Lowering the total to 4 while unison is 6 sets unison to 4; the nested call then
            // finds 4 against 4 and stops.
            if (intValue < progInt(kRowUnisonVoices))
                SetProgParameter(kClassProgram, kRowUnisonVoices, intValue, false);
        } else if (index == kRowUnisonVoices) {
            // Here the total is raised to fit. Setting unison to 6 with a total of 4 makes the
            // total 6, and unison is then sent again because it first reached the tone generator
            // while the total was still 4.
            if (progInt(kRowTotalVoices) < intValue) {
                SetProgParameter(kClassProgram, kRowTotalVoices, intValue, false);
                sendProgParameter_(kRowUnisonVoices, progValue_(editBuffer_(), kRowUnisonVoices));
            }
        }
        break;
    case kClassGlobal:
        // A controller may feed just one of the four MIDI sources. If source 6 has controller 1
        // and source 7 is now given 1 as well, source 6 is set to -1, "none". The -1 is exempt
        // from the test, which allows several empty sources and ends the recursion.
        if (index >= kGlobalMidiSource && index < kGlobalMidiSource + 4 && intValue != -1) {
            for (int other = kGlobalMidiSource; other < kGlobalMidiSource + 4; ++other)
                if (other != index && GetGlobalParameter(kClassGlobal, other) == intValue)
                    SetGlobalParameter(kClassGlobal, other, -1);
        } else if (index == kGlobalScaleType) {
            ProcComplexScaleType();
        }
        break;
    case kClassHost:
        if (index == kHostEffect1Switch || index == kHostEffect1Switch + 1) {
            // Sounding notes are stopped before the slot is switched in or out, so the signal path
            // does not change under them.
            stopAllSound_();
            fxSwitch_[index - kHostEffect1Switch] = intValue != 0;
        }
        break;
    case kClassEditor:
        if (index == kEditorControllerAssign)
            controllerAssign_ = intValue != 0;
        break;
    case kClassGeneral:
        if (index == kGeneralCompare) {
            ProcComplexCompare(intValue);
        } else if (index == 7 && intValue != 0) {
            // Written straight into the block, so these resets set off no processing of their own.
            block_(Layout::kGeneral)[6] = 0;
            block_(Layout::kGeneral)[3] = 0;
        } else if (index == 8) {
            block_(Layout::kGeneral)[3] = 0;
        }
        break;
    default:
        break;
    }
}

// Types 0 to 3 have no user scale behind them and are left to the tone generator. From type 4 on,
// the block's row is sent as user scale type - 4, so type 4 fills user scale 0 and type 15 fills
// user scale 11.
template <class F> void FamilyVst<F>::ProcComplexScaleType() {
    const int type = scaleType_();
    if (type <= 3)
        return;
    for (int k = 0; k < 12; ++k)
        tg_->SetUserScale(type - 4, k, microTune_(type, k));
}

// Copies from the slots to the edit buffer, the opposite of applyEffectsFromEditBuffer_. Values
// become the normalised form of the slot's integers, so a float that lay between two steps does
// not survive. Ids without a description keep what the buffer held.
template <class F> void FamilyVst<F>::SynchronizeEffects() {
    for (int s = 0; s < 2; ++s) {
        auto* parameters = &F::Parameters(*effects_[size_t(s)]);
        for (int id = 0; id < kFxValues; ++id)
            if (const auto* d = parameters->getParameterDescription(id))
                setFxValue_(editBuffer_(), s, id,
                            CParameter::RegulateFromInt(parameters->getParameter(id),
                                                        d->maximum - d->minimum + 1, d->minimum));
    }
}

// The tone generator can hold a chord the edit buffer does not know, so it is fetched before the
// buffer is saved, compared or replaced. chordMemoryChanged_ is raised on a difference and not
// lowered here; SetProgram and Initialize clear it.
template <class F> void FamilyVst<F>::SynchronizeChordMemoryFromTG() {
    char memory[Layout::kChordMemorySize] = {};
    tg_->GetChordMemory(memory);
    uint8_t* edit = editBuffer_() + Layout::kProgChordMemory;
    if (std::memcmp(memory, edit, Layout::kChordMemorySize) != 0) {
        chordMemoryChanged_ = true;
        std::memcpy(tgChordMemory_, memory, Layout::kChordMemorySize);
    }
    std::memcpy(edit, memory, Layout::kChordMemorySize);
}

template <class F> std::string FamilyVst<F>::GetParameterDisplay(int index) {
    if (!canParameterBeAutomated(index))
        return "---";
    if (index < kFlatFx1)
        return GetProgParameterDisplay(kClassProgram, index);
    if (index < kFlatMisc)
        return GetProgParameterDisplay(index < kFlatFx2 ? kClassFx1 : kClassFx2, fxIndex_(index));
    return GetProgParameterDisplay(kClassMisc, index - kFlatMisc);
}

template <class F> std::string FamilyVst<F>::GetProgParameterDisplay(int cls, int index) {
    switch (cls) {
    case kClassProgram: {
        if (index < 0 || index >= kProgParamCount)
            return "";
        // The four source assignments go along because the text of some rows depends on which
        // controller a source stands for.
        synth::MidiSourceAssignment sources;
        for (int n = 0; n < 4; ++n)
            sources.controller[n] = GetGlobalParameter(kClassGlobal, kGlobalMidiSource + n);
        return SynthParameterFormat::Display(progRow_(index), progValue_(editBuffer_(), index), sources);
    }
    case kClassFx1:
    case kClassFx2: {
        if (index < 0 || index >= kFxValues)
            return "";
        auto* parameters = &F::Parameters(*effects_[size_t(cls - 1)]);
        const auto* d = parameters->getParameterDescription(index);
        if (d == nullptr)
            return "";
        const int value = CParameter::QuantizeToInt(fxValue_(editBuffer_(), cls - 1, index),
                                                    d->maximum - d->minimum + 1, d->minimum);
        return parameters->getValueExpression(index, value);
    }
    case kClassMisc: {
        if (index < 0 || index >= kProgMiscParamCount)
            return "";
        const PARAM_DESC& row = sm_amProgMiscParamDesc[index];
        const int value = Layout::ReadI32(editBuffer_() + Layout::kProgMisc + 4 * size_t(index));
        if (row.format == 12)
            return SynthParameterFormat::StringFormat("%s%2d", value >= 0 ? "+" : "-", std::abs(value));
        // Text rows are numbered from the row's minimum, so a minimum of -1 puts value -1 at the
        // first text. A value outside the list gives an empty string.
        const int at = value - int(row.min);
        return row.texts != nullptr && at >= 0 && at < row.count ? row.texts[at] : "";
    }
    default:
        return "";
    }
}

// The result points at the member info_, which the next call overwrites, so a caller that needs
// two descriptions has to copy the first.
template <class F> const PARAM_INFO* FamilyVst<F>::GetParameterDescription(int index) {
    info_ = PARAM_INFO{};
    const auto setName = [this](const char* name) {
        // Names longer than the record are cut, keeping the terminator.
        const char* text = name != nullptr ? name : "";
        const size_t length = std::min(std::strlen(text), sizeof info_.name - 1);
        std::memcpy(info_.name, text, length);
        info_.name[length] = '\0';
    };
    if (index >= 0 && index < kFlatFx1 && sm_amProgParamDesc[index].automatable != 0) {
        const PARAM_DESC row = progRow_(index);
        setName(row.name);
        info_.min = row.min;
        info_.max = row.max;
        info_.def = row.def;
        // The four PCM rows take a plain step of one unit and not their format's factor. The step
        // is given in normalised terms: one unit in a range of 0 to 100 is 0.01, and an empty
        // range gives 0 to avoid dividing by zero.
        const bool pcm = index >= kFirstPCMRow && index < kFirstPCMRow + 4;
        const float k = pcm ? 1.0f : SynthParameterFormat::StepFactor(row.format);
        info_.step = row.max > row.min ? k / (row.max - row.min) : 0.0f;
    } else if (index >= kFlatFx1 && index < kFlatMisc) {
        auto* parameters = &F::Parameters(*effects_[index < kFlatFx2 ? 0 : 1]);
        if (const auto* d = parameters->getParameterDescription(fxIndex_(index))) {
            setName(d->name);
            info_.min = float(d->minimum);
            info_.max = float(d->maximum);
            info_.def = float(d->defaultValue);
            info_.step = d->maximum > d->minimum ? 1.0f / float(d->maximum - d->minimum) : 0.0f;
        }
    } else if (index >= kFlatMisc && index < kNumParams &&
               sm_amProgMiscParamDesc[index - kFlatMisc].automatable) {
        const PARAM_DESC& row = sm_amProgMiscParamDesc[index - kFlatMisc];
        setName(row.name);
        info_.min = row.min;
        info_.max = row.max;
        info_.def = row.def;
        info_.step =
            row.max > row.min ? SynthParameterFormat::StepFactor(row.format) / (row.max - row.min) : 0.0f;
    } else {
        // Reserved and out-of-range positions still get a usable record, with range 0 to 1 and a
        // default and step of 0, so the caller need not handle a null result.
        setName(reservedDesc_.name);
        info_.min = 0.0f;
        info_.max = 1.0f;
    }
    return &info_;
}

template <class F> bool FamilyVst<F>::canParameterBeAutomated(int32_t index) {
    if (index >= 0 && index < kFlatFx1)
        return sm_amProgParamDesc[index].automatable != 0;
    if (index >= kFlatFx1 && index < kFlatMisc)
        return true;
    if (index >= kFlatMisc && index < kNumParams)
        return sm_amProgMiscParamDesc[index - kFlatMisc].automatable != 0;
    return false;
}

template <class F> void FamilyVst<F>::getParameterLabel(int32_t, char* label) {
    if (label != nullptr)
        label[0] = '\0';
}

template <class F> void FamilyVst<F>::getParameterDisplay(int32_t index, char* text) {
    if (text != nullptr)
        std::snprintf(text, 8, "%s", GetParameterDisplay(index).c_str());
}

// Programs.

template <class F> bool FamilyVst<F>::SetProgram(int bank, int program, bool keepEditBuffer) {
    if (bank < 0 || bank >= kBanks || program < 0 || program >= kNumPrograms)
        return false;
    if (bank == GetCurrentBank() && program == GetCurrentProgram())
        return false;
    setCurrent_(bank, program);
    // Recorded in advance as the edited program. If the buffers turn out equal, updateEditedState_
    // at the end resets both numbers to -1; if they differ, the position is already right even
    // when the edited flag was set before.
    Layout::WriteI32(block_(Layout::kEditedBank), bank);
    Layout::WriteI32(block_(Layout::kEditedProgram), program);
    uint8_t* general = block_(Layout::kGeneral);
    // Compare mode must end before the refresh below. That refresh still compares against the
    // previous program's reference, and a difference found in compare mode would be taken for an
    // edit and start ProcComplexCompare.
    general[kGeneralCompare] = 0;
    std::memset(block_(Layout::kSecondBuffer), 0, Layout::kProgramSize);
    chordMemoryChanged_ = false;
    std::memset(tgChordMemory_, 0, sizeof tgChordMemory_);
    general[8] = 0;
    general[3] = 0;
    tg_->ResetAllControllers();
    // Puts the modulation wheel back to zero. It runs before the copy, so when the stored program
    // is loaded, a row moved by the wheel changes in the outgoing buffer and is then overwritten.
    setControllerParameter_(1, 0.0f);
    ccValue_[1] = 0;
    if (!keepEditBuffer)
        std::memcpy(editBuffer_(), program_(bank, program), Layout::kProgramSize);
    // The first load takes effect at once, and later ones fade. The flag is cleared for the next
    // call before the refresh starts.
    const bool fade = !firstLoad_;
    firstLoad_ = false;
    RefreshAllParameters(fade);
    // The reference is the stored program and not the edit buffer, so an edit buffer kept from
    // outside still shows as edited when it differs.
    std::memcpy(block_(Layout::kCompareBuffer), program_(bank, program), Layout::kProgramSize);
    updateEditedState_();
    return true;
}

template <class F> void FamilyVst<F>::setProgram(int32_t program) {
    SetProgram(GetCurrentBank(), program, false);
}

// What the tone generator and effect slots hold right now is gathered into the edit buffer first,
// so a chord captured by playing is stored too. The comparison buffer then takes the same contents
// and the compare mode's undo copy is emptied.
template <class F> bool FamilyVst<F>::WriteProgram(int bank, int program) {
    if (bank < 0 || bank >= kBanks || program < 0 || program >= kNumPrograms)
        return false;
    SynchronizeChordMemoryFromTG();
    SynchronizeEffects();
    std::memcpy(program_(bank, program), editBuffer_(), Layout::kProgramSize);
    setCurrent_(GetCurrentBank(), program);
    SynchronizeChordMemoryFromTG();
    SynchronizeEffects();
    std::memcpy(program_(bank, program), editBuffer_(), Layout::kProgramSize);
    std::memcpy(block_(Layout::kCompareBuffer), editBuffer_(), Layout::kProgramSize);
    std::memset(block_(Layout::kSecondBuffer), 0, Layout::kProgramSize);
    Layout::WriteI32(block_(Layout::kEditedBank), -1);
    Layout::WriteI32(block_(Layout::kEditedProgram), -1);
    block_(Layout::kGeneral)[kGeneralCompare] = 0;
    // Does nothing if the target bank is the current one, since the program number was already set
    // above. For another bank it selects the program just written there.
    SetProgram(bank, program, false);
    Layout::WriteI32(block_(Layout::kEditedFlag), 0);
    return true;
}

// Stores the sound as it is now edited, not the stored version of the current program, and leaves
// the selection where it was.
template <class F> bool FamilyVst<F>::copyProgram(int32_t destination) {
    const int bank = GetCurrentBank();
    if (bank < 0 || bank >= kBanks || destination < 0 || destination >= kNumPrograms)
        return false;
    SynchronizeChordMemoryFromTG();
    SynchronizeEffects();
    std::memcpy(program_(bank, destination), editBuffer_(), Layout::kProgramSize);
    return true;
}

template <class F> void FamilyVst<F>::SetProgramName(const char* name) {
    if (name == nullptr)
        return;
    char current[Layout::kProgNameChars + 1];
    copyName(current, editBuffer_() + Layout::kProgName, Layout::kProgNameChars);
    // A name that agrees within the stored width counts as unchanged, so characters beyond that
    // width alone do not mark the program as edited.
    if (std::strncmp(current, name, Layout::kProgNameChars) == 0 &&
        std::strlen(current) == strnlen(name, Layout::kProgNameChars))
        return;
    uint8_t* field = editBuffer_() + Layout::kProgName;
    // The whole field is cleared first, since CompareEditBuffer compares it byte by byte. Without
    // this, the tail of a longer former name would make two equal names differ.
    std::memset(field, 0, 32);
    std::memcpy(field, name, strnlen(name, Layout::kProgNameChars));
    updateEditedState_();
}

template <class F> void FamilyVst<F>::setProgramName(char* name) {
    SetProgramName(name);
}

template <class F> void FamilyVst<F>::getProgramName(char* name) {
    if (name == nullptr)
        return;
    name[0] = '\0';
    const int bank = GetCurrentBank();
    if (bank >= 0 && bank < kBanks && GetCurrentProgram() >= 0 && GetCurrentProgram() < kNumPrograms)
        copyName(name, editBuffer_() + Layout::kProgName, Layout::kProgNameChars);
}

template <class F> bool FamilyVst<F>::getProgramNameIndexed(int32_t, int32_t index, char* text) {
    const int bank = GetCurrentBank();
    if (text == nullptr || index < 0 || index >= kNumPrograms || bank < 0 || bank >= kBanks)
        return false;
    // The current program is read from the edit buffer, so a new name shows in the list before the
    // program is written.
    const uint8_t* program = index == GetCurrentProgram() ? editBuffer_() : program_(bank, index);
    copyName(text, program + Layout::kProgName, Layout::kProgNameChars);
    return true;
}

template <class F>
bool FamilyVst<F>::GetProgramNameIndexed(int bank, int program, char* text, bool useEditBuffer) {
    if (text == nullptr || bank < 0 || bank >= kBanks || program < 0 || program >= kNumPrograms)
        return false;
    const bool current = useEditBuffer && bank == GetCurrentBank() && program == GetCurrentProgram();
    copyName(text, (current ? editBuffer_() : program_(bank, program)) + Layout::kProgName,
             Layout::kProgNameChars);
    return true;
}

// Rows are compared as integers, so floats that fall on the same step count as equal, whereas
// effect values must match exactly. Rows whose compare flag is 0 do not count as edits. Besides
// answering, this method can end compare mode, so it is not a pure query.
template <class F> bool FamilyVst<F>::CompareEditBuffer() {
    const uint8_t* e = editBuffer_();
    const uint8_t* r = block_(Layout::kCompareBuffer);
    bool equal = true;
    for (int i = 0; i < kProgParamCount && equal; ++i)
        if (sm_amProgParamDesc[i].compare != 0 &&
            ConvertFloatToIntValue(kClassProgram, i, progValue_(e, i)) !=
                ConvertFloatToIntValue(kClassProgram, i, progValue_(r, i)))
            equal = false;
    for (int s = 0; s < 2 && equal; ++s) {
        const size_t slot = Layout::kProgFxSlot + Layout::kFxSlotSize * size_t(s);
        for (int id = 0; id < kFxValues; ++id)
            if (F::kFxCompare[id] != 0)
                equal = equal && fxValue_(e, s, id) == fxValue_(r, s, id);
        equal = equal && F::SlotRecordsEqual(e + slot, r + slot);
    }
    for (int i = 0; i < kProgMiscParamCount && equal; ++i)
        if (sm_amProgMiscParamDesc[i].compare != 0)
            equal = Layout::ReadI32(e + Layout::kProgMisc + 4 * size_t(i)) ==
                    Layout::ReadI32(r + Layout::kProgMisc + 4 * size_t(i));
    // Name, the two text fields, the compared reserved byte, category, chord memory.
    equal = equal && std::memcmp(e + Layout::kProgName, r + Layout::kProgName,
                                 Layout::kProgCategory + 4 - Layout::kProgName) == 0;
    equal = equal && std::memcmp(e + Layout::kProgChordMemory, r + Layout::kProgChordMemory,
                                 Layout::kChordMemorySize) == 0;

    // While compare mode shows the reference, a difference means the user has changed something.
    // The mode is then left with the change kept. The setting is cleared before
    // ProcComplexCompare, which leads back here through updateEditedState_; with it cleared, that
    // second pass goes no further.
    if (!equal && block_(Layout::kGeneral)[kGeneralCompare] != 0) {
        compareExited_ = true;
        block_(Layout::kGeneral)[kGeneralCompare] = 0;
        ProcComplexCompare(0);
    }
    return equal;
}

// The edited position is recorded just on the step from unedited to edited, so further edits leave
// it alone. It is cleared when the buffers match again and the position is that of the current
// program.
template <class F> void FamilyVst<F>::updateEditedState_() {
    const bool equal = CompareEditBuffer();
    const bool was = IsEdited();
    Layout::WriteI32(block_(Layout::kEditedFlag), equal ? 0 : 1);
    if (!equal && !was) {
        Layout::WriteI32(block_(Layout::kEditedBank), GetCurrentBank());
        Layout::WriteI32(block_(Layout::kEditedProgram), GetCurrentProgram());
    } else if (equal && Layout::ReadI32(block_(Layout::kEditedBank)) == GetCurrentBank() &&
               Layout::ReadI32(block_(Layout::kEditedProgram)) == GetCurrentProgram()) {
        Layout::WriteI32(block_(Layout::kEditedBank), -1);
        Layout::WriteI32(block_(Layout::kEditedProgram), -1);
    }
}

// Switching on saves the edit buffer in the second buffer and plays the reference in its place.
// Switching off by hand brings the saved edits back. When an edit ended the mode, compareExited_
// is set: the edit buffer keeps the reference with that edit on it, and the saved copy is
// discarded.
template <class F> void FamilyVst<F>::ProcComplexCompare(int on) {
    if (on != 0) {
        SynchronizeChordMemoryFromTG();
        SynchronizeEffects();
        std::memcpy(block_(Layout::kSecondBuffer), editBuffer_(), Layout::kProgramSize);
        std::memcpy(editBuffer_(), block_(Layout::kCompareBuffer), Layout::kProgramSize);
        RefreshAllParameters(false);
        updateEditedState_();
        return;
    }
    if (compareExited_) {
        compareExited_ = false;
        SynchronizeChordMemoryFromTG();
        SynchronizeEffects();
    } else {
        std::memcpy(editBuffer_(), block_(Layout::kSecondBuffer), Layout::kProgramSize);
        RefreshAllParameters(false);
    }
    std::memset(block_(Layout::kSecondBuffer), 0, Layout::kProgramSize);
    updateEditedState_();
}

// Pushes the whole edit buffer and the globals out to tone generator and effects. With a fade, the
// state is set before the rows are sent, so sendProgParameter_ parks them until checkTGMute_ finds
// the fade-out finished.
template <class F> void FamilyVst<F>::RefreshAllParameters(bool fade) {
    if (fade) {
        // A fiftieth of a second each way: 44,100 / 50 = 882 samples.
        fadeOutLeft_ = fadeInLength_ = int(getSampleRate()) / 50;
        // Goes straight to the tone generator, as sendProgParameter_ could park it. The program's
        // real master volume is among the parked rows and returns with them.
        tg_->SetProgParameter(kRowMasterVolume, 0.0f, false);
        muteState_ = MuteState::FadingOut;
        tg_->SetOutputMute(true);
    }
    stopAllSound_();
    for (int i = 0; i < kProgParamCount; ++i)
        sendProgParameter_(i, progValue_(editBuffer_(), i));
    // During a fade-out the old sound keeps its chord; checkTGMute_ sends the new one along with
    // the parked rows.
    if (muteState_ != MuteState::FadingOut)
        sendChordMemory_();
    for (int i = 0; i < kGlobalParamCount; ++i)
        tg_->SetGlobalParameter(i, globalValue_(i), false);
    ProcComplexScaleType();
    applyEffectsFromEditBuffer_();
    // Reading the slots back right after setting them makes the edit buffer hold the values in
    // use, so the comparison below works on those. The tempo is forced out even if unchanged,
    // since the slots have just been set up anew.
    SynchronizeEffects();
    UpdateTimeInfo(true);
    updateEditedState_();
}

// There is one parking place per row, so several changes during a fade-out leave just the last
// value to deliver.
template <class F> void FamilyVst<F>::sendProgParameter_(int index, float value) noexcept {
    if (muteState_ == MuteState::FadingOut) {
        pendingValue_[index] = value;
        pendingFlag_[index] = 1;
    } else {
        tg_->SetProgParameter(index, value, false);
    }
}

template <class F> void FamilyVst<F>::sendChordMemory_() noexcept {
    tg_->SetChordMemory(reinterpret_cast<const char*>(editBuffer_() + Layout::kProgChordMemory));
}

template <class F> void FamilyVst<F>::applyEffectsFromEditBuffer_() {
    for (int s = 0; s < 2; ++s) {
        auto* parameters = &F::Parameters(*effects_[size_t(s)]);
        // Ascending order matters: id 0 selects the effect type, and the descriptions and values
        // that follow are then read and set for the new type.
        for (int id = 0; id < kFxValues; ++id) {
            const auto* d = parameters->getParameterDescription(id);
            if (d == nullptr)
                continue;
            int32_t value = CParameter::QuantizeToInt(fxValue_(editBuffer_(), s, id),
                                                      d->maximum - d->minimum + 1, d->minimum);
            parameters->setParameter(id, value);
        }
    }
}

// Rendering and time.

template <class F> void FamilyVst<F>::processReplacing(float** inputs, float** outputs, int32_t frames) {
    ProcessReplacing(inputs, outputs, frames);
}

template <class F>
void FamilyVst<F>::ProcessReplacing(float** /*inputs*/, float** outputs, int frames) noexcept {
    // Without two output buffers or with no frames nothing is rendered, so parked MIDI and a
    // running fade stay as they are.
    if (outputs == nullptr || outputs[0] == nullptr || outputs[1] == nullptr || frames <= 0)
        return;
    // The integer work buffer holds kMaxFrames; longer blocks are rendered in pieces, and
    // MIDI stamped into a later piece reaches the tone generator with that piece.
    for (int start = 0; start < frames; start += kMaxFrames) {
        const int n = std::min(kMaxFrames, frames - start);
        const bool last = start + n >= frames;
        int kept = 0;
        // A block of 5,000 frames is rendered as 2,048, 2,048 and 904. An event at offset 4,500 is
        // kept twice and then sent with 4,500 - 4,096 = 404. The last piece takes whatever
        // remains. Kept entries move down in place, which works because kept cannot pass i.
        for (int i = 0; i < pendingMidiCount_; ++i) {
            const PendingMidi& m = pendingMidi_[size_t(i)];
            if (last || m.offset < start + n)
                tg_->MidiEvents(m.status, m.data1, m.data2, std::max(0, m.offset - start));
            else
                pendingMidi_[size_t(kept++)] = m;
        }
        pendingMidiCount_ = kept;
        float* pieces[2] = {outputs[0] + start, outputs[1] + start};
        render_(pieces, n);
    }
}

template <class F> void FamilyVst<F>::render_(float** outputs, int frames) noexcept {
    // Fetched first, so a tempo change applies to the piece about to be rendered.
    UpdateTimeInfo(false);
    tg_->ProcessReplacing(nullptr, outputs, frames);
    WorkSample* left = work_.get();
    WorkSample* right = left + kMaxFrames;
    for (int i = 0; i < frames; ++i) {
        const float l = outputs[0][i];
        const float r = outputs[1][i];
        // A sample that is not a number fails l == l and becomes 0, because converting it to an
        // integer type would be undefined. Limiting comes before the scaling to keep the result
        // within the work sample's range.
        left[i] = WorkSample(SynthOutputStage::limitChannel(l == l ? l : 0.0f) * 32767.0f);
        right[i] = WorkSample(SynthOutputStage::limitChannel(r == r ? r : 0.0f) * 32767.0f);
    }
    // The slots work in series on the same two buffers, so slot 2 hears the output of slot 1.
    for (int s = 0; s < 2; ++s)
        if (fxSwitch_[s] && fxProcess_[s])
            F::Process(*effects_[size_t(s)], left, right, uint32_t(frames));
    for (int i = 0; i < frames; ++i) {
        outputs[0][i] = float(left[i]) * kToFloat;
        outputs[1][i] = float(right[i]) * kToFloat;
    }
    // Master gain and output stage work in place on the float buffers. The fade advances after
    // that, so parked values arrive between pieces and not within one.
    tg_->PostProcessReplacing(outputs, outputs, frames);
    checkTGMute_(frames);
}

// fadeOutLeft_ counts down through zero and serves both halves. With 882 samples and 256-frame
// pieces it goes 626, 370, 114, -142, where the fade-out ends; then -398, -654, -910, which passes
// -882 and ends the fade-in after seven pieces.
template <class F> void FamilyVst<F>::checkTGMute_(int frames) noexcept {
    if (muteState_ == MuteState::FadingOut) {
        const bool done = fadeOutLeft_ <= frames;
        fadeOutLeft_ -= frames;
        if (done) {
            muteState_ = MuteState::FadingIn;
            // The old voices are cut before the new program's values go in, so none of them plays
            // on with the new settings.
            tg_->AllSoundOff();
            for (int i = 0; i < kProgParamCount; ++i)
                if (pendingFlag_[i] != 0) {
                    tg_->SetProgParameter(i, pendingValue_[i], false);
                    pendingFlag_[i] = 0;
                }
            sendChordMemory_();
        }
    } else if (muteState_ == MuteState::FadingIn) {
        fadeOutLeft_ -= frames;
        if (fadeOutLeft_ <= -fadeInLength_) {
            muteState_ = MuteState::Idle;
            tg_->SetOutputMute(false);
        }
    }
}

template <class F> void FamilyVst<F>::setSampleRate(float rate) {
    // Written so that a rate that is not a number also becomes 8,000. The base class gets the
    // corrected value, because getSampleRate is what sets the fade and settling lengths.
    rate = rate >= 8000.0f ? rate : 8000.0f;
    AudioEffect::setSampleRate(rate);
    tg_->SetSampleRate(rate);
    RefreshAllParameters(false);
}

template <class F> void FamilyVst<F>::setBlockSize(int32_t frames) {
    AudioEffect::setBlockSize(frames);
}

template <class F> void FamilyVst<F>::resume() {
    Resume();
}

template <class F> void FamilyVst<F>::Resume() {
    for (auto& effect : effects_)
        effect->Reset();
    tg_->Resume();
    RefreshAllParameters(false);
    // A tenth of a second of silence settles voices, filters and effects.
    const int settle = int(getSampleRate() * 0.1f);
    // At 44,100 this asks for 4,410 frames and renders 18 pieces of 256, or 4,608. A fade still
    // under way, a fiftieth of a second each way, finishes in here too. The output goes to scratch
    // memory and is thrown away.
    float scratch[4][256];
    for (int done = 0; done < settle; done += 256) {
        std::memset(scratch, 0, sizeof scratch);
        float* outs[2] = {scratch[2], scratch[3]};
        float* ins[2] = {scratch[0], scratch[1]};
        ProcessReplacing(ins, outs, 256);
    }
}

template <class F> void FamilyVst<F>::suspend() {
    // Taken before the sound stops, so the edit buffer holds the effect values in use at this
    // point.
    SynchronizeEffects();
    stopAllSound_();
    tg_->Suspend();
}

template <class F> void FamilyVst<F>::SetHostTempo(float bpm) {
    // Drops a tempo that is not a number, since clamping would let it through. The effects take
    // tenths of a beat as an integer, so 120.5 is passed to them as 1205.
    if (!(bpm == bpm))
        return;
    bpm = std::clamp(bpm, 20.0f, 400.0f);
    hostTempo_ = bpm;
    tg_->SetTempo(bpm);
    for (auto& effect : effects_)
        effect->SetTempo(int32_t(bpm * 10.0f));
}

template <class F> void FamilyVst<F>::UpdateTimeInfo(bool force) {
    const VstTimeInfo* info = getTimeInfo(kVstTempoValid);
    if (info == nullptr || (info->flags & kVstTempoValid) == 0 || !(info->tempo == info->tempo))
        return;
    // Clamped before the comparison. A host at 500 is compared as 400, so it causes one update and
    // not one for each rendered piece.
    const float tempo = float(std::clamp(info->tempo, 20.0, 400.0));
    if (tempo != hostTempo_ || force)
        SetHostTempo(tempo);
}

// Chunks.

// The tone generator's chord memory and the effect slots into the edit buffer; a chord
// captured by playing edits the program as any parameter change does.
template <class F> void FamilyVst<F>::synchronizeForSave_() {
    char memory[Layout::kChordMemorySize] = {};
    tg_->GetChordMemory(memory);
    // Has to be worked out before the next call, which copies the chord into the edit buffer and
    // removes the difference.
    const bool captured =
        std::memcmp(memory, editBuffer_() + Layout::kProgChordMemory, Layout::kChordMemorySize) != 0;
    SynchronizeChordMemoryFromTG();
    SynchronizeEffects();
    if (captured)
        updateEditedState_();
}

template <class F> int32_t FamilyVst<F>::getChunk(void** data, bool isPreset) {
    if (data == nullptr)
        return 0;
    if (!isPreset)
        return GetChunkAllData(data);
    synchronizeForSave_();
    // The header's size field leaves out the first 8 bytes. The pointer handed out leads into the
    // live edit buffer: it stays owned by the instrument, and its contents change with later
    // edits.
    chunk_.SynthBankChunk::WriteHeader(editBuffer_(), Layout::kMagicProgram,
                                       int32_t(Layout::kProgramSize - 8), 0);
    *data = editBuffer_();
    return int32_t(Layout::kProgramSize);
}

template <class F> int32_t FamilyVst<F>::setChunk(void* data, int32_t byteSize, bool isPreset) {
    if (!isPreset && data != nullptr && byteSize > 0)
        SetChunkAllData(data, size_t(byteSize));
    return 0;
}

// Hands out the compressed form from chunk_, or the raw block if compression fails. Either way the
// memory belongs to the instrument and the caller must not free it.
template <class F> int32_t FamilyVst<F>::GetChunkAllData(void** data) {
    synchronizeForSave_();
    uint8_t* block = allData_.get();
    chunk_.PrepareForSave(block);
    if (CompressAllData(block, Layout::kBlockSize)) {
        *data = const_cast<uint8_t*>(chunk_.ChunkData());
        return int32_t(chunk_.ChunkSize());
    }
    *data = block;
    return int32_t(Layout::kBlockSize);
}

template <class F> bool FamilyVst<F>::CompressAllData(const uint8_t* block, size_t size) {
    return chunk_.Compress(block, size);
}

// Data that cannot be unpacked leaves the instrument's memory as it was. The work buffer is
// released on both paths, and on success just after SetAllData has taken its copy.
template <class F> bool FamilyVst<F>::SetChunkAllData(const void* data, size_t size) {
    const uint8_t* block = chunk_.Unpack(static_cast<const uint8_t*>(data), size);
    if (block == nullptr) {
        chunk_.ReleaseWorkBuffer();
        return false;
    }
    SetAllData(block, Layout::kBlockSize);
    chunk_.ReleaseWorkBuffer();
    return true;
}

template <class F> void FamilyVst<F>::MigrateOldData() {
    F::Migrate(allData_.get(), identity_);
}

template <class F> void FamilyVst<F>::SetAllData(const uint8_t* data, size_t size) {
    if (data == nullptr || size < Layout::kBlockSize)
        return;
    uint8_t* general = block_(Layout::kGeneral);
    // General settings 0 and 1 belong to the running session and not to the loaded state, so they
    // are saved here and put back at the end.
    const uint8_t kept[2] = {general[0], general[1]};
    // The host may hand back the block it was given, so source and target can coincide.
    std::memmove(allData_.get(), data, Layout::kBlockSize);
    // Migration comes first so that the range checks work on the current layout, and both are done
    // before the bank and program numbers are read for use.
    if (F::NeedsMigration(allData_.get(), identity_))
        MigrateOldData();
    sanitizeLoadedBlock_();
    const int bank = GetCurrentBank();
    const int program = GetCurrentProgram();
    for (int g : {3, 5, 6, 7})
        general[g] = 0;
    stopAllSound_();
    // The loaded numbers already sit in the block, so SetProgram would see no change and return at
    // once. The -1 makes it a change, and keepEditBuffer preserves unsaved edits that came with
    // the state.
    Layout::WriteI32(block_(Layout::kCurrentBank), -1);
    // A loaded state takes effect at once: a fade here would swallow the first notes (an
    // instrument that sets this after Initialize instead fades a state loaded later).
    if constexpr (!F::kFirstLoadAfterInitialize)
        firstLoad_ = true;
    SetProgram(bank, program, true);
    RefreshAllParameters(false);
    updateEditedState_();
    general[0] = kept[0];
    general[1] = kept[1];
    if (block_(Layout::kEditorSettings)[kEditorControllerAssign] != 0)
        controllerAssign_ = true;
    stopAllSound_();
    // The loaded host settings were copied in without passing through ProcIfComplexParameter, so
    // the switches used by render_ are taken over here.
    for (int s = 0; s < 2; ++s)
        fxSwitch_[s] = block_(Layout::kHostSettings)[kHostEffect1Switch + s] != 0;
}

// A loaded block is outside input: every value that selects or indexes something is
// brought into its range before it is used.
template <class F> void FamilyVst<F>::sanitizeLoadedBlock_() noexcept {
    Layout::WriteI32(block_(Layout::kCurrentBank), std::clamp(GetCurrentBank(), 0, kBanks - 1));
    Layout::WriteI32(block_(Layout::kCurrentProgram), std::clamp(GetCurrentProgram(), 0, kNumPrograms - 1));
    // Brings a normalised value into 0 to 1: 1.5 becomes 1, while a negative value or one that is
    // not a number becomes 0. Values already in range are not rewritten.
    const auto fixFloat = [](uint8_t* at) {
        const float v = Layout::ReadF32(at);
        const float fixed = clamp01(v);
        if (fixed != v || v != v)
            Layout::WriteF32(at, fixed);
    };
    const auto fixProgram = [&](uint8_t* program) {
        for (int i = 0; i < Layout::kProgParamCount; ++i)
            fixFloat(program + Layout::kProgParams + 4 * size_t(i));
        for (int s = 0; s < 2; ++s)
            for (int id = 0; id < kFxValues; ++id)
                fixFloat(program + Layout::kProgFxSlot + Layout::kFxSlotSize * size_t(s) +
                         Layout::kFxSlotValues + 4 * size_t(id));
        for (int i = 0; i < 3; ++i) {
            const PARAM_DESC& row = sm_amProgMiscParamDesc[i];
            uint8_t* at = program + Layout::kProgMisc + 4 * size_t(i);
            Layout::WriteI32(at, std::clamp(Layout::ReadI32(at), int(row.min), int(row.max)));
        }
        uint8_t* category = program + Layout::kProgCategory;
        Layout::WriteI32(category,
                         std::clamp(Layout::ReadI32(category), 0, kGlobalCategoryNameParamCount - 1));
    };
    for (int b = 0; b < Layout::kBanks; ++b)
        for (int p = 0; p < Layout::kProgramsPerBank; ++p)
            fixProgram(program_(b, p));
    // The edit, undo and comparison buffers hold full programs that are used without further
    // checks, so they get the same treatment as the stored ones.
    for (size_t buffer : {Layout::kEditBuffer, Layout::kSecondBuffer, Layout::kCompareBuffer})
        fixProgram(block_(buffer));
    for (int i = 0; i < Layout::kGlobalParamCount; ++i)
        fixFloat(block_(Layout::kGlobalParams + 4 * size_t(i)));
    for (int t = 0; t < 16; ++t)
        for (int k = 0; k < 12; ++k)
            microTune_(t, k) = int8_t(std::clamp(int(microTune_(t, k)), -99, 99));
}

// MIDI.

template <class F> bool FamilyVst<F>::midiPasses_(uint8_t status) const noexcept {
    const auto enabled = [this](int global) { return globalValue_(global) >= 0.5f; };
    switch (status & 0xF0) {
    case 0xB0:
        return enabled(kGlobalControlChange);
    case 0xD0:
        return enabled(kGlobalAfterTouch);
    case 0xC0:
        return enabled(kGlobalProgramChange);
    default:
        return true;
    }
}

template <class F> void FamilyVst<F>::midiEvent_(uint8_t status, uint8_t data1, uint8_t data2, int offset) {
    if (!midiPasses_(status))
        return;
    // Events for a later piece wait for ProcessReplacing. If all 1,024 places are taken, the event
    // goes to the tone generator now with its full offset. The bookkeeping below runs right away
    // in both cases.
    if (offset >= kMaxFrames && pendingMidiCount_ < kPendingMidi)
        pendingMidi_[size_t(pendingMidiCount_++)] = PendingMidi{status, data1, data2, offset};
    else
        tg_->MidiEvents(status, data1, data2, std::max(0, offset));
    MidiProcInternal(status, data1, data2, offset);
}

template <class F> void FamilyVst<F>::processMidiEvents(std::vector<velmar::pelk::MidiMessage>* messages) {
    if (messages == nullptr || messages->empty())
        return;
    for (const velmar::pelk::MidiMessage& message : *messages) {
        const uint8_t* bytes = message.getData();
        const int size = message.getSize();
        if (bytes == nullptr || size < 1)
            continue;
        // Short messages, such as a two-byte program change, get 0 for the missing byte. The low
        // 32 bits of the time are read as a signed frame offset, and midiEvent_ raises a negative
        // one to 0.
        const uint8_t data1 = size > 1 ? bytes[1] : 0;
        const uint8_t data2 = size > 2 ? bytes[2] : 0;
        midiEvent_(bytes[0], data1, data2, int(int32_t(uint32_t(message.getTime() & 0xFFFFFFFFu))));
    }
    // The effects get the whole list, including messages that midiPasses_ held back from the tone
    // generator.
    for (auto& effect : effects_)
        F::Events(*effect, *messages);
}

template <class F> int32_t FamilyVst<F>::processEvents(VstEvents* events) {
    if (events == nullptr || events->events == nullptr)
        return 0;
    for (int32_t i = 0; i < events->numEvents; ++i) {
        const VstEvent* event = events->events[i];
        if (event == nullptr || event->type != kVstMidiType)
            continue;
        const auto* midi = static_cast<const VstMidiEvent*>(event);
        midiEvent_(midi->midiData[0], midi->midiData[1], midi->midiData[2], midi->deltaFrames);
    }
    return 1;
}

// Keeps count of keys and controllers for the runtime and editor, and turns controller and program
// changes into edits. System messages from 0xF0 up and stray data bytes are ignored.
template <class F> void FamilyVst<F>::MidiProcInternal(int status, int data1, int data2, int) {
    if (status < 0x80 || status > 0xEF)
        return;
    data1 &= 0x7F;
    data2 &= 0x7F;
    switch (status & 0xF0) {
    case 0x90:
        // A note-on with velocity 0 is a note-off by MIDI convention and falls through to that
        // case.
        if (data2 > 0) {
            ++notesDown_;
            ++keyCount_[data1];
            keyVelocity_[data1] = data2;
            ++notesSounding_;
            ++keySounding_[data1];
            break;
        }
        [[fallthrough]];
    case 0x80:
        // Counts stop at 0, so a note-off without its note-on does no harm. The velocity is kept
        // until the last of several presses of the same key is released.
        notesDown_ = std::max(0, notesDown_ - 1);
        keyCount_[data1] = std::max(0, keyCount_[data1] - 1);
        if (keyCount_[data1] == 0)
            keyVelocity_[data1] = 0;
        // With the sustain pedal down, at 64 or above, a released key leaves the held counts but
        // still counts as sounding.
        if (ccValue_[64] < 64) {
            notesSounding_ = std::max(0, notesSounding_ - 1);
            keySounding_[data1] = std::max(0, keySounding_[data1] - 1);
        }
        break;
    case 0xB0:
        // The new value is stored last, because MidiPreProcCC compares it with the former one to
        // notice the pedal being lifted.
        MidiPreProcCC(data1, data2);
        MidiProcCC(data1, data2);
        ccValue_[data1] = data2;
        break;
    case 0xC0:
        SetProgram(GetCurrentBank(), data1, false);
        break;
    case 0xD0:
        channelPressure_ = data1;
        break;
    case 0xE0:
        // Two 7-bit halves make 14 bits, with data2 the upper one: 64 and 0 give 64 * 128 = 8,192,
        // the centre.
        pitchBend_ = (data2 << 7 | data1) & 0x3FFF;
        break;
    default:
        break;
    }
}

template <class F> void FamilyVst<F>::MidiPreProcCC(int controller, int value) {
    switch (controller) {
    // The lower bank select byte switches the bank at once, with the program number unchanged, and
    // does not wait for a program change. Values above 3 name no bank and are refused by
    // SetProgram.
    case 32:
        SetProgram(value, GetCurrentProgram(), false);
        break;
    case 64:
        // When the pedal goes up, just the keys still pressed go on sounding, so the sounding
        // counts take over the held counts.
        if (value < 64 && ccValue_[64] >= 64)
            std::copy(std::begin(keyCount_), std::end(keyCount_), std::begin(keySounding_));
        break;
    case 120:
        stopAllSound_();
        break;
    case 121:
        ResetAllControllers();
        break;
    // All notes off and the channel mode messages clear just the counts here. The tone generator
    // has had or will get the message itself through midiEvent_.
    case 123:
    case 124:
    case 125:
    case 126:
    case 127:
        clearMidiBookkeeping_();
        break;
    default:
        break;
    }
}

template <class F> void FamilyVst<F>::MidiProcCC(int controller, int value) {
    setControllerParameter_(controller, CParameter::RegulateFromInt(value - 1, 127, 0));
}

template <class F> void FamilyVst<F>::setControllerParameter_(int controller, float value) {
    // The map is part of the block and may come from a loaded state, so its row is checked here:
    // -1 means unassigned, and a number beyond the table is ignored.
    int row = int(int8_t(block_(Layout::kCCMap)[controller & 127]));
    if (row < 0 || row >= kProgParamCount)
        return;
    const auto switchOn = [this](int r) { return progValue_(editBuffer_(), r) >= 0.5f; };
    // While a modulation generator follows the tempo, its controller moves the tempo multiple in
    // place of the free frequency.
    if (row == kRowMg1Frequency && switchOn(kRowMg1TempoSync))
        row = kRowMg1Times;
    else if (row == kRowMg2Frequency && switchOn(kRowMg2TempoSync))
        row = kRowMg2Times;
    SetProgParameter(kClassProgram, row, ConvertFloatToIntValue(kClassProgram, row, value), true);
}

// Parameters mapped to these controllers are moved as well, through setControllerParameter_, so a
// reset can edit the current program. Unmapped controllers just have their stored value changed.
template <class F> void FamilyVst<F>::ResetAllControllers() {
    tg_->ResetAllControllers();
    setControllerParameter_(1, 0.0f);
    ccValue_[1] = 0;
    // Has to look at the old pedal value, so it comes before controller 64 is set to 0 below.
    if (ccValue_[64] >= 64)
        std::copy(std::begin(keyCount_), std::end(keyCount_), std::begin(keySounding_));
    setControllerParameter_(64, 0.0f);
    ccValue_[64] = 0;
    // These select registered and non-registered parameters in MIDI. The value 127 in them means
    // that none is selected, so they go to 127 and not to 0.
    for (int controller : {101, 100, 99, 98}) {
        setControllerParameter_(controller, 1.0f);
        ccValue_[controller] = 127;
    }
    channelPressure_ = 0;
    pitchBend_ = 8192;
}

// Controller values are left alone, so a pedal that is down still counts as down afterwards.
template <class F> void FamilyVst<F>::clearMidiBookkeeping_() noexcept {
    notesDown_ = 0;
    notesSounding_ = 0;
    std::fill(std::begin(keyCount_), std::end(keyCount_), 0);
    std::fill(std::begin(keySounding_), std::end(keySounding_), 0);
    std::fill(std::begin(keyVelocity_), std::end(keyVelocity_), 0);
}

template <class F> void FamilyVst<F>::stopAllSound_() noexcept {
    clearMidiBookkeeping_();
    tg_->AllSoundOff();
}

// Identity.

template <class F> bool FamilyVst<F>::getEffectName(char* name) {
    return copyString(name, identity_.productName);
}

template <class F> bool FamilyVst<F>::getVendorString(char* text) {
    return copyString(text, "VELMAR");
}

template <class F> bool FamilyVst<F>::getProductString(char* text) {
    return copyString(text, identity_.productName);
}

template <class F> int32_t FamilyVst<F>::getVendorVersion() {
    return 1;
}

} // namespace velmar::sorvik::plugin::synth
