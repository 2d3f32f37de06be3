// After the oscillators: the high-pass and low-pass filters with their limiter, the
// amplifier, the output mixer with master level and soft clipper, the external signal
// processor (fixed point), and the smoothers of the knob values.
#include "CVq40Dsp.h"

#include <algorithm>
#include <cmath>

namespace {

// Fixed-point code below holds 1.0 as 2^31 in 64-bit integers, which leaves headroom for sums. The
// largest value is one less and is used with both signs, so clamped values stay symmetric.
constexpr int64_t kOne = int64_t(1) << 31;
constexpr int64_t kMaxQ31 = kOne - 1;
constexpr float kFromQ31 = 1.0f / 2147483648.0f;

// (a × b) >> shift without overflow of the intermediate product.
inline int64_t mulShift(int64_t a, int64_t b, int shift) noexcept {
    // The shift rounds towards minus infinity: -1 times 1 shifted by 31 gives -1, not 0.
    return int64_t((__int128(a) * b) >> shift);
}

inline int64_t clampQ31(int64_t x) noexcept {
    return std::clamp(x, -kMaxQ31, kMaxQ31);
}

inline int64_t toQ31(float x) noexcept {
    // NaN is unequal to itself and becomes 0, because converting it to an integer is undefined. An
    // input of 1.0 gives 2^31, one above kMaxQ31.
    if (!(x == x))
        return 0;
    return int64_t(double(std::clamp(x, -1.0f, 1.0f)) * 2147483648.0);
}

} // namespace

// The limiter as the filters use it, once the tables exist.
static inline float limit(float u) noexcept {
    const float* table = CVq40Dsp::VELMAR35LimiterTBL;
    // The table holds a gain indexed by the size of u, so the curve is odd: u = 0.25 gives s = 128
    // and returns 0.25 * table[128]. Index i reaches 511, so entry 512 must exist. From a size of
    // 1 on, the result stays at 0.2335365 with the sign of u.
    const float s = 512.0f * std::fabs(u);
    if (s < 512.0f) {
        const int i = int(s);
        return u * (table[i] + (s - float(i)) * (table[i + 1] - table[i]));
    }
    return 0.2335365f * std::clamp(u, -1.0f, 1.0f);
}

float CVq40Dsp::Limiter35(float u) noexcept {
    // The static initialiser builds the tables once, on the first call. The filters call limit()
    // directly, so for them the tables must already be there.
    static const bool built = (BuildConstantTables(), true);
    (void)built;
    return limit(u);
}

void CVq40Dsp::CalcCoefAlways() noexcept {
    // With a constant target the value settles at target / 0.1493087, so targets must be stored
    // scaled down by that factor: 0.1493087 leads to 1.0. Many readers then subtract a fixed
    // offset such as 1.0 to get the knob value.
    for (int i = 0; i < kNumSmoothed; ++i)
        m_smooth[i] = m_smoothTarget[i] + 0.8506913f * m_smooth[i];
}

void CVq40Dsp::CalcCoef_1fs() noexcept {
    m_masterLevel = m_masterTarget + ((m_masterLevel * 1826845662) >> 31);
    m_wheel = m_wheelTarget + 0.8506913f * m_wheel;
    const float wheel = m_wheel - 0.6666f;
    for (int k = 0; k < m_numBlocks; ++k)
        for (int l = 0; l < 4; ++l)
            m_block[k]->outWheel[l] = wheel;
}

