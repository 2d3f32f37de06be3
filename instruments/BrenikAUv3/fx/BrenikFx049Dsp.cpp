/*
 * Applies one gain, the product of a compressor, a gate and an output level, to both channels. The
 * control signal is a sum of the effect's own input and four buses, selected by bit masks. Each
 * frame dispatches queued parameter events, smooths the rectified control signal into an envelope,
 * and updates both gain recursions from it before scaling the input. These recursions depend on
 * their previous values, so the order of the updates matters.
 */
#include "BrenikFx049Dsp.h"

#include <algorithm>
#include <bit>
#include <cmath>

const char BrenikFx049Dsp::sm_aParamName[kNumParams][32] = {"Control Source", "Sensitivity", "Comp Ratio",
                                                            "Comp Thresh",    "Gate Thresh", "Output Level"};
const char BrenikFx049Dsp::sm_aParamLabel[kNumParams][32] = {};
const int BrenikFx049Dsp::sm_aParamSettings[kNumParams][3] = {{0, 6, 0},   {0, 100, 100}, {0, 100, 95},
                                                              {0, 100, 1}, {0, 100, 1},   {0, 100, 20}};
const char BrenikFx049Dsp::sm_aSourceName[7][32] = {"NORMAL", "BUS A+B", "BUS C+D", "BUS A",
                                                    "BUS B",  "BUS C",   "BUS D"};

namespace {

BrenikFx049Ram makeTemplate() {
    BrenikFx049Ram r{};
    r.c1 = r.c2 = 0.498046875f;
    // r0 and r2 are both negative, so their product is a positive decay factor of about 0.996 at
    // silence. r1 is not set and stays 0.
    r.r0 = -0.998046875f;
    r.r2 = -0.998046875f;
    r.h = 1.0f;
    r.k = 0.001953125f;
    r.s = 0.001953125f;
    return r;
}

// The buses of each control source: the first and the second mask (-1: none).
constexpr int kSourceBuses[7][2] = {{-1, -1}, {0, 1}, {2, 3}, {0, 0}, {1, 1}, {2, 2}, {3, 3}};

// A mask of -1 keeps every bit of the float and a mask of 0 yields 0.0, so inputs are selected
// without a branch. Other masks would garble the number.
float masked(float x, int32_t mask) noexcept {
    return std::bit_cast<float>(std::bit_cast<int32_t>(x) & mask);
}

} // namespace

const BrenikFx049Ram BrenikFx049Dsp::sm_mInitRamFx = makeTemplate();

BrenikFx049Dsp::BrenikFx049Dsp(void* ram, int capacity)
    : BrenikFxFamilyRamDsp(ram, capacity, kNumParams, sm_aParamSettings, sm_aParamName, sm_aParamLabel,
                           100.0f, &sm_mInitRamFx) {
    SetPresentation({true, true});
    PointAtRam();
    InitParameters();
}

void BrenikFx049Dsp::Reset() {
    BrenikFxDsp::Reset();
    BrenikFx049Ram& s = *m_pState;
    s.e = s.e1 = s.unused1[0] = s.unused1[1] = 0.0f;
    // With C and Gg at zero the gain starts closed and builds up over the following frames.
    s.v = s.C = s.Gg = 0.0f;
}

