/*
 * Renders a stereo delay whose read points are swept by a table LFO, and turns parameter changes
 * into timed writes to the state that rendering reads. SetParameter queues events at a sample
 * offset; Render, or Rest for a silent block, dispatches them when it reaches that sample. Between
 * two events Render holds the state record in locals, works in groups of four frames where it can
 * and frame by frame otherwise, then stores back what moved. Both paths carry the same arithmetic,
 * so a change to one must be made to the other. The line position n counts down, so higher
 * positions hold older frames.
 */
#include "BrenikFxDLYDsp.h"

#include "BrenikFxLfoTables.h"
#include "engine/BrenikParameter.h"
#include "synth/Lane4.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using velmar::breniklib::CParameter;
namespace lane4 = velmar::sorvik::plugin::synth::lane4;

// The place in this table is the parameter index minus kFirstParam. The alternative names, the
// labels and the settings follow the same order, so their entries must move together.
const char BrenikFxDLYDsp::sm_aParamName[kNumParams][32] = {
    "(Reserved)", "Footswitch", "Delay Left", "(Reserved)", "Delay Right", "Lfo Rate",
    "Lfo Depth",  "Lfo Shape",  "(Reserved)", "Low EQ",     "High EQ"};
const char BrenikFxDLYDsp::sm_aParamNameAlt[kNumParams][32] = {
    "[A]Dry/Wet Mix", "(Reserved)", "[A]Delay Time", "[A]Feedback", "[B]Delay Time", "[B]Lfo Rate",
    "[B]Lfo Depth",   "(Reserved)", "[B]Feedback",   "(Reserved)",  "(Reserved)"};
const char BrenikFxDLYDsp::sm_aParamLabel[kNumParams][32] = {"", "", "mS", "",   "mS", "Hz",
                                                             "", "", "",   "dB", "dB"};
const char BrenikFxDLYDsp::sm_aDModParamName[4][24] = {"Dry/Wet Mix", "Lfo Rate", "", ""};

namespace {

// Picked by index - 8 for the common parameters 8 to 10, so index 9 is shown as "Lfo Rate Amt".
const char* const kSuffix[3] = {"Src", "Amt", "Value"};

// Builds a type's initial state record. What is not set here starts at zero, including the
// feedback, the phase, the line position and the three pointers, which PointBuffers fills in.
BrenikFxDLYRam makeTemplate(bool rightReadsRight, int rightOffset) {
    BrenikFxDLYRam r{};
    r.unused0[2] = r.unused0[3] = 1;
    for (int i = 0; i < 4; ++i) {
        // kFrames is a power of two, so kFrames - 1 serves as a bit mask that wraps a position:
        // 32768 becomes 0. Another size must be a power of two as well.
        r.mask[i] = BrenikFxDLYDsp::kFrames - 1;
        r.outGain[i] = 4.0f;
    }
    r.laneFlag = rightReadsRight ? -1 : 0;
    BrenikFxStereoShelves::Flat(r.eq);
    // The low 13 bits of the phase are the fraction between two table points, so this maps 0..8191
    // to 0 up to just below 1.
    r.phaseScale = 1.0f / 8192.0f;
    r.rightOffset = rightOffset;
    return r;
}

// Reads t[i + 1] as well, so with i running up to 127 each wave needs 129 entries.
float interpolate(const float* t, int i, float frac) {
    return t[i] + frac * (t[i + 1] - t[i]);
}

} // namespace

// Each row holds the lowest, the highest and the initial value. The initial shape is 10 here and
// -11 in the other types, and both give a shape coefficient k of 0 in SetParameter.
const int BrenikFx021Dsp::sm_aParamSettings021[kNumParams][3] = {
    {0, 10, 0},   {0, 1, 0},     {0, 500, 11},   {-100, 100, 0}, {0, 500, 23}, {1, 100, 15},
    {0, 100, 60}, {-21, 20, 10}, {-100, 100, 0}, {-12, 12, 0},   {-12, 12, 0}};
const int BrenikFx022Dsp::sm_aParamSettings022[kNumParams][3] = {
    {0, 10, 0},   {0, 1, 0},      {0, 500, 11},   {-100, 100, 0}, {0, 500, 23}, {1, 100, 33},
    {0, 100, 50}, {-21, 20, -11}, {-100, 100, 0}, {-12, 12, 0},   {-12, 12, 0}};
