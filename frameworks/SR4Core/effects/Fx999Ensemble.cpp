/*
 * Runs the ensemble on an interleaved stereo ring that RunMixFrame feeds one frame at a time
 * through the mix lambda in Run. The update methods cook the physical settings into three smoother
 * targets: 0 is the damping coefficient, 1 the sweep depth in samples, 2 the phase lead of the
 * right channel. Run advances each smoother once per frame, so both sides must agree on these
 * numbers and on the offset flag. State and ring both live in the work area, so BindState has to
 * run before m_pState is touched.
 */
#include "effects/Fx999Ensemble.h"

#include <cmath>
#include <cstring>

using namespace Q7240;

namespace {

// High Damp ends at 20001, just above the 20000 limit tested in UpdateDamp, so its top position
// switches the filter off.
const SQ7240FxParamSetting kParams[3] = {
    {"High Damp", "Hz", 20.0f, 20001.0f, 20001.0f, 0},
    {"Stereo", "", 0.0f, 10.0f, 5.0f, 0},
    {"Intensity", "", 0.0f, 10.0f, 5.0f, 0},
};
const SQ7240FxDModTarget kDMods[2] = {{0, "DMod:High Damp"}, {1, "DMod:Intensity"}};
// A third of the 32-bit phase circle; voices 0, 1 and 2 start at 0, 120 and 240 degrees.
constexpr uint32_t kThird = 1431655765u;

} // namespace

CFx999Dsp::CFx999Dsp(void* ram, int capacity)
    : CQ7240FxAlgo(ram, capacity, kParams, 3, CQ7240FxDsp::sm_mInitRamCommon[kRamTarget + 1].f, kDMods, 2) {
    BindState();
    InitParameters();
}

void CFx999Dsp::BindState() {
    m_pState = StateArea<State>();
    m_pState->line = Lines();
}

void CFx999Dsp::InitParameters() {
    m_fDampHz = 20001.0f;
    m_fStereo = 5.0f;
    m_fIntensity = 5.0f;
}

void CFx999Dsp::OnFxChanged() {
    CQ7240FxDsp::OnFxChanged();
    State& s = *m_pState;
    const uint32_t index = s.writeIndex;
    // This wipes the line pointer and the mask too, so both must be set again below before Run
    // uses them.
    std::memset(&s, 0, sizeof s);
    for (int v = 0; v < 3; ++v) {
        s.fastWeight[v] = 0.08332764f;
        s.slowWeight[v] = 0.999932f;
        s.fastPhase[v] = s.slowPhase[v] = kThird * uint32_t(v);
    }
    s.mask = kLineFrames - 1;
    s.writeIndex = index;
    s.line = Lines();
    Reset();
}

void CFx999Dsp::Reset() {
    CQ7240FxDsp::Reset();
    std::memset(Lines(), 0, sizeof(float) * kLineFrames * 2);
    m_pState->damped[0] = m_pState->damped[1] = 0.0f;
}

void CFx999Dsp::SetSampleRate(float rate) {
    CQ7240FxDsp::SetSampleRate(rate);
    for (int v = 0; v < 3; ++v) {
        m_pState->fastIncrement[v] = Q7240Lfo::Increment(5.2f, rate);
        m_pState->slowIncrement[v] = Q7240Lfo::Increment(0.27f, rate);
    }
    UpdateDamp(0);
    UpdateStereo(0);
    UpdateIntensity(0);
}

// Cooks a one-pole coefficient exp(-2 pi f / rate). A modulation amount of 0.5 shifts nothing, and
// the result is held within 20 to 20000 Hz. With the knob above 20000, c stays 0 and modulation
// has no effect.
void CFx999Dsp::UpdateDamp(int time) {
    float c = 0.0f;
    if (m_fDampHz <= 20000.0f) {
        const float f =
            std::max(m_fDampHz + (Word(kRamDModAmt) * 39960.0f - 19980.0f) * Word(kRamDModBipolar), 20.0f);
        c = std::exp(-6.2831855f * std::min(f, 20000.0f) / Word(kRamSampleRate));
    }
    SetOwnTarget(0, c, time, true);
}

// The target is a phase offset where 2^31 is half a cycle. Setting 10 gives a sixth of that, 30
// degrees; the square law makes setting 5 a quarter as much, 7.5 degrees.
void CFx999Dsp::UpdateStereo(int time) {
    const float s = m_fStereo / 10.0f;
    SetOwnTarget(2, s * s / 6.0f * 2147483648.0f, time, true);
}

