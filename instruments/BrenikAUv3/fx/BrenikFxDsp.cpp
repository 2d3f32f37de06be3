/*
 * Holds what the effects have in common: the DSP memory block, a list of timed writes into it, the
 * footswitch, dry/wet and four modulation slots, plus a pass-through effect. SetParameter
 * quantises a normalised value, stores it in the common record and, for dry/wet and slot 0,
 * recomputes the smoothed wet target. Derived values travel through AddEventFloat, which writes at
 * once or queues the write for a later sample. The processing loops call DispatchEvents before
 * each sample. To swap effects, call DryOutEffect, keep processing until IsTimeToChangeEffect is
 * true, then call OnFxChanged.
 */
#include "BrenikFxDsp.h"

#include "BrenikFxLfoTables.h"
#include "engine/BrenikParameter.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

using velmar::breniklib::CParameter;

// From index 4 on, the entries repeat in fours: source, amount, value and an unused gap, so slot k
// starts at 4 + 4k.
const char BrenikFxDsp::sm_asParamName[20][32] = {"",
                                                  "",
                                                  "(footswitch)",
                                                  "Dry/Wet",
                                                  "Dry/Wet Src",
                                                  "Dry/Wet Amt",
                                                  "Dry/Wet Val",
                                                  "",
                                                  "(DMod2 Src)",
                                                  "(DMod2 Amt)",
                                                  "(DMod2 Val)",
                                                  "",
                                                  "(DMod3 Src)",
                                                  "(DMod3 Amt)",
                                                  "(DMod3 Val)",
                                                  "",
                                                  "(DMod4 Src)",
                                                  "(DMod4 Amt)",
                                                  "(DMod4 Val)",
                                                  ""};
const char BrenikFxDsp::sm_asParamLabel[20][32] = {};
// Indexed directly by the quantised source, so the entry count must match the 15 steps in
// commonRange. Entry 0 switches a slot off.
const char BrenikFxDsp::sm_asDModSrcName[15][32] = {"NONE",   "WHEEL",  "AT",    "VEL",    "KEY",
                                                    "ENV",    "KEYDN",  "FSW",   "FSWTOG", "PEDAL",
                                                    "MIDI 1", "MIDI 2", "WH+AT", "JOY-X",  "JOY-Y"};
// The repeated last entry lets interpolation at step 10 read its upper neighbour without leaving
// the table.
const float BrenikFxDsp::sm_afDryWetMixTable[12] = {0.0f,        0.052734375f, 0.111328125f, 0.18359375f,
                                                    0.27734375f, 0.5f,         0.72265625f,  0.81640625f,
                                                    0.88671875f, 0.947265625f, 0.998046875f, 0.998046875f};
const float BrenikFxDsp::sm_afV10Table[11] = {0.0f,         0.009765625f, 0.03125f,    0.099609375f,
                                              0.177734375f, 0.31640625f,  0.38671875f, 0.5f,
                                              0.630859375f, 0.794921875f, 0.998046875f};
const float BrenikFxDsp::sm_afL10Table[11] = {0.0f,         0.1015625f,   0.19921875f,  0.30078125f,
                                              0.400390625f, 0.5f,         0.599609375f, 0.69921875f,
                                              0.80078125f,  0.900390625f, 0.998046875f};

namespace {

float bitsToFloat(uint32_t u) noexcept {
    return std::bit_cast<float>(u);
}

struct ConstantRows {
    float rows[18][4];
};

ConstantRows makeConstants() noexcept {
    // The two bitsToFloat entries are bit patterns: all bits but the sign, which is a NaN when
    // read as a float, and the sign bit alone.
    const float values[18] = {0.0f,
                              1.0f,
                              -1.0f,
                              0.5f,
                              -0.5f,
                              2.0f,
                              -2.0f,
                              bitsToFloat(0x7FFFFFFFu),
                              bitsToFloat(0x80000000u),
                              0.01f,
                              2147483648.0f,
                              4.656612873077393e-10f,
                              0.998046875f,
                              -0.998046875f,
                              -0.966796875f,
                              0.9999980926513672f,
                              -1.0f,
                              0.001953125f};
    ConstantRows r{};
    // Each value fills a whole row of four floats, 16 bytes. AllocDspRam and SetRam copy the rows
    // as raw bytes, so this layout must match afConstants.
    for (int i = 0; i < 18; ++i)
        for (int k = 0; k < 4; ++k)
            r.rows[i][k] = values[i];
    return r;
}

const ConstantRows kConstants = makeConstants();

// Ranges of the common parameters: {steps, offset}; steps 0 means no parameter.
struct CommonRange {
    int steps;
    int offset;
};

CommonRange commonRange(int index) noexcept {
    if (index == 2)
        return {2, 0};
    if (index == 3)
        return {101, 0};
    // The remainder picks the role within a slot. Index 9 has remainder 1, so it is the amount of
    // slot 1 with 31 steps from -15 to 15; 7, 11 and 15 fall through to no parameter.
    if (index >= 4 && index <= 18) {
        switch (index % 4) {
        case 0:
            return {15, 0};
        case 1:
            return {31, -15};
        case 2:
            return {128, 0};
        default:
            break;
        }
    }
    return {0, 0};
}

void copyText(char* text, const char* from) noexcept {
    if (!text)
        return;
    // Pads with zeros to the full 32 bytes, so the target must be at least that large whatever the
    // text length.
    std::strncpy(text, from, 32);
    text[31] = '\0';
}

} // namespace

