// Delay beside distortion (types 43 "Delay/Distortion" and 44 "Delay/Overdrive"): the left
// input through a feedback delay, the right input, doubled, through the distortion core
// (resonant all-pass hot spot, pre-emphasis, soft clipper) and a one-pole smoothing filter.
#pragma once

#include "BrenikFxSideDelayDsp.h"

// The family's state record at the start of the effect area (22 words and the line pointer).
struct BrenikFxDSTDLYRam {
    float sideFb;    // 0
    float resonance; // 1, negative
    float unused0[2];
    float k1, k2; // 4, 5: all-pass coefficients from Hot Spot
    float unused1[2];
    float apIn, ap1, ap2, unused2; // 8..11
    float offset;                  // 12, clipper offset
    float sideWet;                 // 13
    float drive;                   // 14, negative, from Edge
    float level;                   // 15
    float emphasis;                // 16
    float smooth;                  // 17
    int32_t sideLength;            // 18
    uint32_t n;                    // 19
    float* line;                   // 20, 21
};
static_assert(sizeof(BrenikFxDSTDLYRam) == 88);

class BrenikFxDSTDLYDsp : public BrenikFxSideDelayDsp<BrenikFxDSTDLYDsp, BrenikFxDSTDLYRam> {
    friend class BrenikFxFamilyRamDsp<BrenikFxDSTDLYDsp, BrenikFxDSTDLYRam>;
    friend class BrenikFxSideDelayDsp<BrenikFxDSTDLYDsp, BrenikFxDSTDLYRam>;

public:
    static constexpr int kNumParams = 7;

    void Reset() override;

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];

protected:
    BrenikFxDSTDLYDsp(void* ram, int capacity, const int (*settings)[3], const BrenikFxDSTDLYRam* init);
    void InitOwnParameters();

private:
    void PointBuffers(unsigned char* after) noexcept;
    void SetEffectParameter(int index, int v, int offset);
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;
};

#define BRENIK_FX_DSTDLY_TYPE(NNN)                                                                           \
    class BrenikFx##NNN##Dsp : public BrenikFxDSTDLYDsp {                                                    \
    public:                                                                                                  \
        BrenikFx##NNN##Dsp(void* ram, int capacity);                                                         \
        static const int sm_aParamSettings##NNN[kNumParams + 1][3];                                          \
        static const BrenikFxDSTDLYRam sm_mInitRamFx##NNN;                                                   \
    };

BRENIK_FX_DSTDLY_TYPE(043)
BRENIK_FX_DSTDLY_TYPE(044)
#undef BRENIK_FX_DSTDLY_TYPE
