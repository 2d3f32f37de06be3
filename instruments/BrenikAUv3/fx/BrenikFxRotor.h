// The rotary-speaker pieces shared by the stereo rotary speaker and the delay/rotary type:
// the rotor speed moving toward its target in acceleration steps, the hump LFO, the
// crossover into horn and drum, the horn line, its Doppler reads and brightness filters.
#pragma once

#include <cstdint>

struct BrenikFxRotor {
    static constexpr float kHornScale = -0.966796875f;

    // Every period + 1 samples the speed offset (16.16) moves one step toward the target,
    // stopping on it. The offset is signed, so a Fast speed below the Slow one slows down.
    static void Accelerate(int32_t& counter, int32_t period, int32_t& speed, int32_t step, int32_t target) noexcept {
        if (++counter <= period)
            return;
        counter = 0;
        if (speed < target)
            speed = target - speed > step ? speed + step : target;
        else if (speed > target)
            speed = speed - target > step ? speed - step : target;
    }
    // The hump wave (first 129 entries of the LFO table) at step i with fraction frac.
    static float Hump(const float* table, int i, float frac) noexcept {
        return table[i] + frac * (table[i + 1] - table[i]);
    }
    // Splits x into the horn (high-pass, stored scaled by -0.966796875) and drum (low-pass) parts.
    static void Split(float x, float a_h, float a_d, float b_h, float b_d, float g_h, float g_d, float& xPrev,
                      float& horn, float& drum) noexcept {
        const float h = kHornScale * (g_h * (x + a_h * xPrev) + b_h * horn);
        drum = g_d * (x + a_d * xPrev) + b_d * drum;
        xPrev = x;
        horn = h;
    }
    // The horn line input at write position w (mask 127): the horn, the line one step on
    // and the previous horn.
    static void WriteLine(float* line, uint32_t w, uint32_t next, float horn, float fb, float hornPrev,
                          float prevCoeff) noexcept {
        line[w & 127u] = kHornScale * (horn + fb * line[next & 127u] + prevCoeff * hornPrev);
    }
    // A Doppler read m samples (m >= 0) past position at, interpolated.
    static float Doppler(const float* line, uint32_t at, float m) noexcept {
        const int whole = int(m);
        const float frac = m - float(whole);
        const float a = line[(at + uint32_t(whole)) & 127u], b = line[(at + uint32_t(whole) + 1) & 127u];
        return a + frac * (b - a);
    }
    // The LFO-modulated low-pass that darkens the horn as it turns away.
    static float Brightness(float d, float depth, float& state) noexcept {
        const float q = d + depth * (d + kHornScale * state);
        state = q;
        return q;
    }
};
