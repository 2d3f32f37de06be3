/*
 * Runs a single four-band vocoder and mixes its mono sum into both channels against each channel's
 * own input. The types differ only in the band set copied into their initial record. For each
 * sample, Render dispatches the due events, fetches modulator and carrier, updates the bands and
 * levels, and then writes the two outputs.
 */
#include "BrenikFxVCDRDsp.h"

const char BrenikFxVCDRDsp::sm_aParamName[kNumParams][32] = {"Modulator Bus", "Sensitivity", "Carrier Bus",
                                                             "Sensitivity", "Sibilance"};
const char BrenikFxVCDRDsp::sm_aParamLabel[kNumParams][32] = {};
const int BrenikFxVCDRDsp::sm_aParamSettings[kNumParams][3] = {
    {0, 3, 0}, {0, 100, 50}, {0, 3, 1}, {0, 100, 50}, {0, 10, 0}};
const int BrenikFxVCDRDsp::sm_aDModAmountSettings[1][3] = {{-15, 15, 0}};
const int32_t BrenikFxVCDRDsp::sm_aDModSrcDefaults[1] = {0};
// The stereo vocoder with delay uses these sets too, 0 and 1 for type 54, 2 and 3 for type 55, so
// an edit here changes both families.
const BrenikFxVocoderBandSet BrenikFxVCDRDsp::sm_aBandSets[4] = {
    {{0.026364f, 0.02848f, 0.061868f, 0.133088f},
     {-0.986328125f, -0.986328125f, -0.96875f, -0.93359375f},
     {1.984375f, 1.96484375f, 1.873046875f, 1.494140625f}},
    {{0.019288f, 0.042012f, 0.0909f, 0.737876f},
     {-0.990234375f, -0.978515625f, -0.955078125f, -0.630859375f},
     {1.98046875f, 1.93359375f, 1.74609375f, 0.1015625f}},
    {{0.011028f, 0.030084f, 0.081388f, 0.215444f},
     {-0.994140625f, -0.984375f, -0.958984375f, -0.892578125f},
     {1.9921875f, 1.970703125f, 1.8515625f, 1.16015625f}},
    {{0.018224f, 0.04956f, 0.132968f, 0.34452f},
     {-0.990234375f, -0.974609375f, -0.93359375f, -0.828125f},
     {1.986328125f, 1.935546875f, 1.6484375f, 0.115234375f}}};

BrenikFxVCDRRam BrenikFxVCDRDsp::MakeInitRam(const BrenikFxVocoderBandSet& bands) noexcept {
    BrenikFxVCDRRam r{};
    InitInput(r.in);
    // The factors alternate in sign from band to band, while the delay family gives all four bands
    // of a vocoder the same sign.
    r.bands.Init(bands, {0.875f, -0.875f, 0.875f, -0.875f});
    return r;
}

const BrenikFxVCDRRam BrenikFx050Dsp::sm_mInitRamFx050 = BrenikFxVCDRDsp::MakeInitRam(sm_aBandSets[0]);
const BrenikFxVCDRRam BrenikFx051Dsp::sm_mInitRamFx051 = BrenikFxVCDRDsp::MakeInitRam(sm_aBandSets[1]);
const BrenikFxVCDRRam BrenikFx052Dsp::sm_mInitRamFx052 = BrenikFxVCDRDsp::MakeInitRam(sm_aBandSets[2]);
const BrenikFxVCDRRam BrenikFx053Dsp::sm_mInitRamFx053 = BrenikFxVCDRDsp::MakeInitRam(sm_aBandSets[3]);

BrenikFxVCDRDsp::BrenikFxVCDRDsp(void* ram, int capacity, const BrenikFxVCDRRam* init)
    : BrenikFxVocoderDsp(ram, capacity, kNumParams, sm_aParamSettings, sm_aParamName, sm_aParamLabel,
                         sm_aDModAmountSettings, sm_aDModSrcDefaults, init) {
    PointAtRam();
    InitParameters();
}

// The history is the only buffer behind the record, as this family has no delay line.
void BrenikFxVCDRDsp::PointBuffers(unsigned char* after) noexcept {
    m_pState->history = reinterpret_cast<float*>(after);
}

// Clears the signal memory but leaves the parameter settings alone.
void BrenikFxVCDRDsp::Reset() {
    BrenikFxDsp::Reset();
    ClearInput();
    m_pState->bands.Clear();
    m_pState->reserved[0] = m_pState->reserved[1] = 0.0f;
}

template <bool Adding>
void BrenikFxVCDRDsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFxVCDRRam& s = *m_pState;
    float* input[2] = {in[channel], in[channel + 1]};
    float* output[2] = {out[channel], out[channel + 1]};
    BrenikFxDspCommon& c = Common();
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        const Frame f = Input(in, i);
        s.bands.RunModulator(f.eMod);
        // Both levels advance once per sample, outside the channel loop, so left and right get the
        // same mix.
        for (int k = 0; k < 2; ++k)
            c.afLevel[k] = c.afLevelCoeff[k] * c.afLevel[k] + c.afLevelTarget[k] - kBias;
        // The sibilance is subtracted here, whereas the delay family adds it.
        const float V = s.bands.RunCarrier(f.eCar) - c.afLevel[1] * f.sibilance;
        for (int ch = 0; ch < 2; ++ch) {
            const float x = FlushTiny(input[ch][i]); // the own input too, like every type's
            // Level 0 leaves kMax * x; level 1 gives 4 * V plus a remainder of (kMax - 1) * x.
            Emit<Adding>(output[ch][i], Clamp1(kMax * x + c.afLevel[0] * (4.0f * V - x)));
        }
    }
}
