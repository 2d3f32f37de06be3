/*
 * Gives parameters from index 20 up their steps, storage, names and displays, and passes lower
 * indices to BrenikFxDsp unless the type's presentation overrides them. A normalised value goes
 * through QuantizeParameter to a whole step and through RegulateParameter back, so what is stored
 * sits on a step. The type's settings table drives both directions and the defaults, and IsOwn
 * guards the table lookups. The remaining functions format text for the families and drive the
 * common Dry/Wet from the footswitch.
 */
#include "BrenikFxFamilyDsp.h"

#include "effects/CShelvingEQ.h"
#include "engine/BrenikParameter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using velmar::breniklib::CParameter;

BrenikFxFamilyDsp::BrenikFxFamilyDsp(void* ram, int capacity, int numParams, const int (*settings)[3],
                                     NameTable names, NameTable labels, float dryWet)
    : BrenikFxDsp(ram, capacity), m_pParamSettings(settings), m_iNumParams(numParams), m_pNames(names),
      m_pLabels(labels), m_fDryWet(dryWet) {}

// strncpy fills all 32 bytes, padding short text with zeros, so the destination must hold 32
// characters even for a short name. The last byte is set because a source of 32 or more characters
// would leave the text unterminated.
void BrenikFxFamilyDsp::CopyText(char* text, const char* from) noexcept {
    if (!text)
        return;
    std::strncpy(text, from, 32);
    text[31] = '\0';
}

int BrenikFxFamilyDsp::QuantizeParameter(int index, float value) {
    if (index < kFirstParam)
        return BrenikFxDsp::QuantizeParameter(index, value);
    if (!IsOwn(index))
        return 0;
    const int* s = m_pParamSettings[index - kFirstParam];
    // The step count includes both ends: a range of -12..12 has 25 steps, counted from -12.
    return CParameter::Quantize(value, s[1] - s[0] + 1, s[0]);
}

float BrenikFxFamilyDsp::RegulateParameter(int index, int step) {
    if (index < kFirstParam)
        return BrenikFxDsp::RegulateParameter(index, step);
    if (!IsOwn(index))
        return 0.0f;
    const int* s = m_pParamSettings[index - kFirstParam];
    return CParameter::Regulate(float(step), float(s[0]), float(s[1]));
}

// Callers must pass an own index: an index below 20 would write in front of the array. The step
// goes back through the reference so the caller need not quantise again.
float BrenikFxFamilyDsp::StoreOwn(int index, float value, int& step) {
    step = QuantizeParameter(index, value);
    const float normalised = RegulateParameter(index, step);
    m_afParam[index - kFirstParam] = normalised;
    return normalised;
}

float BrenikFxFamilyDsp::GetParameter(int index) {
    if (index < kFirstParam)
        return BrenikFxDsp::GetParameter(index);
    return IsOwn(index) ? m_afParam[index - kFirstParam] : 0.0f;
}

float BrenikFxFamilyDsp::GetParameterDefault(int index) {
    const Presentation& p = m_presentation;
    // Indices 8, 12 and 16 give slots 1, 2 and 3; the remainder selects source (0) or amount (1).
    // The slot count must not exceed 3, because index 20 would give slot 4 and an own parameter
    // would be taken for a source.
    const int k = index / 4 - 1;
    if (p.sources && index >= 8 && k <= p.slots && index % 4 == 0)
        return RegulateParameter(index, p.sources[k - 1]);
    if (p.amounts && index >= 8 && k <= p.slots && index % 4 == 1) {
        const int* a = p.amounts[k - 1];
        return CParameter::Regulate(float(a[2]), float(a[0]), float(a[1]));
    }
    if (index == 3)
        return CParameter::Regulate(m_fDryWet, 0.0f, 100.0f);
    if (index < kFirstParam)
        return BrenikFxDsp::GetParameterDefault(index);
    if (!IsOwn(index))
        return 0.0f;
    const int* s = m_pParamSettings[index - kFirstParam];
    return CParameter::Regulate(float(s[2]), float(s[0]), float(s[1]));
}

