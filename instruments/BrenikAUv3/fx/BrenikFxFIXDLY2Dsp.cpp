/*
 * Runs a stereo modulated delay with feedback. SetParameter turns each normalised value into a
 * whole step and passes the resulting gains, positions and ranges to AddEventFloat or AddEventInt,
 * while Render calls DispatchEvents before it reads the state record for a frame. Render then
 * shelves the input, moves the sweep, reads both echoes, writes input plus feedback into the lines
 * and mixes. The numbered types share all of this and differ in their settings, start template and
 * the lanes their outputs read, so the lane pointers must be set again whenever the record is
 * moved or overwritten.
 */
#include "BrenikFxFIXDLY2Dsp.h"

#include "BrenikFxLfoTables.h"
#include "engine/BrenikParameter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using velmar::breniklib::CParameter;

const char BrenikFxFIXDLY2Dsp::sm_aParamName[kNumParams][32] = {
    "Top Delay", "Footswitch", "Range", "Ramp Speed", "Output Mix", "Resonance", "Low EQ", "High EQ"};
const char BrenikFxFIXDLY2Dsp::sm_aParamLabel[kNumParams][32] = {"", "", "", "", "", "", "dB", "dB"};
const char BrenikFxFIXDLY2Dsp::sm_aDModParamName[2][24] = {"Dry/Wet Mix", "Ramp Speed"};

namespace {

constexpr float kFeedbackScale = 0.966796875f * 0.966796875f;
const char* const kSuffix[3] = {"Src", "Amt", "Value"};

// Fields not set here start at zero, including the buffer pointers, so copying a template over the
// live record must be followed by pointing them again. With k0 = -0.41 and o = 256 the left offset
// runs from 256 down to about 46.5 samples at a sweep of 511, so it never turns negative.
BrenikFxFIXDLY2Ram makeTemplate(float k0, float k1, float o) {
    BrenikFxFIXDLY2Ram r{};
    r.k[0] = k0;
    r.k[1] = k1;
    BrenikFxStereoShelves::Flat(r.eq);
    r.unused4[0] = r.unused4[1] = 1;
    // The mask wraps line positions by a bitwise AND, which works only while kFrames is a power of
    // two.
    for (int& m : r.mask)
        m = BrenikFxFIXDLY2Dsp::kFrames - 1;
    r.smooth = 0.0078125f;
    r.stepCoeff = 0.0625f;
    r.o = o;
    r.direction = 1;
    r.period = 94;
    r.stepMask = -1;
    return r;
}

} // namespace

// Rows follow the order of sm_aParamName, row 0 being parameter 20; rows 1 and 3 are also read by
// position in InitOwnParameters.
const int BrenikFx025Dsp::sm_aParamSettings025[kNumParams][3] = {
    {0, 200, 5},   {0, 1, 0},        {0, 100, 100}, {0, 100, 20},
    {-10, 10, -8}, {-100, 100, -85}, {-12, 12, 0},  {-12, 12, 0}};
const int BrenikFx026Dsp::sm_aParamSettings026[kNumParams][3] = {{0, 200, 10}, {0, 1, 0},    {0, 100, 100},
                                                                 {0, 100, 20}, {-10, 10, 5}, {-100, 100, 85},
                                                                 {-12, 12, 0}, {-12, 12, 0}};
const int BrenikFx027Dsp::sm_aParamSettings027[kNumParams][3] = {{0, 200, 50}, {0, 1, 0},     {0, 100, 100},
                                                                 {0, 100, 0},  {-10, 10, -5}, {-100, 100, 85},
                                                                 {-12, 12, 3}, {-12, 12, 3}};
const int BrenikFx025Dsp::sm_aDModAmountSettings025[2][3] = {{-15, 15, 2}, {-15, 15, 0}};
const int BrenikFx026Dsp::sm_aDModAmountSettings026[2][3] = {{-15, 15, 0}, {-15, 15, 0}};
// Together with the Ramp Speed default of 0 this starts the type in manual mode with a downward
// amount: modulation value 0 puts the sweep at 511, value 127 at 3.
const int BrenikFx027Dsp::sm_aDModAmountSettings027[2][3] = {{-15, 15, -15}, {-15, 15, 0}};
const int32_t BrenikFx025Dsp::sm_aDModSrcDefaults025[2] = {12, 0};
const int32_t BrenikFx026Dsp::sm_aDModSrcDefaults026[2] = {0, 0};
const int32_t BrenikFx027Dsp::sm_aDModSrcDefaults027[2] = {5, 0};
const BrenikFxFIXDLY2Ram BrenikFx025Dsp::sm_mInitRamFx025 = makeTemplate(0.41f, 0.41f, 0.0f);
const BrenikFxFIXDLY2Ram BrenikFx026Dsp::sm_mInitRamFx026 = makeTemplate(-0.41f, 0.41f, 256.0f);
const BrenikFxFIXDLY2Ram BrenikFx027Dsp::sm_mInitRamFx027 = makeTemplate(0.41f, 0.41f, 0.0f);

