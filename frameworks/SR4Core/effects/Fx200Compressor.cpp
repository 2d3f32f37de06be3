/*
 * Compresses a stereo signal from a level measured on an optionally filtered copy of the input.
 * Setters keep plain values in members, derive coefficients from them and post these as timed
 * events into State. Run updates both channel envelopes, converts the chosen level to decibels,
 * computes a reduction and applies it to audio read back from a delay ring at four times the rate.
 * State and ring share one work area, and the ring pointer lives inside State, so it must be bound
 * again whenever State is wiped.
 */
#include "effects/Fx200Compressor.h"

#include <cmath>
#include <cstring>

using namespace Q7240;

namespace {

const SQ7240FxParamSetting kParams[14] = {
    {"Envelope Source", "", 0.0f, 3.0f, 0.0f, 4},
    {"Envelope Detect", "", 0.0f, 1.0f, 0.0f, 2},
    {"Ratio", "", 0.0f, 131.0f, 0.0f, 0},
    {"Threshold", "dB", -40.0f, 0.0f, 0.0f, 0},
    {"Soft Knee Width", "dB", 0.0f, 30.0f, 20.0f, 0},
    {"Attack", "ms", 0.1f, 500.0f, 1.35f, 0},
    {"Release", "ms", 1.0f, 5000.0f, 123.0f, 0},
    {"Lookahead", "", 0.0f, 1.0f, 1.0f, 0},
    {"Sidechain", "", 0.0f, 1.0f, 0.0f, 0},
    {"Trigger Monitor", "", 0.0f, 1.0f, 0.0f, 0},
    {"Sidechain Type", "", 0.0f, 3.0f, 1.0f, 4},
    {"Sidechain Freq", "Hz", 20.0f, 12000.0f, 100.0f, 0},
    {"Sidechain Q", "", 0.5f, 10.0f, 5.0f, 0},
    {"Output Gain", "dB", -39.0f, 24.0f, 0.0f, 0},
};
const char* const kSourceNames[4] = {"L+R", "L  ", "  R", "L R"};
const char* const kSideNames[4] = {"Low Pass", "BandPass", "HighPass", "BandRjct"};
// Half of a symmetric 16-tap filter, used for both interpolation and decimation. Each of the four
// interpolation phases sums to about 0.5 and the whole filter to about 2, so the round trip has
// nearly unit gain.
const float kCoeffs[8] = {-0.002598654f, -0.010837444f, -0.024831036f, -0.021539172f,
                          0.040934589f,  0.181153268f,  0.357659221f,  0.482349813f};

// The log table covers one octave of power, 0 to 3.01 dB, and the exp table turns a position into
// attenuation, where 1024 entries are a factor of ten.
struct DecibelTables {
    float log[CFx200Dsp::kTableSize];
    float exp[CFx200Dsp::kTableSize];
    DecibelTables() {
        for (int i = 0; i < CFx200Dsp::kTableSize; ++i) {
            log[i] = float(10.0 * std::log10(1.0 + double(i) / 8192.0));
            exp[i] = float(std::pow(10.0, -double(i) / 1024.0));
        }
    }
};
const DecibelTables& tables() {
    static const DecibelTables t;
    return t;
}

float interpolate(const float* table, float position) {
    // Clamping the position and holding i one below the last entry keeps table[i + 1] in bounds.
    // At 8192, i is 8191 and f is 1, which yields the last entry.
    position = std::clamp(position, 0.0f, float(CFx200Dsp::kTableSize - 1));
    const int i = std::min(int(position), CFx200Dsp::kTableSize - 2);
    const float f = position - float(i);
    return table[i] + f * (table[i + 1] - table[i]);
}

} // namespace

const float* CFx200Dsp::DecibelLogTable() {
    return tables().log;
}
const float* CFx200Dsp::DecibelExpTable() {
    return tables().exp;
}

CFx200Dsp::CFx200Dsp(void* ram, int capacity)
    : CQ7240FxAlgo(ram, capacity, kParams, 14, CQ7240FxDsp::sm_mInitRamCommon[kRamTarget + 1].f, nullptr, 0) {
    // Builds the shared tables now, so that the first audio block doesn't pay for thousands of log
    // and pow calls.
    tables();
    BindState();
    InitParameters();
}

void CFx200Dsp::BindState() {
    static_assert(sizeof(State) <= kRingOffset, "state must fit before the ring");
    m_pState = reinterpret_cast<State*>(m_pRam->work);
    // The ring starts at a fixed byte offset behind State, which the assertion keeps from
    // overlapping.
    m_pState->ring = reinterpret_cast<float*>(m_pRam->work + kRingOffset);
}

