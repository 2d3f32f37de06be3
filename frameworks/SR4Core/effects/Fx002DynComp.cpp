/*
 * Runs a level detector and an audio path side by side for each channel, then applies the
 * detector's gain to the delayed audio. The setters turn parameter values into coefficients and
 * pass most of them to AddEventFloat with a time, and Run reads them from the State block in
 * effect RAM. BindState has to run before anything touches that block, and again after it is
 * cleared. SetSampleRate recomputes the values that depend on the rate.
 */
#include "effects/Fx002DynComp.h"

#include <cmath>
#include <cstring>

using namespace Q7240;

namespace {

const SQ7240FxParamSetting kParams[7] = {
    {"Envelope L/R Link", "", 0.0f, 1.0f, 0.0f, 0},    {"Sensitivity", "", 1.0f, 100.0f, 50.0f, 0},
    {"Attack", "ms", 0.1f, 500.0f, 2.1f, 0},           {"Pre EQ Trim", "dB", -24.0f, 0.0f, 0.0f, 0},
    {"Pre EQ Low Gain", "dB", -15.0f, 15.0f, 0.0f, 0}, {"Pre EQ High Gain", "dB", -15.0f, 15.0f, 0.0f, 0},
    {"Output Level", "", 0.0f, 100.0f, 35.0f, 0},
};
const SQ7240FxDModTarget kDMods[1] = {{0, "DMod:Output Level"}};

} // namespace

CFx002Dsp::CFx002Dsp(void* ram, int capacity)
    : CQ7240FxAlgo(ram, capacity, kParams, 7, CQ7240FxDsp::sm_mInitRamCommon[kRamTarget + 1].f, kDMods, 1) {
    BindState();
    InitParameters();
}

int32_t CFx002Dsp::GetUniqueId() {
    return int32_t('d') << 24 | int32_t('c') << 16 | int32_t('p') << 8 | int32_t('1');
}

void CFx002Dsp::BindState() {
    m_pState = StateArea<State>();
    m_pState->ring = reinterpret_cast<float*>(m_pRam->work + kRingOffset);
}

void CFx002Dsp::InitParameters() {
    m_fOutputLevel = 0.35f;
    m_fLowGain = m_fHighGain = 1.0f;
    m_fAttackMs = 2.1f;
    m_abMeterReset[0] = m_abMeterReset[1] = false;
}

void CFx002Dsp::OnFxChanged() {
    CQ7240FxDsp::OnFxChanged();
    State& s = *m_pState;
    // This also wipes the ring pointer, which is why BindState runs again below, and the
    // coefficients, which SetSampleRate and the parameter handlers have to write afterwards.
    std::memset(&s, 0, sizeof s);
    for (auto& m : s.meter)
        m = 1.0f;
    s.mask = 255;
    s.delay = 28;
    BindState();
    Reset();
}

void CFx002Dsp::Reset() {
    CQ7240FxDsp::Reset();
    BindState();
    State& s = *m_pState;
    // 2048 bytes are 256 frames of two floats, the range that a mask of 255 can address.
    std::memset(s.ring, 0, 2048);
    for (int c = 0; c < 2; ++c)
        s.lowIn[c] = s.lowOutOld[c] = s.lowOut[c] = s.highOut[c] = s.peak[c] = s.smoothed[c] = s.gain[c] =
            0.0f;
}

void CFx002Dsp::SetSampleRate(float rate) {
    CQ7240FxDsp::SetSampleRate(rate);
    m_fLowBeta = CEqualizer::CalculateLowShelfBeta(500.0f, rate);
    m_fHighBeta = CEqualizer::CalculateHighShelfBeta(1500.0f, rate);
    UpdateShelf(0, 0);
    UpdateShelf(1, 0);
    UpdateOutputLevel(0);
    UpdateAttack(0);
    // Clamped to the 256-frame ring (the formula passes 255 only above 438 kHz).
    m_pState->delay = std::min(uint32_t(rate * 28.0f / 48000.0f), 255u);
    // Scaling the exponent keeps the release time the same at any rate: at 96 kHz it is 0.5, so
    // two frames decay as much as one at 48 kHz. The time constant is about 85 ms.
    const float decay = float(std::pow(0.999755859375, 48000.0 / double(rate)));
    m_pState->decay[0] = m_pState->decay[1] = decay;
}

float CFx002Dsp::GetSignalLevel(int channel) {
    if (channel < 0 || channel > 1)
        return 0.0f;
    // Reading only requests a restart; Run puts the meter back to 1.0 at its next block and then
    // tracks the lowest gain from there.
    m_abMeterReset[channel] = true;
    return m_pState->meter[channel];
}

void CFx002Dsp::UpdateOutputLevel(int time) {
    const float level = std::clamp(m_fOutputLevel + DModOffset(0), 0.0f, 1.0f);
    SetOwnTarget(0, level, time, true);
}

void CFx002Dsp::UpdateAttack(int time) {
    // The exponent makes the smoother cover 90% of a step in m_fAttackMs. At 48 kHz and 2.1 ms
    // that is 100.8 frames, so c is about 0.0226. Rate and time must both be above zero.
    const float c = float(1.0 - std::pow(0.1, 1000.0 / (double(Word(kRamSampleRate)) * double(m_fAttackMs))));
    Both(time, m_pState->attack, c);
}

