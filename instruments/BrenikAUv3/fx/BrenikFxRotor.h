// The rotary-speaker pieces shared by the stereo rotary speaker and the delay/rotary type:
// the rotor speed moving toward its target in acceleration steps, the hump LFO, the
// crossover into horn and drum, the horn line, its Doppler reads and brightness filters.
#pragma once

#include "BrenikFxDsp.h"
#include "BrenikFxLfoTables.h"

#include <algorithm>
#include <cstdint>

struct BrenikFxRotor {
    static constexpr float kHornScale = -0.966796875f;

    // Every period + 1 samples the speed offset (16.16) moves one step toward the target,
    // stopping on it. The offset is signed, so a Fast speed below the Slow one slows down.
    static void Accelerate(int32_t& counter, int32_t period, int32_t& speed, int32_t step,
                           int32_t target) noexcept {
        if (++counter <= period)
            return;
        counter = 0;
        if (speed < target)
            speed = target - speed > step ? speed + step : target;
        else if (speed > target)
            speed = speed - target > step ? speed - step : target;
    }
    // The slow and fast speed steps (1..100) of a rotor.
    struct Speeds {
        int slow = 1, fast = 1;
    };

    // The fixed crossover and horn-line words and the acceleration period of a rotor record.
    template <class Record> static void InitHorn(Record& r) noexcept {
        r.hornA = -0.998046875f;
        r.hornB = -0.966793f;
        r.hornG = 0.975f;
        r.drumA = 0.998046875f;
        r.drumB = 0.907997f;
        r.drumG = 0.045f;
        r.lineFb = -0.966793f;
        r.prevHornCoeff = -0.998046875f;
        r.period = 94;
        r.phaseScale = 1.0f / 8192.0f;
    }
    // Acceleration (which 0), Slow (1) or Fast (2) speed step v; v0 is the effective value of
    // the D-mod slot that chooses the speed.
    template <class Record>
    static void SetSpeed(BrenikFxDsp& fx, Record& s, Speeds& speeds, int which, int v, float v0,
                         int offset) noexcept {
        using velmar::breniklib::sm_aiLfoOffsetTable;
        if (which == 0) {
            fx.AddEventInt(offset, &s.accelStep, v * 4096);
            return;
        }
        (which == 1 ? speeds.slow : speeds.fast) = std::clamp(v, 1, 100);
        if (which == 1)
            fx.AddEventInt(offset, &s.slowInc, sm_aiLfoOffsetTable[speeds.slow - 1]);
        WriteTarget(fx, s, speeds, v0, offset);
    }
    // The speed offset the rotor heads for: slow at v0 = 0, fast at 1.
    template <class Record>
    static void WriteTarget(BrenikFxDsp& fx, Record& s, const Speeds& speeds, float v0, int offset) noexcept {
        using velmar::breniklib::sm_aiLfoOffsetTable;
        const int slow = sm_aiLfoOffsetTable[speeds.slow - 1], fast = sm_aiLfoOffsetTable[speeds.fast - 1];
        fx.AddEventInt(offset, &s.target, int(float(fast - slow) * v0) * 65536);
    }
    // One sample of the rotor: acceleration and LFO; lfo[0] is a quarter cycle behind lfo[1].
    template <class Record> static void Turn(Record& s, float* lfo) noexcept {
        Accelerate(s.counter, s.period, s.speed, s.accelStep, s.target);
        s.phase += uint32_t(s.slowInc + (s.speed >> 16));
        const float frac = float(s.phase & 8191u) * s.phaseScale;
        const int at = int((s.phase >> 13) & 127u);
        lfo[0] = Hump(s.table, (at + 96) & 127, frac);
        lfo[1] = Hump(s.table, at, frac);
    }
    // The crossover of x and the horn line written at p (offsets write and next).
    template <class Record>
    static void SplitAndWrite(Record& s, float* line, float x, uint32_t p, int32_t write,
                              int32_t next) noexcept {
        const float hornPrev = s.horn;
        Split(x, s.hornA, s.drumA, s.hornB, s.drumB, s.hornG, s.drumG, s.xPrev, s.horn, s.drum);
        WriteLine(line, p + uint32_t(write), p + uint32_t(next), s.horn, s.lineFb, hornPrev, s.prevHornCoeff);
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
