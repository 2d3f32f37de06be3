#include "synth/Limiter35.h"

#include <cmath>

namespace velmar::sorvik::synth {

namespace {

// Characteristic gains of the limiter (index i over |x| = i/512): exactly 1 up to 26,
// then falling smoothly to the ceiling, equal at 511 and 512.
constexpr int kKnotIndex[] = {0, 26, 32, 48, 64, 80, 96, 112, 128, 160, 192, 256, 320, 384, 448, 511, 512};
constexpr double kKnotGain[] = {1.0,       1.0,       0.9999934, 0.9997799, 0.9975866, 0.9797894,
                                0.9191635, 0.8370008, 0.7594805, 0.6354362, 0.5452365, 0.4256643,
                                0.3505754, 0.2991237, 0.2616581, 0.2335365, 0.2335365};
constexpr int kKnots = sizeof(kKnotIndex) / sizeof(kKnotIndex[0]);

// Piecewise cubic Hermite interpolation with Fritsch-Carlson slopes: it passes through
// every knot and never overshoots, so the table stays monotonic.
std::array<float, 513> build()
{
    double slope[kKnots - 1];
    for (int k = 0; k + 1 < kKnots; ++k)
        slope[k] = (kKnotGain[k + 1] - kKnotGain[k]) / (kKnotIndex[k + 1] - kKnotIndex[k]);
    double tangent[kKnots];
    tangent[0] = slope[0];
    tangent[kKnots - 1] = slope[kKnots - 2];
    for (int k = 1; k + 1 < kKnots; ++k) {
        if (slope[k - 1] * slope[k] <= 0.0) {
            tangent[k] = 0.0;
            continue;
        }
        const double h0 = kKnotIndex[k] - kKnotIndex[k - 1];
        const double h1 = kKnotIndex[k + 1] - kKnotIndex[k];
        const double w0 = 2.0 * h1 + h0;
        const double w1 = h1 + 2.0 * h0;
        tangent[k] = (w0 + w1) / (w0 / slope[k - 1] + w1 / slope[k]);
    }

    std::array<float, 513> table{};
    for (int k = 0; k + 1 < kKnots; ++k) {
        const int i0 = kKnotIndex[k];
        const int i1 = kKnotIndex[k + 1];
        const double h = i1 - i0;
        for (int i = i0; i <= i1; ++i) {
            const double t = (i - i0) / h;
            const double t2 = t * t;
            const double t3 = t2 * t;
            const double value = (2 * t3 - 3 * t2 + 1) * kKnotGain[k] + (t3 - 2 * t2 + t) * h * tangent[k] +
                                 (-2 * t3 + 3 * t2) * kKnotGain[k + 1] + (t3 - t2) * h * tangent[k + 1];
            table[static_cast<size_t>(i)] = static_cast<float>(value);
        }
    }
    return table;
}

} // namespace

const std::array<float, 513>& Limiter35Table()
{
    static const std::array<float, 513> table = build();
    return table;
}

} // namespace velmar::sorvik::synth
