/*
 * Holds samples at a reduced rate by letting a 32-bit counter wrap once per new sample. The Update
 * methods turn hertz into fractions of 2^32 per frame through m_fPhaseScale, so SetSampleRate must
 * refresh that scale before calling them. In Run the LFO raises the counter step and opens the
 * input filter together, the filtered input is truncated to the chosen bits when a sample is due,
 * and the held value is smoothed on every frame. OnFxChanged clears the State and restores the
 * step limit.
 */
#include "effects/Fx014Decimator.h"

#include <cmath>
#include <cstring>

using namespace Q7240;

namespace {

// The sample rate is kept in hertz despite its kHz label, and OwnDisplay divides by 1000. High
// Damp runs to 20001 so that its top lies above the 20000 limit where UpdateDamp switches the
// filter off.
const SQ7240FxParamSetting kParams[7] = {
    {"Pre LPF", "", 0.0f, 1.0f, 1.0f, 0},
    {"Sample Rate", "kHz", 1000.0f, 48000.0f, 12000.0f, 0},
    {"High Damp", "Hz", 20.0f, 20001.0f, 4161.0f, 0},
    {"Resolution", "bit", 4.0f, 24.0f, 24.0f, 21},
    {"Output Level", "", 0.0f, 100.0f, 100.0f, 0},
    {"LFO Freq", "Hz", 1.0f, 230.0f, 10.0f, 0},
    {"LFO Depth", "", 0.0f, 100.0f, 0.0f, 0},
};
const SQ7240FxDModTarget kDMods[4] = {
    {0, "DMod:Sampling Freq"}, {1, "DMod:Output Level"}, {2, "DMod:LFO Freq"}, {3, "DMod:Depth"}};

// Three straight pieces that meet at 0.4 (about 0.143) and 0.8 (about 0.429) and end at 1, so most
// of the effect sits in the last fifth of the range.
float depthCurve(float d) {
    if (d < 0.4f)
        return 0.35714287f * d;
    if (d < 0.8f)
        return 0.71428573f * d - 0.14285715f;
    return 2.857143f * d - 1.8571428f;
}

} // namespace

CFx014Dsp::CFx014Dsp(void* ram, int capacity)
    : CQ7240FxAlgo(ram, capacity, kParams, 7, CQ7240FxDsp::sm_mInitRamCommon[kRamTarget + 1].f, kDMods, 4) {
    BindState();
    InitParameters();
}

void CFx014Dsp::BindState() {
    m_pState = StateArea<State>();
}

void CFx014Dsp::InitParameters() {
    m_bPreLpf = true;
    m_fSampleHz = 12000.0f;
    m_fOutputLevel = 1.0f;
    m_fLfoParam = 10.0f;
    m_fDepth = 0.0f;
    m_fDampHz = 4161.0f;
}

void CFx014Dsp::OnFxChanged() {
    CQ7240FxDsp::OnFxChanged();
    State& s = *m_pState;
    std::memset(&s, 0, sizeof s);
    // This is 2^30, a quarter of the counter range. Run multiplies the step by 4, so the limit
    // means one new sample per frame.
    s.stepCap = 1073741824.0f;
    Reset();
}

void CFx014Dsp::Reset() {
    CQ7240FxDsp::Reset();
    State& s = *m_pState;
    s.held[0] = s.held[1] = 0.0f;
    std::memset(s.filters, 0, sizeof s.filters);
    s.phase = 0;
    s.counter = 0;
}

void CFx014Dsp::SetSampleRate(float rate) {
    CQ7240FxDsp::SetSampleRate(rate);
    // Equals 2^32 / rate, the phase advance per frame for 1 Hz, about 89478 at 48 kHz.
    m_fPhaseScale = 2147483648.0f / (rate / 2.0f);
    UpdateSampling(0);
    UpdateRate(0);
    UpdateOutputLevel(0);
    UpdateDamp(0);
}

