// Decimator: an optional three-pole anti-alias low-pass, sample-and-hold at a reduced
// rate that a triangle LFO can raise, truncation to a number of bits, and a three-pole
// damping low-pass and output level on the held signal.
#pragma once

#include "effects/Q7240FxAlgo.h"

class CFx014Dsp : public CQ7240FxAlgo {
public:
    struct State {
        float stepCap;
        float held[2];
        float filters[3][4]; // per stage: input L, input R, held L, held R
        float damp[2];
        uint32_t mask[2];
        float depthScale;
        float step;
        float antiAlias;
        uint32_t increment;
        uint32_t phase;
        uint32_t counter;
    };

    CFx014Dsp(void* ram, int capacity);

    Q7240_FX_PROCESS
    void CalcDryWetCoeffs(int time) override { CalcDelayDryWet(time, 1, true); }
    void SetSampleRate(float rate) override;
    void Reset() override;
    void OnFxChanged() override;
    std::string GetParameterLabel(int index) override;
    std::string GetParameterDisplay(int index, float value) override;

    const State& GetState() { return *m_pState; }
    static uint32_t BitMask(int bits) { return bits >= 24 ? 0xFFFFFFFFu : ~0u << (32 - bits); }

protected:
    void OnCommonParameter(int index, int time) override;
    float OnOwnParameter(int index, float x, int time) override;
    std::string OwnDisplay(int index, float x) override;
    void InitParameters() override;
    void BindState() override;
    void UpdateSampling(int time);
    void UpdateDamp(int time);
    void UpdateOutputLevel(int time);
    void UpdateRate(int time);
    void UpdateDepth(int time);

    template <bool Accumulate> void Run(float** in, float** out, int frames);

    State* m_pState = nullptr;
    float m_fPhaseScale = 4294967296.0f / 48000.0f;
    bool m_bPreLpf = true;
    float m_fSampleHz = 12000.0f;
    float m_fOutputLevel = 1.0f;
    float m_fLfoParam = 10.0f;
    float m_fDepth = 0.0f;
    float m_fDampHz = 4161.0f;
};
