// Type 48, "Modulatable Pitch Shifter": both channels shifted by up to twelve semitones
// either way through a delay line read by two sawtooth-swept taps, with a scaler of the
// shift (swept by D-mod slot 2), feedback and an inner dry/wet mix (swept by D-mod slot 1).
// The common Dry/Wet is hidden and serves the rack's dry-out only.
#pragma once

#include "BrenikFxFamilyDsp.h"

// The effect area (40 words).
struct BrenikFx048Ram {
    float prev[2], unused0[2]; // previous inner outputs, the feedback sources
    float fb[2], unused1[2];
    int32_t baseA[2], baseB[2];
    int32_t mask[4];
    int32_t unused2[4];
    float centre[4];       // sweep centres of reads A and B, 1024
    int32_t offsetMask[4]; // 1023
    float sweep;           // -896 for an upward shift, 896 otherwise
    uint32_t write;        // counts down
    float fracScale;       // 1/8192
    uint32_t phase;
    int32_t increment;
    float scaler;      // smoothed shift scaler
    float scalerCoeff; // 0.96875
    int32_t unused3;
    float* buffer;
    const float* lfo;
};
static_assert(sizeof(BrenikFx048Ram) == 160);

class BrenikFx048Dsp : public BrenikFxFamilyRamDsp<BrenikFx048Dsp, BrenikFx048Ram> {
    friend class BrenikFxFamilyRamDsp<BrenikFx048Dsp, BrenikFx048Ram>;

public:
    static constexpr int kNumParams = 6;
    static constexpr int kFrames = 32768;

    BrenikFx048Dsp(void* ram, int capacity);
    float SetParameter(int index, float value, int offset) override;
    void GetParameterDisplay(int index, char* text, float value) override;
    void Reset() override;

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];
    static const int sm_aParamSettings[kNumParams][3];
    static const char sm_aDModParamName[3][24];
    static const int32_t sm_aiShiftStepTable[25];
    static const BrenikFx048Ram sm_mInitRamFx;

private:
    void PointBuffers(unsigned char* after) noexcept;
    void InitOwnParameters();
    void UpdateMix(int offset);
    void UpdateScaler(int offset);
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;

    int m_iDryWetMix = 0;
    float m_fScaler = 1.0f;
};
