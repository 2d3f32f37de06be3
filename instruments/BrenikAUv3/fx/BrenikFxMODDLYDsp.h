// Chorus or flanger into stereo delay (types 37 "Chorus - Stereo Delay" and 38 "Flanger -
// Stereo Delay"): the equalised mono sum through a modulated delay with feedback per
// channel (the [F] section), then a plain stereo delay with feedback (the [D] section) that
// a footswitch option can freeze; the output mixes both sections. One four-lane buffer
// holds the [F] lines (lanes 0, 1) and the [D] lines (lanes 2, 3).
#pragma once

#include "BrenikFxFamilyDsp.h"
#include "BrenikFxStereoShelves.h"

// The family's state record at the start of the effect area (60 words).
struct BrenikFxMODDLYRam {
    float dWet[2], unused0[2];     // 0, 1: [D] wet gains
    float fGain[2], unused1[2];    // 4, 5: [F] gains
    int32_t mask[4];               // 8..11
    int32_t fDelay[2], fDelay1[2]; // 12..15: [F] delay and delay + 1 in samples
    float fFb[2], unused2[2];      // 16, 17
    float polarity[4];             // 20, 21: sign of the dry part of the [F] output
    int32_t dDelay[2], unused3[2]; // 24, 25
    float dFb[2], unused4[2];      // 28, 29
    BrenikFxMonoShelfCoeffs eq;    // 32..37
    float unused5[2];
    BrenikFxMonoShelfState eqState; // 40..42
    float unused6;
    float fDepth[2], unused7[2]; // 44, 45: [F] modulation depth in samples
    float phaseScale;            // 48
    uint32_t phase;              // 49
    int32_t increment;           // 50
    int32_t rightOffset;         // 51: the right LFO's offset in table steps
    uint32_t n;                  // 52
    int32_t unused8;
    float* buffer;      // 54, 55
    const float* table; // 56, 57
    int32_t unused9[2];
};
static_assert(sizeof(BrenikFxMODDLYRam) == 240);

class BrenikFxMODDLYDsp : public BrenikFxFamilyRamDsp<BrenikFxMODDLYDsp, BrenikFxMODDLYRam> {
    friend class BrenikFxFamilyRamDsp<BrenikFxMODDLYDsp, BrenikFxMODDLYRam>;

public:
    static constexpr int kNumParams = 10;
    // Room for the longest delay (450 ms, 19,846 samples).
    static constexpr int kFrames = 32768;

    float SetParameter(int index, float value, int offset) override;
    void GetParameterDisplay(int index, char* text, float value) override;
    void GetParameterName(int index, char* text) override;
    void Reset() override;

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];

protected:
    BrenikFxMODDLYDsp(void* ram, int capacity, const int (*settings)[3], const BrenikFxMODDLYRam* init);
    void InitOwnParameters();

private:
    void PointBuffers(unsigned char* after) noexcept;
    void UpdateSampling(int offset);
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;

    int m_iFswSample = 0;
};

#define BRENIK_FX_MODDLY_TYPE(NNN)                                                                           \
    class BrenikFx##NNN##Dsp : public BrenikFxMODDLYDsp {                                                    \
    public:                                                                                                  \
        BrenikFx##NNN##Dsp(void* ram, int capacity);                                                         \
        static const int sm_aParamSettings##NNN[kNumParams][3];                                              \
        static const BrenikFxMODDLYRam sm_mInitRamFx##NNN;                                                   \
    };

BRENIK_FX_MODDLY_TYPE(037)
BRENIK_FX_MODDLY_TYPE(038)
#undef BRENIK_FX_MODDLY_TYPE
