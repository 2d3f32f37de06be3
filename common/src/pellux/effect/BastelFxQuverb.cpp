/*
 * Keeps every delay line in one float block, addressed by a base offset, a mask and the single
 * write index c_. Parameters pass through update_ into target_, and Process glides value_ toward
 * target_ on every frame it runs. Reset has to acquire the block first; without one Process
 * returns and leaves the input untouched. Within a frame, signals move from line to line in a
 * fixed order, while diffuser_ and feedback_ carry results into the next frame.
 */
#include "pellux/effect/BastelFxQuverb.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmar::pellux::effect::QuverbImpl {

namespace {
// These index params_, so their order has to match kDefaults and the numbers in kColumns.
enum {
    kType, kRolloffP, kPreDelayP, kReverbTime, kDampingP, kGainP, kDryWet, kInputTrim, kEq1Enable, kEq1Cutoff,
    kEq1Q, kEq1Gain, kEq2Enable, kEq2Cutoff, kEq2Q, kEq2Gain, kDiffusion1, kDiffusion2, kSize, kDiffusion,
    kCrossover, kModRate, kModDepthP
};
constexpr int kDefaults[23] = {3, 32, 0, 64, 32, 24, 127, 100, 0, 10, 10, 0, 0, 250, 10, 0, 90, 78, 100, 88, 16, 50, 60};
// Parameters 1, 2, 4, 5 and 7..22 of each variation.
constexpr int kColumns[20] = {1, 2, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
constexpr int kVariations[3][20] = {
    {77, 6, 30, -35, 100, 1, 54, 20, 16, 1, 250, 19, 18, 26, 68, 64, 19, 106, 1, 0},
    {79, 16, 21, -21, 100, 1, 258, 12, -69, 1, 176, 5, -72, 54, 54, 84, 70, 109, 1, 0},
    {44, 96, 27, 33, 100, 1, 258, 12, -67, 0, 176, 5, 0, 100, 100, 100, 100, 45, 1, 0}};
// Delays in frames at size 100. Process numbers them from 27, so tap 33 is the seventh entry,
// 394.14 frames. The longest, 6614 frames, fits a line of 8192.
constexpr float kTapFactors[20] = {1923.86243f, 3674.0813f, 6614.08105f, 6263.11865f, 5511.58105f,
                                   4673.68115f, 394.143738f, 522.768738f, 4407.24365f, 5374.6875f,
                                   2957.4563f,  3960.7312f, 2949.1875f,  3128.34375f, 1579.33118f,
                                   179.15625f,  2834.34375f, 1820.0437f, 277.462494f, 496.125f};
// Line offsets in the block and their masks.
constexpr unsigned kPre = 0, kDiff[4] = {4096, 5120, 6144, 7168}, kA = 8192, kB = 16384, kX0 = 24576, kX1 = 32768,
                   kP = 40960, kQ = 49152, kS = 57344, kU = 65536;
// In frames; each must stay below 1024, the size of a diffuser line.
constexpr unsigned kDiffLength[4] = {411, 561, 159, 210};
} // namespace

// Steps of 20 Hz, then 50 Hz, then 100 Hz, meeting at 1000 and 10000 Hz: 16 gives 320 Hz, 54 gives
// 1200 Hz and 250 gives 12000 Hz.
float BastelFxQuverb::Frequency(int x) noexcept {
    if (x < 50) return 20.0f * float(x);
    if (x < 230) return 1000.0f + 50.0f * float(x - 50);
    if (x < 330) return 10000.0f + 100.0f * float(x - 230);
    return 20000.0f;
}

// Type 0 keeps kDefaults, while 1 to 3 select a row of kVariations. Copying the targets into
// value_ makes the first frame start on its settings instead of gliding up from zero.
BastelFxQuverb::BastelFxQuverb(int variation, SharedDelayMemory& memory) noexcept : memory_(memory) {
    memory_.Reserve(kMemoryFloats * sizeof(float));
    std::copy(std::begin(kDefaults), std::end(kDefaults), params_);
    params_[kType] = variation % 4;
    update_();
    std::copy(std::begin(target_), std::end(target_), value_);
}

int BastelFxQuverb::SetParameter(int id, int value) noexcept {
    int stored;
    if (id == 2) stored = params_[kReverbTime] = value % 128;
    else if (id == 3) stored = params_[kDryWet] = value % 128;
    else return value;
    update_();
    return stored;
}

void BastelFxQuverb::update_() noexcept {
    int p[kParameterCount];
    std::copy(std::begin(params_), std::end(params_), p);
    if (p[kType] != 0) {
        // The row overwrites the local copy only. Type, reverb time and dry/wet are not among its
        // columns, so the user's settings survive.
        for (int i = 0; i < 20; ++i) p[kColumns[i]] = kVariations[p[kType] - 1][i];
    }
    float* t = target_;
    const float h = float(p[kSize]) / 100.0f;
    const float g = float(p[kDryWet]) / 127.0f;
    t[kDry] = 1.0f;
    t[kWetGain] = (g * g + g) / 2.0f;
    t[kTrim] = float(p[kInputTrim]) * 0.01f;
    t[kRolloff] = float(p[kRolloffP]) * 0.01f;
    auto eq = [&](int enable, int cutoff, int q, int gain, int at) {
        dsp::Biquad b;
        // Gain and Q are stored in tenths: 16 and 20 mean 1.6 dB and a Q of 2.0.
        if (p[enable] == 1 && p[gain] != 0) b = dsp::Bell(Frequency(p[cutoff]), p[gain] * 0.1, p[q] * 0.1);
        t[at] = b.a1, t[at + 1] = b.a2, t[at + 2] = b.b0, t[at + 3] = b.b1, t[at + 4] = b.b2;
    };
    eq(kEq1Enable, kEq1Cutoff, kEq1Q, kEq1Gain, kEq1);
    eq(kEq2Enable, kEq2Cutoff, kEq2Q, kEq2Gain, kEq2);
    const int pre = p[kPreDelayP];
    t[kPreDelay] = float(pre < 100 ? pre : 100 + 10 * (pre - 100)) * 44100.0f / 1000.0f;
    t[kDamping] = float(p[kDampingP]) * 0.99f * 0.01f;
    // The exponents lift the middle of the range. Time 64 gives u = 0.504 for type 1, 0.836 for
    // type 2 and 0.660 for type 3; u runs from 0.01 to 0.99.
    float tt = float(p[kReverbTime]) / 127.0f;
    if (p[kType] == 3) tt = std::pow(tt, 0.6f);
    else if (p[kType] == 2) tt = std::pow(tt, 0.25f);
    const float u = tt * 0.98f + 0.01f;
    t[kDecay] = u;
    const float n = std::tan(std::numbers::pi_v<float> * Frequency(p[kCrossover]) / 44100.0f);
    float b = std::pow(10.0f, float(p[kGainP]) * 0.1f / 20.0f);
    // The shelf passes u * b at the lowest frequencies and u at the highest. The cap holds the low
    // end at 0.99, so a bass boost cannot make the tank grow; at time 127, u is already 0.99 and b
    // falls to 1.
    if (u * b > 0.99f) b = 0.99f / u;
    if (b >= 1.0f) {
        t[kShelfA1] = -(1.0f - n) / (1.0f + n);
        t[kShelfB0] = u * (1.0f + b * n) / (1.0f + n);
        t[kShelfB1] = -u * (1.0f - b * n) / (1.0f + n);
    } else {
        const float e = n / b;
        t[kShelfA1] = -(1.0f - e) / (1.0f + e);
        t[kShelfB0] = u * (1.0f + n) / (1.0f + e);
        t[kShelfB1] = -u * (1.0f - n) / (1.0f + e);
    }
    // The diffusion percentages become all-pass coefficients, with 100 giving -0.8. A magnitude
    // below 1 is what keeps such a stage stable.
    t[kG1] = -0.8f * float(p[kDiffusion1]) / 100.0f;
    t[kG2] = -0.8f * float(p[kDiffusion2]) / 100.0f;
    t[kG3] = -0.8f * float(p[kDiffusion]) / 100.0f;
    t[kModDepth] = float(p[kModDepthP]) * 0.01f * 20.0f * 0.91875f;
    t[kLengthA] = float(int(995.925f * h - 0.015625f));
    t[kLengthB] = float(int(1345.0499f * h - 0.015625f));
    for (int i = 0; i < 20; ++i) t[kTaps + i] = h * kTapFactors[i];
    const int rate = p[kModRate];
    const double hz = rate < 100 ? rate * 0.02 : 2.0 + (rate - 50) * 0.05;
    // 97391.5487 is 2^32 / 44100, so the 32-bit phase turns once per period: rate 50 is 1 Hz, an
    // increment of 97391.
    modIncrement_ = int32_t(hz * 97391.5487);
}

// Evaluates the first-order shelf at z = 1, which comes to u * b of update_ after its cap.
float BastelFxQuverb::shelfGainAtDc() const noexcept {
    return (target_[kShelfB0] + target_[kShelfB1]) / (1.0f + target_[kShelfA1]);
}

// Settings jump to their targets and the filter histories clear. c_ may run on, since a circular
// line can start at any index.
void BastelFxQuverb::Reset() noexcept {
    memory32_ = memory_.Acquire(kMemoryFloats);
    std::copy(std::begin(target_), std::end(target_), value_);
    eq1_ = eq2_ = {};
    rolloff_ = 0.0f;
    std::fill(std::begin(diffuser_), std::end(diffuser_), 0.0f);
    for (int i = 0; i < 2; ++i) damp_[i] = shelfIn_[i] = shelfOut_[i] = feedback_[i] = 0.0f;
    modPhase_ = 0;
}

void BastelFxQuverb::Process(float** stereo, unsigned frames) noexcept {
    const float k = dsp::GlideCoefficient(immediate);
    const float* v = value_;
    for (unsigned n = 0; n < frames; ++n) {
        scanEvents(n); // a sequence start takes a fresh block
        float* m = memory32_;
        if (!m) return;
        for (int j = 0; j < kCount; ++j) dsp::Glide(value_[j], target_[j], k);
        const float l = stereo[0][n], r = stereo[1][n];
        // Loud enough input restarts the one-second count. The silent branch also skips ++c_, so
        // the lines stand still until input returns.
        if (std::abs(l) + std::abs(r) > 1e-10f) countdown_ = 44100;
        else if (countdown_ < 1) {
            stereo[0][n] = stereo[1][n] = 0.0f;
            continue;
        }
        // Drops the fraction of the delay. The unsigned subtraction may wrap below zero, and the
        // mask folds it back into the line, which needs power-of-two lengths.
        auto at = [&](unsigned base, unsigned mask, float delay) -> float& { return m[base + ((c_ - unsigned(delay)) & mask)]; };
        auto tap = [&](unsigned base, int i) { return at(base, 8191, v[kTaps + i - 27]); };

        float x = (l + r) * v[kTrim] * 0.5f;
        x = eq1_.run(x, {v[kEq1 + 2], v[kEq1 + 3], v[kEq1 + 4], v[kEq1], v[kEq1 + 1]});
        x = eq2_.run(x, {v[kEq2 + 2], v[kEq2 + 3], v[kEq2 + 4], v[kEq2], v[kEq2 + 1]});
        rolloff_ = dsp::Quiet(x * v[kRolloff] + rolloff_ * (1.0f - v[kRolloff]));
        m[kPre + (c_ & 4095)] = rolloff_;
        const float pOut = at(kPre, 4095, v[kPreDelay]);

        // Four series diffusers; 2 to 4 take the previous frame's output of the one before.
        auto diffuse = [&](int i, float in, float g) {
            // An all-pass stage: the old sample is read before w is written, and the output
            // subtracts the same share g that was fed back.
            const float delayed = at(kDiff[i], 1023, float(kDiffLength[i]));
            const float w = in + g * delayed;
            m[kDiff[i] + (c_ & 1023)] = w;
            return delayed - g * w;
        };
        const float d1 = diffuse(0, pOut, v[kG1]);
        const float d2 = diffuse(1, diffuser_[0], v[kG1]);
        const float d3 = diffuse(2, diffuser_[1], v[kG2]);
        const float e = diffuse(3, diffuser_[2], v[kG2]);
        // Saved only after all four calls, otherwise the stages would take this frame's values.
        diffuser_[0] = d1, diffuser_[1] = d2, diffuser_[2] = d3;

        modPhase_ = dsp::WrapAdd(modPhase_, modIncrement_);
        // The second phase lags by 1 << 30, a quarter turn, so the two tank delays do not swing
        // together.
        const float ya = dsp::PhaseToUnit(modPhase_), yb = dsp::PhaseToUnit(dsp::WrapSub(modPhase_, 1 << 30));
        const float da = v[kLengthA] + 2.0f * v[kModDepth] * (ya * std::abs(ya) - ya);
        const float db = v[kLengthB] + 2.0f * v[kModDepth] * (yb * std::abs(yb) - yb);
        // Here the halves cross: each is fed by what the other gave back in the previous frame.
        const float ins[2] = {e + feedback_[1], e + feedback_[0]};
        const unsigned lines[2] = {kA, kB}, outs[2] = {kP, kQ}, seconds[2] = {kX0, kX1}, taps[2] = {kS, kU};
        const float delays[2] = {da, db};
        for (int half = 0; half < 2; ++half) {
            const float d = std::max(delays[half], 0.0f);
            const unsigned whole = unsigned(d);
            const float f = d - float(whole);
            const unsigned base = lines[half];
            // Interpolates between two neighbouring samples, so a moving delay glides instead of
            // stepping by whole frames.
            const float read = m[base + ((c_ - whole) & 8191)] * (1.0f - f) + m[base + ((c_ - whole - 1) & 8191)] * f;
            const float w = ins[half] + v[kG3] * read;
            m[base + (c_ & 8191)] = w;
            m[outs[half] + (c_ & 8191)] = read - v[kG3] * w;
            damp_[half] = dsp::Quiet(v[kDamping] * damp_[half] + (1.0f - v[kDamping]) * tap(outs[half], 31 + half));
            const float s = dsp::Quiet(v[kShelfB0] * damp_[half] + v[kShelfB1] * shelfIn_[half] - v[kShelfA1] * shelfOut_[half]);
            shelfIn_[half] = damp_[half];
            shelfOut_[half] = s;
            m[seconds[half] + (c_ & 8191)] = s;
            // Relays the shelved signal, delayed once more, into a further line that serves only
            // the output taps.
            m[taps[half] + (c_ & 8191)] = tap(seconds[half], 27 + half);
        }
        // Left takes four taps from the second half and three from the first; right mirrors this
        // with other delays. The mono input thus becomes two differing outputs.
        const float wl = tap(kQ, 33) + tap(kQ, 35) + tap(kP, 39) - tap(kX1, 43) - tap(kX0, 45) + tap(kU, 37) - tap(kS, 41);
        const float wr = tap(kP, 34) + tap(kP, 36) + tap(kQ, 40) - tap(kX0, 44) - tap(kX1, 46) + tap(kS, 38) - tap(kU, 42);
        if (std::abs(wl) + std::abs(wr) > 1e-10f) countdown_ = 44100;
        stereo[0][n] = l * v[kDry] + 0.6f * v[kWetGain] * wl;
        stereo[1][n] = r * v[kDry] + 0.6f * v[kWetGain] * wr;
        --countdown_;
        // The shelf already holds u, so a pass through one half meets it twice: with u = 0.66
        // about 0.435 remains above the crossover, before damping.
        feedback_[0] = v[kDecay] * tap(kX0, 31);
        feedback_[1] = v[kDecay] * tap(kX1, 32);
        ++c_;
    }
}

} // namespace velmar::pellux::effect::QuverbImpl