void CFx002Dsp::UpdateShelf(int shelf, int time) {
    SEQCoefficients c;
    CEqualizer::CalculateShelvingCoefficients(shelf == 0 ? m_fLowGain : m_fHighGain,
                                              shelf == 0 ? m_fLowBeta : m_fHighBeta, shelf, &c);
    State& s = *m_pState;
    Both(time, shelf == 0 ? s.lb0 : s.hb0, c.b0);
    Both(time, shelf == 0 ? s.lb1 : s.hb1, c.b1);
    Both(time, shelf == 0 ? s.la1 : s.ha1, c.a1);
}

void CFx002Dsp::OnCommonParameter(int index, int time) {
    if (index >= 16 && index <= 18)
        UpdateOutputLevel(time);
}

float CFx002Dsp::OnOwnParameter(int index, float x, int time) {
    const float v = Value(index);
    State& s = *m_pState;
    switch (index) {
    case 32: {
        const bool link = x >= 0.5f;
        // The two weights sum to 1, which keeps the detector input within -1 to 1. When linked,
        // both channels detect the same half sum of left and right.
        Both(time, s.own, link ? 0.5f : 1.0f);
        Both(time, s.other, link ? 0.5f : 0.0f);
        return link ? 1.0f : 0.0f;
    }
    case 33: {
        // The pieces join without a jump: both sides give 0.2 at 60 and 0.5 at 90. A value of 50
        // gives k = 0.18, so makeup is 11.52 and s.s is 0.06. Higher values lower s.s and so
        // compress harder.
        const float k = v < 60.0f   ? (2.0f * v + 80.0f) * 0.001f
                        : v < 90.0f ? (v - 40.0f) * 0.01f
                                    : (5.0f * v - 400.0f) * 0.01f;
        Both(time, s.s, (110.0f - v) * 0.001f);
        Both(time, s.makeup, 64.0f * k);
        break;
    }
    case 34:
        m_fAttackMs = v;
        UpdateAttack(time);
        break;
    case 35:
        Both(time, s.trim, float(std::pow(10.0, double(v) * 0.05)));
        break;
    case 36:
    case 37:
        (index == 36 ? m_fLowGain : m_fHighGain) = std::pow(10.0f, v * 0.05f);
        UpdateShelf(index - 36, time);
        break;
    case 38:
        m_fOutputLevel = v * 0.01f;
        UpdateOutputLevel(time);
        break;
    default:
        break;
    }
    return x;
}

std::string CFx002Dsp::OwnDisplay(int index, float x) {
    const SQ7240FxParamSetting& p = m_pSettings[index - 32];
    const float v = p.min + x * (p.max - p.min);
    switch (index) {
    case 32:
        return x >= 0.5f ? "L R" : "L+R";
    case 34:
        return TimeToString(v);
    case 33:
    case 38:
        return FloatToString3_1U(v);
    default:
        return FloatToString2_2S(v);
    }
}

template <bool Accumulate> void CFx002Dsp::Run(float** in, float** out, int frames) {
    State& s = *m_pState;
    for (int c = 0; c < 2; ++c) {
        if (m_abMeterReset[c]) {
            m_abMeterReset[c] = false;
            s.meter[c] = 1.0f;
        }
    }
    float* ring = s.ring;
    auto mix = [&](const float* h, float s1, float* o) {
        const float level = AdvanceOwn(0, true);
        const float t[2] = {std::clamp(h[0], -1.0f, 1.0f), std::clamp(h[1], -1.0f, 1.0f)};
        const uint32_t w = s.counter & s.mask, r = (s.counter - s.delay) & s.mask;
        for (int c = 0; c < 2; ++c) {
            const float d = s.own[c] * t[c] + s.other[c] * t[1 - c];
            s.peak[c] = std::max(std::fabs(d), s.peak[c] * s.decay[c]);
            s.smoothed[c] += (s.peak[c] - s.smoothed[c]) * s.attack[c];
            // For a steady envelope e the gain settles at s / (1 - (1 - s)(1 - e)), which is 1.0
            // in silence and s at full scale. With s = 0.06 and e = 0.5 it is about 0.113.
            s.gain[c] = s.s[c] + (1.0f - s.s[c]) * (1.0f - s.smoothed[c]) * s.gain[c];
            s.meter[c] = std::min(s.meter[c], s.gain[c]);

            const float u = t[c] * s.trim[c];
            const float y1 = Flush(s.lb0[c] * u + s.lb1[c] * s.lowIn[c] + s.la1[c] * s.lowOut[c]);
            // The high shelf reads lowOut before y1 replaces it, so it runs one frame behind the
            // low shelf. That is why lowOutOld exists and must be shifted before lowOut is
            // overwritten.
            const float y2 =
                Flush(s.hb0[c] * s.lowOut[c] + s.hb1[c] * s.lowOutOld[c] + s.ha1[c] * s.highOut[c]);
            s.lowIn[c] = u;
            s.lowOutOld[c] = s.lowOut[c];
            s.lowOut[c] = y1;
            s.highOut[c] = y2;
            ring[w * 2 + uint32_t(c)] = y2;
            // The gain follows the current input but is applied to a sample written delay frames
            // ago, so it starts to fall before a peak comes out.
            const float delayed = ring[r * 2 + uint32_t(c)];
            const float wet = std::clamp(delayed * s.gain[c] * s.makeup[c] * level, -1.0f, 1.0f);
            o[c] = wet * s1 + h[c] * (1.0f - s1);
        }
        ++s.counter;
    };
    RunMixFrame<Accumulate>(in, out, frames, mix);
}

template void CFx002Dsp::Run<true>(float**, float**, int);
template void CFx002Dsp::Run<false>(float**, float**, int);
