#pragma once

// Piecewise cubic Hermite interpolation with Fritsch-Carlson slopes over integer knots:
// the curve passes through every knot and never overshoots, so a table built from
// monotone knots stays monotone. Used to build lookup tables from a few given points.

#include <cstddef>

namespace velmar::sorvik::synth {

// Fills out[knotIndex[0] .. knotIndex[count - 1]] (knot indices strictly rising, count >= 2).
void MonotoneCubicTable(const int* knotIndex, const double* knotValue, int count, float* out) noexcept;
// The same in double precision.
void MonotoneCubicTable(const int* knotIndex, const double* knotValue, int count, double* out) noexcept;

} // namespace velmar::sorvik::synth
