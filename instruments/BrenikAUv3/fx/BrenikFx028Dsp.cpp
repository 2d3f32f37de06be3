/*
 * Shelves each stereo input, adds a comb signal made from the shelved samples and cross-feeds an
 * inverted, delayed copy of the other channel. SetParameter turns parameters 20 to 26 into
 * coefficients and delays and queues them as events at a sample offset; Render dispatches events
 * at the start of each sample, before it uses them. Both work on the record behind m_pState, whose
 * ring buffers PointBuffers places after it.
 */
#include "BrenikFx028Dsp.h"

#include <algorithm>
#include <cstring>

const char BrenikFx028Dsp::sm_aParamName[kNumParams][32] = {
    "Dry/Wet Mix", "Harmonic Density", "Hot Spot", "Stereo Width", "Delay", "Low EQ", "High EQ"};
const char BrenikFx028Dsp::sm_aParamLabel[kNumParams][32] = {"", "", "", "", "", "dB", "dB"};
const int BrenikFx028Dsp::sm_aParamSettings[kNumParams][3] = {
    {1, 11, 11}, {0, 100, 80}, {1, 20, 1}, {0, 100, 50}, {0, 100, 25}, {-12, 12, 1}, {-12, 12, 1}};

namespace {

BrenikFx028Ram makeTemplate() {
    BrenikFx028Ram r{};
    r.k4[0] = r.k4[1] = 4.0f;
    r.unused1[0] = r.unused1[1] = 4.0f;
    return r;
}

} // namespace

const BrenikFx028Ram BrenikFx028Dsp::sm_mInitRamFx = makeTemplate();

BrenikFx028Dsp::BrenikFx028Dsp(void* ram, int capacity)
    : BrenikFxFamilyRamDsp(ram, capacity, kNumParams, sm_aParamSettings, sm_aParamName, sm_aParamLabel,
                           100.0f, &sm_mInitRamFx) {
    SetPresentation({.reservedNames = true}); // the display of 3..6 stays the base's
    PointAtRam();
    InitParameters();
}

void BrenikFx028Dsp::PointBuffers(unsigned char* after) noexcept {
    m_pState->comb = reinterpret_cast<float*>(after);
    // The cross-feed ring starts right behind the 32 * 4 = 128 comb floats. Reset relies on this
    // when it clears both rings as one run of 128 + 256 floats.
    m_pState->cross = m_pState->comb + 4 * kCombSlots;
}

void BrenikFx028Dsp::Reset() {
    BrenikFxDsp::Reset();
    BrenikFx028Ram& s = *m_pState;
    ClearRam(s.comb, 4 * kCombSlots + 2 * kCrossPairs);
    s.eqState = BrenikFxShelfState{};
}

float BrenikFx028Dsp::SetParameter(int index, float value, int offset) {
    if (index < kFirstParam)
        return BrenikFxDsp::SetParameter(index, value, offset);
    if (!IsOwn(index))
        return value;
    int v;
    const float normalised = StoreOwn(index, value, v);
    BrenikFx028Ram& s = *m_pState;
    const float x = std::min(std::max(float(v) * 0.01f, 0.0f), kMax);
    switch (index) {
    case 20:
        for (int ch = 0; ch < 2; ++ch)
            AddEventFloat(offset, &s.k3[ch], sm_afDryWetMixTable[v - 1]);
        break;
    case 21:
        for (int ch = 0; ch < 2; ++ch) {
            AddEventFloat(offset, &s.k1[ch], x);
            AddEventFloat(offset, &s.k2[ch], x);
        }
        break;
    case 22:
        AddEventInt(offset, &s.h, v);
        break;
    case 23:
        for (int ch = 0; ch < 2; ++ch)
            AddEventFloat(offset, &s.k5[ch], -x);
        break;
    case 24:
        AddEventInt(offset, &s.w, v);
        break;
    default:
        BrenikFxStereoShelves::Write(*this, offset, s.eq, index == 25, v);
        break;
    }
    return normalised;
}

void BrenikFx028Dsp::GetParameterDisplay(int index, char* text, float value) {
    if (index == 20 && text)
        return MixStepToString(QuantizeParameter(index, value) - 1, 10, text);
    BrenikFxFamilyDsp::GetParameterDisplay(index, text, value);
}

template <bool Adding> void BrenikFx028Dsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFx028Ram& s = *m_pState;
    float* input[2] = {in[channel], in[channel + 1]};
    float* output[2] = {out[channel], out[channel + 1]};
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        const float x[2] = {FlushTiny(input[0][i]), FlushTiny(input[1][i])};
        // The counter falls by one per sample, so adding h or w reaches what was written that many
        // samples earlier. It may wrap below zero: 2^32 is a multiple of 32 and of 128, so both
        // ring positions carry on unbroken.
        const uint32_t n = s.n--;
        float* slot = s.comb + 4 * (n % kCombSlots);
        const float* back = s.comb + 4 * ((n + uint32_t(s.h)) % kCombSlots);
        float* cross = s.cross + 2 * (n % kCrossPairs);
        float H[2];
        for (int ch = 0; ch < 2; ++ch) {
            const float D = BrenikFxStereoShelves::Run(s.eq, s.eqState, ch, x[ch]);
            const float F = back[ch], E = back[2 + ch];
            slot[ch] = D;
            slot[2 + ch] = D - F;
            // E is the difference D - F from h samples ago. The bracket reduces to -(1 - k1) * (D
            // - F) - k2 * E, so Harmonic Density 80 gives -0.2 * (D - F) - 0.8 * E. A steady input
            // makes both terms zero and leaves kMax * D.
            H[ch] = s.k3[ch] * ((F + s.k1[ch] * (D - F)) - (D + s.k2[ch] * E)) + kMax * D;
            cross[ch] = s.k4[ch] * H[ch];
        }
        // With Delay 0 each side reads what the other side wrote this sample.
        const float* P = s.cross + 2 * ((n + uint32_t(s.w)) % kCrossPairs);
        const float level = AdvanceLevel();
        for (int ch = 0; ch < 2; ++ch) {
            // Subtracting x removes the dry part as the level rises. This needs a second loop
            // because P can point at the pair written this sample, which is complete only after
            // both channels have run.
            const float o = kMax * x[ch] + level * (s.k4[ch] * H[ch] - x[ch] + s.k5[ch] * P[1 - ch]);
            Emit<Adding>(output[ch][i], Clamp1(o));
        }
    }
}
