/*
 * Stereo chorus that splits the input into a low and a high band and feeds only the high band to
 * two modulated delay voices. Parameter and modulation changes are turned into coefficients,
 * offsets and LFO settings and queued as events against fields of the work RAM. Render dispatches
 * those events sample by sample, advances the LFO, filters, writes the high band to a stereo ring
 * and reads the voices back. RAM must therefore be bound before parameters are set.
 */
#include "BrenikFx024Dsp.h"

#include "BrenikFxLfoTables.h"
#include "effects/CShelvingEQ.h"

#include <algorithm>
#include <cmath>
#include <cstring>

const char BrenikFx024Dsp::sm_aParamName[kNumParams][32] = {"Footswitch", "Delay Left", "Delay Right",
                                                            "Lfo Rate",   "Lfo Depth",  "Split Point"};
const char BrenikFx024Dsp::sm_aParamLabel[kNumParams][32] = {"", "mS", "mS", "Hz", "", "Hz"};
// Each row is minimum, maximum, default. The maxima also bound table lookups: split steps 0 to 18
// match the 19 entries of sm_afSplitTable.
const int BrenikFx024Dsp::sm_aParamSettings[kNumParams][3] = {{0, 1, 0},    {0, 500, 22},  {0, 500, 46},
                                                              {1, 100, 35}, {0, 100, 100}, {0, 18, 1}};
const char BrenikFx024Dsp::sm_aDModParamName[2][24] = {"Lfo Rate", "Lfo Depth"};
const int BrenikFx024Dsp::sm_aDModAmountSettings[2][3] = {{-15, 15, 7}, {-15, 15, -7}};
const int32_t BrenikFx024Dsp::sm_aDModSrcDefaults[2] = {2, 2};
const float BrenikFx024Dsp::sm_afSplitTable[19] = {
    -0.998046875f, -0.994140625f, -0.984375f,    -0.970703125f, -0.955078125f, -0.935546875f, -0.908203125f,
    -0.880859375f, -0.845703125f, -0.802734375f, -0.74609375f,  -0.68359375f,  -0.611328125f, -0.517578125f,
    -0.41796875f,  -0.30078125f,  -0.1484375f,   0.01953125f,   0.23046875f};

namespace {

BrenikFx024Ram makeTemplate() {
    BrenikFx024Ram r{};
    // A and C shape the low band, B and D the high band. Opposite signs put one zero near Nyquist
    // and the other near DC.
    r.A[0] = r.A[1] = 0.998046875f;
    r.B[0] = r.B[1] = -0.998046875f;
    r.C[0] = r.C[1] = 0.966796875f;
    r.D[0] = r.D[1] = -0.966796875f;
    r.k[0] = r.k[1] = 1.0f / 16384.0f;
    r.mask[0] = r.mask[1] = 32767;
    r.q[0] = r.q[1] = 0.9921875f;
    for (int i = 0; i < 4; ++i) {
        // R is used as a bit mask on ring positions, so kFrames must be a power of two.
        r.R[i] = BrenikFx024Dsp::kFrames - 1;
        r.N[i] = 1;
    }
    r.P = 94;
    r.w = 0.0625f;
    return r;
}

// Milliseconds to samples at 44.1 per millisecond, in single precision.
int msToSamples(int ms) noexcept {
    // Truncates: 22 ms gives 970.2, so 970 samples. The longest setting, 500 ms, plus up to 256
    // samples of modulation must still fit in kFrames.
    return int(float(ms) * 44.1f);
}

} // namespace

const BrenikFx024Ram BrenikFx024Dsp::sm_mInitRamFx = makeTemplate();

BrenikFx024Dsp::BrenikFx024Dsp(void* ram, int capacity)
    : BrenikFxFamilyRamDsp(ram, capacity, kNumParams, sm_aParamSettings, sm_aParamName, sm_aParamLabel,
                           100.0f, &sm_mInitRamFx) {
    SetPresentation({true, true, sm_aDModParamName, 2, sm_aDModSrcDefaults, sm_aDModAmountSettings});
    PointAtRam();
    InitParameters();
}

void BrenikFx024Dsp::PointBuffers(unsigned char* after) noexcept {
    // The ring starts directly at this address and needs room for 2 * kFrames interleaved floats.
    m_pState->buffer = reinterpret_cast<float*>(after);
}

