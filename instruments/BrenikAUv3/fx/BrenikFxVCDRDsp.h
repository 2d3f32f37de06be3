// Small vocoders (types 50..53): a four-band vocoder whose modulator and carrier come from
// two of the rack's raw input buses, with a sibilance path of the high-passed modulator.
// The mono result goes to both outputs; the four types differ only in their bands.
#pragma once

#include "BrenikFxVocoderDsp.h"

struct BrenikFxVCDRRam {
    BrenikFxVocoderInput in;
    BrenikFxVocoderBands bands;
    float reserved[2];
    uint32_t n; // history write index
    float* history;
};

class BrenikFxVCDRDsp : public BrenikFxVocoderDsp<BrenikFxVCDRDsp, BrenikFxVCDRRam> {
    friend class BrenikFxFamilyRamDsp<BrenikFxVCDRDsp, BrenikFxVCDRRam>;
    friend class BrenikFxVocoderDsp<BrenikFxVCDRDsp, BrenikFxVCDRRam>;

public:
    static constexpr int kNumParams = 5;

    void Reset() override;

    static const char sm_aParamName[kNumParams][32];
    static const char sm_aParamLabel[kNumParams][32];
    static const int sm_aParamSettings[kNumParams][3];
    static const int sm_aDModAmountSettings[1][3];
    static const int32_t sm_aDModSrcDefaults[1];
    static const BrenikFxVocoderBandSet sm_aBandSets[4]; // types 50..53
    // The template of a type's state record from its band set.
    static BrenikFxVCDRRam MakeInitRam(const BrenikFxVocoderBandSet& bands) noexcept;

protected:
    BrenikFxVCDRDsp(void* ram, int capacity, const BrenikFxVCDRRam* init);

private:
    void PointBuffers(unsigned char* after) noexcept;
    void SetOwnParameter(int, int, int) noexcept {}
    template <bool Adding> void Render(float** in, float** out, int count, int channel) noexcept;
};

#define BRENIK_FX_VCDR_TYPE(NNN)                                                                             \
    class BrenikFx##NNN##Dsp : public BrenikFxVCDRDsp {                                                      \
    public:                                                                                                  \
        BrenikFx##NNN##Dsp(void* ram, int capacity) : BrenikFxVCDRDsp(ram, capacity, &sm_mInitRamFx##NNN) {} \
        static const BrenikFxVCDRRam sm_mInitRamFx##NNN;                                                     \
    };

BRENIK_FX_VCDR_TYPE(050)
BRENIK_FX_VCDR_TYPE(051)
BRENIK_FX_VCDR_TYPE(052)
BRENIK_FX_VCDR_TYPE(053)
#undef BRENIK_FX_VCDR_TYPE
