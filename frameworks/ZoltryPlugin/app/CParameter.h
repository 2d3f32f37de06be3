#pragma once

// Normalised values (0..1) to integer steps and back, as every engine parameter travels:
// the quantiser truncates (half a step below the value), never rounds.

#include <cmath>

namespace velmar::q9app {

class CParameter {
public:
    // (v - min) / (max - min); callers pass min different from max.
    static float Regulate(float v, float min, float max) noexcept { return (v - min) / (max - min); }
    static float Convert(float x, float min, float max) noexcept { return min + (max - min) * x; }
    // offset + trunc(steps * x) clamped to 0..steps-1.
    static int Quantize(float x, int steps, int offset) noexcept {
        const float scaled = float(steps) * x;
        int i = 0;
        if (scaled >= float(steps - 1))
            i = steps - 1;
        else if (scaled > 0.0f)
            i = int(scaled);
        return offset + (i < 0 ? 0 : i);
    }
    static bool SwitchOn(float x) noexcept { return x >= 0.5f; }
    // trunc(value * steps - 1 / (2 * steps)) clamped to 0..steps-1, plus the offset;
    // computed in single precision, so 0.5 of 16384 steps gives the centre 8192.
    static int QuantizeToInt(float value, int steps, int offset) noexcept {
        if (steps <= 0)
            return offset;
        const float scaled = value * float(steps) - 1.0f / (2.0f * float(steps));
        int i = 0;
        if (scaled >= float(steps - 1))
            i = steps - 1;
        else if (scaled > 0.0f)
            i = int(scaled);
        return i + offset;
    }
    // (value - offset) / (steps - 1), clamped to 0..1.
    static float RegulateFromInt(int value, int steps, int offset) noexcept {
        if (steps <= 1)
            return 0.0f;
        const float v = float(value - offset) / float(steps - 1);
        return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    }
};

} // namespace velmar::q9app