void CVq40Dsp::HPF35() noexcept {
    for (int k = 0; k < m_numBlocks; ++k) {
        VOICE_PARAM& b = *m_block[k];
        if (!BlockRunning(b))
            continue;
        const float in = b.filterIn[0];
        // Half the input step drives a high-pass: a constant input gives d = 0 and the state
        // decays. With a pole of 0.9, a step from 0 to 1 gives 0.95, then 0.855.
        const float d = 0.5f * (in - b.hpfPrevIn[0]);
        b.hpfPrevIn[0] = in;
        b.hpfS1[0] = b.hpfPole[0] * (b.hpfS1[0] + d) + d;
        // The feedback is the one computed on the previous sample, which lets the loop be solved
        // without iteration. Updating hpfFb before this line would change the resonance.
        const float y = limit(b.hpfS1[0] + b.hpfFb[0]);
        b.hpfOut[0] = y;
        const float t = b.hpfPeak[0] * y;
        const float e = t - b.hpfPrevT[0];
        b.hpfPrevT[0] = t;
        const float c = b.hpfFbCoef[0];
        // The limited output, scaled by the peak, passes a high-pass and then a low-pass with the
        // same coefficient, so the feedback is a band-pass.
        b.hpfFbHp[0] = c * (b.hpfFbHp[0] + e) + e;
        b.hpfFb[0] = c * (b.hpfFb[0] - b.hpfFbHp[0]) + b.hpfFbHp[0];
    }
}

void CVq40Dsp::LPF35() noexcept {
    for (int k = 0; k < m_numBlocks; ++k) {
        VOICE_PARAM& b = *m_block[k];
        if (!BlockRunning(b))
            continue;
        // Reads hpfOut, so HPF35 must run earlier in the same sample.
        const float in = 1.2848654f * b.hpfOut[0];
        const float a = b.lpfPole[0];
        b.lpfS1[0] = in + a * (b.lpfS1[0] - in);
        // The second pole takes the first pole's new value, not the old one. Here a is the share
        // of the old state that is kept, so a larger pole means a lower cutoff.
        b.lpfS2[0] = b.lpfS1[0] + a * (b.lpfS2[0] - b.lpfS1[0]);
        const float y = limit(b.lpfS2[0] + b.lpfFb[0]);
        b.lpfOut[0] = y;
        const float t = b.lpfPeak[0] * y;
        const float e = t - b.lpfPrevT[0];
        b.lpfPrevT[0] = t;
        const float c = b.lpfFbCoef[0];
        b.lpfFbHp[0] = c * (b.lpfFbHp[0] + e) + e;
        b.lpfFb[0] = c * (b.lpfFb[0] - b.lpfFbHp[0]) + b.lpfFbHp[0];
    }
}

void CVq40Dsp::VCA() noexcept {
    const bool update = m_counter64 == 0;
    for (int k = 0; k < m_numBlocks; ++k) {
        VOICE_PARAM& b = *m_block[k];
        if (!BlockRunning(b))
            continue;
        if (update) {
            // The patched gain is floored before the envelope is added, so a negative control
            // voltage cannot cancel the envelope. An envelope level of 0.5 with no patched gain
            // gives about 1500 * 0.18 = 270.
            const float target =
                1500.0f * (std::max(PatchValue(b, kVcaIniGainIn, 0, 0.0f), 1e-5f) + 0.36f * b.eg2Level[0]);
            // The step is one 64th of the gap, so 64 additions close it without an audible jump.
            m_vcaInc = (target - m_vcaGain) / 64.0f;
        }
        m_vcaGain += m_vcaInc;
        const float g = m_vcaGain;
        const float in = b.lpfOut[0];
        float v = 0.0f;
        // From 500 up the table is bypassed and the signal is only clipped. Below that, g = 270.25
        // reads entries 270 and 271, so the table needs an entry 500.
        if (g >= 500.0f) {
            v = std::clamp(in, -0.33333f, 0.33333f);
        } else if (g > 1e-5f) {
            const int i = std::min(int(g), 499);
            v = (fVcaTBL[i] + (g - float(i)) * (fVcaTBL[i + 1] - fVcaTBL[i])) * in;
        }
        // The factor is 0.5 / 127: velocity 127 gives a gain of 0.5 and velocity 0 gives silence.
        b.vcaOut[0] = v * float(b.velocity[0]) * 0.003937008f;
    }
}

