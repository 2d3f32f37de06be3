#include "effects/Fx044Delay.h"

#include <cmath>
#include <cstring>

using namespace Q7240;

namespace {

const SQ7240FxParamSetting kParams[15] = {
    {"Stereo/Cross", "", 0.0f, 1.0f, 0.0f, 0},
    {"L Delay Time", "ms", 0.0f, 680.0f, 300.0f, 681},
    {"R Delay Time", "ms", 0.0f, 680.0f, 300.0f, 681},
    {"L Feedback", "", -100.0f, 100.0f, 15.0f, 0},
    {"R Feedback", "", -100.0f, 100.0f, 15.0f, 0},
    {"High Damp", "Hz", 20.0f, 20001.0f, 20001.0f, 0},
    {"Low Damp", "Hz", 1.0f, 5300.0f, 1.0f, 0},
    {"Input Trim", "", 0.0f, 100.0f, 100.0f, 0},
    {"Spread", "", -50.0f, 50.0f, 50.0f, 0},
    {"Tempo Sync", "", 0.0f, 1.0f, 0.0f, 0},
    {"", "", 19.0f, 400.0f, 19.0f, 0},
    {"Base Note", "", 2.0f, 9.0f, 6.0f, 8},
    {"L Times", "", 1.0f, 16.0f, 1.0f, 16},
    {"R Times", "", 1.0f, 16.0f, 1.0f, 16},
    {"", "", 0.0f, 1.0f, 0.0f, 0},
};
const SQ7240FxDModTarget kDMods[3] = {
    {0, "DMod:L Feedback"}, {1, "DMod:R Feedback"}, {2, "DMod:Input Level"}};
constexpr float kFeedbackCeiling = 0.999969482421875f;
constexpr uint32_t kMaxDelay = CFx044Dsp::kLineFrames - 1;

} // namespace

CFx044Dsp::CFx044Dsp(void* ram, int capacity) : CQ7240FxAlgo(ram, capacity, kParams, 15, 0.5f, kDMods, 3) {
    BindState();
    InitParameters();
}

void CFx044Dsp::BindState() {
    m_pState = StateArea<State>();
    m_pState->line = Lines();
}

void CFx044Dsp::InitParameters() {
    m_afFeedback[0] = m_afFeedback[1] = 0.15f;
    m_fTrim = 1.0f;
    m_fHighDampHz = 20001.0f;
    m_fLowDampHz = 1.0f;
    m_bTempoSync = false;
    m_fBpm = 19.0f;
    m_iBaseNote = 6;
    for (int s = 0; s < 2; ++s) {
        m_aiDelayMs[s] = 300;
        m_aiTimes[s] = 1;
        m_abOver[s] = false;
    }
}

void CFx044Dsp::OnFxChanged() {
    CQ7240FxDsp::OnFxChanged();
    State& s = *m_pState;
    std::memset(&s, 0, sizeof s);
    for (auto& m : s.masks)
        m = kMaxDelay;
    s.line = Lines();
    Reset();
}

void CFx044Dsp::Reset() {
    CQ7240FxDsp::Reset();
    std::memset(Lines(), 0, sizeof(float) * kLineFrames * 2);
    State& s = *m_pState;
    for (int k = 0; k < 2; ++k)
        s.lowPass[k] = s.highPass[k] = s.feedback[k] = 0.0f;
}

void CFx044Dsp::SetSampleRate(float rate) {
    CQ7240FxDsp::SetSampleRate(rate);
    for (int side = 0; side < 2; ++side) {
        UpdateDelayTime(side, 0);
        UpdateFeedback(side, 0);
    }
    UpdateInputLevel(0);
    UpdateHighDamp(0);
    UpdateLowDamp(0);
}

void CFx044Dsp::SetHostBpm(float bpm, int time) {
    CQ7240FxDsp::SetHostBpm(bpm, time);
    UpdateDelayTime(0, time);
    UpdateDelayTime(1, time);
}

void CFx044Dsp::UpdateDelayTime(int side, int time) {
    const float rate = Word(kRamSampleRate);
    double samples;
    if (m_bTempoSync) {
        const float tempo = m_fBpm < 20.0f ? Word(kRamHostBpm) : m_fBpm;
        const float seconds = CTempo::ConvertBPMToTime(tempo, m_iBaseNote, 1.0f) * float(m_aiTimes[side]);
        samples = std::floor(double(seconds) * double(rate));
        m_abOver[side] = samples > double(kMaxDelay);
    } else {
        samples = std::floor(double(rate * float(m_aiDelayMs[side]) * 0.001f));
        m_abOver[side] = false;
    }
    AddEventFloat(time, &m_pState->targetDelay[side], float(std::min(samples, double(kMaxDelay))));
}

void CFx044Dsp::UpdateFeedback(int side, int time) {
    const float f = std::clamp(m_afFeedback[side] + DModOffset(side), -1.0f, 1.0f);
    SetOwnTarget(2 + side, f * kFeedbackCeiling, time, false);
}

void CFx044Dsp::UpdateInputLevel(int time) {
    SetOwnTarget(0, std::clamp(m_fTrim + DModOffset(2), 0.0f, 1.0f), time, false);
}

void CFx044Dsp::UpdateHighDamp(int time) {
    const float c =
        m_fHighDampHz > 20000.0f ? 1.0f : 1.0f - std::exp(-6.2831855f * m_fHighDampHz / Word(kRamSampleRate));
    AddEventFloat(time, &m_pState->highDamp[0], c);
    AddEventFloat(time, &m_pState->highDamp[1], c);
}

