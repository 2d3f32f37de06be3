/*
 * Runs one reverb network for four constant sets. SetSampleRate scales the 48 kHz lengths and
 * computes the fixed voicing filters, while the parameter handlers queue gains, damping, shelves
 * and pre-delay as timed events. Run then takes each frame through filters, pre-delay, diffusers
 * and combs, and several links pass their value on through the state one frame later. InitImage
 * clears lengths and coefficients, so after OnFxChanged both SetSampleRate and the parameters have
 * to be applied again.
 */
#include "effects/Fx052Reverb.h"

#include <cmath>
#include <cstring>

using namespace Q7240;

namespace {

// Row i is parameter 32 + i. The sets share ranges except for the lower damping limit, and differ
// in default time and damping.
#define REVERB_PARAMS(time, dampMin, damp)                                                                   \
    {                                                                                                        \
        {"Reverb Time", "s", 0.1f, 10.0f, time, 0}, {"High Damp", "Hz", dampMin, 20001.0f, damp, 0},         \
            {"Pre Delay", "ms", 0.0f, 200.0f, 60.0f, 0}, {"Pre Delay Thru", "%", 0.0f, 100.0f, 20.0f, 0},    \
            {"Pre EQ Trim", "dB", -24.0f, 0.0f, 0.0f, 0}, {"Pre EQ Low Gain", "dB", -15.0f, 15.0f, 0.0f, 0}, \
            {"Pre EQ High Gain", "dB", -15.0f, 15.0f, 0.0f, 0},                                              \
    }

const SQ7240FxParamSetting kHallParams[7] = REVERB_PARAMS(3.0f, 20.0f, 9198.0f);
const SQ7240FxParamSetting kSmoothHallParams[7] = REVERB_PARAMS(3.0f, 0.0f, 14493.0f);
const SQ7240FxParamSetting kPlateParams[7] = REVERB_PARAMS(2.5f, 0.0f, 9198.0f);
#undef REVERB_PARAMS

constexpr int kNumParams = 7;
constexpr float kDryWetDefault = 0.2f;

// Packs the first character into the highest byte, so 'rvh1' becomes 0x72766831. The casts through
// uint8_t stop a negative char from spreading its sign into the other bytes.
constexpr int32_t fourCC(char a, char b, char c, char d) {
    return int32_t(uint32_t(uint8_t(a)) << 24 | uint32_t(uint8_t(b)) << 16 | uint32_t(uint8_t(c)) << 8 |
                   uint32_t(uint8_t(d)));
}

} // namespace

// Voiced with about +5 dB at the peak and a high shelf of about -3 dB. The time constants belong
// to the comb lengths, so the two rows must be changed together: (5451 - 1) / 48000 = 0.11354.
const SQ7240ReverbVariant CFx052Dsp::sm_mVariant = {
    fourCC('r', 'v', 'h', '1'),
    {5451, 5279, 4847, 4799},
    {0.11354167f, 0.10995833f, 0.10095833f, 0.09995833f},
    {1247, 1631, 1104, 1824},
    {-22937, -20971, -22937, -22937},
    {2730, 954, 474, 1914},
    {234, 2634, 3834, 2874},
    100.02f,
    1.7782794f,
    1,
    4000.0f,
    0.70794578f,
    kHallParams,
};

// No peak section; a high shelf of about -8 dB above 5000 Hz darkens the input.
const SQ7240ReverbVariant CFx053Dsp::sm_mVariant = {
    fourCC('r', 'v', 'h', '2'),
    {7103, 6623, 5951, 5519},
    {0.14795833f, 0.13795833f, 0.12395833f, 0.11495833f},
    {1395, 2603, 1850, 1135},
    {-18252, -16941, -17596, -17662},
    {2778, 2634, 1914, 1194},
    {3594, 1674, 1434, 714},
    0.0f,
    1.0f,
    1,
    5000.0f,
    0.39810717f,
    kSmoothHallParams,
};

