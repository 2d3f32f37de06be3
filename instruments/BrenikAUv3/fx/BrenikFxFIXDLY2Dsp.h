// Flanger family (types 25..27): two short feedback lines whose read position a slow
// stepped ramp sweeps between 0 and the Range, or a modulation source sets directly
// (manual). Type 26 sweeps the sides in opposite directions from a base offset; type 27
// reads each side's echo from the other side's line.
#pragma once

#include "BrenikFxFamilyDsp.h"
#include "BrenikFxStereoShelves.h"

// The family's state record at the start of the effect area (288 bytes).
struct BrenikFxFIXDLY2Ram {
    float k[2], unused0[2]; // sweep factors
    BrenikFxShelfCoeffs eq;
    BrenikFxShelfState eqState;
    float fb[2], unused1[2];
    float mix[2], unused2[2];
    int32_t top[2], unused3[2];
    int32_t unused4[2];
    int32_t mask[4];
    float smooth; // 1/128
    float v;      // smoothed sweep
    float stepCoeff;
    float c; // stepped sweep
    float R; // Range
    float o; // left base offset
    int32_t unused5[2];
    int32_t P; // sweep position, 32 units per sample
    int32_t Rmax;
    int32_t increment;
    int32_t direction;
    int32_t counter;
    int32_t period;
    int32_t stepMask;
    uint32_t n;
    float* buffer;
    float* laneL; // the lane the left output reads
    float* laneR;
    int32_t pad[4]; // the template's full 288 bytes
};
static_assert(sizeof(BrenikFxFIXDLY2Ram) == 288);

class BrenikFxFIXDLY2Dsp : public BrenikFxFamilyRamDsp<BrenikFxFIXDLY2Dsp, BrenikFxFIXDLY2Ram> {
    friend class BrenikFxFamilyRamDsp<BrenikFxFIXDLY2Dsp, BrenikFxFIXDLY2Ram>;

public:
    static constexpr int kNumParams = 8;
    static constexpr int kFrames = 4096;

    float SetParameter(int index, float value, int offset) override;
    float GetParameterDefault(int index) override;
    void GetParameterDisplay(int index, char* text, float value) override;
    void GetParameterName(int index, char* text) override;
    void Reset() override;
    // Points the two outputs at the lanes they read.
    virtual void SetDelayPtr() = 0;

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];
    static const char sm_aDModParamName[2][24];

protected:
    BrenikFxFIXDLY2Dsp(void* ram, int capacity, const int (*settings)[3], const int (*amounts)[3],
                       const int32_t* sources, const BrenikFxFIXDLY2Ram* init);
    void InitOwnParameters();
    void UpdateRampSpeed(int offset);

private:
    void PointBuffers(unsigned char* after) noexcept;
    void AfterPointAtRam() { SetDelayPtr(); }
    void WriteOnGain(int offset);
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;

    int m_iFootswitch = 0;
    int m_iRampSpeed = 0;
    const int (*m_pDModAmountSettings)[3] = nullptr;
    const int32_t* m_pDModSrcDefaults = nullptr;
};

#define BRENIK_FX_FIXDLY2_TYPE(NNN)                                                                          \
    class BrenikFx##NNN##Dsp : public BrenikFxFIXDLY2Dsp {                                                   \
    public:                                                                                                  \
        BrenikFx##NNN##Dsp(void* ram, int capacity);                                                         \
        void SetDelayPtr() override;                                                                         \
        static const int sm_aParamSettings##NNN[kNumParams][3];                                              \
        static const int sm_aDModAmountSettings##NNN[2][3];                                                  \
        static const int32_t sm_aDModSrcDefaults##NNN[2];                                                    \
        static const BrenikFxFIXDLY2Ram sm_mInitRamFx##NNN;                                                  \
    };

BRENIK_FX_FIXDLY2_TYPE(025)
BRENIK_FX_FIXDLY2_TYPE(026)
BRENIK_FX_FIXDLY2_TYPE(027)
#undef BRENIK_FX_FIXDLY2_TYPE
