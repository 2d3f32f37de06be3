#pragma once

// Conversions between normalised parameter values (0..1) and real ranges,
// integer steps and switch states, shared by engines and controls so that a
// value lands on the same step everywhere. Cheap, allocation-free, any thread.

class CParameter {
public:
    // Position of value in min..max; 0 when the range is empty. Not clamped.
    static float Regulate(float value, float min, float max) noexcept;
    // min + (max - min) * normalised. Not clamped.
    static float Convert(float normalised, float min, float max) noexcept;
    // Truncating step: offset + clamp(int(steps * normalised), 0, steps - 1).
    static int Quantize(float normalised, int steps, int offset) noexcept;
    // Rounding step: offset + clamp(int((steps - 1) * normalised + 0.5), 0, steps - 1).
    static int QuantizeToInt(float normalised, int steps, int offset) noexcept;
    // Inverse of QuantizeToInt: clamp(value - offset, 0, steps - 1) / (steps - 1).
    static float RegulateFromInt(int value, int steps, int offset) noexcept;
    static bool SwitchOn(float normalised) noexcept;
};
