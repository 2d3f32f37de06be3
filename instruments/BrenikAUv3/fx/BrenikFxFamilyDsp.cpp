#include "BrenikFxFamilyDsp.h"

#include "engine/BrenikParameter.h"

#include <cstring>

using velmar::breniklib::CParameter;

BrenikFxFamilyDsp::BrenikFxFamilyDsp(void* ram, int capacity, int numParams, const int (*settings)[3],
                                     NameTable names, NameTable labels, float dryWet)
    : BrenikFxDsp(ram, capacity), m_pParamSettings(settings), m_iNumParams(numParams), m_pNames(names),
      m_pLabels(labels), m_fDryWet(dryWet) {}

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
