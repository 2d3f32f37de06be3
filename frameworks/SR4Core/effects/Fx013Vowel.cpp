/*
 * Maps a sweep position between 0 and 1 to a blend of three vowels and runs four filters in
 * parallel on the mono sum. UpdateVowel precomputes frequency and damping for each vowel slot, so
 * Run only has to weight the three sets in each frame. The position comes from the LFO phase or
 * from smoothing slot 0, which the manual control and the modulation source both write, the later
 * write winning. OnFxChanged zeroes the State, after which the filters stay silent until
 * SetSampleRate or a vowel parameter queues new coefficients.
 */
#include "effects/Fx013Vowel.h"

#include <cmath>
#include <cstring>

using namespace Q7240;

namespace {

const SQ7240FxParamSetting kParams[12] = {
    {"Sweep Mode", "", 0.0f, 1.0f, 0.0f, 0},
    {"Manual Voice Control", "", 0.0f, 100.0f, 50.0f, 0},
    {"LFO Freq", "Hz", 1.0f, 230.0f, 25.0f, 0},
    {"Tempo Sync", "", 0.0f, 1.0f, 0.0f, 0},
    {"", "", 19.0f, 400.0f, 19.0f, 0},
    {"Base Note", "", 2.0f, 9.0f, 6.0f, 8},
    {"LFO Times", "", 1.0f, 16.0f, 1.0f, 16},
    {"Voice Top", "", 0.0f, 4.0f, 1.0f, 5},
    {"Voice Center", "", 0.0f, 4.0f, 0.0f, 5},
    {"Voice Bottom", "", 0.0f, 4.0f, 2.0f, 5},
    {"Formant Shift", "", -100.0f, 100.0f, 0.0f, 0},
    {"Resonance", "", 0.0f, 100.0f, 50.0f, 0},
};
const SQ7240FxDModTarget kDMods[2] = {{0, "DMod:Sweep Mode"}, {1, "DMod:LFO Frequency"}};
const char* const kVowelNames[5] = {"A", "I", "U", "E", "O"};

} // namespace

// Rows follow kVowelNames (A, I, U, E, O) and columns are the four parallel filters. The Q table
// must keep the same layout.
const float CFx013Dsp::sm_afFormantHz[5][4] = {
    {715.21466f, 1190.9943f, 2701.9136f, 3915.6165f}, {238.50529f, 2543.3352f, 3406.7896f, 4358.2563f},
    {253.07854f, 629.61749f, 2610.7197f, 4234.8813f}, {454.08115f, 2179.303f, 3118.9326f, 3850.4148f},
    {481.31891f, 795.35034f, 2168.8086f, 3321.5566f},
};
const float CFx013Dsp::sm_afFormantQ[5][4] = {
    {3.95348f, 3.9228864f, 15.825047f, 15.748528f},   {3.984421f, 15.835165f, 3.784977f, 15.72108f},
    {3.9834712f, 7.9589095f, 15.830863f, 15.728703f}, {3.9703951f, 7.8591108f, 7.799849f, 7.7545352f},
    {3.968627f, 9.7942591f, 7.8597789f, 15.785767f},
};

CFx013Dsp::CFx013Dsp(void* ram, int capacity)
    : CQ7240FxAlgo(ram, capacity, kParams, 12, CQ7240FxDsp::sm_mInitRamCommon[kRamTarget + 1].f, kDMods, 2) {
    BindState();
    InitParameters();
}

int32_t CFx013Dsp::GetUniqueId() {
    return int32_t('e') << 24 | int32_t('x') << 16 | int32_t('t') << 8 | int32_t('1');
}

void CFx013Dsp::BindState() {
    m_pState = StateArea<State>();
}

void CFx013Dsp::InitParameters() {
    m_mRate = SQ7240LfoRate{};
    m_fManual = 0.5f;
    // Top is I, centre A and bottom U, matching the defaults in kParams.
    m_aiVowel[0] = 1;
    m_aiVowel[1] = 0;
    m_aiVowel[2] = 2;
    m_fShift = 0.0f;
    // The factor just below 1 keeps some damping at full resonance, since 1 - m_fResonance never
    // reaches zero.
    m_fResonance = 0.5f * 0.9999695f;
    // Lies outside the 0 to 1 sweep range, so the first modulation value within that range counts
    // as a change.
    m_fLastDMod = -1.0f;
}

float CFx013Dsp::GetParameterDefault(int index) {
    if (index == 16)
        return CParameter::RegulateFromInt(11, 13, 0); // "CC3"
    return CQ7240FxAlgo::GetParameterDefault(index);
}