void CFx044Dsp::UpdateLowDamp(int time) {
    const float k = -std::exp(-6.2831855f * m_fLowDampHz / Word(kRamSampleRate));
    AddEventFloat(time, &m_pState->lowDamp[0], k);
    AddEventFloat(time, &m_pState->lowDamp[1], k);
}

void CFx044Dsp::OnCommonParameter(int index, int time) {
    if (index >= 16 && index <= 18)
        UpdateFeedback(0, time);
    else if (index >= 20 && index <= 22)
        UpdateFeedback(1, time);
    else if (index >= 24 && index <= 26)
        UpdateInputLevel(time);
}

float CFx044Dsp::OnOwnParameter(int index, float x, int time) {
    const float v = Value(index);
    switch (index) {
    case 32: {
        const bool cross = x >= 0.5f;
        AddEventInt(time, &m_pState->routing[0], cross ? 0 : -1);
        AddEventInt(time, &m_pState->routing[1], cross ? 0 : -1);
        return cross ? 1.0f : 0.0f;
    }
    case 33:
    case 34:
        m_aiDelayMs[index - 33] = Step(index);
        UpdateDelayTime(index - 33, time);
        break;
    case 35:
    case 36:
        m_afFeedback[index - 35] = v / 100.0f;
        UpdateFeedback(index - 35, time);
        break;
    case 37:
        m_fHighDampHz = v;
        UpdateHighDamp(time);
        break;
    case 38:
        m_fLowDampHz = v;
        UpdateLowDamp(time);
        break;
    case 39:
        m_fTrim = v / 100.0f;
        UpdateInputLevel(time);
        break;
    case 40:
        AddEventFloat(time, &m_pState->spread[0], (v + 50.0f) / 100.0f);
        AddEventFloat(time, &m_pState->spread[1], (v + 50.0f) / 100.0f);
        break;
    case 41:
    case 42:
    case 43:
        if (index == 41)
            m_bTempoSync = x >= 0.5f;
        else if (index == 42)
            m_fBpm = v;
        else
            m_iBaseNote = Step(index);
        UpdateDelayTime(0, time);
        UpdateDelayTime(1, time);
        break;
    case 44:
    case 45:
        m_aiTimes[index - 44] = Step(index);
        UpdateDelayTime(index - 44, time);
        break;
    default:
        break;
    }
    return x;
}

std::string CFx044Dsp::OwnDisplay(int index, float x) {
    const SQ7240FxParamSetting& p = m_pSettings[index - 32];
    const float v = p.min + x * (p.max - p.min);
    switch (index) {
    case 32:
        return x >= 0.5f ? "Cross" : "Stereo";
    case 33:
    case 34:
        return FloatToString3_1U(float(CParameter::Quantize(x, 681, 0)));
    case 35:
    case 36:
        return FloatToString3_1S(v);
    case 37:
        return HzToStringCutoffThru(v);
    case 38:
        return HzToStringCutoff(v);
    case 39:
        return FloatToString3_1U(v);
    case 40:
        return FloatToString2_1S(v);
    case 41:
        return OnOffToString(x);
    case 42:
        return TempoToString(v);
    case 43:
        return BaseNoteToString(x);
    case 44:
    case 45:
        return LongToString(1 + CParameter::Quantize(x, 16, 0));
    default:
        return m_abOver[0] || m_abOver[1] ? "OVER!!" : "----";
    }
}

template <bool Accumulate> void CFx044Dsp::Run(float** in, float** out, int frames) {
    State& s = *m_pState;
    float* line = s.line;
    auto mix = [&](const float* h, float s1, float* o) {
        for (int k = 0; k < 2; ++k)
            s.currentDelay[k] += (s.targetDelay[k] - s.currentDelay[k]) * 0.003f;
        const float level = AdvanceOwn(0, false);
        const float dry = AdvanceOwn(1, false);
        const float fb[2] = {AdvanceOwn(2, false), AdvanceOwn(3, false)};
        const uint32_t w = s.counter & s.masks[0];
        for (int k = 0; k < 2; ++k)
            line[w * 2 + uint32_t(k)] = Flush(std::clamp(h[k], -1.0f, 1.0f) * level + fb[k] * s.feedback[k]);
        float hp[2];
        for (int k = 0; k < 2; ++k) {
            const float d = s.currentDelay[k];
            const uint32_t n = uint32_t(d);
            const float f = d - float(n);
            const uint32_t mask = s.masks[1 + k];
            const float tap = (1.0f - f) * line[((w - n) & mask) * 2 + uint32_t(k)] +
                              f * line[((w - n - 1u) & mask) * 2 + uint32_t(k)];
            const float delta = s.highDamp[k] * (tap - s.lowPass[k]);
            s.lowPass[k] = Flush(s.lowPass[k] + delta);
            s.highPass[k] = Flush(0.5f * delta - s.lowDamp[k] * (0.5f * delta + s.highPass[k]));
            hp[k] = s.highPass[k];
        }
        if (s.routing[0] != 0) {
            s.feedback[0] = hp[0];
            s.feedback[1] = hp[1];
        } else {
            s.feedback[0] = hp[1];
            s.feedback[1] = hp[0];
        }
        const float wl = s.spread[0] * s.feedback[0] + (1.0f - s.spread[0]) * s.feedback[1];
        const float wr = s.spread[1] * s.feedback[1] + (1.0f - s.spread[1]) * s.feedback[0];
        o[0] = h[0] * dry + wl * s1;
        o[1] = h[1] * dry + wr * s1;
        ++s.counter;
    };
    RunMixFrame<Accumulate>(in, out, frames, mix);
}

template void CFx044Dsp::Run<true>(float**, float**, int);
template void CFx044Dsp::Run<false>(float**, float**, int);
