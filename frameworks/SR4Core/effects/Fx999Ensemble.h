// Three-voice stereo ensemble: each voice reads a short line at a time two fixed LFOs
// (5.2 Hz and 0.27 Hz) modulate; the voices run a third of a cycle apart, the right
// channel leads by the Stereo amount, and the voice sum passes a damping low-pass.
#pragma once

#include "effects/Q7240FxAlgo.h"

class CFx999Dsp : public CQ7240FxAlgo {
public:
    struct State {
        float fastWeight[3];
        float slowWeight[3];
        uint32_t fastPhase[3];
        uint32_t slowPhase[3];
        uint32_t fastIncrement[3];
        uint32_t slowIncrement[3];
        float damped[2];
        uint32_t writeIndex;
        uint32_t mask;
        float* line;
    };
    static constexpr uint32_t kLineFrames = 2048;

    CFx999Dsp(void* ram, int capacity);

    Q7240_FX_PROCESS
    void SetSampleRate(float rate) override;
    void Reset() override;
    void OnFxChanged() override;
    std::string GetParameterLabel(int index) override;
    std::string GetParameterDisplay(int index, float value) override;

    const State& GetState() { return *StateArea<State>(); }

protected:
    void OnCommonParameter(int index, int time) override;
    float OnOwnParameter(int index, float x, int time) override;
    std::string OwnDisplay(int index, float x) override;
    void InitParameters() override;
    void BindState() override;
    void UpdateDamp(int time);
    void UpdateStereo(int time);
    void UpdateIntensity(int time);

    template <bool Accumulate> void Run(float** in, float** out, int frames);

    State* m_pState = nullptr;
    float m_fDampHz = 20001.0f;
    float m_fStereo = 5.0f;
    float m_fIntensity = 5.0f;
};
