// Type 28, "Stereo Enhancer": per channel a low and a high shelf at 1 kHz, then a short
// comb that adds harmonic colour (Harmonic Density, Hot Spot, its own Dry/Wet Mix); a
// delayed copy of each channel is fed with inverted sign into the other (Stereo Width,
// Delay). The common Dry/Wet is hidden and serves the rack's dry-out only.
#pragma once

#include "BrenikFxFamilyDsp.h"
#include "BrenikFxStereoShelves.h"

// The state record at the start of the effect area; pairs are left then right.
struct BrenikFx028Ram {
    BrenikFxShelfCoeffs eq;
    BrenikFxShelfState eqState; // previous input, low-shelf output, previous shelved sample
    float k1[2], k2[2];         // density factors (Harmonic Density)
    float k3[2], unused0[2];    // comb mix (Dry/Wet Mix)
    float k4[2], unused1[2];    // make-up gain, 4
    float k5[2], unused2[2];    // cross-feed gain (-Stereo Width)
    int32_t h;                  // comb delay (Hot Spot)
    int32_t w;                  // cross-feed delay (Delay)
    uint32_t n;                 // write counter, decremented every sample
    int32_t unused3;
    float* comb;  // 32 slots of two pairs
    float* cross; // 128 pairs
};

class BrenikFx028Dsp : public BrenikFxFamilyRamDsp<BrenikFx028Dsp, BrenikFx028Ram> {
    friend class BrenikFxFamilyRamDsp<BrenikFx028Dsp, BrenikFx028Ram>;

public:
    static constexpr int kNumParams = 7;
    static constexpr int kCombSlots = 32;
    static constexpr int kCrossPairs = 128;

    BrenikFx028Dsp(void* ram, int capacity);
    float SetParameter(int index, float value, int offset) override;
    void GetParameterDisplay(int index, char* text, float value) override;
    void Reset() override;

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];
    static const int sm_aParamSettings[kNumParams][3];
    static const BrenikFx028Ram sm_mInitRamFx;

private:
    void PointBuffers(unsigned char* after) noexcept;
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;
};
