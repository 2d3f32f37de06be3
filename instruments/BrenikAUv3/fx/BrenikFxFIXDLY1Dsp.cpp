/*
 * Renders a stereo delay with feedback, shelving EQ and a modulated read position, in three
 * variants built on one Render. Parameter changes are quantised, turned into delay lengths, gains
 * and targets, and queued as events that Render applies at their frame. Both channels write to one
 * interleaved ring, and SetDelayPtr decides which lane each channel reads, so straight or crossed
 * repeats need no change in the loop. BrenikFx015Dsp and BrenikFx016Dsp drive both lines from one
 * time and one feedback, while BrenikFx017Dsp sets each line separately.
 */
#include "BrenikFxFIXDLY1Dsp.h"

#include "engine/BrenikParameter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using velmar::breniklib::CParameter;

const char BrenikFxFIXDLY1Dsp::sm_aParamName[kNumParams][32] = {
    "Dry/Wet Mix",      "[A]Dry/Wet Mix", "[B]Dry/Wet Mix", "[A]Delay Time", "[B]Delay Time",
    "L/R Delay Factor", "[A]Feedback",    "[B]Feedback",    "Low EQ",        "High EQ"};
const char BrenikFxFIXDLY1Dsp::sm_aParamLabel[kNumParams][32] = {"", "", "", "mS", "mS",
                                                                 "", "", "", "dB", "dB"};
const char BrenikFxFIXDLY1Dsp::sm_aDModParamName[4][24] = {"Dry/Wet Mix", "Dry/Wet Mix", "Input Level",
                                                           "Delay Time"};