// Amounts start at 0.5, the middle of -15 to 15 and so no modulation. A one-pole smoother with
// coefficient 0.995 covers about 63 percent of a step in 200 samples.
const BrenikFxDspCommon BrenikFxDsp::sm_mInitRamCommon = {
    44100.0f,     256,          1.0f,         0,
    {1.0f, 1.0f}, {0, 0},       {0, 0, 0, 0}, {0.5f, 0.5f, 0.5f, 0.5f},
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0.995f, 0.995f, 0.995f, 0.995f},
    {0, 0, 0, 0}};

BrenikFxDsp::BrenikFxDsp(void* ram, int capacity) {
    // A block passed in is taken as it stands; only AllocDspRam and SetRam write the constants and
    // the common defaults.
    if (ram) {
        m_pRam = static_cast<tagBrenikFxDspRam*>(ram);
    } else {
        m_pRam = AllocDspRam();
        m_bOwnsRam = m_pRam != nullptr;
    }
    m_iEventCapacity = std::max(capacity, 0);
    // Allocates at least one entry so the pointer is valid at capacity 0; AddEventInt still queues
    // nothing then, because it checks the capacity.
    m_pEvents = new FxEvent[size_t(std::max(m_iEventCapacity, 1))];
}

BrenikFxDsp::~BrenikFxDsp() {
    if (m_bOwnsRam)
        FreeDspRam(m_pRam);
    if (m_bOwnsEvents)
        delete[] m_pEvents;
}

// Switches to a list owned by the caller, which must outlive its use here. Events still queued in
// the old list are dropped, not applied, and a null list changes nothing.
void BrenikFxDsp::UseEventList(FxEvent* events, int capacity) noexcept {
    if (!events)
        return;
    if (m_bOwnsEvents)
        delete[] m_pEvents;
    m_pEvents = events;
    m_bOwnsEvents = false;
    m_iEventCapacity = std::max(capacity, 0);
    m_iEventRead = m_iEventCount = 0;
}

