// Shared scaffolding of the effect algorithms: a table of own parameters (32 upwards)
// with their ranges, defaults, names and displays; the algorithm's own smoothers; the
// delay-style dry/wet law; the value formatters the algorithms display with; and the
// per-sample frame with an algorithm-defined mix of dry and wet signal.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "effects/FxUtility.h"
#include "effects/Q7240FxDsp.h"

// One own parameter: v = min + x (max - min), or with steps > 0 the integer min + step.
struct SQ7240FxParamSetting {
    const char* name;
    const char* label;
    float min;
    float max;
    float def;
    int steps;
};

// The parameter a DMod slot drives: the name shown for its value parameter.
struct SQ7240FxDModTarget {
    int slot;
    const char* name;
};

class CQ7240FxAlgo : public CQ7240FxDsp {
public:
    // Every algorithm's delay memory starts this far into the work area.
    static constexpr int kLineOffset = 400;
    static constexpr int kMaxOwnParams = 32;

    float SetParameter(int index, float value, int time) override;
    float GetParameter(int index) override;
    float GetParameterDefault(int index) override;
    std::string GetParameterLabel(int index) override;
    std::string GetParameterDisplay(int index, float value) override;
    std::string GetParameterName(int index) override;
    void SetRam(tagQ7240FxDspRam* ram) override;

    int OwnParamCount() const { return m_iOwnCount; }
    // The physical value of own parameter `index` (32 upwards) from its stored position.
    float Value(int index) const;
    int Step(int index) const;

    // The frame's output guard: float arithmetic around 0.01 that sends tiny values to zero.
    static float Guard(float y) { return y < 0.0f ? 0.01f + (y - 0.01f) : (y + 0.01f) - 0.01f; }
    // Flush of the algorithms' recursive states: only values too small to matter become zero.
    // (The output guard's rounding to steps of 2^-30 would leave a low filter or a smoother
    // standing on a small constant in silence.)
    static float Flush(float y) { return std::fabs(y) < 1e-24f ? 0.0f : y; }

protected:
    CQ7240FxAlgo(void* ram, int capacity, const SQ7240FxParamSetting* settings, int count,
                 float dryWetDefault, const SQ7240FxDModTarget* dmods = nullptr, int dmodCount = 0);

    // Called after the base took a common parameter (0-31).
    virtual void OnCommonParameter(int, int) {}
    // Cooks own parameter `index` whose position is stored; answers the value to store.
    virtual float OnOwnParameter(int index, float x, int time) = 0;
    virtual std::string OwnDisplay(int index, float x) = 0;
    virtual void InitParameters() {}
    // Points the algorithm's state into the current work block.
    virtual void BindState() {}

    float* Lines() { return reinterpret_cast<float*>(m_pRam->work + kLineOffset); }
    template <typename T> T* StateArea() {
        static_assert(sizeof(T) <= kLineOffset, "state must fit before the delay memory");
        return reinterpret_cast<T*>(m_pRam->work);
    }
    int DModSlotOf(int index) const { return index >= 16 && index <= 30 ? (index - 16) / 4 : -1; }
    bool HasDModTarget(int slot) const;
    // Amount of DMod slot k as -1..1 times its bipolar value.
    float DModOffset(int slot) {
        return (Word(kRamDModAmt + slot) * 2.0f - 1.0f) * Word(kRamDModBipolar + slot);
    }

    // Own smoothers (common words 68-79). withOffset: the input term carries the +0.01.
    void SetOwnTarget(int k, float target, int time, bool withOffset);
    float AdvanceOwn(int k, bool withOffset) {
        float& s = Word(kRamOwnState + k);
        if (withOffset)
            s = Word(kRamOwnInput + k) + s * Word(kRamOwnCoeff + k) - 0.01f;
        else
            s = Flush(Word(kRamOwnInput + k) + s * Word(kRamOwnCoeff + k));
        return s;
    }
    // Delay and reverb law: wet gain into the wet smoother, dry gain into own smoother `dry`.
    void CalcDelayDryWet(int time, int dry, bool withOffset);
    // Bipolar law of the modulation effects: -100 inverted wet only, 0 dry only, +100 wet only.
    void CalcBipolarDryWet(int time, int dry);

    // The frame of every algorithm; mix(h, s1, o) writes the dry/wet mix before the
    // output gain for both channels.
    // AbsMeters: the meters read |h| and |o| instead of the frame's own reading.
    template <bool Accumulate, bool AbsMeters = false, typename Mix>
    void RunMixFrame(float** in, float** out, int frames, Mix&& mix);

    float m_afOwn[kMaxOwnParams] = {};
    const SQ7240FxParamSetting* m_pSettings;
    int m_iOwnCount;
    float m_fDryWetDefault;
    const SQ7240FxDModTarget* m_pDMods;
    int m_iDModCount;
};

template <bool Accumulate, bool AbsMeters, typename Mix>
void CQ7240FxAlgo::RunMixFrame(float** in, float** out, int frames, Mix&& mix) {
    float* state = &Word(kRamState);
    for (int i = 0; i < frames; ++i) {
        ApplyDueEvents(i);
        const float x[2] = {Q7240FlushedInput(in, 0, i), Q7240FlushedInput(in, 1, i)};
        for (int k = 0; k < 4; ++k)
            state[k] = Word(kRamInput + k) + state[k] * Word(kRamCoeff + k) - 0.01f;
        const float s0 = state[0], s1 = state[1], s2 = state[2], s3 = state[3];
        float h[2] = {x[0] * s2, x[1] * s2};
        for (int c = 0; c < 2; ++c) {
            const float reading = AbsMeters ? std::fabs(h[c]) : (h[c] < 1.0f ? -h[c] : h[c]);
            Word(kRamInPeak + c) = std::max(reading, Word(kRamInPeak + c));
        }
        float o[2];
        mix(h, s1, o);
        for (int c = 0; c < 2; ++c) {
            const float v = o[c] * s3;
            const float reading = AbsMeters ? std::fabs(v) : (v < 1.0f ? -v : v);
            Word(kRamOutPeak + c) = std::max(reading, Word(kRamOutPeak + c));
            const float y = Guard(std::clamp(v, -1.0f, 1.0f) * (1.0f - s0) + x[c] * s0);
            if constexpr (Accumulate)
                out[c][i] += y;
            else
                out[c][i] = y;
        }
    }
}

// The modulation LFO: a 32-bit phase read as a signed value q in -1..1.
namespace Q7240Lfo {
inline float Unit(uint32_t phase) {
    return float(int32_t(phase)) * (1.0f / 2147483648.0f);
}
inline float Triangle(uint32_t phase) {
    return std::fabs(Unit(phase));
}
// Parabolic sine in 0..1.
inline float Sine(uint32_t phase) {
    const float q = Unit(phase);
    return 2.0f * q * (std::fabs(q) - 1.0f) + 0.5f;
}
// Phase step per sample of a rate in Hz.
inline uint32_t Increment(float hz, float rate) {
    return uint32_t(int64_t(double(hz) * 4294967296.0 / double(rate)));
}
} // namespace Q7240Lfo

// Declares the two processing entry points of an algorithm that implements
// `template <bool Accumulate> void Run(float**, float**, int)`.
#define Q7240_FX_PROCESS                                                                                     \
    void Process(float** in, float** out, int frames) override {                                             \
        Run<true>(in, out, frames);                                                                          \
    }                                                                                                        \
    void ProcessReplacing(float** in, float** out, int frames) override {                                    \
        Run<false>(in, out, frames);                                                                         \
    }
