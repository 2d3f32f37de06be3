#include "effects/Fx023Phaser.h"

#include <cmath>
#include <cstring>

using namespace Q7240;

namespace {

const SQ7240FxParamSetting kParams[12] = {
    {"LFO Waveform", "", 0.0f, 1.0f, 0.0f, 0},        {"LFO Shape", "", -100.0f, 100.0f, -50.0f, 0},
    {"LFO L-R Phase", "", -180.0f, 180.0f, 90.0f, 0}, {"LFO Freq", "Hz", 1.0f, 230.0f, 35.0f, 0},
    {"Tempo Sync", "", 0.0f, 1.0f, 0.0f, 0},          {"", "", 19.0f, 400.0f, 19.0f, 0},
    {"Base Note", "", 2.0f, 9.0f, 6.0f, 8},           {"LFO Times", "", 1.0f, 16.0f, 1.0f, 16},
    {"Manual", "", 0.0f, 100.0f, 90.0f, 0},           {"Depth", "", 0.0f, 100.0f, 30.0f, 0},
    {"Resonance", "", -100.0f, 100.0f, 40.0f, 0},     {"High Damp", "Hz", 0.0f, 20001.0f, 20001.0f, 0},
};
const SQ7240FxDModTarget kDMods[2] = {{0, "DMod:LFO Freq"}, {1, "DMod:Depth"}};
const char* const kWaveNames[2] = {"Triangle", "Sine"};
constexpr float kFeedbackCeiling = 0.9999695f;

float depthCurve(float d) {
    if (d < 0.4f)
        return 0.71428573f * d;
    if (d < 0.8f)
        return 1.4285715f * d - 0.2857143f;
    return 5.714286f * d - 3.7142856f;
}

} // namespace

CFx023Dsp::CFx023Dsp(void* ram, int capacity) : CQ7240FxAlgo(ram, capacity, kParams, 12, 0.75f, kDMods, 2) {
    BindState();
    InitParameters();
}

void CFx023Dsp::BindState() {
    m_pState = StateArea<State>();
}

void CFx023Dsp::InitParameters() {
    m_mRate = SQ7240LfoRate{};
    m_mRate.freeParam = 35.0f;
    m_fDepth = 0.3f;
    m_fDampHz = 20001.0f;
}

void CFx023Dsp::OnFxChanged() {
    CQ7240FxDsp::OnFxChanged();
    State& s = *m_pState;
    std::memset(&s, 0, sizeof s);
    s.mask = 3;
    s.distance = 1;
    Reset();
}

void CFx023Dsp::Reset() {
    CQ7240FxDsp::Reset();
    State& s = *m_pState;
    std::memset(s.rows, 0, sizeof s.rows);
    s.damped[0] = s.damped[1] = 0.0f;
    s.phase = 0;
}

void CFx023Dsp::UpdateRate(int time) {
    const float hz =
        m_mRate.Hz(Word(kRamHostBpm), Word(kRamDModAmt) * 230.0f - 115.0f, Word(kRamDModBipolar));
    AddEventInt(time, &m_pState->increment, int(Q7240Lfo::Increment(hz, Word(kRamSampleRate))));
}

void CFx023Dsp::UpdateDepth(int time) {
    const float d = std::clamp(m_fDepth + DModOffset(1), 0.0f, 1.0f);
    SetOwnTarget(0, depthCurve(d), time, true);
}

void CFx023Dsp::UpdateDamp(int time) {
    const float c = m_fDampHz > 20000.0f ? 0.0f : std::exp(-6.2831855f * m_fDampHz / Word(kRamSampleRate));
    AddEventFloat(time, &m_pState->damp[0], c);
    AddEventFloat(time, &m_pState->damp[1], c);
}

void CFx023Dsp::SetHostBpm(float bpm, int time) {
    CQ7240FxDsp::SetHostBpm(bpm, time);
    UpdateRate(time);
}