// These values mirror the defaults in kParams, because the coefficient helpers read the members
// rather than the table; change both together.
void CFx200Dsp::InitParameters() {
    m_fKnee = 20.0f;
    m_fAttackMs = 1.35f;
    m_fReleaseMs = 123.0f;
    m_bLookahead = true;
    m_bSidechain = false;
    m_iSideType = 1;
    m_fSideHz = 100.0f;
    m_fSideQ = 5.0f;
    m_fOutputGainDb = 0.0f;
    m_fThreshold = 0.0f;
    m_fSlope = 1.0f - CTaper::PiecewiseLinear1Taper(0.0f);
    m_abMeterReset[0] = m_abMeterReset[1] = false;
}

void CFx200Dsp::OnFxChanged() {
    CQ7240FxDsp::OnFxChanged();
    State& s = *m_pState;
    std::memset(&s, 0, sizeof s);
    for (int c = 0; c < 2; ++c) {
        // The smallest normal float keeps the exponent split in Run valid for silence, which then
        // reads as a finite level of about -379 dB in RMS mode.
        s.floor[c] = 1.17549435e-38f;
        // 51.2 positions per dB match the exp table: 20 dB lands on entry 1024, a gain of 0.1.
        s.dbScale[c] = 51.2f;
        s.peakDecay[c] = 0.9997249841690063f;
        s.a[c] = 0.9739999771118164f;
        s.oneMinusA[c] = 1.0f - s.a[c];
    }
    std::memcpy(s.coeff, kCoeffs, sizeof kCoeffs);
    // The mask needs a power-of-two ring, here 2048 frames, and must agree with the size cleared
    // in Reset.
    s.mask = 2047;
    // The wipe above cleared the ring pointer, and Reset writes through it.
    BindState();
    Reset();
}

void CFx200Dsp::Reset() {
    CQ7240FxDsp::Reset();
    BindState();
    State& s = *m_pState;
    std::memset(s.ring, 0, 2048 * 2 * sizeof(float));
    for (int c = 0; c < 2; ++c) {
        s.x1[c] = s.x2[c] = s.y1[c] = s.y2[c] = s.peak[c] = s.envelope[c] = s.gainState[c] = 0.0f;
        for (float& h : s.history[c])
            h = 0.0f;
    }
}

void CFx200Dsp::SetSampleRate(float rate) {
    CQ7240FxDsp::SetSampleRate(rate);
    State& s = *m_pState;
    // Both decays are per-sample values at 48 kHz; the exponent preserves their real-time speed.
    // At 96 kHz a becomes the square root of 0.974, about 0.987.
    const double ratio = 48000.0 / double(rate);
    for (int c = 0; c < 2; ++c) {
        s.peakDecay[c] = float(std::pow(0.9997249841690063, ratio));
        s.a[c] = float(std::pow(0.9739999771118164, ratio));
        s.oneMinusA[c] = 1.0f - s.a[c];
    }
    UpdateAttack(0);
    UpdateRelease(0);
    UpdateGainAdjust(0);
    UpdateSideEQCoeffs(0);
}

// Returns the largest gain reduction in dB since the last read, not a signal level. The flag lets
// the next Run clear it.
float CFx200Dsp::GetSignalLevel(int channel) {
    if (channel < 0 || channel > 1)
        return 0.0f;
    m_abMeterReset[channel] = true;
    return m_pState->meter[channel];
}

void CFx200Dsp::UpdateGainAdjust(int time) {
    const float db = std::clamp(
        m_fOutputGainDb + (Word(kRamDModAmt) * 126.0f - 63.0f) * Word(kRamDModBipolar), -39.0f, 24.0f);
    const float gain = db == -39.0f ? 0.0f : float(std::pow(10.0, double(db) * 0.05));
    SetOwnTarget(0, gain, time, true);
}

void CFx200Dsp::UpdateRatioCoeffs(int time) {
    // This factor makes the knee meet the straight line in value and slope. With a 20 dB knee and
    // slope 0.75 it is 0.01875; at the top 400 * 0.01875 = 7.5 dB, equal to 10 * 0.75. A zero knee
    // avoids the division, and its branch in Run is then unreachable since both edges coincide.
    Both(time, m_pState->knee, m_fKnee > 0.0f ? m_fSlope * 0.5f / m_fKnee : 0.0f);
}

void CFx200Dsp::UpdateThresholdCoeffs(int time) {
    Both(time, m_pState->kneeLow, m_fThreshold - m_fKnee / 2.0f);
    Both(time, m_pState->kneeHigh, m_fThreshold + m_fKnee / 2.0f);
}

