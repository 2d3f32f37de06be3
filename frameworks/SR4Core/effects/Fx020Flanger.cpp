#include "effects/Fx020Flanger.h"

#include <cmath>
#include <cstring>

using namespace Q7240;

namespace {

const SQ7240FxParamSetting kParams[12] = {
    {"Delay Time", "ms", 0.0f, 140.0f, 0.0f, 0},
    {"LFO Waveform", "", 0.0f, 1.0f, 0.0f, 0},
    {"LFO Shape", "", -100.0f, 100.0f, -50.0f, 0},
    {"LFO L-R Phase", "", -180.0f, 180.0f, 180.0f, 0},
    {"LFO Freq", "Hz", 1.0f, 230.0f, 25.0f, 0},
    {"Tempo Sync", "", 0.0f, 1.0f, 0.0f, 0},
    {"", "", 19.0f, 400.0f, 19.0f, 0},
    {"Base Note", "", 2.0f, 9.0f, 6.0f, 8},
    {"LFO Times", "", 1.0f, 16.0f, 1.0f, 16},
    {"Depth", "", 0.0f, 100.0f, 50.0f, 0},
    {"Feedback", "", -100.0f, 100.0f, -50.0f, 0},
    {"High Damp", "Hz", 20.0f, 20001.0f, 20001.0f, 0},
};
const SQ7240FxDModTarget kDMods[1] = {{0, "DMod:LFO Freq"}};
const char* const kWaveNames[2] = {"Triangle", "Sine"};
constexpr float kFeedbackCeiling = 0.9999695f;

float depthCurve(float d) {
    if (d < 0.4f)
        return 0.35714287f * d;
    if (d < 0.8f)
        return 0.71428573f * d - 0.14285715f;
    return 2.857143f * d - 1.8571428f;
}

} // namespace

float SQ7240LfoRate::Hz(float hostBpm, float dmodAmount, float dmodValue) const {
    if (sync) {
        const float tempo = bpm < 20.0f ? hostBpm : bpm;
        return CEffectBPM::ConvertBPMToFreq(tempo, baseNote, float(times));
    }
    const float hz =
        CTaper::LFOFreq1Taper(freeParam) + CTaper::LFOFreq1DModAmountTaper(dmodAmount * dmodValue);
    return std::clamp(hz, 0.02f, 20.0f);
}

CFx020Dsp::CFx020Dsp(void* ram, int capacity) : CQ7240FxAlgo(ram, capacity, kParams, 12, 0.25f, kDMods, 1) {
    BindState();
    InitParameters();
}

void CFx020Dsp::BindState() {
    m_pState = StateArea<State>();
    m_pState->line = Lines();
}

void CFx020Dsp::InitParameters() {
    m_mRate = SQ7240LfoRate{};
    m_fDepth = 0.5f;
    m_fDelayParam = 0.0f;
    m_fDampHz = 20001.0f;
}

void CFx020Dsp::OnFxChanged() {
    CQ7240FxDsp::OnFxChanged();
    State& s = *m_pState;
    const uint32_t index = s.writeIndex;
    std::memset(&s, 0, sizeof s);
    s.upper = 0.99999994f;
    s.mask = kLineFrames - 1;
    s.writeIndex = index;
    s.line = Lines();
    Reset();
}

void CFx020Dsp::Reset() {
    CQ7240FxDsp::Reset();
    std::memset(Lines(), 0, sizeof(float) * kLineFrames * 2);
    State& s = *m_pState;
    s.y[0] = s.y[1] = s.damped[0] = s.damped[1] = 0.0f;
    s.phase = 0;
}

float CFx020Dsp::LfoHz() {
    return m_mRate.Hz(Word(kRamHostBpm), Word(kRamDModAmt) * 230.0f - 115.0f, Word(kRamDModBipolar));
}

void CFx020Dsp::UpdateRate(int time) {
    AddEventInt(time, &m_pState->increment, int(Q7240Lfo::Increment(LfoHz(), Word(kRamSampleRate))));
}

void CFx020Dsp::UpdateDelay(int time) {
    const float samples = CTaper::DelayTime1Taper(m_fDelayParam) * Word(kRamSampleRate) * 0.001f;
    AddEventFloat(time, &m_pState->delay[0], samples);
    AddEventFloat(time, &m_pState->delay[1], samples);
}

void CFx020Dsp::UpdateDepth(int time) {
    const float samples = depthCurve(m_fDepth) * 0.01f * Word(kRamSampleRate);
    AddEventFloat(time, &m_pState->depth[0], samples);
    AddEventFloat(time, &m_pState->depth[1], samples);
}

void CFx020Dsp::UpdateDamp(int time) {
    const float c = m_fDampHz > 20000.0f ? 0.0f : std::exp(-6.2831855f * m_fDampHz / Word(kRamSampleRate));
    AddEventFloat(time, &m_pState->damp[0], c);
    AddEventFloat(time, &m_pState->damp[1], c);
}

