// Type 49, "Stereo Compressor/Limiter": a detector fed by the effect's own input or by one
// or two of the rack's raw input buses (channels 4..7, "BUS A".."BUS D") drives a recursive
// compressor gain and a recursive gate gain; both channels take the same total gain. The
// common Dry/Wet is hidden and serves the rack's dry-out only.
#pragma once

#include "BrenikFxFamilyDsp.h"

// The state record at the start of the effect area (36 words; masks are all ones or 0).
struct BrenikFx049Ram {
    int32_t n[2], unused0[2]; // own left and right input
    int32_t p[4];             // first mask of buses A..D
    int32_t q[4];             // second mask of buses A..D
    float e, e1, unused1[2];  // detector filter output and its previous value
    float c1, c2, unused2[2]; // detector filter feedback
    float r0, r1, z, unused3; // compressor offsets, gate offset (Gate Thresh)
    float r2, R, h, unused4;  // compressor feedback, ratio (Comp Ratio), gate factor
    float O, T, S, k;         // output gain, threshold term, sensitivity, detector input scale
    float s, v, C, Gg;        // envelope smoothing, envelope, compressor gain, gate gain
};
static_assert(sizeof(BrenikFx049Ram) == 144);

class BrenikFx049Dsp : public BrenikFxFamilyRamDsp<BrenikFx049Dsp, BrenikFx049Ram> {
    friend class BrenikFxFamilyRamDsp<BrenikFx049Dsp, BrenikFx049Ram>;

public:
    static constexpr int kNumParams = 6;

    BrenikFx049Dsp(void* ram, int capacity);
    float SetParameter(int index, float value, int offset) override;
    void GetParameterDisplay(int index, char* text, float value) override;
    void Reset() override;

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];
    static const int sm_aParamSettings[kNumParams][3];
    static const char sm_aSourceName[7][32];
    static const BrenikFx049Ram sm_mInitRamFx;

private:
    void PointBuffers(unsigned char*) noexcept {}
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;
};