// The gain words scale the input by 1/2 in this type.
void BrenikFx024Dsp::InitOwnParameters() {
    // Each band filter has a passband gain of about 2, so halving the input brings the bands back
    // to roughly unity.
    Common().afGain[0] = Common().afGain[1] = 0.5f;
    m_iFootswitchEnable = sm_aParamSettings[0][2];
    // Entry 34 belongs to the default rate step 35, as SetParameter looks up v - 1.
    m_iBaseIncrement = velmar::breniklib::sm_aiLfoOffsetTable[34];
    m_fDepth = 1.0f;
}

void BrenikFx024Dsp::Reset() {
    BrenikFxDsp::Reset();
    BrenikFx024Ram& s = *m_pState;
    // This also clears the high band filter's memory, because Render takes its previous output
    // from the ring.
    ClearRam(s.buffer, 2 * kFrames);
    s.u1[0] = s.u1[1] = s.g1[0] = s.g1[1] = 0.0f;
    s.z[0] = s.z[1] = s.y[0] = s.y[1] = 0.0f;
}

// Dry/Wet 100 % unless the footswitch is enabled and off. Not while drying out, where the
// rack waits for the level to fall.
void BrenikFx024Dsp::WriteOnLevel(int offset) {
    if (IsDryOutPending())
        return;
    ApplyFootswitch(m_iFootswitchEnable, offset);
}

void BrenikFx024Dsp::UpdateRate(int offset) {
    const int f = int(std::floor(512.0f * DModContribution(1)));
    // The floor at zero stops the LFO instead of letting strong negative modulation run it
    // backwards.
    AddEventInt(offset, &m_pState->inc, std::max(0, m_iBaseIncrement + f));
}

void BrenikFx024Dsp::UpdateDepth(int offset) {
    // Depth is in samples: 0.5 plus a contribution of 0.25 sweeps up to 192. Clamping at zero
    // keeps the read point from moving ahead of the write point.
    const float depth = 256.0f * std::clamp(m_fDepth + DModContribution(2), 0.0f, kMax);
    AddEventFloat(offset, &m_pState->depth[0], depth);
    AddEventFloat(offset, &m_pState->depth[1], depth);
}

float BrenikFx024Dsp::SetParameter(int index, float value, int offset) {
    if (index < kFirstParam) {
        // The base class goes first so that the values recomputed below use the state it leaves.
        const float result = BrenikFxDsp::SetParameter(index, value, offset);
        if (index == 2)
            WriteOnLevel(offset);
        else if (index >= 8 && index <= 10)
            UpdateRate(offset);
        else if (index >= 12 && index <= 14)
            UpdateDepth(offset);
        return result;
    }
    if (!IsOwn(index))
        return value;
    int v;
    const float normalised = StoreOwn(index, value, v);
    BrenikFx024Ram& s = *m_pState;
    switch (index) {
    case 20:
        m_iFootswitchEnable = v;
        WriteOnLevel(offset);
        break;
    case 21:
        // Own delays are indexed by voice, not side: this one sets voice 0 in both channels. The
        // extra sample keeps 0 ms behind the frame just written.
        AddEventInt(offset, &s.O[0], msToSamples(v) + 1);
        AddEventInt(offset, &s.O[1], msToSamples(v) + 1);
        break;
    case 22:
        AddEventInt(offset, &s.O[2], msToSamples(v) + 2);
        AddEventInt(offset, &s.O[3], msToSamples(v) + 1);
        break;
    case 23:
        m_iBaseIncrement = velmar::breniklib::sm_aiLfoOffsetTable[v - 1];
        UpdateRate(offset);
        break;
    case 24:
        m_fDepth = float(v) / 100.0f;
        UpdateDepth(offset);
        break;
    default:
        for (int ch = 0; ch < 2; ++ch) {
            // Both filters get the same coefficient at the same offset, so the two bands keep
            // meeting at one split point.
            AddEventFloat(offset, &s.E[ch], sm_afSplitTable[v]);
            AddEventFloat(offset, &s.F[ch], sm_afSplitTable[v]);
        }
        break;
    }
    return normalised;
}

