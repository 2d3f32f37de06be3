/*
 * Runs each channel through its own two-stage shelving filter with one shared coefficient set and
 * mixes the result with the dry input. Parameter steps land in four integer members, from which a
 * band's coefficients are worked out and posted as events; the audio loop takes them up through
 * DecodeEvent at the top of each sample, before either channel is filtered.
 */
#include "fx/CQ9fx020Dsp.h"

#include <cstring>

namespace velmar::q9app {

const tagQ9fxParamSettings CQ9fx020Dsp::sm_aParamSettings[8] = {
    {0, 2, 0}, {-12, 12, 0}, {0, 100, 50}, {0, 100, 50}, {0, 2, 1}, {0, 2, 1}, {-12, 12, 0}, {-12, 12, 0},
};

CQ9fx020Dsp::CQ9fx020Dsp(void* memory, long eventCapacity)
    : CQ9fxFamilyDsp(memory, eventCapacity, sm_aParamSettings, 100.0f, 0.5f) {
    InitParameters();
}

void CQ9fx020Dsp::InitParameters() noexcept {
    m_iHighIndex = sm_aParamSettings[5].defaultValue;
    m_iHighGain = sm_aParamSettings[6].defaultValue;
    m_iLowIndex = sm_aParamSettings[4].defaultValue;
    m_iLowGain = sm_aParamSettings[7].defaultValue;
}

void CQ9fx020Dsp::SetRam(tagQ9fxDspRam* ram) {
    CQ9fxFamilyDsp::SetRam(ram);
    InitParameters();
}

void CQ9fx020Dsp::OnFxChanged() {
    CQ9fxFamilyDsp::OnFxChanged();
    if (!m_pRam)
        return;
    // A slot's work memory is shared by its types, so what lies here may be another type's state.
    // Reset alone would leave the coefficients untouched.
    std::memset(State(), 0, sizeof(tagQ9fx020State));
    Reset();
}

void CQ9fx020Dsp::Reset() {
    CQ9fxFamilyDsp::Reset();
    if (!m_pRam)
        return;
    State()->eqState[0] = State()->eqState[1] = {};
}

void CQ9fx020Dsp::UpdateLEQCoeffs(int o) noexcept {
    if (m_pRam)
        PostVector(*this, o, &State()->eq.low, ShelfCoefficients(false, m_iLowGain, m_iLowIndex));
}

void CQ9fx020Dsp::UpdateHEQCoeffs(int o) noexcept {
    if (m_pRam)
        PostVector(*this, o, &State()->eq.high, ShelfCoefficients(true, m_iHighGain, m_iHighIndex));
}

void CQ9fx020Dsp::ApplyStep(int id, int v, int o) {
    constexpr int kLowCorners[3] = {11, 14, 17}, kHighCorners[3] = {17, 20, 23};
    // A step outside 0 to 2 takes the nearest end: 5 becomes 2, which selects index 17 for the low
    // band and 23 for the high one.
    const int corner = v < 0 ? 0 : (v > 2 ? 2 : v);
    switch (id) {
    case 24:
        m_iLowIndex = kLowCorners[corner];
        UpdateLEQCoeffs(o);
        break;
    case 25:
        m_iHighIndex = kHighCorners[corner];
        UpdateHEQCoeffs(o);
        break;
    // Ids 26 and 27 run high then low, the reverse of 24 and 25.
    case 26:
        m_iHighGain = v;
        UpdateHEQCoeffs(o);
        break;
    case 27:
        m_iLowGain = v;
        UpdateLEQCoeffs(o);
        break;
    default:
        break; // 20 to 23 are stored only
    }
}

void CQ9fx020Dsp::processReplacingCPP(float** in, float** out, long count, int ch) {
    tagQ9fx020State* st = State();
    const float* inputGain = m_pRam->common.inputGain;
    for (long i = 0; i < count; ++i) {
        DecodeEvent(i);
        const float g = NextWetGain();
        for (int c = 0; c < 2; ++c) {
            const float x = FlushInput(in[ch + c][i]);
            const float y = Shelve(st->eq, st->eqState[c], x * inputGain[c]);
            out[ch + c][i] = MixScaled(x, 8.0f * y, g, 1.0f);
        }
    }
}

} // namespace velmar::q9app