void CVq40Dsp::MIXER() noexcept {
    // The smoothed level carries an offset of one full scale: kMaxQ31 means silence, twice that
    // means a gain of 1.
    const int64_t gain = m_masterLevel - kMaxQ31;
    int64_t sum = 0;
    for (int k = 0; k < m_numBlocks; ++k) {
        VOICE_PARAM& b = *m_block[k];
        if (!BlockRunning(b) || b.velocity[0] == 0)
            continue;
        const int64_t s = mulShift(gain, toQ31(b.vcaOut[0]), 31);
        // The output is the mean of this sample and the previous one, a gentle low-pass. The
        // history must be stored after it is read.
        b.outMix1[0] = float((s + b.mixPrev1) >> 1) * kFromQ31;
        b.mixPrev1 = s;
        const int64_t c = std::clamp<int64_t>((s * 1542076036) >> 28, -400862182, 400862182);
        b.outMix2[0] = float((c + b.mixPrev2) >> 1) * kFromQ31;
        b.mixPrev2 = c;
        sum += s;
    }
    // The gain of about 1.3333 makes sums beyond roughly 0.75 of full scale reach the clamp.
    const int64_t d = clampQ31(mulShift(std::clamp(sum, -(kOne << 2), kOne << 2), 1431641448, 30));
    const int64_t y = ((d * 0x5FFFFFFF) >> 30) - ((d * ((d * d) >> 31)) >> 30);
    m_mixOutFixed = y;
    m_mixOut = float(y) * kFromQ31;

    // With neither input connected, m_analogMixer keeps its last value.
    if (m_mixerIn1 || m_mixerIn2) {
        const float in = (m_mixerIn1 ? *m_mixerIn1 : 0.0f) + (m_mixerIn2 ? *m_mixerIn2 : 0.0f);
        m_analogMixer = std::clamp(in, -1.0f, 1.0f);
    }
}