// The smaller number over the larger shortens one side and the other stays at 1: row {1, 2} gives
// 1.0 left and 0.5 right, row {2, 1} the reverse. Parameter 25 indexes this table directly, so its
// range of 0..42 must match the 43 rows.
const int32_t BrenikFxFIXDLY1Dsp::sm_aiDelayFactorTable[43][2] = {
    {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {2, 3}, {2, 5}, {2, 7},
    {3, 4}, {3, 5}, {3, 7}, {3, 8}, {4, 5}, {4, 7}, {5, 6}, {5, 7}, {5, 8}, {6, 7}, {7, 8},
    {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {3, 2}, {5, 2}, {7, 2}, {4, 3},
    {5, 3}, {7, 3}, {8, 3}, {5, 4}, {7, 4}, {6, 5}, {7, 5}, {8, 5}, {7, 6}, {8, 7}};

namespace {

// Together with the clamp in UpdateFeedback this holds the loop gain to about 0.933 at steps of
// +-100, so repeats die away even at the extremes.
constexpr float kFeedbackScale = 0.966796875f * 0.966796875f;
const char* const kSuffix[3] = {"Src", "Amt", "Value"};

BrenikFxFIXDLY1Ram makeTemplate() {
    BrenikFxFIXDLY1Ram r{};
    BrenikFxStereoShelves::Flat(r.eq);
    r.unused5[2] = r.unused5[3] = 1;
    for (int i = 0; i < 4; ++i) {
        r.mask[i] = BrenikFxFIXDLY1Dsp::kFrames - 1;
        // Scales the smoothed modulation position to samples: a position of 511 adds about 419
        // samples to the delay.
        r.depth[i] = 0.82f;
    }
    r.k = 0.0078125f;
    r.maxStep = 7;
    r.period = 94;
    r.stepMask = -1;
    r.unused6 = 1;
    return r;
}

} // namespace

BrenikFxFIXDLY1Dsp::BrenikFxFIXDLY1Dsp(void* ram, int capacity, const int (*settings)[3],
                                       const BrenikFxFIXDLY1Ram* init)
    : BrenikFxFamilyRamDsp(ram, capacity, kNumParams, settings, sm_aParamName, sm_aParamLabel, 100.0f, init) {
    // InitParameters is left to the derived constructors, because virtual calls made while this
    // constructor runs would not reach their overrides.
    PointAtRam();
}

void BrenikFxFIXDLY1Dsp::PointBuffers(unsigned char* after) noexcept {
    m_pState->buffer = reinterpret_cast<float*>(after);
}

void BrenikFxFIXDLY1Dsp::InitOwnParameters() {
    m_iDryWetMix = m_pParamSettings[0][2];
    m_iFeedback = m_pParamSettings[6][2];
    m_iDelayTime = m_pParamSettings[3][2];
    // Both factors are derived here as well as in case 25, so that a Delay Time set before the L/R
    // factor already has a valid pair to work with.
    const int32_t* pair = sm_aiDelayFactorTable[m_pParamSettings[5][2]];
    m_fFactorL = pair[0] >= pair[1] ? float(pair[1]) / float(pair[0]) : 1.0f;
    m_fFactorR = pair[0] >= pair[1] ? 1.0f : float(pair[0]) / float(pair[1]);
}

void BrenikFxFIXDLY1Dsp::Reset() {
    BrenikFxDsp::Reset();
    ClearRam(m_pState->buffer, 2 * kFrames);
    // The shelf histories go with the ring, otherwise old signal would leak into the first frames
    // after a reset. The modulation position restarts at 0 and Render glides it back towards c.
    m_pState->eqState = BrenikFxShelfState{};
    m_pState->v = 0.0f;
}

void BrenikFxFIXDLY1Dsp::UpdateModulationTarget(int offset) {
    BrenikFxDspCommon& c = Common();
    const float a = SlotFactor(3);
    const float v = c.afDModEffValue[3] * sm_f127over128 * a;
    // A negative factor starts from full depth and lets the source pull it down. With a source
    // value of 1, a factor of 0.5 gives target 254 and -0.5 gives 257; with a source value of 0
    // they give 0 and 511.
    const float depth = a >= 0.0f ? v : kMax + v;
    const int target = depth <= 0.0f ? 0 : std::min(int(depth * 512.0f), 511);
    AddEventInt(offset, &m_pState->target, target);
}

void BrenikFxFIXDLY1Dsp::UpdateDelayTimes(int offset) {
    // The scaled time is cut to whole milliseconds before it becomes samples: 256 ms at factor 0.5
    // is 128 ms, 5644.8 samples, stored as 5645. The added 1 matters at 0 ms, because Render reads
    // before it writes and offset 0 would fetch the oldest frame of the ring.
    AddEventInt(offset, &m_pState->d[0], int(float(int(m_fFactorL * float(m_iDelayTime))) * 44.1f) + 1);
    AddEventInt(offset, &m_pState->d[1], int(float(int(m_fFactorR * float(m_iDelayTime))) * 44.1f) + 1);
}

void BrenikFxFIXDLY1Dsp::UpdateFeedback(int step, int line, int offset) {
    // Step 40 becomes 0.4 x 0.9347, about 0.374. The inner clamp only takes effect at +-100; a
    // negative step inverts the repeats.
    const float f = std::clamp(float(step) * 0.01f, -kMax, kMax) * kFeedbackScale;
    AddEventFloat(offset, &m_pState->fb[line & 1], f);
}

float BrenikFxFIXDLY1Dsp::SetParameter(int index, float value, int offset) {
    if (index < kFirstParam) {
        // The base must store the value first, since the targets below are worked out from the
        // stored D-mod slot. Indices 8..10, 12..14 and 16..18 belong to slots 1, 2 and 3.
        const float result = BrenikFxDsp::SetParameter(index, value, offset);
        if (index >= 8 && index <= 10)
            WriteMixTarget(m_iDryWetMix, offset);
        if (index >= 12 && index <= 14)
            WriteInputLevelTarget(offset);
        if (index >= 16 && index <= 18)
            UpdateModulationTarget(offset);
        return result;
    }
    return SetOwnParameter(index, value, offset);
}

float BrenikFxFIXDLY1Dsp::SetOwnParameter(int index, float value, int offset) {
    if (!IsOwn(index) && index >= kFirstParam)
        return value;
    int v;
    const float normalised = StoreOwn(index, value, v);
    BrenikFxFIXDLY1Ram& s = *m_pState;
    switch (index) {
    case 20:
        m_iDryWetMix = v;
        WriteMixTarget(m_iDryWetMix, offset);
        break;
    case 21:
    case 22:
        // Steps 1..11 select entries 0..10 of the mix curve, and step 0 shares entry 0 with step
        // 1.
        AddEventFloat(offset, &s.w[index - 21], sm_afDryWetMixTable[std::clamp(v - 1, 0, 11)]);
        break;
    case 23:
    case 24:
        AddEventInt(offset, &s.d[index - 23], int(float(v) * 44.1f) + 1);
        break;
    case 25: {
        const int32_t* pair = sm_aiDelayFactorTable[v];
        m_fFactorL = pair[0] >= pair[1] ? float(pair[1]) / float(pair[0]) : 1.0f;
        m_fFactorR = pair[0] >= pair[1] ? 1.0f : float(pair[0]) / float(pair[1]);
        // Recomputes both lines from the remembered Delay Time, so the new ratio is heard without
        // the time being set again.
        UpdateDelayTimes(offset);
        break;
    }
    case 26:
    case 27:
        if (index == 26)
            m_iFeedback = v;
        UpdateFeedback(v, index - 26, offset);
        break;
    default:
        BrenikFxStereoShelves::Write(*this, offset, s.eq, index == 28, v);
        break; // both channels
    }
    return normalised;
}

void BrenikFxFIXDLY1Dsp::GetParameterName(int index, char* text) {
    if (!text)
        return;
    // The reserved test comes first so that a variant can hide a common parameter that would
    // otherwise get a name below.
    if (IsReserved(index))
        return CopyText(text, "(Reserved)");
    if (index >= 8 && index <= 18 && index % 4 != 3) {
        // Index 13 gives 13 / 4 - 1 = 2 and 13 % 4 = 1, hence "Input Level Amt". Excluding
        // remainder 3 keeps the suffix index within its three entries. The caller's buffer must
        // hold 32 characters.
        std::snprintf(text, 32, "%s %s", sm_aDModParamName[index / 4 - 1], kSuffix[index % 4]);
        return;
    }
    BrenikFxFamilyDsp::GetParameterName(index, text);
}

void BrenikFxFIXDLY1Dsp::GetParameterDisplay(int index, char* text, float value) {
    if (!text)
        return;
    if (IsReserved(index))
        return CopyText(text, "N/A");
    if (index < kFirstParam)
        return BrenikFxDsp::GetParameterDisplay(index, text, value);
    if (!IsOwn(index) && index >= kFirstParam) {
        text[0] = '\0';
        return;
    }
    const int v = QuantizeParameter(index, value);
    if (index == 20 || index == 21 || index == 22) {
        const int lo = index == 20 ? 0 : 1, hi = index == 20 ? 100 : 11;
        if (v == lo)
            CopyText(text, "DRY");
        else if (v == hi)
            CopyText(text, "WET");
        else
            std::snprintf(text, 32, "%d/%d", hi - v, v - lo);
    } else if (index == 25) {
        std::snprintf(text, 32, "%d:%d", sm_aiDelayFactorTable[v][0], sm_aiDelayFactorTable[v][1]);
    } else {
        LongToString(v, text);
    }
}

template <bool Adding>
void BrenikFxFIXDLY1Dsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFxFIXDLY1Ram& s = *m_pState;
    float* input[2] = {in[channel], in[channel + 1]};
    float* output[2] = {out[channel], out[channel + 1]};
    const float* lane[2] = {s.laneA, s.laneB};
    const uint32_t mask = uint32_t(s.mask[0]);
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        float level[3];
        AdvanceLevels3(level);
        float x[2], z[2];
        for (int ch = 0; ch < 2; ++ch) {
            x[ch] = FlushTiny(input[ch][i]);
            // Input Level acts only on what enters the shelves. The repeats already in the ring
            // keep sounding when it drops, and the output stage still uses the unscaled x.
            z[ch] = BrenikFxStereoShelves::Run(s.eq, s.eqState, ch, x[ch] * level[2]);
        }

        // The read offset follows the target at most 7 steps per 95 frames, then smoothly.
        if (s.counter == s.period) {
            s.counter = 0;
            const int diff = s.target - s.c;
            // Moves by about an eighth of the distance: 20 away gives +3 and -20 gives -3, while
            // 100 away gives 13 and is held to 7. The 1 added on the way up makes up for floor
            // rounding towards minus infinity, so both directions move alike.
            const int step = int(std::floor(float(diff) / 8.0f)) + (s.target >= s.c ? 1 : 0);
            s.c += std::clamp(step, -s.maxStep, s.maxStep);
        } else {
            ++s.counter;
        }
        const float offsetL = s.depth[0] * s.v;
        // Closes 1/128 of the remaining gap per frame, which turns the coarse steps of c into a
        // glide. The left offset is taken before this update and the right one after it, so moving
        // the line alters how the two relate.
        s.v += (float(s.c) - s.v) * s.k;
        const float offsetR = s.depth[1] * s.v;
        const float offsets[2] = {offsetL, offsetR};

        const uint32_t n = s.n--;
        float r[2];
        for (int ch = 0; ch < 2; ++ch) {
            // The offset does not go below 0, so truncation works as floor and frac stays in 0..1.
            // Higher positions are older because n counts down, so the interpolation leans towards
            // the older frame.
            const int whole = int(offsets[ch]);
            const float frac = offsets[ch] - float(whole);
            const uint32_t p = n + uint32_t(whole) + uint32_t(s.d[ch]);
            const float a = lane[ch][2 * (p & mask)], b = lane[ch][2 * ((p + 1) & mask)];
            r[ch] = a + frac * (b - a);
        }
        const uint32_t f = 2 * (n & mask);
        for (int ch = 0; ch < 2; ++ch) {
            const float line = z[ch] + s.fb[ch] * r[ch];
            // Each channel writes to its own lane whatever lane it read from. When the lanes are
            // crossed, it is this pairing that makes the feedback change sides.
            s.buffer[f + uint32_t(ch)] = ClampLine(line);
        }
        for (int ch = 0; ch < 2; ++ch) {
            // First of two blends: the line's own weight and the Mix level fade from the equalised
            // input to the delayed signal. The second fades from the dry input to four times that
            // result by the effect level, so at level 0 just 511/512 of x is left.
            const float y = kMax * z[ch] + level[1] * s.w[ch] * (r[ch] - z[ch]);
            const float o = Clamp1(kMax * x[ch] + level[0] * (4.0f * y - x[ch]));
            Emit<Adding>(output[ch][i], o);
        }
    }
}

