/*
 * Runs a modulated delay into a stereo delay, with both held in one interleaved four-lane buffer.
 * SetParameter converts steps to sample counts and gains and queues them as events, which Render
 * applies at their offsets. For each sample Render filters the mono sum, reads and refills the
 * modulated lanes, passes their output to the stereo lanes and mixes the sections with the dry
 * input. A level ramp driven by UpdateSampling decides whether the stereo lanes take new sound or
 * recirculate their own.
 */
#include "BrenikFxMODDLYDsp.h"

#include "BrenikFxLfoTables.h"

#include <algorithm>
#include <cstring>

const char BrenikFxMODDLYDsp::sm_aParamName[kNumParams][32] = {
    "[F]Delay Time", "[F]Lfo Rate",   "[F]Depth",    "[F]Feedback", "[D]Dry/Wet Mix",
    "[D]Delay Time", "[D]Fsw Sample", "[D]Feedback", "Low EQ",      "High EQ"};
const char BrenikFxMODDLYDsp::sm_aParamLabel[kNumParams][32] = {"mS", "Hz", "", "",   "",
                                                                "mS", "",   "", "dB", "dB"};

namespace {

constexpr int kTriangle = 258;               // the triangle wave in the LFO table
// Keeps the gain of both feedback loops below 1 even at a setting of 100 or -100, so repeats die
// away.
constexpr float kFeedbackScale = 0.9346962f; // (495/512)^2

BrenikFxMODDLYRam makeTemplate(float polarity) {
    BrenikFxMODDLYRam r{};
    for (int k = 0; k < 4; ++k) {
        r.mask[k] = BrenikFxMODDLYDsp::kFrames - 1;
        r.polarity[k] = polarity;
    }
    r.eq.gL = r.eq.gH = 0.5f;
    r.phaseScale = 1.0f / 8192.0f;
    // The table has 128 steps per cycle, so the right channel's LFO runs 96 steps, three quarters
    // of a cycle, ahead of the left.
    r.rightOffset = 96;
    return r;
}

} // namespace

// Each row holds minimum, maximum and default, in the order of sm_aParamName.
const int BrenikFx037Dsp::sm_aParamSettings037[kNumParams][3] = {
    {0, 50, 11},   {1, 100, 30}, {0, 100, 50},     {-100, 100, 10}, {0, 100, 30},
    {0, 450, 110}, {0, 1, 0},    {-100, 100, -10}, {-12, 12, 2},    {-12, 12, 2}};
const int BrenikFx038Dsp::sm_aParamSettings038[kNumParams][3] = {
    {0, 50, 0},    {1, 100, 10}, {0, 100, 50},    {-100, 100, -90}, {0, 100, 50},
    {0, 450, 400}, {0, 1, 0},    {-100, 100, 60}, {-12, 12, 0},     {-12, 12, 0}};
// The two types share all code; the sign decides whether the filtered input is added to or
// subtracted from the modulated tap.
const BrenikFxMODDLYRam BrenikFx037Dsp::sm_mInitRamFx037 = makeTemplate(1.0f);
const BrenikFxMODDLYRam BrenikFx038Dsp::sm_mInitRamFx038 = makeTemplate(-1.0f);

BrenikFx037Dsp::BrenikFx037Dsp(void* ram, int capacity)
    : BrenikFxMODDLYDsp(ram, capacity, sm_aParamSettings037, &sm_mInitRamFx037) {}
BrenikFx038Dsp::BrenikFx038Dsp(void* ram, int capacity)
    : BrenikFxMODDLYDsp(ram, capacity, sm_aParamSettings038, &sm_mInitRamFx038) {}

BrenikFxMODDLYDsp::BrenikFxMODDLYDsp(void* ram, int capacity, const int (*settings)[3],
                                     const BrenikFxMODDLYRam* init)
    : BrenikFxFamilyRamDsp(ram, capacity, kNumParams, settings, sm_aParamName, sm_aParamLabel, 100.0f, init) {
    PointAtRam();
    InitParameters();
}