tagBrenikFxDspRam* BrenikFxDsp::AllocDspRam() {
    // Anonymous mappings arrive page-aligned and zero-filled, so only the constants and the common
    // record are filled in explicitly. Such memory must go back through munmap, not delete.
    void* p =
        mmap(nullptr, sizeof(tagBrenikFxDspRam), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    auto* ram = new (p) tagBrenikFxDspRam;
    std::memcpy(ram->afConstants, kConstants.rows, sizeof ram->afConstants);
    ram->common = sm_mInitRamCommon;
    return ram;
}

void BrenikFxDsp::FreeDspRam(tagBrenikFxDspRam* ram) {
    if (ram)
        munmap(ram, sizeof(tagBrenikFxDspRam));
}

// Zeroes a line page by page but writes only to pages that hold something other than +0, so pages
// that are already zero are not dirtied. The test is on bits, so a -0 also triggers the fill.
void BrenikFxDsp::ClearRam(float* line, size_t count) noexcept {
    constexpr uintptr_t kPage = 4096;
    while (count > 0) {
        // Up to the next page boundary; a piece is read sixteen words at a time until one is
        // not +0.
        const uintptr_t at = reinterpret_cast<uintptr_t>(line);
        // At byte 4032 of a page, 64 bytes remain, giving 16 floats. The minimum of 1 keeps the
        // loop advancing when less than one float is left before the boundary.
        const size_t n = std::min(count, std::max<size_t>((kPage - at % kPage) / sizeof(float), 1));
        uint32_t bits = 0;
        for (size_t i = 0; i < n && bits == 0; i += 16) {
            const size_t end = std::min(n, i + 16);
            for (size_t j = i; j < end; ++j)
                bits |= std::bit_cast<uint32_t>(line[j]);
        }
        if (bits != 0)
            std::fill_n(line, n, 0.0f);
        line += n;
        count -= n;
    }
}

void BrenikFxDsp::LongToString(int value, char* text) {
    if (!text)
        return;
    if (value >= 100000000) {
        std::strcpy(text, " Huge!  ");
        return;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%7d", value);
    // Cuts the text to eight characters, so the caller needs nine bytes. Short numbers are
    // right-aligned: 42 becomes five spaces and 42.
    buffer[8] = '\0';
    std::strcpy(text, buffer);
}

void BrenikFxDsp::LfoParamToString(int step, char* text) {
    if (!text)
        return;
    if (step > 100) {
        std::strcpy(text, " Huge!  ");
    } else if (step < 0) {
        // The longest text here, needing 12 bytes with its terminator.
        std::strcpy(text, " Negative! ");
    } else if (step == 0) {
        std::strcpy(text, "FIXED");
    } else {
        char buffer[32];
        // Steps 1 to 100 map to table entries 0 to 99, since step 0 is shown as FIXED.
        std::snprintf(buffer, sizeof buffer, "%.2f",
                      double(velmar::breniklib::sm_afLfoDisplayTable[step - 1]));
        buffer[8] = '\0';
        std::strcpy(text, buffer);
    }
}

void BrenikFxDsp::ApplyEvent(const FxEvent& e) noexcept {
    if (!e.destination)
        return;
    // Kind 0 copies one 32-bit word, float or integer alike, and kind 1 copies four; other kinds
    // are ignored.
    if (e.kind == 0)
        std::memcpy(e.destination, &e.value, 4);
    else if (e.kind == 1)
        std::memcpy(e.destination, e.values, 16);
}

float BrenikFxDsp::DModFactor(int a) noexcept {
    // Amounts beyond 8 gain one extra sixteenth so that the ends reach exactly 1: 8 gives 0.5, 9
    // gives 0.625 and 15 gives 16/16.
    const int s = a > 8 ? 1 : a < -8 ? -1 : 0;
    return float(a + s) / 16.0f;
}

void BrenikFxDsp::AddEventFloat(int offset, void* destination, float value) noexcept {
    // Carries the float as its bit pattern, so both value types share one queue path.
    AddEventInt(offset, destination, std::bit_cast<int32_t>(value));
}

void BrenikFxDsp::AddEventInt(int offset, void* destination, int value) noexcept {
    // An immediate write overtakes events already queued for the same destination, and those can
    // still overwrite it later.
    if (offset <= 0) {
        std::memcpy(destination, &value, 4);
        return;
    }
    // With the list full the change is dropped and the destination keeps its old value.
    if (m_iEventCount >= m_iEventCapacity)
        return;
    FxEvent& e = m_pEvents[m_iEventCount++];
    e.offset = offset;
    e.kind = 0;
    e.destination = destination;
    e.value = value;
}

int BrenikFxDsp::GetDModSrc(int k) {
    return k >= 0 && k < 4 ? Common().aiDModSrc[k] : 0;
}

float BrenikFxDsp::RegulateParameter(int index, int step) {
    const CommonRange r = commonRange(index);
    if (r.steps == 0)
        return 0.0f;
    // The upper bound is inclusive: for amounts, -15 + 31 - 1 = 15.
    return CParameter::Regulate(float(step), float(r.offset), float(r.offset + r.steps - 1));
}

int BrenikFxDsp::QuantizeParameter(int index, float value) {
    const CommonRange r = commonRange(index);
    if (r.steps == 0)
        return 0;
    return CParameter::Quantize(value, r.steps, r.offset);
}

void BrenikFxDsp::DryOutEffect() {
    // Both writes are needed, because DryWetTarget adds the slot 0 modulation to the mix and could
    // hold the wet level up by itself. They replace the stored settings, which must be set again
    // afterwards.
    SetParameter(3, 0.0f, 0);
    SetParameter(6, 0.0f, 0);
    m_bDryOut = true;
}

bool BrenikFxDsp::IsTimeToChangeEffect() {
    return m_bDryOut && IsWetFaded();
}
bool BrenikFxDsp::IsDryOutPending() {
    return m_bDryOut;
}
bool BrenikFxDsp::IsWetFaded() {
    return Common().afLevel[0] <= kBias;
}

float BrenikFxDsp::SetParameter(int index, float value, int offset) {
    const CommonRange r = commonRange(index);
    if (r.steps == 0)
        return value;
    BrenikFxDspCommon& c = Common();
    const int step = CParameter::Quantize(value, r.steps, r.offset);
    // The qualified call stays with the common ranges even where a subclass overrides the method.
    const float normalised = BrenikFxDsp::RegulateParameter(index, step);
    const int k = index >= 4 ? (index - 4) / 4 : 0;
    switch (index) {
    case 2:
        c.iFootSwitch = step;
        break;
    case 3:
        c.fDryWet = normalised;
        CalcDryWetCoeffs(offset);
        break;
    case 4:
    case 8:
    case 12:
    case 16:
        c.aiDModSrc[k] = step;
        // Must come before CalcDryWetCoeffs, which reads the effective value this updates. Slots 1
        // to 3 are only stored here; a subclass that uses them recomputes its own targets after
        // this method returns.
        CalcDModSrcValue(k);
        if (k == 0)
            CalcDryWetCoeffs(offset);
        break;
    case 5:
    case 9:
    case 13:
    case 17:
        c.afDModAmount[k] = normalised;
        if (k == 0) {
            // Only slot 0 caches its factor; the other slots derive theirs in SlotFactor when
            // needed.
            m_fDryWetDModFactor = DModFactor(step);
            CalcDryWetCoeffs(offset);
        }
        break;
    default: // 6, 10, 14, 18
        c.afDModValue[k] = normalised;
        CalcDModSrcValue(k);
        if (k == 0)
            CalcDryWetCoeffs(offset);
        break;
    }
    return normalised;
}

float BrenikFxDsp::GetParameter(int index) {
    const CommonRange r = commonRange(index);
    if (r.steps == 0)
        return 0.0f;
    const BrenikFxDspCommon& c = Common();
    const int k = index >= 4 ? (index - 4) / 4 : 0;
    switch (index) {
    case 2:
        return float(c.iFootSwitch);
    case 3:
        return c.fDryWet;
    case 4:
    case 8:
    case 12:
    case 16:
        // Fifteen sources span 0 to 14, so source 5 reads back as 5/14, about 0.357.
        return float(c.aiDModSrc[k]) / 14.0f;
    case 5:
    case 9:
    case 13:
    case 17:
        return c.afDModAmount[k];
    default:
        return c.afDModValue[k];
    }
}

float BrenikFxDsp::GetParameterDefault(int index) {
    // The step count stands in for the kind of parameter: 101 is dry/wet and 31 an amount. A new
    // common parameter that reused either count would inherit its default.
    switch (commonRange(index).steps) {
    case 101:
        return sm_mInitRamCommon.fDryWet;
    case 31:
        return 0.5f;
    default:
        return 0.0f;
    }
}

void BrenikFxDsp::GetParameterLabel(int index, char* text) {
    copyText(text, index >= 0 && index < 20 ? sm_asParamLabel[index] : "");
}

void BrenikFxDsp::GetParameterName(int index, char* text) {
    copyText(text, index >= 0 && index < 20 ? sm_asParamName[index] : "");
}

void BrenikFxDsp::GetParameterDisplay(int index, char* text, float value) {
    if (!text)
        return;
    const CommonRange r = commonRange(index);
    if (r.steps == 0) {
        text[0] = '\0';
        return;
    }
    const int step = CParameter::Quantize(value, r.steps, r.offset);
    if (index == 2) {
        std::strcpy(text, step ? "ON" : "OFF");
    } else if (index == 3) {
        if (step == 0)
            std::strcpy(text, "DRY");
        else if (step == 100)
            std::strcpy(text, "WET");
        else
            std::snprintf(text, 32, "%d/%d", 100 - step, step);
    } else if (r.steps == 15) {
        copyText(text, sm_asDModSrcName[step]);
    } else {
        LongToString(step, text);
    }
}

int BrenikFxDsp::GetReservedFlag() {
    return 0;
}

float BrenikFxDsp::DryWetTarget() noexcept {
    BrenikFxDspCommon& c = Common();
    float t = MixCurve(10.0f * c.fDryWet);
    // Full amount and full value add about 0.99, enough to lift a dry mix to fully wet; negative
    // amounts pull down, and the clamp holds the sum within 0 to kMax.
    t += (m_fDryWetDModFactor * sm_f127over128) * c.afDModEffValue[0];
    return std::clamp(t, 0.0f, kMax);
}

void BrenikFxDsp::CalcDryWetCoeffs(int offset) {
    BrenikFxDspCommon& c = Common();
    // The target is stored already scaled by one minus the coefficient: at 0.995 a target of 0.5
    // becomes 0.0025 plus the bias, and a recursion of 0.995 * level + 0.0025 settles at 0.5.
    // Changing the coefficient therefore means rewriting the target.
    AddEventFloat(offset, &c.afLevelTarget[0], (1.0f - c.afLevelCoeff[0]) * DryWetTarget() + kBias);
}

float BrenikFxDsp::SlotFactor(int k) noexcept {
    // Recovers the integer amount from its normalised form, so a stored 0.5 becomes 0 and gives no
    // modulation.
    return DModFactor(CParameter::Quantize(Common().afDModAmount[k], 31, -15));
}

void BrenikFxDsp::WriteMixTarget(int mixStep, int offset) noexcept {
    BrenikFxDspCommon& c = Common();
    float m = MixCurve(float(mixStep) * 0.1f);
    m += c.afDModEffValue[1] * sm_f127over128 * SlotFactor(1);
    AddEventFloat(offset, &c.afLevelTarget[1],
                  (1.0f - c.afLevelCoeff[1]) * std::clamp(m, 0.0f, kMax) + kBias);
}

void BrenikFxDsp::WriteInputLevelTarget(int offset) noexcept {
    BrenikFxDspCommon& c = Common();
    float level = kMax;
    if (c.aiDModSrc[2] != 0) {
        const float a = SlotFactor(2);
        // A positive amount lowers the level as the value falls: amount 15 gives kMax at value 1
        // and about 0.006 at value 0. A negative amount works the other way round, so the result
        // stays between those ends without a clamp.
        level = kMax + a * (sm_f127over128 * c.afDModEffValue[2] - (a > 0.0f ? sm_f127over128 : 0.0f));
    }
    AddEventFloat(offset, &c.afLevelTarget[2], (1.0f - c.afLevelCoeff[2]) * level + kBias);
}

void BrenikFxDsp::CalcDModSrcValue(int k) {
    if (k < 0 || k > 3)
        return;
    BrenikFxDspCommon& c = Common();
    // With the source at NONE the slot contributes 0, but the stored value survives and counts
    // again once a source is chosen.
    c.afDModEffValue[k] = c.aiDModSrc[k] != 0 ? c.afDModValue[k] : 0.0f;
}

void BrenikFxDsp::SetSampleRate(float) {}

void BrenikFxDsp::SetBlockSize(int size) {
    Common().iBlockSize = size;
}

void BrenikFxDsp::Reset() {
    // Queued events are applied in order before the list is emptied, so waiting parameter changes
    // are not lost.
    for (int i = 0; i < m_iEventCount; ++i)
        ApplyEvent(m_pEvents[i]);
    ClearAllEvents();
    // The targets stay, so after a reset the levels ramp up from silence.
    for (float& l : Common().afLevel)
        l = 0.0f;
}

void BrenikFxDsp::OnFxChanged() {
    m_bDryOut = false;
}

void BrenikFxDsp::ClearAllEvents() {
    m_iEventRead = 0;
    m_iEventCount = 0;
}

void BrenikFxDsp::SetRam(tagBrenikFxDspRam* ram) {
    if (!ram)
        return;
    m_pRam = ram;
    std::memcpy(ram->afConstants, kConstants.rows, sizeof ram->afConstants);
    // Returns the parameter values held in the common record to their defaults.
    ram->common = sm_mInitRamCommon;
}

void BrenikFx000Dsp::ProcessReplacing(float** in, float** out, int count, int channel) noexcept {
    float* inL = in[channel];
    float* inR = in[channel + 1];
    float* outL = out[channel];
    float* outR = out[channel + 1];
    for (int n = 0; n < count; ++n) {
        // Runs even though the audio passes straight through, so queued writes to the common
        // record still take effect.
        DispatchEvents(n);
        outL[n] = FlushTiny(inL[n]);
        outR[n] = FlushTiny(inR[n]);
    }
}

void BrenikFx000Dsp::Process(float** in, float** out, int count, int channel) noexcept {
    float* inL = in[channel];
    float* inR = in[channel + 1];
    float* outL = out[channel];
    float* outR = out[channel + 1];
    for (int n = 0; n < count; ++n) {
        DispatchEvents(n);
        // Adds to what the output already holds, so the caller must have filled or cleared it
        // beforehand.
        outL[n] += FlushTiny(inL[n]);
        outR[n] += FlushTiny(inR[n]);
    }
}