void CFx200Dsp::UpdateAttack(int time) {
    m_fAttackDecay = float(std::pow(0.1, 1000.0 / (double(Word(kRamSampleRate)) * double(m_fAttackMs))));
    Both(time, m_pState->attack, 1.0f - m_fAttackDecay);
    // The look-ahead length derives from the attack decay, so it is recomputed whenever attack or
    // sample rate changes.
    UpdateDelayTime(time);
}

void CFx200Dsp::UpdateRelease(int time) {
    Both(time, m_pState->release,
         -(1.0f - float(std::pow(0.1, 1000.0 / (double(Word(kRamSampleRate)) * double(m_fReleaseMs))))));
}

void CFx200Dsp::UpdateDelayTime(int time) {
    int delay = 0;
    // The open bounds keep the logarithm below finite and nonzero; before the first UpdateAttack
    // the decay is 0 and the delay stays 0.
    if (m_bLookahead && m_fAttackDecay > 0.0f && m_fAttackDecay < 1.0f) {
        // Counts the samples until 1% of a step remains, which is twice the attack time: 1.35 ms
        // at 48 kHz gives 129 whole samples. The 7.5 ms cap is 360 samples there, reached from an
        // attack of 3.75 ms.
        const float samples = std::log(0.01f) / std::log(m_fAttackDecay);
        delay = int(std::clamp(samples, 0.0f, Word(kRamSampleRate) * 0.0075f));
    }
    AddEventInt(time, &m_pState->delay, delay);
}

void CFx200Dsp::UpdateSideEQCoeffs(int time) {
    SEQCoefficients c;
    const float rate = Word(kRamSampleRate);
    if (!m_bSidechain) {
        // Only b0 is set here, so a plain pass-through relies on SEQCoefficients starting with its
        // other terms at zero.
        c.b0 = 1.0f;
    } else {
        switch (m_iSideType) {
        case 0:
            CSidechainEQ::CalculateLowPassCoefficients(m_fSideHz, &c, rate);
            break;
        case 1:
            CSidechainEQ::CalculateBandPassCoefficients(m_fSideHz, m_fSideQ, &c, rate);
            break;
        case 2:
            CSidechainEQ::CalculateHighPassCoefficients(m_fSideHz, &c, rate);
            break;
        default:
            CSidechainEQ::CalculateBandRejectCoefficients(m_fSideHz, m_fSideQ, &c, rate);
            break;
        }
    }
    State& s = *m_pState;
    Both(time, s.b0, c.b0);
    Both(time, s.b1, c.b1);
    Both(time, s.b2, c.b2);
    // Run adds the feedback terms, so a1 and a2 must arrive with their signs already negated.
    Both(time, s.sa1, c.a1);
    Both(time, s.sa2, c.a2);
}

void CFx200Dsp::OnCommonParameter(int index, int time) {
    if (index >= 16 && index <= 18)
        UpdateGainAdjust(time);
}

std::string CFx200Dsp::GetParameterLabel(int index) {
    return index == 17 ? "dB" : CQ7240FxAlgo::GetParameterLabel(index);
}

std::string CFx200Dsp::GetParameterDisplay(int index, float value) {
    if (index == 17)
        return FloatToString(value * 126.0f - 63.0f);
    return CQ7240FxAlgo::GetParameterDisplay(index, value);
}

