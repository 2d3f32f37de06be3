/*
 * Sweeps a short all-pass chain with feedback over a stereo pair and blends the result with the
 * input. The parameter handlers split the coefficient's range between a fixed centre and a moving
 * depth, and queue both as timed writes that Render picks up through DispatchEvents. UpdateDepth
 * and UpdateCenter depend on each other through m_fDepth0 and m_fDepthMax, so the order in which
 * SetParameter calls them matters. D-mod slot 1 speeds up or slows down a running LFO and shifts
 * the centre of a stopped one, while slot 2 adds to the depth.
 */
#include "BrenikFxPHASERDsp.h"

#include "BrenikFxLfoTables.h"
#include "engine/BrenikParameter.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

using velmar::breniklib::CParameter;

const char BrenikFxPHASERDsp::sm_aParamName[kNumParams][32] = {"Dry/Wet Mix", "Footswitch", "Center",
                                                               "Lfo Rate",    "Lfo Depth",  "Feedback"};
const char BrenikFxPHASERDsp::sm_aParamLabel[kNumParams][32] = {"", "", "", "Hz", "", ""};
const char BrenikFxPHASERDsp::sm_aDModParamName[3][24] = {"Dry/Wet Mix", "Lfo Rate", "Lfo Depth"};

namespace {

// The bit pattern of -0.0f. The stereo word is tested as an integer, where this is non-zero;
// tested as a float it would count as zero.
constexpr uint32_t kMinusZero = 0x80000000u;
constexpr int kTriangle = 258; // the triangle wave in the LFO table

BrenikFxPHASERRam makeTemplate(bool stereo) {
    BrenikFxPHASERRam r{};
    for (uint32_t& w : r.unused0)
        w = kMinusZero;
    if (stereo)
        r.stereo = r.unused2[1] = kMinusZero;
    r.phaseScale = 1.0f / 8192.0f;
    return r;
}

// The widened amount step of D-mod slot k: beyond +-8 one further step out.
int widenedAmount(float normalised) {
    // Steps up to 8 stay as they are, 9 becomes 10 and 15 becomes 16, with the negative side
    // mirrored. The full amount of 16 cancels the shift by 4 in UpdateIncrement.
    const int a = CParameter::Quantize(normalised, 31, -15);
    return a + (a > 8 ? 1 : 0) - (a < -8 ? 1 : 0);
}

} // namespace

const int BrenikFx031Dsp::sm_aParamSettings031[kNumParams][3] = {
    {-10, 10, -5}, {0, 1, 0}, {0, 100, 40}, {0, 100, 6}, {0, 100, 30}, {-100, 100, 70}};
const int BrenikFx032Dsp::sm_aParamSettings032[kNumParams][3] = {
    {-10, 10, 5}, {0, 1, 0}, {0, 100, 27}, {0, 100, 20}, {0, 100, 97}, {-100, 100, -30}};
const int BrenikFx031Dsp::sm_aDModAmountSettings031[3][3] = {{-15, 15, 5}, {-15, 15, 0}, {-15, 15, 0}};
const int BrenikFx032Dsp::sm_aDModAmountSettings032[3][3] = {{-15, 15, 2}, {-15, 15, 0}, {-15, 15, 0}};
const int BrenikFx031Dsp::sm_aDModSrcDefaults031[3] = {12, 0, 0};
const int BrenikFx032Dsp::sm_aDModSrcDefaults032[3] = {12, 0, 0};
const BrenikFxPHASERRam BrenikFx031Dsp::sm_mInitRamFx031 = makeTemplate(false);
const BrenikFxPHASERRam BrenikFx032Dsp::sm_mInitRamFx032 = makeTemplate(true);

BrenikFx031Dsp::BrenikFx031Dsp(void* ram, int capacity)
    : BrenikFxPHASERDsp(ram, capacity, sm_aParamSettings031, sm_aDModAmountSettings031,
                        sm_aDModSrcDefaults031, &sm_mInitRamFx031) {}
BrenikFx032Dsp::BrenikFx032Dsp(void* ram, int capacity)
    : BrenikFxPHASERDsp(ram, capacity, sm_aParamSettings032, sm_aDModAmountSettings032,
                        sm_aDModSrcDefaults032, &sm_mInitRamFx032) {}

BrenikFxPHASERDsp::BrenikFxPHASERDsp(void* ram, int capacity, const int (*settings)[3],
                                     const int (*amounts)[3], const int* sources,
                                     const BrenikFxPHASERRam* init)
    : BrenikFxFamilyRamDsp(ram, capacity, kNumParams, settings, sm_aParamName, sm_aParamLabel, 100.0f, init) {
    SetPresentation({true, true, &sm_aDModParamName[1], 2, sources, amounts});
    // Must precede InitParameters, because the handlers write through m_pState.
    PointAtRam();
    InitParameters();
}

void BrenikFxPHASERDsp::PointBuffers(unsigned char*) noexcept {
    m_pState->table = velmar::breniklib::sm_afLfoTable;
}

