/*
 * Filters left and right separately through a trim and four biquads in series, then blends the
 * result with the unfiltered input. Frequency, Q and type changes go through RecalculateBandBeta,
 * while gain changes keep the stored beta; both paths end in UpdateBandCoeffs, which schedules the
 * new set for Run. The second band's gain takes its own route, because UpdateBand2Gain adds
 * modulation to the stored setting. SetSampleRate recomputes all four bands, and Reset clears the
 * filter histories.
 */
#include "effects/Fx007Equalizer.h"

#include <cmath>
#include <cstring>

using namespace Q7240;

namespace {

// After the first three rows come four groups of frequency, Q and gain. OnOwnParameter and
// OwnDisplay find the field by its remainder modulo 3, so this order must hold.
const SQ7240FxParamSetting kParams[15] = {
    {"Trim", "dB", -24.0f, 0.0f, 0.0f, 0},
    {"Band 1 Type", "", 0.0f, 1.0f, 0.0f, 0},
    {"Band 4 Type", "", 0.0f, 1.0f, 0.0f, 0},
    {"Band 1 Freq", "Hz", 20.0f, 20000.0f, 80.0f, 0},
    {"Band 1 Q", "", 0.5f, 10.0f, 1.0f, 0},
    {"Band 1 Gain", "dB", -18.0f, 18.0f, 0.0f, 0},
    {"Band 2 Freq", "Hz", 20.0f, 20000.0f, 1000.0f, 0},
    {"Band 2 Q", "", 0.5f, 10.0f, 1.0f, 0},
    {"Band 2 Gain", "dB", -18.0f, 18.0f, 0.0f, 0},
    {"Band 3 Freq", "Hz", 20.0f, 20000.0f, 6300.0f, 0},
    {"Band 3 Q", "", 0.5f, 10.0f, 1.0f, 0},
    {"Band 3 Gain", "dB", -18.0f, 18.0f, 0.0f, 0},
    {"Band 4 Freq", "Hz", 20.0f, 20000.0f, 16000.0f, 0},
    {"Band 4 Q", "", 0.5f, 10.0f, 1.0f, 0},
    {"Band 4 Gain", "dB", -18.0f, 18.0f, 0.0f, 0},
};

} // namespace

CFx007Dsp::CFx007Dsp(void* ram, int capacity)
    : CQ7240FxAlgo(ram, capacity, kParams, 15, CQ7240FxDsp::sm_mInitRamCommon[kRamTarget + 1].f, nullptr, 0) {
    BindState();
    InitParameters();
}

int32_t CFx007Dsp::GetUniqueId() {
    return int32_t('e') << 24 | int32_t('q') << 16 | int32_t('1') << 8 | int32_t(' ');
}

void CFx007Dsp::BindState() {
    m_pState = reinterpret_cast<State*>(m_pRam->work);
}

void CFx007Dsp::InitParameters() {
    const float hz[4] = {80.0f, 1000.0f, 6300.0f, 16000.0f};
    for (int b = 0; b < 4; ++b) {
        // Type 0 is peaking and 1 a shelf. Only the first and last bands can change, through
        // parameters 33 and 34.
        m_aiType[b] = 0;
        m_afHz[b] = hz[b];
        m_afQ[b] = 1.0f;
        m_afGain[b] = 1.0f;
        m_afDb[b] = 0.0f;
    }
}

float CFx007Dsp::GetParameterDefault(int index) {
    if (index == 16)
        return CParameter::RegulateFromInt(6, 13, 0); // "Velocity"
    return CQ7240FxAlgo::GetParameterDefault(index);
}

void CFx007Dsp::OnFxChanged() {
    CQ7240FxDsp::OnFxChanged();
    State& s = *m_pState;
    s = State{};
    s.band[0].b0 = s.copy[0].b0 = 1.0f;
    Reset();
}

void CFx007Dsp::Reset() {
    CQ7240FxDsp::Reset();
    // Of its own state this class clears just the filter histories here, leaving coefficients and
    // trim as they are.
    std::memset(m_pState->x1, 0, sizeof m_pState->x1);
    std::memset(m_pState->x2, 0, sizeof m_pState->x2);
}

void CFx007Dsp::SetSampleRate(float rate) {
    // Goes first because the band updates read the rate from RAM instead of the argument.
    CQ7240FxDsp::SetSampleRate(rate);
    for (int b = 0; b < 4; ++b)
        RecalculateBandBeta(b, 0);
}

void CFx007Dsp::Get4BandEQInfo(int, float* coefficients) {
    for (int b = 0; b < 4; ++b) {
        // These are the coefficients Run reads. Each band takes five floats, so the caller must
        // supply room for 20.
        const SEQCoefficients& c = m_pState->band[b];
        const float values[5] = {c.b0, c.b1, c.b2, c.a1, c.a2};
        std::memcpy(coefficients + 5 * b, values, sizeof values);
    }
}

void CFx007Dsp::UpdateBand2Gain(int time) {
    // m_afDb[1] keeps the setting without modulation, so repeated updates do not add up. A setting
    // of 6 dB with amount 0.75 (+9 dB) and modulation 0.5 gives 10.5 dB; sums beyond 18 dB either
    // way are clamped.
    const float db =
        std::clamp(m_afDb[1] + (Word(kRamDModAmt) * 36.0f - 18.0f) * Word(kRamDModBipolar), -18.0f, 18.0f);
    m_afGain[1] = std::pow(10.0f, db * 0.05f);
    UpdateBandCoeffs(1, time);
}

void CFx007Dsp::UpdateBandGain(float db, int band, int time) {
    m_afDb[band] = db;
    m_afGain[band] = std::pow(10.0f, db * 0.05f);
    UpdateBandCoeffs(band, time);
}