void CFx020Dsp::SetHostBpm(float bpm, int time) {
    CQ7240FxDsp::SetHostBpm(bpm, time);
    UpdateRate(time);
}

void CFx020Dsp::SetSampleRate(float rate) {
    CQ7240FxDsp::SetSampleRate(rate);
    UpdateDelay(0);
    UpdateRate(0);
    UpdateDepth(0);
    UpdateDamp(0);
}

void CFx020Dsp::OnCommonParameter(int index, int time) {
    if (index >= 16 && index <= 18)
        UpdateRate(time);
}

std::string CFx020Dsp::GetParameterLabel(int index) {
    return index == 17 ? "Hz" : CQ7240FxAlgo::GetParameterLabel(index);
}

std::string CFx020Dsp::GetParameterDisplay(int index, float value) {
    if (index == 1)
        return DryWetToStringS(value);
    if (index == 17)
        return FloatToString3_1S(CTaper::LFOFreq1DModAmountTaper(value * 230.0f - 115.0f));
    return CQ7240FxAlgo::GetParameterDisplay(index, value);
}

float CFx020Dsp::OnOwnParameter(int index, float x, int time) {
    const float v = Value(index);
    State& s = *m_pState;
    switch (Q7240LfoParameter(*this, 33, index, x, v, time, s, m_mRate)) {
    case Q7240LfoChange::Rate:
        UpdateRate(time);
        return x;
    case Q7240LfoChange::State:
        return x;
    case Q7240LfoChange::None:
        break;
    }
    switch (index) {
    case 32:
        m_fDelayParam = v;
        UpdateDelay(time);
        break;
    case 41:
        m_fDepth = v / 100.0f;
        UpdateDepth(time);
        break;
    case 42:
        AddEventFloat(time, &s.feedback[0], v / 100.0f * kFeedbackCeiling);
        AddEventFloat(time, &s.feedback[1], v / 100.0f * kFeedbackCeiling);
        break;
    case 43:
        m_fDampHz = v;
        UpdateDamp(time);
        break;
    default:
        break;
    }
    return x;
}

std::string CFx020Dsp::OwnDisplay(int index, float x) {
    const SQ7240FxParamSetting& p = m_pSettings[index - 32];
    const float v = p.min + x * (p.max - p.min);
    switch (index) {
    case 32:
        return TimeToString(CTaper::DelayTime1Taper(v));
    case 33:
        return kWaveNames[x >= 0.5f ? 1 : 0];
    case 36:
        return HzToStringLFO(CTaper::LFOFreq1Taper(v));
    case 37:
        return OnOffToString(x);
    case 38:
        return TempoToString(v);
    case 39:
        return BaseNoteToString(x);
    case 40:
        return LongToString(1 + CParameter::Quantize(x, 16, 0));
    case 41:
        return FloatToString3_1U(v);
    case 43:
        return HzToStringCutoffThru(v);
    default:
        return FloatToString3_1S(v);
    }
}

template <bool Accumulate> void CFx020Dsp::Run(float** in, float** out, int frames) {
    State& s = *m_pState;
    float* line = s.line;
    auto mix = [&](const float* h, float s1, float* o) {
        const float dry = AdvanceOwn(0, true);
        const uint32_t j = s.writeIndex;
        for (int c = 0; c < 2; ++c) {
            s.damped[c] = (1.0f - s.damp[c]) * s.y[c] + s.damp[c] * s.damped[c];
            float w = s.feedback[c] * s.damped[c] + std::clamp(h[c], -1.0f, 1.0f);
            w = Flush(std::clamp(w, -1.0f, s.upper));
            line[(j & s.mask) * 2 + uint32_t(c)] = w;
            const uint32_t phase = c == 0 ? s.phase : s.phase + s.rightOffset;
            const float lfo = s.waveform[c] != 0 ? Q7240Lfo::Triangle(phase) : Q7240Lfo::Sine(phase);
            const float shaped = lfo * (1.0f - s.shape[c] + s.shape[c] * lfo);
            const float d = s.delay[c] + s.depth[c] * shaped;
            const uint32_t i = uint32_t(d);
            const float f = d - float(i);
            const float a = line[((j + i) & s.mask) * 2 + uint32_t(c)];
            const float b = line[((j + i + 1u) & s.mask) * 2 + uint32_t(c)];
            s.y[c] = a + f * (b - a);
            o[c] = h[c] * dry + s.y[c] * s1;
        }
        s.phase += s.increment;
        s.writeIndex = j - 1u;
    };
    RunMixFrame<Accumulate>(in, out, frames, mix);
}

template void CFx020Dsp::Run<true>(float**, float**, int);
template void CFx020Dsp::Run<false>(float**, float**, int);
