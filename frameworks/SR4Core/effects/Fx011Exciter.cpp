/*
 * Turns parameter changes into timed writes and smoothed targets, then renders audio from them
 * frame by frame. OnOwnParameter keeps the plain settings in members, and the Update methods
 * combine them with modulation or the sample rate. Run works on a State placed in the effect's
 * RAM, beside two rings that share one falling frame counter. OnFxChanged wipes that State, so
 * trim, coefficients and delays must be written again through the parameters and SetSampleRate
 * before Run gives useful sound.
 */
#include "effects/Fx011Exciter.h"

#include <cmath>
#include <cstring>

using namespace Q7240;

namespace {

// Row n belongs to parameter 32 + n: OwnDisplay indexes with index - 32, and the cases of
// OnOwnParameter rely on the same order.
const SQ7240FxParamSetting kParams[8] = {
    {"Exciter Blend", "", -100.0f, 100.0f, 50.0f, 0},   {"Emphatic Point", "", 0.0f, 70.0f, 20.0f, 0},
    {"Enhancer Delay L", "ms", 0.0f, 140.0f, 82.0f, 0}, {"Enhancer Delay R", "ms", 0.0f, 140.0f, 100.0f, 0},
    {"Enhancer Depth", "", 0.0f, 100.0f, 0.0f, 0},      {"EQ Trim", "dB", -24.0f, 0.0f, 0.0f, 0},
    {"EQ Low Gain", "dB", -15.0f, 15.0f, 0.0f, 0},      {"EQ High Gain", "dB", -15.0f, 15.0f, 0.0f, 0},
};
const SQ7240FxDModTarget kDMods[3] = {
    {0, "DMod:Exciter Blend"}, {1, "DMod:Emphatic Point"}, {2, "DMod:Enhancer Depth"}};

} // namespace

CFx011Dsp::CFx011Dsp(void* ram, int capacity)
    : CQ7240FxAlgo(ram, capacity, kParams, 8, CQ7240FxDsp::sm_mInitRamCommon[kRamTarget + 1].f, kDMods, 3) {
    BindState();
    InitParameters();
}

int32_t CFx011Dsp::GetUniqueId() {
    return int32_t('e') << 24 | int32_t('x') << 16 | int32_t('t') << 8 | int32_t('1');
}

// The point ring holds 64 frames of four floats, 1024 bytes, so it ends at 400 + 1024 = 1424,
// exactly where the enhancer ring starts. Growing State or either ring means moving these offsets.
void CFx011Dsp::BindState() {
    m_pState = StateArea<State>();
    m_pState->pointRing = reinterpret_cast<float*>(m_pRam->work + kPointOffset);
    m_pState->enhancerRing = reinterpret_cast<float*>(m_pRam->work + kEnhancerOffset);
}

void CFx011Dsp::InitParameters() {
    m_fBlend = 0.5f;
    m_fPoint = 2.0f;
    m_fDepth = 0.0f;
    m_fLowDb = m_fHighDb = 0.0f;
}

void CFx011Dsp::OnFxChanged() {
    CQ7240FxDsp::OnFxChanged();
    State& s = *m_pState;
    // This also wipes the masks and ring pointers, so both are restored before Reset clears memory
    // through them.
    std::memset(&s, 0, sizeof s);
    s.pointMask = 63;
    s.enhancerMask = kEnhancerFrames - 1;
    BindState();
    Reset();
}

// Clears only the audio history. Coefficients, delays and the counter survive, and with zeroed
// rings any counter value is a valid start.
void CFx011Dsp::Reset() {
    CQ7240FxDsp::Reset();
    BindState();
    State& s = *m_pState;
    std::memset(s.pointRing, 0, 64 * 4 * sizeof(float));
    std::memset(s.enhancerRing, 0, kEnhancerFrames * 2 * sizeof(float));
    for (int c = 0; c < 2; ++c)
        s.lowOut[c] = s.highOut[c] = s.lowIn[c] = s.lowOutOld[c] = 0.0f;
}

