/*
 * Reduces the stereo input to one mono signal, runs it through wah, clipper, EQ and cabinet, and
 * blends the result back into both channels. Parameter handlers store a setting in a member,
 * recompute what depends on it, and hand coefficients to AddEventFloat or levels to SetOwnTarget,
 * each with a time. Run reads the coefficients from State and steps the three levels (wah amount,
 * sweep position, output level) once per frame through AdvanceOwn. SetSampleRate rebuilds the
 * filters from the stored members, so those have to be valid first.
 */
#include "effects/Fx006Overdrive.h"

#include <cmath>
#include <cstring>

using namespace Q7240;

namespace {

// Row i describes parameter 32 + i: OwnDisplay subtracts 32 to index the settings and the switches
// use the same numbers, so rows and cases have to move together.
const SQ7240FxParamSetting kParams[17] = {
    {"Wah", "", 0.0f, 1.0f, 0.0f, 0},
    {"", "", 0.0f, 1.0f, 1.0f, 0},
    {"Wah Sweep Range", "", -10.0f, 10.0f, -10.0f, 0},
    {"Drive Mode", "", 0.0f, 1.0f, 0.0f, 0},
    {"Drive", "", 1.0f, 100.0f, 50.0f, 0},
    {"Pre Low Cut", "Hz", 0.0f, 180.0f, 90.0f, 0},
    {"Output Level", "", 0.0f, 50.0f, 10.0f, 0},
    {"Low Cutoff", "Hz", 20.0f, 20000.0f, 100.0f, 0},
    {"Low Gain", "dB", -18.0f, 18.0f, 12.0f, 0},
    {"Mid 1 Cutoff", "Hz", 20.0f, 20000.0f, 3400.0f, 0},
    {"Mid 1 Q", "", 0.0f, 60.0f, 5.0f, 0},
    {"Mid 1 Gain", "dB", -18.0f, 18.0f, 3.0f, 0},
    {"Mid 2 Cutoff", "Hz", 20.0f, 20000.0f, 11000.0f, 0},
    {"Mid 2 Q", "", 0.0f, 60.0f, 35.0f, 0},
    {"Mid 2 Gain", "dB", -18.0f, 18.0f, -13.0f, 0},
    {"Direct Mix", "", 0.0f, 50.0f, 0.0f, 0},
    {"Cabinet", "", 0.0f, 1.0f, 1.0f, 0},
};
const SQ7240FxDModTarget kDMods[2] = {{1, "DMod:Wah Sweep Range"}, {2, "DMod:Output Level"}};

// Two slopes that meet at 25, where both give 3.0, with finer steps below. 5 maps to 1.0, 35 to
// 5.0 and 60 to 10.0.
float mapQ(float v) {
    return v < 25.0f ? 0.1f * v + 0.5f : 0.2f * v - 2.0f;
}

SEQCoefficients peaking(float hz, float q, float gain, float rate) {
    float w = 0.0f;
    const float t = CEqualizer::CalculatePeakingBeta(hz, q, &w, rate);
    SEQCoefficients c;
    CEqualizer::CalculatePeakingCoefficients(gain, t, w, &c);
    return c;
}

float biquad(const SEQCoefficients& k, float x, float& x1, float& x2, float& y1, float& y2) {
    // The feedback terms are added, so a1 and a2 must arrive already negated relative to the usual
    // denominator form. The histories shift only after y is computed.
    const float y = CQ7240FxAlgo::Flush(k.b0 * x + k.b1 * x1 + k.b2 * x2 + k.a1 * y1 + k.a2 * y2);
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

} // namespace

CFx006Dsp::CFx006Dsp(void* ram, int capacity)
    : CQ7240FxAlgo(ram, capacity, kParams, 17, CQ7240FxDsp::sm_mInitRamCommon[kRamTarget + 1].f, kDMods, 2) {
    BindState();
    InitParameters();
}

int32_t CFx006Dsp::GetUniqueId() {
    return int32_t('o') << 24 | int32_t('d') << 16 | int32_t('w') << 8 | int32_t('1');
}

void CFx006Dsp::BindState() {
    static_assert(sizeof(State) <= kRingOffset, "state must fit before the ring");
    m_pState = reinterpret_cast<State*>(m_pRam->work);
    m_pState->ring = reinterpret_cast<float*>(m_pRam->work + kRingOffset);
}

void CFx006Dsp::InitParameters() {
    m_iWahSwitch = 0;
    m_bWahMode = true;
    m_fPrevDMod = 0.0f;
    m_fWahState = 0.0f;
    m_fSweep = -1.0f;
    m_fDrive = 0.5f;
    m_bHiGain = false;
    m_fOutputLevel = 10.0f;
    m_afHz[0] = 100.0f;
    m_afHz[1] = 3400.0f;
    m_afHz[2] = 11000.0f;
    m_afQ[1] = 1.0f;
    m_afQ[2] = 5.0f;
    m_fLowCutHz = 90.0f;
}

float CFx006Dsp::GetParameterDefault(int index) {
    if (index == 20)
        return CParameter::RegulateFromInt(10, 13, 0);
    return CQ7240FxAlgo::GetParameterDefault(index);
}

void CFx006Dsp::OnFxChanged() {
    CQ7240FxDsp::OnFxChanged();
    State& s = *m_pState;
    // Clears the ring pointer too; BindState sets it again before the ring is used.
    s = State{};
    // These pairs map the sweep position, 0 to 1, to the wah coefficients: k0 runs from 0.9635 to
    // 0.9986 and k1 from -0.8677 to -0.9937, so both stay below 1 in magnitude.
    s.slope[0] = 0.03509521484375f;
    s.slope[1] = -0.125946044921875f;
    s.offset[0] = 0.963470458984375f;
    s.offset[1] = -0.86773681640625f;
    s.mask = 3;
    s.readOffset = 1;
    BindState();
    Reset();
}

void CFx006Dsp::Reset() {
    CQ7240FxDsp::Reset();
    BindState();
    State& s = *m_pState;
    std::memset(s.ring, 0, 8 * sizeof(float));
    std::memset(s.eqX1, 0, sizeof s.eqX1);
    std::memset(s.eqX2, 0, sizeof s.eqX2);
    for (int k = 0; k < 4; ++k)
        s.cabX1[k] = s.cabX2[k] = s.cabY1[k] = s.cabY2[k] = 0.0f;
    s.lowCutX1 = s.lowCutY1 = 0.0f;
    s.clipped = 0.0f;
}

void CFx006Dsp::InitSpeakerSimulationVars() {
    const float rate = Word(kRamSampleRate);
    // The exponents are decibels over 20: -0.35 is -7 dB and 0.6 is +12 dB. Stages 0 and 1 are the
    // same in both drive modes; the four sets below are kept ready so that a mode change only
    // copies two of them.
    m_pState->cab[0] = peaking(2000.0f, 3.2f, std::pow(10.0f, -0.35f), rate);
    m_pState->cab[1] = peaking(3200.0f, 3.9f, std::pow(10.0f, 0.6f), rate);
    m_aCabinet[0] = peaking(5000.0f, 2.2f, std::pow(10.0f, 0.3f), rate);
    m_aCabinet[1] = peaking(5000.0f, 2.2f, std::pow(10.0f, 0.45f), rate);
    m_aCabinet[2] = peaking(11800.0f, 1.2f, std::pow(10.0f, -0.6f), rate);
    m_aCabinet[3] = peaking(11800.0f, 1.2f, std::pow(10.0f, -0.5f), rate);
}

void CFx006Dsp::UpdateSpeakerSimulationVars(int mode) {
    m_pState->cab[2] = m_aCabinet[mode];
    m_pState->cab[3] = m_aCabinet[2 + mode];
}

void CFx006Dsp::SetSampleRate(float rate) {
    CQ7240FxDsp::SetSampleRate(rate);
    InitSpeakerSimulationVars();
    UpdateSpeakerSimulationVars(m_bHiGain ? 1 : 0);
    UpdatePreLowCut(0);
    UpdateWah(0);
    UpdateWahSweepRange(0);
    UpdateOutputLevel(0);
    for (int b = 0; b < 3; ++b)
        RecalculateBandBeta(b, 0);
    // Keeps the wah's delay near 1/48000 s so that its coefficients can stay the same at every
    // rate: one frame at 48 kHz, two at 96 kHz, four at 192 kHz.
    m_pState->readOffset = rate < 72000.0f ? 1u : rate < 120000.0f ? 2u : rate < 168000.0f ? 3u : 4u;
}

void CFx006Dsp::Get3BandEQInfo(int, float* coefficients) {
    for (int b = 0; b < 3; ++b) {
        // The copy holds the most recently computed coefficients, even if their scheduled writes
        // to eq are still pending.
        const SEQCoefficients& c = m_pState->eqCopy[b];
        const float values[5] = {c.b0, c.b1, c.b2, c.a1, c.a2};
        std::memcpy(coefficients + 5 * b, values, sizeof values);
    }
}

void CFx006Dsp::UpdateWah(int time) {
    const float value = Word(kRamDModBipolar);
    // Without a source the switch decides. With m_bWahMode set, the state follows the source
    // around 0.5; otherwise it flips on each upward crossing, so going from 0.2 to 0.7 flips it
    // and from 0.7 to 0.9 does not.
    if (IntWord(kRamDModSrc) == 0)
        m_fWahState = float(m_iWahSwitch);
    else if (m_bWahMode)
        m_fWahState = value >= 0.5f ? 1.0f : 0.0f;
    else if (m_fPrevDMod < 0.5f && value >= 0.5f)
        m_fWahState = 1.0f - m_fWahState;
    m_fPrevDMod = value;
    SetOwnTarget(0, m_fWahState, time, true);
}

void CFx006Dsp::UpdateWahSweepRange(int time) {
    const float m = IntWord(kRamDModSrc + 1) != 0 ? Word(kRamDModBipolar + 1) : 1.0f;
    const float r = m_fSweep;
    // Negative ranges sweep down from 1 and positive ones rise from 0. With full modulation -1
    // gives 0 and +1 gives 1; with half modulation both give 0.75.
    const float position = r > 0.0f ? r * (2.0f * m - m * m) : 1.0f + r * m * m;
    SetOwnTarget(1, std::clamp(position, 0.0f, 1.0f), time, true);
}

void CFx006Dsp::UpdateOutputLevel(int time) {
    const float amount = Word(kRamDModAmt + 2) * 100.0f - 50.0f;
    // The 0.04 factor maps 50 to a gain of 2.0 and the default 10 to 0.4. The modulation amount,
    // rescaled to -50 to 50, is in the same units as the parameter.
    const float level = std::clamp((m_fOutputLevel + amount * Word(kRamDModBipolar + 2)) * 0.04f, 0.0f, 2.0f);
    SetOwnTarget(2, level, time, true);
}

void CFx006Dsp::UpdatePreLowCut(int time) {
    const float rate = Word(kRamSampleRate);
    // Pole of a first-order high-pass, about 0.988 for 90 Hz at 48 kHz. At 0 Hz it would be
    // exactly 1 and a stored offset would never fade, so settings up to 0.234 Hz share a pole just
    // under 1.
    const float a = m_fLowCutHz > 0.234f ? std::exp(-6.2831855f * m_fLowCutHz / rate)
                                         : float(std::exp(-1.4702653454017138 / double(rate)));
    AddEventFloat(time, &m_pState->preLowCut, a);
}

void CFx006Dsp::UpdateDriveGain(int time) {
    AddEventFloat(time, &m_pState->driveGain, m_fDrive * (m_bHiGain ? 1024.0f : 256.0f));
    AddEventFloat(time, &m_pState->shaper, m_bHiGain ? 0.3599853515625f : 0.2249755859375f);
}

void CFx006Dsp::UpdateBandGain(float db, int band, int time) {
    m_afGain[band] = std::pow(10.0f, db * 0.05f);
    UpdateBandCoeffs(band, time);
}

// The shelf has no Q. For the peaking bands this also refreshes the angle, which UpdateBandCoeffs
// needs along with beta.
void CFx006Dsp::RecalculateBandBeta(int band, int time) {
    const float rate = Word(kRamSampleRate);
    if (band == 0)
        m_afBeta[0] = CEqualizer::CalculateLowShelfBeta(m_afHz[0], rate);
    else
        m_afBeta[band] = CEqualizer::CalculatePeakingBeta(m_afHz[band], m_afQ[band], &m_afAngle[band], rate);
    UpdateBandCoeffs(band, time);
}

void CFx006Dsp::UpdateBandCoeffs(int band, int time) {
    SEQCoefficients c;
    if (band == 0)
        CEqualizer::CalculateShelvingCoefficients(m_afGain[0], m_afBeta[0], kLowShelf, &c);
    else
        CEqualizer::CalculatePeakingCoefficients(m_afGain[band], m_afBeta[band], m_afAngle[band], &c);
    SEQCoefficients& f = m_pState->eq[band];
    AddEventFloat(time, &f.b0, c.b0);
    AddEventFloat(time, &f.b1, c.b1);
    AddEventFloat(time, &f.b2, c.b2);
    AddEventFloat(time, &f.a1, c.a1);
    AddEventFloat(time, &f.a2, c.a2);
    m_pState->eqCopy[band] = c;
}

void CFx006Dsp::OnCommonParameter(int index, int time) {
    // Indices 17 and 21 trigger nothing here, and GetParameterDisplay shows them as not available.
    if (index == 16 || index == 18)
        UpdateWah(time);
    else if (index == 20 || index == 22)
        UpdateWahSweepRange(time);
    else if (index >= 24 && index <= 26)
        UpdateOutputLevel(time);
}

std::string CFx006Dsp::GetParameterDisplay(int index, float value) {
    if (index == 17 || index == 21)
        return "(N/A)";
    if (index == 25)
        return FloatToString3_1S(value * 100.0f - 50.0f);
    return CQ7240FxAlgo::GetParameterDisplay(index, value);
}

float CFx006Dsp::OnOwnParameter(int index, float x, int time) {
    const float v = Value(index);
    switch (index) {
    case 32:
        m_iWahSwitch = CParameter::Quantize(x, 2, 0);
        UpdateWah(time);
        break;
    case 33:
        m_bWahMode = x >= 0.5f;
        UpdateWah(time);
        break;
    case 34:
        m_fSweep = v * 0.1f;
        break;
    case 35:
        m_bHiGain = x >= 0.5f;
        UpdateSpeakerSimulationVars(m_bHiGain ? 1 : 0);
        UpdateDriveGain(time);
        break;
    case 36:
        m_fDrive = v * 0.01f;
        UpdateDriveGain(time);
        break;
    case 37:
        m_fLowCutHz = v;
        UpdatePreLowCut(time);
        break;
    case 38:
        m_fOutputLevel = v;
        UpdateOutputLevel(time);
        break;
    case 39:
        m_afHz[0] = v;
        RecalculateBandBeta(0, time);
        break;
    case 41:
        m_afHz[1] = v;
        RecalculateBandBeta(1, time);
        break;
    case 44:
        m_afHz[2] = v;
        RecalculateBandBeta(2, time);
        break;
    case 42:
        m_afQ[1] = mapQ(v);
        RecalculateBandBeta(1, time);
        break;
    case 45:
        m_afQ[2] = mapQ(v);
        RecalculateBandBeta(2, time);
        break;
    case 40:
        UpdateBandGain(v, 0, time);
        break;
    case 43:
        UpdateBandGain(v, 1, time);
        break;
    case 46:
        UpdateBandGain(v, 2, time);
        break;
    case 47:
        AddEventFloat(time, &m_pState->directMix, v * 0.08f);
        break;
    case 48:
        AddEventInt(time, &m_pState->cabinetMask, x >= 0.5f ? -1 : 0);
        break;
    default:
        break;
    }
    return x;
}

std::string CFx006Dsp::OwnDisplay(int index, float x) {
    const SQ7240FxParamSetting& p = m_pSettings[index - 32];
    const float v = p.min + x * (p.max - p.min);
    switch (index) {
    case 32:
    case 48:
        return OnOffToString(x);
    case 33:
        return x < 0.5f ? "Momentary" : "Toggle";
    case 34:
        // The sign is flipped for display, so a stored -10 is shown as a positive 10.
        return -v >= 0.0f ? FloatToString2_2U(-v) : "-" + FloatToString2_2U(v);
    case 35:
        return x < 0.5f ? "Overdrive" : "Hi-Gain";
    case 36:
        return FloatToString3_1U(v);
    case 37:
        return v == 0.0f ? "Thru" : FloatToString3_1U(v);
    case 38:
    case 47:
        return FloatToString2_2U(v);
    case 39:
    case 41:
    case 44:
        return HzToStringCutoff(v);
    case 42:
    case 45:
        return FloatToString2_1U(mapQ(v));
    default:
        return FloatToString2_1S(v);
    }
}

template <bool Accumulate> void CFx006Dsp::Run(float** in, float** out, int frames) {
    State& s = *m_pState;
    float* ring = s.ring;
    auto mix = [&](const float* h, float s1, float* o) {
        const float w1 = AdvanceOwn(0, true);
        const float w2 = AdvanceOwn(1, true);
        const float w3 = AdvanceOwn(2, true);
        const float sum = 0.5f * (std::clamp(h[0], -1.0f, 1.0f) + std::clamp(h[1], -1.0f, 1.0f));
        const float y = Flush(s.preLowCut * s.lowCutY1 + sum - s.lowCutX1);
        s.lowCutX1 = sum;
        s.lowCutY1 = y;

        const float k0 = s.slope[0] * w2 + s.offset[0];
        const float k1 = s.slope[1] * w2 + s.offset[1];
        // The counter runs down, so adding readOffset reaches the frame stored that many frames
        // ago. An offset of 4 lands on the very slot overwritten below, so both old values must be
        // used before cur is written.
        const float* old = ring + ((s.counter + s.readOffset) & s.mask) * 2;
        const float c = y + (y - old[0]) * k1;
        const float b = Flush((old[0] + c) * k0 - old[1]);
        float* cur = ring + (s.counter & s.mask) * 2;
        cur[0] = b;
        cur[1] = c;
        // With the wah off this passes the high-passed signal at a quarter of its level; w1 fades
        // towards the wah output.
        const float p = y * 0.25f + (b - y * 0.25f) * w1;

        const float previous = s.clipped;
        s.clipped = std::clamp(p * s.driveGain, -1.0f, 1.0f);
        // Works on the previous frame's clip result. The curve d(|d| - 1)^2 peaks at 0.148 for |d|
        // = 1/3; a fully clipped sample gives about 0.135 with the Overdrive factor and 0.147,
        // just past the peak, with Hi-Gain.
        const float d = s.shaper * previous;
        const float shaped = w3 * d * (std::fabs(d) - 1.0f) * (std::fabs(d) - 1.0f);

        float v = shaped;
        for (int band = 0; band < 3; ++band) {
            const SEQCoefficients& k = s.eq[band];
            // Entry band + 1 is both this band's past output and the next band's past input, so
            // three bands need four entries. The last one is shifted after the loop.
            const float out = Flush(k.b0 * v + k.b1 * s.eqX1[band] + k.b2 * s.eqX2[band] +
                                    k.a1 * s.eqX1[band + 1] + k.a2 * s.eqX2[band + 1]);
            s.eqX2[band] = s.eqX1[band];
            s.eqX1[band] = v;
            v = out;
        }
        s.eqX2[3] = s.eqX1[3];
        s.eqX1[3] = v;
        // The factor falls from 1 to 0.25 as the wah fades in, matching the quarter level used
        // when it is off. A directMix of 4, the maximum, then brings the undriven signal to unity.
        const float e = v + p * s.directMix * (1.0f - 0.75f * w1);
        float cab = e;
        // The stages run even with the cabinet off, so their histories are current when it is
        // switched on.
        for (int stage = 0; stage < 4; ++stage)
            cab = biquad(s.cab[stage], cab, s.cabX1[stage], s.cabX2[stage], s.cabY1[stage], s.cabY2[stage]);
        const float wet = s.cabinetMask ? cab : e;
        for (int ch = 0; ch < 2; ++ch)
            o[ch] = wet * s1 + h[ch] * (1.0f - s1);
        --s.counter;
    };
    RunMixFrame<Accumulate>(in, out, frames, mix);
}

template void CFx006Dsp::Run<true>(float**, float**, int);
template void CFx006Dsp::Run<false>(float**, float**, int);
