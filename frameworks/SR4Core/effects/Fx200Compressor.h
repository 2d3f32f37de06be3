// Compressor: feed-forward with threshold, ratio and soft knee, RMS or peak detection,
// attack and release, a selectable detector source, an optional filtered sidechain with
// a monitor, an optional look-ahead and a make-up gain; the gain is applied at four times
// the sample rate through a polyphase interpolator and decimator.
#pragma once

#include "effects/Q7240FxAlgo.h"

class CFx200Dsp : public CQ7240FxAlgo {
public:
    // Lies in the effect's work memory rather than in the object. Paired fields hold one value per
    // channel, and scheduled events write to them by address.
    struct State {
        float peakDecay[2];
        float floor[2];
        float dbScale[2];
        float coeff[8];
        float a[2];
        float x1[2], x2[2], y1[2], y2[2];
        float peak[2];
        float envelope[2];
        float gainState[2];
        // The last twelve gain-adjusted sub-samples, three frames' worth, oldest first.
        float history[2][12];
        float weight[2]; // wL, wR
        float detectScale[2];
        float attack[2];
        float release[2]; // negative
        float knee[2];
        float slope[2];
        float threshold[2];
        float kneeLow[2];
        float kneeHigh[2];
        float b0[2], b1[2], b2[2], sa1[2], sa2[2];
        float oneMinusA[2];
        float meter[2];
        // The three flags are -1 for true and 0 for false; Run tests only for nonzero.
        int32_t perChannel[2];
        int32_t peakMode[2];
        int32_t monitorOff[2];
        int32_t delay;
        // Counts frames without being reduced; wrapping at 32 bits is harmless because the ring
        // length divides that range.
        uint32_t counter;
        uint32_t mask;
        float* ring;
    };
    // Measured in bytes from the start of the work area; State must not outgrow it.
    static constexpr int kRingOffset = 800;
    // 8192 intervals plus an end point, so interpolation has a right-hand neighbour everywhere.
    static constexpr int kTableSize = 8193;
    static const float* DecibelLogTable();
    static const float* DecibelExpTable();

    CFx200Dsp(void* ram, int capacity);

    Q7240_FX_PROCESS
    float GetSignalLevel(int channel) override;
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
    void UpdateGainAdjust(int time);
    void UpdateRatioCoeffs(int time);
    void UpdateThresholdCoeffs(int time);
    void UpdateAttack(int time);
    void UpdateRelease(int time);
    void UpdateDelayTime(int time);
    void UpdateSideEQCoeffs(int time);
    // Schedules both channels at the same time, so their settings change together.
    void Both(int time, float* pair, float value) {
        AddEventFloat(time, &pair[0], value);
        AddEventFloat(time, &pair[1], value);
    }
    void BothInt(int time, int32_t* pair, int value) {
        AddEventInt(time, &pair[0], value);
        AddEventInt(time, &pair[1], value);
    }

    template <bool Accumulate> void Run(float** in, float** out, int frames);

    State* m_pState = nullptr;
    // The plain values below serve as input for derived coefficients. Setters read them instead of
    // State, where a scheduled change may not have arrived yet.
    float m_fOutputGainDb = 0.0f;
    float m_fAttackMs = 1.35f;
    float m_fReleaseMs = 123.0f;
    float m_fSlope = 0.0f;
    float m_fThreshold = 0.0f;
    float m_fKnee = 20.0f;
    // The part of a step left after one sample; State holds its complement as the attack
    // coefficient.
    float m_fAttackDecay = 0.0f;
    bool m_bLookahead = true;
    bool m_bSidechain = false;
    int m_iSideType = 1;
    float m_fSideHz = 100.0f;
    float m_fSideQ = 5.0f;
    bool m_abMeterReset[2] = {false, false};
};
