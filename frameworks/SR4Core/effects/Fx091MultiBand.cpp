/*
 * Limits a stereo signal in three band-pass bands per channel and sums the results. Parameter
 * changes reach the per-band values in State as timed events, while SetSampleRate writes the
 * filter coefficients and the peak decay straight into it. For each frame Run filters, follows the
 * peak, derives a gain and blends wet with dry. Meters hold extremes until they are read, and the
 * next Run then restarts them. SetSampleRate has to follow OnFxChanged, which zeroes the
 * coefficients.
 */
#include "effects/Fx091MultiBand.h"

#include <cmath>
#include <cstring>

using namespace Q7240;

namespace {

const SQ7240FxParamSetting kParams[8] = {
    {"Ratio", "", 0.0f, 131.0f, 25.0f, 0},
    {"Threshold", "dB", -40.0f, 0.0f, -25.0f, 0},
    {"Attack", "ms", 0.1f, 500.0f, 1.35f, 0},
    {"Release", "ms", 1.0f, 5000.0f, 123.0f, 0},
    // The offsets' default of 100 lies above the range: the plug-in clamps it to 0 dB.
    {"Low Offset", "dB", -40.0f, 0.0f, 100.0f, 0},
    {"Mid Offset", "dB", -40.0f, 0.0f, 100.0f, 0},
    {"High Offset", "dB", -40.0f, 0.0f, 100.0f, 0},
    {"Gain Adjust", "dB", -39.0f, 24.0f, 5.0f, 0},
};
const SQ7240FxDModTarget kDMods[1] = {{0, "DMod:Gain Adjust"}};

} // namespace

CFx091Dsp::CFx091Dsp(void* ram, int capacity)
    : CQ7240FxAlgo(ram, capacity, kParams, 8, CQ7240FxDsp::sm_mInitRamCommon[kRamTarget + 1].f, kDMods, 1) {
    BindState();
    InitParameters();
}

void CFx091Dsp::BindState() {
    static_assert(sizeof(State) <= 512, "state must fit its area");
    m_pState = reinterpret_cast<State*>(m_pRam->work);
}

void CFx091Dsp::InitParameters() {
    m_fGainAdjustDb = 5.0f;
    m_fAttackMs = 1.35f;
    m_fReleaseMs = 123.0f;
}

void CFx091Dsp::OnFxChanged() {
    CQ7240FxDsp::OnFxChanged();
    State& s = *m_pState;
    std::memset(&s, 0, sizeof s);
    // The ceiling stays just below 1 so that 1 - e in Run remains positive.
    for (int b = 0; b < 3; ++b)
        s.ceiling[b] = 0.99999994f;
    // The first six meters track a minimum and so start at unity; the other twelve track a maximum
    // and start at zero.
    for (int m = 0; m < 6; ++m)
        s.meters[m] = 1.0f;
    Reset();
}

// Clears signal history only; coefficients, parameter values and meters survive. Gains restart at
// 0, so bands open gradually: with threshold 0.1 and inverse ratio 0, silence adds 0.1 per frame
// and reaches 1 after about ten frames.
void CFx091Dsp::Reset() {
    CQ7240FxDsp::Reset();
    State& s = *m_pState;
    for (int c = 0; c < 2; ++c)
        for (int b = 0; b < 3; ++b)
            s.x1[c][b] = s.x2[c][b] = s.y1[c][b] = s.y2[c][b] = s.peak[c][b] = s.envelope[c][b] =
                s.gain[c][b] = 0.0f;
}

void CFx091Dsp::CalculateBpfCoeffs() {
    const float rate = Word(kRamSampleRate);
    for (int b = 0; b < 3; ++b) {
        const float f = 140.0f * std::pow(8.0f, float(b));
        const float a = 3.1415927f * f / rate;
        // Both poles are real and equal, at (1 - a) / (1 + a), which makes each band broad. b0
        // equals (1 - a2) / 2, which gives unit gain at the peak.
        const float c = 1.0f / (1.0f + 2.0f * a + a * a);
        m_pState->b0[b] = 2.0f * a * c;
        m_pState->a1[b] = -2.0f * (1.0f - a * a) * c;
        m_pState->a2[b] = (1.0f - 2.0f * a + a * a) * c;
    }
}

void CFx091Dsp::SetSampleRate(float rate) {
    CQ7240FxDsp::SetSampleRate(rate);
    CalculateBpfCoeffs();
    // The update helpers read the rate from the shared word, not from the argument, so they run
    // after the base call.
    UpdateAttack(0);
    UpdateRelease(0);
    UpdateGainAdjust(0);
    // The constant is a per-sample decay at 48 kHz. At 96 kHz the exponent is 0.5, giving about
    // 0.99986, so the peak falls equally fast in real time.
    const float decay = float(std::pow(0.999725341796875, 48000.0 / double(rate)));
    for (float& d : m_pState->decay)
        d = decay;
}

float CFx091Dsp::GetSignalLevel(int index) {
    if (index < 0 || index >= kMeters)
        return 0.0f;
    // Only a request is stored here; CheckSignalLevel restarts the meter at the next block, so a
    // value spans the time between reads.
    m_abMeterReset[index] = true;
    return m_pState->meters[index];
}

void CFx091Dsp::CheckSignalLevel() {
    for (int m = 0; m < kMeters; ++m) {
        if (m_abMeterReset[m]) {
            m_abMeterReset[m] = false;
            m_pState->meters[m] = m < 6 ? 1.0f : 0.0f;
        }
    }
}

