/*
 * Runs two independent mono effects side by side, with one smoothed level blending each against
 * its own dry channel. SetEffectParameter turns the distortion settings into timed events on the
 * state record, while the side-delay base supplies the delay itself. Render dispatches those
 * events before each sample, so new coefficients apply from that sample on.
 */
#include "BrenikFxDSTDLYDsp.h"

#include "BrenikFxDrive.h"

#include <algorithm>

const char BrenikFxDSTDLYDsp::sm_aParamName[kNumParams][32] = {
    "Dry/Wet Mix", "Delay Time", "Feedback", "Edge", "Hot Spot", "Resonance", "Level"};
const char BrenikFxDSTDLYDsp::sm_aParamLabel[kNumParams][32] = {"", "mS", "", "", "", "", ""};

namespace {

BrenikFxDSTDLYRam makeTemplate() {
    BrenikFxDSTDLYRam r{};
    r.offset = BrenikFxDrive::sm_fClipOffset;
    return r;
}

} // namespace

const int BrenikFx043Dsp::sm_aParamSettings043[kNumParams + 1][3] = {
    {1, 11, 5}, {0, 500, 250}, {-100, 100, 40}, {1, 111, 111}, {1, 100, 50}, {0, 100, 75}, {0, 100, 5}, {}};
const int BrenikFx044Dsp::sm_aParamSettings044[kNumParams + 1][3] = {
    {1, 11, 5}, {0, 500, 250}, {-100, 100, 40}, {1, 111, 50}, {1, 100, 90}, {0, 100, 0}, {0, 100, 15}, {}};
const BrenikFxDSTDLYRam BrenikFx043Dsp::sm_mInitRamFx043 = makeTemplate();
const BrenikFxDSTDLYRam BrenikFx044Dsp::sm_mInitRamFx044 = makeTemplate();

BrenikFx043Dsp::BrenikFx043Dsp(void* ram, int capacity)
    : BrenikFxDSTDLYDsp(ram, capacity, sm_aParamSettings043, &sm_mInitRamFx043) {}
BrenikFx044Dsp::BrenikFx044Dsp(void* ram, int capacity)
    : BrenikFxDSTDLYDsp(ram, capacity, sm_aParamSettings044, &sm_mInitRamFx044) {}

BrenikFxDSTDLYDsp::BrenikFxDSTDLYDsp(void* ram, int capacity, const int (*settings)[3],
                                     const BrenikFxDSTDLYRam* init)
    : BrenikFxSideDelayDsp(ram, capacity, kNumParams, settings, sm_aParamName, sm_aParamLabel, 100.0f, init) {
    PointAtRam();
    InitParameters();
}

void BrenikFxDSTDLYDsp::PointBuffers(unsigned char* after) noexcept {
    // The template leaves this pointer null; the delay line gets its memory here, directly behind
    // the state record.
    m_pState->line = reinterpret_cast<float*>(after);
}

// Unity into the delay, double into the distortion.
void BrenikFxDSTDLYDsp::InitOwnParameters() {
    // Gain 0 keeps the 1.0 it has in sm_mInitRamCommon.
    Common().afGain[1] = 2.0f;
}

void BrenikFxDSTDLYDsp::Reset() {
    // Runs first so that queued coefficient changes are applied before the signal memory is
    // cleared.
    BrenikFxDsp::Reset();
    ClearLine();
    BrenikFxDSTDLYRam& s = *m_pState;
    s.apIn = s.ap1 = s.ap2 = s.unused2 = 0.0f;
    s.emphasis = s.smooth = 0.0f;
}

void BrenikFxDSTDLYDsp::SetEffectParameter(int index, int v, int offset) {
    BrenikFxDSTDLYRam& s = *m_pState;
    const float f = std::clamp(float(v) / 100.0f, -kMax, kMax);
    switch (index) {
    case 23:
        AddEventFloat(offset, &s.drive, BrenikFxDrive::FromEdge(v));
        break;
    case 24: {
        // Spans about -0.995 at Hot Spot 1 to -0.501 at 100; 50 gives 0.5 * 0.5 - 1 = -0.75.
        // Render also uses k1 for the pre-emphasis and the smoothing, so Hot Spot shifts those
        // too.
        const float k = 0.5f * std::clamp(float(v) / 100.0f, sm_f1over512, kMax) - 1.0f;
        AddEventFloat(offset, &s.k1, k);
        AddEventFloat(offset, &s.k2, k);
        break;
    }
    case 25:
        AddEventFloat(offset, &s.resonance, -f);
        break;
    // Every index other than 23 to 25 lands in level, so callers must pass only the distortion
    // parameters, Level being 26.
    default:
        AddEventFloat(offset, &s.level, f);
        break;
    }
}

template <bool Adding>
void BrenikFxDSTDLYDsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFxDSTDLYRam& s = *m_pState;
    const BrenikFxDspCommon& c = Common();
    float* inL = in[channel];
    float* inR = in[channel + 1];
    float* outL = out[channel];
    float* outR = out[channel + 1];
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        const float l = FlushTiny(inL[i]);
        const float r = FlushTiny(inR[i]);
        // The counter runs downwards and is unsigned, so passing zero wraps in a defined way.
        const float d = RunDelay(s.n--, c.afGain[0] * l);
        const float x = ClampLine(c.afGain[1] * r + s.resonance * s.ap2);
        const float y1 = s.apIn + s.k1 * (x - s.ap1);
        s.apIn = x;
        // With k1 equal to k2 this is the usual all-pass step, ap1 + k * (y1 - ap2), and it must
        // read ap1 before y1 replaces it.
        const float y2 = s.ap1 + s.k1 * y1 - s.k2 * s.ap2;
        s.ap1 = y1;
        s.ap2 = y2;
        const float e = BrenikFxDrive::Emphasis(y2, s.k1, s.emphasis);
        const float w = BrenikFxDrive::Clip(e, s.drive, s.offset) * s.level;
        // Equals (1 + k1) * w - k1 * smooth, which has unity gain for a steady signal; k1 = -0.75
        // gives 0.25 w + 0.75 smooth.
        const float q = w + s.k1 * (w - s.smooth);
        s.smooth = q;
        const float level = AdvanceLevel();
        Emit<Adding>(outL[i], DelayOutput(l, level, d));
        // At level 0 this is almost pure dry; at level kMax the dry terms cancel and kMax * q
        // remains.
        Emit<Adding>(outR[i], Clamp1(kMax * r + level * (q - r)));
    }
}
