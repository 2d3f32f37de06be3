/*
 * Runs a stereo delay line with two taps, one of which feeds back into the line. Parameter changes
 * become events or level targets that Render picks up at their offsets, and the modulation
 * parameters in the base range trigger a fresh mix or input level target. Render scales and
 * filters the input, adds feedback, writes the line and blends both taps with the input. The three
 * types share this path and differ in defaults and in where left and right are swapped.
 */
#include "BrenikFxMTDDsp.h"

#include "engine/BrenikParameter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using velmar::breniklib::CParameter;

const char BrenikFxMTDDsp::sm_aParamName[kNumParams][32] = {"Dry/Wet Mix", "Delay Time 1", "Delay Time 2",
                                                            "Feedback",    "Low EQ",       "High EQ"};
const char BrenikFxMTDDsp::sm_aParamLabel[kNumParams][32] = {"", "mS", "mS", "", "dB", "dB"};
const char BrenikFxMTDDsp::sm_aDModParamName[4][24] = {"Reserved", "Dry/Wet Mix", "Input Level",
                                                       "Modulator Bus"};

namespace {

const char* const kSuffix[3] = {"Src", "Amt", "Value"};

// The flags choose the routing: false for writeStraight swaps the channels on the way into the
// line, false for tapStraight swaps them when the second tap is read.
BrenikFxMTDRam makeTemplate(bool writeStraight, bool tapStraight) {
    BrenikFxMTDRam r{};
    for (int i = 0; i < 4; ++i) {
        r.outGain[i] = 4.0f;
        // The mask works only while kFrames is a power of two.
        r.mask[i] = BrenikFxMTDDsp::kFrames - 1;
    }
    r.writeStraight = writeStraight ? -1 : 0;
    r.tapStraight = tapStraight ? -1 : 0;
    BrenikFxStereoShelves::Flat(r.eq);
    return r;
}

} // namespace

// Each row holds minimum, maximum and default, in the order of sm_aParamName.
const int BrenikFx018Dsp::sm_aParamSettings018[kNumParams][3] = {
    {0, 100, 50}, {0, 500, 300}, {0, 500, 400}, {-100, 100, 50}, {-12, 12, 0}, {-12, 12, 0}};
const int BrenikFx019Dsp::sm_aParamSettings019[kNumParams][3] = {
    {0, 100, 50}, {0, 500, 267}, {0, 500, 400}, {-100, 100, 50}, {-12, 12, 0}, {-12, 12, 0}};
const int BrenikFx020Dsp::sm_aParamSettings020[kNumParams][3] = {
    {0, 100, 50}, {0, 500, 300}, {0, 500, 400}, {-100, 100, 50}, {-12, 12, 0}, {-12, 12, 0}};
// Type 18 keeps both sides apart. Type 19 crosses only the second tap, and type 20 crosses the
// write, so each trip through the feedback loop changes sides.
const BrenikFxMTDRam BrenikFx018Dsp::sm_mInitRamFx018 = makeTemplate(true, true);
const BrenikFxMTDRam BrenikFx019Dsp::sm_mInitRamFx019 = makeTemplate(true, false);
const BrenikFxMTDRam BrenikFx020Dsp::sm_mInitRamFx020 = makeTemplate(false, true);

BrenikFx018Dsp::BrenikFx018Dsp(void* ram, int capacity)
    : BrenikFxMTDDsp(ram, capacity, sm_aParamSettings018, &sm_mInitRamFx018) {}
BrenikFx019Dsp::BrenikFx019Dsp(void* ram, int capacity)
    : BrenikFxMTDDsp(ram, capacity, sm_aParamSettings019, &sm_mInitRamFx019) {}
BrenikFx020Dsp::BrenikFx020Dsp(void* ram, int capacity)
    : BrenikFxMTDDsp(ram, capacity, sm_aParamSettings020, &sm_mInitRamFx020) {}

BrenikFxMTDDsp::BrenikFxMTDDsp(void* ram, int capacity, const int (*settings)[3], const BrenikFxMTDRam* init)
    : BrenikFxFamilyRamDsp(ram, capacity, kNumParams, settings, sm_aParamName, sm_aParamLabel, 100.0f, init) {
    PointAtRam();
    InitParameters();
}

void BrenikFxMTDDsp::PointBuffers(unsigned char* after) noexcept {
    m_pState->buffer = reinterpret_cast<float*>(after);
}

void BrenikFxMTDDsp::InitOwnParameters() {
    // Kept as a member because the mix target is worked out again when its modulation changes,
    // without parameter 20 being set.
    m_iDryWetMix = m_pParamSettings[0][2];
}

void BrenikFxMTDDsp::Reset() {
    BrenikFxDsp::Reset();
    // Frames are interleaved left and right, hence two floats each.
    ClearRam(m_pState->buffer, 2 * kFrames);
    m_pState->eqState = BrenikFxShelfState{};
}

