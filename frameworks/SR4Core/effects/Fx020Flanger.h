// Flanger: a stereo modulated short delay with feedback through a damping filter, a
// shaped triangle or sine LFO with a left-right phase offset, tempo sync and the bipolar
// dry/wet law. Its LFO rate rule is shared with the phaser.
#pragma once

#include "effects/Q7240FxAlgo.h"

// The rate of the modulation LFO, free-running (tapered, DMod-modulated) or tempo-synced.
struct SQ7240LfoRate {
    float freeParam = 25.0f; // position on the LFOFreq1 taper
    bool sync = false;
    float bpm = 19.0f;
    int baseNote = 6;
    int times = 1;
    // dmodAmount: -115..115; dmodValue: the bipolar source value.
    float Hz(float hostBpm, float dmodAmount, float dmodValue) const;
};

// What a parameter of the modulation LFO changed: none of them, the LFO's state, or its rate
// (which the effect then recomputes).
enum class Q7240LfoChange { None, State, Rate };

// The eight LFO parameters the flanger and the phaser share, from `first`: waveform, shape,
// the right channel's phase offset, free rate, tempo sync, BPM, base note and times.
template <class Dsp, class State>
Q7240LfoChange Q7240LfoParameter(Dsp& dsp, int first, int index, float x, float v, int time, State& s,
                                 SQ7240LfoRate& rate) {
    switch (index - first) {
    case 0:
        dsp.AddEventInt(time, &s.waveform[0], x >= 0.5f ? 0 : -1);
        dsp.AddEventInt(time, &s.waveform[1], x >= 0.5f ? 0 : -1);
        return Q7240LfoChange::State;
    case 1:
        dsp.AddEventFloat(time, &s.shape[0], v / 100.0f);
        dsp.AddEventFloat(time, &s.shape[1], v / 100.0f);
        return Q7240LfoChange::State;
    case 2:
        dsp.AddEventInt(time, &s.rightOffset, int(uint32_t(int64_t(double(v) * (-1.0 / 180.0) * 2147483648.0))));
        return Q7240LfoChange::State;
    case 3: rate.freeParam = v; return Q7240LfoChange::Rate;
    case 4: rate.sync = x >= 0.5f; return Q7240LfoChange::Rate;
    case 5: rate.bpm = v; return Q7240LfoChange::Rate;
    case 6: rate.baseNote = dsp.Step(index); return Q7240LfoChange::Rate;
    case 7: rate.times = dsp.Step(index); return Q7240LfoChange::Rate;
    default: return Q7240LfoChange::None;
    }
}

class CFx020Dsp : public CQ7240FxAlgo {
public:
    struct State {
        float delay[2];
        float feedback[2];
        float damp[2];
        float depth[2];
        int32_t waveform[2]; // 0 sine, -1 triangle
        float shape[2];
        float y[2];
        float damped[2];
        float upper;
        uint32_t mask;
        uint32_t increment;
        uint32_t rightOffset;
        uint32_t phase;
        uint32_t writeIndex;
        float* line;
    };
    static constexpr uint32_t kLineFrames = 32768;

    CFx020Dsp(void* ram, int capacity);

    Q7240_FX_PROCESS
    void CalcDryWetCoeffs(int time) override { CalcBipolarDryWet(time, 0); }
    void SetHostBpm(float bpm, int time) override;
    void SetSampleRate(float rate) override;
    void Reset() override;
    void OnFxChanged() override;
    std::string GetParameterLabel(int index) override;
    std::string GetParameterDisplay(int index, float value) override;

    const State& GetState() { return *StateArea<State>(); }
    float LfoHz();

protected:
    void OnCommonParameter(int index, int time) override;
    float OnOwnParameter(int index, float x, int time) override;
    std::string OwnDisplay(int index, float x) override;
    void InitParameters() override;
    void BindState() override;
    void UpdateRate(int time);
    void UpdateDelay(int time);
    void UpdateDepth(int time);
    void UpdateDamp(int time);

    template <bool Accumulate> void Run(float** in, float** out, int frames);

    State* m_pState = nullptr;
    SQ7240LfoRate m_mRate;
    float m_fDepth = 0.5f;
    float m_fDelayParam = 0.0f;
    float m_fDampHz = 20001.0f;
};
