// Exciter and enhancer: a trim and two-band shelving EQ, a short fractional delay with an
// added second-difference emphasis ("Exciter Blend"), then each output subtracts a
// delayed copy of the other channel ("Enhancer Depth").
#pragma once

#include "effects/Q7240FxAlgo.h"

class CFx011Dsp : public CQ7240FxAlgo {
public:
    struct State {
        uint32_t pointMask;
        uint32_t enhancerMask;
        float trim[2];
        float lb0[2], hb0[2], lb1[2], hb1[2], la1[2], ha1[2];
        float copy[6];
        float lowOut[2], highOut[2], lowIn[2], lowOutOld[2];
        int32_t delay[2]; // for the right output, for the left output
        uint32_t counter;
        float* pointRing;
        float* enhancerRing;
    };
    static constexpr int kPointOffset = 400;
    static constexpr int kEnhancerOffset = 1424;
    static constexpr uint32_t kEnhancerFrames = 16384;

    CFx011Dsp(void* ram, int capacity);

    int32_t GetUniqueId() override;
    Q7240_FX_PROCESS
    void SetSampleRate(float rate) override;
    void Reset() override;
    void OnFxChanged() override;
    std::string GetParameterDisplay(int index, float value) override;

    const State& GetState() { return *m_pState; }

protected:
    void OnCommonParameter(int index, int time) override;
    float OnOwnParameter(int index, float x, int time) override;
    std::string OwnDisplay(int index, float x) override;
    void InitParameters() override;
    void BindState() override;
    void UpdateBlend(int time);
    void UpdatePoint(int time);
    void UpdateDepth(int time);
    void UpdateEQCoeffs(int shelf, int time);
    void UpdateDelay(int side, int time);

    template <bool Accumulate> void Run(float** in, float** out, int frames);

    State* m_pState = nullptr;
    float m_fBlend = 0.5f;
    float m_fPoint = 2.0f;
    float m_fDepth = 0.0f;
    float m_fLowDb = 0.0f, m_fHighDb = 0.0f;
    float m_fLowBeta = 0.0f, m_fHighBeta = 0.0f;
};