const int BrenikFx023Dsp::sm_aParamSettings023[kNumParams][3] = {
    {0, 10, 0},   {0, 1, 0},      {0, 500, 11},   {-100, 100, 0}, {0, 500, 23}, {1, 100, 33},
    {0, 100, 50}, {-21, 20, -11}, {-100, 100, 0}, {-12, 12, 0},   {-12, 12, 0}};
const int BrenikFx041Dsp::sm_aParamSettings041[kNumParams][3] = {
    {1, 11, 5},   {0, 1, 0},      {0, 500, 250},  {-100, 100, 40}, {0, 500, 50}, {1, 100, 30},
    {0, 100, 50}, {-21, 20, -11}, {-100, 100, 0}, {-12, 12, 0},    {-12, 12, 0}};
const int BrenikFx042Dsp::sm_aParamSettings042[kNumParams][3] = {
    {1, 11, 5},   {0, 1, 0},      {0, 500, 250},   {-100, 100, 40}, {0, 500, 0}, {1, 100, 9},
    {0, 100, 50}, {-21, 20, -11}, {-100, 100, 85}, {-12, 12, 0},    {-12, 12, 0}};
// An offset of 64 table points puts the right sweep half a cycle from the left one; 32 makes it a
// quarter.
const BrenikFxDLYRam BrenikFx021Dsp::sm_mInitRamFx021 = makeTemplate(true, 64);
const BrenikFxDLYRam BrenikFx022Dsp::sm_mInitRamFx022 = makeTemplate(true, 32);
const BrenikFxDLYRam BrenikFx023Dsp::sm_mInitRamFx023 = makeTemplate(false, 32);
const BrenikFxDLYRam BrenikFx041Dsp::sm_mInitRamFx041 = makeTemplate(true, 0);
const BrenikFxDLYRam BrenikFx042Dsp::sm_mInitRamFx042 = makeTemplate(true, 0);

BrenikFx021Dsp::BrenikFx021Dsp(void* ram, int capacity)
    : BrenikFxDLYDsp(ram, capacity, sm_aParamSettings021, &sm_mInitRamFx021) {}
BrenikFx022Dsp::BrenikFx022Dsp(void* ram, int capacity)
    : BrenikFxDLYDsp(ram, capacity, sm_aParamSettings022, &sm_mInitRamFx022) {}
BrenikFx023Dsp::BrenikFx023Dsp(void* ram, int capacity)
    : BrenikFxDLYDsp(ram, capacity, sm_aParamSettings023, &sm_mInitRamFx023) {}
BrenikFx041Dsp::BrenikFx041Dsp(void* ram, int capacity)
    : BrenikFxDLYDsp(ram, capacity, sm_aParamSettings041, &sm_mInitRamFx041) {}
BrenikFx042Dsp::BrenikFx042Dsp(void* ram, int capacity)
    : BrenikFxDLYDsp(ram, capacity, sm_aParamSettings042, &sm_mInitRamFx042) {}

// The combination types keep the mix of their [A]Dry/Wet Mix when the on/off switch
// moves: their footswitch control is reserved, so the switch has nothing to fade.
#define BRENIK_FX_DLY_ALT_DEFINE(NNN)                                                                        \
    float BrenikFx##NNN##Dsp::SetParameter(int index, float value, int offset) {                             \
        if (index == 2)                                                                                      \
            return BrenikFxDsp::SetParameter(index, value, offset);                                          \
        return index >= 20 ? SetParameterAlt(index, value, offset)                                           \
                           : BrenikFxDLYDsp::SetParameter(index, value, offset);                             \
    }                                                                                                        \
    void BrenikFx##NNN##Dsp::GetParameterDisplay(int index, char* text, float value) {                       \
        GetParameterDisplayAlt(index, text, value);                                                          \
    }                                                                                                        \
    void BrenikFx##NNN##Dsp::GetParameterName(int index, char* text) {                                       \
        GetParameterNameAlt(index, text);                                                                    \
    }                                                                                                        \
    void BrenikFx##NNN##Dsp::GetParameterLabel(int index, char* text) {                                      \
        GetParameterLabelAlt(index, text);                                                                   \
    }

BRENIK_FX_DLY_ALT_DEFINE(041)
BRENIK_FX_DLY_ALT_DEFINE(042)
#undef BRENIK_FX_DLY_ALT_DEFINE

BrenikFxDLYDsp::BrenikFxDLYDsp(void* ram, int capacity, const int (*settings)[3], const BrenikFxDLYRam* init)
    : BrenikFxFamilyRamDsp(ram, capacity, kNumParams, settings, sm_aParamName, sm_aParamLabel, 100.0f, init) {
    PointAtRam();
    // A virtual call made while this constructor runs reaches the overrides of this class, not
    // those of types 41 and 42, which are constructed afterwards.
    InitParameters();
}

