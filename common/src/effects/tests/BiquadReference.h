// Double-precision reference biquads from the audio EQ cookbook formulas, used to check the
// EQ's coefficients and responses independently of its own code.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "effects/EQUtil.h"

namespace eqref {

// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2)
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

inline Biquad normalise(double b0, double b1, double b2, double a0, double a1, double a2) {
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

inline Biquad fromCoeffs(const EQUtil::BiquadCoeffs& c) {
    return {c.b0, c.b1, c.b2, -c.negA1, -c.negA2};
}

inline double omega(double f, double fs) {
    return 2.0 * std::numbers::pi * f / fs;
}

inline double shelfAlpha(double w, double slope, double a) {
    return std::sin(w) / 2.0 * std::sqrt((a + 1.0 / a) * (1.0 / slope - 1.0) + 2.0);
}

inline Biquad lowShelf(double f, double slope, double dB, double fs) {
    const double a = std::pow(10.0, dB / 40.0), w = omega(f, fs), c = std::cos(w);
    const double k = 2.0 * std::sqrt(a) * shelfAlpha(w, slope, a);
    return normalise(a * ((a + 1) - (a - 1) * c + k), 2 * a * ((a - 1) - (a + 1) * c),
                     a * ((a + 1) - (a - 1) * c - k), (a + 1) + (a - 1) * c + k, -2 * ((a - 1) + (a + 1) * c),
                     (a + 1) + (a - 1) * c - k);
}

inline Biquad highShelf(double f, double slope, double dB, double fs) {
    const double a = std::pow(10.0, dB / 40.0), w = omega(f, fs), c = std::cos(w);
    const double k = 2.0 * std::sqrt(a) * shelfAlpha(w, slope, a);
    return normalise(a * ((a + 1) + (a - 1) * c + k), -2 * a * ((a - 1) + (a + 1) * c),
                     a * ((a + 1) + (a - 1) * c - k), (a + 1) - (a - 1) * c + k, 2 * ((a - 1) - (a + 1) * c),
                     (a + 1) - (a - 1) * c - k);
}

// Cookbook peaking band with its bandwidth term alpha given directly. The EQ's constant-Q
// band is this with alpha = tan(w / 2Q) * A for a boost and tan(w / 2Q) / A for a cut,
// the half-bandwidth angle limited to 0.475 pi.
inline Biquad peaking(double f, double q, double dB, double fs) {
    const double a = std::pow(10.0, dB / 40.0), w = omega(f, fs), c = std::cos(w);
    const double t = std::tan(std::min(w / (2.0 * q), 0.475 * std::numbers::pi));
    const double alpha = dB >= 0 ? t * a : t / a;
    return normalise(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

inline std::complex<double> response(const Biquad& q, double w) {
    const std::complex<double> z1 = std::polar(1.0, -w), z2 = z1 * z1;
    return (q.b0 + q.b1 * z1 + q.b2 * z2) / (1.0 + q.a1 * z1 + q.a2 * z2);
}

inline double magnitude(const Biquad& q, double w) {
    return std::abs(response(q, w));
}

} // namespace eqref
