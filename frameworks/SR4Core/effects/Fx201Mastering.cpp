/*
 * Limits a stereo signal with one gain shared by both channels. Each frame's peak joins a sliding
 * window whose maximum sets a target gain; release and a 65-tap average smooth it, and the product
 * is applied to audio delayed by 64 frames. Split cuts long blocks into parts that fit the gain
 * history, and Run carries the last 64 gains over to the next part. Ring, window and frame counter
 * advance together, so Reset clears the signal memories as a set.
 */
#include "effects/Fx201Mastering.h"

#include <cmath>
#include <cstring>

using namespace Q7240;

namespace {

const SQ7240FxParamSetting kParams[3] = {
    {"Threshold", "dB", -30.0f, 0.0f, 0.0f, 0},
    {"Output Ceiling", "dB", -30.0f, 0.0f, 0.0f, 0},
    {"Release", "ms", 0.01f, 1000.0f, 1.0f, 0},
};

// The taps sum to about 0.998, so a constant gain passes almost unchanged and the average can't
// exceed the largest gain it covers.
constexpr float kTapValues[CFx201Dsp::kTaps] = {
    6.860723e-05f, 0.0f,          0.0f,         0.0f,         0.001684311f, 0.0002738076f, 0.0006137428f,
    0.001085334f,  0.005229383f,  0.00240525f,  0.00324162f,  0.004185848f, 0.01019594f,   0.006362774f,
    0.007575758f,  0.008857348f,  0.01587245f,  0.01157941f,  0.01299523f,  0.01443058f,   0.02144568f,
    0.0173078f,    0.01872362f,   0.02010709f,  0.02611718f,  0.02272727f,  0.02394026f,   0.02507365f,
    0.0292177f,    0.02706141f,   0.02789778f,  0.02861872f,  0.03030303f,  0.02968929f,   0.03002922f,
    0.03023442f,   0.0292177f,    0.03023442f,  0.03002922f,  0.02968929f,  0.02611718f,   0.02861872f,
    0.02789778f,   0.02706141f,   0.02144568f,  0.02507365f,  0.02394026f,  0.02272727f,   0.01587245f,
    0.02010709f,   0.01872362f,   0.0173078f,   0.01019594f,  0.01443058f,  0.01299523f,   0.01157941f,
    0.005229383f,  0.008857348f,  0.007575758f, 0.006362774f, 0.001684311f, 0.004185848f,  0.00324162f,
    0.00240525f,   6.860723e-05f,
};

// Each tap repeated over four lanes; the last twelve entries pad the table.
struct FirTable {
    // 65 taps in four lanes fill 260 entries, and twelve zeros bring the total to 17 groups of 16.
    float values[272] = {};
    constexpr FirTable() {
        for (int k = 0; k < CFx201Dsp::kTaps; ++k)
            for (int lane = 0; lane < 4; ++lane)
                values[4 * k + lane] = kTapValues[k];
    }
};
constexpr FirTable kFir;

} // namespace

const float CFx201Dsp::sm_afGainFIRCoeff[272] = {
#define R4(i) kFir.values[i], kFir.values[i + 1], kFir.values[i + 2], kFir.values[i + 3]
#define R16(i) R4(i), R4(i + 4), R4(i + 8), R4(i + 12)
    R16(0),   R16(16),  R16(32),  R16(48),  R16(64),  R16(80),  R16(96),  R16(112), R16(128),
    R16(144), R16(160), R16(176), R16(192), R16(208), R16(224), R16(240), R16(256),
#undef R16
#undef R4
};

CFx201Dsp::CFx201Dsp(void* ram, int capacity)
    : CQ7240FxAlgo(ram, capacity, kParams, 3, CQ7240FxDsp::sm_mInitRamCommon[kRamTarget + 1].f) {
    BindState();
    InitParameters();
}

void CFx201Dsp::BindState() {
    static_assert(sizeof(State) <= kRingOffset, "state must fit before the ring");
    m_pState = reinterpret_cast<State*>(m_pRam->work);
    // Both pointers are stored inside State, so wiping State loses them until this runs again.
    m_pState->ring = reinterpret_cast<float*>(m_pRam->work + kRingOffset);
    m_pState->history = reinterpret_cast<float*>(m_pRam->work + kHistoryOffset);
}

void CFx201Dsp::InitParameters() {
    m_fReleaseMs = 1.0f;
    m_bMeterReset = false;
}

void CFx201Dsp::OnFxChanged() {
    CQ7240FxDsp::OnFxChanged();
    State& s = *m_pState;
    std::memset(&s, 0, sizeof s);
    s.meter = 1.0f;
    // Sixty-four slots, matching the frames cleared in Reset and the 64 earlier gains used by the
    // averaging filter.
    s.mask = 63;
    BindState();
    Reset();
}

void CFx201Dsp::Reset() {
    CQ7240FxDsp::Reset();
    BindState();
    State& s = *m_pState;
    std::memset(s.ring, 0, 64 * 2 * sizeof(float));
    // Covers the 64 carried gains and one full block behind them.
    std::memset(s.history, 0, (64 + kMaxBlock) * sizeof(float));
    std::memset(s.window, 0, sizeof s.window);
    s.gain = 0.0f;
}