void BrenikFxDLYDsp::PointBuffers(unsigned char* after) noexcept {
    // Left and right samples alternate, so frame p of a line is at 2 * p for the left and 2 * p +
    // 1 for the right.
    m_pState->buffer = reinterpret_cast<float*>(after);
    m_pState->table = velmar::breniklib::sm_afLfoTable;
    // Waves of 129 entries lie one after another: shapeOffset picks the one at 0 or 258, and the
    // one at 129 is added to it with weight k.
    m_pState->shape1 = velmar::breniklib::sm_afLfoTable + 129;
}

// Both values are kept as members because they are needed again when another control changes: the
// rate when its modulation moves, the footswitch setting when the on/off switch does.
void BrenikFxDLYDsp::InitOwnParameters() {
    m_iLfoRate = m_pParamSettings[5][2];
    m_iFootswitch = m_pParamSettings[1][2];
}

// Clears the lines and the shelf memory, so nothing heard before returns. The LFO phase and the
// line position are not set here; in an empty line the position makes no difference to the sound.
void BrenikFxDLYDsp::Reset() {
    BrenikFxDsp::Reset();
    ClearRam(m_pState->buffer, 2 * kFrames);
    m_pState->eqState = BrenikFxShelfState{};
}

// With the footswitch enabled, switching the effect off leaves only the filtered dry part.
void BrenikFxDLYDsp::WriteFootswitchMix(int offset) {
    BrenikFxDspCommon& c = Common();
    // A level moves by coeff * level + target - kBias, so a target of (1 - coeff) * m + kBias
    // makes it settle at m. With coeff 0.75 and m 0.5, a level of 0.5 gives 0.375 + 0.125 = 0.5
    // again.
    const float m = m_iFootswitch != 0 && c.iFootSwitch == 0 ? 0.0f : 0.5f;
    AddEventFloat(offset, &c.afLevelTarget[2], (1.0f - c.afLevelCoeff[2]) * m + kBias);
    AddEventFloat(offset, &c.afLevelTarget[3], (1.0f - c.afLevelCoeff[3]) * m + kBias);
    // Render derives the left dry gain as kMax - level 2, but the right dry gain has a level of
    // its own and must be sent the complement here.
    AddEventFloat(offset, &c.afLevelTarget[1], (1.0f - c.afLevelCoeff[1]) * (kMax - m) + kBias);
}

void BrenikFxDLYDsp::WriteIncrement(int offset) {
    BrenikFxDspCommon& c = Common();
    const int value = CParameter::Quantize(c.afDModEffValue[1], 128, 0);
    const int amount = CParameter::Quantize(c.afDModAmount[1], 31, -15);
    // The rate counts from 1 and the table from 0; the clamp keeps the table index within 0..99.
    // An amount of 15 with a value of 127 adds 1905 >> 4 = 119, while -15 takes away 120, because
    // the shift rounds down.
    const int increment =
        velmar::breniklib::sm_aiLfoOffsetTable[std::clamp(m_iLfoRate, 1, 100) - 1] + ((amount * value) >> 4);
    // Negative modulation can outweigh the rate's own increment. The floor at 0 then halts the
    // sweep, where a negative increment would run the phase backwards.
    AddEventInt(offset, &m_pState->increment, std::max(increment, 0));
}

