/*
 * Shifts the pitch of both channels with two swept taps on a shared delay line, and feeds the
 * inner mix back into that line. Own parameters and two D-mod slots set targets and queued events;
 * the audio loop dispatches the events, then advances three levels per frame: the common mix, the
 * inner mix and the shift scaler. The step table sets how fast the taps sweep, the sign of the
 * sweep sets the direction, and the scaler sets the depth. Feedback is taken from the previous
 * frame, so the line is written before the new outputs exist.
 */
#include "BrenikFx048Dsp.h"

#include "BrenikFxPitchTaps.h"

#include <algorithm>
#include <cstring>

const char BrenikFx048Dsp::sm_aParamName[kNumParams][32] = {"Dry/Wet Mix", "Delay Left", "Delay Right",
                                                            "Feedback",    "Max Shift",  "Shift Scaler"};
const char BrenikFx048Dsp::sm_aParamLabel[kNumParams][32] = {"", "mS", "mS", "", "Steps", "%"};
const int BrenikFx048Dsp::sm_aParamSettings[kNumParams][3] = {{0, 10, 5},   {0, 490, 50}, {0, 490, 30},
                                                              {0, 100, 20}, {-12, 12, 7}, {1, 100, 100}};
const char BrenikFx048Dsp::sm_aDModParamName[3][24] = {"Dry/Wet Mix", "Dry/Wet Mix", "Shift Scaler"};
// Phase increments for -12 to +12 semitones, indexed by step + 12. The values carry no sign,
// because the direction comes from the sweep. An octave up changes the reading speed by 1 and an
// octave down by only 0.5, hence 1170 against 589 at the ends. Entry 12 is 0, so step 0 stops the
// sweep.
const int32_t BrenikFx048Dsp::sm_aiShiftStepTable[25] = {589, 554, 517, 477, 436, 392,  345, 296, 243,
                                                         181, 127, 66,  0,   69,  143,  210, 303, 390,
                                                         483, 587, 693, 796, 915, 1038, 1170};

namespace {

BrenikFx048Ram makeTemplate() {
    BrenikFx048Ram r{};
    for (int k = 0; k < 4; ++k) {
        r.mask[k] = BrenikFx048Dsp::kFrames - 1;
        r.unused2[k] = 1;
        r.centre[k] = 1024.0f;
        r.offsetMask[k] = 1023;
    }
    r.sweep = 896.0f;
    r.fracScale = 1.0f / 8192.0f;
    r.scalerCoeff = 0.96875f;
    return r;
}

// Lowest scaler target, 1/256: however far modulation pulls down, the target stays above zero.
constexpr float kMinScaler = 0.00390625f;

} // namespace

const BrenikFx048Ram BrenikFx048Dsp::sm_mInitRamFx = makeTemplate();

BrenikFx048Dsp::BrenikFx048Dsp(void* ram, int capacity)
    : BrenikFxFamilyRamDsp(ram, capacity, kNumParams, sm_aParamSettings, sm_aParamName, sm_aParamLabel,
                           100.0f, &sm_mInitRamFx) {
    SetPresentation({true, true, &sm_aDModParamName[1], 2});
    PointAtRam();
    InitParameters();
}

void BrenikFx048Dsp::PointBuffers(unsigned char* after) noexcept {
    m_pState->buffer = reinterpret_cast<float*>(after);
    m_pState->lfo = velmar::breniklib::sm_afLfoTable;
}

void BrenikFx048Dsp::InitOwnParameters() {
    // Both members are inputs to UpdateMix and UpdateScaler, which common D-mod parameters can
    // also trigger, so they need their defaults independently of the own parameters.
    m_iDryWetMix = sm_aParamSettings[0][2];
    m_fScaler = float(sm_aParamSettings[5][2]) / 100.0f;
}

void BrenikFx048Dsp::Reset() {
    BrenikFxDsp::Reset();
    BrenikFx048Ram& s = *m_pState;
    ClearRam(s.buffer, 2 * kFrames);
    s.prev[0] = s.prev[1] = s.unused0[0] = s.unused0[1] = 0.0f;
    // The scaler restarts from zero, so after a reset the shift glides in instead of starting at
    // full depth.
    s.scaler = 0.0f;
}

// Inner dry/wet mix (effect-level word 1) and shift scaler (word 2), each with its D-mod slot.
void BrenikFx048Dsp::UpdateMix(int offset) {
    // m_iDryWetMix indexes the table, so it must stay within 0 to 10, the range of its settings
    // row. The clamp applies to the sum, so modulation cannot push the mix out of range.
    const float t = std::clamp(sm_afDryWetMixTable[m_iDryWetMix] + DModContribution(1), 0.0f, kMax);
    WriteLevelTarget(1, t, offset);
}

void BrenikFx048Dsp::UpdateScaler(int offset) {
    const float t = std::clamp(m_fScaler + DModContribution(2), kMinScaler, kMax);
    WriteLevelTarget(2, t, offset);
}