// Depth runs from 1.6 ms to 6.4 ms in samples. At 48 kHz, intensity 5 without modulation gives
// 48000 * 0.0128 * 0.3125 = 192 samples.
void CFx999Dsp::UpdateIntensity(int time) {
    const float amount = Word(kRamDModAmt + 1) * 20.0f - 10.0f;
    const float i = std::clamp(m_fIntensity / 10.0f + amount * 0.1f * Word(kRamDModBipolar + 1), 0.0f, 1.0f);
    SetOwnTarget(1, Word(kRamSampleRate) * 0.0128f * (0.125f + 0.375f * i), time, true);
}

void CFx999Dsp::OnCommonParameter(int index, int time) {
    if (index >= 16 && index <= 18)
        UpdateDamp(time);
    else if (index >= 20 && index <= 22)
        UpdateIntensity(time);
}

std::string CFx999Dsp::GetParameterLabel(int index) {
    return index == 17 ? "Hz" : CQ7240FxAlgo::GetParameterLabel(index);
}

std::string CFx999Dsp::GetParameterDisplay(int index, float value) {
    if (index == 17)
        return FloatToString(value * 39960.0f - 19980.0f);
    if (index == 21)
        return FloatToString(value * 20.0f - 10.0f);
    return CQ7240FxAlgo::GetParameterDisplay(index, value);
}

float CFx999Dsp::OnOwnParameter(int index, float x, int time) {
    const float v = Value(index);
    if (index == 32) {
        m_fDampHz = v;
        UpdateDamp(time);
    } else if (index == 33) {
        m_fStereo = v;
        UpdateStereo(time);
    } else if (index == 34) {
        m_fIntensity = v;
        UpdateIntensity(time);
    }
    return x;
}

std::string CFx999Dsp::OwnDisplay(int index, float x) {
    const SQ7240FxParamSetting& p = m_pSettings[index - 32];
    const float v = p.min + x * (p.max - p.min);
    return index == 32 ? HzToStringCutoffThru(v) : FloatToString2_2U(v);
}

template <bool Accumulate> void CFx999Dsp::Run(float** in, float** out, int frames) {
    State& s = *m_pState;
    float* line = s.line;
    const uint32_t mask = s.mask;
    auto mix = [&](const float* h, float s1, float* o) {
        const float c = AdvanceOwn(0, true);
        const float depth = AdvanceOwn(1, true);
        // The detour through int64_t keeps the conversion defined if the smoother dips slightly
        // below zero.
        const uint32_t lead = uint32_t(int64_t(AdvanceOwn(2, true)));
        // The current frame is written before the voices read, so a delay of 0 returns the present
        // input. The index counts down, which puts older frames at j + n; unsigned wrap-around is
        // harmless because the ring length is a power of two.
        const uint32_t j = s.writeIndex;
        line[(j & mask) * 2] = std::clamp(h[0], -1.0f, 1.0f);
        line[(j & mask) * 2 + 1] = std::clamp(h[1], -1.0f, 1.0f);
        float sum[2] = {0.0f, 0.0f};
        for (int v = 0; v < 3; ++v) {
            s.fastPhase[v] += s.fastIncrement[v];
            s.slowPhase[v] += s.slowIncrement[v];
            for (int ch = 0; ch < 2; ++ch) {
                const uint32_t offset = ch == 0 ? 0u : lead;
                const float d = (s.fastWeight[v] * Q7240Lfo::Sine(s.fastPhase[v] + offset) +
                                 s.slowWeight[v] * Q7240Lfo::Sine(s.slowPhase[v] + offset)) *
                                depth;
                // Splits the delay into whole and fractional parts for linear interpolation: d =
                // 192.25 reads frames 192 and 193 and takes a quarter of the step between them. A
                // negative float must not reach the unsigned cast.
                const uint32_t n = uint32_t(std::max(d, 0.0f));
                const float f = d - float(n);
                const float a = line[((j + n) & mask) * 2 + uint32_t(ch)];
                const float b = line[((j + n + 1u) & mask) * 2 + uint32_t(ch)];
                sum[ch] += a + f * (b - a);
            }
        }
        for (int ch = 0; ch < 2; ++ch) {
            // The three voices are summed without scaling, and c = 0 passes the sum through
            // unchanged.
            s.damped[ch] = (1.0f - c) * sum[ch] + c * s.damped[ch];
            o[ch] = s.damped[ch] * s1 + (1.0f - s1) * h[ch];
        }
        s.writeIndex = j - 1u;
    };
    RunMixFrame<Accumulate>(in, out, frames, mix);
}

// The entry points are inline in the header while the body of Run is here, so both variants must
// be instantiated in this file.
template void CFx999Dsp::Run<true>(float**, float**, int);
template void CFx999Dsp::Run<false>(float**, float**, int);