void CFx014Dsp::UpdateSampling(int time) {
    const float rate = Word(kRamSampleRate);
    const float amount = Word(kRamDModAmt) * 96000.0f - 48000.0f;
    // The limit of 48000 keeps the base of the power below from going negative, and the limit to
    // the rate keeps the step within one sample per frame.
    const float d =
        std::min(std::clamp(m_fSampleHz + amount * Word(kRamDModBipolar), 1000.0f, 48000.0f), rate);
    AddEventFloat(time, &m_pState->step, m_fPhaseScale * d * 0.25f);
    // At 48 kHz, 12000 Hz gives 1 - 0.75 = 0.25. The exponent adapts this to other rates, so 96
    // kHz gives about 0.134. A coefficient of 1 passes the input unchanged, which is how the
    // filter is switched off.
    const float b0 = m_bPreLpf ? 1.0f - std::pow(1.0f - d / 48000.0f, 48000.0f / rate) : 1.0f;
    AddEventFloat(time, &m_pState->antiAlias, b0);
}

void CFx014Dsp::UpdateDamp(int time) {
    // The default 4161 Hz at 48 kHz gives about 0.42.
    const float c =
        m_fDampHz > 20000.0f ? 1.0f : 1.0f - std::exp(-6.2831855f * m_fDampHz / Word(kRamSampleRate));
    AddEventFloat(time, &m_pState->damp[0], c);
    AddEventFloat(time, &m_pState->damp[1], c);
}

void CFx014Dsp::UpdateOutputLevel(int time) {
    SetOwnTarget(0, std::clamp(m_fOutputLevel + DModOffset(1), 0.0f, 1.0f), time, true);
}

void CFx014Dsp::UpdateRate(int time) {
    const float amount = Word(kRamDModAmt + 2) * 230.0f - 115.0f;
    const float hz = std::clamp(CTaper::LFOFreq1Taper(m_fLfoParam) +
                                    CTaper::LFOFreq1DModAmountTaper(amount) * Word(kRamDModBipolar + 2),
                                0.02f, 20.0f);
    AddEventInt(time, &m_pState->increment, int(uint32_t(int64_t(m_fPhaseScale * hz))));
}

void CFx014Dsp::UpdateDepth(int time) {
    // Unlike the sampling and LFO amounts, this one is not centred: it runs from 0 to 1, shown as
    // 0 to 100 for parameter 29.
    const float d = std::clamp(m_fDepth + Word(kRamDModAmt + 3) * Word(kRamDModBipolar + 3), 0.0f, 1.0f);
    // Halved because the phase magnitude peaks at 2^31: full depth then peaks at 2^30, the step
    // limit.
    AddEventFloat(time, &m_pState->depthScale, depthCurve(d) * 0.5f);
}

void CFx014Dsp::OnCommonParameter(int index, int time) {
    switch (DModSlotOf(index)) {
    case 0:
        UpdateSampling(time);
        break;
    case 1:
        UpdateOutputLevel(time);
        break;
    case 2:
        UpdateRate(time);
        break;
    case 3:
        UpdateDepth(time);
        break;
    default:
        break;
    }
}

std::string CFx014Dsp::GetParameterLabel(int index) {
    if (index == 17 || index == 25)
        return "Hz";
    return CQ7240FxAlgo::GetParameterLabel(index);
}

std::string CFx014Dsp::GetParameterDisplay(int index, float value) {
    switch (index) {
    case 17:
        return FloatToString(value * 96000.0f - 48000.0f);
    case 25:
        return FloatToString(CTaper::LFOFreq1DModAmountTaper(value * 230.0f - 115.0f));
    case 29:
        return FloatToString(value * 100.0f);
    default:
        return CQ7240FxAlgo::GetParameterDisplay(index, value);
    }
}

