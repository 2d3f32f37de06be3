#include "effects/Fx018MultiTap.h"

#include <cmath>
#include <cstring>

using namespace Q7240;

namespace {

const SQ7240FxParamSetting kParams[18] = {
    {"LFO Freq", "Hz", 0.0f, 62.0f, 41.0f, 0},      {"Tap1(000) Delay Time", "ms", 0.0f, 126.0f, 99.0f, 0},
    {"Tap1(000) Depth", "", 0.0f, 30.0f, 5.0f, 0},  {"Tap1(000) Level", "", 0.0f, 30.0f, 10.0f, 0},
    {"Tap1(000) Pan", "", -6.0f, 6.0f, -6.0f, 0},   {"Tap2(180) Delay Time", "ms", 0.0f, 126.0f, 79.0f, 0},
    {"Tap2(180) Depth", "", 0.0f, 30.0f, 5.0f, 0},  {"Tap2(180) Level", "", 0.0f, 30.0f, 10.0f, 0},
    {"Tap2(180) Pan", "", -6.0f, 6.0f, 6.0f, 0},    {"Tap3(090) Delay Time", "ms", 0.0f, 126.0f, 19.0f, 0},
    {"Tap3(090) Depth", "", 0.0f, 30.0f, 15.0f, 0}, {"Tap3(090) Level", "", 0.0f, 30.0f, 30.0f, 0},
    {"Tap3(090) Pan", "", -6.0f, 6.0f, -3.0f, 0},   {"Tap4(270) Delay Time", "ms", 0.0f, 126.0f, 19.0f, 0},
    {"Tap4(270) Depth", "", 0.0f, 30.0f, 15.0f, 0}, {"Tap4(270) Level", "", 0.0f, 30.0f, 30.0f, 0},
    {"Tap4(270) Pan", "", -6.0f, 6.0f, 3.0f, 0},    {"Tap1(000) Feedback", "", -100.0f, 100.0f, 20.0f, 0},
};
const SQ7240FxDModTarget kDMods[1] = {{0, "DMod:Tap1 Feedback"}};
constexpr float kFeedbackCeiling = 0.999969482421875f;

} // namespace

float CFx018Dsp::LfoHz(float v) {
    if (v < 40.0f)
        return 0.02f + 0.02f * v;
    if (v < 52.0f)
        return 0.9f + 0.1f * (v - 40.0f);
    return v - 52.0f + 3.0f;
}

float CFx018Dsp::DelayMs(float v) {
    if (v < 49.0f)
        return v + 1.0f;
    if (v < 99.0f)
        return 50.0f + 5.0f * (v - 49.0f);
    return 300.0f + 10.0f * (v - 99.0f);
}

float CFx018Dsp::DepthSamples(float v) {
    const float d = v / 30.0f;
    float r;
    if (d < 0.4f)
        r = 1200.0f * d;
    else if (d < 0.8f)
        r = 480.0f + 2400.0f * (d - 0.4f);
    else
        r = 1440.0f + 9600.0f * (d - 0.8f);
    return r / 7.0f;
}

CFx018Dsp::CFx018Dsp(void* ram, int capacity) : CQ7240FxAlgo(ram, capacity, kParams, 18, 0.5f, kDMods, 1) {
    BindState();
    InitParameters();
}

void CFx018Dsp::BindState() {
    m_pState = StateArea<State>();
    m_pState->line = Lines();
}

void CFx018Dsp::InitParameters() {
    m_fLfoHz = LfoHz(kParams[0].def);
    m_fFeedback = kParams[17].def / 100.0f;
    for (int k = 0; k < 4; ++k) {
        m_afDelayMs[k] = DelayMs(kParams[1 + 4 * k].def);
        m_afLevel[k] = kParams[3 + 4 * k].def / 30.0f;
        m_afPan[k] = kParams[4 + 4 * k].def / 6.0f;
    }
}

void CFx018Dsp::OnFxChanged() {
    CQ7240FxDsp::OnFxChanged();
    State& s = *m_pState;
    const int32_t index = s.writeIndex;
    std::memset(&s, 0, sizeof s);
    for (auto& m : s.masks)
        m = int32_t(kLineFrames - 1);
    s.writeIndex = index;
    s.line = Lines();
    Reset();
}

void CFx018Dsp::Reset() {
    CQ7240FxDsp::Reset();
    std::memset(Lines(), 0, sizeof(float) * kLineFrames);
    for (auto& p : m_pState->phases)
        p = 0;
    m_pState->feedback = 0.0f;
}

void CFx018Dsp::UpdateIncrements() {
    const double inc = std::trunc(2.0 * double(m_fLfoHz) / double(Word(kRamSampleRate)) * 2147483648.0);
    for (auto& i : m_pState->increments)
        i = int32_t(uint32_t(int64_t(inc)));
}

