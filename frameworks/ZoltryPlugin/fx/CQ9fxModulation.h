#pragma once

// What the modulation and drive effects share: the LFO waveforms and rate table,
// the damping rows of the damped delays, the LFO step, the two-stage shelving equaliser
// at the input, ring taps with linear and quadratic interpolation, the clamp on what a
// modulation delay line stores, the damped feedback write and the wet/dry output stage.
// Each effect holds its state in its slot's work area; these are the mechanics.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "fx/CQ9fxDsp.h"
#include "fx/CQ9fxFamilyDsp.h"

namespace velmar::q9app {

struct CQ9fxModulation {
    // Four waveforms of 129 points: one period of 128 points and a closing 0.
    static constexpr int kLfoPoints = 128;
    static constexpr int kLfoStride = 129;
    static constexpr uint32_t kSine = 0;       // sine-like bump
    static constexpr uint32_t kDoubleHump = 129;
    static constexpr uint32_t kTriangle = 258;
    static constexpr uint32_t kRamp = 387;
    static constexpr int kLfoRates = 217; // rate indices 0..216; entry 217 is 0
    static constexpr uint32_t kPeriod = 1u << 20; // phase units of one period at the point scale
    static constexpr float kLfoScale = 1.0f / 8192.0f;
    static constexpr int kDampRows = 100;

    static constexpr float kWriteMax = 0.999998093f; // 1 - 2^-19
    static constexpr float kWriteMin = -1.0f;
    static constexpr float kPole = -0.966796875f;
    static constexpr float kNear = 0.998046875f;

    // Built once at start-up from their defining values; shared by every section.
    static const float (&sm_afLfoTable)[4 * kLfoStride];
    static const int32_t (&sm_aiLfoOffsetTable)[kLfoRates + 1];
    // Row 0 (0..99) the damping pole a(v), row 1 (100..199) the loop gain b(v).
    static const float (&sm_afHD2Table028)[2 * kDampRows];
    static const float (&sm_afHD2Table029)[2 * kDampRows];
    static const float (&sm_afHD2Table030)[2 * kDampRows];
    static const float (&sm_afHD2Table032)[2 * kDampRows];
    static const float (&sm_afHD2Table033)[2 * kDampRows];