void BrenikFxMODDLYDsp::PointBuffers(unsigned char* after) noexcept {
    m_pState->buffer = reinterpret_cast<float*>(after);
    m_pState->table = velmar::breniklib::sm_afLfoTable;
}

void BrenikFxMODDLYDsp::InitOwnParameters() {
    // UpdateSampling reads this field whenever parameter 2 changes, so it needs a value before
    // parameter 26 is first set.
    m_iFswSample = m_pParamSettings[6][2];
}

void BrenikFxMODDLYDsp::Reset() {
    BrenikFxDsp::Reset();
    // Clears the four lanes of both sections together.
    ClearRam(m_pState->buffer, 4 * kFrames);
    m_pState->eqState = BrenikFxMonoShelfState{};
    m_pState->unused6 = 0.0f;
}

// The [D] line records while the switch option is off or the footswitch is on; otherwise it
// loops what it holds.
void BrenikFxMODDLYDsp::UpdateSampling(int offset) {
    const float on = m_iFswSample == 0 || Common().iFootSwitch != 0 ? kMax : 0.0f;
    // Render reads this as level[1]. Going through a level target lets recording fade in and out
    // instead of switching.
    WriteLevelTarget(1, on, offset);
}

float BrenikFxMODDLYDsp::SetParameter(int index, float value, int offset) {
    if (index < kFirstParam) {
        const float result = BrenikFxDsp::SetParameter(index, value, offset);
        // The footswitch state is read again after the base class has handled the change.
        if (index == 2)
            UpdateSampling(offset);
        return result;
    }
    if (!IsOwn(index))
        return value;
    int v = 0;
    const float normalised = StoreOwn(index, value, v);
    BrenikFxMODDLYRam& s = *m_pState;
    // Queues the same value for left and right at one offset, so the channels never differ.
    const auto both = [&](float* words, float x) {
        AddEventFloat(offset, &words[0], x);
        AddEventFloat(offset, &words[1], x);
    };
    const float f = std::clamp(float(v) / 100.0f, -kMax, kMax);
    switch (index) {
    case 20: {
        // The two delays are neighbouring samples for interpolation: 11 ms gives 485, stored as
        // 486 and 487. The extra 1 matters at 0 ms, because the current frame is not yet written
        // when the tap is read and still holds the oldest sound.
        const int n = int(float(v) * 44.1f);
        for (int ch = 0; ch < 2; ++ch) {
            AddEventInt(offset, &s.fDelay[ch], n + 1);
            AddEventInt(offset, &s.fDelay1[ch], n + 2);
        }
        break;
    }
    case 21:
        // Steps start at 1 and table entries at 0, so step 30 reads entry 29.
        AddEventInt(offset, &s.increment, velmar::breniklib::sm_aiLfoOffsetTable[std::clamp(v, 1, 100) - 1]);
        break;
    case 22:
        // Depth is in samples: 50 gives 0.5 * 256 = 128.
        both(s.fDepth, std::min(kMax, float(v) / 100.0f) * 256.0f);
        break;
    case 23:
        both(s.fFb, f * kFeedbackScale);
        break;
    case 24: {
        // The two gains add up to kMax, so this parameter balances the sections against each other
        // and leaves the dry signal alone.
        const float wet = MixCurve(float(v) / 10.0f);
        both(s.dWet, wet);
        both(s.fGain, kMax - wet);
        break;
    }
    case 25:
        // At the maximum of 450 ms this is 19845 + 1, which fits the 32768 frames. The 1 keeps the
        // read off the frame being written.
        AddEventInt(offset, &s.dDelay[0], int(float(v) * 44.1f) + 1);
        AddEventInt(offset, &s.dDelay[1], int(float(v) * 44.1f) + 1);
        break;
    case 26:
        m_iFswSample = v;
        UpdateSampling(offset);
        break;
    case 27:
        both(s.dFb, f * kFeedbackScale);
        break;
    default:
        // Indices 28 and 29 arrive here; the flag picks the low shelf for 28 and the high shelf
        // for 29.
        BrenikFxStereoShelves::WriteMono(*this, offset, s.eq, index == 28, v);
        break;
    }
    return normalised;
}