// The base constructor cannot reach the override of a numbered class, so each constructor body
// sets the lanes itself, after the base has pointed the buffer. LEFT and RIGHT are float offsets
// into the interleaved frames: 0 and 1 read a side's own line, 1 and 0 the opposite one.
#define BRENIK_FX_FIXDLY2_DEFINE(NNN, LEFT, RIGHT)                                                           \
    BrenikFx##NNN##Dsp::BrenikFx##NNN##Dsp(void* ram, int capacity)                                          \
        : BrenikFxFIXDLY2Dsp(ram, capacity, sm_aParamSettings##NNN, sm_aDModAmountSettings##NNN,             \
                             sm_aDModSrcDefaults##NNN, &sm_mInitRamFx##NNN) {                                \
        SetDelayPtr();                                                                                       \
    }                                                                                                        \
    void BrenikFx##NNN##Dsp::SetDelayPtr() {                                                                 \
        m_pState->laneL = m_pState->buffer + (LEFT);                                                         \
        m_pState->laneR = m_pState->buffer + (RIGHT);                                                        \
    }

BRENIK_FX_FIXDLY2_DEFINE(025, 0, 1)
BRENIK_FX_FIXDLY2_DEFINE(026, 0, 1)
BRENIK_FX_FIXDLY2_DEFINE(027, 1, 0)
#undef BRENIK_FX_FIXDLY2_DEFINE

BrenikFxFIXDLY2Dsp::BrenikFxFIXDLY2Dsp(void* ram, int capacity, const int (*settings)[3],
                                       const int (*amounts)[3], const int32_t* sources,
                                       const BrenikFxFIXDLY2Ram* init)
    : BrenikFxFamilyRamDsp(ram, capacity, kNumParams, settings, sm_aParamName, sm_aParamLabel, 100.0f, init),
      m_pDModAmountSettings(amounts), m_pDModSrcDefaults(sources) {
    PointAtRam();
    InitParameters();
}

void BrenikFxFIXDLY2Dsp::PointBuffers(unsigned char* after) noexcept {
    m_pState->buffer = reinterpret_cast<float*>(after);
}

// These two steps live in the object and not in the record, because WriteOnGain and
// UpdateRampSpeed need them again when a common parameter changes.
void BrenikFxFIXDLY2Dsp::InitOwnParameters() {
    m_iFootswitch = m_pParamSettings[1][2];
    m_iRampSpeed = m_pParamSettings[3][2];
}

// Clears what can still sound, and the smoothed sweep. P, its direction and the frame counter keep
// their values, so the sweep glides from 0 back to where P stands.
void BrenikFxFIXDLY2Dsp::Reset() {
    BrenikFxDsp::Reset();
    ClearRam(m_pState->buffer, 2 * kFrames);
    m_pState->eqState = BrenikFxShelfState{};
    m_pState->v = m_pState->c = 0.0f;
}

// Level 1 settles at the value of on, since Render computes level = coeff * level + target - kBias
// and the bias added here cancels out. Only an enabled footswitch that is off gives 0.
void BrenikFxFIXDLY2Dsp::WriteOnGain(int offset) {
    BrenikFxDspCommon& c = Common();
    const float on = m_iFootswitch != 0 && c.iFootSwitch == 0 ? 0.0f : kMax;
    AddEventFloat(offset, &c.afLevelTarget[1], (1.0f - c.afLevelCoeff[1]) * on + kBias);
}