// Uses the same combs, diffusers and taps as CFx052Dsp. What sets it apart is the voicing, a low
// shelf of about +3 dB, and the parameter table.
const SQ7240ReverbVariant CFx054Dsp::sm_mVariant = {
    fourCC('r', 'v', 'p', '1'),
    {5451, 5279, 4847, 4799},
    {0.11354167f, 0.10995833f, 0.10095833f, 0.09995833f},
    {1247, 1631, 1104, 1824},
    {-22937, -20971, -22937, -22937},
    {2730, 954, 474, 1914},
    {234, 2634, 3834, 2874},
    0.0f,
    1.0f,
    0,
    500.0f,
    1.4125376f,
    kPlateParams,
};

// The reverse arrangement: a peak of about +6 dB and no shelf, since type -1 leaves section 1 as
// pass-through.
const SQ7240ReverbVariant CFx055Dsp::sm_mVariant = {
    fourCC('r', 'v', 'p', '2'),
    {7199, 6479, 6095, 5039},
    {0.14995833f, 0.13495833f, 0.12695834f, 0.10495833f},
    {1247, 1727, 2784, 2880},
    {-22937, -20972, -24576, -25559},
    {1914, 474, 1434, 954},
    {234, 1194, 1194, 2874},
    100.0f,
    1.9952623f,
    -1,
    0.0f,
    1.0f,
    kPlateParams,
};

// The variant is kept by reference and must outlive the effect; the subclasses pass static
// objects.
CFxReverbDsp::CFxReverbDsp(void* ram, int capacity, const SQ7240ReverbVariant& variant)
    : CQ7240FxAlgo(ram, capacity, variant.settings, kNumParams, kDryWetDefault), m_rVariant(variant) {
    BindState();
    InitParameters();
}

void CFxReverbDsp::BindState() {
    m_pState = StateArea<State>();
    m_pState->line = Lines();
}

// Takes the starting values from the parameters themselves, so the table stays their source.
// Sections without a filter get unity gain.
void CFxReverbDsp::InitParameters() {
    m_fLowGainDb = Value(37);
    m_fHighGainDb = Value(38);
    m_fPreDelayMs = Value(34);
    m_fHighDampHz = Value(33);
    m_fPeakGain = m_rVariant.peakHz > 0.0f ? m_rVariant.peakGain : 1.0f;
    m_fShelfGain = m_rVariant.shelfType >= 0 ? m_rVariant.shelfGain : 1.0f;
}

// Rebuilds the state from zero. The counter is carried over, and the line pointer is set again
// because memset cleared it.
void CFxReverbDsp::InitImage() {
    State& s = *m_pState;
    const int32_t counter = s.counter;
    std::memset(&s, 0, sizeof s);
    for (int k = 0; k < 4; ++k) {
        // Region sizes are powers of two, so size - 1 works as an index mask.
        s.preMask[k] = kPreFrames - 1;
        s.diffMask[k] = kDiffFrames - 1;
        s.combMask[k] = kCombFrames - 1;
        s.diffCoeff[k] = float(m_rVariant.diffuserCoeff[k]) / 32768.0f;
    }
    s.diffRegion = kPreFrames * 4;
    s.combRegion = kDiffFrames * 16;
    // With its other coefficients at zero, b0 = 1 turns a section into pass-through. SetSampleRate
    // skips such sections, so this value stays.
    if (m_rVariant.peakHz <= 0.0f)
        s.b0[0] = 1.0f;
    if (m_rVariant.shelfType < 0)
        s.b0[1] = 1.0f;
    s.counter = counter;
    s.line = Lines();
}

void CFxReverbDsp::OnFxChanged() {
    CQ7240FxDsp::OnFxChanged();
    InitImage();
    Reset();
}

