// Vowel filter ("Talking Modulator"): the mono input feeds four parallel band-pass
// state-variable filters whose frequencies and dampings are blended between three chosen
// vowels by a sweep position from a triangle LFO (free or tempo-synced) or a manual
// control, which a DMod source can drive.
#pragma once

#include "effects/Fx020Flanger.h"

class CFx013Dsp : public CQ7240FxAlgo {
public:
    struct State {
        int32_t lfoMode[4];
        float band[4];
        float low[4];
        float freq[3][4]; // top, centre, bottom
        float damp[3][4];
        uint32_t phase;
        uint32_t increment;
    };
    static const float sm_afFormantHz[5][4];
    static const float sm_afFormantQ[5][4];

    CFx013Dsp(void* ram, int capacity);

    int32_t GetUniqueId() override;
    Q7240_FX_PROCESS
    void CalcDryWetCoeffs(int time) override { CalcDelayDryWet(time, 1, true); }
    void SetHostBpm(float bpm, int time) override;
    void SetSampleRate(float rate) override;
    void Reset() override;
    void OnFxChanged() override;
    float GetParameterDefault(int index) override;
    std::string GetParameterLabel(int index) override;
    std::string GetParameterDisplay(int index, float value) override;

    const State& GetState() { return *m_pState; }

protected:
    void OnCommonParameter(int index, int time) override;
    float OnOwnParameter(int index, float x, int time) override;
    std::string OwnDisplay(int index, float x) override;
    void InitParameters() override;
    void BindState() override;
    void UpdateRate(int time);
    void UpdateVowel(int slot, int time);

    template <bool Accumulate> void Run(float** in, float** out, int frames);

    State* m_pState = nullptr;
    SQ7240LfoRate m_mRate;
    float m_fManual = 0.5f;
    int m_aiVowel[3] = {1, 0, 2};
    float m_fShift = 0.0f;
    float m_fResonance = 0.5f * 0.9999695f;
    float m_fLastDMod = -1.0f;
};