void BrenikFxFIXDLY2Dsp::UpdateRampSpeed(int offset) {
    BrenikFxDspCommon& c = Common();
    const int step = CParameter::Quantize(c.afDModAmount[1], 31, -15);
    // Stretches the amount from -15..15 to -16..16 by skipping 9 and -9 towards the ends: step 8
    // stays 8, step 9 becomes 10, step 15 becomes 16. With value 127 the largest f is 16 * 127 >>
    // 2 = 508.
    const int a = step + (step > 8 ? 1 : step < -8 ? -1 : 0);
    const int value = CParameter::Quantize(c.afDModEffValue[1], 128, 0);
    const int f = (a * value) >> 2;
    if (m_iRampSpeed >= 1) {
        // Speeds 1..100 map to table entries 0..99. The sum is held at 0 or above, so modulation
        // can stop the sweep but not turn it round; direction alone does that.
        const int increment = velmar::breniklib::sm_aiLfoOffsetTable[std::min(m_iRampSpeed, 100) - 1] + f;
        AddEventInt(offset, &m_pState->increment, std::max(increment, 0));
    } else {
        // Manual mode places P directly and zeroes the increment so Render leaves it there. A
        // negative amount counts down from 16352 = 511 * 32, so the full downward amount still
        // ends at a positive position, 16352 - 508 * 32 = 96.
        AddEventInt(offset, &m_pState->P, f * 32 + (a < 0 ? 16352 : 0));
        AddEventInt(offset, &m_pState->increment, 0);
    }
}

float BrenikFxFIXDLY2Dsp::SetParameter(int index, float value, int offset) {
    if (index < kFirstParam) {
        const float result = BrenikFxDsp::SetParameter(index, value, offset);
        // Index 2 and the second D-mod slot feed values derived here, so these are worked out
        // again once the base has handled the change.
        if (index == 2)
            WriteOnGain(offset);
        if (index >= 8 && index <= 10)
            UpdateRampSpeed(offset);
        return result;
    }
    // StoreOwn writes to its array without checking the index, so foreign indices must leave
    // before it.
    if (!IsOwn(index) && index >= kFirstParam)
        return value;
    int v;
    const float normalised = StoreOwn(index, value, v);
    BrenikFxFIXDLY2Ram& s = *m_pState;
    switch (index) {
    case 20:
        // Steps 0..200 give 2..802 samples. The minimum of 2 keeps both interpolation reads on
        // frames already written.
        AddEventInt(offset, &s.top[0], 4 * v + 2);
        AddEventInt(offset, &s.top[1], 4 * v + 2);
        break;
    case 21:
        m_iFootswitch = v;
        WriteOnGain(offset);
        break;
    case 22: {
        // Range 10 gives 51 samples and Rmax 1632; Range 100 gives 512, held at 511. Rmax limits P
        // in 1/32 samples and R limits the stepped sweep in samples, so both must change together.
        const int rq = std::clamp(int(float(v) * 5.12f), 0, 511);
        AddEventInt(offset, &s.Rmax, rq * 32);
        AddEventFloat(offset, &s.R, float(rq));
        break;
    }
    case 23:
        m_iRampSpeed = v;
        UpdateRampSpeed(offset);
        break;
    case 24: {
        // The table holds one polarity only; a negative step takes the entry of its magnitude and
        // flips the sign, which subtracts the echo in Render.
        const float mix = v >= 0 ? sm_afDryWetMixTable[v] : -sm_afDryWetMixTable[-v];
        AddEventFloat(offset, &s.mix[0], mix);
        AddEventFloat(offset, &s.mix[1], mix);
        break;
    }
    case 25: {
        // The scale is about 0.935, so even Resonance 100 feeds back less than it reads and the
        // echoes die away.
        const float fb = std::clamp(float(v) * 0.01f, -kMax, kMax) * kFeedbackScale;
        AddEventFloat(offset, &s.fb[0], fb);
        AddEventFloat(offset, &s.fb[1], fb);
        break;
    }
    default:
        BrenikFxStereoShelves::Write(*this, offset, s.eq, index == 26, v);
        break;
    }
    return normalised;
}

float BrenikFxFIXDLY2Dsp::GetParameterDefault(int index) {
    if (index == 8)
        return RegulateParameter(8, m_pDModSrcDefaults[0]);
    if (index == 9) {
        const int* a = m_pDModAmountSettings[0];
        return CParameter::Regulate(float(a[2]), float(a[0]), float(a[1]));
    }
    return BrenikFxFamilyDsp::GetParameterDefault(index);
}

void BrenikFxFIXDLY2Dsp::GetParameterName(int index, char* text) {
    if (!text)
        return;
    if (index >= 3 && index <= 6)
        return CopyText(text, "(Reserved)");
    if (index >= 8 && index <= 10) {
        std::snprintf(text, 32, "%s %s", sm_aDModParamName[1], kSuffix[index - 8]);
        return;
    }
    BrenikFxFamilyDsp::GetParameterName(index, text);
}