void CFx013Dsp::OnFxChanged() {
    CQ7240FxDsp::OnFxChanged();
    std::memset(m_pState, 0, sizeof(State));
    Reset();
}

void CFx013Dsp::Reset() {
    CQ7240FxDsp::Reset();
    State& s = *m_pState;
    // Filter memories and phase restart, while coefficients and LFO mode are kept.
    for (int k = 0; k < 4; ++k)
        s.band[k] = s.low[k] = 0.0f;
    s.phase = 0;
}

void CFx013Dsp::SetHostBpm(float bpm, int time) {
    CQ7240FxDsp::SetHostBpm(bpm, time);
    UpdateRate(time);
}

void CFx013Dsp::SetSampleRate(float rate) {
    CQ7240FxDsp::SetSampleRate(rate);
    UpdateRate(0);
    for (int slot = 2; slot >= 0; --slot)
        UpdateVowel(slot, 0);
}

void CFx013Dsp::UpdateRate(int time) {
    // The amount word is centred: 0.5 gives 0, and the ends give -115 and +115, as
    // GetParameterDisplay shows for parameter 21.
    const float hz =
        m_mRate.Hz(Word(kRamHostBpm), Word(kRamDModAmt + 1) * 230.0f - 115.0f, Word(kRamDModBipolar + 1));
    AddEventInt(time, &m_pState->increment, int(Q7240Lfo::Increment(hz, Word(kRamSampleRate))));
}

void CFx013Dsp::UpdateVowel(int slot, int time) {
    const int vowel = m_aiVowel[slot];
    const float rate = Word(kRamSampleRate);
    for (int k = 0; k < 4; ++k) {
        // With w the formant's angle per sample, f equals (2 sin(w/2)) squared. For A's first
        // formant, 715 Hz at 48 kHz, f is about 0.00876 and c about 0.0925.
        const float f = 2.0f * (1.0f - std::cos(6.2831855f * sm_afFormantHz[vowel][k] / rate));
        const float c = std::sqrt(f / (std::sqrt(f) / sm_afFormantQ[vowel][k] + 1.0f));
        // Full shift up multiplies the frequency by 1.4, full shift down by 0.3.
        const float freq =
            std::clamp(c * (m_fShift > 0.0f ? 1.0f + 0.4f * m_fShift : 1.0f + 0.7f * m_fShift), 0.0f, 2.0f);
        // (f - c * c) / (f * c) is close to 1/Q for low formants, 0.25 in the example above. At
        // resonance 50 it is scaled by 0.5 / 0.55 to about 0.227. It uses the unshifted c, so a
        // formant shift leaves damping alone.
        const float damp = std::clamp((1.0f - m_fResonance) * (f - c * c) / (f * c) / 0.55f, 0.0f, 2.0f);
        AddEventFloat(time, &m_pState->freq[slot][k], freq);
        AddEventFloat(time, &m_pState->damp[slot][k], damp);
    }
}

void CFx013Dsp::OnCommonParameter(int index, int time) {
    if ((index == 16 || index == 18) && IntWord(kRamDModSrc) != 0) {
        const float value = Word(kRamDModValue);
        // Skipping repeated values lets a manual setting stand until the source really moves.
        if (value != m_fLastDMod) {
            m_fLastDMod = value;
            SetOwnTarget(0, value, time, true);
        }
    } else if (index >= 20 && index <= 22) {
        UpdateRate(time);
    }
}

std::string CFx013Dsp::GetParameterLabel(int index) {
    return index == 21 ? "Hz" : CQ7240FxAlgo::GetParameterLabel(index);
}

std::string CFx013Dsp::GetParameterDisplay(int index, float value) {
    switch (index) {
    case 17:
        return "(N/A)";
    case 18:
        return FloatToString3_1S(IntWord(kRamDModSrc) != 0 ? Word(kRamDModValue) : 0.0f);
    case 21:
        return FloatToString3_1S(CTaper::LFOFreq1DModAmountTaper(value * 230.0f - 115.0f));
    default:
        return CQ7240FxAlgo::GetParameterDisplay(index, value);
    }
}