float BrenikFxMTDDsp::SetParameter(int index, float value, int offset) {
    if (index < kFirstParam) {
        const float result = BrenikFxDsp::SetParameter(index, value, offset);
        // The targets are rewritten after the base class has stored the change: 8 to 10 modulate
        // the mix, 12 to 14 the input level.
        if (index >= 8 && index <= 10)
            WriteMixTarget(m_iDryWetMix, offset);
        if (index >= 12 && index <= 14)
            WriteInputLevelTarget(offset);
        return result;
    }
    if (!IsOwn(index) && index >= kFirstParam)
        return value;
    int v;
    const float normalised = StoreOwn(index, value, v);
    BrenikFxMTDRam& s = *m_pState;
    switch (index) {
    case 20:
        m_iDryWetMix = v;
        WriteMixTarget(v, offset);
        break;
    case 21:
        // Delay Time 1 sets d2, the tap that is only listened to. Delay Time 2 sets d1, whose
        // output is fed back, so it fixes the spacing of the repeats. A time of 300 ms becomes
        // 13230 + 1 samples.
        AddEventInt(offset, &s.d2, int(float(v) * 44.1f) + 1);
        break;
    case 22:
        AddEventInt(offset, &s.d1, int(float(v) * 44.1f) + 1);
        break;
    case 23: {
        // Limiting to kMax bounds the loop gain at the ends of the range, and negative settings
        // invert every other repeat.
        const float f = std::clamp(float(v) * 0.01f, -kMax, kMax);
        AddEventFloat(offset, &s.fb[0], f);
        AddEventFloat(offset, &s.fb[1], f);
        break;
    }
    default:
        // Indices 24 and 25 arrive here; the flag picks the low shelf for 24 and the high shelf
        // for 25.
        BrenikFxStereoShelves::Write(*this, offset, s.eq, index == 24, v);
        break;
    }
    return normalised;
}

void BrenikFxMTDDsp::GetParameterName(int index, char* text) {
    if (!text)
        return;
    if (index >= 3 && index <= 6)
        return CopyText(text, "(Reserved)");
    // Slots are four indices wide with the last one unused. Index 9 gives slot 9 / 4 - 1 = 1 and
    // suffix 1, so the name reads "Dry/Wet Mix Amt"; index 12 gives "Input Level Src".
    if (index >= 8 && index <= 14 && index % 4 != 3) {
        std::snprintf(text, 32, "%s %s", sm_aDModParamName[index / 4 - 1], kSuffix[index % 4]);
        return;
    }
    BrenikFxFamilyDsp::GetParameterName(index, text);
}

void BrenikFxMTDDsp::GetParameterDisplay(int index, char* text, float value) {
    if (!text)
        return;
    if (index >= 3 && index <= 6)
        return CopyText(text, "N/A");
    if (index < kFirstParam)
        return BrenikFxDsp::GetParameterDisplay(index, text, value);
    if (!IsOwn(index) && index >= kFirstParam) {
        // An unknown index yields an empty string, so the caller's buffer never keeps old text.
        text[0] = '\0';
        return;
    }
    LongToString(QuantizeParameter(index, value), text);
}

template <bool Adding> void BrenikFxMTDDsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFxMTDRam& s = *m_pState;
    float* input[2] = {in[channel], in[channel + 1]};
    float* output[2] = {out[channel], out[channel + 1]};
    const uint32_t mask0 = uint32_t(s.mask[0]), mask1 = uint32_t(s.mask[1]);
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        float level[3];
        AdvanceLevels3(level);
        float x[2], z[2];
        for (int ch = 0; ch < 2; ++ch) {
            x[ch] = FlushTiny(input[ch][i]);
            // The input level scales only what enters the filter and the line; the dry signal in
            // the final mix stays at full level.
            z[ch] = BrenikFxStereoShelves::Run(s.eq, s.eqState, ch, x[ch] * level[2]);
        }
        const uint32_t n = s.n--;
        // The position counts down, so n + d1 is the frame written d1 samples ago. The feedback
        // tap has to be read before this sample's write, which depends on it.
        const uint32_t p1 = 2 * ((n + uint32_t(s.d1)) & mask0);
        const float f1[2] = {s.buffer[p1], s.buffer[p1 + 1]};
        float w[2];
        for (int ch = 0; ch < 2; ++ch) {
            const float line = z[ch] + s.fb[ch] * f1[ch];
            // Clamping before the write keeps filter boost and feedback from growing without limit
            // inside the loop.
            w[ch] = ClampLine(line);
        }
        const uint32_t at = 2 * (n & mask0);
        // With the channels crossed, a sound from the left is stored on the right, fed back there
        // and stored on the left next time, giving alternating echoes.
        s.buffer[at] = s.writeStraight ? w[0] : w[1];
        s.buffer[at + 1] = s.writeStraight ? w[1] : w[0];
        const uint32_t p2 = 2 * ((n + uint32_t(s.d2)) & mask1);
        // The write and first tap use mask0 and this tap uses mask1, so both masks must describe
        // the same buffer length.
        const float f2[2] = {s.buffer[p2 + (s.tapStraight ? 0 : 1)], s.buffer[p2 + (s.tapStraight ? 1 : 0)]};
        for (int ch = 0; ch < 2; ++ch) {
            // Two mixes follow each other: level[1] moves from the filtered input to the sum of
            // the taps, then level[0] moves from the dry input to that result.
            const float y = kMax * z[ch] + level[1] * (f1[ch] + f2[ch] - z[ch]);
            const float o = Clamp1(kMax * x[ch] + level[0] * (s.outGain[ch] * y - x[ch]));
            Emit<Adding>(output[ch][i], o);
        }
    }
}