void CFx201Dsp::UpdateRelease(int time) {
    // After the release time a tenth of the distance to the target remains: 1 ms at 48 kHz is 48
    // samples, giving a decay of about 0.953.
    AddEventFloat(time, &m_pState->releaseDecay,
                  float(std::pow(0.1, 1000.0 / (double(m_fReleaseMs) * double(Word(kRamSampleRate))))));
}

void CFx201Dsp::SetSampleRate(float rate) {
    CQ7240FxDsp::SetSampleRate(rate);
    UpdateRelease(0);
}

float CFx201Dsp::GetSignalLevel(int channel) {
    if (channel != 0)
        return 0.0f;
    m_bMeterReset = true;
    return m_pState->meter;
}

float CFx201Dsp::OnOwnParameter(int index, float x, int time) {
    const float v = Value(index);
    State& s = *m_pState;
    if (index == 32) {
        for (float& t : s.threshold)
            AddEventFloat(time, &t, std::pow(10.0f, v * 0.05f));
    } else if (index == 33) {
        // The extra factor holds a 0 dB ceiling just under full scale.
        for (float& c : s.ceiling)
            AddEventFloat(time, &c, std::pow(10.0f, v * 0.05f) * 0.9999999f);
    } else if (index == 34) {
        m_fReleaseMs = v;
        UpdateRelease(time);
    }
    return x;
}

std::string CFx201Dsp::OwnDisplay(int index, float x) {
    const SQ7240FxParamSetting& p = m_pSettings[index - 32];
    const float v = p.min + x * (p.max - p.min);
    if (index == 34)
        return v == 1000.0f ? "1000.0" : TimeToString(v);
    return FloatToString2_2S(v);
}

template <bool Accumulate> void CFx201Dsp::Split(float** in, float** out, int frames) {
    // The gain history holds one block of up to kMaxBlock frames: longer blocks run in parts.
    for (int done = 0; done < frames; done += kMaxBlock) {
        const int n = std::min(kMaxBlock, frames - done);
        float* partIn[2] = {in[0] + done, in[1] + done};
        float* partOut[2] = {out[0] + done, out[1] + done};
        Run<Accumulate>(partIn, partOut, n);
        // Events are timed from the start of the host block; later parts see them shifted.
        if (done == 0 && frames > kMaxBlock)
            for (int i = m_iEventRead; i < m_iEventCount; ++i)
                m_pEvents[i].time -= kMaxBlock;
    }
}

template <bool Accumulate> void CFx201Dsp::Run(float** in, float** out, int frames) {
    State& s = *m_pState;
    if (m_bMeterReset) {
        m_bMeterReset = false;
        s.meter = 1.0f;
    }
    float* history = s.history;
    float* ring = s.ring;
    int i = 0;
    auto mix = [&](const float* h, float s1, float* o) {
        // Detection and the delayed wet path use the clamped input, while the dry part of the mix
        // keeps the original.
        const float t[2] = {std::clamp(h[0], -1.0f, 1.0f), std::clamp(h[1], -1.0f, 1.0f)};
        const float u = std::max(std::fabs(t[0]), std::fabs(t[1]));
        float v = u;
        // The scan runs before the slot is overwritten, so it still includes the frame that is
        // about to leave the ring.
        for (float w : s.window)
            v = std::max(v, w);
        const uint32_t slot = s.counter & s.mask;
        s.window[slot] = u;
        // Signals below the threshold are raised as well: at threshold 0.5 a quiet input gets gain
        // 2, and a peak of 0.8 gets 1.25, which brings it to 1. With silence the threshold alone
        // keeps the divisor above zero.
        const float target = 1.0f / std::max(v, s.threshold[0]);
        // A lower target is taken at once, a higher one approached gradually: from gain 1 towards
        // 2 with decay 0.9 the next value is 1.1.
        s.gain = Flush(std::min(target, target + (s.gain - target) * s.releaseDecay));
        history[i + 64] = s.gain;
        float smoothed = 0.0f;
        // Spans the current gain and the 64 before it, so a peak's lowered gain has filled the
        // whole span when the delayed peak comes out. The stride of 4 picks one lane.
        for (int k = 0; k < kTaps; ++k)
            smoothed += sm_afGainFIRCoeff[4 * k] * history[i + k];
        // The meter starts at 1 and only falls, so gains above unity don't show.
        s.meter = std::min(s.meter, smoothed);
        for (int c = 0; c < 2; ++c) {
            // Reading before writing the same slot yields the sample from 64 frames ago.
            const float delayed = ring[slot * 2 + uint32_t(c)];
            ring[slot * 2 + uint32_t(c)] = t[c];
            // The clamp catches what the averaged gain lets through, and the ceiling then scales
            // the full-scale result.
            const float wet = std::clamp(delayed * smoothed, -1.0f, 1.0f) * s.ceiling[0];
            o[c] = wet * s1 + h[c] * (1.0f - s1);
        }
        ++s.counter;
        ++i;
    };
    RunMixFrame<Accumulate, true>(in, out, frames, mix);
    // Moves the newest 64 gains to the front for the next call. The ranges overlap when frames is
    // below 64, hence memmove.
    std::memmove(history, history + frames, 64 * sizeof(float));
}

template void CFx201Dsp::Split<true>(float**, float**, int);
template void CFx201Dsp::Split<false>(float**, float**, int);
