/*
 * Holds the conversions between knob positions, typed texts and the gains, frequencies or times
 * they stand for. The forward functions and their inverses share the same breakpoints and must be
 * changed in pairs.
 */
#include "EffectorCurves.h"

#include <cmath>
#include <cstdlib>

namespace velmar::tarnvex {

float inputTrimGain(float v) noexcept {
    float d;
    if (v < 15.0f)
        d = 3.0f * v - 85.0f;
    else if (v < 85.0f)
        d = 0.4857143f * v - 47.285713f;
    else
        d = 0.40000004f * v - 40.0f;
    // The segments meet at -40 and -6 dB; 50 gives -23 dB, a gain of about 0.071. The floor of -85
    // dB becomes true silence.
    return d > -85.0f ? std::pow(10.0f, 0.05f * d) : 0.0f;
}

float trimTextValue(const std::string& text) {
    if (text == "-INF")
        return 0.0f;
    // Text without a number reads as 0 dB and gives 100. Levels above 0 dB give more than 100 and
    // are left to the caller to limit.
    const float d = std::strtof(text.c_str(), nullptr);
    if (d < -85.0f)
        return 0.0f;
    if (d < -40.0f)
        return d / 3.0f + 28.333334f;
    if (d < -6.0f)
        return 2.0588236f * d + 97.35294f;
    return 2.5f * d + 100.0f;
}

DryWetGains dryWetGains(float v) noexcept {
    // The wet gain rises quickly up to 50 and slowly after it, and the dry gain mirrors that: 25
    // gives 0.375 and 0.875, 75 the reverse.
    const float x = 0.01f * v;
    if (x < -1.0f)
        return {-1.0f, 0.0f};
    if (x < -0.5f)
        return {0.005f * v - 0.5f, 1.5f + 0.015f * v};
    if (x < 0.0f)
        return {0.015f * v, 1.0f + 0.005f * v};
    if (x < 0.5f)
        return {0.015f * v, 1.0f - 0.005f * v};
    if (x < 1.0f)
        return {0.005f * v + 0.5f, 1.5f - 0.015f * v};
    return {1.0f, 0.0f};
}

CurvePoints makeCurvePoints(float lo, float hi) noexcept {
    CurvePoints points{};
    points[0] = lo;
    // The division by 3 cancels out below. For 80 to 48000 the middle point is about 1971. The end
    // points are stored as given, free of rounding.
    const float a = std::log((lo + 1.0f) / 3.0f), b = std::log((hi + 1.0f) / 3.0f);
    for (int k = 1; k <= 3; ++k)
        points[size_t(k)] = 3.0f * std::exp(a + (float(k) / 4.0f) * (b - a)) - 1.0f;
    points[4] = hi;
    return points;
}

// Positions outside 0 to 1 are not limited; the outer segments simply continue.
float curveValue(const CurvePoints& p, float t) noexcept {
    if (t < 0.25f)
        return p[0] + 4.0f * t * (p[1] - p[0]);
    if (t < 0.5f)
        return p[1] + (4.0f * t - 1.0f) * (p[2] - p[1]);
    if (t < 0.75f)
        return p[2] + (4.0f * t - 2.0f) * (p[3] - p[2]);
    return p[3] + (4.0f * t - 3.0f) * (p[4] - p[3]);
}

// Picks the last segment that starts at or below the value, then interpolates. On a 100 to 500
// curve, 200 lies in the second segment and gives about 0.419.
float curvePosition(const CurvePoints& p, float value) noexcept {
    int k = 0;
    while (k < 3 && value >= p[size_t(k) + 1])
        ++k;
    const float span = p[size_t(k) + 1] - p[size_t(k)];
    const float within = span != 0.0f ? (value - p[size_t(k)]) / span : 0.0f;
    return (float(k) + within) / 4.0f;
}

} // namespace velmar::tarnvex
