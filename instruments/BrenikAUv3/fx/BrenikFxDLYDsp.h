// Modulated-delay family (types 21..23, 41 and 42): a left and a right line over one
// two-lane buffer, both read positions swept by one table LFO (the right one with a phase
// offset), each line feeding back into itself. The combination types 41 and 42 use an
// alternative parameter set: the left line a plain delay, the right the chorus or flanger.
#pragma once

#include "BrenikFxFamilyDsp.h"
#include "BrenikFxStereoShelves.h"

// The family's state record at the start of the effect area (304 bytes).
struct BrenikFxDLYRam {
    int32_t unused0[4];
    int32_t mask[4];
    int32_t laneFlag, unused1[3]; // 0: the right output reads the left line
    float depth[2], unused2[2];   // sweep depth in samples
    float k[2], unused3[2];       // shape coefficient
    float fb[2], unused4[2];
    int32_t unused5[8];
    float outGain[4];
    int32_t dL, dR, unused6[2];
    BrenikFxShelfCoeffs eq;
    BrenikFxShelfState eqState;
    float phaseScale;
    uint32_t phase;
    int32_t shapeOffset; // 0 (sine) or 258 (triangle)
    int32_t increment;
    int32_t rightOffset; // in 1/128 of a cycle
    uint32_t n;
    const float* shape1;
    float* buffer;
    const float* table;
};
static_assert(sizeof(BrenikFxDLYRam) == 304);

class BrenikFxDLYDsp : public BrenikFxFamilyRamDsp<BrenikFxDLYDsp, BrenikFxDLYRam> {
    friend class BrenikFxFamilyRamDsp<BrenikFxDLYDsp, BrenikFxDLYRam>;

public:
    static constexpr int kNumParams = 11;
    // Room for the longest delay (500 ms, 22,051 samples) and the sweep beyond it.
    static constexpr int kFrames = 32768;

    float SetParameter(int index, float value, int offset) override;
    void GetParameterDisplay(int index, char* text, float value) override;
    void GetParameterName(int index, char* text) override;
    void Reset() override;
    // Line and shelves all zero.
    bool SignalAtRest() const noexcept;
    // A silent block without the line: its events, the LFO phase, the line position and
    // the levels.
    void Rest(float** in, int count, int channel) noexcept;

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamNameAlt[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];
    static const char sm_aDModParamName[4][24];
    static constexpr float sm_fDryWetFlat = 0.7050781f;

protected:
    BrenikFxDLYDsp(void* ram, int capacity, const int (*settings)[3], const BrenikFxDLYRam* init);
    void InitOwnParameters();
    float SetParameterAlt(int index, float value, int offset);
    void GetParameterDisplayAlt(int index, char* text, float value);
    void GetParameterNameAlt(int index, char* text);
    void GetParameterLabelAlt(int index, char* text);

private:
    void PointBuffers(unsigned char* after) noexcept;
    void WriteFootswitchMix(int offset);
    void WriteIncrement(int offset);
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;

    int m_iLfoRate = 1;
    int m_iFootswitch = 0;
};

#define BRENIK_FX_DLY_TYPE(NNN)                                                                              \
    class BrenikFx##NNN##Dsp : public BrenikFxDLYDsp {                                                       \
    public:                                                                                                  \
        BrenikFx##NNN##Dsp(void* ram, int capacity);                                                         \
        static const int sm_aParamSettings##NNN[kNumParams][3];                                              \
        static const BrenikFxDLYRam sm_mInitRamFx##NNN;                                                      \
    };
#define BRENIK_FX_DLY_ALT_TYPE(NNN)                                                                          \
    class BrenikFx##NNN##Dsp : public BrenikFxDLYDsp {                                                       \
    public:                                                                                                  \
        BrenikFx##NNN##Dsp(void* ram, int capacity);                                                         \
        float SetParameter(int index, float value, int offset) override;                                     \
        void GetParameterDisplay(int index, char* text, float value) override;                               \
        void GetParameterName(int index, char* text) override;                                               \
        void GetParameterLabel(int index, char* text) override;                                              \
        static const int sm_aParamSettings##NNN[kNumParams][3];                                              \
        static const BrenikFxDLYRam sm_mInitRamFx##NNN;                                                      \
    };

BRENIK_FX_DLY_TYPE(021)
BRENIK_FX_DLY_TYPE(022)
BRENIK_FX_DLY_TYPE(023)
BRENIK_FX_DLY_ALT_TYPE(041)
BRENIK_FX_DLY_ALT_TYPE(042)
#undef BRENIK_FX_DLY_TYPE
#undef BRENIK_FX_DLY_ALT_TYPE
