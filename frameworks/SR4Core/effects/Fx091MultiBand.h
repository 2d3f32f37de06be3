// Multi-band limiter: each channel is split into three wide bands around 140 Hz,
// 1,120 Hz and 8,960 Hz, each band limited with its own envelope and gain (common ratio,
// threshold, attack and release, a per-band detector offset), and the bands summed.
#pragma once

#include "effects/Q7240FxAlgo.h"

class CFx091Dsp : public CQ7240FxAlgo {
public:
    struct State {
        float decay[3];
        float ceiling[3];
        float x1[2][3], x2[2][3], y1[2][3], y2[2][3];
        float peak[2][3], envelope[2][3], gain[2][3];
        float invRatio[3];
        float threshold[3];
        float attack[3];
        float release[3];
        float offset[3];
        float b0[3], a1[3], a2[3];
        float meters[18];
    };
    static constexpr int kMeters = 18;

    CFx091Dsp(void* ram, int capacity);

    Q7240_FX_PROCESS
    float GetSignalLevel(int index) override;
    void SetSampleRate(float rate) override;
    void Reset() override;
    void OnFxChanged() override;
    std::string GetParameterLabel(int index) override;
    std::string GetParameterDisplay(int index, float value) override;

    const State& GetState() { return *m_pState; }

protected:
    void OnCommonParameter(int index, int time) override;
    float OnOwnParameter(int index, float x, int time) override;
    std::string OwnDisplay(int index, float x) override;
    void InitParameters() override;
    void BindState() override;
    void CheckSignalLevel();
    void UpdateGainAdjust(int time);
    void UpdateAttack(int time);
    void UpdateRelease(int time);
    void CalculateBpfCoeffs();
    void All(int time, float* triple, float value) {
        for (int b = 0; b < 3; ++b)
            AddEventFloat(time, &triple[b], value);
    }

    template <bool Accumulate> void Run(float** in, float** out, int frames);

    State* m_pState = nullptr;
    float m_fGainAdjustDb = 5.0f;
    float m_fAttackMs = 1.35f;
    float m_fReleaseMs = 123.0f;
    bool m_abMeterReset[kMeters] = {};
};