void CFx018Dsp::SetSampleRate(float rate) {
    CQ7240FxDsp::SetSampleRate(rate);
    UpdateIncrements();
    UpdateTap1Feedback(0);
    for (int k = 0; k < 4; ++k)
        AddEventFloat(0, &m_pState->targetDelay[k], m_afDelayMs[k] * rate * 0.001f + 1.0f);
}

void CFx018Dsp::UpdateTap1Feedback(int time) {
    const float f = std::clamp(m_fFeedback + DModOffset(0), -1.0f, 1.0f);
    SetOwnTarget(0, f * kFeedbackCeiling, time, false);
}

void CFx018Dsp::UpdateTapGain(int tap, int time) {
    const float g = 0.75f * m_afLevel[tap];
    AddEventFloat(time, &m_pState->gain[tap][0], g * (1.0f - m_afPan[tap]) / 2.0f);
    AddEventFloat(time, &m_pState->gain[tap][1], g * (1.0f + m_afPan[tap]) / 2.0f);
}

void CFx018Dsp::OnCommonParameter(int index, int time) {
    if (index >= 16 && index <= 18)
        UpdateTap1Feedback(time);
}

float CFx018Dsp::OnOwnParameter(int index, float x, int time) {
    const float v = Value(index);
    if (index == 32) {
        m_fLfoHz = LfoHz(v);
        UpdateIncrements();
    } else if (index == 49) {
        m_fFeedback = v / 100.0f;
        UpdateTap1Feedback(time);
    } else {
        const int tap = (index - 33) / 4;
        switch ((index - 33) % 4) {
        case 0:
            m_afDelayMs[tap] = DelayMs(v);
            AddEventFloat(time, &m_pState->targetDelay[tap],
                          m_afDelayMs[tap] * Word(kRamSampleRate) * 0.001f + 1.0f);
            break;
        case 1:
            AddEventFloat(time, &m_pState->depth[tap], DepthSamples(v));
            break;
        case 2:
            m_afLevel[tap] = v / 30.0f;
            UpdateTapGain(tap, time);
            break;
        default:
            m_afPan[tap] = v / 6.0f;
            UpdateTapGain(tap, time);
            break;
        }
    }
    return x;
}

std::string CFx018Dsp::OwnDisplay(int index, float x) {
    const SQ7240FxParamSetting& p = m_pSettings[index - 32];
    const float v = p.min + x * (p.max - p.min);
    if (index == 32)
        return HzToStringLFO(LfoHz(v));
    if (index == 49)
        return FloatToString3_1S(v);
    switch ((index - 33) % 4) {
    case 0:
        return FloatToString3_2U(DelayMs(v));
    case 3:
        return PanToString(v);
    default:
        return FloatToString2_2U(v);
    }
}

template <bool Accumulate> void CFx018Dsp::Run(float** in, float** out, int frames) {
    State& s = *m_pState;
    float* line = s.line;
    const uint32_t mask = uint32_t(s.masks[0]);
    auto mix = [&](const float* h, float s1, float* o) {
        for (int k = 0; k < 4; ++k)
            s.currentDelay[k] += (s.targetDelay[k] - s.currentDelay[k]) * 0.003f;
        const float fb = AdvanceOwn(0, false);
        const float dry = AdvanceOwn(1, false);
        const float input =
            Flush((std::clamp(h[0], -1.0f, 1.0f) + std::clamp(h[1], -1.0f, 1.0f)) * 0.5f + s.feedback * fb);
        const uint32_t w = uint32_t(s.writeIndex);
        line[w & mask] = std::clamp(input, -1.0f, 1.0f);
        float wet[2] = {0.0f, 0.0f};
        for (int k = 0; k < 4; ++k) {
            s.phases[k] = int32_t(uint32_t(s.phases[k]) + uint32_t(s.increments[k]));
            const float tri = std::fabs(float(s.phases[k]) * (1.0f / 2147483648.0f));
            const float p = s.currentDelay[k] + s.depth[k] * tri;
            const uint32_t n = uint32_t(p);
            const float f = p - float(n);
            const float a = line[(w - n) & mask];
            const float b = line[(w - n - 1u) & mask];
            const float tap = a + (b - a) * f;
            if (k == 0)
                s.feedback = tap;
            wet[0] += tap * s.gain[k][0];
            wet[1] += tap * s.gain[k][1];
        }
        o[0] = h[0] * dry + wet[0] * s1;
        o[1] = h[1] * dry + wet[1] * s1;
        s.writeIndex = int32_t(w + 1u);
    };
    RunMixFrame<Accumulate>(in, out, frames, mix);
}

template void CFx018Dsp::Run<true>(float**, float**, int);
template void CFx018Dsp::Run<false>(float**, float**, int);