void CFx091Dsp::UpdateGainAdjust(int time) {
    // An amount of 0.5 is neutral. With 5 dB set, amount 0.6 and bipolar 1, the sum is 5 + 12.6 =
    // 17.6 dB. The clamp returns its bound exactly, so the -39 test below reliably selects true
    // silence.
    const float db = std::clamp(
        m_fGainAdjustDb + (Word(kRamDModAmt) * 126.0f - 63.0f) * Word(kRamDModBipolar), -39.0f, 24.0f);
    SetOwnTarget(0, db == -39.0f ? 0.0f : float(std::pow(10.0, double(db) * 0.05)), time, true);
}

// The coefficient covers 90% of a step in the attack time: 1.35 ms at 48 kHz is 64.8 samples,
// giving about 0.035.
void CFx091Dsp::UpdateAttack(int time) {
    All(time, m_pState->attack,
        float(1.0 - std::pow(0.1, 1000.0 / (double(Word(kRamSampleRate)) * double(m_fAttackMs)))));
}

// Stored negative, so that in Run a falling difference times this value is positive and passes the
// max with 0.
void CFx091Dsp::UpdateRelease(int time) {
    All(time, m_pState->release,
        -float(1.0 - std::pow(0.1, 1000.0 / (double(Word(kRamSampleRate)) * double(m_fReleaseMs)))));
}

void CFx091Dsp::OnCommonParameter(int index, int time) {
    if (index >= 16 && index <= 18)
        UpdateGainAdjust(time);
}

std::string CFx091Dsp::GetParameterLabel(int index) {
    return index == 17 ? "dB" : CQ7240FxAlgo::GetParameterLabel(index);
}

std::string CFx091Dsp::GetParameterDisplay(int index, float value) {
    if (index == 17)
        return FloatToString(value * 126.0f - 63.0f);
    return CQ7240FxAlgo::GetParameterDisplay(index, value);
}

float CFx091Dsp::OnOwnParameter(int index, float x, int time) {
    const float v = Value(index);
    State& s = *m_pState;
    switch (index) {
    case 32:
        All(time, s.invRatio, CTaper::PiecewiseLinear1Taper(v));
        break;
    case 33:
        All(time, s.threshold, std::pow(10.0f, v * 0.05f));
        break;
    case 34:
        m_fAttackMs = v;
        UpdateAttack(time);
        break;
    case 35:
        m_fReleaseMs = v;
        UpdateRelease(time);
        break;
    // Offsets scale the detector only, not the audio. At -20 dB a band must be ten times louder to
    // get the same gain reduction.
    case 36:
    case 37:
    case 38:
        AddEventFloat(time, &s.offset[index - 36], std::pow(10.0f, v * 0.05f));
        break;
    case 39:
        m_fGainAdjustDb = v;
        UpdateGainAdjust(time);
        break;
    default:
        break;
    }
    return x;
}

std::string CFx091Dsp::OwnDisplay(int index, float x) {
    const SQ7240FxParamSetting& p = m_pSettings[index - 32];
    const float v = p.min + x * (p.max - p.min);
    switch (index) {
    case 32:
        return RatioToString(CTaper::PiecewiseLinear1Taper(v));
    case 34:
    case 35:
        return TimeToString(v);
    case 39:
        return v <= -39.0f ? "-oo  " : FloatToString2_3S(v);
    default:
        return FloatToString2_2S(v);
    }
}

template <bool Accumulate> void CFx091Dsp::Run(float** in, float** out, int frames) {
    CheckSignalLevel();
    State& s = *m_pState;
    auto mix = [&](const float* h, float s1, float* o) {
        const float adjust = AdvanceOwn(0, true);
        for (int c = 0; c < 2; ++c) {
            const float t = std::clamp(h[c], -1.0f, 1.0f);
            float wet = 0.0f;
            for (int b = 0; b < 3; ++b) {
                const float y =
                    Flush(s.b0[b] * (t - s.x2[c][b]) - s.a1[b] * s.y1[c][b] - s.a2[b] * s.y2[c][b]);
                // The older input moves before the newer one is overwritten; swapping these lines
                // would lose a sample of history.
                s.x2[c][b] = s.x1[c][b];
                s.x1[c][b] = t;
                s.y2[c][b] = s.y1[c][b];
                s.y1[c][b] = y;
                const float d = std::fabs(y * s.offset[b]);
                float& detMeter = s.meters[6 + 3 * c + b];
                detMeter = std::max(detMeter, d);
                s.peak[c][b] = Flush(std::max(d, s.peak[c][b] * s.decay[b]));
                float& e = s.envelope[c][b];
                const float diff = s.peak[c][b] - e;
                // One of the two max terms is zero at a time: a positive difference uses attack, a
                // negative one release.
                e = Flush(
                    std::min(e + std::max(diff * s.attack[b], 0.0f) - std::max(diff * s.release[b], 0.0f),
                             s.ceiling[b]));
                float& g = s.gain[c][b];
                // Settles at invRatio + threshold * (1 - invRatio) / e, capped at 1. With
                // threshold 0.1, inverse ratio 0 and envelope 0.5 the gain becomes 0.2, bringing
                // the band to 0.1; at e equal to the threshold it is exactly 1.
                g = Flush(std::min(
                    g * (1.0f - e) + e * s.invRatio[b] + s.threshold[b] * (1.0f - s.invRatio[b]), 1.0f));
                float& gainMeter = s.meters[3 * c + b];
                gainMeter = std::min(gainMeter, g);
                const float band = y * g * adjust;
                float& outMeter = s.meters[12 + 3 * c + b];
                outMeter = std::max(outMeter, std::fabs(band));
                wet += band;
            }
            o[c] = wet * s1 + h[c] * (1.0f - s1);
        }
    };
    RunMixFrame<Accumulate>(in, out, frames, mix);
}

template void CFx091Dsp::Run<true>(float**, float**, int);
template void CFx091Dsp::Run<false>(float**, float**, int);