// Clears all three delay regions and the signal memories, but no lengths or coefficients, so the
// effect can go on with its present settings.
void CFxReverbDsp::Reset() {
    CQ7240FxDsp::Reset();
    State& s = *m_pState;
    std::memset(Lines(), 0, sizeof(float) * (kPreFrames + kDiffFrames * 4 + kCombFrames * 4));
    for (int k = 0; k < 4; ++k) {
        s.secIn[k] = s.secOut[k] = 0.0f;
        s.dampState[k] = 0.0f;
        s.diffOut[k] = 0.0f;
    }
    s.diffIn[0] = s.diffIn[1] = s.diffIn[2] = 0.0f;
    s.sec0History[0] = s.sec0History[1] = 0.0f;
}

void CFxReverbDsp::SetSampleRate(float rate) {
    CQ7240FxDsp::SetSampleRate(rate);
    State& s = *m_pState;
    // Lengths are given for 48 kHz and truncated after scaling: 5451 becomes 5008 at 44100 Hz. At
    // 192 kHz the longest comb, 7199, grows to 28796 and still fits its 32768 frames.
    const float scale = rate / 48000.0f;
    for (int k = 0; k < 4; ++k) {
        s.combLength[k] = uint32_t(scale * float(m_rVariant.combLength[k]));
        s.diffLength[k] = uint32_t(scale * float(m_rVariant.diffuserLength[k]));
        s.leftTap[k] = uint32_t(scale * float(m_rVariant.leftTap[k]));
        s.rightTap[k] = uint32_t(scale * float(m_rVariant.rightTap[k]));
    }
    if (m_rVariant.peakHz > 0.0f) {
        float w = 0.0f;
        const float t = CEqualizer::CalculatePeakingBeta(m_rVariant.peakHz, 2.0f, &w, rate);
        SEQCoefficients c;
        CEqualizer::CalculatePeakingCoefficients(m_fPeakGain, t, w, &c);
        s.b0[0] = c.b0;
        s.b1[0] = c.b1;
        s.b2 = c.b2;
        s.a1[0] = c.a1;
        s.a2 = c.a2;
    }
    if (m_rVariant.shelfType >= 0) {
        const float beta = m_rVariant.shelfType == 0
                               ? CEqualizer::CalculateLowShelfBeta(m_rVariant.shelfHz, rate)
                               : CEqualizer::CalculateHighShelfBeta(m_rVariant.shelfHz, rate);
        SEQCoefficients c;
        CEqualizer::CalculateShelvingCoefficients(m_fShelfGain, beta, m_rVariant.shelfType, &c);
        s.b0[1] = c.b0;
        s.b1[1] = c.b1;
        s.a1[1] = c.a1;
    }
    // The betas depend on the rate and must be set before UpdateEQCoeffs reads them.
    m_fLowBeta = CEqualizer::CalculateLowShelfBeta(500.0f, rate);
    m_fHighBeta = CEqualizer::CalculateHighShelfBeta(1500.0f, rate);
    UpdateEQCoeffs(0, 0);
    UpdateEQCoeffs(1, 0);
    // The added 1 keeps the delayed read at least one frame behind the write: 0 ms gives 1, and 60
    // ms at 48 kHz gives 2881.
    AddEventInt(0, &s.preLength, int(m_fPreDelayMs * rate * 0.001f + 1.0f));
    // Has to follow the length loop above, since the damping is scaled by the comb lengths.
    UpdateHighDamp(0);
}

// Picks each gain so that the loop falls by 60 dB in the chosen time, whatever its length. For 3 s
// and a loop of 0.1135 s this is 0.001^(0.1135 / 3), about 0.77. Odd combs get the negative sign.
void CFxReverbDsp::UpdateCombGains(int time) {
    const double t = double(Value(32));
    for (int k = 0; k < 4; ++k) {
        const float g = float(std::pow(0.001, double(m_rVariant.timeConstant[k]) / t));
        AddEventFloat(time, &m_pState->combGain[k], (k & 1) ? -g : g);
    }
}

