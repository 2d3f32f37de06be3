/*
 * Computes the voice tables once, on first use, and turns pitch and sample rate into voice
 * settings. build() fills the tables in double precision from a few anchor values.
 * KrevisPlaybackIncrement reads two of them through Get(), while KrevisDriveStartValue is a closed
 * form that needs no table.
 */
#include "KrevisVoiceTables.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "synth/MonotoneCubic.h"

namespace velmar::pellux::plugin {

namespace {

KrevisVoiceTables build() {
    KrevisVoiceTables t;
    // Cutoff: log2 C rises by r per step up to 60 (r = 1/12 within the anchors' rounding),
    // then by r - 2a(k - 60), a chosen so that C[127] is met.
    const double c0 = 0.001167, c60 = 0.037341, c127 = 0.986389;
    const double r = std::log2(c60 / c0) / 60.0;
    // Solves log2 C[127] = log2 c60 + 67r - 67 x 67 x a for a: 67r is about 5.583 where 4.723 is
    // needed, so a is about 0.000192.
    const double a = (67.0 * r - std::log2(c127 / c60)) / (67.0 * 67.0);
    for (int k = 0; k <= 127; ++k) {
        const double u = k <= 60 ? 0.0 : k - 60.0;
        const double e = std::log2(c0) + r * k - a * u * u;
        t.cutoff[size_t(k)] = float(std::exp2(e));
    }
    t.cutoff[60] = float(c60);
    t.cutoff[127] = float(c127);
    t.cutoff[128] = 0.0f;

    const int qIndex[] = {0, 1, 60, 127};
    const double q1[] = {0.0, 0.014702, 0.689395, 0.996032};
    const double q2[] = {1.0, 0.995437, 0.726199, 0.249977};
    velmar::sorvik::synth::MonotoneCubicTable(qIndex, q1, 4, t.resonance.data());
    velmar::sorvik::synth::MonotoneCubicTable(qIndex, q2, 4, t.drive.data());

    const int vIndex[] = {0, 16, 64, 128, 255};
    const double floorDb = 20.0 * std::log10(0.00366);
    const double vDb[] = {floorDb, floorDb, -34.2, 20.0 * std::log10(0.12967), 0.0};
    double db[256];
    velmar::sorvik::synth::MonotoneCubicTable(vIndex, vDb, 5, db);
    for (int i = 0; i < 256; ++i)
        t.velocity[size_t(i)] = float(std::pow(10.0, db[i] / 20.0));
    // pow can miss the anchors by a rounding step; storing them makes full velocity exactly 1.
    t.velocity[0] = 0.00366f;
    t.velocity[128] = 0.12967f;
    t.velocity[255] = 1.0f;

    for (int k = -88; k <= 127; ++k)
        t.semitone[size_t(k + 88)] = int32_t(std::lround(std::exp2(k / 12.0) * 8192.0));
    for (int j = -255; j <= 255; ++j)
        t.fraction[size_t(j + 255)] = int32_t(std::lround((std::exp2(j / 3072.0) - 1.0) * 32768.0));
    return t;
}

} // namespace

const KrevisVoiceTables& KrevisVoiceTables::Get() {
    static const KrevisVoiceTables tables = build();
    return tables;
}

// Example: x = 61.5, v = 60 gives k = 1 and j = 127, so w = 8679, the fraction entry is 953 and
// the result is 8679 + 252 = 8931.
int32_t KrevisPlaybackIncrement(float x, float v) noexcept {
    const auto& t = KrevisVoiceTables::Get();
    const float d = x - v;
    if (!std::isfinite(d))
        return 8192;
    const float whole = std::trunc(d);
    // The comparison comes before the cast because converting a float beyond int's range is
    // undefined.
    int k = d < -1000.0f ? -88 : (d > 1000.0f ? 127 : int(whole));
    k = k < -88 ? -88 : (k > 127 ? 127 : k);
    const int j = int(255.0f * (d - whole)); // -254..254
    // 64 bits, since the largest semitone entry (about 12.6 million) times a fraction entry near
    // 1900 overflows 32.
    const int64_t w = t.semitone[size_t(k + 88)];
    return int32_t(w + ((w * t.fraction[size_t(j + 255)]) >> 15));
}

float KrevisDriveStartValue(double rate) noexcept {
    const double pi = 3.14159265358979323846;
    const double b = std::min(12.978271799373287 / rate, 0.5);
    const double w = 2.0 * pi * b;
    const double a = 4.0 - 2.0 * std::cos(w);
    // The smaller root of g^2 - a g + 1 = 0. The roots multiply to 1, so this one stays below 1
    // and h below stays positive.
    double g = (a - std::sqrt(a * a - 4.0)) / 2.0;
    if (g < 0.17157399654388428)
        g = 0.17157399654388428;
    const double h = std::pow(1.0 - g, 4.0);
    // o - i m = (1 - g e^(i w))^4. Expanded, o cancels to about 1e-11 from terms near 1 and
    // the result would be rounding noise; the product form keeps full precision.
    const std::complex<double> z = 1.0 - g * std::polar(1.0, w);
    const std::complex<double> z4 = (z * z) * (z * z);
    const double o = z4.real();
    const double m = -z4.imag();
    const double r = std::tan(std::atan2(-h * (o * std::sin(w) + m * std::cos(w)),
                                         h * (o * std::cos(w) - m * std::sin(w))) +
                              pi / 2.0);
    // The return value is the root x of t x^2 + 2x - (r sin w + cos w) = 0 taken with the positive
    // square root.
    const double t = r * std::sin(w) - std::cos(w);
    return float((2.0 - std::sqrt(4.0 + 4.0 * t * (r * std::sin(w) + std::cos(w)))) / (-2.0 * t));
}

} // namespace velmar::pellux::plugin