void BrenikFxFamilyDsp::GetParameterName(int index, char* text) {
    const Presentation& p = m_presentation;
    const int k = index / 4 - 1;
    if (p.reservedNames && index >= 3 && index <= 6)
        return CopyText(text, "(Reserved)");
    // Remainder 3 (indices 11, 15 and 19) belongs to no slot name and falls through to the base.
    if (p.slotNames && index >= 8 && k <= p.slots && index % 4 != 3)
        return DModSlotName(p.slotNames[k - 1], index, text);
    if (index < kFirstParam)
        return BrenikFxDsp::GetParameterName(index, text);
    CopyText(text, IsOwn(index) ? m_pNames[index - kFirstParam] : "");
}

void BrenikFxFamilyDsp::GetParameterLabel(int index, char* text) {
    if (index < kFirstParam)
        return BrenikFxDsp::GetParameterLabel(index, text);
    CopyText(text, IsOwn(index) ? m_pLabels[index - kFirstParam] : "");
}

void BrenikFxFamilyDsp::GetParameterDisplay(int index, char* text, float value) {
    if (m_presentation.reservedDisplay && index >= 3 && index <= 6)
        return CopyText(text, "N/A");
    if (index < kFirstParam)
        return BrenikFxDsp::GetParameterDisplay(index, text, value);
    if (!text)
        return;
    if (!IsOwn(index)) {
        text[0] = '\0';
        return;
    }
    LongToString(QuantizeParameter(index, value), text);
}

void BrenikFxFamilyDsp::DModSlotName(const char* slotName, int index, char* text) noexcept {
    static const char* const kSuffix[3] = {"Src", "Amt", "Value"};
    // Index 13 has remainder 1 and gives "Amt"; the clamp keeps other remainders inside the suffix
    // table.
    if (text)
        std::snprintf(text, 32, "%s %s", slotName, kSuffix[std::clamp(index % 4, 0, 2)]);
}

// With full = 10, step 3 reads "7/3" and step -3 reads "-7/3", the minus marking an inverted wet
// part.
void BrenikFxFamilyDsp::MixStepToString(int w, int full, char* text) noexcept {
    if (!text)
        return;
    if (w == 0)
        CopyText(text, "DRY");
    else if (w == full)
        CopyText(text, "WET");
    else if (w == -full)
        CopyText(text, "-WET");
    else if (w > 0)
        std::snprintf(text, 32, "%d/%d", full - w, w);
    else
        std::snprintf(text, 32, "%d/%d", -w - full, -w);
}

// Returns true once the index is handled, even for null text, which the formatters ignore, so a
// caller can go on to its own displays on false.
bool BrenikFxFamilyDsp::MixAndSwitchDisplay(int index, char* text, float value) noexcept {
    if (index == 20)
        MixStepToString(QuantizeParameter(index, value), 10, text);
    else if (index == 21)
        SwitchToString(QuantizeParameter(index, value), text);
    else
        return false;
    return true;
}

void BrenikFxFamilyDsp::ApplyFootswitch(int enable, int offset) {
    const bool on = enable == 0 || Common().iFootSwitch != 0;
    // Names the base class so the call skips a family's SetParameter override.
    BrenikFxDsp::SetParameter(3, on ? 1.0f : 0.0f, offset);
}

void BrenikFxFamilyDsp::FreqDisplay(int step, char* text) noexcept {
    if (!text)
        return;
    // The clamp keeps the table lookup in range. The format depends on the step and not on the
    // value, because entries from step 17 up are printed as kHz without conversion.
    step = std::clamp(step, 0, 29);
    std::snprintf(text, 32, step <= 16 ? "%.1f" : "%.2fK", double(CShelvingEQ::sm_afFreqDispTable[step]));
}
