/*
 * Runs two four-band vocoders on one modulator and carrier pair, widens their sums into a stereo
 * signal and adds a cross-coupled echo. Parameter changes travel as events into the state record,
 * and Render dispatches them sample by sample before it reads that record. The history and the
 * delay line lie behind the record in the same memory and share the index n.
 */
#include "BrenikFxVCDLYDsp.h"

#include "BrenikFxVCDRDsp.h"

#include <cstring>

const char BrenikFxVCDLYDsp::sm_aParamName[kNumParams][32] = {"Modulator Bus", "Sensitivity", "Carrier Bus",
                                                              "Sensitivity",   "Sibilance",   "Stereo Width",
                                                              "Delay Time",    "Feedback",    "Delay Level"};
const char BrenikFxVCDLYDsp::sm_aParamLabel[kNumParams][32] = {};
// Row i belongs to parameter 20 + i, so row 5, Stereo Width, is case 25 in SetOwnParameter. The
// rows must keep the order of the names.
const int BrenikFxVCDLYDsp::sm_aParamSettings[kNumParams][3] = {{0, 3, 0},     {0, 100, 50}, {0, 3, 1},
                                                                {0, 100, 50},  {0, 10, 0},   {0, 10, 10},
                                                                {0, 1000, 50}, {0, 100, 30}, {0, 100, 70}};
const int BrenikFxVCDLYDsp::sm_aDModAmountSettings[1][3] = {{-15, 15, 8}};
const int32_t BrenikFxVCDLYDsp::sm_aDModSrcDefaults[1] = {6};

BrenikFxVCDLYRam BrenikFxVCDLYDsp::MakeInitRam(const BrenikFxVocoderBandSet& a,
                                               const BrenikFxVocoderBandSet& b) noexcept {
    BrenikFxVCDLYRam r{};
    InitInput(r.in);
    r.A.Init(a, {0.875f, 0.875f, 0.875f, 0.875f});
    r.B.Init(b, {-0.875f, -0.875f, -0.875f, -0.875f});
    return r;
}

// Both records are built during static initialisation from a table in another translation unit, so
// that table must stay constant data; one computed at run time might not be ready yet.
const BrenikFxVCDLYRam BrenikFx054Dsp::sm_mInitRamFx054 =
    BrenikFxVCDLYDsp::MakeInitRam(BrenikFxVCDRDsp::sm_aBandSets[0], BrenikFxVCDRDsp::sm_aBandSets[1]);
const BrenikFxVCDLYRam BrenikFx055Dsp::sm_mInitRamFx055 =
    BrenikFxVCDLYDsp::MakeInitRam(BrenikFxVCDRDsp::sm_aBandSets[2], BrenikFxVCDRDsp::sm_aBandSets[3]);

BrenikFxVCDLYDsp::BrenikFxVCDLYDsp(void* ram, int capacity, const BrenikFxVCDLYRam* init)
    : BrenikFxVocoderDsp(ram, capacity, kNumParams, sm_aParamSettings, sm_aParamName, sm_aParamLabel,
                         sm_aDModAmountSettings, sm_aDModSrcDefaults, init) {
    // The pointers come first because setting a parameter addresses words inside the record.
    PointAtRam();
    InitParameters();
}

void BrenikFxVCDLYDsp::PointBuffers(unsigned char* after) noexcept {
    m_pState->history = reinterpret_cast<float*>(after);
    // The line starts after the 2 * kHistory history floats and takes another 2 * 65536 floats,
    // which the capacity must cover.
    m_pState->line = m_pState->history + 2 * kHistory;
}

void BrenikFxVCDLYDsp::Reset() {
    BrenikFxDsp::Reset();
    BrenikFxVCDLYRam& s = *m_pState;
    ClearInput();
    ClearRam(s.line, 2 * kFrames);
    s.A.Clear();
    s.B.Clear();
    s.VA = s.VB = 0.0f;
    s.reserved[0] = 0.0f;
}

void BrenikFxVCDLYDsp::SetOwnParameter(int index, int v, int offset) noexcept {
    BrenikFxVCDLYRam& s = *m_pState;
    const float x = std::clamp(float(v) / 100.0f, -kMax, kMax);
    switch (index) {
    case 25:
        // The table is read backwards: width 10 takes entry 0 and width 0 entry 10, so v must stay
        // within 0..10.
        AddEventFloat(offset, &s.W[0], sm_afL10Table[10 - v]);
        AddEventFloat(offset, &s.W[1], sm_afL10Table[10 - v]);
        break;
    case 26:
        // 1000 ms gives 44101 and 0 ms gives 1, so the read never falls on the pair being written.
        AddEventInt(offset, &s.D, int(float(v) * 44.1f) + 1);
        break;
    case 27:
        AddEventFloat(offset, &s.fb[0], x);
        AddEventFloat(offset, &s.fb[1], x);
        break;
    default:
        AddEventFloat(offset, &s.lvl[0], x);
        AddEventFloat(offset, &s.lvl[1], x);
        break;
    }
}

template <bool Adding>
void BrenikFxVCDLYDsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFxVCDLYRam& s = *m_pState;
    float* input[2] = {in[channel], in[channel + 1]};
    float* output[2] = {out[channel], out[channel + 1]};
    BrenikFxDspCommon& c = Common();
    constexpr uint32_t kMask = kFrames - 1;
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        const Frame f = Input(in, i);
        s.A.RunModulator(f.eMod);
        s.B.RunModulator(f.eMod);
        // Each level settles at (target - kBias) / (1 - coefficient): a net target of 0.25 with
        // coefficient 0.75 ends at 1. Level 0 is the effect mix, level 1 scales the sibilance.
        for (int k = 0; k < 2; ++k)
            c.afLevel[k] = c.afLevelCoeff[k] * c.afLevel[k] + c.afLevelTarget[k] - kBias;
        const float sibilance = c.afLevel[1] * f.sibilance;
        const float VA = s.A.RunCarrier(f.eCar) + sibilance;
        const float VB = s.B.RunCarrier(f.eCar) + sibilance;
        // The left side carries vocoder B, the right side vocoder A, each with the other's
        // previous sum for width.
        const float a = 4.0f * (VB + s.W[0] * s.VA);
        const float b = 4.0f * (VA + s.W[1] * s.VB);
        // Stored only now, since a and b both need the sums of the sample before.
        s.VA = VA;
        s.VB = VB;
        // The mask wraps the index and needs kFrames to be a power of two: n = 65000 with D = 2206
        // reads pair 1670.
        const float* d = s.line + 2 * ((f.n + uint32_t(s.D)) & kMask);
        const float d0 = d[0], d1 = d[1];
        float* w = s.line + 2 * (f.n & kMask);
        // The sides swap here: b sounds at once on the right, returns on the left after D samples,
        // then on the right again after 2 * D, scaled by the feedback.
        w[0] = b + s.fb[0] * d1;
        w[1] = a + s.fb[1] * d0;
        // Both inputs are read before the first Emit, so an output sharing a buffer with the other
        // input does no harm.
        const float x[2] = {FlushTiny(input[0][i]), FlushTiny(input[1][i])}; // as every type's
        Emit<Adding>(output[0][i], Clamp1(kMax * x[0] + c.afLevel[0] * (a - x[0] + s.lvl[0] * d0)));
        Emit<Adding>(output[1][i], Clamp1(kMax * x[1] + c.afLevel[0] * (b - x[1] + s.lvl[1] * d1)));
    }
}
