// Stereo/cross delay: a left and a right line with their own times (free in ms or
// tempo-synced) and feedbacks, a high-damp low-pass and low-damp high-pass in the
// feedback path, fed back into the same side ("Stereo") or the other ("Cross").
#pragma once

#include "effects/Q7240FxAlgo.h"

class CFx044Dsp : public CQ7240FxAlgo {
public:
    struct State {
        float currentDelay[2];
        float targetDelay[2];
        float highDamp[2];
        float lowPass[2];
        float lowDamp[2];
        float highPass[2];
        int32_t routing[2]; // 0 "Cross", -1 "Stereo"
        float feedback[2];
        float spread[2];
        uint32_t masks[4];
        uint32_t counter;
        float* line;
    };
    static constexpr uint32_t kLineFrames = 131072;

    CFx044Dsp(void* ram, int capacity);

    Q7240_FX_PROCESS
    void CalcDryWetCoeffs(int time) override { CalcDelayDryWet(time, 1, false); }
    void SetHostBpm(float bpm, int time) override;
    void SetSampleRate(float rate) override;
    void Reset() override;
    void OnFxChanged() override;

    const State& GetState() { return *StateArea<State>(); }

protected:
    void OnCommonParameter(int index, int time) override;
    float OnOwnParameter(int index, float x, int time) override;
    std::string OwnDisplay(int index, float x) override;
    void InitParameters() override;
    void BindState() override;
    void UpdateFeedback(int side, int time);
    void UpdateInputLevel(int time);
    void UpdateHighDamp(int time);
    void UpdateLowDamp(int time);
    void UpdateDelayTime(int side, int time);

    template <bool Accumulate> void Run(float** in, float** out, int frames);

    State* m_pState = nullptr;
    float m_afFeedback[2] = {0.15f, 0.15f};
    float m_fTrim = 1.0f;
    float m_fHighDampHz = 20001.0f;
    float m_fLowDampHz = 1.0f;
    int m_aiDelayMs[2] = {300, 300};
    bool m_bTempoSync = false;
    float m_fBpm = 19.0f;
    int m_iBaseNote = 6;
    int m_aiTimes[2] = {1, 1};
    bool m_abOver[2] = {false, false};
};
