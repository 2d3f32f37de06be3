// Four-tap modulated delay: a mono line with feedback from tap 1, read by four taps with
// their own time, triangle-modulation depth, level and pan; one LFO rate for all taps.
#pragma once

#include "effects/Q7240FxAlgo.h"

class CFx018Dsp : public CQ7240FxAlgo {
public:
    struct State {
        int32_t masks[4];
        int32_t increments[4];
        int32_t phases[4];
        float currentDelay[4];
        float targetDelay[4];
        float depth[4];
        float gain[4][2];
        float feedback;
        int32_t writeIndex;
        float* line;
    };
    static constexpr uint32_t kLineFrames = 131072;

    CFx018Dsp(void* ram, int capacity);

    Q7240_FX_PROCESS
    void CalcDryWetCoeffs(int time) override { CalcDelayDryWet(time, 1, false); }
    void SetSampleRate(float rate) override;
    void Reset() override;
    void OnFxChanged() override;

    const State& GetState() { return *StateArea<State>(); }
    static float DelayMs(float v);
    static float DepthSamples(float v);
    static float LfoHz(float v);

protected:
    void OnCommonParameter(int index, int time) override;
    float OnOwnParameter(int index, float x, int time) override;
    std::string OwnDisplay(int index, float x) override;
    void InitParameters() override;
    void BindState() override;
    void UpdateTap1Feedback(int time);
    void UpdateTapGain(int tap, int time);
    void UpdateIncrements();

    template <bool Accumulate> void Run(float** in, float** out, int frames);

    State* m_pState = nullptr;
    float m_fLfoHz = 1.0f;
    float m_fFeedback = 0.2f;
    float m_afDelayMs[4] = {};
    float m_afLevel[4] = {};
    float m_afPan[4] = {};
};