void CFxReverbDsp::UpdateHighDamp(int time) {
    State& s = *m_pState;
    const float rate = Word(kRamSampleRate);
    const float a = m_fHighDampHz > 20000.0f ? 0.0f : std::exp(-6.2831855f * m_fHighDampHz / rate);
    // Guards the division while the lengths are still zero, before SetSampleRate has run.
    const float first = float(s.combLength[0] > 0 ? s.combLength[0] : 1);
    // Shorter combs recirculate more often per second, so they get proportionally less damping per
    // pass: 4799 / 5451 gives 0.88 of the first coefficient. Comb 0 is the longest in each
    // variant, so the ratio does not exceed 1.
    for (int k = 0; k < 4; ++k)
        AddEventFloat(time, &s.dampCoeff[k], k == 0 ? a : a * float(s.combLength[k]) / first);
}

// shelf is 0 for low and 1 for high; it selects the filter type as well as section 2 or 3. The
// gain is converted from dB, so +6 becomes about 2.
void CFxReverbDsp::UpdateEQCoeffs(int shelf, int time) {
    const float gain = std::pow(10.0f, (shelf == 0 ? m_fLowGainDb : m_fHighGainDb) * 0.05f);
    SEQCoefficients c;
    CEqualizer::CalculateShelvingCoefficients(gain, shelf == 0 ? m_fLowBeta : m_fHighBeta, shelf, &c);
    const int section = 2 + shelf;
    AddEventFloat(time, &m_pState->b0[section], c.b0);
    AddEventFloat(time, &m_pState->b1[section], c.b1);
    AddEventFloat(time, &m_pState->a1[section], c.a1);
}

float CFxReverbDsp::OnOwnParameter(int index, float x, int time) {
    const float v = Value(index);
    const float rate = Word(kRamSampleRate);
    switch (index) {
    case 32:
        UpdateCombGains(time);
        break;
    case 33:
        m_fHighDampHz = v;
        UpdateHighDamp(time);
        break;
    case 34:
        m_fPreDelayMs = v;
        // Same formula as in SetSampleRate; the member keeps the milliseconds so that a rate
        // change can redo it.
        AddEventInt(time, &m_pState->preLength, int(v * rate * 0.001f + 1.0f));
        break;
    case 35:
        AddEventFloat(time, &m_pState->thru, v / 100.0f);
        break;
    case 36:
        // The factor 0.5 makes up for summing two channels: at 0 dB, two full-scale inputs give 1.
        AddEventFloat(time, &m_pState->trim, std::pow(10.0f, v * 0.05f) * 0.5f);
        break;
    case 37:
        m_fLowGainDb = v;
        UpdateEQCoeffs(0, time);
        break;
    case 38:
        m_fHighGainDb = v;
        UpdateEQCoeffs(1, time);
        break;
    default:
        break;
    }
    return x;
}

std::string CFxReverbDsp::OwnDisplay(int index, float x) {
    const SQ7240FxParamSetting& p = m_pSettings[index - 32];
    // Linear from the normalised value: 0.5 on the reverb time shows 0.1 + 0.5 * 9.9 = 5.05.
    const float v = p.min + x * (p.max - p.min);
    switch (index) {
    case 32:
        return FloatToString2_3U(v);
    case 33:
        return HzToStringCutoffThru(v);
    case 34:
    case 35:
        return FloatToString3_1U(v);
    default:
        return FloatToString2_2S(v);
    }
}

