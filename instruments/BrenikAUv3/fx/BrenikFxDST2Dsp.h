// Distortion family (types 29 "Distortion" and 30 "Overdrive"): the mono sum through a
// resonant all-pass pair (the hot spot), a pre-emphasis and a soft clipper, then a low and
// a high shelf, mixed back into both channels against the dry signal.
#pragma once

#include "BrenikFxFamilyDsp.h"
#include "BrenikFxStereoShelves.h"

// The family's state record at the start of the effect area (24 words).
struct BrenikFxDST2Ram {
    float apIn, ap1, ap2, unused0;
    BrenikFxMonoShelfCoeffs eq; // words 4..9
    float unused1[2];
    BrenikFxMonoShelfState eqState; // words 12..14
    float unused2;
    float wet;       // 16, from Dry/Wet Mix
    float offset;    // 17, clipper offset
    float drive;     // 18, negative, from Edge
    float resonance; // 19, negative feedback of all-pass 2 into the input
    float emphasis;  // 20, pre-emphasis state
    float unused3[3];
};
static_assert(sizeof(BrenikFxDST2Ram) == 96);

class BrenikFxDST2Dsp : public BrenikFxFamilyRamDsp<BrenikFxDST2Dsp, BrenikFxDST2Ram> {
    friend class BrenikFxFamilyRamDsp<BrenikFxDST2Dsp, BrenikFxDST2Ram>;

public:
    static constexpr int kNumParams = 8;

    float SetParameter(int index, float value, int offset) override;
    void GetParameterDisplay(int index, char* text, float value) override;
    void CalcDryWetCoeffs(int offset) override;
    void Reset() override;

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];
    static const char sm_aDModParamName[3][24];

protected:
    BrenikFxDST2Dsp(void* ram, int capacity, const int (*settings)[3], const int (*amounts)[3],
                    const int* sources, const BrenikFxDST2Ram* init);
    void InitOwnParameters();

private:
    void PointBuffers(unsigned char*) noexcept {}
    void UpdateHotSpot(int offset);
    void UpdateLevel(int offset);
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;

    int m_iHotSpot = 0;
    int m_iLevel = 0;
    int m_iFootswitch = 0;
};

#define BRENIK_FX_DST2_TYPE(NNN)                                                                             \
    class BrenikFx##NNN##Dsp : public BrenikFxDST2Dsp {                                                      \
    public:                                                                                                  \
        BrenikFx##NNN##Dsp(void* ram, int capacity);                                                         \
        static const int sm_aParamSettings##NNN[kNumParams][3];                                              \
        static const int sm_aDModAmountSettings##NNN[3][3];                                                  \
        static const int sm_aDModSrcDefaults##NNN[3];                                                        \
        static const BrenikFxDST2Ram sm_mInitRamFx##NNN;                                                     \
    };

BRENIK_FX_DST2_TYPE(029)
BRENIK_FX_DST2_TYPE(030)
#undef BRENIK_FX_DST2_TYPE