void CVq40Dsp::ESP() noexcept {
    VOICE_PARAM& b = *m_block[0];
    // Without a patched input the state is cleared once, on the first call after running, and
    // later calls return at once. Clearing keeps old filter and envelope contents from sounding
    // when a cable is plugged in again.
    if (!b.patch[kEspSigIn]) {
        if (m_espRunning) {
            m_espPrevY = m_espH = m_espQ = m_espEnv = 0;
            m_espPrevU1 = m_espH1 = m_espPrevU2 = m_espH2 = 0;
            std::fill(std::begin(m_espL), std::end(m_espL), 0);
            m_espPrevL4 = m_espM = m_espF1 = m_espF2 = 0;
            m_espGateOn = false;
            b.outEspAmp[0] = b.outEspBand[0] = b.outEspFv[0] = b.outEspEnv[0] = 0.0f;
            b.outEspGate[0] = 0.3602f;
            m_led[2] = m_led[3] = 0;
            m_espRunning = false;
        }
        return;
    }
    m_espRunning = true;
    if (m_counter64 == 0)
        for (int i = 0; i < kNumEsp; ++i)
            m_espValue[i] = m_espTarget[i] + mulShift(m_espValue[i], 1826845662, 31);
    m_led[2] = m_led[3] = 0;

    // Pre-amplifier, DC blocker and the pre-amplifier's low-pass.
    const int64_t x = toQ31(PatchValue(b, kEspSigIn, 0, 0.0f));
    const int64_t floor = toQ31(b.noiseFloor[0]);
    // The level is a gain with 18 fractional bits, so it can exceed 1. The clamp keeps the boosted
    // sum in range for the filters that follow.
    const int64_t a = clampQ31(floor + mulShift(m_espValue[kEspLevelA] - ((1 << 18) - 1), x, 18));
    const int64_t y = mulShift(a, m_espDcB0, 31);
    m_espH = y - m_espPrevY + mulShift(m_espDcP, m_espH, 31);
    m_espPrevY = y;
    m_espQ = clampQ31(m_espH + mulShift(m_espQ - m_espH, m_espValue[kEspLevelB] - kMaxQ31, 31));
    const int64_t s = m_espQ;
    b.outEspAmp[0] = float(mulShift(s, 234810710, 31)) * kFromQ31;

    // Envelope follower and gate.
    const int64_t r = std::max<int64_t>(s, 0);
    // Only the positive half of the signal is followed. The attack coefficient applies while the
    // input is above the envelope, the release coefficient otherwise.
    m_espEnv = r + mulShift(m_espEnv - r, r > m_espEnv ? m_espAttack : m_espRelease, 31);
    // The envelope is doubled and clamped, then halved for the output: 0.7 becomes 1.4, is clamped
    // to 1 and leaves as 0.5. The first LED lights from an envelope of 0.4.
    const int64_t e2 = clampQ31(2 * m_espEnv);
    b.outEspEnv[0] = float(e2 >> 1) * kFromQ31;
    if (e2 >= 0x66666666)
        m_led[2] = 1;
    const int64_t theta = m_espValue[kEspThreshold];
    // The on and off levels lie 202374682 apart, about 0.094 of full scale. Between them the gate
    // keeps its state, so ripple on the envelope does not make it chatter.
    if (!m_espGateOn && e2 >= theta - 2046265586)
        m_espGateOn = true;
    else if (m_espGateOn && e2 <= theta - 2248640268LL)
        m_espGateOn = false;
    b.outEspGate[0] = m_espGateOn ? 0.0f : 0.3602f;
    if (m_espGateOn)
        m_led[3] = 1;

    // Band-pass: two high-pass stages, four low-pass stages.
    const int64_t v = mulShift(s, 1278264085, 31);
    const int64_t lowCut = m_espValue[kEspLowCut];
    const int64_t lambda = lowCut - kMaxQ31;
    // Half of lowCut equals (1 + lambda) / 2, which gives each high-pass stage unity gain at the
    // top of the band.
    const int64_t inGain = lowCut >> 1;
    const int64_t u1 = mulShift(v, inGain, 31);
    m_espH1 = u1 - m_espPrevU1 + mulShift(lambda, m_espH1, 31);
    m_espPrevU1 = u1;
    const int64_t u2 = mulShift(m_espH1, inGain, 31);
    m_espH2 = u2 - m_espPrevU2 + mulShift(lambda, m_espH2, 31);
    m_espPrevU2 = u2;
    const int64_t mu = m_espValue[kEspHighCut1] - kMaxQ31;
    int64_t in = m_espH2;
    for (int64_t& l : m_espL) {
        l = in + mulShift(l - in, mu, 31);
        in = l;
    }
    const int64_t l4 = m_espL[3];
    b.outEspBand[0] = float(mulShift(l4, 456551587, 31)) * kFromQ31;

    // Frequency-to-voltage: a fixed-length pulse per half period, averaged.
    int64_t z = mulShift(l4, 2047999999, 11);
    // The gain of about a million turns the band signal into a near square wave. Masking the low
    // 20 bits drops very small positive values: l4 = 1 gives 999999 and becomes 0.
    z = clampQ31(z & ~int64_t(0xFFFFF));
    const bool crossing = (z < 0 && m_espPrevL4 > 0) || (z > 0 && m_espPrevL4 < 0);
    const int64_t start = crossing ? 0 : m_espM;
    // Each zero crossing restarts the ramp from 0 towards plus or minus full scale. The pulse
    // stays high until the ramp passes about 0.69, so its length does not depend on pitch, and
    // more crossings raise the average.
    m_espM = z + mulShift(start - z, m_espMono, 31);
    m_espPrevL4 = l4;
    const int64_t pulse = (m_espM < 0 ? -m_espM : m_espM) < 0x5851EB85 ? kMaxQ31 : 0;
    const int64_t rho = m_espValue[kEspHighCut2] - kMaxQ31;
    m_espF1 = pulse + mulShift(m_espF1 - pulse, rho, 31);
    m_espF2 = m_espF1 + mulShift(m_espF2 - m_espF1, rho, 31);
    b.outEspFv[0] = float(mulShift(m_espF2, m_espValue[kEspCvAdjust] - kMaxQ31, 31)) * kFromQ31;
}
