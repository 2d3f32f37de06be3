#include "effects/Q52600Distortion.h"

#include "effects/Fx16Tables.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

using T = Fx16Tables;
constexpr double kPi = 3.14159265358979323846;
constexpr int64_t kFull = 2147483647;

struct FrequencyRow {
    float cosine;
    float sine;
};

const std::array<FrequencyRow, Q52600Distortion::kFrequencyRowCount>& frequencyRows() {
    static const auto rows = [] {
        std::array<FrequencyRow, Q52600Distortion::kFrequencyRowCount> r{};
        for (int k = 0; k < Q52600Distortion::kFrequencyRowCount; ++k) {
            const double w = 2.0 * kPi * Q52600Distortion::rowFrequency(k) / 44100.0;
            r[k] = {static_cast<float>(std::cos(w)), static_cast<float>(std::sin(w))};
        }
        return r;
    }();
    return rows;
}

} // namespace

Q52600Distortion::Q52600Distortion() : Fx16Kernel<Q52600Distortion>({64, 73, 21, 6, 50, -24, 40}) {
    live_ = computeCoefficients(parameters_.data());
    reset();
}

double Q52600Distortion::rowFrequency(int row) noexcept {
    // Logarithmic rows from 20 Hz through 8 kHz (row 50) to about 20.9 kHz (row 58).
    return 20.0 * std::pow(400.0, std::clamp(row, 0, kFrequencyRowCount - 1) / 50.0);
}

void Q52600Distortion::highPassOf(int row, int32_t& c, int32_t& a) noexcept {
    // One-pole high-pass y = c (x - x') + a y' with a = exp(-2 pi f / 44100) and
    // c = (1 + a) / 2; logarithmic rows from 20 Hz through 206 Hz at row 21.
    const double f = std::min(20.0 * std::pow(10.3, std::clamp(row, 0, 127) / 21.0), 20000.0);
    a = static_cast<int32_t>(std::floor(32768.0 * std::exp(-2.0 * kPi * f / 44100.0)));
    c = (32768 + a) / 2;
}

Q52600Distortion::PostFilter Q52600Distortion::postFilterOf(int frequencyRow, int gainHalfDb, int width) noexcept {
    const int g = std::clamp(gainHalfDb, -32, 32);
    if (g == 0)
        return {536870911, 0, 0, 0, 0};
    const FrequencyRow& row = frequencyRows()[std::clamp(frequencyRow, 0, kFrequencyRowCount - 1)];
    // Single precision throughout, results truncated.
    const float G = std::pow(10.0f, static_cast<float>(g) / 40.0f) - 1.0f;
    const float w = static_cast<float>(std::max(width, 1));
    const float q = g < 0 ? 0.1f * w * (1.0f + G) : 0.1f * w;
    const float ca = 4.0f * q * row.cosine / (2.0f * q + row.sine);
    const float cb = (row.sine - 2.0f * q) / (2.0f * q + row.sine);
    const float s1 = G * (1.0f + cb);
    const float s3 = s1 / 2.0f + cb;
    return {static_cast<int32_t>((s1 * 1073741824.0f + 2147483648.0f) / 4.0f),
            static_cast<int32_t>(-ca * 536870912.0f), static_cast<int32_t>(-s3 * 536870912.0f),
            static_cast<int32_t>(ca * 536870912.0f), static_cast<int32_t>(cb * 536870912.0f)};
}

Q52600Distortion::Coefficients Q52600Distortion::computeCoefficients(const int32_t* p) noexcept {
    Coefficients c;
    c.preGain = (T::square(p[0]) * 31279 >> 15) + 1489;
    c.level = (T::square(p[1]) * 31489 >> 15) + 1279;
    highPassOf(p[2], c.highPassC, c.highPassA);
    c.shift = std::clamp(p[3], 0, 15);
    c.post = postFilterOf(p[4], p[5], p[6]);
    return c;
}

int Q52600Distortion::setParameter(unsigned long index, int value) {
    if (!storeParameter_(index, value))
        return 0;
    pending_.post(computeCoefficients(parameters_.data()));
    return value;
}

void Q52600Distortion::reset() noexcept {
    preGain_.target = live_.preGain;
    level_.target = live_.level;
    preGain_.settle();
    level_.settle();
    highPassIn_ = highPassOut_ = 0;
    k1_ = k2_ = y1_ = y2_ = 0;
}

void Q52600Distortion::process(short** io, unsigned int frames) noexcept {
    short* left = io[0];
    short* right = io[1];
    for (unsigned int i = 0; i < frames; ++i) {
        decodeEvents(i);
        if (pending_.take(live_)) {
            preGain_.target = live_.preGain;
            level_.target = live_.level;
        }
        const int64_t preGain = preGain_.step(fast_);
        const int64_t level = level_.step(fast_);

        const int64_t t = int64_t{(left[i] + right[i]) >> 1} << 15;
        const int64_t c = live_.highPassC;
        const int64_t u = std::clamp((t * c >> 15) + (-c * highPassIn_ >> 15) + (highPassOut_ * live_.highPassA >> 15),
                                     -kFull, kFull);
        highPassIn_ = t;
        highPassOut_ = u;

        const int64_t v = (u * preGain) >> (15 - live_.shift);
        int64_t w;
        if (v < -kFull)
            w = -1744830464;
        else if (v > kFull)
            w = 1744830463;
        else
            w = (v * 26624) >> 15;
        // w - w |w| / 2^31: rises to its peak at |w| = 2^30 and bends back beyond.
        const int64_t s = w - (w < 0 ? -1 : 1) * ((w * w) >> 31);
        const int64_t K = (std::clamp(s, -kFull, kFull) * level) >> 15;

        const PostFilter& f = live_.post;
        const int64_t z = (f.b0 * K >> 31) + (f.x1 * k1_ >> 31) + (f.x2 * k2_ >> 31) + (f.y1 * y1_ >> 31) +
                          (f.y2 * y2_ >> 31);
        const int64_t y = z > 536870911 ? kFull : (z < -536870911 ? -kFull : z * 4);
        k2_ = k1_;
        k1_ = K;
        y2_ = y1_;
        y1_ = y;

        const int64_t out = ((((y >> 15) * -32766) >> 15) * -32766) >> 15;
        const auto sample = static_cast<short>(std::clamp<int64_t>(out, -32767, 32767));
        left[i] = sample;
        right[i] = sample;
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
