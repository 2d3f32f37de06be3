// Tempo-synced three-tap delay: one mono line read by a left, centre and right tap whose
// times are note lengths at the effect's own tempo or the host's; the centre tap feeds
// back through a high-damp low-pass and a low-damp high-pass.
#pragma once

#include "effects/Q7240FxAlgo.h"

class CFx049Dsp : public CQ7240FxAlgo {
public:
    struct State {
        uint32_t masks[4];
        float currentDelay[4]; // spare, left, centre, right
        float targetDelay[4];
        float tapLevel[3]; // left, right, centre
        float spread[2];
        float highDamp;
        float lowPass;
        float lowDamp;
        float feedback;
        uint32_t counter;
        float* line;
    };
    static constexpr uint32_t kLineFrames = 262144;

    CFx049Dsp(void* ram, int capacity);

    Q7240_FX_PROCESS
    void CalcDryWetCoeffs(int time) override { CalcDelayDryWet(time, 1, false); }
    void SetHostBpm(float bpm, int time) override;
    void SetSampleRate(float rate) override;
    void Reset() override;
    void OnFxChanged() override;

    const State& GetState() { return *StateArea<State>(); }
    bool OverRange() const { return m_abOver[0] || m_abOver[1] || m_abOver[2]; }

protected:
    void OnCommonParameter(int index, int time) override;
    float OnOwnParameter(int index, float x, int time) override;
    std::string OwnDisplay(int index, float x) override;
    void InitParameters() override;
    void BindState() override;
    void UpdateFeedback(int time);
    void UpdateInputLevel(int time);
    void UpdateHighDamp(int time);
    void UpdateLowDamp(int time);
    void UpdateTapDelay(int tap);

    template <bool Accumulate> void Run(float** in, float** out, int frames);

    State* m_pState = nullptr;
    float m_fFeedback = 0.1f;
    float m_fTrim = 1.0f;
    float m_fBpm = 19.0f;
    int m_aiBaseNote[3] = {2, 8, 4};
    int m_aiTimes[3] = {3, 1, 1};
    float m_fHighDampHz = 20001.0f;
    float m_fLowDampHz = 1.0f;
    bool m_abOver[3] = {false, false, false};
};