const int BrenikFx015Dsp::sm_aParamSettings015[kNumParams][3] = {
    {0, 100, 40}, {0, 10, 10},     {0, 10, 10},    {0, 500, 256}, {0, 500, 0},
    {0, 42, 1},   {-100, 100, 40}, {-100, 100, 0}, {-12, 12, 0},  {-12, 12, 0}};
const BrenikFxFIXDLY1Ram BrenikFx015Dsp::sm_mInitRamFx015 = makeTemplate();
// Differs from the 015 settings in one default: the L/R factor starts at row 0, 1:1, instead of
// row 1, 1:2.
const int BrenikFx016Dsp::sm_aParamSettings016[kNumParams][3] = {
    {0, 100, 40}, {0, 10, 10},     {0, 10, 10},    {0, 500, 256}, {0, 500, 0},
    {0, 42, 0},   {-100, 100, 40}, {-100, 100, 0}, {-12, 12, 0},  {-12, 12, 0}};
const BrenikFxFIXDLY1Ram BrenikFx016Dsp::sm_mInitRamFx016 = makeTemplate();
const int BrenikFx017Dsp::sm_aParamSettings017[kNumParams][3] = {
    {0, 100, 100}, {1, 11, 5},      {1, 11, 5},      {0, 500, 200}, {0, 500, 400},
    {0, 42, 0},    {-100, 100, 55}, {-100, 100, 45}, {-12, 12, 0},  {-12, 12, 0}};