void BrenikFxFIXDLY2Dsp::GetParameterDisplay(int index, char* text, float value) {
    if (index < kFirstParam)
        return BrenikFxDsp::GetParameterDisplay(index, text, value);
    if (!text)
        return;
    if (!IsOwn(index) && index >= kFirstParam) {
        text[0] = '\0';
        return;
    }
    const int v = QuantizeParameter(index, value);
    // Step 0 of Ramp Speed is the case in which UpdateRampSpeed stops the ramp and lets the
    // modulation set P.
    if (index == 21)
        CopyText(text, v ? "ENABLE" : "DISABLE");
    else if (index == 23 && v == 0)
        CopyText(text, "MANUAL");
    else
        LongToString(v, text);
}

template <bool Adding>
void BrenikFxFIXDLY2Dsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFxFIXDLY2Ram& s = *m_pState;
    BrenikFxDspCommon& c = Common();
    float* input[2] = {in[channel], in[channel + 1]};
    float* output[2] = {out[channel], out[channel + 1]};
    const float* lane[2] = {s.laneL, s.laneR};
    const uint32_t mask = uint32_t(s.mask[0]);
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        for (int k = 0; k < 2; ++k)
            c.afLevel[k] = c.afLevelCoeff[k] * c.afLevel[k] + c.afLevelTarget[k] - kBias;
        float x[2], z[2];
        for (int ch = 0; ch < 2; ++ch) {
            x[ch] = FlushTiny(input[ch][i]);
            z[ch] = BrenikFxStereoShelves::Run(s.eq, s.eqState, ch, x[ch]);
        }
        // The triangle sweep moves once per 95 frames between 0 and the Range.
        const bool stepFrame = s.counter == s.period;
        s.counter = stepFrame ? 0 : s.counter + 1;
        if (stepFrame) {
            // Passing either end clamps P and reverses the direction. With Rmax 16352 and an
            // increment of 100, one way takes 164 steps, or 15,580 frames.
            s.P += s.direction * s.increment;
            if (s.P < 0) {
                s.P = 0;
                s.direction = -s.direction;
            }
            if (s.P > s.Rmax) {
                s.P = s.Rmax;
                s.direction = -s.direction;
            }
        }
        const int p = s.P >> 5;
        // A lowered Range cuts c at once, while other moves cover 1/16 of the remaining distance
        // per step.
        s.c = std::min(s.c, s.R);
        if (stepFrame)
            s.c += (float(p) - s.c) * s.stepCoeff;
        // The left offset is taken before v is smoothed for this frame and the right one after, so
        // moving the update changes the left sweep.
        const float offsetL = s.o + s.k[0] * s.v;
        s.v += (s.c - s.v) * s.smooth;
        const float offsets[2] = {offsetL, s.k[1] * s.v};

        // The write position runs backwards, so adding to n reaches older frames. Unsigned
        // wrap-around is harmless because the mask divides the full 32-bit range.
        const uint32_t n = s.n--;
        float r[2];
        for (int ch = 0; ch < 2; ++ch) {
            // Truncation equals rounding down only because the offsets are not negative. An offset
            // of 100.25 with top 22 reads 122 and 123 frames back and weights the older one by
            // 0.25.
            const int whole = int(offsets[ch]);
            const float frac = offsets[ch] - float(whole);
            const uint32_t at = n + uint32_t(whole + s.top[ch]);
            const float a = lane[ch][2 * (at & mask)], b = lane[ch][2 * ((at + 1) & mask)];
            r[ch] = a + frac * (b - a);
        }
        const uint32_t f = 2 * (n & mask);
        for (int ch = 0; ch < 2; ++ch) {
            // With crossed lanes r comes from the opposite line, so each pass of the feedback
            // moves an echo to the other side.
            const float line = z[ch] + s.fb[ch] * r[ch];
            s.buffer[f + uint32_t(ch)] = ClampLine(line);
        }
        for (int ch = 0; ch < 2; ++ch) {
            // With level 1 at 0 only the shelved input remains, but the lines above keep running,
            // so the echoes are current when it rises again.
            const float m = s.mix[ch] * c.afLevel[1];
            const float y = (kMax - (m < 0.0f ? -m : m)) * z[ch] + m * r[ch];
            // Level 0 fades from the unshelved input at 0 to 4 * y at 1, before the clamp.
            const float o = Clamp1(kMax * x[ch] + c.afLevel[0] * (4.0f * y - x[ch]));
            Emit<Adding>(output[ch][i], o);
        }
    }
}
