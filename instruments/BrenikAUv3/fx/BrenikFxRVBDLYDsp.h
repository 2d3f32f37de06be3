// Delay/reverb family (types 39 and 40): the left input passes a feedback delay to the
// left output, the right input a compact reverb (fixed input filter, three buffer-A taps,
// three all-passes, four damped combs) to the right output.
#pragma once

#include "BrenikFxREVDsp.h"

// The family's state record at the start of the effect area (320 bytes).
struct BrenikFxRVBDLYRam {
    float c[3], unused0;
    float r[2], unused1[2];
    float w[4];
    int32_t q, p1, p2, p3;
    int32_t d[3], unused2;
    int32_t m[4], t[4];
    int32_t maskA[4], maskB[4], maskC[4];
    float h[4], k[4], g[4];
    float aL, bL, aH, bH, gL, gH, unused3[2];
    float x1, y1, spare[2];
    float mD, mR, unused4[2];
    float fbD, gin;
    int32_t delay;
    uint32_t n;
    float* pA;
    float* pB;
    float* pC;
    float* pD;
};
static_assert(sizeof(BrenikFxRVBDLYRam) == 320);

class BrenikFxRVBDLYDsp : public BrenikFxFamilyRamDsp<BrenikFxRVBDLYDsp, BrenikFxRVBDLYRam> {
    friend class BrenikFxFamilyRamDsp<BrenikFxRVBDLYDsp, BrenikFxRVBDLYRam>;

public:
    static constexpr int kNumParams = 7;
    // Buffer D, the delay line, holds the longest delay (500 ms, 22,051 samples).
    static constexpr int kSizeA = 16384, kSizeB = 1024, kSizeC = 4096, kSizeD = 32768;

    float SetParameter(int index, float value, int offset) override;
    void GetParameterDisplay(int index, char* text, float value) override;
    void GetParameterName(int index, char* text) override;
    void Reset() override;

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];

protected:
    struct TypeConstants {
        float fDryWet, o1, o3, o2;
    };
    BrenikFxRVBDLYDsp(void* ram, int capacity, const int (*settings)[3], const BrenikFxRVBDLYRam* init,
                      const TypeConstants& k, const BrenikFxREVTable* rt, const BrenikFxREVTable* hd);

private:
    void PointBuffers(unsigned char* after) noexcept;
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;

    TypeConstants m_k{};
    const BrenikFxREVTable* m_pRTTable = nullptr;
    const BrenikFxREVTable* m_pHDTable = nullptr;
};

#define BRENIK_FX_RVBDLY_TYPE(NNN)                                                                           \
    class BrenikFx##NNN##Dsp : public BrenikFxRVBDLYDsp {                                                    \
    public:                                                                                                  \
        BrenikFx##NNN##Dsp(void* ram, int capacity);                                                         \
        static const int sm_aParamSettings##NNN[kNumParams][3];                                              \
        static const BrenikFxRVBDLYRam sm_mInitRamFx##NNN;                                                   \
        static const BrenikFxREVTable sm_afRTTable##NNN;                                                     \
        static const BrenikFxREVTable sm_afHDTable##NNN;                                                     \
    };

BRENIK_FX_RVBDLY_TYPE(039)
BRENIK_FX_RVBDLY_TYPE(040)
#undef BRENIK_FX_RVBDLY_TYPE
