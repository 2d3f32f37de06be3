/*
 * Turns speeds, table positions and filter settings into the numbers the keyboard effects run on,
 * each function depending on its arguments alone.
 */
#include "pellux/effect/BastelDsp.h"

namespace velmar::pellux::effect::dsp {

int32_t EPSpeedIncrement(int k) noexcept {
    k = std::clamp(k, 0, 205);
    double hz;
    if (k <= 95) hz = 0.10 + 0.02 * k;
    else if (k <= 155) hz = 2.00 + 0.05 * (k - 95);
    else hz = 5.0 + 0.1 * (k - 155);
    // A full cycle is 2^32 phase steps, so 2 Hz at k = 95 gives 194783 per frame.
    return int32_t(std::floor(hz * 4294967296.0 / 44100.0));
}

double BetweenAnchors(const Anchor* anchors, size_t count, double index, bool logarithmic) noexcept {
    if (index <= anchors[0].index) return anchors[0].value;
    for (size_t i = 1; i < count; ++i) {
        const Anchor& a = anchors[i - 1];
        const Anchor& b = anchors[i];
        if (index > b.index) continue;
        const double t = (index - a.index) / (b.index - a.index);
        if (logarithmic) return a.value * std::pow(b.value / a.value, t);
        return a.value + (b.value - a.value) * t;
    }
    return anchors[count - 1].value;
}

Biquad Bell(double f, double gainDb, double q) noexcept {
    if (gainDb == 0.0) return {};
    const double a = std::pow(10.0, gainDb / 20.0);
    const double w = 2.0 * 3.14159265358979323846 * f / 44100.0;
    // Scaling q by the gain for a cut makes -G dB the inverse of +G dB at the same f and q, before
    // rounding.
    const double qq = gainDb < 0.0 ? q * a : q;
    const double r = 2.0 * qq + std::sin(w);
    const double d = 4.0 * qq * std::cos(w) / r;
    const double e = (std::sin(w) - 2.0 * qq) / r;
    const double k = (a - 1.0) * (1.0 + e) / 2.0;
    return {float(1.0 + k), float(-d), float(-e - k), float(-d), float(-e)};
}

} // namespace velmar::pellux::effect::dsp
