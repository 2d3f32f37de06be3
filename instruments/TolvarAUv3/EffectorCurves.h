// The value curves the effect units share: the input trim (0..100 to a linear gain), the
// bipolar dry/wet gains (-100..100) and the five-point parameter curve that maps a knob
// position onto a frequency or time range.
#pragma once

#include <array>
#include <string>

namespace velmar::tarnvex {

// 100 gives 0 dB (1.0000004), 85 about -6 dB, 15 -40 dB, 0 exactly 0.
float inputTrimGain(float v) noexcept;
// The inverse of the trim curve for a typed text in dB ("-INF" gives 0).
float trimTextValue(const std::string& text);

struct DryWetGains {
    float wet = 0.0f, dry = 1.0f;
};
// 0 fully dry, 100 fully wet, 50 gives 0.75 and 0.75; negative values invert the wet signal.
DryWetGains dryWetGains(float v) noexcept;

// Five points from lo to hi, the inner three geometric in (value + 1).
using CurvePoints = std::array<float, 5>;
CurvePoints makeCurvePoints(float lo, float hi) noexcept;
// The value of knob position t, piecewise linear over the points' quarters.
float curveValue(const CurvePoints& points, float t) noexcept;
// The knob position of a value (the inverse, segment by segment).
float curvePosition(const CurvePoints& points, float value) noexcept;

} // namespace velmar::tarnvex