float CFx200Dsp::OnOwnParameter(int index, float x, int time) {
    const float v = Value(index);
    State& s = *m_pState;
    switch (index) {
    case 32: {
        // The weights blend two finished envelopes, not the audio. The fourth choice leaves both
        // at 0 and instead lets each channel use its own envelope.
        static const float wl[4] = {0.5f, 1.0f, 0.0f, 0.0f}, wr[4] = {0.5f, 0.0f, 1.0f, 0.0f};
        const int k = Step(index);
        AddEventFloat(time, &s.weight[0], wl[k]);
        AddEventFloat(time, &s.weight[1], wr[k]);
        BothInt(time, s.perChannel, k == 3 ? -1 : 0);
        break;
    }
    case 33: {
        const bool peak = Step(index) == 1;
        BothInt(time, s.peakMode, peak ? -1 : 0);
        // RMS mode measures squares, for which 10 * log10 already gives decibels; peak mode
        // measures magnitude and needs the factor 2.
        Both(time, s.detectScale, peak ? 2.0f : 1.0f);
        break;
    }
    // The slope is 1 minus the inverse ratio, the share of the overshoot that is removed: 4:1
    // gives 0.75. The knee factor depends on it too.
    case 34:
        m_fSlope = 1.0f - CTaper::PiecewiseLinear1Taper(v);
        Both(time, s.slope, m_fSlope);
        UpdateRatioCoeffs(time);
        break;
    case 35:
        m_fThreshold = v;
        Both(time, s.threshold, v);
        UpdateThresholdCoeffs(time);
        break;
    case 36:
        m_fKnee = v;
        UpdateThresholdCoeffs(time);
        UpdateRatioCoeffs(time);
        break;
    case 37:
        m_fAttackMs = v;
        UpdateAttack(time);
        break;
    case 38:
        m_fReleaseMs = v;
        UpdateRelease(time);
        break;
    case 39:
        m_bLookahead = x >= 0.5f;
        UpdateDelayTime(time);
        // Switches return the snapped 0 or 1 instead of x, so the reported value matches the state
        // in force.
        return m_bLookahead ? 1.0f : 0.0f;
    case 40:
        m_bSidechain = x >= 0.5f;
        UpdateSideEQCoeffs(time);
        return m_bSidechain ? 1.0f : 0.0f;
    case 41:
        // The flag is inverted: switching the monitor on stores 0.
        BothInt(time, s.monitorOff, x >= 0.5f ? 0 : -1);
        return x >= 0.5f ? 1.0f : 0.0f;
    case 42:
        m_iSideType = Step(index);
        UpdateSideEQCoeffs(time);
        break;
    case 43:
        m_fSideHz = v;
        UpdateSideEQCoeffs(time);
        break;
    case 44:
        m_fSideQ = v;
        UpdateSideEQCoeffs(time);
        break;
    case 45:
        m_fOutputGainDb = v;
        UpdateGainAdjust(time);
        break;
    default:
        break;
    }
    return x;
}

std::string CFx200Dsp::OwnDisplay(int index, float x) {
    const SQ7240FxParamSetting& p = m_pSettings[index - 32];
    const float v = p.min + x * (p.max - p.min);
    switch (index) {
    case 32:
        return kSourceNames[CParameter::Quantize(x, 4, 0)];
    case 33:
        return CParameter::Quantize(x, 2, 0) ? "Peak" : "RMS";
    case 34:
        return RatioToString(CTaper::PiecewiseLinear1Taper(v));
    case 35:
        return FloatToString2_2S(v);
    case 36:
        return FloatToString2_2U(v);
    case 37:
    case 38:
        return TimeToString(v);
    case 39:
    case 40:
    case 41:
        return OnOffToString(x);
    case 42:
        return kSideNames[CParameter::Quantize(x, 4, 0)];
    case 43:
        return HzToStringCutoff(v);
    case 44:
        return FloatToString2_3U(v);
    default:
        return v <= -39.0f ? "-oo  " : FloatToString2_2S(v);
    }
}