float BrenikFx048Dsp::SetParameter(int index, float value, int offset) {
    if (index < kFirstParam) {
        const float result = BrenikFxDsp::SetParameter(index, value, offset);
        // The base class handles the value first, so the update works from the new D-mod setting.
        // Parameters 8 to 10 affect slot 1 and 12 to 14 affect slot 2.
        if (index >= 8 && index <= 10)
            UpdateMix(offset);
        else if (index >= 12 && index <= 14)
            UpdateScaler(offset);
        return result;
    }
    if (!IsOwn(index))
        return value;
    int v;
    const float normalised = StoreOwn(index, value, v);
    BrenikFx048Ram& s = *m_pState;
    switch (index) {
    case 20:
        m_iDryWetMix = v;
        UpdateMix(offset);
        break;
    case 21:
    case 22: {
        const int ch = index - 21;
        // No extra sample is added here, since the sweep offset is added per frame. The longest
        // base, 490 ms or 21609 samples, plus an offset of up to 1023 still fits in kFrames.
        const int delay = int(float(v) * 44.1f);
        AddEventInt(offset, &s.baseA[ch], delay);
        AddEventInt(offset, &s.baseB[ch], delay);
        break;
    }
    case 23: {
        const float fb = std::clamp(float(v) / 100.0f, 0.0f, kMax);
        AddEventFloat(offset, &s.fb[0], fb);
        AddEventFloat(offset, &s.fb[1], fb);
        break;
    }
    case 24:
        // A negative sweep shortens the delay as the ramp rises, which raises the pitch. Step 7
        // gives -896 and table entry 19, which is 587.
        AddEventFloat(offset, &s.sweep, v > 0 ? -896.0f : 896.0f);
        AddEventInt(offset, &s.increment, sm_aiShiftStepTable[v + 12]);
        break;
    // IsOwn has limited the index, so only 25, the shift scaler, arrives here.
    default:
        m_fScaler = float(v) / 100.0f;
        UpdateScaler(offset);
        break;
    }
    return normalised;
}

void BrenikFx048Dsp::GetParameterDisplay(int index, char* text, float value) {
    if (text && index == 20)
        return MixStepToString(QuantizeParameter(index, value), 10, text);
    BrenikFxFamilyDsp::GetParameterDisplay(index, text, value);
}

template <bool Adding> void BrenikFx048Dsp::Render(float** in, float** out, int count, int channel) noexcept {
    using Taps = BrenikFxPitchTaps;
    BrenikFx048Ram& s = *m_pState;
    float* input[2] = {in[channel], in[channel + 1]};
    float* output[2] = {out[channel], out[channel + 1]};
    constexpr float kLineLimit = 0.9999980926513672f;
    const uint32_t mask = uint32_t(s.mask[0]);
    for (int n = 0; n < count; ++n) {
        DispatchEvents(n);
        const float x[2] = {FlushTiny(input[0][n]), FlushTiny(input[1][n])};
        s.phase += uint32_t(s.increment);
        const Taps::Phase ph = Taps::At(s.phase, s.fracScale);
        const float rA = Taps::Wave(s.lfo, Taps::kRampWave, ph.i, ph.frac);
        const float rB = Taps::Wave(s.lfo, Taps::kRampWave, ph.j, ph.frac);
        const float w = Taps::Wave(s.lfo, Taps::kTriangleWave, ph.j, ph.frac);
        const uint32_t p = s.write--;
        // The feedback source is the inner mix of the previous frame, dry part included. Clamping
        // the sum before it is stored keeps the loop bounded even with feedback near full.
        for (int ch = 0; ch < 2; ++ch)
            s.buffer[2 * (p & mask) + uint32_t(ch)] =
                std::clamp(x[ch] + s.fb[ch] * s.prev[ch], -1.0f, kLineLimit);
        float level[3];
        AdvanceLevels3(level);
        // One-pole smoothing: the gap to the target shrinks by 1/32 per frame, so from 0 towards 1
        // the first value is 0.03125.
        s.scaler = level[2] + s.scalerCoeff * (s.scaler - level[2]);
        // The scaler changes the depth of the sweep and not its rate. Halving it halves the slope
        // of the delay: a shift to twice the speed becomes one and a half times, which is not half
        // the interval in semitones.
        const float W = s.scaler * s.sweep;
        const float oA = W * rA + s.centre[0], oB = W * rB + s.centre[1];
        const float wholeA = std::floor(oA), wholeB = std::floor(oB);
        // The mask folds the swept offset into 0 to 1023. With W = 896 and a ramp of 0.5, 1472
        // becomes 448; with W = -896, 576 stays 576. The fraction is taken from the unfolded
        // value, so it is unaffected.
        const int iA = int(wholeA) & s.offsetMask[0], iB = int(wholeB) & s.offsetMask[1];
        for (int ch = 0; ch < 2; ++ch) {
            const float a = Taps::Read(s.buffer, p, s.baseA[ch] + iA, oA - wholeA, mask, ch);
            const float b = Taps::Read(s.buffer, p, s.baseB[ch] + iB, oB - wholeB, mask, ch);
            // w comes from tap B's phase: 0 leaves only tap A, 1 only tap B.
            const float xm = a + w * (b - a);
            const float y = kMax * x[ch] + level[1] * (xm - x[ch]);
            s.prev[ch] = y;
            // The outer mix uses y but is not fed back, so the common level does not alter the
            // feedback.
            Emit<Adding>(output[ch][n], Clamp1(kMax * x[ch] + level[0] * (y - x[ch])));
        }
    }
}