template <bool Accumulate> void CFxReverbDsp::Run(float** in, float** out, int frames) {
    State& s = *m_pState;
    // One block of floats holds the pre-delay, then the diffusers, then the combs. Diffusers and
    // combs are interleaved, four lanes to a frame, hence the index * 4 + k below.
    float* pre = s.line;
    float* diff = pre + kPreFrames;
    float* comb = diff + kDiffFrames * 4;
    auto mix = [&](const float* h, float s1, float* o) {
        const float m = (std::clamp(h[0], -1.0f, 1.0f) + std::clamp(h[1], -1.0f, 1.0f)) * s.trim;
        // Sections 1..3 take the previous outputs of their predecessors.
        for (int j = 3; j >= 1; --j) {
            // Counting down matters: secOut[j - 1] must be read before its own section overwrites
            // it.
            const float x = s.secOut[j - 1];
            const float y = s.b0[j] * x + s.b1[j] * s.secIn[j] + s.a1[j] * s.secOut[j];
            s.secIn[j] = x;
            s.secOut[j] = Flush(y);
        }
        const float y0 = s.b0[0] * m + s.b1[0] * s.secIn[0] + s.b2 * s.sec0History[0] +
                         s.a1[0] * s.secOut[0] + s.a2 * s.sec0History[1];
        // Section 0 is second order. The older input and output move into the history before the
        // newest pair replaces them.
        s.sec0History[0] = s.secIn[0];
        s.sec0History[1] = s.secOut[0];
        s.secIn[0] = m;
        s.secOut[0] = Flush(y0);
        // With one frame lost at each of sections 1 to 3, this is the input of three frames ago.
        const float e = s.secOut[3];

        const uint32_t n = uint32_t(s.counter);
        pre[n & s.preMask[0]] = e;
        // The counter runs downwards, so adding a length to n reaches back in time. The second
        // term is the undelayed share.
        const float p = pre[(n + s.preLength) & s.preMask[0]] + s.thru * e;

        // Diffuser 0 takes the pre-delay and diffuser 1 the output of 0; diffusers 2 and 3 take
        // the left and right tap sums. The last three inputs date from the previous frame.
        const float inputs[4] = {p, s.diffIn[0], s.diffIn[1], s.diffIn[2]};
        float* diffWrite = diff + (n & s.diffMask[0]) * 4;
        for (int k = 0; k < 4; ++k) {
            const float d = diff[((n + s.diffLength[k]) & s.diffMask[k]) * 4 + uint32_t(k)];
            // All-pass: the same coefficient feeds the delayed value back here and the stored
            // value forward below, so the spectrum stays flat while echoes multiply. Changing just
            // one of the two would colour the sound.
            const float w = Flush(inputs[k] + s.diffCoeff[k] * d);
            diffWrite[k] = w;
            s.diffOut[k] = d - s.diffCoeff[k] * w;
        }
        s.diffIn[0] = s.diffOut[0];

        const float c = s.diffOut[1];
        float* combWrite = comb + (n & s.combMask[0]) * 4;
        for (int k = 0; k < 4; ++k) {
            const float z = comb[((n + s.combLength[k]) & s.combMask[k]) * 4 + uint32_t(k)];
            // The clamp bounds what recirculates, so a loud input cannot build up without limit in
            // a comb.
            const float u = std::clamp(c + s.combGain[k] * z, -1.0f, 1.0f);
            const float a = s.dampCoeff[k];
            // One-pole low-pass with inverted output: with a = 0, an input of 0.5 is stored as
            // -0.5. Each pass thus flips the sign on top of combGain, and the combs still
            // alternate.
            s.dampState[k] = Flush(a * s.dampState[k] - (1.0f - a) * u);
            combWrite[k] = s.dampState[k];
        }
        float left = 0.0f, right = 0.0f;
        for (int k = 0; k < 4; ++k) {
            left += comb[((n + s.leftTap[k]) & s.combMask[k]) * 4 + uint32_t(k)];
            right += comb[((n + s.rightTap[k]) & s.combMask[k]) * 4 + uint32_t(k)];
        }
        // Halved sums of four taps, picked up by diffusers 2 and 3 in the next frame.
        s.diffIn[1] = 0.5f * left;
        s.diffIn[2] = 0.5f * right;
        // Stepping below zero wraps, and the masks keep the positions continuous across it.
        s.counter = int32_t(n - 1u);

        // Own slot 0 is the dry level here, whereas in CFx049Dsp it is the input level.
        const float dry = AdvanceOwn(0, true);
        o[0] = h[0] * dry + s.diffOut[2] * s1;
        o[1] = h[1] * dry + s.diffOut[3] * s1;
    };
    RunMixFrame<Accumulate>(in, out, frames, mix);
}

// Both variants are instantiated here because the template body is not visible through the header.
template void CFxReverbDsp::Run<true>(float**, float**, int);
template void CFxReverbDsp::Run<false>(float**, float**, int);
