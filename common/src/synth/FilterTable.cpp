/*
 * Fills three constant filter tables from their end values during static initialisation, so
 * another file's static initialiser may still read zeros from them.
 */
#include "synth/FilterTable.h"

#include <cmath>
#include <numbers>

namespace velmar::sorvik::plugin::components {

namespace {

constexpr double kFirstFc = 0.001167173;
constexpr double kLastFc = 0.98639;
constexpr double kLastResonance = 0.99603;
constexpr double kLastTrim = 0.24998;

std::array<float, 129> makeFc() {
    std::array<float, 129> t{};
    // Work in frequency (asin of the coefficient) so the steps are equal in pitch.
    const double low = std::asin(kFirstFc);
    const double high = std::asin(kLastFc);
    // The exponent runs from 0 to 1, so both ends land on their constants; each step raises the
    // frequency by about 5.7%.
    for (int x = 0; x < 128; ++x)
        t[size_t(x)] = float(std::sin(low * std::pow(high / low, x / 127.0)));
    t[128] = 0.0f;
    return t;
}

std::array<float, 128> makeResonance() {
    std::array<float, 128> t{};
    // Step 64 already reaches about 0.938.
    for (int r = 0; r < 128; ++r)
        t[size_t(r)] = float(1.0 - std::pow(1.0 - kLastResonance, r / 127.0));
    return t;
}

std::array<float, 128> makeTrim() {
    std::array<float, 128> t{};
    const auto resonance = makeResonance();
    // Dividing by kLastResonance scales the curve to 0..1, so step 127 lands on kLastTrim; change
    // both together.
    for (int r = 0; r < 128; ++r)
        t[size_t(r)] = float(1.0 - (1.0 - kLastTrim) * resonance[size_t(r)] / kLastResonance);
    return t;
}

} // namespace

const std::array<float, 129> FilterTable::Fc = makeFc();
const std::array<float, 128> FilterTable::Resonance = makeResonance();
const std::array<float, 128> FilterTable::Trim = makeTrim();

} // namespace velmar::sorvik::plugin::components
