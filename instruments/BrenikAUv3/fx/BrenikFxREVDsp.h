// Reverb family (types 1..9): input shelves, a 32,768-sample tap line with a pre-delayed
// main tap and three reflection taps, two series all-passes, four damped combs and two
// output all-passes. The types differ only in data: ranges, a state template, decay and
// damping tables and eight tap constants.
#pragma once

#include "BrenikFxFamilyDsp.h"

// The family's state record at the start of the effect area (320 bytes).
struct BrenikFxREVRam {
    float c[4];           // all-pass coefficients
    float r[4];           // reflection gains; r[1] mirrors r[0]
    float w[8];           // output tap weights wL0, wR0, wL1, wR1, ...
    int32_t d[4];         // all-pass delays, buffer B lanes
    int32_t dc[4];        // comb delays, buffer C lanes
    int32_t tL[4], tR[4]; // output taps into buffer C
    int32_t maskA[4], maskB[4], maskC[4];
    float aL, bL, aH, bH, gL, gH, unused[2];
    float h[4], k[4], g[4]; // comb damping, input gain, feedback gain
    int32_t p[4];           // buffer-A taps: main, centre, left, right
    float x1, y1, spare[2];
    float gin;
    uint32_t n;
    float* pA;
    float* pB;
    float* pC;
};
static_assert(sizeof(BrenikFxREVRam) == 320);

struct BrenikFxREVTable {
    float v[4][16];
};

class BrenikFxREVDsp : public BrenikFxFamilyRamDsp<BrenikFxREVDsp, BrenikFxREVRam> {
    friend class BrenikFxFamilyRamDsp<BrenikFxREVDsp, BrenikFxREVRam>;

public:
    static constexpr int kNumParams = 6;
    // Buffer A holds the longest pre-delay (400 ms) with the type's tap offsets beyond it.
    // Buffers B and C hold four lanes each, lane after lane.
    static constexpr int kSizeA = 32768, kSizeB = 4096, kSizeC = 8192;

    float SetParameter(int index, float value, int offset) override;
    void Reset() override;

    // Decay (comb feedback) and damping tables of a reverb given by its first and last
    // columns (1/1024): every row follows the shape of the Small Hall's row, so it stays
    // monotone between its bounds. Damping rows start at 0.
    static BrenikFxREVTable MakeDecayTable(const int (&bounds)[4][2]);
    static BrenikFxREVTable MakeDampingTable(const int (&ends)[4]);

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];

protected:
    // Per-type constants, in the order the numbered constructors store them.
    struct TypeConstants {
        float fDryWet, o0, o2, o3, o1, b2, b3, b0;
    };
    BrenikFxREVDsp(void* ram, int capacity);
    void Plug(const int (*settings)[3], const BrenikFxREVRam* init, const BrenikFxREVTable* rt,
              const BrenikFxREVTable* hd, const TypeConstants& k);

private:
    void PointBuffers(unsigned char* after) noexcept;
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;
    // Lines and shelves all zero.
    bool SignalAtRest() const noexcept;
    // A silent block without the lines: its events, the line position and the level.
    void Rest(float** in, int count, int channel) noexcept;

    TypeConstants m_k{};
    const BrenikFxREVTable* m_pRTTable = nullptr;
    const BrenikFxREVTable* m_pHDTable = nullptr;
};

#define BRENIK_FX_REV_TYPE(NNN)                                                                              \
    class BrenikFx##NNN##Dsp : public BrenikFxREVDsp {                                                       \
    public:                                                                                                  \
        BrenikFx##NNN##Dsp(void* ram, int capacity);                                                         \
        static const int sm_aParamSettings##NNN[kNumParams][3];                                              \
        static const BrenikFxREVRam sm_mInitRamFx##NNN;                                                      \
        static const BrenikFxREVTable sm_afRTTable##NNN;                                                     \
        static const BrenikFxREVTable sm_afHDTable##NNN;                                                     \
    };

BRENIK_FX_REV_TYPE(001)
BRENIK_FX_REV_TYPE(002)
BRENIK_FX_REV_TYPE(003)
BRENIK_FX_REV_TYPE(004)
BRENIK_FX_REV_TYPE(005)
BRENIK_FX_REV_TYPE(006)
BRENIK_FX_REV_TYPE(007)
BRENIK_FX_REV_TYPE(008)
BRENIK_FX_REV_TYPE(009)
#undef BRENIK_FX_REV_TYPE
