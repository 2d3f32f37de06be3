// Type 36, "Stereo Parametric Equalizer": a resonant two-stage all-pass mixed against its
// input (the mid band: frequency, level, width), then a low and a high shelf, the same
// settings on both channels. D-mod slot 1 sweeps the mid frequency; the common Dry/Wet is
// hidden and serves the rack's dry-out only.
#pragma once

#include "BrenikFxFamilyDsp.h"
#include "BrenikFxStereoShelves.h"

// The state record at the start of the effect area: 20 pairs, left then right.
struct BrenikFx036Ram {
    float A[2], unused0[2]; // mid level coefficient
    float k[2], unused1[2]; // width feedback
    float u[2], y1[2], y2[2], unused2[2];
    BrenikFxShelfCoeffs eq;
    BrenikFxShelfState eqState; // previous mid-band output, low-shelf and high-shelf outputs
};
static_assert(sizeof(BrenikFx036Ram) == 160);

class BrenikFx036Dsp : public BrenikFxFamilyRamDsp<BrenikFx036Dsp, BrenikFx036Ram> {
    friend class BrenikFxFamilyRamDsp<BrenikFx036Dsp, BrenikFx036Ram>;

public:
    static constexpr int kNumParams = 7;

    BrenikFx036Dsp(void* ram, int capacity);
    float SetParameter(int index, float value, int offset) override;
    void GetParameterDisplay(int index, char* text, float value) override;
    void CalcDryWetCoeffs(int offset) override;
    void Reset() override;
    void UpdateLEQCoeffs(int offset);
    void UpdateHEQCoeffs(int offset);

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];
    static const int sm_aParamSettings[kNumParams][3];
    static const char sm_aDModParamName[2][24];
    static const int sm_aDModAmountSettings[1][3];
    static const int32_t sm_aDModSrcDefaults[1];
    static const float sm_afMidLevelTable[25];
    static const BrenikFx036Ram sm_mInitRamFx;

private:
    void PointBuffers(unsigned char*) noexcept {}
    void InitOwnParameters();
    void UpdateMidTarget(int offset);
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;

    int m_iHighFreq = 0;
    int m_iHighLevel = 0;
    int m_iLowFreq = 0;
    int m_iLowLevel = 0;
    int m_iMidFreq = 0;
};
