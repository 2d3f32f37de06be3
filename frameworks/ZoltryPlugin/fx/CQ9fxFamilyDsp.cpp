#include "fx/CQ9fxFamilyDsp.h"

#include "app/CParameter.h"

namespace velmar::q9app {

namespace {

float RegulateRow(const tagQ9fxParamSettings& row, float value) noexcept {
    return row.minimum == row.maximum ? 0.0f
                                      : CParameter::Regulate(value, float(row.minimum), float(row.maximum));
}

} // namespace

CQ9fxFamilyDsp::CQ9fxFamilyDsp(void* memory, long eventCapacity, const tagQ9fxParamSettings* settings,
                               float param3Default, float inputGain)
    : CQ9fxDsp(memory, eventCapacity), m_pSettings(settings), m_fParam3Default(param3Default),
      m_fInputGain(inputGain) {
    m_pProcess = static_cast<ProcessRoutine>(&CQ9fxFamilyDsp::processReplacingCPP);
    for (int k = 0; k < kParams; ++k)
        m_afValue[k] = RegulateRow(m_pSettings[k], float(m_pSettings[k].defaultValue));
    SetInputGains();
}

void CQ9fxFamilyDsp::SetInputGains() noexcept {
    if (m_pRam)
        m_pRam->common.inputGain[0] = m_pRam->common.inputGain[1] = m_fInputGain;
}

void CQ9fxFamilyDsp::SetRam(tagQ9fxDspRam* ram) {
    CQ9fxDsp::SetRam(ram);
    SetInputGains();
}

float CQ9fxFamilyDsp::RegulateParameter(int id, int value) {
    if (id <= 19)
        return CQ9fxDsp::RegulateParameter(id, value);
    if (id < kFirstId + kParams)
        return RegulateRow(m_pSettings[id - kFirstId], float(value));
    return 0.0f;
}

int CQ9fxFamilyDsp::QuantizeParameter(int id, float normalised) {
    if (id >= kFirstId && id < kFirstId + kParams) {
        const tagQ9fxParamSettings& row = m_pSettings[id - kFirstId];
        return CParameter::Quantize(normalised, row.maximum - row.minimum + 1, row.minimum);
    }
    if (id > kFirstId + kParams - 1)
        return 0;
    return CQ9fxDsp::QuantizeParameter(id, normalised);
}

void CQ9fxFamilyDsp::SetParameter(int id, float normalised, int sampleOffset) {
    if (id <= 19) {
        CQ9fxDsp::SetParameter(id, normalised, sampleOffset);
        return;
    }
    if (id >= kFirstId + kParams)
        return;
    const tagQ9fxParamSettings& row = m_pSettings[id - kFirstId];
    const int step = CParameter::Quantize(normalised, row.maximum - row.minimum + 1, row.minimum);
    m_afValue[id - kFirstId] = RegulateRow(row, float(step));
    if (m_pRam)
        ApplyStep(id, step, sampleOffset);
}

float CQ9fxFamilyDsp::GetParameter(int id) {
    if (id >= kFirstId && id < kFirstId + kParams)
        return m_afValue[id - kFirstId];
    return CQ9fxDsp::GetParameter(id);
}

float CQ9fxFamilyDsp::GetParameterDefault(int id) {
    if (id >= kFirstId && id < kFirstId + kParams) {
        const tagQ9fxParamSettings& row = m_pSettings[id - kFirstId];
        return RegulateRow(row, float(row.defaultValue));
    }
    if (id == 3)
        return CParameter::Regulate(m_fParam3Default, 0.0f, 100.0f);
    if (id == 5)
        return GetParameter(5);
    return CQ9fxDsp::GetParameterDefault(id);
}

} // namespace velmar::q9app
