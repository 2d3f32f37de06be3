#include "BrenikParameter.h"

namespace velmar::breniklib {

namespace {

// trunc(f) limited to 0..n - 1, decided in floating point so that no out-of-range or NaN
// value is converted to int.
int truncatedStep(float f, int n) noexcept {
    if (n < 1 || !(f >= 1.0f)) return 0;
    if (f >= float(n - 1)) return n - 1;
    return int(f);
}

} // namespace

float CParameter::Regulate(float v, float min, float max) noexcept {
    return max == min ? 0.0f : (v - min) / (max - min);
}

int CParameter::Quantize(float x, int n, int offset) noexcept { return truncatedStep(float(n) * x, n) + offset; }

float CParameter::RegulateFromInt(int v, int n, int offset) noexcept {
    if (n < 2) return 0.0f;
    long long k = (long long)v - offset;
    k = k < 0 ? 0 : k > n - 1 ? n - 1 : k;
    return float(k) / float(n - 1);
}

int CParameter::QuantizeToInt(float x, int n, int offset) noexcept {
    if (n < 1) return offset;
    return truncatedStep(float(n) * x - 1.0f / (2.0f * float(n)), n) + offset;
}

} // namespace velmar::breniklib