// Input gains of 1/8 (the wet gains of 8 restore the level), steps and depths from the defaults.
void BrenikFxPHASERDsp::InitOwnParameters() {
    Common().afGain[0] = Common().afGain[1] = 0.125f;
    m_iLfoRate = m_pParamSettings[3][2];
    m_iCenter = m_pParamSettings[2][2];
    m_iLfoDepth = m_pParamSettings[4][2];
    m_iFootswitch = m_pParamSettings[1][2];
    m_fDepth0 = std::clamp(float(m_iLfoDepth) / 100.0f, 0.0f, kDepthLimit);
    // Same split of the range as in UpdateCenter, so that UpdateDepth has a valid ceiling from the
    // start. Type 31 has depth 0.3 and centre distance 0.6, which gives a ceiling of 0.9765625 -
    // 0.6 = 0.3765625.
    m_fDepthMax = kDepthLimit - std::clamp(float(100 - m_iCenter) / 100.0f, 0.0f, kDepthLimit - m_fDepth0);
}

void BrenikFxPHASERDsp::Reset() {
    BrenikFxDsp::Reset();
    std::fill(std::begin(m_pState->stage), std::end(m_pState->stage), 0.0f);
    // The last outputs are the feedback sources, so leaving them would put old signal back into
    // the cleared stages.
    m_pState->last[0] = m_pState->last[1] = 0.0f;
}

void BrenikFxPHASERDsp::CalcDryWetCoeffs(int offset) {
    // Written unbiased like the other two slots; Render advances all three with
    // AdvanceLevelFlushed.
    WriteLevelTargetUnbiased(0, DryWetTarget(), offset);
}

void BrenikFxPHASERDsp::UpdateIncrement(int offset) {
    int increment = 0;
    if (m_iLfoRate > 0) {
        const BrenikFxDspCommon& c = Common();
        const int q = CParameter::Quantize(c.afDModEffValue[1], 128, 0);
        // Rate 1 takes table entry 0. An amount of 5 with q = 64 adds (5 * 64) >> 4 = 20 phase
        // units per sample.
        increment = velmar::breniklib::sm_aiLfoOffsetTable[std::min(m_iLfoRate, 100) - 1] +
                    ((widenedAmount(c.afDModAmount[1]) * q) >> 4);
    }
    // A negative amount can outweigh the table value; the floor then stops the LFO instead of
    // running it backwards.
    AddEventInt(offset, &m_pState->increment, std::max(increment, 0));
}

// While the LFO stands still, D-mod slot 1 moves the sweep by hand.
void BrenikFxPHASERDsp::UpdateManualSweep(int offset) {
    WriteLevelTargetUnbiased(2, m_iLfoRate == 0 ? DModContribution(1) : 0.0f, offset);
}

void BrenikFxPHASERDsp::UpdateDepth(int offset) {
    float d = 0.0f;
    // A stopped LFO takes up no depth, which frees the whole range for the centre in UpdateCenter.
    m_fDepth0 = 0.0f;
    if (m_iLfoRate > 0) {
        m_fDepth0 = std::clamp(float(m_iLfoDepth) / 100.0f, 0.0f, kDepthLimit);
        // The ceiling leaves out the part the centre uses, so that centre and modulated depth
        // together stay within kDepthLimit.
        d = std::clamp(m_fDepth0 + DModContribution(2), 0.0f, m_fDepthMax);
    }
    WriteLevelTargetUnbiased(1, -d, offset);
    BrenikFxPHASERRam& s = *m_pState;
    // The inverted sweep needs this offset to cover the same range as the left one. With d = 0.3
    // and a wave value of 0.25 the left side gets -0.075 and the right -0.3 + 0.075 = -0.225.
    const float right = s.stereo ? -d : 0.0f;
    for (int k = 0; k < 4; ++k)
        AddEventFloat(offset, &s.sweepOffset[k], k % 2 ? right : 0.0f);
}

void BrenikFxPHASERDsp::UpdateCenter(int offset) {
    // What the unmodulated depth leaves over is the furthest the centre may lie below 0. It is
    // also written as the lower limit, because Render adds the manual sweep to the centre and has
    // to clamp the sum.
    const float b = kDepthLimit - m_fDepth0;
    const float c = std::clamp(float(100 - m_iCenter) / 100.0f, 0.0f, b);
    m_fDepthMax = kDepthLimit - c;
    BrenikFxPHASERRam& s = *m_pState;
    for (int k = 0; k < 4; ++k) {
        AddEventFloat(offset, &s.centre[k], -c);
        AddEventFloat(offset, &s.lower[k], -b);
    }
}