template <bool Accumulate> void CFx200Dsp::Run(float** in, float** out, int frames) {
    State& s = *m_pState;
    for (int c = 0; c < 2; ++c) {
        if (m_abMeterReset[c]) {
            m_abMeterReset[c] = false;
            s.meter[c] = 0.0f;
        }
    }
    const float* logTable = DecibelLogTable();
    const float* expTable = DecibelExpTable();
    float* ring = s.ring;
    auto mix = [&](const float* h, float s1, float* o) {
        const float makeup = AdvanceOwn(0, true);
        const float t[2] = {std::clamp(h[0], -1.0f, 1.0f), std::clamp(h[1], -1.0f, 1.0f)};
        float sc[2], e[2];
        // Both envelopes must be finished before the gain loop, because the linked modes mix them
        // into one shared level.
        for (int c = 0; c < 2; ++c) {
            sc[c] = Flush(s.b0[c] * t[c] + s.b1[c] * s.x1[c] + s.b2[c] * s.x2[c] + s.sa1[c] * s.y1[c] +
                          s.sa2[c] * s.y2[c]);
            s.x2[c] = s.x1[c];
            s.x1[c] = t[c];
            s.y2[c] = s.y1[c];
            s.y1[c] = sc[c];
            // The peak jumps up at once and decays per sample; it is updated in RMS mode as well,
            // so a mode change finds it current.
            s.peak[c] = Flush(std::max(std::fabs(sc[c]), s.peak[c] * s.peakDecay[c]));
            const float input = s.peakMode[c] ? s.peak[c] : sc[c] * sc[c];
            const float d = input - s.envelope[c];
            s.envelope[c] =
                Flush(s.envelope[c] + std::max(d * s.attack[c], 0.0f) - std::max(d * s.release[c], 0.0f));
            e[c] = s.envelope[c];
        }
        const float shared = s.weight[0] * e[0] + s.weight[1] * e[1];
        const uint32_t w = s.counter & s.mask;
        // Make-up gain enters after the detector has taken its input, so it raises the output
        // without causing more compression.
        for (int c = 0; c < 2; ++c)
            ring[w * 2 + uint32_t(c)] = t[c] * makeup;
        ++s.counter;
        for (int c = 0; c < 2; ++c) {
            const float source = std::clamp(s.perChannel[c] ? e[c] : shared, s.floor[c], 1.0f);
            // Splits the float into exponent and mantissa for a fast logarithm: each exponent step
            // is 3.0103 dB and the table supplies the rest. For an RMS input of 0.25 the exponent
            // is 125 and the mantissa 0, giving -6.02 dB, the level of amplitude 0.5.
            uint32_t bits;
            std::memcpy(&bits, &source, 4);
            const int exponent = int((bits >> 23) & 255u);
            const float mantissa = float(bits & 0x7FFFFFu) * (8192.0f / 8388608.0f);
            const float level =
                (interpolate(logTable, mantissa) + float(exponent - 127) * 3.0103f) * s.detectScale[c];
            float g = 0.0f;
            // Above the knee the reduction is linear: level -10, threshold -20 and slope 0.75 give
            // 7.5 dB, table position 384 and a gain of about 0.42. Inside the knee it grows
            // quadratically from zero.
            if (level > s.kneeHigh[c])
                g = (level - s.threshold[c]) * s.slope[c];
            else if (level > s.kneeLow[c])
                g = (level - s.kneeLow[c]) * (level - s.kneeLow[c]) * s.knee[c];
            s.meter[c] = std::max(s.meter[c], g);
            const float gain = interpolate(expTable, g * s.dbScale[c]);
            float sub[4];
            float state = s.gainState[c];
            // The gain is smoothed once per oversampled step, so each of the four sub-samples gets
            // its own value and gain steps are softened.
            for (float& v : sub)
                v = state = gain * s.oneMinusA[c] + s.a[c] * state;
            s.gainState[c] = Flush(state);

            // Unsigned wrap-around is intended: w = 5 with a delay of 129 gives -124, which the
            // mask turns into slot 1924. The three older reads for the interpolator need room in
            // the ring beyond the longest delay.
            const uint32_t p = w - uint32_t(s.delay);
            const float r0 = ring[(p & s.mask) * 2 + uint32_t(c)];
            const float r1 = ring[((p - 1u) & s.mask) * 2 + uint32_t(c)];
            const float r2 = ring[((p - 2u) & s.mask) * 2 + uint32_t(c)];
            const float r3 = ring[((p - 3u) & s.mask) * 2 + uint32_t(c)];
            const float* k = s.coeff;
            // Each row is one phase of the 16-tap filter; the last two rows mirror the first two
            // because the filter is symmetric.
            const float q[4] = {(k[0] * r0 + k[4] * r1 + k[7] * r2 + k[3] * r3) * sub[0],
                                (k[1] * r0 + k[5] * r1 + k[6] * r2 + k[2] * r3) * sub[1],
                                (k[2] * r0 + k[6] * r1 + k[5] * r2 + k[1] * r3) * sub[2],
                                (k[3] * r0 + k[7] * r1 + k[4] * r2 + k[0] * r3) * sub[3]};
            // Twelve earlier sub-samples and the four new ones fill the decimator's 16 taps.
            // Adding mirrored pairs halves the multiplications, and the newest twelve are kept for
            // the next frame.
            float* hist = s.history[c];
            float all[16];
            std::memcpy(all, hist, 12 * sizeof(float));
            std::memcpy(all + 12, q, sizeof q);
            float decimated = 0.0f;
            for (int i = 0; i < 8; ++i)
                decimated += k[i] * (all[i] + all[15 - i]);
            std::memcpy(hist, all + 4, 12 * sizeof(float));
            // Monitoring outputs the filtered detector signal, without look-ahead delay, make-up
            // or compression.
            const float wet = s.monitorOff[c] ? decimated : sc[c];
            o[c] = wet * s1 + h[c] * (1.0f - s1);
        }
    };
    RunMixFrame<Accumulate>(in, out, frames, mix);
}

// The template body lives here, so both variants are instantiated for callers that see only its
// declaration.
template void CFx200Dsp::Run<true>(float**, float**, int);
template void CFx200Dsp::Run<false>(float**, float**, int);
