#include "HespaAUv3/HespaVst.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "plugin/CParameter.h"
#include "synth/SynthBankChunk.h"
#include "synth/SynthOutputStage.h"
#include "synth/SynthParameterFormat.h"

namespace velmar::sorvik::plugin::hespa {

using synth::SynthParameterFormat;
using C = synth::SynthBankChunk;
using velmar::VstXEffect::Q53710FxMultiEffector;

namespace {

constexpr int kRowMg1Frequency = 44;
constexpr int kRowMg1TempoSync = 46;
constexpr int kRowMg1Times = 48;
constexpr int kRowMg2Frequency = 50;
constexpr int kRowMg2TempoSync = 52;
constexpr int kRowMg2Times = 54;
constexpr int kRowKeyAssignMode = 58;
constexpr int kRowKeyAssignHold = 59;
constexpr int kRowArpSwitch = 62;
constexpr int kRowTotalVoices = 88;
constexpr int kRowUnisonVoices = 89;
constexpr int kRowMasterVolume = 96;
constexpr int kGlobalScaleType = 1;
constexpr int kGlobalControlChange = 3;
constexpr int kGlobalProgramChange = 4;
constexpr int kGlobalAfterTouch = 5;
constexpr int kGlobalMidiSource = 6; // .. 9
constexpr int kHostCCToAutomation = 0;
constexpr int kHostEffect1Switch = 1;
constexpr int kEditorControllerAssign = 3;
constexpr int kGeneralCompare = 4;
constexpr int32_t kInitCategory = 13;
constexpr float kToFloat = 1.0f / 32767.0f;

float clamp01(float v) noexcept {
    return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; // NaN becomes 0
}

// A name field read from the block, which may come from outside: never past its width.
void copyName(char* text, const uint8_t* field, size_t chars) {
    const size_t length = strnlen(reinterpret_cast<const char*>(field), chars);
    std::memcpy(text, field, length);
    text[length] = '\0';
}

bool copyString(char* text, const char* value) {
    if (text != nullptr)
        std::snprintf(text, 33, "%s", value);
    return true;
}

} // namespace

const std::array<int8_t, 128> HespaVst::sm_aiCCToParameterTable = [] {
    std::array<int8_t, 128> map{};
    map.fill(-1);
    const int pairs[][2] = {{7, 94},  {10, 93}, {11, 96}, {18, 0},  {22, 18}, {23, 60},
                            {26, 61}, {70, 34}, {71, 25}, {72, 35}, {73, 32}, {74, 24},
                            {75, 33}, {79, 26}, {85, 27}, {87, 59}, {88, 62}};
    for (const auto& pair : pairs)
        map[size_t(pair[0])] = int8_t(pair[1]);
    return map;
}();

const int8_t HespaVst::m_aiTuningScaleInitMicroTunes[16][12] = {
    {},
    {},
    {0, -30, 4, 15, -14, -2, -32, 2, -28, -16, 17, -12},
    {0, 33, 4, 16, -14, -2, 31, 2, 14, -16, 18, -12},
};

// Construction and set-up.

HespaVst::HespaVst(audioMasterCallback callback) : HespaVst(callback, FamilyIdentity{}) {}

HespaVst::HespaVst(audioMasterCallback callback, FamilyIdentity identity)
    : AudioEffectX(callback, kNumPrograms, kNumParams), identity_(identity),
      allData_(new uint8_t[C::kBlockSize]()), chunk_(identity.code, identity.diagnosticName) {
    setUniqueID(int32_t(identity_.code));
    setNumInputs(0);
    setNumOutputs(2);
    editor = nullptr;
    canProcessReplacing(true);
    isSynth(true);
    programsAreChunks(true);
    Initialize();
    setSampleRate(44100.0f);
    resume();
}

HespaVst::~HespaVst() = default;

void HespaVst::Initialize() {
    if (!work_)
        work_.reset(new int32_t[2 * kMaxFrames]());
    if (!tg_)
        tg_ = identity_.makeToneGenerator != nullptr
                  ? identity_.makeToneGenerator()
                  : std::make_unique<synth::FamilyToneGeneratorAdapter<HespaTG>>();
    CreateEffects();
    InitializeAllParams(false);
    std::memcpy(editBuffer_(), program_(0, 0), C::kProgramSize);
    std::memcpy(block_(C::kCompareBuffer), program_(0, 0), C::kProgramSize);
    InitializeTG();
    // No program is selected yet, so selecting 0/0 is a change.
    C::WriteI32(block_(C::kCurrentBank), -1);
    SetProgram(0, 0, false);
    SynchronizeEffects();
    clearMidiBookkeeping_();
    std::fill(std::begin(ccValue_), std::end(ccValue_), 0);
    channelPressure_ = 0;
    pitchBend_ = 8192;
    tg_->AllSoundOff();
    tg_->Suspend();
    chordMemoryChanged_ = false;
    buildInitProgram_(editBuffer_());
    buildInitProgram_(block_(C::kSecondBuffer));
    buildInitProgram_(block_(C::kCompareBuffer));
    C::WriteI32(block_(C::kEditedFlag), 0);
    C::WriteI32(block_(C::kEditedBank), -1);
    C::WriteI32(block_(C::kEditedProgram), -1);
}

void HespaVst::CreateEffects() {
    while (!effects_.empty())
        effects_.pop_back();
    for (int s = 0; s < 2; ++s) {
        effects_.push_back(std::make_unique<Q53710FxMultiEffector>());
        fxProcess_[s] = true;
        fxSwitch_[s] = true;
    }
    // What a slot reports for the first effect type: the Init program's slot records, so
    // that a program compares equal to itself once the slot has been read back.
    Q53710FxMultiEffector& slot = *effects_.front();
    int32_t type = 0;
    slot.setParameter(0, type);
    for (int id = 0; id < kFxValues; ++id) {
        const auto* d = slot.getParameterDescription(id);
        initFxValues_[id] =
            d != nullptr
                ? CParameter::RegulateFromInt(slot.getParameter(id), d->maximum - d->minimum + 1, d->minimum)
                : 0.0f;
    }
}

void HespaVst::InitializeAllParams(bool refresh) {
    for (int b = 0; b < C::kBanks; ++b)
        InitializeBankParams(b, false);
    InitializeGlobalParams(false);
    buildInitProgram_(editBuffer_());
    buildInitProgram_(block_(C::kSecondBuffer));
    buildInitProgram_(block_(C::kCompareBuffer));
    C::WriteI32(block_(C::kEditedFlag), 0);
    C::WriteI32(block_(C::kEditedBank), -1);
    C::WriteI32(block_(C::kEditedProgram), -1);
    if (refresh)
        RefreshAllParameters(false);
}

void HespaVst::InitializeBankParams(int bank, bool refresh) {
    if (bank < 0 || bank >= C::kBanks)
        return;
    std::memset(block_(C::BankOffset(bank)), 0, C::kBankPrograms);
    for (int p = 0; p < C::kProgramsPerBank; ++p)
        buildInitProgram_(program_(bank, p));
    std::memset(block_(C::ProgramOffset(bank, C::kProgramsPerBank)), 0, 32);
    if (refresh)
        RefreshAllParameters(false);
}

void HespaVst::InitializeGlobalParams(bool refresh) {
    std::memset(block_(C::kGlobalReserved), 0, C::kEditBuffer - C::kGlobalReserved);
    for (int i = 0; i < C::kGlobalParamCount; ++i) {
        const PARAM_DESC& row = sm_amGlobalParamDesc[i];
        C::WriteF32(block_(C::kGlobalParams + 4 * size_t(i)),
                    CParameter::Regulate(row.def, row.min, row.max));
    }
    std::memcpy(block_(C::kMicroTunes), m_aiTuningScaleInitMicroTunes, sizeof m_aiTuningScaleInitMicroTunes);
    std::memcpy(block_(C::kCCMap), sm_aiCCToParameterTable.data(), sm_aiCCToParameterTable.size());
    const uint8_t host[8] = {1, 1, 1, 0, 0, 0, 0, 0};
    const uint8_t editorSettings[8] = {1, 1, 0, 0, 0, 0, 0, 0};
    std::memcpy(block_(C::kHostSettings), host, sizeof host);
    std::memcpy(block_(C::kEditorSettings), editorSettings, sizeof editorSettings);
    for (int n = 0; n < kGlobalCategoryNameParamCount; ++n)
        std::snprintf(reinterpret_cast<char*>(block_(C::kCategoryNames + C::kCategoryNameSize * size_t(n))),
                      C::kCategoryNameSize, "%s", sm_amGlobalCategoryNameParamDesc[n].defaultText);
    if (refresh)
        RefreshAllParameters(false);
}

void HespaVst::InitializeEditBuffer(bool refresh, bool keepReference, bool compare) {
    buildInitProgram_(editBuffer_());
    if (!keepReference) {
        buildInitProgram_(block_(C::kSecondBuffer));
        buildInitProgram_(block_(C::kCompareBuffer));
        C::WriteI32(block_(C::kEditedFlag), 0);
        C::WriteI32(block_(C::kEditedBank), -1);
        C::WriteI32(block_(C::kEditedProgram), -1);
    }
    if (compare)
        updateEditedState_();
    if (refresh)
        RefreshAllParameters(false);
}

void HespaVst::InitializeTG() {
    std::fill(std::begin(pendingFlag_), std::end(pendingFlag_), uint8_t(0));
    std::fill(std::begin(pendingValue_), std::end(pendingValue_), 0.0f);
    for (int i = 0; i < C::kProgParamCount; ++i)
        tg_->SetProgParameter(i, progValue_(editBuffer_(), i), false);
    for (int i = 0; i < C::kGlobalParamCount; ++i)
        tg_->SetGlobalParameter(i, globalValue_(i), false);
    for (int k = 0; k < 12; ++k)
        tg_->SetUserScale(0, k, m_aiTuningScaleInitMicroTunes[0][k]);
    tg_->SetChordMemory(reinterpret_cast<const char*>(editBuffer_() + C::kProgChordMemory));
    tg_->SetTempo(120.0f);
    tg_->Resume();
}

void HespaVst::buildInitProgram_(uint8_t* program) const {
    std::memset(program, 0, C::kProgramSize);
    std::snprintf(reinterpret_cast<char*>(program + C::kProgName), C::kProgNameChars + 1, "Init Program");
    C::WriteI32(program + C::kProgCategory, kInitCategory);
    for (int key : {60, 64, 67})
        program[C::kProgChordMemory + size_t(key)] = 127;
    for (int i = 0; i < C::kProgParamCount; ++i) {
        const PARAM_DESC row = progRow_(i);
        setProgValue_(program, i, CParameter::Regulate(row.def, row.min, row.max));
    }
    for (int i = 0; i < C::kProgMiscCount; ++i)
        C::WriteI32(program + C::kProgMisc + 4 * size_t(i), int32_t(sm_amProgMiscParamDesc[i].def));
    for (int s = 0; s < 2; ++s)
        for (int id = 0; id < kFxValues; ++id)
            setFxValue_(program, s, id, initFxValues_[id]);
}

// Block access.

float HespaVst::progValue_(const uint8_t* program, int index) noexcept {
    return C::ReadF32(program + C::kProgParams + 4 * size_t(index));
}

void HespaVst::setProgValue_(uint8_t* program, int index, float value) noexcept {
    C::WriteF32(program + C::kProgParams + 4 * size_t(index), value);
}

float HespaVst::fxValue_(const uint8_t* program, int slot, int index) noexcept {
    return C::ReadF32(program + C::kProgFxSlot + C::kFxSlotSize * size_t(slot) + C::kFxSlotValues +
                      4 * size_t(index));
}

void HespaVst::setFxValue_(uint8_t* program, int slot, int index, float value) noexcept {
    C::WriteF32(program + C::kProgFxSlot + C::kFxSlotSize * size_t(slot) + C::kFxSlotValues +
                    4 * size_t(index),
                value);
}

float HespaVst::globalValue_(int index) const noexcept {
    return C::ReadF32(block_(C::kGlobalParams + 4 * size_t(index)));
}

int8_t& HespaVst::microTune_(int type, int key) noexcept {
    return reinterpret_cast<int8_t*>(block_(C::kMicroTunes))[(type & 15) * 12 + key % 12];
}

int8_t HespaVst::microTune_(int type, int key) const noexcept {
    return int8_t(block_(C::kMicroTunes)[(type & 15) * 12 + key % 12]);
}

int HespaVst::scaleType_() const noexcept {
    return ConvertFloatToIntValue(kClassGlobal, kGlobalScaleType, globalValue_(kGlobalScaleType));
}

PARAM_DESC HespaVst::progRow_(int index) const noexcept {
    // The PCM rows hold a single value: there is no PCM waveform set.
    return identity_.progRow != nullptr ? identity_.progRow(index) : ProgRow(index);
}

const PARAM_DESC* HespaVst::row_(int cls, int index) const noexcept {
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

int HespaVst::GetCurrentBank() const noexcept {
    return C::ReadI32(block_(C::kCurrentBank));
}

int HespaVst::GetCurrentProgram() const noexcept {
    return C::ReadI32(block_(C::kCurrentProgram));
}

bool HespaVst::IsEdited() const noexcept {
    return C::ReadI32(block_(C::kEditedFlag)) != 0;
}

uint8_t HespaVst::GetGeneral(int index) const noexcept {
    return index >= 0 && index < C::kGeneralCount ? block_(C::kGeneral)[index] : 0;
}

void HespaVst::setCurrent_(int bank, int program) noexcept {
    C::WriteI32(block_(C::kCurrentBank), bank);
    C::WriteI32(block_(C::kCurrentProgram), program);
    curProgram = program;
}

// Parameters.

int HespaVst::ConvertFloatToIntValue(int cls, int index, float value) const {
    if (cls == kClassProgram)
        return index >= 0 && index < kProgParamCount
                   ? SynthParameterFormat::ConvertFloatToIntValue(progRow_(index), value)
                   : 0;
    if (cls == kClassMisc || cls == kClassGlobal)
        if (const PARAM_DESC* row = row_(cls, index))
            return SynthParameterFormat::ConvertFloatToIntValue(*row, value);
    return 0;
}

float HespaVst::ConvertIntToFloatValue(int cls, int index, int value) const {
    if (cls == kClassProgram)
        return index >= 0 && index < kProgParamCount
                   ? SynthParameterFormat::ConvertIntToFloatValue(progRow_(index), value)
                   : 0.0f;
    if (cls == kClassMisc || cls == kClassGlobal || cls == kClassMicroTune)
        if (const PARAM_DESC* row = row_(cls, index))
            return SynthParameterFormat::ConvertIntToFloatValue(*row, value);
    return 0.0f;
}

void HespaVst::setParameter(int32_t index, float value) {
    const bool program = index >= 0 && index < kFlatFx1;
    const bool fx = index >= kFlatFx1 && index < kFlatMisc;
    const bool misc = index >= kFlatMisc && index < kNumParams;
    if (!(fx || (program && sm_amProgParamDesc[index].automatable != 0) ||
          (misc && sm_amProgMiscParamDesc[index - kFlatMisc].automatable != 0)))
        return;
    if (echoExpected_) {
        echoExpected_ = false;
        insideSetParameter_ = false;
        return;
    }
    value = clamp01(value);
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

float HespaVst::getParameter(int32_t index) {
    if (index >= 0 && index < kFlatFx1)
        return sm_amProgParamDesc[index].automatable != 0 ? progValue_(editBuffer_(), index) : 0.0f;
    if (index >= kFlatFx1 && index < kFlatMisc)
        return fxValue_(editBuffer_(), index < kFlatFx2 ? 0 : 1, fxIndex_(index));
    if (index >= kFlatMisc && index < kNumParams &&
        sm_amProgMiscParamDesc[index - kFlatMisc].automatable != 0)
        return float(C::ReadI32(editBuffer_() + C::kProgMisc + 4 * size_t(index - kFlatMisc)));
    return 0.0f;
}

void HespaVst::SetProgParameter(int cls, int index, int intValue, bool fromController) {
    float value = 0.0f;
    int flat = -1;
    switch (cls) {
    case kClassProgram: {
        if (index < 0 || index >= kProgParamCount)
            return;
        value = ConvertIntToFloatValue(cls, index, intValue);
        if (value == progValue_(editBuffer_(), index))
            return;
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
        const auto* d = effects_[size_t(cls - 1)].get()->getParameterDescription(index);
        if (d == nullptr)
            return;
        SetProgFxParameter(cls, index,
                           CParameter::RegulateFromInt(intValue, d->maximum - d->minimum + 1, d->minimum));
        return;
    }
    case kClassMisc: {
        if (index < 0 || index >= kProgMiscParamCount)
            return;
        uint8_t* at = editBuffer_() + C::kProgMisc + 4 * size_t(index);
        if (C::ReadI32(at) == intValue)
            return;
        C::WriteI32(at, intValue);
        value = float(intValue);
        flat = kFlatMisc + index;
        break;
    }
    default:
        return;
    }
    ProcIfComplexParameter(cls, index, intValue);
    updateEditedState_();
    if (!fromController || block_(C::kHostSettings)[kHostCCToAutomation] != 0)
        reportToHost_(flat, value, fromController);
    else
        insideSetParameter_ = false;
}

void HespaVst::reportToHost_(int flat, float value, bool frame) {
    if (insideSetParameter_) {
        insideSetParameter_ = false;
        return;
    }
    if (!canParameterBeAutomated(flat))
        return;
    echoExpected_ = true;
    if (frame)
        beginEdit(flat);
    setParameterAutomated(flat, value);
    if (frame)
        endEdit(flat);
    // The echo comes back synchronously or not at all; either way the next call is genuine.
    echoExpected_ = false;
}

void HespaVst::SetProgFxParameter(int slot, int index, float value) {
    if ((slot != 1 && slot != 2) || index < 0 || index >= kFxValues)
        return;
    const int s = slot - 1;
    Q53710FxMultiEffector& effect = *effects_.at(size_t(s));
    const auto* d = effect.getParameterDescription(index);
    if (d == nullptr)
        return;
    value = clamp01(value);
    int32_t intValue = CParameter::QuantizeToInt(value, d->maximum - d->minimum + 1, d->minimum);
    const int quantised = intValue;
    setFxValue_(editBuffer_(), s, index, value);
    effect.setParameter(index, intValue);

    // A new effect type brings its own defaults: they are read back into the edit buffer.
    bool readBack[kFxValues] = {};
    if (index == 0) {
        for (int id = 1; id < kFxValues; ++id) {
            const auto* e = effect.getParameterDescription(id);
            if (e == nullptr)
                continue;
            const float v =
                CParameter::RegulateFromInt(effect.getParameter(id), e->maximum - e->minimum + 1, e->minimum);
            readBack[id] = v != fxValue_(editBuffer_(), s, id);
            setFxValue_(editBuffer_(), s, id, v);
        }
    }
    updateEditedState_();
    ProcIfComplexParameter(slot, index, quantised);
    const int base = slot == 1 ? kFlatFx1 : kFlatFx2;
    reportToHost_(base + index, value, false);
    for (int id = 1; id < kFxValues; ++id)
        if (readBack[id])
            reportToHost_(base + id, fxValue_(editBuffer_(), s, id), false);
}

void HespaVst::SetGlobalParameter(int cls, int index, int intValue) {
    switch (cls) {
    case kClassGlobal: {
        if (index < 0 || index >= kGlobalParamCount)
            return;
        const float value = ConvertIntToFloatValue(cls, index, intValue);
        C::WriteF32(block_(C::kGlobalParams + 4 * size_t(index)), value);
        tg_->SetGlobalParameter(index, value, false);
        break;
    }
    case kClassMicroTune: {
        if (index < 0 || index >= kGlobalTuneParamCount)
            return;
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
        block_(cls == kClassHost ? C::kHostSettings : C::kEditorSettings)[index] = uint8_t(intValue);
        break;
    case kClassCategoryName:
        if (index < 0 || index >= kGlobalCategoryNameParamCount)
            return;
        break;
    case kClassGeneral: {
        if (index < 0 || index >= C::kGeneralCount)
            return;
        uint8_t& general = block_(C::kGeneral)[index];
        // Compare mode acts on a change of state only; a repeated "off" would otherwise
        // bring back an empty undo buffer over the edit buffer.
        if (index == kGeneralCompare && (general != 0) == (intValue != 0))
            return;
        general = uint8_t(intValue);
        break;
    }
    default:
        return;
    }
    ProcIfComplexParameter(cls, index, intValue);
}

int HespaVst::GetGlobalParameter(int cls, int index) const {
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
                   ? block_(cls == kClassHost ? C::kHostSettings : C::kEditorSettings)[index]
                   : 0;
    case kClassGeneral:
        return GetGeneral(index);
    default:
        return 0;
    }
}

void HespaVst::ProcIfComplexParameter(int cls, int index, int intValue) {
    const auto progInt = [this](int row) {
        return ConvertFloatToIntValue(kClassProgram, row, progValue_(editBuffer_(), row));
    };
    switch (cls) {
    case kClassProgram:
        if (index == kRowKeyAssignMode || index == kRowArpSwitch) {
            if (index == kRowKeyAssignMode && intValue == 0)
                SynchronizeChordMemoryFromTG();
            if (progInt(kRowKeyAssignHold) != 0)
                SetProgParameter(kClassProgram, kRowKeyAssignHold, 0, false);
        } else if (index == kRowTotalVoices) {
            if (intValue < progInt(kRowUnisonVoices))
                SetProgParameter(kClassProgram, kRowUnisonVoices, intValue, false);
        } else if (index == kRowUnisonVoices) {
            if (progInt(kRowTotalVoices) < intValue) {
                SetProgParameter(kClassProgram, kRowTotalVoices, intValue, false);
                sendProgParameter_(kRowUnisonVoices, progValue_(editBuffer_(), kRowUnisonVoices));
            }
        }
        break;
    case kClassGlobal:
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
            block_(C::kGeneral)[6] = 0;
            block_(C::kGeneral)[3] = 0;
        } else if (index == 8) {
            block_(C::kGeneral)[3] = 0;
        }
        break;
    default:
        break;
    }
}

void HespaVst::ProcComplexScaleType() {
    const int type = scaleType_();
    if (type <= 3)
        return;
    for (int k = 0; k < 12; ++k)
        tg_->SetUserScale(type - 4, k, microTune_(type, k));
}

void HespaVst::SynchronizeEffects() {
    for (int s = 0; s < 2; ++s) {
        auto* parameters = effects_[size_t(s)].get();
        for (int id = 0; id < kFxValues; ++id)
            if (const auto* d = parameters->getParameterDescription(id))
                setFxValue_(editBuffer_(), s, id,
                            CParameter::RegulateFromInt(parameters->getParameter(id),
                                                        d->maximum - d->minimum + 1, d->minimum));
    }
}

void HespaVst::SynchronizeChordMemoryFromTG() {
    char memory[C::kChordMemorySize] = {};
    tg_->GetChordMemory(memory);
    uint8_t* edit = editBuffer_() + C::kProgChordMemory;
    if (std::memcmp(memory, edit, C::kChordMemorySize) != 0) {
        chordMemoryChanged_ = true;
        std::memcpy(tgChordMemory_, memory, C::kChordMemorySize);
    }
    std::memcpy(edit, memory, C::kChordMemorySize);
}

std::string HespaVst::GetParameterDisplay(int index) {
    if (!canParameterBeAutomated(index))
        return "---";
    if (index < kFlatFx1)
        return GetProgParameterDisplay(kClassProgram, index);
    if (index < kFlatMisc)
        return GetProgParameterDisplay(index < kFlatFx2 ? kClassFx1 : kClassFx2, fxIndex_(index));
    return GetProgParameterDisplay(kClassMisc, index - kFlatMisc);
}

std::string HespaVst::GetProgParameterDisplay(int cls, int index) {
    switch (cls) {
    case kClassProgram: {
        if (index < 0 || index >= kProgParamCount)
            return "";
        synth::MidiSourceAssignment sources;
        for (int n = 0; n < 4; ++n)
            sources.controller[n] = GetGlobalParameter(kClassGlobal, kGlobalMidiSource + n);
        return SynthParameterFormat::Display(progRow_(index), progValue_(editBuffer_(), index), sources);
    }
    case kClassFx1:
    case kClassFx2: {
        if (index < 0 || index >= kFxValues)
            return "";
        auto* parameters = effects_[size_t(cls - 1)].get();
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
        const int value = C::ReadI32(editBuffer_() + C::kProgMisc + 4 * size_t(index));
        if (row.format == 12)
            return SynthParameterFormat::StringFormat("%s%2d", value >= 0 ? "+" : "-", std::abs(value));
        const int at = value - int(row.min);
        return row.texts != nullptr && at >= 0 && at < row.count ? row.texts[at] : "";
    }
    default:
        return "";
    }
}

const PARAM_INFO* HespaVst::GetParameterDescription(int index) {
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
        const bool pcm = index >= kFirstPCMRow && index < kFirstPCMRow + 4;
        const float k = pcm ? 1.0f : SynthParameterFormat::StepFactor(row.format);
        info_.step = row.max > row.min ? k / (row.max - row.min) : 0.0f;
    } else if (index >= kFlatFx1 && index < kFlatMisc) {
        auto* parameters = effects_[index < kFlatFx2 ? 0 : 1].get();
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
        setName(reservedDesc_.name);
        info_.min = 0.0f;
        info_.max = 1.0f;
    }
    return &info_;
}

bool HespaVst::canParameterBeAutomated(int32_t index) {
    if (index >= 0 && index < kFlatFx1)
        return sm_amProgParamDesc[index].automatable != 0;
    if (index >= kFlatFx1 && index < kFlatMisc)
        return true;
    if (index >= kFlatMisc && index < kNumParams)
        return sm_amProgMiscParamDesc[index - kFlatMisc].automatable != 0;
    return false;
}

void HespaVst::getParameterLabel(int32_t, char* label) {
    if (label != nullptr)
        label[0] = '\0';
}

void HespaVst::getParameterDisplay(int32_t index, char* text) {
    if (text != nullptr)
        std::snprintf(text, 8, "%s", GetParameterDisplay(index).c_str());
}

// Programs.

bool HespaVst::SetProgram(int bank, int program, bool keepEditBuffer) {
    if (bank < 0 || bank >= kBanks || program < 0 || program >= kNumPrograms)
        return false;
    if (bank == GetCurrentBank() && program == GetCurrentProgram())
        return false;
    setCurrent_(bank, program);
    C::WriteI32(block_(C::kEditedBank), bank);
    C::WriteI32(block_(C::kEditedProgram), program);
    uint8_t* general = block_(C::kGeneral);
    general[kGeneralCompare] = 0;
    std::memset(block_(C::kSecondBuffer), 0, C::kProgramSize);
    chordMemoryChanged_ = false;
    std::memset(tgChordMemory_, 0, sizeof tgChordMemory_);
    general[8] = 0;
    general[3] = 0;
    tg_->ResetAllControllers();
    setControllerParameter_(1, 0.0f);
    ccValue_[1] = 0;
    if (!keepEditBuffer)
        std::memcpy(editBuffer_(), program_(bank, program), C::kProgramSize);
    const bool fade = !firstLoad_;
    firstLoad_ = false;
    RefreshAllParameters(fade);
    std::memcpy(block_(C::kCompareBuffer), program_(bank, program), C::kProgramSize);
    updateEditedState_();
    return true;
}

void HespaVst::setProgram(int32_t program) {
    SetProgram(GetCurrentBank(), program, false);
}

bool HespaVst::WriteProgram(int bank, int program) {
    if (bank < 0 || bank >= kBanks || program < 0 || program >= kNumPrograms)
        return false;
    SynchronizeChordMemoryFromTG();
    SynchronizeEffects();
    std::memcpy(program_(bank, program), editBuffer_(), C::kProgramSize);
    setCurrent_(GetCurrentBank(), program);
    SynchronizeChordMemoryFromTG();
    SynchronizeEffects();
    std::memcpy(program_(bank, program), editBuffer_(), C::kProgramSize);
    std::memcpy(block_(C::kCompareBuffer), editBuffer_(), C::kProgramSize);
    std::memset(block_(C::kSecondBuffer), 0, C::kProgramSize);
    C::WriteI32(block_(C::kEditedBank), -1);
    C::WriteI32(block_(C::kEditedProgram), -1);
    block_(C::kGeneral)[kGeneralCompare] = 0;
    SetProgram(bank, program, false);
    C::WriteI32(block_(C::kEditedFlag), 0);
    return true;
}

bool HespaVst::copyProgram(int32_t destination) {
    const int bank = GetCurrentBank();
    if (bank < 0 || bank >= kBanks || destination < 0 || destination >= kNumPrograms)
        return false;
    SynchronizeChordMemoryFromTG();
    SynchronizeEffects();
    std::memcpy(program_(bank, destination), editBuffer_(), C::kProgramSize);
    return true;
}

void HespaVst::SetProgramName(const char* name) {
    if (name == nullptr)
        return;
    char current[C::kProgNameChars + 1];
    copyName(current, editBuffer_() + C::kProgName, C::kProgNameChars);
    if (std::strncmp(current, name, C::kProgNameChars) == 0 &&
        std::strlen(current) == strnlen(name, C::kProgNameChars))
        return;
    uint8_t* field = editBuffer_() + C::kProgName;
    std::memset(field, 0, 32);
    std::memcpy(field, name, strnlen(name, C::kProgNameChars));
    updateEditedState_();
}

void HespaVst::setProgramName(char* name) {
    SetProgramName(name);
}

void HespaVst::getProgramName(char* name) {
    if (name == nullptr)
        return;
    name[0] = '\0';
    const int bank = GetCurrentBank();
    if (bank >= 0 && bank < kBanks && GetCurrentProgram() >= 0 && GetCurrentProgram() < kNumPrograms)
        copyName(name, editBuffer_() + C::kProgName, C::kProgNameChars);
}

bool HespaVst::getProgramNameIndexed(int32_t, int32_t index, char* text) {
    const int bank = GetCurrentBank();
    if (text == nullptr || index < 0 || index >= kNumPrograms || bank < 0 || bank >= kBanks)
        return false;
    const uint8_t* program = index == GetCurrentProgram() ? editBuffer_() : program_(bank, index);
    copyName(text, program + C::kProgName, C::kProgNameChars);
    return true;
}

bool HespaVst::GetProgramNameIndexed(int bank, int program, char* text, bool useEditBuffer) {
    if (text == nullptr || bank < 0 || bank >= kBanks || program < 0 || program >= kNumPrograms)
        return false;
    const bool current = useEditBuffer && bank == GetCurrentBank() && program == GetCurrentProgram();
    copyName(text, (current ? editBuffer_() : program_(bank, program)) + C::kProgName, C::kProgNameChars);
    return true;
}

bool HespaVst::CompareEditBuffer() {
    const uint8_t* e = editBuffer_();
    const uint8_t* r = block_(C::kCompareBuffer);
    bool equal = true;
    for (int i = 0; i < kProgParamCount && equal; ++i)
        if (sm_amProgParamDesc[i].compare != 0 &&
            ConvertFloatToIntValue(kClassProgram, i, progValue_(e, i)) !=
                ConvertFloatToIntValue(kClassProgram, i, progValue_(r, i)))
            equal = false;
    for (int s = 0; s < 2 && equal; ++s) {
        const size_t slot = C::kProgFxSlot + C::kFxSlotSize * size_t(s);
        for (int id = 0; id < kFxValues; ++id)
            if (sm_amProgFxCompare[id] != 0)
                equal = equal && fxValue_(e, s, id) == fxValue_(r, s, id);
        equal = equal && C::ReadI32(e + slot + C::kFxSlotWord) == C::ReadI32(r + slot + C::kFxSlotWord);
        equal = equal &&
                strnlen(reinterpret_cast<const char*>(e + slot), 32) ==
                    strnlen(reinterpret_cast<const char*>(r + slot), 32) &&
                std::strncmp(reinterpret_cast<const char*>(e + slot), reinterpret_cast<const char*>(r + slot),
                             32) == 0;
    }
    for (int i = 0; i < kProgMiscParamCount && equal; ++i)
        if (sm_amProgMiscParamDesc[i].compare != 0)
            equal =
                C::ReadI32(e + C::kProgMisc + 4 * size_t(i)) == C::ReadI32(r + C::kProgMisc + 4 * size_t(i));
    // Name, the two text fields, the compared reserved byte, category, chord memory.
    equal =
        equal && std::memcmp(e + C::kProgName, r + C::kProgName, C::kProgCategory + 4 - C::kProgName) == 0;
    equal = equal && std::memcmp(e + C::kProgChordMemory, r + C::kProgChordMemory, C::kChordMemorySize) == 0;

    if (!equal && block_(C::kGeneral)[kGeneralCompare] != 0) {
        compareExited_ = true;
        block_(C::kGeneral)[kGeneralCompare] = 0;
        ProcComplexCompare(0);
    }
    return equal;
}

void HespaVst::updateEditedState_() {
    const bool equal = CompareEditBuffer();
    const bool was = IsEdited();
    C::WriteI32(block_(C::kEditedFlag), equal ? 0 : 1);
    if (!equal && !was) {
        C::WriteI32(block_(C::kEditedBank), GetCurrentBank());
        C::WriteI32(block_(C::kEditedProgram), GetCurrentProgram());
    } else if (equal && C::ReadI32(block_(C::kEditedBank)) == GetCurrentBank() &&
               C::ReadI32(block_(C::kEditedProgram)) == GetCurrentProgram()) {
        C::WriteI32(block_(C::kEditedBank), -1);
        C::WriteI32(block_(C::kEditedProgram), -1);
    }
}

void HespaVst::ProcComplexCompare(int on) {
    if (on != 0) {
        SynchronizeChordMemoryFromTG();
        SynchronizeEffects();
        std::memcpy(block_(C::kSecondBuffer), editBuffer_(), C::kProgramSize);
        std::memcpy(editBuffer_(), block_(C::kCompareBuffer), C::kProgramSize);
        RefreshAllParameters(false);
        updateEditedState_();
        return;
    }
    if (compareExited_) {
        compareExited_ = false;
        SynchronizeChordMemoryFromTG();
        SynchronizeEffects();
    } else {
        std::memcpy(editBuffer_(), block_(C::kSecondBuffer), C::kProgramSize);
        RefreshAllParameters(false);
    }
    std::memset(block_(C::kSecondBuffer), 0, C::kProgramSize);
    updateEditedState_();
}

void HespaVst::RefreshAllParameters(bool fade) {
    if (fade) {
        fadeOutLeft_ = fadeInLength_ = int(getSampleRate()) / 50;
        tg_->SetProgParameter(kRowMasterVolume, 0.0f, false);
        muteState_ = MuteState::FadingOut;
        tg_->SetOutputMute(true);
    }
    stopAllSound_();
    for (int i = 0; i < kProgParamCount; ++i)
        sendProgParameter_(i, progValue_(editBuffer_(), i));
    if (muteState_ != MuteState::FadingOut)
        sendChordMemory_();
    for (int i = 0; i < kGlobalParamCount; ++i)
        tg_->SetGlobalParameter(i, globalValue_(i), false);
    ProcComplexScaleType();
    applyEffectsFromEditBuffer_();
    SynchronizeEffects();
    UpdateTimeInfo(true);
    updateEditedState_();
}

void HespaVst::sendProgParameter_(int index, float value) noexcept {
    if (muteState_ == MuteState::FadingOut) {
        pendingValue_[index] = value;
        pendingFlag_[index] = 1;
    } else {
        tg_->SetProgParameter(index, value, false);
    }
}

void HespaVst::sendChordMemory_() noexcept {
    tg_->SetChordMemory(reinterpret_cast<const char*>(editBuffer_() + C::kProgChordMemory));
}

void HespaVst::applyEffectsFromEditBuffer_() {
    for (int s = 0; s < 2; ++s) {
        auto* parameters = effects_[size_t(s)].get();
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

void HespaVst::processReplacing(float** inputs, float** outputs, int32_t frames) {
    ProcessReplacing(inputs, outputs, frames);
}

void HespaVst::ProcessReplacing(float** /*inputs*/, float** outputs, int frames) noexcept {
    if (outputs == nullptr || outputs[0] == nullptr || outputs[1] == nullptr || frames <= 0)
        return;
    // The 16-bit work buffer holds kMaxFrames; longer blocks are rendered in pieces, and
    // MIDI stamped into a later piece reaches the tone generator with that piece.
    for (int start = 0; start < frames; start += kMaxFrames) {
        const int n = std::min(kMaxFrames, frames - start);
        const bool last = start + n >= frames;
        int kept = 0;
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

void HespaVst::render_(float** outputs, int frames) noexcept {
    UpdateTimeInfo(false);
    tg_->ProcessReplacing(nullptr, outputs, frames);
    int32_t* left = work_.get();
    int32_t* right = left + kMaxFrames;
    for (int i = 0; i < frames; ++i) {
        const float l = outputs[0][i];
        const float r = outputs[1][i];
        left[i] = int32_t(synth::SynthOutputStage::limitChannel(l == l ? l : 0.0f) * 32767.0f);
        right[i] = int32_t(synth::SynthOutputStage::limitChannel(r == r ? r : 0.0f) * 32767.0f);
    }
    int32_t* io[2] = {left, right};
    for (int s = 0; s < 2; ++s)
        if (fxSwitch_[s] && fxProcess_[s])
            effects_[size_t(s)]->Process(io, uint32_t(frames));
    for (int i = 0; i < frames; ++i) {
        outputs[0][i] = float(left[i]) * kToFloat;
        outputs[1][i] = float(right[i]) * kToFloat;
    }
    tg_->PostProcessReplacing(outputs, outputs, frames);
    checkTGMute_(frames);
}

void HespaVst::checkTGMute_(int frames) noexcept {
    if (muteState_ == MuteState::FadingOut) {
        const bool done = fadeOutLeft_ <= frames;
        fadeOutLeft_ -= frames;
        if (done) {
            muteState_ = MuteState::FadingIn;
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

void HespaVst::setSampleRate(float rate) {
    rate = rate >= 8000.0f ? rate : 8000.0f;
    AudioEffect::setSampleRate(rate);
    tg_->SetSampleRate(rate);
    RefreshAllParameters(false);
}

void HespaVst::setBlockSize(int32_t frames) {
    AudioEffect::setBlockSize(frames);
}

void HespaVst::resume() {
    Resume();
}

void HespaVst::Resume() {
    for (auto& effect : effects_)
        effect->Reset();
    tg_->Resume();
    RefreshAllParameters(false);
    // A tenth of a second of silence settles voices, filters and effects.
    const int settle = int(getSampleRate() * 0.1f);
    float scratch[4][256];
    for (int done = 0; done < settle; done += 256) {
        std::memset(scratch, 0, sizeof scratch);
        float* outs[2] = {scratch[2], scratch[3]};
        float* ins[2] = {scratch[0], scratch[1]};
        ProcessReplacing(ins, outs, 256);
    }
}

void HespaVst::suspend() {
    SynchronizeEffects();
    stopAllSound_();
    tg_->Suspend();
}

void HespaVst::SetHostTempo(float bpm) {
    if (!(bpm == bpm))
        return;
    bpm = std::clamp(bpm, 20.0f, 400.0f);
    hostTempo_ = bpm;
    tg_->SetTempo(bpm);
    for (auto& effect : effects_)
        effect->SetTempo(int32_t(bpm * 10.0f));
}

void HespaVst::UpdateTimeInfo(bool force) {
    const VstTimeInfo* info = getTimeInfo(kVstTempoValid);
    if (info == nullptr || (info->flags & kVstTempoValid) == 0 || !(info->tempo == info->tempo))
        return;
    const float tempo = float(std::clamp(info->tempo, 20.0, 400.0));
    if (tempo != hostTempo_ || force)
        SetHostTempo(tempo);
}

// Chunks.

// The tone generator's chord memory and the effect slots into the edit buffer; a chord
// captured by playing edits the program as any parameter change does.
void HespaVst::synchronizeForSave_() {
    char memory[C::kChordMemorySize] = {};
    tg_->GetChordMemory(memory);
    const bool captured = std::memcmp(memory, editBuffer_() + C::kProgChordMemory, C::kChordMemorySize) != 0;
    SynchronizeChordMemoryFromTG();
    SynchronizeEffects();
    if (captured)
        updateEditedState_();
}

int32_t HespaVst::getChunk(void** data, bool isPreset) {
    if (data == nullptr)
        return 0;
    if (!isPreset)
        return GetChunkAllData(data);
    synchronizeForSave_();
    chunk_.WriteHeader(editBuffer_(), C::kMagicProgram, int32_t(C::kProgramSize - 8), 0);
    *data = editBuffer_();
    return int32_t(C::kProgramSize);
}

int32_t HespaVst::setChunk(void* data, int32_t byteSize, bool isPreset) {
    if (!isPreset && data != nullptr && byteSize > 0)
        SetChunkAllData(data, size_t(byteSize));
    return 0;
}

int32_t HespaVst::GetChunkAllData(void** data) {
    synchronizeForSave_();
    uint8_t* block = allData_.get();
    chunk_.PrepareForSave(block);
    if (CompressAllData(block, C::kBlockSize)) {
        *data = const_cast<uint8_t*>(chunk_.ChunkData());
        return int32_t(chunk_.ChunkSize());
    }
    *data = block;
    return int32_t(C::kBlockSize);
}

bool HespaVst::CompressAllData(const uint8_t* block, size_t size) {
    return chunk_.Compress(block, size);
}

bool HespaVst::SetChunkAllData(const void* data, size_t size) {
    const uint8_t* block = chunk_.Unpack(static_cast<const uint8_t*>(data), size);
    if (block == nullptr) {
        chunk_.ReleaseWorkBuffer();
        return false;
    }
    SetAllData(block, C::kBlockSize);
    chunk_.ReleaseWorkBuffer();
    return true;
}

void HespaVst::MigrateOldData() {
    C::MigrateOldData(allData_.get());
}

void HespaVst::SetAllData(const uint8_t* data, size_t size) {
    if (data == nullptr || size < C::kBlockSize)
        return;
    uint8_t* general = block_(C::kGeneral);
    const uint8_t kept[2] = {general[0], general[1]};
    // The host may hand back the block it was given, so source and target can coincide.
    std::memmove(allData_.get(), data, C::kBlockSize);
    if (C::NeedsMigration(allData_.get()))
        MigrateOldData();
    sanitizeLoadedBlock_();
    const int bank = GetCurrentBank();
    const int program = GetCurrentProgram();
    for (int g : {3, 5, 6, 7})
        general[g] = 0;
    stopAllSound_();
    C::WriteI32(block_(C::kCurrentBank), -1);
    // A loaded state takes effect at once: a fade here would swallow the first notes.
    firstLoad_ = true;
    SetProgram(bank, program, true);
    RefreshAllParameters(false);
    updateEditedState_();
    general[0] = kept[0];
    general[1] = kept[1];
    if (block_(C::kEditorSettings)[kEditorControllerAssign] != 0)
        controllerAssign_ = true;
    stopAllSound_();
    for (int s = 0; s < 2; ++s)
        fxSwitch_[s] = block_(C::kHostSettings)[kHostEffect1Switch + s] != 0;
}

// A loaded block is outside input: every value that selects or indexes something is
// brought into its range before it is used.
void HespaVst::sanitizeLoadedBlock_() noexcept {
    C::WriteI32(block_(C::kCurrentBank), std::clamp(GetCurrentBank(), 0, kBanks - 1));
    C::WriteI32(block_(C::kCurrentProgram), std::clamp(GetCurrentProgram(), 0, kNumPrograms - 1));
    const auto fixFloat = [](uint8_t* at) {
        const float v = C::ReadF32(at);
        const float fixed = clamp01(v);
        if (fixed != v || v != v)
            C::WriteF32(at, fixed);
    };
    const auto fixProgram = [&](uint8_t* program) {
        for (int i = 0; i < C::kProgParamCount; ++i)
            fixFloat(program + C::kProgParams + 4 * size_t(i));
        for (int s = 0; s < 2; ++s)
            for (int id = 0; id < kFxValues; ++id)
                fixFloat(program + C::kProgFxSlot + C::kFxSlotSize * size_t(s) + C::kFxSlotValues +
                         4 * size_t(id));
        for (int i = 0; i < 3; ++i) {
            const PARAM_DESC& row = sm_amProgMiscParamDesc[i];
            uint8_t* at = program + C::kProgMisc + 4 * size_t(i);
            C::WriteI32(at, std::clamp(C::ReadI32(at), int(row.min), int(row.max)));
        }
        uint8_t* category = program + C::kProgCategory;
        C::WriteI32(category, std::clamp(C::ReadI32(category), 0, kGlobalCategoryNameParamCount - 1));
    };
    for (int b = 0; b < C::kBanks; ++b)
        for (int p = 0; p < C::kProgramsPerBank; ++p)
            fixProgram(program_(b, p));
    for (size_t buffer : {C::kEditBuffer, C::kSecondBuffer, C::kCompareBuffer})
        fixProgram(block_(buffer));
    for (int i = 0; i < C::kGlobalParamCount; ++i)
        fixFloat(block_(C::kGlobalParams + 4 * size_t(i)));
    for (int t = 0; t < 16; ++t)
        for (int k = 0; k < 12; ++k)
            microTune_(t, k) = int8_t(std::clamp(int(microTune_(t, k)), -99, 99));
}

// MIDI.

bool HespaVst::midiPasses_(uint8_t status) const noexcept {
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

void HespaVst::midiEvent_(uint8_t status, uint8_t data1, uint8_t data2, int offset) {
    if (!midiPasses_(status))
        return;
    if (offset >= kMaxFrames && pendingMidiCount_ < kPendingMidi)
        pendingMidi_[size_t(pendingMidiCount_++)] = PendingMidi{status, data1, data2, offset};
    else
        tg_->MidiEvents(status, data1, data2, std::max(0, offset));
    MidiProcInternal(status, data1, data2, offset);
}

void HespaVst::processMidiEvents(std::vector<velmar::pelk::MidiMessage>* messages) {
    if (messages == nullptr || messages->empty())
        return;
    for (const velmar::pelk::MidiMessage& message : *messages) {
        const uint8_t* bytes = message.getData();
        const int size = message.getSize();
        if (bytes == nullptr || size < 1)
            continue;
        const uint8_t data1 = size > 1 ? bytes[1] : 0;
        const uint8_t data2 = size > 2 ? bytes[2] : 0;
        midiEvent_(bytes[0], data1, data2, int(int32_t(uint32_t(message.getTime() & 0xFFFFFFFFu))));
    }
    for (auto& effect : effects_)
        effect->processEvents(*messages);
}

int32_t HespaVst::processEvents(VstEvents* events) {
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

void HespaVst::MidiProcInternal(int status, int data1, int data2, int) {
    if (status < 0x80 || status > 0xEF)
        return;
    data1 &= 0x7F;
    data2 &= 0x7F;
    switch (status & 0xF0) {
    case 0x90:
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
        notesDown_ = std::max(0, notesDown_ - 1);
        keyCount_[data1] = std::max(0, keyCount_[data1] - 1);
        if (keyCount_[data1] == 0)
            keyVelocity_[data1] = 0;
        if (ccValue_[64] < 64) {
            notesSounding_ = std::max(0, notesSounding_ - 1);
            keySounding_[data1] = std::max(0, keySounding_[data1] - 1);
        }
        break;
    case 0xB0:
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
        pitchBend_ = (data2 << 7 | data1) & 0x3FFF;
        break;
    default:
        break;
    }
}

void HespaVst::MidiPreProcCC(int controller, int value) {
    switch (controller) {
    case 32:
        SetProgram(value, GetCurrentProgram(), false);
        break;
    case 64:
        if (value < 64 && ccValue_[64] >= 64)
            std::copy(std::begin(keyCount_), std::end(keyCount_), std::begin(keySounding_));
        break;
    case 120:
        stopAllSound_();
        break;
    case 121:
        ResetAllControllers();
        break;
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

void HespaVst::MidiProcCC(int controller, int value) {
    setControllerParameter_(controller, CParameter::RegulateFromInt(value - 1, 127, 0));
}

void HespaVst::setControllerParameter_(int controller, float value) {
    int row = int(int8_t(block_(C::kCCMap)[controller & 127]));
    if (row < 0 || row >= kProgParamCount)
        return;
    const auto switchOn = [this](int r) { return progValue_(editBuffer_(), r) >= 0.5f; };
    if (row == kRowMg1Frequency && switchOn(kRowMg1TempoSync))
        row = kRowMg1Times;
    else if (row == kRowMg2Frequency && switchOn(kRowMg2TempoSync))
        row = kRowMg2Times;
    SetProgParameter(kClassProgram, row, ConvertFloatToIntValue(kClassProgram, row, value), true);
}

void HespaVst::ResetAllControllers() {
    tg_->ResetAllControllers();
    setControllerParameter_(1, 0.0f);
    ccValue_[1] = 0;
    if (ccValue_[64] >= 64)
        std::copy(std::begin(keyCount_), std::end(keyCount_), std::begin(keySounding_));
    setControllerParameter_(64, 0.0f);
    ccValue_[64] = 0;
    for (int controller : {101, 100, 99, 98}) {
        setControllerParameter_(controller, 1.0f);
        ccValue_[controller] = 127;
    }
    channelPressure_ = 0;
    pitchBend_ = 8192;
}

void HespaVst::clearMidiBookkeeping_() noexcept {
    notesDown_ = 0;
    notesSounding_ = 0;
    std::fill(std::begin(keyCount_), std::end(keyCount_), 0);
    std::fill(std::begin(keySounding_), std::end(keySounding_), 0);
    std::fill(std::begin(keyVelocity_), std::end(keyVelocity_), 0);
}

void HespaVst::stopAllSound_() noexcept {
    clearMidiBookkeeping_();
    tg_->AllSoundOff();
}

// Identity.

bool HespaVst::getEffectName(char* name) {
    return copyString(name, identity_.productName);
}

bool HespaVst::getVendorString(char* text) {
    return copyString(text, "VELMAR");
}

bool HespaVst::getProductString(char* text) {
    return copyString(text, identity_.productName);
}

int32_t HespaVst::getVendorVersion() {
    return 1;
}

} // namespace velmar::sorvik::plugin::hespa