    // Phase increment of a rate index (indices outside 0..216 read the nearest end).
    static uint32_t LfoIncrement(int rate) noexcept;
    // Table offset of the waveform parameter 0..7: the triangle for 1 and 3, else the
    // sine-like bump.
    static uint32_t WaveformOffset(int value) noexcept { return value == 1 || value == 3 ? kTriangle : kSine; }
    // Damping pole and loop gain of damping value v (clamped to 0..99).
    static float DampPole(int v) noexcept;
    static float DampGain(int v) noexcept;
};

// The LFO of an effect's work area. The phase runs over 2^32 units, 2^13 per point.
struct tagQ9fxLfo {
    float scale; // 1/8192
    uint32_t phase;
    uint32_t increment;
    uint32_t right; // right channel's point offset, 0..127 (64: half a period)
};

// Where one LFO step landed: the left and right points and their common fraction.
struct tagQ9fxLfoPoint {
    uint32_t left;
    uint32_t right;
    float fraction;
};

inline tagQ9fxLfoPoint StepLfo(tagQ9fxLfo& lfo) noexcept {
    lfo.phase += lfo.increment;
    const uint32_t point = lfo.phase >> 13;
    return {point & 127u, (point + lfo.right) & 127u, float(lfo.phase & 8191u) * lfo.scale};
}

// Waveform at table offset, point 0..127, interpolated toward the next point.
inline float LfoValue(uint32_t offset, uint32_t point, float fraction) noexcept {
    const float* t = CQ9fxModulation::sm_afLfoTable + offset + (point & 127u);
    return t[0] + fraction * (t[1] - t[0]);
}

// One channel's coefficients of a first-order shelving stage, ready for the loop:
// b as the equaliser returns it, a scaled by the pole, c + 1. One vector, so that a timed
// change lands as one event.
struct tagQ9fxShelf {
    float b, a, c, spare;
};
static_assert(sizeof(tagQ9fxShelf) == sizeof(tagQ9fxDspVector));

// Both stages; their previous input and outputs.
struct tagQ9fxShelfEQ {
    tagQ9fxShelf low, high;
};
struct tagQ9fxShelfState {
    float x1, y1, y2;
};

inline float Shelve(const tagQ9fxShelfEQ& eq, tagQ9fxShelfState& s, float x) noexcept {
    const float y1 = eq.low.c * (x + eq.low.b * s.x1) + eq.low.a * s.y1;
    const float y2 = eq.high.c * (y1 + eq.high.b * s.y1) + eq.high.a * s.y2;
    s.x1 = x;
    s.y1 = y1;
    s.y2 = y2;
    return y2;
}

// Coefficients of the high (or low) shelf at gain dB (-12..12) and a frequency index.
tagQ9fxShelf ShelfCoefficients(bool high, int gainDb, int frequencyIndex) noexcept;

// Posts four words as one timed event (at once when offset <= 0).
template <typename T> void PostVector(CQ9fxDsp& dsp, int sampleOffset, T* target, const T& value) noexcept {
    static_assert(sizeof(T) == sizeof(tagQ9fxDspVector));
    tagQ9fxDspVector v;
    std::memcpy(&v, &value, sizeof v);
    dsp.AddEvent(sampleOffset, target, &v);
}

// Posts the high (id 26) or low (id 27) shelving stage at gainDb into a state that keeps
// the stage's three coefficients as separate fields (highB/highA/highC, lowB/lowA/lowC).
template <typename State>
void PostShelfFields(CQ9fxDsp& dsp, int sampleOffset, int id, int gainDb, State* st) noexcept {
    const tagQ9fxShelf q = ShelfCoefficients(id == 26, gainDb, 17);
    dsp.AddEventFloat(sampleOffset, id == 26 ? &st->highB : &st->lowB, q.b);
    dsp.AddEventFloat(sampleOffset, id == 26 ? &st->highA : &st->lowA, q.a);
    dsp.AddEventFloat(sampleOffset, id == 26 ? &st->highC : &st->lowC, q.c);
}

// A stereo pair of values in one vector (lanes 0 left, 1 right), so both move together.
struct tagQ9fxPair {
    float l, r, spare[2];
};
struct tagQ9fxIntPair {
    int32_t l, r, spare[2];
};
inline tagQ9fxPair Pair(float l, float r) noexcept { return {l, r, {0.0f, 0.0f}}; }
inline tagQ9fxPair Pair(float v) noexcept { return {v, v, {0.0f, 0.0f}}; }
inline tagQ9fxIntPair IntPair(int32_t v) noexcept { return {v, v, {0, 0}}; }

// Integer part toward zero (0 for negative values) and the fraction m - trunc(m) of a
// modulated tap position.
struct tagQ9fxTap {
    uint32_t whole;
    float fraction;
};
inline tagQ9fxTap SplitTap(float m) noexcept {
    const float t = std::trunc(m);
    return {t > 0.0f ? uint32_t(t) : 0u, m - t};
}

inline float Linear(float t0, float t1, float f) noexcept {
    return t0 + f * (t1 - t0);
}

// Three-point interpolation of the samples at n, n+1, n+2 at fraction f of n..n+1.
inline float Quadratic(float t0, float t1, float t2, float f) noexcept {
    return t0 + f * (t1 - t0) + (f * f - f) * ((t0 + t2) * 0.5f - t1);
}

// What a modulation delay line stores: the maximum first, then the minimum.
inline float WriteClamp(float v) noexcept {
    v = v > CQ9fxModulation::kWriteMax ? CQ9fxModulation::kWriteMax : v;
    return v < CQ9fxModulation::kWriteMin ? CQ9fxModulation::kWriteMin : v;
}

inline float ClampUnit(float v) noexcept {
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

// The damped feedback write: loop gain b times the input plus pole a times the value
// written one sample earlier. The gain is negative: every pass inverts the signal.
inline float DampedWrite(float a, float b, float u, float previous) noexcept {
    return b * u + a * previous;
}

// After a reset a delay line holds zeros; a tap reaching past what has been stored since
// would let the delayed signal arrive as a step. While filling, an effect holds its wet
// gain at 0 (its dry path sounds) and glides in once its deepest tap is covered.
struct tagQ9fxLineFill {
    bool filling = true;
    uint32_t written = 0;

    void Restart() noexcept {
        filling = true;
        written = 0;
    }
    // One sample written; true while a tap reaching that many samples back is not yet
    // covered.
    bool Filling(uint32_t reach) noexcept {
        if (filling) {
            filling = reach > written;
            written += written < (1u << 30) ? 1u : 0u;
        }
        return filling;
    }
};

// Output stage: dry + g (wet - dry), times the type's output gain, clamped to -1..1.
inline float MixScaled(float dry, float wet, float g, float gain) noexcept {
    return ClampUnit((dry + g * (wet - dry)) * gain);
}

// What the modulation families share beyond the parameter rows: the input gains they set
// in the common block (on construction and with every memory), and the type change that
// copies the type's work-area image and resets.
class CQ9fxModulationDsp : public CQ9fxFamilyDsp {
public:
    CQ9fxModulationDsp(void* memory, long eventCapacity, const tagQ9fxParamSettings* settings,
                       float param3Default, float inputGain);

    void OnFxChanged() override;

protected:
    // Writes the type's initial image into the work area (the memory is there).
    virtual void InitState() noexcept = 0;
    // Before sample i of channels ch and ch + 1: the events due, then both inputs flushed
    // (in the buffer too).
    struct Frame {
        float l, r;
    };
    Frame TakeInput(float** in, int ch, long i) noexcept {
        DecodeEvent(i);
        return {FlushInput(in[ch][i]), FlushInput(in[ch + 1][i])};
    }
    // Posts the high (id 26) or low (id 27) shelving stage at gainDb; false for other ids.
    bool ApplyShelfStep(int id, int gainDb, int sampleOffset, tagQ9fxShelfEQ& eq) noexcept;
};

} // namespace velmar::q9app