float BrenikFxPHASERDsp::SetParameter(int index, float value, int offset) {
    if (index < kFirstParam) {
        const float result = BrenikFxDsp::SetParameter(index, value, offset);
        if (index == 2) {
            ApplyFootswitch(m_iFootswitch, offset);
        } else if (index >= 8 && index <= 10) {
            // Slot 1 serves two purposes depending on the rate, so both are refreshed: the manual
            // sweep is 0 while the LFO runs, and the increment is 0 while it stands.
            UpdateIncrement(offset);
            UpdateManualSweep(offset);
        } else if (index >= 12 && index <= 14) {
            UpdateDepth(offset);
        }
        return result;
    }
    if (!IsOwn(index))
        return value;
    int v = 0;
    const float normalised = StoreOwn(index, value, v);
    BrenikFxPHASERRam& s = *m_pState;
    switch (index) {
    case 20: {
        const float w = sm_afDryWetMixTable[std::min(std::abs(v), 10)];
        for (int ch = 0; ch < 2; ++ch) {
            // The sign of the step picks the polarity of the wet signal and its size the table
            // entry, so -5 and 5 differ in polarity alone.
            AddEventFloat(offset, &s.wet[ch], v < 0 ? -8.0f * w : 8.0f * w);
            AddEventFloat(offset, &s.dry[ch], kMax - w);
        }
        break;
    }
    case 21:
        m_iFootswitch = v;
        ApplyFootswitch(v, offset);
        break;
    case 22:
        m_iCenter = v;
        // The centre goes first here because it sets the ceiling that UpdateDepth clamps to.
        UpdateCenter(offset);
        UpdateDepth(offset);
        break;
    case 23:
        m_iLfoRate = v;
        UpdateIncrement(offset);
        // UpdateDepth sets m_fDepth0, from which UpdateCenter computes its room, so it runs before
        // it.
        UpdateDepth(offset);
        UpdateCenter(offset);
        UpdateManualSweep(offset);
        break;
    case 24:
        m_iLfoDepth = v;
        UpdateDepth(offset);
        UpdateCenter(offset);
        break;
    default: {
        // The factor keeps the loop gain below 1 at either end. A step of 70 gives 0.7 *
        // -0.966796875, about -0.677.
        const float fb = std::clamp(float(v) / 100.0f, -kMax, kMax) * -0.966796875f;
        AddEventFloat(offset, &s.fb[0], fb);
        AddEventFloat(offset, &s.fb[1], fb);
        break;
    }
    }
    return normalised;
}

void BrenikFxPHASERDsp::GetParameterDisplay(int index, char* text, float value) {
    // A null text ends the call before the helper sees it.
    if (!text || MixAndSwitchDisplay(index, text, value))
        return;
    if (index == 23)
        return LfoParamToString(QuantizeParameter(index, value), text);
    BrenikFxFamilyDsp::GetParameterDisplay(index, text, value);
}

template <bool Adding>
void BrenikFxPHASERDsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFxPHASERRam& s = *m_pState;
    const BrenikFxDspCommon& c = Common();
    float* input[2] = {in[channel], in[channel + 1]};
    float* output[2] = {out[channel], out[channel + 1]};
    const float* wave = s.table + kTriangle;
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        // Both inputs are read before either output is written, so a buffer may serve as input and
        // output.
        const float x[2] = {FlushTiny(input[0][i]), FlushTiny(input[1][i])};
        const float level[3] = {AdvanceLevelFlushed(0), AdvanceLevelFlushed(1), AdvanceLevelFlushed(2)};
        s.phase += uint32_t(s.increment);
        const float frac = float(s.phase & 8191u) * s.phaseScale;
        const int at = int((s.phase >> 13) & 127u);
        const float l = wave[at] + frac * (wave[at + 1] - wave[at]);
        const float mL = l * level[1];
        const float m[2] = {mL, s.stereo ? -mL : mL};
        const float centre = std::clamp(level[2] + s.centre[0], s.lower[0], 0.0f);
        for (int ch = 0; ch < 2; ++ch) {
            const float k = std::clamp(s.sweepOffset[ch] + centre + m[ch], -kMax, kMax);
            // The chain's output of the previous sample closes the loop, one sample late.
            float y = ClampLine(c.afGain[ch] * x[ch] + s.fb[ch] * s.last[ch]);
            for (int st = 0; st < 3; ++st) {
                float& state = s.stage[2 * st + ch];
                // One all-pass stage with a single state that holds the negated v. With k = -0.5
                // an impulse of 1 gives v = 1 and y = 0.5; the next sample, with input 0, gives v
                // = 0.5 and y = -1 + 0.25 = -0.75. With k = 0 the stage is a plain one-sample
                // delay with its sign flipped.
                const float v = y + k * state;
                const float old = state;
                state = -v;
                y = old - k * v;
            }
            s.last[ch] = y;
            // A level of 0 leaves kMax times the input; the -1 takes the dry part back out as the
            // level rises.
            Emit<Adding>(output[ch][i],
                         Clamp1(kMax * x[ch] + level[0] * (s.wet[ch] * y + (s.dry[ch] - 1.0f) * x[ch])));
        }
    }
}
