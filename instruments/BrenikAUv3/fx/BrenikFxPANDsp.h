// Stereo and quadrature modulation (types 34 "Stereo Mod" and 35 "Quadrature Mod"): each
// channel through a low and a high shelf, then an LFO cross-fades each channel toward the
// other so that the image sways; in type 35 the right channel's LFO runs a quarter cycle
// ahead.
#pragma once

#include "BrenikFxFamilyDsp.h"
#include "BrenikFxStereoShelves.h"

// The family's state record at the start of the effect area (36 words).
struct BrenikFxPANRam {
    float outGain[4]; // 0, 1 left and right (2, 3 copies)
    BrenikFxShelfCoeffs eq;
    BrenikFxShelfState eqState;
    float phaseScale;    // 28
    uint32_t phase;      // 29
    int32_t increment;   // 30
    int32_t rightOffset; // 31: the right LFO's lead in table steps
    const float* table;  // 32, 33
    int32_t unused[2];
};
static_assert(sizeof(BrenikFxPANRam) == 144);

class BrenikFxPANDsp : public BrenikFxFamilyRamDsp<BrenikFxPANDsp, BrenikFxPANRam> {
    friend class BrenikFxFamilyRamDsp<BrenikFxPANDsp, BrenikFxPANRam>;

public:
    static constexpr int kNumParams = 5;

    float SetParameter(int index, float value, int offset) override;
    void GetParameterDisplay(int index, char* text, float value) override;
    void Reset() override;

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];
    static const char sm_aDModParamName[3][24];

protected:
    BrenikFxPANDsp(void* ram, int capacity, const int (*settings)[3], const BrenikFxPANRam* init);
    void InitOwnParameters();

private:
    void PointBuffers(unsigned char*) noexcept;
    void UpdateMix(int offset);
    void UpdateDepth(int offset);
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;

    int m_iDryWetMix = 11;
    int m_iLfoDepth = 10;
};

#define BRENIK_FX_PAN_TYPE(NNN)                                                                              \
    class BrenikFx##NNN##Dsp : public BrenikFxPANDsp {                                                       \
    public:                                                                                                  \
        BrenikFx##NNN##Dsp(void* ram, int capacity);                                                         \
        static const int sm_aParamSettings##NNN[kNumParams][3];                                              \
        static const BrenikFxPANRam sm_mInitRamFx##NNN;                                                      \
    };

BRENIK_FX_PAN_TYPE(034)
BRENIK_FX_PAN_TYPE(035)
#undef BRENIK_FX_PAN_TYPE
