// Type 24, "Stereo Harmonic Chorus": the input is split at the Split Point into a band that
// stays dry and a band that is chorused; the chorused band runs through a stereo delay line
// read by two voices per channel whose delays a stepped triangle LFO and its quadrature copy
// modulate. D-mod slots 1 and 2 sweep the LFO rate and depth; the footswitch can turn the
// effect in and out. The common Dry/Wet is hidden; the type sets it to 100 or 0 itself.
#pragma once

#include "BrenikFxFamilyDsp.h"

// The state record at the start of the effect area; pairs are left then right lane.
struct BrenikFx024Ram {
    float A[2], B[2]; // feedforward of the dry-band and chorus-band filters
    float C[2], D[2]; // inner factors
    float E[2], F[2]; // band coefficients (Split Point)
    float u1[2], g1[2];
    float k[2], unused0[2];      // LFO scale
    int32_t mask[2], unused1[2]; // LFO phase mask
    float depth[2];              // LFO depth in samples (Lfo Depth)
    float z[2];                  // stepped LFO value of voice 0 and voice 1
    float y[2];                  // smoothed LFO value
    float q[2];                  // smoothing coefficient
    int32_t O[4];                // read offsets: voice 0 left, right; voice 1 left, right
    int32_t R[4];                // index masks
    int32_t N[4];                // distance of the interpolation neighbour
    int32_t c, P;                // LFO update counter and period - 1
    float w;                     // LFO step weight
    uint32_t phase;
    int32_t inc;
    uint32_t n; // write index, decremented every sample
    float* buffer;
};

class BrenikFx024Dsp : public BrenikFxFamilyRamDsp<BrenikFx024Dsp, BrenikFx024Ram> {
    friend class BrenikFxFamilyRamDsp<BrenikFx024Dsp, BrenikFx024Ram>;

public:
    static constexpr int kNumParams = 6;
    // Room for the longest delay (500 ms, 22,051 samples) and the sweep beyond it.
    static constexpr int kFrames = 32768;

    BrenikFx024Dsp(void* ram, int capacity);
    float SetParameter(int index, float value, int offset) override;
    void GetParameterDisplay(int index, char* text, float value) override;
    void Reset() override;

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];
    static const int sm_aParamSettings[kNumParams][3];
    static const char sm_aDModParamName[2][24];
    static const int sm_aDModAmountSettings[2][3];
    static const int32_t sm_aDModSrcDefaults[2];
    static const float sm_afSplitTable[19];
    static const BrenikFx024Ram sm_mInitRamFx;

private:
    void PointBuffers(unsigned char* after) noexcept;
    void InitOwnParameters();
    void WriteOnLevel(int offset);
    void UpdateRate(int offset);
    void UpdateDepth(int offset);
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;

    int32_t m_iBaseIncrement = 0;
    float m_fDepth = 1.0f;
    int m_iFootswitchEnable = 0;
};
