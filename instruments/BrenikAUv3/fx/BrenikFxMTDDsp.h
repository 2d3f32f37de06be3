// Multi-tap delay family (types 18..20): one line per channel with a feedback tap and a
// second output tap, over one two-lane buffer. The types differ in whether the line
// inputs are written crossed and whether the second tap is read crossed.
#pragma once

#include "BrenikFxFamilyDsp.h"
#include "BrenikFxStereoShelves.h"

// The family's state record at the start of the effect area (208 bytes).
struct BrenikFxMTDRam {
    float outGain[4];
    int32_t mask[4];
    int32_t writeStraight, unused0[3]; // -1 straight, 0 crossed
    int32_t tapStraight, unused1[3];
    BrenikFxShelfCoeffs eq;
    float fb[2], unused2[2];
    int32_t d1, d2, unused3[2]; // feedback tap, second tap
    BrenikFxShelfState eqState;
    uint32_t n;
    int32_t unused4;
    float* buffer;
};
static_assert(sizeof(BrenikFxMTDRam) == 208);

class BrenikFxMTDDsp : public BrenikFxFamilyRamDsp<BrenikFxMTDDsp, BrenikFxMTDRam> {
    friend class BrenikFxFamilyRamDsp<BrenikFxMTDDsp, BrenikFxMTDRam>;

public:
    static constexpr int kNumParams = 6;
    // Room for the longest delay (500 ms, 22,051 samples).
    static constexpr int kFrames = 32768;

    float SetParameter(int index, float value, int offset) override;
    void GetParameterDisplay(int index, char* text, float value) override;
    void GetParameterName(int index, char* text) override;
    void Reset() override;

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];
    static const char sm_aDModParamName[4][24];

protected:
    BrenikFxMTDDsp(void* ram, int capacity, const int (*settings)[3], const BrenikFxMTDRam* init);
    void InitOwnParameters();

private:
    void PointBuffers(unsigned char* after) noexcept;
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;

    int m_iDryWetMix = 50;
};

#define BRENIK_FX_MTD_TYPE(NNN)                                                                              \
    class BrenikFx##NNN##Dsp : public BrenikFxMTDDsp {                                                       \
    public:                                                                                                  \
        BrenikFx##NNN##Dsp(void* ram, int capacity);                                                         \
        static const int sm_aParamSettings##NNN[kNumParams][3];                                              \
        static const BrenikFxMTDRam sm_mInitRamFx##NNN;                                                      \
    };

BRENIK_FX_MTD_TYPE(018)
BRENIK_FX_MTD_TYPE(019)
BRENIK_FX_MTD_TYPE(020)
#undef BRENIK_FX_MTD_TYPE
