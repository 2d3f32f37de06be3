// Four-band parametric EQ: an input trim and four biquads in series; band 1 switches
// between peaking and low shelf, band 4 between peaking and high shelf; DMod slot 0
// modulates the gain of band 2.
#pragma once

#include "effects/Q7240FxAlgo.h"

class CFx007Dsp : public CQ7240FxAlgo {
public:
    struct State {
        float trim[2];
        float x1[2][5], x2[2][5]; // chain memories: inputs of bands 1..4 and the output of band 4
        Q7240::SEQCoefficients band[4];
        Q7240::SEQCoefficients copy[4];
    };

    CFx007Dsp(void* ram, int capacity);

    int32_t GetUniqueId() override;
    Q7240_FX_PROCESS
    void SetSampleRate(float rate) override;
    void Reset() override;
    void OnFxChanged() override;
    float GetParameterDefault(int index) override;
    std::string GetParameterLabel(int index) override;
    std::string GetParameterDisplay(int index, float value) override;
    // Twenty floats: b0, b1, b2, a1, a2 of bands 1 to 4.
    void Get4BandEQInfo(int side, float* coefficients);

    const State& GetState() { return *m_pState; }

protected:
    void OnCommonParameter(int index, int time) override;
    float OnOwnParameter(int index, float x, int time) override;
    std::string OwnDisplay(int index, float x) override;
    void InitParameters() override;
    void BindState() override;
    void UpdateBand2Gain(int time);
    void UpdateBandGain(float db, int band, int time);
    void RecalculateBandBeta(int band, int time);
    void UpdateBandCoeffs(int band, int time);

    template <bool Accumulate> void Run(float** in, float** out, int frames);

    State* m_pState = nullptr;
    int m_aiType[4] = {};
    float m_afHz[4] = {};
    float m_afQ[4] = {};
    float m_afGain[4] = {};
    float m_afBeta[4] = {};
    float m_afAngle[4] = {};
    float m_afDb[4] = {};
};