float BrenikFxDLYDsp::SetParameter(int index, float value, int offset) {
    if (index < kFirstParam) {
        // The common part handles the value first; the footswitch mix and the LFO increment are
        // then worked out again from the common state.
        const float result = BrenikFxDsp::SetParameter(index, value, offset);
        if (index == 2)
            WriteFootswitchMix(offset);
        if (index >= 8 && index <= 10)
            WriteIncrement(offset);
        return result;
    }
    if (!IsOwn(index) && index >= kFirstParam)
        return value;
    // Reserved in this parameter set: whatever arrives is stored and reported as 0.
    if (index == 20) {
        m_afParam[0] = 0.0f;
        return 0.0f;
    }
    int v = 0;
    const float normalised = StoreOwn(index, value, v);
    BrenikFxDLYRam& s = *m_pState;
    switch (index) {
    case 21:
        m_iFootswitch = v;
        WriteFootswitchMix(offset);
        break;
    case 22:
        // 44.1 samples per millisecond plus one: 11 ms gives int(485.1) + 1 = 486, and 0 ms gives
        // 1. The extra sample keeps an unswept read off position n, which the current frame has
        // yet to write and which still holds the oldest sample of the line.
        AddEventInt(offset, &s.dL, int(float(v) * 44.1f) + 1);
        break;
    case 24:
        AddEventInt(offset, &s.dR, int(float(v) * 44.1f) + 1);
        break;
    case 23:
    case 28:
        // The sign is turned: a setting of 40 becomes -0.4, so the delayed sample is subtracted on
        // its way back into the line. The clamp holds the loop gain to kMax in either direction.
        AddEventFloat(offset, &s.fb[index == 23 ? 0 : 1], -std::clamp(float(v) * 0.01f, -kMax, kMax));
        break;
    case 25:
        m_iLfoRate = v;
        WriteIncrement(offset);
        break;
    case 26: {
        // A setting of 50 moves the read point by 128 samples for an LFO value of 1.
        const float depth = std::min(kMax, float(v) * 0.01f) * 256.0f;
        AddEventFloat(offset, &s.depth[0], depth);
        AddEventFloat(offset, &s.depth[1], depth);
        break;
    }
    case 27: {
        AddEventInt(offset, &s.shapeOffset, v >= 0 ? 0 : 258);
        // The sign of v picks the wave and its distance from 10 or -11 gives k. For the sine 0, 10
        // and 20 give -0.3125, 0 and 0.3125; for the triangle -1, -11 and -21 give the same three
        // values.
        const float k = float(v >= 0 ? 16 * v - 160 : -176 - 16 * v) / 512.0f;
        AddEventFloat(offset, &s.k[0], k);
        AddEventFloat(offset, &s.k[1], k);
        break;
    }
    default:
        // Indexes 29 and 30 end up here, the low and the high shelf; the flag tells Write which
        // one v belongs to.
        BrenikFxStereoShelves::Write(*this, offset, s.eq, index == 29, v);
        break;
    }
    return normalised;
}

float BrenikFxDLYDsp::SetParameterAlt(int index, float value, int offset) {
    if (!IsOwn(index) && index >= kFirstParam)
        return value;
    // The footswitch is held at 0 without calling WriteFootswitchMix, which would overwrite the
    // levels that index 20 sets.
    if (index == 21) {
        m_afParam[1] = 0.0f;
        return 0.0f;
    }
    if (index == 20) {
        int v = 0;
        const float normalised = StoreOwn(index, value, v);
        BrenikFxDspCommon& c = Common();
        // v runs from 1 to 11 and so picks entries 0 to 10. The entry becomes the left line's wet
        // level, while the right side's dry and wet levels both go to the same fixed value.
        const float mix = sm_afDryWetMixTable[std::clamp(v - 1, 0, 11)];
        AddEventFloat(offset, &c.afLevelTarget[1], (1.0f - c.afLevelCoeff[1]) * sm_fDryWetFlat + kBias);
        AddEventFloat(offset, &c.afLevelTarget[2], (1.0f - c.afLevelCoeff[2]) * mix + kBias);
        AddEventFloat(offset, &c.afLevelTarget[3], (1.0f - c.afLevelCoeff[3]) * sm_fDryWetFlat + kBias);
        return normalised;
    }
    if (index == 26) {
        int v = 0;
        const float normalised = StoreOwn(index, value, v);
        // Writes the right depth alone, so this control leaves the left line's sweep as it is.
        AddEventFloat(offset, &m_pState->depth[1], std::min(kMax, float(v) * 0.01f) * 256.0f);
        return normalised;
    }
    // The class name is needed: a plain virtual call would return to the override of type 41 or
    // 42, which calls this method again, without end.
    return BrenikFxDLYDsp::SetParameter(index, value, offset);
}

