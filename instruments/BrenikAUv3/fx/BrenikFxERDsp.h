// Early-reflections family (types 10..12): 25 discrete reflections whose spacing grows
// with the Decay Time, then a small all-pass diffuser that splits into left and right.
// The types differ only in their reflection weights. The reflection line and diffuser are
// shared with the gated reverbs (BrenikFxReflections).
#pragma once

#include "BrenikFxFamilyDsp.h"

// The 25-tap reflection line and its four-lane all-pass diffuser.
struct BrenikFxReflections {
    static constexpr int kTaps = 25;
    static constexpr int32_t kMaxTap = 31259;
    static constexpr int kSizeA = 32768, kSizeB = 32768;
    static const float sm_afPreDelayTable[kTaps];
    static const float sm_afWeights[3][kTaps];

    // t_i = trunc((factor_i x decay + pre) x 44.1) + 1, at most 31259, written in order.
    static void WriteTaps(BrenikFxDsp& fx, int offset, int32_t* taps, float pre, float decay) noexcept;
    static void WriteAllPassDelays(BrenikFxDsp& fx, int offset, int32_t* delays, float decay) noexcept;
    static float Sum(const float* a, uint32_t n, uint32_t mask, const int32_t* taps,
                     const float* w) noexcept {
        float f = 0.0f;
        for (int i = 0; i < kTaps; ++i)
            f += w[i] * a[(n + uint32_t(taps[i])) & mask];
        return f;
    }
    // The two series all-passes on lanes 0 and 1 of b.
    static float Diffuse(float* b, uint32_t n, uint32_t mask, const int32_t* d, const float* c,
                         float f) noexcept {
        const float b0 = b[4 * ((n + uint32_t(d[0])) & mask) + 0];
        const float b1 = b[4 * ((n + uint32_t(d[1])) & mask) + 1];
        const uint32_t at = 4 * (n & mask);
        const float u0 = f - c[0] * b0;
        b[at + 0] = u0;
        const float ap0 = c[0] * u0 + b0;
        const float u1 = ap0 - c[1] * b1;
        b[at + 1] = u1;
        return c[1] * u1 + b1;
    }
    // The split into left and right on lanes 2 and 3.
    static void Split(float* b, uint32_t n, uint32_t mask, const int32_t* d, const float* c, float a,
                      float& oL, float& oR) noexcept {
        const float b2 = b[4 * ((n + uint32_t(d[2])) & mask) + 2];
        const float b3 = b[4 * ((n + uint32_t(d[3])) & mask) + 3];
        const uint32_t at = 4 * (n & mask);
        const float uL = a - c[2] * b2, uR = a - c[3] * b3;
        b[at + 2] = uL;
        b[at + 3] = uR;
        oL = c[2] * uL + b2;
        oR = c[3] * uR + b3;
    }
};

// The family's state record at the start of the effect area (368 bytes).
struct BrenikFxERRam {
    float c[4];
    float w[25], unused0[3];
    int32_t maskA[4], maskB[4];
    int32_t t[25], unused1[3];
    int32_t D[4];
    float aL, bL, aH, bH, gL, gH, unused2[2];
    float x1, y1, spare[2];
    uint32_t n;
    int32_t unused3;
    float* pA;
    float* pB;
    int32_t unused4;
};
static_assert(sizeof(BrenikFxERRam) == 368);

class BrenikFxERDsp : public BrenikFxFamilyRamDsp<BrenikFxERDsp, BrenikFxERRam> {
    friend class BrenikFxFamilyRamDsp<BrenikFxERDsp, BrenikFxERRam>;

public:
    static constexpr int kNumParams = 4;

    float SetParameter(int index, float value, int offset) override;
    void Reset() override;

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];
    static constexpr const float (&sm_afPreDelayTable)[25] = BrenikFxReflections::sm_afPreDelayTable;

protected:
    BrenikFxERDsp(void* ram, int capacity, const int (*settings)[3], const BrenikFxERRam* init);
    void InitOwnParameters();

private:
    void PointBuffers(unsigned char* after) noexcept;
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;

    float m_fPreDelay = 20.0f;
    float m_fDecay = 40.0f;
};

#define BRENIK_FX_ER_TYPE(NNN)                                                                               \
    class BrenikFx##NNN##Dsp : public BrenikFxERDsp {                                                        \
    public:                                                                                                  \
        BrenikFx##NNN##Dsp(void* ram, int capacity);                                                         \
        static const int sm_aParamSettings##NNN[kNumParams][3];                                              \
        static const BrenikFxERRam sm_mInitRamFx##NNN;                                                       \
    };

BRENIK_FX_ER_TYPE(010)
BRENIK_FX_ER_TYPE(011)
BRENIK_FX_ER_TYPE(012)
#undef BRENIK_FX_ER_TYPE