void BrenikFxMODDLYDsp::GetParameterName(int index, char* text) {
    if (text && index >= 3 && index <= 6)
        return CopyText(text, "(Reserved)");
    BrenikFxFamilyDsp::GetParameterName(index, text);
}

void BrenikFxMODDLYDsp::GetParameterDisplay(int index, char* text, float value) {
    if (!text)
        return;
    // The rate, mix and switch parameters need their own text, because their bare step numbers
    // would not tell the user what is set.
    if (index == 21)
        return LfoParamToString(QuantizeParameter(index, value), text);
    if (index == 24)
        return MixStepToString(QuantizeParameter(index, value), 100, text);
    if (index == 26)
        return SwitchToString(QuantizeParameter(index, value), text);
    BrenikFxFamilyDsp::GetParameterDisplay(index, text, value);
}

template <bool Adding>
void BrenikFxMODDLYDsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFxMODDLYRam& s = *m_pState;
    float* input[2] = {in[channel], in[channel + 1]};
    float* output[2] = {out[channel], out[channel + 1]};
    // Each wave has 129 entries, so reading entry at + 1 stays inside the wave even at step 127.
    const float* wave = s.table + kTriangle;
    const uint32_t mask = uint32_t(s.mask[0]);
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        const float x[2] = {FlushTiny(input[0][i]), FlushTiny(input[1][i])};
        const float e = BrenikFxStereoShelves::RunMono(s.eq, s.eqState, x[0] + x[1]);
        s.phase += uint32_t(s.increment);
        // The low 13 bits of the phase are the fraction and the next 7 the table step. A phase of
        // 12288 gives step 1 and fraction 0.5, with the right channel at step 97.
        const float frac = float(s.phase & 8191u) * s.phaseScale;
        const int at[2] = {int((s.phase >> 13) & 127u),
                           int(((s.phase >> 13) + uint32_t(s.rightOffset)) & 127u)};
        // The position counts down, so adding a delay reaches older frames.
        const uint32_t p = s.n--;
        float tap[2];
        for (int ch = 0; ch < 2; ++ch) {
            const float m = (wave[at[ch]] + frac * (wave[at[ch] + 1] - wave[at[ch]])) * s.fDepth[ch];
            // Splits the modulation into whole samples and a remainder. With m at 32.25 and an 11
            // ms delay, the tap lies a quarter of the way from delay 518 to 519.
            const int whole = int(m);
            const float part = m - float(whole);
            const float a = s.buffer[4 * ((p + uint32_t(whole + s.fDelay[ch])) & mask) + uint32_t(ch)];
            const float b = s.buffer[4 * ((p + uint32_t(whole + s.fDelay1[ch])) & mask) + uint32_t(ch)];
            tap[ch] = a + part * (b - a);
        }
        const uint32_t w = 4 * (p & mask);
        // Both lanes receive the same mono input and differ only through their own feedback. This
        // write must follow both tap reads.
        for (int ch = 0; ch < 2; ++ch)
            s.buffer[w + uint32_t(ch)] = ClampLine(e + s.fFb[ch] * tap[ch]);
        float level[3];
        AdvanceLevels3(level);
        for (int ch = 0; ch < 2; ++ch) {
            const float fOut = tap[ch] + s.polarity[ch] * e;
            const float d = s.buffer[4 * ((p + uint32_t(s.dDelay[ch])) & mask) + 2 + uint32_t(ch)];
            const float u = ClampLine(fOut + s.dFb[ch] * d);
            // At level 0 the delayed sample is written back in place of new input, so the lane
            // repeats its last dDelay samples. Intermediate levels crossfade between looping and
            // recording.
            s.buffer[w + 2 + uint32_t(ch)] = kMax * d + level[1] * (u - d);
            // The dry part is the untouched stereo input, not the filtered mono sum.
            const float o = kMax * x[ch] + level[0] * (s.dWet[ch] * d + s.fGain[ch] * fOut - x[ch]);
            Emit<Adding>(output[ch][i], Clamp1(o));
        }
    }
}