void BrenikFxDLYDsp::GetParameterName(int index, char* text) {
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

void BrenikFxDLYDsp::GetParameterNameAlt(int index, char* text) {
    if (!text)
        return;
    if ((index >= 3 && index <= 6) || (index >= 8 && index <= 10))
        return CopyText(text, "(Reserved)");
    if (index < kFirstParam)
        return BrenikFxDsp::GetParameterName(index, text);
    // Common indexes have already returned, so the subtraction cannot go below zero, and IsOwn
    // keeps it inside the table.
    CopyText(text, IsOwn(index) ? sm_aParamNameAlt[index - kFirstParam] : "");
}

void BrenikFxDLYDsp::GetParameterLabelAlt(int index, char* text) {
    // The label table is shared with the plain types and would put dB beside the N/A that these
    // two controls display.
    if (text && (index == 29 || index == 30))
        return CopyText(text, "");
    BrenikFxFamilyDsp::GetParameterLabel(index, text);
}

void BrenikFxDLYDsp::GetParameterDisplay(int index, char* text, float value) {
    if (!text)
        return;
    if ((index >= 3 && index <= 6) || index == 20 || index == 23 || index == 28)
        return CopyText(text, "N/A");
    if (index < kFirstParam)
        return BrenikFxDsp::GetParameterDisplay(index, text, value);
    if (!IsOwn(index) && index >= kFirstParam) {
        text[0] = '\0';
        return;
    }
    // For the shape, the number displayed is 32 times the coefficient k: 20 reads SINE 10 and -21
    // reads TRIANGLE 10, both with k = 0.3125.
    const int v = QuantizeParameter(index, value);
    if (index == 21)
        CopyText(text, v ? "ENABLE" : "DISABLE");
    else if (index == 25)
        LfoParamToString(v, text);
    else if (index == 27)
        std::snprintf(text, 32, v >= 0 ? "SINE %d" : "TRIANGLE %d", v >= 0 ? v - 10 : -v - 11);
    else
        LongToString(v, text);
}

void BrenikFxDLYDsp::GetParameterDisplayAlt(int index, char* text, float value) {
    if (!text)
        return;
    if ((index >= 3 && index <= 6) || (index >= 8 && index <= 10) || index == 21 || index == 27 ||
        index == 29 || index == 30)
        return CopyText(text, "N/A");
    if (index < kFirstParam)
        return BrenikFxDsp::GetParameterDisplay(index, text, value);
    if (!IsOwn(index) && index >= kFirstParam) {
        text[0] = '\0';
        return;
    }
    const int v = QuantizeParameter(index, value);
    if (index == 20) {
        // Between the two ends the dry share comes first, in tenths: v = 5 shows 6/4.
        if (v == 1)
            CopyText(text, "DRY");
        else if (v == 11)
            CopyText(text, "WET");
        else
            std::snprintf(text, 32, "%d/%d", 11 - v, v - 1);
    } else if (index == 25) {
        LfoParamToString(v, text);
    } else {
        LongToString(v, text);
    }
}

// Tells whether Rest can stand in for Render on a silent input: with zero memory and zero input,
// the shelves and the line stay at zero. The shelf memory is tested first, so a shelf that still
// rings avoids the scan of 65536 floats.
bool BrenikFxDLYDsp::SignalAtRest() const noexcept {
    const BrenikFxDLYRam& s = *m_pState;
    const BrenikFxShelfState& e = s.eqState;
    for (int ch = 0; ch < 2; ++ch)
        if (e.x1[ch] != 0.0f || e.y1[ch] != 0.0f || e.z1[ch] != 0.0f)
            return false;
    return AllZero(s.buffer, size_t(2 * kFrames));
}

void BrenikFxDLYDsp::Rest(float** in, int count, int channel) noexcept {
    BrenikFxDLYRam& s = *m_pState;
    BrenikFxDspCommon& c = Common();
    // The input is silence (+-0), which flushing leaves +0.
    std::fill_n(in[channel], count, 0.0f);
    std::fill_n(in[channel + 1], count, 0.0f);
    for (int i = 0; i < count; ++i) {
        // As in Render, the events of a sample come before its phase, position and levels move.
        DispatchEvents(i);
        s.phase += uint32_t(s.increment);
        --s.n;
        bool moved = false;
        for (int k = 0; k < 4; ++k) {
            const float next = c.afLevelCoeff[k] * c.afLevel[k] + c.afLevelTarget[k] - kBias;
            // Compared as bits, since +0 and -0 are equal as floats. A step that reproduces every
            // bit will do so again for as long as coefficient and target stay the same.
            moved |= std::bit_cast<uint32_t>(next) != std::bit_cast<uint32_t>(c.afLevel[k]);
            c.afLevel[k] = next;
        }
        // Levels that no longer move and no event to come: the other samples only advance
        // the line.
        if (!moved && !EventsPending()) {
            // Samples left after this one: leaving at i = 9 in a block of 512 makes it 502, which
            // are then applied in one step. The unsigned arithmetic wraps just as single steps
            // would.
            const auto rest = uint32_t(count - 1 - i);
            s.phase += uint32_t(s.increment) * rest;
            s.n -= rest;
            return;
        }
    }
}

template <bool Adding> void BrenikFxDLYDsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFxDLYRam& s = *m_pState;
    BrenikFxDspCommon& c = Common();
    float* const input[2] = {in[channel], in[channel + 1]};
    float* const output[2] = {out[channel], out[channel + 1]};
    float* const buffer = s.buffer;
    const uint32_t mask = uint32_t(s.mask[0]);
    // This selects where the right side reads. Its samples are still written to the right line in
    // either case.
    const float* lane[2] = {buffer, s.laneFlag ? buffer + 1 : buffer};
    int i = 0;
    while (i < count) {
        DispatchEvents(i);
        const int end = EventFreeEnd(i, count);
        // Between events only the shelf states, the LFO phase, the line position and the
        // levels move: the rest is held in locals, which the line stores cannot alias. The
        // shelves of both channels run side by side in lanes 0 and 1, the four levels in one
        // vector.
        const auto pair = [](const float(&v)[2]) { return lane4::F4{v[0], v[1], 0.0f, 0.0f}; };
        const BrenikFxShelfCoeffs& eq = s.eq;
        const lane4::F4 aL = pair(eq.aL), bL = pair(eq.bL), gL = pair(eq.gL);
        const lane4::F4 aH = pair(eq.aH), bH = pair(eq.bH), gH = pair(eq.gH);
        lane4::F4 x1 = pair(s.eqState.x1), y1 = pair(s.eqState.y1), z1 = pair(s.eqState.z1);
        const uint32_t increment = uint32_t(s.increment), rightOffset = uint32_t(s.rightOffset);
        const float phaseScale = s.phaseScale;
        const float* const shape0 = s.table + s.shapeOffset;
        const float* const shape1 = s.shape1;
        const float k[2] = {s.k[0], s.k[1]};
        const float depth[2] = {s.depth[0], s.depth[1]};
        const float fb[2] = {s.fb[0], s.fb[1]};
        const int32_t delay[2] = {s.dL, s.dR};
        const float outGain = s.outGain[0];
        const lane4::F4 levelCoeff = lane4::Load(c.afLevelCoeff), levelTarget = lane4::Load(c.afLevelTarget);
        lane4::F4 level = lane4::Load(c.afLevel);
        // Levels the recurrence keeps as they are stay for the whole run.
        const lane4::F4 nextLevel = levelCoeff * level + levelTarget - lane4::Splat(kBias);
        const bool levelsHeld =
            lane4::All(reinterpret_cast<lane4::I4>(nextLevel) == reinterpret_cast<lane4::I4>(level));
        uint32_t phase = s.phase;
        uint32_t n = s.n;
        // The LFO of frames whose phase has moved by phase units; the table point may
        // differ between them.
        const auto lfoAt = [&](uint32_t ph, int ch) {
            const float frac = float(ph & 8191u) * phaseScale;
            // Phase 12288 is 8192 + 4096, so the left side reads halfway between points 1 and 2,
            // and the right side with an offset of 64 between 65 and 66. The mask comes after the
            // offset, so the sum wraps within the cycle.
            const int at = int(((ph >> 13) + (ch ? rightOffset : 0u)) & 127u);
            return interpolate(shape0, at, frac) + k[ch] * interpolate(shape1, at, frac);
        };
        // The shelves of frame f: its flushed inputs and the shelved samples.
        const auto shelve = [&](int f, float(&x)[2], float(&z)[2]) {
            x[0] = FlushTiny(input[0][f]);
            x[1] = FlushTiny(input[1][f]);
            // Low shelf then high shelf, as BrenikFxStereoShelves::Run.
            const lane4::F4 u{x[0], x[1], 0.0f, 0.0f};
            const lane4::F4 y = gL * (u + aL * x1) + bL * y1;
            const lane4::F4 shelved = gH * (y + aH * y1) + bH * z1;
            // y1 is both the low shelf's last output and the high shelf's last input, so the
            // memories may change only after both shelves have been computed.
            x1 = u;
            y1 = y;
            z1 = shelved;
            z[0] = shelved[0];
            z[1] = shelved[1];
        };
        // The line and the output of frame f, with its LFO values given.
        const auto rest = [&](int f, const float(&x)[2], const float(&z)[2], const float(&lfo)[2]) {
            float r[2];
            for (int ch = 0; ch < 2; ++ch) {
                const float sweep = lfo[ch] * depth[ch];
                // With a delay of 486 and a sweep of 2.25, the read takes position n + 488 and
                // goes a quarter of the way to n + 489, the next older frame.
                const int whole = int(sweep);
                const float part = sweep - float(whole);
                const uint32_t p = n + uint32_t(delay[ch] + whole);
                const float a = lane[ch][2 * (p & mask)], b = lane[ch][2 * ((p + 1) & mask)];
                r[ch] = a + part * (b - a);
            }
            // Both sides have been read by now. The right side may read the left line, so storing
            // the left sample first could change what it gets when a reach is short.
            const uint32_t at = 2 * (n & mask);
            for (int ch = 0; ch < 2; ++ch) {
                const float line = z[ch] + fb[ch] * r[ch];
                buffer[at + uint32_t(ch)] = ClampLine(line);
            }
            if (!levelsHeld)
                level = levelCoeff * level + levelTarget - lane4::Splat(kBias);
            // Level 2 crossfades the left side. The right side has separate levels for dry (1) and
            // delayed (3), and level 0 then blends the result with the unfiltered input.
            const float v[2] = {(kMax - level[2]) * z[0] + level[2] * r[0],
                                level[1] * z[1] + level[3] * r[1]};
            for (int ch = 0; ch < 2; ++ch) {
                const float o = Clamp1((kMax - level[0]) * x[ch] + outGain * level[0] * v[ch]);
                Emit<Adding>(output[ch][f], o);
            }
        };
        // Groups of four frames whose LFO reads one table point: the LFO of all four at once,
        // and with the levels at rest and every read at least four frames back, the lines
        // and outputs too.
        const bool groups = 3u * increment < 8192u;
        const lane4::U4 steps = lane4::U4{1, 2, 3, 4} * increment;
        for (; groups && i + 4 <= end; i += 4, n -= 4) {
            const lane4::U4 ph = lane4::U4{phase, phase, phase, phase} + steps;
            phase = ph[3];
            lane4::F4 lfo[2];
            // Phase 8000 with increment 100 gives 8100, 8200, 8300 and 8400: the group crosses
            // from point 0 to point 1 and each frame looks up its own.
            if (((ph[0] ^ ph[3]) >> 13 & 127u) == 0) {
                const lane4::F4 frac =
                    lane4::ToFloat(reinterpret_cast<lane4::I4>(ph & 8191u)) * lane4::Splat(phaseScale);
                for (int ch = 0; ch < 2; ++ch) {
                    const int at = int(((ph[0] >> 13) + (ch ? rightOffset : 0u)) & 127u);
                    const lane4::F4 s0 = lane4::Splat(shape0[at]), s1 = lane4::Splat(shape1[at]);
                    const lane4::F4 d0 = lane4::Splat(shape0[at + 1] - shape0[at]);
                    const lane4::F4 d1 = lane4::Splat(shape1[at + 1] - shape1[at]);
                    lfo[ch] = (s0 + frac * d0) + lane4::Splat(k[ch]) * (s1 + frac * d1);
                }
            } else {
                for (int ch = 0; ch < 2; ++ch)
                    lfo[ch] =
                        lane4::F4{lfoAt(ph[0], ch), lfoAt(ph[1], ch), lfoAt(ph[2], ch), lfoAt(ph[3], ch)};
            }
            float x[4][2], z[4][2];
            // The shelves are recursive in time, so the frames go through one by one. This happens
            // once per group, and both branches below use the results.
            for (int f = 0; f < 4; ++f)
                shelve(i + f, x[f], z[f]);
            lane4::F4 part[2];
            lane4::I4 reach[2];
            for (int ch = 0; ch < 2; ++ch) {
                const lane4::F4 sweep = lfo[ch] * lane4::Splat(depth[ch]);
                const lane4::I4 whole = __builtin_convertvector(sweep, lane4::I4);
                part[ch] = sweep - lane4::ToFloat(whole);
                reach[ch] = lane4::Splat(delay[ch]) + whole;
            }
            // Frame 3 writes position n - 3 and, with a reach of 3, would read position n, which
            // frame 0 of the same group has just written. From a reach of 4 on, no read depends on
            // a write of the group.
            if (!levelsHeld || lane4::Any((reach[0] < 4) | (reach[1] < 4))) {
                for (int f = 0; f < 4; ++f, --n)
                    rest(i + f, x[f], z[f], {lfo[0][f], lfo[1][f]});
                // Undoes the four steps of the inner loop, because the outer loop takes 4 from n
                // itself, also after continue.
                n += 4;
                continue;
            }
            // Every read is of a frame before the group: all reads first, then the writes.
            const lane4::U4 pos = lane4::U4{n, n - 1u, n - 2u, n - 3u};
            lane4::F4 r[2], line[2];
            for (int ch = 0; ch < 2; ++ch) {
                const float* const src = lane[ch];
                const int32_t r0 = reach[ch][0];
                // The last frame of the group reads the lowest position. The limit of mask - 4
                // leaves room for low + 4, the older neighbour that frame 0 needs.
                const uint32_t low = (n - 3u + uint32_t(r0)) & mask;
                lane4::F4 a, b;
                if (lane4::All(reach[ch] == r0) && low <= mask - 4u) {
                    // One reach for the four frames and no wrap: the five positions low ..
                    // low + 4 in a row, every other float.
                    const float* const from = src + 2 * low;
                    const lane4::F4 e =
                        __builtin_shufflevector(lane4::Load(from), lane4::Load(from + 4), 0, 2, 4, 6);
                    a = __builtin_shufflevector(e, e, 3, 2, 1, 0);
                    // The older neighbours are the same row moved by one: frame 0 takes low + 4,
                    // which is from[8], and frames 1 to 3 take low + 3, low + 2 and low + 1.
                    b = __builtin_shufflevector(e, lane4::Splat(from[8]), 4, 3, 2, 1);
                } else {
                    const lane4::U4 p = pos + reinterpret_cast<lane4::U4>(reach[ch]);
                    const lane4::U4 ia = (p & mask) * 2u, ib = ((p + 1u) & mask) * 2u;
                    a = lane4::F4{src[ia[0]], src[ia[1]], src[ia[2]], src[ia[3]]};
                    b = lane4::F4{src[ib[0]], src[ib[1]], src[ib[2]], src[ib[3]]};
                }
                r[ch] = a + part[ch] * (b - a);
                const lane4::F4 zs{z[0][ch], z[1][ch], z[2][ch], z[3][ch]};
                line[ch] = lane4::Clamp(zs + lane4::Splat(fb[ch]) * r[ch], -1.0f, kLineLimit);
            }
            // Below 3 the group wraps round the end of the buffer: with n & mask = 2 the frames go
            // to 2, 1, 0 and 32767, so each is stored on its own.
            if ((n & mask) >= 3u) {
                // Positions n - 3 .. n, the latest frame first, two channels each.
                const lane4::F4 l0 = __builtin_shufflevector(line[0], line[0], 3, 2, 1, 0);
                const lane4::F4 l1 = __builtin_shufflevector(line[1], line[1], 3, 2, 1, 0);
                float* const at = buffer + 2 * ((n - 3u) & mask);
                lane4::Store(at, __builtin_shufflevector(l0, l1, 0, 4, 1, 5));
                lane4::Store(at + 4, __builtin_shufflevector(l0, l1, 2, 6, 3, 7));
            } else {
                for (int f = 0; f < 4; ++f)
                    for (int ch = 0; ch < 2; ++ch)
                        buffer[2 * ((n - uint32_t(f)) & mask) + uint32_t(ch)] = line[ch][f];
            }
            // One value of each level serves all four frames, which holds because groups with
            // moving levels have taken the branch above.
            const lane4::F4 wet = lane4::Splat(outGain * level[0]), dry = lane4::Splat(kMax - level[0]);
            const lane4::F4 v[2] = {lane4::Splat(kMax - level[2]) *
                                            lane4::F4{z[0][0], z[1][0], z[2][0], z[3][0]} +
                                        lane4::Splat(level[2]) * r[0],
                                    lane4::Splat(level[1]) * lane4::F4{z[0][1], z[1][1], z[2][1], z[3][1]} +
                                        lane4::Splat(level[3]) * r[1]};
            for (int ch = 0; ch < 2; ++ch) {
                const lane4::F4 xs = lane4::Load(input[ch] + i);
                const lane4::F4 o = lane4::Clamp(dry * xs + wet * v[ch], -1.0f, 1.0f);
                if constexpr (Adding)
                    lane4::Store(output[ch] + i, lane4::Load(output[ch] + i) + o);
                else
                    lane4::Store(output[ch] + i, o);
            }
        }
        // Takes the last frames of a run that do not fill a group, or the whole run when the LFO
        // is too fast for groups. The phase advances before it is read, as the steps of 1 to 4 do
        // in a group.
        for (; i < end; ++i, --n) {
            phase += increment;
            float x[2], z[2];
            shelve(i, x, z);
            rest(i, x, z, {lfoAt(phase, 0), lfoAt(phase, 1)});
        }
        // Each run reloads these values from the record, so they must be back there before the
        // next events are dispatched.
        for (int ch = 0; ch < 2; ++ch) {
            s.eqState.x1[ch] = x1[ch];
            s.eqState.y1[ch] = y1[ch];
            s.eqState.z1[ch] = z1[ch];
        }
        lane4::Store(c.afLevel, level);
        s.phase = phase;
        s.n = n;
    }
}