void CFx011Dsp::SetSampleRate(float rate) {
    CQ7240FxDsp::SetSampleRate(rate);
    // The betas come first because UpdateEQCoeffs reads them.
    m_fLowBeta = CEqualizer::CalculateLowShelfBeta(500.0f, rate);
    m_fHighBeta = CEqualizer::CalculateHighShelfBeta(1500.0f, rate);
    UpdateEQCoeffs(0, 0);
    UpdateEQCoeffs(1, 0);
    UpdateBlend(0);
    UpdateDepth(0);
    UpdatePoint(0);
    UpdateDelay(0, 0);
    UpdateDelay(1, 0);
}

void CFx011Dsp::UpdateBlend(int time) {
    // Smoothing slots do not follow parameter order: 0 is depth, 1 is point, 2 is blend, and Run
    // must read them the same way.
    SetOwnTarget(2, std::clamp(m_fBlend + DModOffset(0), -1.0f, 1.0f), time, false);
}

void CFx011Dsp::UpdatePoint(int time) {
    // The stored amount runs from 0 to 1, so 0.5 means no modulation and 1 means +70.
    const float amount = Word(kRamDModAmt + 1) * 140.0f - 70.0f;
    const float p = std::clamp(m_fPoint + 1.0f + amount * 0.1f * Word(kRamDModBipolar + 1), 1.0f, 8.0f);
    // The factor is 1/48000, which keeps the delay constant in time: the default 20 gives p = 3,
    // or 3 frames at 48 kHz and 6 at 96 kHz.
    SetOwnTarget(1, Word(kRamSampleRate) * p * 2.0833333e-5f, time, false);
}

void CFx011Dsp::UpdateDepth(int time) {
    // Stored negated, so Run subtracts the other channel by adding a product.
    SetOwnTarget(0, -std::clamp(m_fDepth + DModOffset(2), 0.0f, 1.0f), time, false);
}

void CFx011Dsp::UpdateEQCoeffs(int shelf, int time) {
    SEQCoefficients c;
    CEqualizer::CalculateShelvingCoefficients(std::pow(10.0f, (shelf == 0 ? m_fLowDb : m_fHighDb) * 0.05f),
                                              shelf == 0 ? m_fLowBeta : m_fHighBeta, shelf, &c);
    State& s = *m_pState;
    float* b0 = shelf == 0 ? s.lb0 : s.hb0;
    float* b1 = shelf == 0 ? s.lb1 : s.hb1;
    float* a1 = shelf == 0 ? s.la1 : s.ha1;
    for (int ch = 0; ch < 2; ++ch) {
        AddEventFloat(time, &b0[ch], c.b0);
        AddEventFloat(time, &b1[ch], c.b1);
        AddEventFloat(time, &a1[ch], c.a1);
    }
    // The copy is grouped by coefficient, low shelf before high, and is written at once, whereas
    // the filter's own values go through timed events.
    s.copy[shelf] = c.b0;
    s.copy[2 + shelf] = c.b1;
    s.copy[4 + shelf] = c.a1;
}

void CFx011Dsp::UpdateDelay(int side, int time) {
    // side 0: the left output's delay (parameter 34), 1: the right output's (35).
    const float ms = CTaper::DelayTime1Taper(Value(34 + side));
    // A tapered time of 50 ms at 48 kHz becomes 2400 frames. The index flips because delay[0]
    // serves the right output. Run masks the position, so a delay of 16384 frames or more would
    // wrap to a shorter one.
    AddEventInt(time, &m_pState->delay[1 - side], int(ms * 0.001f * Word(kRamSampleRate)));
}

void CFx011Dsp::OnCommonParameter(int index, int time) {
    switch (DModSlotOf(index)) {
    case 0:
        UpdateBlend(time);
        break;
    case 1:
        UpdatePoint(time);
        break;
    case 2:
        UpdateDepth(time);
        break;
    default:
        break;
    }
}

std::string CFx011Dsp::GetParameterDisplay(int index, float value) {
    // Must match the amount scaling in UpdatePoint.
    if (index == 21)
        return FloatToString(value * 140.0f - 70.0f);
    return CQ7240FxAlgo::GetParameterDisplay(index, value);
}

