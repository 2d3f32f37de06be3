// Stereo phaser family (types 31 "Stereo Phaser 1" and 32 "Stereo Phaser 2"): per channel
// three first-order all-pass stages whose common coefficient a triangle LFO sweeps, with
// feedback from the last stage, mixed with the dry signal. In type 32 the right channel
// sweeps in opposite phase.
#pragma once

#include "BrenikFxFamilyDsp.h"

// The family's state record at the start of the effect area (48 words).
struct BrenikFxPHASERRam {
    uint32_t unused0[4];
    uint32_t unused1, stereo, unused2[2]; // 5: non-zero inverts the right sweep
    float lower[4];                       // 8 (9..11 copies): lower limit -b of the centre
    float sweepOffset[4];                 // 12, 13 left and right (14, 15 copies)
    float wet[2], unused3[2];             // 16, 17
    float dry[2], unused4[2];             // 20, 21
    float centre[4];                      // 24 (25..27 copies): -c
    float stage[6];                       // 28..33: stage 1..3, left and right interleaved
    float last[2];                        // 34, 35: third-stage outputs (feedback sources)
    float fb[2], unused5[2];              // 36, 37
    float phaseScale;                     // 40
    uint32_t phase;                       // 41
    int32_t increment;                    // 42
    int32_t unused6;
    const float* table; // 44, 45
    int32_t unused7[2];
};
static_assert(sizeof(BrenikFxPHASERRam) == 192);

class BrenikFxPHASERDsp : public BrenikFxFamilyRamDsp<BrenikFxPHASERDsp, BrenikFxPHASERRam> {
    friend class BrenikFxFamilyRamDsp<BrenikFxPHASERDsp, BrenikFxPHASERRam>;

public:
    static constexpr int kNumParams = 6;
    static constexpr float kDepthLimit = 0.9765625f;

    float SetParameter(int index, float value, int offset) override;
    void GetParameterDisplay(int index, char* text, float value) override;
    void CalcDryWetCoeffs(int offset) override;
    void Reset() override;

    float DepthCeiling() const noexcept { return m_fDepthMax; }

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];
    static const char sm_aDModParamName[3][24];

protected:
    BrenikFxPHASERDsp(void* ram, int capacity, const int (*settings)[3], const int (*amounts)[3],
                      const int* sources, const BrenikFxPHASERRam* init);
    void InitOwnParameters();
    void UpdateDepth(int offset);
    void UpdateCenter(int offset);

private:
    void PointBuffers(unsigned char*) noexcept;
    void UpdateIncrement(int offset);
    void UpdateManualSweep(int offset);
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;

    int m_iLfoRate = 0;
    int m_iCenter = 0;
    int m_iLfoDepth = 0;
    int m_iFootswitch = 0;
    float m_fDepth0 = 0.0f;
    float m_fDepthMax = kDepthLimit;
};

#define BRENIK_FX_PHASER_TYPE(NNN)                                                                           \
    class BrenikFx##NNN##Dsp : public BrenikFxPHASERDsp {                                                    \
    public:                                                                                                  \
        BrenikFx##NNN##Dsp(void* ram, int capacity);                                                         \
        static const int sm_aParamSettings##NNN[kNumParams][3];                                              \
        static const int sm_aDModAmountSettings##NNN[3][3];                                                  \
        static const int sm_aDModSrcDefaults##NNN[3];                                                        \
        static const BrenikFxPHASERRam sm_mInitRamFx##NNN;                                                   \
    };

BRENIK_FX_PHASER_TYPE(031)
BRENIK_FX_PHASER_TYPE(032)
#undef BRENIK_FX_PHASER_TYPE