const BrenikFxFIXDLY1Ram BrenikFx017Dsp::sm_mInitRamFx017 = makeTemplate();

BrenikFx015Dsp::BrenikFx015Dsp(void* ram, int capacity)
    : BrenikFx015Dsp(ram, capacity, sm_aParamSettings015, &sm_mInitRamFx015) {}

BrenikFx015Dsp::BrenikFx015Dsp(void* ram, int capacity, const int (*settings)[3],
                               const BrenikFxFIXDLY1Ram* init)
    : BrenikFxFIXDLY1Dsp(ram, capacity, settings, init) {
    InitParameters();
}

float BrenikFx015Dsp::SetParameter(int index, float value, int offset) {
    switch (index) {
    case 23: {
        const float normalised = SetOwnParameter(index, value, offset);
        m_iDelayTime = QuantizeParameter(index, value);
        UpdateDelayTimes(offset);
        return normalised;
    }
    case 26: {
        const float normalised = SetOwnParameter(index, value, offset);
        UpdateFeedback(QuantizeParameter(index, value), 1, offset);
        return normalised;
    }
    case 24:
    case 27:
        // The second line follows parameters 23 and 26. Passing 24 or 27 on would overwrite its
        // delay or feedback and split the pair.
        StoreZero(index);
        return 0.0f;
    default:
        return BrenikFxFIXDLY1Dsp::SetParameter(index, value, offset);
    }
}