void CFx007Dsp::RecalculateBandBeta(int band, int time) {
    const float rate = Word(kRamSampleRate);
    // Beta is computed differently for shelves and peaks, so a type change has to pass through
    // here before new coefficients are made. The angle is refreshed only for peaks; the shelf
    // calculation does not take it.
    if (m_aiType[band] == 1)
        m_afBeta[band] = band == 0 ? CEqualizer::CalculateLowShelfBeta(m_afHz[band], rate)
                                   : CEqualizer::CalculateHighShelfBeta(m_afHz[band], rate);
    else
        m_afBeta[band] = CEqualizer::CalculatePeakingBeta(m_afHz[band], m_afQ[band], &m_afAngle[band], rate);
    UpdateBandCoeffs(band, time);
}

void CFx007Dsp::UpdateBandCoeffs(int band, int time) {
    SEQCoefficients c;
    if (m_aiType[band] == 1)
        CEqualizer::CalculateShelvingCoefficients(m_afGain[band], m_afBeta[band],
                                                  band == 0 ? kLowShelf : kHighShelf, &c);
    else
        CEqualizer::CalculatePeakingCoefficients(m_afGain[band], m_afBeta[band], m_afAngle[band], &c);
    SEQCoefficients& f = m_pState->band[band];
    AddEventFloat(time, &f.b0, c.b0);
    AddEventFloat(time, &f.b1, c.b1);
    AddEventFloat(time, &f.b2, c.b2);
    AddEventFloat(time, &f.a1, c.a1);
    AddEventFloat(time, &f.a2, c.a2);
    m_pState->copy[band] = c;
}

void CFx007Dsp::OnCommonParameter(int index, int time) {
    if (index >= 16 && index <= 18)
        UpdateBand2Gain(time);
}

std::string CFx007Dsp::GetParameterLabel(int index) {
    return index == 17 ? "dB" : CQ7240FxAlgo::GetParameterLabel(index);
}

std::string CFx007Dsp::GetParameterDisplay(int index, float value) {
    // Uses the mapping of UpdateBand2Gain, so the display matches the amount applied: 0.75 stands
    // for 9 dB.
    if (index == 17)
        return FloatToString3_1S(value * 36.0f - 18.0f);
    return CQ7240FxAlgo::GetParameterDisplay(index, value);
}

float CFx007Dsp::OnOwnParameter(int index, float x, int time) {
    const float v = Value(index);
    if (index == 32) {
        const float trim = std::pow(10.0f, v * 0.05f);
        AddEventFloat(time, &m_pState->trim[0], trim);
        AddEventFloat(time, &m_pState->trim[1], trim);
    } else if (index == 33 || index == 34) {
        const int band = index == 33 ? 0 : 3;
        m_aiType[band] = CParameter::Quantize(x, 2, 0);
        RecalculateBandBeta(band, time);
    } else {
        // Index 42, for example, gives 7: band 2 counted from 0, with remainder 1, which is the Q
        // of the third band.
        const int band = (index - 35) / 3;
        switch ((index - 35) % 3) {
        case 0:
            m_afHz[band] = v;
            RecalculateBandBeta(band, time);
            break;
        case 1:
            m_afQ[band] = v;
            RecalculateBandBeta(band, time);
            break;
        default:
            // The second band's modulation must be applied again whenever its setting moves;
            // UpdateBandGain would leave it out.
            if (band == 1) {
                m_afDb[1] = v;
                UpdateBand2Gain(time);
            } else {
                UpdateBandGain(v, band, time);
            }
            break;
        }
    }
    return x;
}

std::string CFx007Dsp::OwnDisplay(int index, float x) {
    const SQ7240FxParamSetting& p = m_pSettings[index - 32];
    const float v = p.min + x * (p.max - p.min);
    if (index == 33)
        return x < 0.5f ? "Peaking" : "LowShelv";
    if (index == 34)
        return x < 0.5f ? "Peaking" : "HighShelv";
    if (index == 32)
        return FloatToString2_2S(v);
    switch ((index - 35) % 3) {
    case 0:
        return HzToStringCutoff(v);
    case 1:
        return FloatToString2_3U(v);
    default:
        return FloatToString2_2S(v);
    }
}

template <bool Accumulate> void CFx007Dsp::Run(float** in, float** out, int frames) {
    State& s = *m_pState;
    auto mix = [&](const float* h, float s1, float* o) {
        for (int c = 0; c < 2; ++c) {
            // The clamp limits only the filter path; the dry part of the blend below uses the
            // input as it came.
            float u = std::clamp(h[c], -1.0f, 1.0f) * s.trim[c];
            float* x1 = s.x1[c];
            float* x2 = s.x2[c];
            for (int b = 0; b < 4; ++b) {
                const SEQCoefficients& k = s.band[b];
                // x1[b + 1] still holds the previous output of band b, because band b + 1 has not
                // run yet in this frame. Sharing entries this way lets five per channel serve four
                // bands.
                const float y =
                    Flush(k.b0 * u + k.b1 * x1[b] + k.b2 * x2[b] + k.a1 * x1[b + 1] + k.a2 * x2[b + 1]);
                x2[b] = x1[b];
                x1[b] = u;
                u = y;
            }
            // No later band shifts the last output history, so it is done here.
            x2[4] = x1[4];
            x1[4] = u;
            o[c] = u * s1 + h[c] * (1.0f - s1);
        }
    };
    RunMixFrame<Accumulate>(in, out, frames, mix);
}

template void CFx007Dsp::Run<true>(float**, float**, int);
template void CFx007Dsp::Run<false>(float**, float**, int);