float CFx014Dsp::OnOwnParameter(int index, float x, int time) {
    const float v = Value(index);
    switch (index) {
    case 32:
        m_bPreLpf = x >= 0.5f;
        UpdateSampling(time);
        break;
    case 33:
        m_fSampleHz = v;
        UpdateSampling(time);
        break;
    case 34:
        m_fDampHz = v;
        UpdateDamp(time);
        break;
    case 35: {
        // 4 bits give 0xF0000000, and 24 keeps every bit. The count must be at least 1, since
        // shifting by 32 is undefined.
        const uint32_t mask = BitMask(Step(index));
        AddEventInt(time, &m_pState->mask[0], int(mask));
        AddEventInt(time, &m_pState->mask[1], int(mask));
        break;
    }
    case 36:
        m_fOutputLevel = v / 100.0f;
        UpdateOutputLevel(time);
        break;
    case 37:
        m_fLfoParam = v;
        UpdateRate(time);
        break;
    case 38:
        m_fDepth = v / 100.0f;
        UpdateDepth(time);
        break;
    default:
        break;
    }
    return x;
}

std::string CFx014Dsp::OwnDisplay(int index, float x) {
    const SQ7240FxParamSetting& p = m_pSettings[index - 32];
    const float v = p.min + x * (p.max - p.min);
    switch (index) {
    case 32:
        return OnOffToString(x);
    case 33:
        return FloatToString2_3U(v * 0.001f);
    case 34:
        return HzToStringCutoffThru(v);
    case 35:
        return LongToString(4 + CParameter::Quantize(x, 21, 0));
    case 37:
        return HzToStringLFO(CTaper::LFOFreq1Taper(v));
    default:
        return FloatToString3_1U(v);
    }
}

template <bool Accumulate> void CFx014Dsp::Run(float** in, float** out, int frames) {
    State& s = *m_pState;
    auto mix = [&](const float* h, float s1, float* o) {
        const float level = AdvanceOwn(0, true);
        const float dry = AdvanceOwn(1, true);
        s.phase += s.increment;
        // Reading the phase as signed and taking its magnitude gives a triangle from 0 to 2^31.
        // Converting to float first avoids overflow at the most negative integer.
        const float m = s.depthScale * std::fabs(float(int32_t(s.phase)));
        const float step = std::min(s.step + m, s.stepCap);
        const int32_t before = int32_t(s.counter);
        // At the limit, 4 * step is 2^32, which fits int64 but not uint32, so the cast goes
        // through int64 and yields 0.
        s.counter += uint32_t(int64_t(4.0f * step));
        // A sample is due when the signed counter fails to rise. 12000 Hz at 48 kHz adds 2^30 per
        // frame and triggers every fourth frame. The equality covers the added 0 at the limit,
        // where every frame triggers.
        const bool take = int32_t(s.counter) <= before;
        const float k = std::min(s.antiAlias + 2.0f * m * (1.0f / 2147483648.0f), 1.0f);
        float filtered[2], damped[2];
        for (int c = 0; c < 2; ++c) {
            float in = std::clamp(h[c], -1.0f, 1.0f);
            // Read before the update below, so a newly taken sample reaches the damping filter one
            // frame later.
            float held = s.held[c];
            for (int stage = 0; stage < 3; ++stage) {
                float& fi = s.filters[stage][c];
                fi = Flush(fi + k * (in - fi));
                in = fi;
                float& fh = s.filters[stage][2 + c];
                fh = Flush(fh + s.damp[c] * (held - fh));
                held = fh;
            }
            filtered[c] = in;
            damped[c] = held;
        }
        for (int c = 0; c < 2; ++c) {
            if (take) {
                // The upper bound is the largest float below 2^31, as an input of 1.0 would
                // otherwise overflow the conversion.
                const float scaled = std::clamp(filtered[c] * 2147483648.0f, -2147483648.0f, 2147483520.0f);
                // Masking rounds downwards, not towards zero: with 4 bits the step is 0.125, so
                // 0.3 becomes 0.25 and -0.3 becomes -0.375.
                const int32_t sample = int32_t(scaled) & int32_t(s.mask[c]);
                s.held[c] = float(sample) * (1.0f / 2147483648.0f);
            }
            o[c] = h[c] * dry + damped[c] * level * s1;
        }
    };
    RunMixFrame<Accumulate>(in, out, frames, mix);
}

// The template body is in this source file, so both variants are instantiated here for callers
// elsewhere to link against.
template void CFx014Dsp::Run<true>(float**, float**, int);
template void CFx014Dsp::Run<false>(float**, float**, int);