void BrenikFx015Dsp::GetParameterName(int index, char* text) {
    if (text && (index == 23 || index == 26))
        return CopyText(text, index == 23 ? "Delay Time" : "Feedback");
    BrenikFxFIXDLY1Dsp::GetParameterName(index, text);
}

bool BrenikFx015Dsp::IsReserved(int index) const {
    // Of the family's own parameters this leaves 20, 23, 25 and 26 with a name and a value on
    // display.
    return (index >= 3 && index <= 6) || index == 21 || index == 22 || index == 24 || index == 27 ||
           index == 28 || index == 29;
}

void BrenikFx015Dsp::SetDelayPtr() {
    m_pState->laneA = m_pState->buffer;
    m_pState->laneB = m_pState->buffer + 1;
}

BrenikFx016Dsp::BrenikFx016Dsp(void* ram, int capacity)
    : BrenikFx015Dsp(ram, capacity, sm_aParamSettings016, &sm_mInitRamFx016) {}

void BrenikFx016Dsp::SetDelayPtr() {
    // Crossed lanes: a sound entering on the left is stored in lane 0, comes out on the right, is
    // fed back into lane 1 and next returns on the left. The pointers derive from buffer, so they
    // must be set again whenever it moves.
    m_pState->laneA = m_pState->buffer + 1;
    m_pState->laneB = m_pState->buffer;
}

BrenikFx017Dsp::BrenikFx017Dsp(void* ram, int capacity)
    : BrenikFxFIXDLY1Dsp(ram, capacity, sm_aParamSettings017, &sm_mInitRamFx017) {
    InitParameters();
}

float BrenikFx017Dsp::SetParameter(int index, float value, int offset) {
    // Case 25 would recompute both lines from the single m_iDelayTime and wipe out the separate
    // times of 23 and 24, so the change stops here.
    if (index == 25) {
        StoreZero(index);
        return 0.0f;
    }
    return BrenikFxFIXDLY1Dsp::SetParameter(index, value, offset);
}

bool BrenikFx017Dsp::IsReserved(int index) const {
    return (index >= 3 && index <= 6) || (index >= 8 && index <= 18 && index % 4 != 3) || index == 20 ||
           index == 25 || index == 28 || index == 29;
}

void BrenikFx017Dsp::SetDelayPtr() {
    m_pState->laneA = m_pState->buffer;
    m_pState->laneB = m_pState->buffer + 1;
}
