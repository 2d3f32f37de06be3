// Overdrive and wah: a mono amplifier chain. The input sum is high-passed, optionally
// passed through a resonant allpass wah, driven into a hard clip and a polynomial shaper
// ("Overdrive" or "Hi-Gain"), shaped by a three-band EQ, mixed with some undriven signal
// and filtered by a four-stage cabinet simulation.
#pragma once

#include "effects/Q7240FxAlgo.h"

class CFx006Dsp : public CQ7240FxAlgo {
public:
    struct State {
        float slope[2];
        float offset[2];
        Q7240::SEQCoefficients eq[3];
        Q7240::SEQCoefficients eqCopy[3];
        float eqX1[4], eqX2[4];
        Q7240::SEQCoefficients cab[4];
        float cabX1[4], cabX2[4], cabY1[4], cabY2[4];
        float preLowCut;
        float shaper;
        float directMix;
        int32_t cabinetMask;
        float driveGain;
        float clipped;
        float lowCutX1, lowCutY1;
        uint32_t counter;
        uint32_t mask;
        uint32_t readOffset;
        float* ring;
    };
    static constexpr int kRingOffset = 800;

    CFx006Dsp(void* ram, int capacity);

    int32_t GetUniqueId() override;
    Q7240_FX_PROCESS
    void SetSampleRate(float rate) override;
    void Reset() override;
    void OnFxChanged() override;
    float GetParameterDefault(int index) override;
    std::string GetParameterDisplay(int index, float value) override;
    // Fifteen floats: b0, b1, b2, a1, a2 of bands 0, 1, 2.
    void Get3BandEQInfo(int side, float* coefficients);

    const State& GetState() { return *m_pState; }

protected:
    void OnCommonParameter(int index, int time) override;
    float OnOwnParameter(int index, float x, int time) override;
    std::string OwnDisplay(int index, float x) override;
    void InitParameters() override;
    void BindState() override;
    void UpdateWah(int time);
    void UpdateWahSweepRange(int time);
    void UpdateOutputLevel(int time);
    void UpdateSpeakerSimulationVars(int mode);
    void UpdatePreLowCut(int time);
    void UpdateDriveGain(int time);
    void UpdateBandGain(float db, int band, int time);
    void RecalculateBandBeta(int band, int time);
    void UpdateBandCoeffs(int band, int time);
    void InitSpeakerSimulationVars();

    template <bool Accumulate> void Run(float** in, float** out, int frames);

    State* m_pState = nullptr;
    Q7240::SEQCoefficients m_aCabinet[4]; // 5 kHz OD, 5 kHz HG, 11.8 kHz OD, 11.8 kHz HG
    int m_iWahSwitch = 0;
    bool m_bWahMode = true;
    float m_fPrevDMod = 0.0f;
    float m_fWahState = 0.0f;
    float m_fSweep = -1.0f;
    float m_fDrive = 0.5f;
    bool m_bHiGain = false;
    float m_fOutputLevel = 10.0f;
    float m_afHz[3] = {100.0f, 3400.0f, 11000.0f};
    float m_afQ[3] = {1.0f, 1.0f, 5.0f};
    float m_afGain[3] = {1.0f, 1.0f, 1.0f};
    float m_afBeta[3] = {};
    float m_afAngle[3] = {};
    float m_fLowCutHz = 90.0f;
};