float CFx013Dsp::OnOwnParameter(int index, float x, int time) {
    const float v = Value(index);
    switch (index) {
    case 32:
        // All four entries get the same mask, though Run tests only the first.
        for (int32_t& m : m_pState->lfoMode)
            AddEventInt(time, &m, x >= 0.5f ? -1 : 0);
        break;
    case 33:
        m_fManual = v / 100.0f;
        SetOwnTarget(0, m_fManual, time, true);
        break;
    case 34:
        m_mRate.freeParam = v;
        UpdateRate(time);
        break;
    case 35:
        m_mRate.sync = x >= 0.5f;
        UpdateRate(time);
        break;
    case 36:
        m_mRate.bpm = v;
        UpdateRate(time);
        break;
    case 37:
        m_mRate.baseNote = Step(index);
        UpdateRate(time);
        break;
    case 38:
        m_mRate.times = Step(index);
        UpdateRate(time);
        break;
    case 39:
    case 40:
    case 41:
        // Parameters 39, 40 and 41 fill slots 0 (top), 1 (centre) and 2 (bottom), the order Run's
        // weights expect.
        m_aiVowel[index - 39] = Step(index);
        UpdateVowel(index - 39, time);
        break;
    case 42:
    case 43:
        if (index == 42)
            m_fShift = v / 100.0f;
        else
            m_fResonance = v / 100.0f * 0.9999695f;
        // Shift and resonance enter every coefficient, so one change queues 3 x 4 x 2 = 24 events.
        for (int slot = 0; slot < 3; ++slot)
            UpdateVowel(slot, time);
        break;
    default:
        break;
    }
    return x;
}

std::string CFx013Dsp::OwnDisplay(int index, float x) {
    const SQ7240FxParamSetting& p = m_pSettings[index - 32];
    const float v = p.min + x * (p.max - p.min);
    switch (index) {
    case 32:
        return x >= 0.5f ? "LFO" : "Manual";
    case 33:
        // Exact comparison works here: x of 0, 0.5 and 1 gives exactly 0, 50 and 100.
        if (v == 0.0f)
            return "Bottom";
        if (v == 50.0f)
            return "Center";
        if (v == 100.0f)
            return "Top";
        return FloatToString3_1U(v);
    case 34:
        return HzToStringLFO(CTaper::LFOFreq1Taper(v));
    case 35:
        return x >= 0.5f ? "On" : "Off";
    case 36:
        return TempoToString(v);
    case 37:
        return BaseNoteToString(x);
    case 38:
        return LongToString(1 + CParameter::Quantize(x, 16, 0));
    case 39:
    case 40:
    case 41:
        return kVowelNames[CParameter::Quantize(x, 5, 0)];
    case 42:
        return FloatToString3_1S(v);
    default:
        return FloatToString3_1U(v);
    }
}

template <bool Accumulate> void CFx013Dsp::Run(float** in, float** out, int frames) {
    State& s = *m_pState;
    auto mix = [&](const float* h, float s1, float* o) {
        // Both smoothers advance on every frame, even when the LFO replaces the manual position.
        const float manual = AdvanceOwn(0, true);
        const float dry = AdvanceOwn(1, true);
        const float u = (std::clamp(h[0], -1.0f, 1.0f) + std::clamp(h[1], -1.0f, 1.0f)) * 0.5f;
        // Unsigned overflow of the phase is the LFO cycle restarting.
        s.phase += s.increment;
        const float p = s.lfoMode[0] ? Q7240Lfo::Triangle(s.phase) : manual;
        const float m = 2.0f * p - 1.0f;
        // The weights add up to 1 and at most two are non-zero. A position of 0.75 gives m = 0.5,
        // so top and centre get 0.5 each and bottom 0.
        const float top = std::max(m, 0.0f), bottom = std::max(-m, 0.0f), centre = 1.0f - std::fabs(m);
        float w = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const float f = top * s.freq[0][k] + centre * s.freq[1][k] + bottom * s.freq[2][k];
            const float d = top * s.damp[0][k] + centre * s.damp[1][k] + bottom * s.damp[2][k];
            // The band value is updated from the old low value, and the next line then uses the
            // new band. Swapping them changes the filter. The clamps bound each memory to the
            // range -1 to 1.
            s.band[k] = std::clamp(Flush(s.band[k] + f * (u - s.low[k] - d * s.band[k])), -1.0f, 1.0f);
            s.low[k] = std::clamp(Flush(s.low[k] + f * s.band[k]), -1.0f, 1.0f);
            w += s.band[k];
        }
        // Both outputs share the same wet signal, while the dry part keeps the unclamped stereo
        // input.
        o[0] = w * s1 + h[0] * dry;
        o[1] = w * s1 + h[1] * dry;
    };
    RunMixFrame<Accumulate>(in, out, frames, mix);
}

template void CFx013Dsp::Run<true>(float**, float**, int);
template void CFx013Dsp::Run<false>(float**, float**, int);