float CFx011Dsp::OnOwnParameter(int index, float x, int time) {
    const float v = Value(index);
    switch (index) {
    case 32:
        m_fBlend = v * 0.01f;
        UpdateBlend(time);
        break;
    case 33:
        m_fPoint = v * 0.1f;
        UpdatePoint(time);
        break;
    case 34:
    case 35:
        UpdateDelay(index - 34, time);
        break;
    case 36:
        m_fDepth = v * 0.01f;
        UpdateDepth(time);
        break;
    case 37: {
        const float trim = std::pow(10.0f, v * 0.05f);
        AddEventFloat(time, &m_pState->trim[0], trim);
        AddEventFloat(time, &m_pState->trim[1], trim);
        break;
    }
    case 38:
        m_fLowDb = v;
        UpdateEQCoeffs(0, time);
        break;
    case 39:
        m_fHighDb = v;
        UpdateEQCoeffs(1, time);
        break;
    default:
        break;
    }
    return x;
}

std::string CFx011Dsp::OwnDisplay(int index, float x) {
    const SQ7240FxParamSetting& p = m_pSettings[index - 32];
    const float v = p.min + x * (p.max - p.min);
    switch (index) {
    case 32:
        return FloatToString3_1S(v);
    case 33:
        return FloatToString2_2U(v);
    case 34:
    case 35:
        return TimeToString(CTaper::DelayTime1Taper(v));
    case 36:
        return FloatToString3_1U(v);
    default:
        return FloatToString2_2S(v);
    }
}

template <bool Accumulate> void CFx011Dsp::Run(float** in, float** out, int frames) {
    State& s = *m_pState;
    float* point = s.pointRing;
    float* enhancer = s.enhancerRing;
    auto mix = [&](const float* h, float s1, float* o) {
        const float negDepth = AdvanceOwn(0, false);
        const float p = AdvanceOwn(1, false);
        const float blend = AdvanceOwn(2, false);
        const uint32_t n = s.counter;
        const uint32_t i = uint32_t(p);
        const float f = p - float(i);
        float* cur = point + (n & s.pointMask) * 4;
        const float* a = point + ((n + i) & s.pointMask) * 4;
        const float* b = point + ((n + i + 1u) & s.pointMask) * 4;
        float e[2];
        for (int c = 0; c < 2; ++c) {
            const float u = std::clamp(h[c], -1.0f, 1.0f) * s.trim[c];
            const float y1 = Flush(s.lb0[c] * u + s.lb1[c] * s.lowIn[c] + s.la1[c] * s.lowOut[c]);
            // The high shelf reads lowOut before it is overwritten below, so it works on the low
            // shelf's previous output and runs one frame behind it.
            const float y2 =
                Flush(s.hb0[c] * s.lowOut[c] + s.hb1[c] * s.lowOutOld[c] + s.ha1[c] * s.highOut[c]);
            s.lowIn[c] = u;
            s.lowOutOld[c] = s.lowOut[c];
            s.lowOut[c] = y1;
            s.highOut[c] = y2;
            cur[c] = y2;
        }
        for (int c = 0; c < 2; ++c) {
            const float sD = a[c] + f * (b[c] - a[c]);
            const float dD = a[2 + c] + f * (b[2 + c] - a[2 + c]);
            const float d = cur[c] - sD;
            cur[2 + c] = d;
            // d - dD is the second difference x[n] - 2x[n-p] + x[n-2p]. It is zero for a steady
            // signal, which passes unchanged. With blend 0.5 and p = 1, a settled +1, -1
            // alternation gives -1 - 4 = -5 on a +1 frame.
            e[c] = sD - 2.0f * blend * (d - dD);
        }
        float* write = enhancer + (n & s.enhancerMask) * 2;
        write[0] = e[0];
        write[1] = e[1];
        // The current frame is already stored, so a delay of 0 reads it.
        const float otherR = enhancer[((n + uint32_t(s.delay[1])) & s.enhancerMask) * 2 + 1];
        const float otherL = enhancer[((n + uint32_t(s.delay[0])) & s.enhancerMask) * 2];
        const float wet[2] = {e[0] + negDepth * otherR, e[1] + negDepth * otherL};
        for (int c = 0; c < 2; ++c)
            o[c] = wet[c] * s1 + h[c] * (1.0f - s1);
        // Counting down puts older frames at higher indices. Wrapping from 0 to 0xFFFFFFFF is
        // harmless because the ring sizes are powers of two: the point index moves to 63, and one
        // frame back is 0 again.
        s.counter = n - 1u;
    };
    RunMixFrame<Accumulate>(in, out, frames, mix);
}

template void CFx011Dsp::Run<true>(float**, float**, int);
template void CFx011Dsp::Run<false>(float**, float**, int);