void BrenikFx024Dsp::GetParameterDisplay(int index, char* text, float value) {
    if (!text || index < kFirstParam)
        return BrenikFxFamilyDsp::GetParameterDisplay(index, text, value);
    const int v = QuantizeParameter(index, value);
    if (index == 20)
        return CopyText(text, v ? "ENABLE" : "DISABLE");
    if (index == 23)
        return LfoParamToString(v, text);
    // Split steps 0 to 18 correspond to display steps 9 to 27.
    if (index == 25)
        return FreqDisplay(v + 9, text);
    BrenikFxFamilyDsp::GetParameterDisplay(index, text, value);
}

template <bool Adding> void BrenikFx024Dsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFx024Ram& s = *m_pState;
    const float* gain = Common().afGain;
    float* input[2] = {in[channel], in[channel + 1]};
    float* output[2] = {out[channel], out[channel + 1]};
    float* line = s.buffer;
    constexpr uint32_t kMask = kFrames - 1;
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        const float x[2] = {FlushTiny(input[0][i]), FlushTiny(input[1][i])};
        // The LFO steps once every P + 1 samples; the stepped value glides in between.
        float weight = 0.0f;
        if (s.c == s.P) {
            s.c = 0;
            s.phase += uint32_t(s.inc);
            weight = s.w;
        } else {
            ++s.c;
        }
        // The masked phase scales to 0..2, and the absolute value folds it into a triangle from 1
        // to 0 and back. The second voice lags a quarter cycle: at phase 0, t0 is 1 and t1 is 0.5.
        const float t0 = std::fabs(s.k[0] * float(s.phase & uint32_t(s.mask[0])) - 1.0f);
        const float t1 = std::fabs(s.k[1] * float((s.phase - 8192u) & uint32_t(s.mask[1])) - 1.0f);
        // With weight zero between ticks z holds still, while y moves towards it every sample,
        // which smooths the steps out of the delay time.
        s.z[0] += weight * (t0 * s.depth[0] - s.z[0]);
        s.z[1] += weight * (t1 * s.depth[1] - s.z[1]);
        s.y[0] = s.z[0] + s.q[0] * (s.y[0] - s.z[0]);
        s.y[1] = s.z[1] + s.q[1] * (s.y[1] - s.z[1]);

        // The write position runs downwards, so adding to n reaches older frames. Unsigned
        // wraparound is harmless under the mask.
        const uint32_t n = s.n--;
        const float* previous = line + 2 * ((n + 1) & kMask);
        float g[2], v[2];
        for (int ch = 0; ch < 2; ++ch) {
            const float u = gain[ch] * x[ch];
            const float e = u + s.A[ch] * s.u1[ch];
            const float f = u + s.B[ch] * s.u1[ch];
            // With E near -0.998 this becomes a low-pass with its pole near 0.965; raising E
            // lowers the pole and moves the split up.
            g[ch] = e + s.E[ch] * (s.C[ch] * e - 0.966796875f * s.g1[ch]);
            const float h = s.D[ch] * f - 0.966796875f * previous[ch];
            v[ch] = f + s.F[ch] * h;
            s.u1[ch] = u;
            s.g1[ch] = g[ch];
        }
        // Stored before the voices are read, and only the high band, so the lows are never
        // delayed.
        line[2 * (n & kMask)] = v[0];
        line[2 * (n & kMask) + 1] = v[1];

        float voices[2] = {};
        for (int voice = 0; voice < 2; ++voice) {
            // The whole part of y moves the read point and the fraction blends towards the next
            // older frame: 10.25 reads 10 frames further back plus a quarter of the step to 11.
            const float d = std::floor(s.y[voice]);
            const float fr = s.y[voice] - d;
            for (int ch = 0; ch < 2; ++ch) {
                const int r = 2 * voice + ch;
                const uint32_t mask = uint32_t(s.R[r]);
                const uint32_t p = (n + uint32_t(int32_t(d)) + uint32_t(s.O[r])) & mask;
                const uint32_t p1 = (p + uint32_t(s.N[r])) & mask;
                const float a = line[2 * p + uint32_t(ch)], b = line[2 * p1 + uint32_t(ch)];
                voices[ch] += a + fr * (b - a);
            }
        }
        const float level = AdvanceLevel();
        for (int ch = 0; ch < 2; ++ch) {
            // At level 0 only the scaled dry input remains; as the level rises, x is exchanged for
            // the two bands plus the voices.
            const float o = kMax * x[ch] + level * (g[ch] - x[ch] + v[ch] + voices[ch]);
            Emit<Adding>(output[ch][i], Clamp1(o));
        }
    }
}
