/*
 * Renders a gated reverb and runs the gate that feeds it. Parameter calls turn user steps into
 * offset-stamped events on the state record, and GateCheck compares the key with the threshold to
 * queue an opening or note a later close. At the start of a block StartBlock turns a close that is
 * due into an event, then Render dispatches events sample by sample, smooths the gate, sums the
 * reflections, diffuses them and mixes with the dry input. The two concrete types share all of
 * this and differ in parameter ranges and in the row of reflection weights.
 */
#include "BrenikFxKRDsp.h"

#include "engine/BrenikParameter.h"

#include <algorithm>
#include <cstring>

using velmar::breniklib::CParameter;

const char BrenikFxKRDsp::sm_aParamName[kNumParams][32] = {"Pre Delay", "Decay Time", "Gate Hold Time",
                                                           "Threshold"};
const char BrenikFxKRDsp::sm_aParamLabel[kNumParams][32] = {"mS", "mS x 10", "mS x 10", ""};
const int32_t BrenikFxKRDsp::sm_aDModSrcDefaults[4] = {0, 6, 0, 0};

namespace {

constexpr float kGateOpen = 0.03125f;

// Delay lines are indexed with a bit mask, so both line lengths must be powers of two; 1023 stands
// for 1024 entries.
BrenikFxKRRam makeTemplate(int weights) {
    BrenikFxKRRam r{};
    const float c[4] = {-0.7f, -0.7f, -0.7124f, -0.7f};
    for (int i = 0; i < 4; ++i) {
        r.c[i] = c[i];
        r.maskA[i] = BrenikFxReflections::kSizeA - 1;
        r.maskB[i] = 1023;
    }
    for (int i = 0; i < 25; ++i)
        r.w[i] = BrenikFxReflections::sm_afWeights[weights][i];
    r.pole = 0.9375f;
    return r;
}

} // namespace

// Each row holds minimum, maximum and default, in the order of sm_aParamName.
const int BrenikFx013Dsp::sm_aParamSettings013[kNumParams][3] = {
    {0, 200, 0}, {1, 80, 30}, {0, 80, 10}, {0, 100, 50}};
const int BrenikFx014Dsp::sm_aParamSettings014[kNumParams][3] = {
    {0, 200, 20}, {1, 80, 35}, {0, 80, 30}, {0, 100, 50}};
const BrenikFxKRRam BrenikFx013Dsp::sm_mInitRamFx013 = makeTemplate(0);
const BrenikFxKRRam BrenikFx014Dsp::sm_mInitRamFx014 = makeTemplate(2);

BrenikFx013Dsp::BrenikFx013Dsp(void* ram, int capacity)
    : BrenikFxKRDsp(ram, capacity, sm_aParamSettings013, &sm_mInitRamFx013) {}
BrenikFx014Dsp::BrenikFx014Dsp(void* ram, int capacity)
    : BrenikFxKRDsp(ram, capacity, sm_aParamSettings014, &sm_mInitRamFx014) {}

BrenikFxKRDsp::BrenikFxKRDsp(void* ram, int capacity, const int (*settings)[3], const BrenikFxKRRam* init)
    : BrenikFxFamilyRamDsp(ram, capacity, kNumParams, settings, sm_aParamName, sm_aParamLabel, 50.0f, init) {
    // Parameter writes form addresses inside the state record, so it has to be placed before
    // parameters are initialised.
    PointAtRam();
    InitParameters();
}

// The two buffers lie back to back, which lets Reset clear both with one call.
void BrenikFxKRDsp::PointBuffers(unsigned char* after) noexcept {
    m_pState->pA = reinterpret_cast<float*>(after);
    m_pState->pB = m_pState->pA + BrenikFxReflections::kSizeA;
}

void BrenikFxKRDsp::InitOwnParameters() {
    m_fPreDelay = float(m_pParamSettings[0][2]);
    m_fDecay = float(m_pParamSettings[1][2]);
    m_fHold = float(m_pParamSettings[2][2]);
    m_fThreshold = float(m_pParamSettings[3][2]) * 0.01f;
    // -1 means no close is waiting; zero or more is a sample position counted from the start of
    // the block.
    m_iPendingClose = -1;
    m_bGateOpen = false;
}

void BrenikFxKRDsp::Reset() {
    BrenikFxDsp::Reset();
    ClearRam(m_pState->pA, BrenikFxReflections::kSizeA + 4 * BrenikFxReflections::kSizeB);
    // The gate fades in from silence after a reset instead of resuming at its old gain.
    m_pState->G = 0.0f;
}

// Acts only when the key crosses the threshold, so repeated calls with an unchanged key do
// nothing. A key equal to the threshold counts as open.
void BrenikFxKRDsp::GateCheck(int offset) {
    const float key = Common().afDModEffValue[1];
    const int at = std::max(offset, 0);
    if (key >= m_fThreshold && !m_bGateOpen) {
        m_bGateOpen = true;
        // The opening is queued at its offset. A close due at or after that point is cancelled,
        // while an earlier one stays, so the gate can close and reopen within a block.
        AddEventFloat(offset, &m_pState->gateIn, kGateOpen);
        if (m_iPendingClose >= at)
            m_iPendingClose = -1;
    } else if (key < m_fThreshold && m_bGateOpen) {
        // The flag follows the key, not the sound: it is already false while the hold time keeps
        // the gate audible.
        m_bGateOpen = false;
        // One hold step is 10 ms, or 441 samples at 44.1 kHz. A hold of 10 with the key falling at
        // offset 100 gives 4510; blocks of 512 count this down to 414, and the gate closes there
        // in the ninth block.
        m_iPendingClose = at + int(m_fHold * 441.0f);
    }
}