void CFx023Dsp::SetSampleRate(float rate) {
    CQ7240FxDsp::SetSampleRate(rate);
    UpdateRate(0);
    UpdateDepth(0);
    UpdateDamp(0);
    m_pState->distance = rate < 72000.0f ? 1u : rate < 120000.0f ? 2u : rate < 168000.0f ? 3u : 4u;
}

void CFx023Dsp::OnCommonParameter(int index, int time) {
    if (index >= 16 && index <= 18)
        UpdateRate(time);
    else if (index >= 20 && index <= 22)
        UpdateDepth(time);
}

std::string CFx023Dsp::GetParameterLabel(int index) {
    return index == 17 ? "Hz" : CQ7240FxAlgo::GetParameterLabel(index);
}

std::string CFx023Dsp::GetParameterDisplay(int index, float value) {
    if (index == 1)
        return DryWetToStringS(value);
    if (index == 17)
        return FloatToString(CTaper::LFOFreq1DModAmountTaper(value * 230.0f - 115.0f));
    return CQ7240FxAlgo::GetParameterDisplay(index, value);
}

float CFx023Dsp::OnOwnParameter(int index, float x, int time) {
    const float v = Value(index);
    State& s = *m_pState;
    switch (Q7240LfoParameter(*this, 32, index, x, v, time, s, m_mRate)) {
    case Q7240LfoChange::Rate:
        UpdateRate(time);
        return x;
    case Q7240LfoChange::State:
        return x;
    case Q7240LfoChange::None:
        break;
    }
    switch (index) {
    case 40:
        AddEventFloat(time, &s.manual, v / 100.0f);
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

std::string CFx023Dsp::OwnDisplay(int index, float x) {
    const SQ7240FxParamSetting& p = m_pSettings[index - 32];
    const float v = p.min + x * (p.max - p.min);
    switch (index) {
    case 32:
        return kWaveNames[x >= 0.5f ? 1 : 0];
    case 35:
        return HzToStringLFO(CTaper::LFOFreq1Taper(v));
    case 36:
        return OnOffToString(x);
    case 37:
        return TempoToString(v);
    case 38:
        return BaseNoteToString(x);
    case 39:
        return LongToString(1 + CParameter::Quantize(x, 16, 0));
    case 40:
    case 41:
        return FloatToString3_1U(v);
    case 43:
        return HzToStringCutoffThru(v);
    default:
        return FloatToString3_1S(v);
    }
}

template <bool Accumulate> void CFx023Dsp::Run(float** in, float** out, int frames) {
    State& s = *m_pState;
    auto mix = [&](const float* h, float s1, float* o) {
        const float depth = AdvanceOwn(0, true);
        const float dry = AdvanceOwn(1, true);
        const Row old = s.rows[(s.counter + s.distance) & s.mask];
        Row& row = s.rows[s.counter & s.mask];
        for (int c = 0; c < 2; ++c) {
            const float* prev = old.stage[c];
            o[c] = h[c] * dry + prev[4] * s1;
            const uint32_t phase = c == 0 ? s.phase : s.phase + s.rightOffset;
            const float lfo = s.waveform[c] != 0 ? Q7240Lfo::Triangle(phase) : Q7240Lfo::Sine(phase);
            const float shaped = lfo * (1.0f + s.shape[c] - s.shape[c] * lfo);
            const float a = std::clamp(depth * shaped - s.manual, -1.0f, 1.0f);
            s.damped[c] = (1.0f - s.damp[c]) * prev[4] + s.damp[c] * s.damped[c];
            float* cur = row.stage[c];
            cur[0] =
                Flush(std::clamp(s.feedback[c] * s.damped[c] + std::clamp(h[c], -1.0f, 1.0f), -1.0f, 1.0f));
            for (int k = 1; k < 5; ++k)
                cur[k] = Flush(prev[k - 1] + a * (cur[k - 1] - prev[k]));
        }
        s.phase += s.increment;
        --s.counter;
    };
    RunMixFrame<Accumulate>(in, out, frames, mix);
}

template void CFx023Dsp::Run<true>(float**, float**, int);
template void CFx023Dsp::Run<false>(float**, float**, int);
