// The engine's conversions between normalised values (0..1) and integer steps, in single
// precision. Its own: QuantizeToInt rounds by subtracting half a step of 1/n, unlike the
// runtime's CParameter.
#pragma once

namespace velmar::breniklib {

class CParameter {
public:
    // (v - min) / (max - min); 0 for an empty range.
    static float Regulate(float v, float min, float max) noexcept;
    // clamp(trunc(n * x), 0, n - 1) + offset.
    static int Quantize(float x, int n, int offset) noexcept;
    // clamp(v - offset, 0, n - 1) / (n - 1); 0 when n is below 2.
    static float RegulateFromInt(int v, int n, int offset) noexcept;
    // clamp(trunc(n * x - 1 / (2n)), 0, n - 1) + offset.
    static int QuantizeToInt(float x, int n, int offset) noexcept;
};

} // namespace velmar::breniklib
