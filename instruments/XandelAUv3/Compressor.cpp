/*
 * Scales both channels by one gain that is worked out anew for every frame. setParameter turns raw
 * values from 0 to 1 into detector coefficients and into targets for ratio, threshold and make-up,
 * and smooth_ moves the working values towards those targets while process runs. process follows
 * the peaks of the averaged detector pair, converts the envelope to a logarithmic level, derives
 * the reduction around the knee and looks up the gain. reset clears the detector and gain state
 * but leaves settings and smoothed values in place.
 */
#include "XandelAUv3/Compressor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <sstream>

namespace velmar::sorvik::plugin::xandel {

namespace {

template <size_t N, typename F> std::array<float, N> makeTable(F entry) {
    std::array<float, N> table{};
    for (size_t i = 0; i < N; ++i)
        table[i] = float(entry(double(i)));
    return table;
}

constexpr Compressor::ParamDesc kDescriptions[Compressor::kNumParameters] = {
    {1, "Attack", 0.0f, 1.0f, 99.5037f}, {1, "Release", 0.0f, 1.0f, 128.962006f},
    {1, "Ratio", 0.0f, 1.0f, 210.0f},    {1, "Threshold", 0.0f, 1.0f, 1000.0f},
    {1, "Make Up", 0.0f, 1.0f, 500.0f},  {1, "Filter Cutoff", 0.0f, 1.0f, 500.0f},
};

// Two straight lines that meet at 0.5, where both give 5, so the ratio has no jump: 0 gives 1 and
// 1 gives 20.
float ratioOf(float v) {
    return v <= 0.5f ? 1.0f + 8.0f * v : 30.0f * v - 10.0f;
}

} // namespace

const std::array<float, 8193> mDecibelLogTable =
    makeTable<8193>([](double i) { return 10.0 * std::log10(1.0 + i / 8191.0); });
const std::array<float, 8459> mDecibelExpTable =
    makeTable<8459>([](double i) { return std::pow(10.0, -8.0 * i / 8191.0); });

const Compressor::Consts Compressor::mInitConsts{};
const Compressor::Data Compressor::mInitData{};

Compressor::Compressor() {
    reset();
}

void Compressor::reset() noexcept {
    // Gain must restart at 1, since process multiplies the first frame by the stored gain before
    // it computes a new one.
    data_.gain = 1.0f;
    data_.envelope = 0.0f;
    data_.peak = 0.0f;
    data_.detectorInput = data_.detectorOutput = 0.0f;
}

float Compressor::coefficientOf_(float ms) noexcept {
    const float offset = mInitConsts.timeOffset;
    // Above the offset the result is the share of the remaining distance covered per frame: 10 ms
    // gives 1 - 2^(-0.0753 / 9.545), about 0.0055. The first branch also keeps the divisor from
    // being zero or negative.
    return ms <= offset ? 0.01f : 1.0f - std::exp2(-0.075327165f / (ms - offset));
}

float Compressor::cutoffHz() const noexcept {
    return consts_.cutoffMinimum +
           (consts_.cutoffMaximum - consts_.cutoffMinimum) * data_.cutoffRaw * data_.cutoffRaw;
}

void Compressor::setParameter(int index, float v) noexcept {
    Data& d = data_;
    switch (index) {
    case 0:
        d.attackRaw = v;
        d.attackMs = v * v * 999.99f + 0.01f;
        d.attackCoefficient = coefficientOf_(d.attackMs);
        break;
    case 1:
        d.releaseRaw = v;
        d.releaseMs = v * v * 2999.9f + 0.1f;
        d.releaseCoefficient = coefficientOf_(d.releaseMs);
        break;
    case 2:
        d.ratioRaw = v;
        // The target is stored times 0.01 because smooth_ adds it to 0.99 of the old value; the
        // sum settles at the unscaled ratio. Threshold and make-up work the same way.
        d.ratioTarget = consts_.targetScale * ratioOf(v);
        break;
    case 3:
        d.thresholdRaw = v;
        d.thresholdTarget = consts_.targetScale * (60.0f * v * v - 60.0f);
        break;
    case 4: {
        d.makeUpRaw = v;
        const float x = v - 0.5f;
        d.makeUpDb = v >= 0.5f ? 96.0f * x * x : -96.0f * x * x;
        d.makeUpTarget = consts_.targetScale * std::pow(10.0f, d.makeUpDb / 20.0f);
        break;
    }
    case 5: {
        // One-pole high-pass on the detector; the lowest setting leaves it open.
        d.cutoffRaw = v;
        const float hz = cutoffHz();
        d.cutoffCoefficient = hz <= consts_.cutoffMinimum
                                  ? 1.0f
                                  : 1.0f / (1.0f + 2.0f * std::numbers::pi_v<float> * hz / d.sampleRate);
        break;
    }
    default:
        break;
    }
}

const Compressor::ParamDesc* Compressor::getParameterDescription(int index) const noexcept {
    return index >= 0 && index < kNumParameters ? &kDescriptions[index] : nullptr;
}

std::string Compressor::getValueExpression(int index, float v) const {
    std::ostringstream text;
    switch (index) {
    case 0:
        text << v * v * 999.99f + 0.01f;
        break;
    case 1:
        text << v * v * 2999.9f + 0.1f;
        break;
    case 2:
        text << ratioOf(v);
        break;
    case 3:
        text << 60.0f * v - 60.0f;
        break;
    case 4:
        text << 96.0f * (v - 0.5f) * std::abs(v - 0.5f);
        break;
    case 5:
        text << consts_.cutoffMinimum + (consts_.cutoffMaximum - consts_.cutoffMinimum) * v * v;
        break;
    default:
        return {};
    }
    return text.str();
}

float Compressor::decibelsOf_(float e) const noexcept {
    const uint32_t bits = std::bit_cast<uint32_t>(e);
    // The mask keeps the sign, so it is cleared separately; the exponent of 1.0 then puts m in [1,
    // 2). For e = 0.5, m is 1, the table part is 0 and the exponent part is -3.0103, before the
    // outer factor.
    const float m = std::bit_cast<float>((bits & consts_.mantissaMask & ~0x80000000u) | consts_.one);
    const float f = m * 8192.0f - 8192.0f;
    // At most 8191, so that the interpolation's j + 1 stays within the 8193 entries.
    const int j = std::min(int(f), 8191);
    const int exponent = int((bits & consts_.exponentMask) >> 23);
    const auto& log = mDecibelLogTable;
    return float(2 * consts_.levelFactor) *
           (log[size_t(j)] + (f - float(j)) * (log[size_t(j) + 1] - log[size_t(j)]) +
            consts_.decibelsPerOctave * float(exponent - consts_.exponentBias));
}

void Compressor::smooth_() noexcept {
    Data& d = data_;
    const float k = consts_.smoothing;
    d.makeUp = d.makeUp * k + d.makeUpTarget;
    d.threshold = d.threshold * k + d.thresholdTarget;
    d.ratio = d.ratio * k + d.ratioTarget;
    // The ratio is 0 until the first target arrives, hence the guard. A ratio of 5 gives a slope
    // of 0.8.
    d.slope = d.ratio != 0.0f ? 1.0f - 1.0f / d.ratio : 0.0f;
    const float knee = consts_.knee;
    // Chosen so that the quadratic part meets the straight part: with slope 0.8 and knee 1, the
    // upper edge gives 1 * 0.4, which equals 0.8 times the half knee.
    d.kneeCurve = knee != 0.0f ? d.slope / (2.0f * knee) : 0.0f;
    d.kneeLower = d.threshold - knee / 2.0f;
    d.kneeUpper = d.threshold + knee / 2.0f;
}

void Compressor::process(float** in, float** out, unsigned frames, int channels) noexcept {
    if (channels < 2)
        return;
    Data& d = data_;
    const float* detectLeft = channels > 2 ? in[2] : in[0];
    const float* detectRight = channels > 2 ? in[3] : in[1];
    const auto& exp = mDecibelExpTable;
    const bool filtered = d.cutoffCoefficient < 1.0f;
    for (unsigned i = 0; i < frames; ++i) {
        float x = (detectLeft[i] + detectRight[i]) * 0.5f;
        if (filtered) {
            d.detectorOutput = d.cutoffCoefficient * (d.detectorOutput + x - d.detectorInput);
            d.detectorInput = x;
            x = d.detectorOutput;
        }
        d.peak = std::max(std::abs(x), consts_.peakDecay * d.peak);
        const float delta = d.peak - d.envelope;
        // Just one of the two terms is non-zero: a rising peak uses the attack coefficient, a
        // falling one the release coefficient.
        d.envelope +=
            std::max(delta * d.attackCoefficient, 0.0f) + std::min(delta * d.releaseCoefficient, 0.0f);
        const float level = decibelsOf_(std::clamp(d.envelope, consts_.floor, 1.0f));
        const float over = std::clamp(level - d.kneeLower, 0.0f, consts_.knee);
        const float reduction = over * over * d.kneeCurve + std::max(level - d.kneeUpper, 0.0f) * d.slope;
        // This is the gain from the previous frame. Both inputs are read before either output is
        // written, so in and out may be the same buffers.
        const float scale = d.makeUp * d.gain;
        const float left = in[0][i], right = in[1][i];
        out[0][i] = left * scale;
        out[1][i] = right * scale;
        // 51.2 entries per unit make the table yield 10^(-reduction / 20): a reduction of 6 lands
        // at 307.2 and gives about 0.5. The upper limit leaves room for k + 1.
        const float position = std::clamp(reduction * 51.2f, 0.0f, float(exp.size() - 2));
        const int k = int(position);
        d.gain = exp[size_t(k)] + (position - float(k)) * (exp[size_t(k) + 1] - exp[size_t(k)]);
        ++frameCount_;
        if ((frameCount_ & 128u) == 0)
            smooth_();
    }
}

} // namespace velmar::sorvik::plugin::xandel