float BrenikFxKRDsp::SetParameter(int index, float value, int offset) {
    if (index < kFirstParam) {
        // The base class goes first so that GateCheck sees the key as it stands after this change.
        const float result = BrenikFxDsp::SetParameter(index, value, offset);
        if (index >= 8 && index <= 10)
            GateCheck(offset);
        return result;
    }
    if (!IsOwn(index) && index >= kFirstParam)
        return value;
    int v;
    const float normalised = StoreOwn(index, value, v);
    BrenikFxKRRam& s = *m_pState;
    switch (index) {
    case 20:
    case 21:
        (index == 20 ? m_fPreDelay : m_fDecay) = float(v);
        // Tap positions depend on both times, so either parameter rewrites them, whereas the
        // all-pass delays depend on the decay alone.
        BrenikFxReflections::WriteTaps(*this, offset, s.t, m_fPreDelay, m_fDecay);
        if (index == 21)
            BrenikFxReflections::WriteAllPassDelays(*this, offset, s.D, m_fDecay);
        break;
    case 22:
        // The new hold applies from the next fall of the key; a close already scheduled keeps its
        // time.
        m_fHold = float(v);
        GateCheck(offset);
        break;
    default:
        m_fThreshold = float(v) * 0.01f;
        GateCheck(offset);
        break;
    }
    return normalised;
}

float BrenikFxKRDsp::GetParameterDefault(int index) {
    if (index == 8)
        return RegulateParameter(8, sm_aDModSrcDefaults[1]);
    return BrenikFxFamilyDsp::GetParameterDefault(index);
}

void BrenikFxKRDsp::GetParameterName(int index, char* text) {
    if (!text)
        return;
    switch (index) {
    case 4:
    case 5:
    case 6:
        return CopyText(text, "(Reserved)");
    case 8:
        return CopyText(text, "Key Source");
    case 9:
        return CopyText(text, "(No Amt)");
    case 10:
        return CopyText(text, "Key Value");
    default:
        break;
    }
    BrenikFxFamilyDsp::GetParameterName(index, text);
}

void BrenikFxKRDsp::GetParameterDisplay(int index, char* text, float value) {
    if (!text)
        return;
    if ((index >= 4 && index <= 6) || index == 9)
        return CopyText(text, "N/A");
    if (index < kFirstParam)
        return BrenikFxDsp::GetParameterDisplay(index, text, value);
    if (!IsOwn(index) && index >= kFirstParam) {
        text[0] = '\0';
        return;
    }
    LongToString(QuantizeParameter(index, value), text);
}

// A close scheduled by the hold time: carried into later blocks, or queued in this one
// in offset order (dropping the last event when the list is full).
void BrenikFxKRDsp::StartBlock(int count) noexcept {
    if (m_iPendingClose < 0)
        return;
    const int c = m_iPendingClose;
    if (c >= count) {
        m_iPendingClose -= count;
        return;
    }
    m_iPendingClose = -1;
    // A close at the first sample is written directly, since no event slot is needed before the
    // loop starts.
    if (c == 0) {
        m_pState->gateIn = 0.0f;
        return;
    }
    if (m_iEventCapacity <= 0)
        return;
    if (m_iEventCount >= m_iEventCapacity)
        --m_iEventCount;
    int at = m_iEventCount;
    // Finds the slot that keeps offsets ascending without passing events already consumed. With
    // 10, 50 and 90 queued, a close at 60 goes between 50 and 90.
    while (at > m_iEventRead && m_pEvents[at - 1].offset >= c)
        --at;
    for (int i = m_iEventCount; i > at; --i)
        m_pEvents[i] = m_pEvents[i - 1];
    ++m_iEventCount;
    FxEvent& e = m_pEvents[at];
    e = FxEvent{};
    e.offset = c;
    e.kind = 0;
    e.destination = &m_pState->gateIn;
    e.value = 0; // the bits of 0.0f
}

template <bool Adding> void BrenikFxKRDsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFxKRRam& s = *m_pState;
    // Has to run before the loop, because DispatchEvents must find the close already in its place.
    StartBlock(count);
    float* inL = in[channel];
    float* inR = in[channel + 1];
    float* outL = out[channel];
    float* outR = out[channel + 1];
    const uint32_t maskA = uint32_t(s.maskA[0]), maskB = uint32_t(s.maskB[0]);
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        const float xL = FlushTiny(inL[i]);
        const float xR = FlushTiny(inR[i]);
        // From closed, the gain goes 0, 0.03125, 0.0605 and on towards 0.5; after closing it loses
        // a sixteenth per sample, which avoids a click.
        s.G = s.pole * s.G + s.gateIn;
        // The write position counts down, so n + d is the sample written d steps ago. Unsigned
        // wrap-around is harmless under the masks.
        const uint32_t n = s.n--;
        s.pA[n & maskA] = s.G * (xR + xL);
        const float f = BrenikFxReflections::Sum(s.pA, n, maskA, s.t, s.w);
        const float ap1 = BrenikFxReflections::Diffuse(s.pB, n, maskB, s.D, s.c, f);
        float oL, oR;
        // Gating again here also silences reflections that entered the line before the gate
        // closed. Fully open, the two gates together give 0.5 * 0.5 = 0.25.
        BrenikFxReflections::Split(s.pB, n, maskB, s.D, s.c, ap1 * s.G, oL, oR);
        const float level = AdvanceLevel();
        // A level of 0 leaves the dry signal, and a rising level moves the output towards the
        // reverb.
        const float yL = Clamp1(kMax * xL + level * (oL - xL));
        const float yR = Clamp1(kMax * xR + level * (oR - xR));
        Emit<Adding>(outL[i], yL);
        Emit<Adding>(outR[i], yR);
    }
}