float BrenikFx049Dsp::SetParameter(int index, float value, int offset) {
    if (index < kFirstParam)
        return BrenikFxDsp::SetParameter(index, value, offset);
    if (!IsOwn(index))
        return value;
    int v;
    const float normalised = StoreOwn(index, value, v);
    BrenikFx049Ram& s = *m_pState;
    const float x = std::clamp(float(v) / 100.0f, -kMax, kMax);
    switch (index) {
    case 20: {
        const int* buses = kSourceBuses[v];
        AddEventInt(offset, &s.n[0], v == 0 ? -1 : 0);
        AddEventInt(offset, &s.n[1], v == 0 ? -1 : 0);
        for (int b = 0; b < 4; ++b) {
            // A single-bus source names its bus twice, so both p and q pass it and it counts
            // double, giving it the weight of a pair carrying the same signal. For source 0 the
            // entries are -1, which matches no bus.
            AddEventInt(offset, &s.p[b], buses[0] == b ? -1 : 0);
            AddEventInt(offset, &s.q[b], buses[1] == b ? -1 : 0);
        }
        break;
    }
    case 21:
        AddEventFloat(offset, &s.S, x);
        break;
    case 22:
        // The ratio is inverted: 95 gives R = 0.05. With T = 0.01, a steady envelope of 0.5
        // settles C near 0.035 / 0.503, about 0.07, while at silence C climbs to its limit.
        AddEventFloat(offset, &s.R, std::clamp(float(100 - v) / 100.0f, -kMax, kMax));
        break;
    case 23:
        AddEventFloat(offset, &s.T, x);
        break;
    case 24:
        // A setting of 1 puts the threshold at zero; 100 gives -99/512, so the envelope must
        // exceed about 0.19 to open the gate. At 0 the offset is positive and the gate never
        // closes fully.
        AddEventFloat(offset, &s.z, float(1 - v) / 512.0f);
        break;
    default:
        AddEventFloat(offset, &s.O, 14.0f * x);
        break;
    }
    return normalised;
}

void BrenikFx049Dsp::GetParameterDisplay(int index, char* text, float value) {
    if (text && index == 20)
        return CopyText(text, sm_aSourceName[QuantizeParameter(index, value)]);
    BrenikFxFamilyDsp::GetParameterDisplay(index, text, value);
}

template <bool Adding> void BrenikFx049Dsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFx049Ram& s = *m_pState;
    float* input[2] = {in[channel], in[channel + 1]};
    float* output[2] = {out[channel], out[channel + 1]};
    // The four bus pointers are read in every frame whatever the source, so the caller must supply
    // at least eight valid inputs.
    float* bus[4] = {in[4], in[5], in[6], in[7]};
    constexpr float kGainLimit = 0.9999980926513672f;
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        // The own input is flushed as well, like every type's (the buses in the loop below).
        const float x[2] = {FlushTiny(input[0][i]), FlushTiny(input[1][i])};
        float d = masked(x[0], s.n[0]) + masked(x[1], s.n[1]);
        for (int b = 0; b < 4; ++b) {
            const float y = FlushTiny(bus[b][i]);
            d += masked(y, s.p[b]) + masked(y, s.q[b]);
        }
        // Two-pole smoothing over the last two envelopes. c1 + c2 is 1 - 1/256, a steady gain of
        // 256, and k is 1/512, so e settles at half of S * |d|: equal left and right inputs of 0.4
        // give d = 0.8 and e = 0.4 * S.
        const float e = s.S * std::fabs(s.k * d) + s.c1 * s.e + s.c2 * s.e1;
        // The old envelope must move to e1 before e is overwritten.
        s.e1 = s.e;
        s.e = e;
        s.v = e + s.s * (s.v - e);
        // Held at -1 from below as well: inputs far beyond full scale would otherwise turn
        // the recursion unstable (for inputs within -1..1 the gain never goes below 0).
        s.C = std::clamp((s.v + s.r0) * s.r2 * s.C + (s.v + s.r1) * s.R + s.T, -1.0f, kGainLimit);
        // Above the threshold the gate charges quickly; an excess of about 0.0083 is enough to
        // hold it at the limit. Below it the max yields 0 and the gate halves in about 21 frames.
        s.Gg = std::min(kGainLimit, 4.0f * std::max((s.v + s.z) * s.h, 0.0f) + 0.966796875f * s.Gg);
        // Both channels share this gain, so the stereo balance is kept.
        const float g = s.O * s.C * s.Gg;
        const float level = AdvanceLevel();
        for (int ch = 0; ch < 2; ++ch)
            Emit<Adding>(output[ch][i], Clamp1(kMax * x[ch] + level * (g * x[ch] - x[ch])));
    }
}
