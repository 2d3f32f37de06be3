// Stereo vocoder with delay (types 54, 55; slot 0 only): two four-band vocoders with
// different band sets side by side on the same modulator and carrier buses, cross-mixed for
// width (Stereo Width) and fed through a cross-coupled stereo delay.
#pragma once

#include "BrenikFxVocoderDsp.h"

struct BrenikFxVCDLYRam {
    BrenikFxVocoderInput in;
    BrenikFxVocoderBands A, B;
    float VA, VB, unused0[2]; // previous vocoder sums
    float W[2];               // cross-mix (Stereo Width)
    float fb[2];              // delay feedback
    float lvl[2];             // delay output level
    float reserved[2];
    uint32_t n; // write index of the history and the delay line
    int32_t D;  // delay in samples
    float* history;
    float* line; // kFrames pairs
};

class BrenikFxVCDLYDsp : public BrenikFxVocoderDsp<BrenikFxVCDLYDsp, BrenikFxVCDLYRam> {
    friend class BrenikFxFamilyRamDsp<BrenikFxVCDLYDsp, BrenikFxVCDLYRam>;
    friend class BrenikFxVocoderDsp<BrenikFxVCDLYDsp, BrenikFxVCDLYRam>;

public:
    static constexpr int kNumParams = 9;
    // Room for the longest delay (1000 ms, 44,101 samples).
    static constexpr int kFrames = 65536;

    void Reset() override;

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];
    static const int sm_aParamSettings[kNumParams][3];
    static const int sm_aDModAmountSettings[1][3];
    static const int32_t sm_aDModSrcDefaults[1];
    static BrenikFxVCDLYRam MakeInitRam(const BrenikFxVocoderBandSet& a,
                                        const BrenikFxVocoderBandSet& b) noexcept;

protected:
    BrenikFxVCDLYDsp(void* ram, int capacity, const BrenikFxVCDLYRam* init);

private:
    void PointBuffers(unsigned char* after) noexcept;
    void SetOwnParameter(int index, int step, int offset) noexcept;
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;
};

#define BRENIK_FX_VCDLY_TYPE(NNN)                                                                            \
    class BrenikFx##NNN##Dsp : public BrenikFxVCDLYDsp {                                                     \
    public:                                                                                                  \
        BrenikFx##NNN##Dsp(void* ram, int capacity)                                                          \
            : BrenikFxVCDLYDsp(ram, capacity, &sm_mInitRamFx##NNN) {}                                        \
        static const BrenikFxVCDLYRam sm_mInitRamFx##NNN;                                                    \
    };

BRENIK_FX_VCDLY_TYPE(054)
BRENIK_FX_VCDLY_TYPE(055)
#undef BRENIK_FX_VCDLY_TYPE
