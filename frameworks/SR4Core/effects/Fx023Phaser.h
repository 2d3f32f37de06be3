// Phaser: per channel four first-order all-pass stages in series whose common
// coefficient an LFO sweeps around a manual setting, with resonance through a damping
// filter and the flanger's LFO, tempo sync and bipolar dry/wet law.
#pragma once

#include "effects/Fx020Flanger.h"

class CFx023Dsp : public CQ7240FxAlgo {
public:
    struct Row {
        float stage[2][5]; // per channel x0, y1, y2, y3, y4
        float pad[2];
    };
    struct State {
        int32_t waveform[2];
        float shape[2];
        float damp[2];
        float feedback[2];
        float damped[2];
        float manual;
        uint32_t rightOffset;
        uint32_t increment;
        uint32_t phase;
        uint32_t counter;
        uint32_t mask;
        uint32_t distance;
        Row rows[4];
    };

    CFx023Dsp(void* ram, int capacity);

    Q7240_FX_PROCESS
    void CalcDryWetCoeffs(int time) override { CalcBipolarDryWet(time, 1); }
    void SetHostBpm(float bpm, int time) override;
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
    void UpdateRate(int time);
    void UpdateDepth(int time);
    void UpdateDamp(int time);

    template <bool Accumulate> void Run(float** in, float** out, int frames);

    State* m_pState = nullptr;
    SQ7240LfoRate m_mRate;
    float m_fDepth = 0.3f;
    float m_fDampHz = 20001.0f;
};
