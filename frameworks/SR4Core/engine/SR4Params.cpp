#include "engine/SR4Params.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "effects/FxUtility.h"
#include "engine/SR4Strings.h"

using Q7240::CParameter;

namespace SR4 {

namespace {

template <size_t N> void copyText(char (&to)[N], const char* from) {
    const size_t n = std::min(std::strlen(from), N - 1);
    std::memcpy(to, from, n);
    to[n] = '\0';
}

tagSR4ParamDesc row(int type, const char* name, float min, float max, int count, float def, const char* flags,
                    const char* label = "") {
    tagSR4ParamDesc d;
    d.displayType = type;
    copyText(d.name, name);
    copyText(d.label, label);
    d.numValues = count;
    d.min = min;
    d.max = max;
    d.def = def;
    d.host = std::strchr(flags, 'H') != nullptr;
    d.random = std::strchr(flags, 'R') != nullptr;
    d.compare = std::strchr(flags, 'C') != nullptr;
    return d;
}

const char* const kCategoryDefaults[16] = {
    "LEAD",           "BASS",       "SYNTH HARD", "SYNTH SOFT",      "MOTION",
    "PAD/STRINGS",    "BELL/DECAY", "ARP/SEQ",    "HIT/CHORD",       "KEY/PLUCK",
    "BRASS/REED",     "SE/COMPLEX", "DRUM/PERC",  "USER CATEGORY 1", "USER CATEGORY 2",
    "USER CATEGORY 3"};

struct Tables {
    tagSR4ParamDesc prog[109];
    tagSR4ParamDesc misc[4];
    tagSR4ParamDesc global[23];
    tagSR4ParamDesc tune[12];
    tagSR4ParamDesc host[8];
    tagSR4ParamDesc editor[8];
    tagSR4ParamDesc categoryName[16];

    Tables() {
        char name[64];
        for (int n = 0; n < 4; ++n) {
            if (n == 0)
                prog[0] = row(11, "Master VCO Tune", -100, 100, 0, 0, "HRC", "cent");
            else {
                std::snprintf(name, sizeof name, "VCO %d Tune", n + 1);
                prog[4 * n] = row(11, name, -100, 100, 0, 0, "HRC", "cent");
            }
            std::snprintf(name, sizeof name, "VCO %d Waveform", n + 1);
            prog[4 * n + 1] = row(15, name, 0, 3, 4, 1, "HRC");
            std::snprintf(name, sizeof name, "VCO %d Semitone", n + 1);
            prog[4 * n + 2] = row(12, name, -24, 24, 49, 0, "HRC");
            std::snprintf(name, sizeof name, "VCO %d Level", n + 1);
            prog[4 * n + 3] = row(5, name, 0, 10, 0, 8, "HRC");
        }
        prog[16] = row(5, "Portamento Time", 0, 10, 0, 0, "HRC");
        prog[17] = row(5, "Detune", 0, 10, 0, 2.5f, "HRC");
        prog[18] = row(12, "Transpose", -24, 24, 49, 0, "HRC");
        prog[19] = row(18, "PWM Src Bipolar", 0, 1, 2, 0, "HRC");
        prog[20] = row(15, "PWM Source", 0, 2, 3, 1, "HRC");
        prog[21] = row(5, "PWM Intensity", 0, 10, 0, 5, "HRC");
        prog[22] = row(5, "PW Width", 0, 10, 0, 5, "HRC");
        prog[23] = row(5, "Noise Level", 0, 10, 0, 0, "HRC");
        prog[24] = row(8, "VCF Cutoff", 0, 10, 0, 10, "HRC");
        prog[25] = row(5, "VCF Resonance", 0, 10, 0, 0, "HRC");
        prog[26] = row(10, "VCF EG Intensity", -5, 5, 0, 0, "HRC");
        prog[27] = row(6, "VCF KBD Track", 0, 10, 0, 0, "HRC", "%");
        const char* eg[4] = {"Attack", "Decay", "Sustain", "Release"};
        const float egDefault[4] = {0, 5, 10, 0};
        for (int k = 0; k < 4; ++k) {
            std::snprintf(name, sizeof name, "VCF EG %s", eg[k]);
            prog[28 + k] = row(5, name, 0, 10, 0, egDefault[k], "HRC");
            std::snprintf(name, sizeof name, "VCA EG %s", eg[k]);
            prog[32 + k] = row(5, name, 0, 10, 0, egDefault[k], "HRC");
        }
        prog[36] = row(18, "VCO Modulation", 0, 1, 2, 0, "HRC");
        prog[37] = row(15, "VCO Mod Type", 0, 2, 3, 2, "HRC");
        prog[38] = row(15, "VCO Mod Mode", 0, 1, 2, 1, "HRC");
        prog[39] = row(5, "VCO Mod X-Mod Intensity", 0, 10, 0, 0, "HRC");
        prog[40] = row(18, "VCO Mod Freq Mod Bipolar", 0, 1, 2, 1, "HRC");
        prog[41] = row(15, "VCO Mod Freq Mod Source", 0, 1, 2, 0, "HRC");
        prog[42] = row(5, "VCO Mod Freq Mod Int", 0, 10, 0, 0, "HRC");
        for (int m = 0; m < 2; ++m) {
            const int b = 43 + 6 * m;
            std::snprintf(name, sizeof name, "MG %d Waveform", m + 1);
            prog[b] = row(15, name, 0, 3, 5, 0, "HRC");
            std::snprintf(name, sizeof name, "MG %d Frequency", m + 1);
            prog[b + 1] = row(5, name, 0, 10, 0, m == 0 ? 2.5f : 4.0f, "HRC");
            std::snprintf(name, sizeof name, "MG %d Key Sync", m + 1);
            prog[b + 2] = row(18, name, 0, 1, 2, 0, "HRC");
            std::snprintf(name, sizeof name, "MG %d Tempo Sync", m + 1);
            prog[b + 3] = row(18, name, 0, 1, 2, 0, "HRC");
            std::snprintf(name, sizeof name, "MG %d Base Note", m + 1);
            prog[b + 4] = row(15, name, 0, 9, 10, 7, "HRC");
            std::snprintf(name, sizeof name, "MG %d Times", m + 1);
            prog[b + 5] = row(19, name, 0, 15, 16, 15, "HRC");
        }
        prog[55] = row(7, "Bend Range", 0, 24, 0, 2, "HRC");
        prog[56] = row(18, "Trigger Mode", 0, 1, 2, 0, "HRC");
        prog[57] = row(18, "Auto Damp Switch", 0, 1, 2, 1, "-");
        prog[58] = row(15, "Key Assign Mode", 0, 3, 4, 3, "HRC");
        prog[59] = row(18, "Key Assign Hold", 0, 1, 2, 0, "HRC");
        prog[60] = row(15, "Arp Range", 0, 2, 3, 0, "HRC");
        prog[61] = row(15, "Arp Mode", 0, 3, 4, 2, "HRC");
        prog[62] = row(18, "Arp Switch", 0, 1, 2, 0, "HRC");
        prog[63] = row(18, "Arp Latch", 0, 1, 2, 0, "HRC");
        for (int p = 0; p < 8; ++p) {
            std::snprintf(name, sizeof name, "Virtual Patch %d Source", p + 1);
            prog[64 + p] = row(21, name, 0, 159, 160, p == 0 ? 2.0f : (p == 1 ? 8.0f : 0.0f), "HRC");
            std::snprintf(name, sizeof name, "Virtual Patch %d Dest", p + 1);
            prog[72 + p] = row(21, name, 0, 35, 36, p == 1 ? 17.0f : 0.0f, "HRC");
            std::snprintf(name, sizeof name, "Virtual Patch %d Int", p + 1);
            prog[80 + p] = row(20, name, -10, 10, 0, p == 1 ? -5.0f : 0.0f, "HRC");
        }
        prog[88] = row(29, "Total Voices", 1, 128, 128, 16, "HRC");
        prog[89] = row(30, "Unison Voices", 1, 16, 16, 1, "HRC");
        prog[90] = row(5, "Unison Detune", 0, 10, 0, 2.5f, "HRC");
        prog[91] = row(5, "Unison Spread", 0, 10, 0, 5, "HRC");
        prog[92] = row(5, "Analog", 0, 10, 0, 0.5f, "HRC");
        prog[93] = row(17, "Panpot", 0, 100, 101, 50, "HC");
        prog[94] = row(5, "Output Volume", 0, 10, 0, 8, "HC");
        prog[95] = row(17, "Master Panpot", 0, 100, 101, 50, "HC");
        prog[96] = row(5, "Master Volume", 0, 10, 0, 10, "HC");

        misc[0] = row(15, "Virtual Patch Select", 0, 1, 2, 0, "-");
        misc[1] = row(15, "Audition Riff", 0, 91, 92, 31, "C");
        misc[2] = row(12, "Audition Transpose", -24, 24, 49, 0, "C");

        global[0] = row(16, "Master Tune", 420, 460, 0, 440, "-", " Hz");
        global[1] = row(15, "Scale Type", 0, 15, 16, 0, "-");
        global[2] = row(15, "Scale Key", 0, 11, 12, 0, "-");
        global[3] = row(18, "Control Change", 0, 1, 2, 1, "-");
        global[4] = row(18, "Program Change", 0, 1, 2, 1, "-");
        global[5] = row(18, "After Touch", 0, 1, 2, 1, "-");
        const float ccDefaults[4] = {1, 2, 16, 17};
        for (int k = 0; k < 4; ++k) {
            std::snprintf(name, sizeof name, "Virtual Patch Src MIDI %d CC", k + 1);
            global[6 + k] = row(21, name, -1, 95, 97, ccDefaults[k], "-");
            std::snprintf(name, sizeof name, "Virtual Patch %d Polarity", k + 1);
            global[10 + k] = row(15, name, 0, 1, 2, k < 2 ? 0.0f : 1.0f, "-");
        }
        global[14] = row(15, "Output Gain", 0, 3, 4, 2, "-");

        const char* notes[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
        for (int k = 0; k < 12; ++k) {
            std::snprintf(name, sizeof name, "Micro Tune %s", notes[k]);
            tune[k] = row(2, name, -99, 99, 199, 0, "-");
        }
        host[0] = row(18, "CC To Automation", 0, 1, 2, 1, "-");
        host[1] = row(18, "Effect 1 Switch", 0, 1, 2, 1, "-");
        host[2] = row(18, "Effect 2 Switch", 0, 1, 2, 1, "-");
        editor[0] = row(18, "Ke Focus", 0, 1, 2, 1, "-");
        editor[1] = row(18, "Tool Tip", 0, 1, 2, 1, "-");
        editor[2] = row(18, "Tool Tip Fade-Out", 0, 1, 2, 0, "-");
        editor[3] = row(18, "Controller Assign", 0, 1, 2, 0, "-");
        for (int k = 0; k < 16; ++k) {
            std::snprintf(name, sizeof name, "Category Name %d", k + 1);
            categoryName[k] = row(28, name, 0, 0, 0, 0, "-");
            copyText(categoryName[k].defaultText, kCategoryDefaults[k]);
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

int trunc(float v) {
    return int(v);
}

} // namespace

const int8_t CSR4Params::m_aiTuningScaleInitMicroTunes[16][12] = {
    {},
    {},
    {0, -30, 4, 15, -14, -2, -32, 2, -28, -16, 17, -12},
    {0, 33, 4, 16, -14, -2, 31, 2, 14, -16, 18, -12},
};

namespace {
struct CCMap {
    int8_t map[128];
    CCMap() {
        std::memset(map, -1, sizeof map);
        const int pairs[][2] = {{5, 16},  {7, 96},  {10, 93}, {11, 94}, {20, 43}, {21, 44}, {22, 47},
                                {23, 48}, {24, 49}, {25, 50}, {26, 53}, {27, 54}, {28, 28}, {29, 29},
                                {30, 30}, {31, 31}, {33, 5},  {34, 4},  {35, 17}, {36, 18}, {37, 23},
                                {40, 39}, {42, 22}, {43, 21}, {44, 0},  {70, 34}, {71, 25}, {72, 35},
                                {73, 32}, {74, 24}, {75, 33}, {79, 26}, {80, 27}};
        for (const auto& p : pairs)
            map[p[0]] = int8_t(p[1]);
        for (int c = 81; c <= 95; ++c)
            map[c] = int8_t(c - 80);
        for (int c = 102; c <= 109; ++c)
            map[c] = int8_t(80 + c - 102);
    }
};
const CCMap kCCMap;

struct FxFlags {
    uint8_t flags[64][3];
    FxFlags() {
        std::memset(flags, 0, sizeof flags);
        for (int i : {0, 2, 3, 4, 5, 16, 17, 20, 21, 24, 25, 28, 29})
            flags[i][0] = flags[i][2] = 1;
        for (int i = 0; i < 64; ++i)
            if (i == 1 || i == 15 || i >= 32)
                flags[i][0] = flags[i][1] = flags[i][2] = 1;
        for (int i : {6, 18, 22, 26, 30})
            flags[i][0] = 1;
    }
};
const FxFlags kFxFlags;
} // namespace

const int8_t CSR4Params::sm_aiCCToParameterTable[128] = {
#define E8(b)                                                                                                \
    kCCMap.map[b], kCCMap.map[b + 1], kCCMap.map[b + 2], kCCMap.map[b + 3], kCCMap.map[b + 4],               \
        kCCMap.map[b + 5], kCCMap.map[b + 6], kCCMap.map[b + 7]
    E8(0),  E8(8),  E8(16), E8(24), E8(32), E8(40),  E8(48),  E8(56),
    E8(64), E8(72), E8(80), E8(88), E8(96), E8(104), E8(112), E8(120),
#undef E8
};

const tagSR4ParamDesc* CSR4Params::GetParamDesc(int kind, int index) {
    const Tables& t = tables();
    switch (kind) {
    case kKindProgram:
        return index >= 0 && index < 109 ? &t.prog[index] : nullptr;
    case kKindMisc:
        return index >= 0 && index < 4 ? &t.misc[index] : nullptr;
    case kKindGlobal:
        return index >= 0 && index < 23 ? &t.global[index] : nullptr;
    case kKindTune:
        return index >= 0 && index < 12 ? &t.tune[index] : nullptr;
    case kKindHost:
        return index >= 0 && index < 8 ? &t.host[index] : nullptr;
    case kKindEditor:
        return index >= 0 && index < 8 ? &t.editor[index] : nullptr;
    default:
        return nullptr;
    }
}

const tagSR4ParamDesc* CSR4Params::GetCategoryNameParamDesc(int index) {
    return index >= 0 && index < 16 ? &tables().categoryName[index] : nullptr;
}

bool CSR4Params::IsIndexInRange(int kind, int index) {
    static const int limits[10] = {109, 64, 64, 4, 23, 12, 8, 8, 16, 32};
    return kind >= 0 && kind <= 9 && index >= 0 && index < limits[kind];
}

bool CSR4Params::IsVstParameter(int kind, int index) {
    if (!IsIndexInRange(kind, index))
        return false;
    if (kind == kKindFx1 || kind == kKindFx2)
        return kFxFlags.flags[index][0] != 0;
    if (kind == kKindProgram || kind == kKindMisc)
        return GetParamDesc(kind, index)->host;
    return false;
}

bool CSR4Params::IsRandomParameter(int kind, int index) {
    if (!IsIndexInRange(kind, index))
        return false;
    if (kind == kKindFx1 || kind == kKindFx2)
        return kFxFlags.flags[index][1] != 0;
    if (kind == kKindProgram || kind == kKindMisc)
        return GetParamDesc(kind, index)->random;
    return false;
}

bool CSR4Params::IsCompareParameter(int kind, int index) {
    if (!IsIndexInRange(kind, index))
        return false;
    if (kind == kKindFx1 || kind == kKindFx2)
        return kFxFlags.flags[index][2] != 0;
    if (kind == kKindProgram || kind == kKindMisc)
        return GetParamDesc(kind, index)->compare;
    return false;
}

float CSR4Params::GetMinValueOfParam(int kind, int index) {
    const auto* d = GetParamDesc(kind, index);
    return d ? d->min : 0.0f;
}

float CSR4Params::GetMaxValueOfParam(int kind, int index) {
    const auto* d = GetParamDesc(kind, index);
    return d ? d->max : 0.0f;
}

int CSR4Params::GetNumValuesOfParam(int kind, int index) {
    const auto* d = GetParamDesc(kind, index);
    return d ? d->numValues : 0;
}

bool CSR4Params::IsParameterString(int kind, int index) {
    if (kind == kKindGeneral)
        return true;
    if (!IsIndexInRange(kind, index))
        return false;
    // The program rows' lists live with the display texts; the other kinds' listed rows are
    // the patch, riff and transpose rows, the scale to output-gain rows and the switch rows.
    switch (kind) {
    case kKindProgram:
        return CSR4Strings::ProgValueCount(index) > 0;
    case kKindMisc:
        return index <= 2;
    case kKindGlobal:
        return index >= 1 && index <= 14;
    case kKindHost:
        return index <= 2;
    case kKindEditor:
        return index <= 3;
    default:
        return false;
    }
}

void CSR4Params::GetProgParamNameStatic(int index, char* text, int size) {
    if (!text || size <= 0)
        return;
    const tagSR4ParamDesc* d = GetParamDesc(kKindProgram, index);
    const size_t n = d ? strnlen(d->name, std::min(sizeof d->name, size_t(size - 1))) : 0;
    if (n)
        std::memcpy(text, d->name, n);
    text[n] = '\0';
}

int CSR4Params::NormalizeProgParameter(bool keep, int index, int value) {
    const auto* d = keep ? nullptr : GetParamDesc(kKindProgram, index);
    return d ? std::clamp(value, int(d->min), int(d->max)) : value;
}

int CSR4Params::NormalizeGlobalParameter(int kind, int index, int value) {
    const auto* d = kind == kKindGlobal || kind == kKindTune ? GetParamDesc(kind, index) : nullptr;
    if (!d)
        return value;
    // The integer form of a type-16 row is hertz x 100, not the row's display range.
    const float scale = d->displayType == 16 ? 100.0f : 1.0f;
    return std::clamp(value, trunc(d->min * scale), trunc(d->max * scale));
}

int CSR4Params::ConvertUnivToIndivType(int u) {
    if (u >= 0 && u <= 108)
        return kKindProgram;
    if (u >= 109 && u <= 172)
        return kKindFx1;
    if (u >= 173 && u <= 236)
        return kKindFx2;
    if (u >= 237 && u <= 240)
        return kKindMisc;
    return -1;
}

int CSR4Params::ConvertUnivToIndivIndex(int u) {
    switch (ConvertUnivToIndivType(u)) {
    case kKindProgram:
        return u;
    case kKindFx1:
        return u - 109;
    case kKindFx2:
        return u - 173;
    case kKindMisc:
        return u - 237;
    default:
        return -1;
    }
}

int CSR4Params::ConvertIndivToUnivIndex(int kind, int index) {
    switch (kind) {
    case kKindProgram:
        return index;
    case kKindFx1:
        return index + 109;
    case kKindFx2:
        return index + 173;
    case kKindMisc:
        return index + 237;
    default:
        return -1;
    }
}

float CSR4Params::ConvertIntToFloatValue(int kind, int index, int v) {
    const tagSR4ParamDesc* d = GetParamDesc(kind, index);
    if (!d)
        return 0.0f;
    if (kind == kKindMisc) {
        const int lo = trunc(d->min), hi = trunc(d->max);
        return float(v < lo ? lo : (v > hi ? hi : v));
    }
    if (kind != kKindProgram && kind != kKindGlobal && kind != kKindTune)
        return 0.0f;
    switch (d->displayType) {
    case 2:
        return CParameter::Regulate(float(v), d->min, d->max);
    case 5:
    case 10:
    case 17:
        return CParameter::RegulateFromInt(v, 1001, 0);
    case 6:
        return CParameter::RegulateFromInt(v, 1501, 0);
    case 7:
        return CParameter::RegulateFromInt(v, 2401, 0);
    case 8:
        return CParameter::RegulateFromInt(v, 1281, 0);
    case 11:
        return CParameter::RegulateFromInt(v, 2001, 0);
    case 24:
        return CParameter::RegulateFromInt(v, d->numValues, 0);
    case 9:
        return CParameter::RegulateFromInt(v, 1001, trunc(d->min * 100.0f));
    case 12: {
        const float f = CParameter::RegulateFromInt(v, 1201, 0);
        return CParameter::RegulateFromInt(CParameter::QuantizeToInt(f, 49, -24), 49, -24);
    }
    case 15:
    case 21:
    case 29:
    case 30:
        return CParameter::RegulateFromInt(v, d->numValues, trunc(d->min));
    case 16:
        return CParameter::Regulate(float(v), d->min * 100.0f, d->max * 100.0f) + 0.0001f;
    case 18:
        return float(v) >= 0.5f ? 1.0f : 0.0f;
    case 19: {
        const float f = CParameter::RegulateFromInt(v, 1001, 0);
        return CParameter::RegulateFromInt(CParameter::QuantizeToInt(f, 16, 0), 16, 0);
    }
    case 20:
        return CParameter::RegulateFromInt(v, 2001, -1000);
    default:
        return 0.0f;
    }
}

int CSR4Params::ConvertFloatToIntValue(int kind, int index, float x) {
    if (kind != kKindProgram && kind != kKindMisc && kind != kKindGlobal)
        return 0;
    const tagSR4ParamDesc* d = GetParamDesc(kind, index);
    if (!d)
        return 0;
    switch (d->displayType) {
    case 2:
        return trunc(CParameter::Convert(x, d->min, d->max));
    case 5:
    case 10:
    case 17:
    case 19:
        return CParameter::QuantizeToInt(x, 1001, 0);
    case 6:
        return CParameter::QuantizeToInt(x, 1501, 0);
    case 7:
        return CParameter::QuantizeToInt(x, 2401, 0);
    case 8:
        return CParameter::QuantizeToInt(x, 1281, 0);
    case 11:
        return CParameter::QuantizeToInt(x, 2001, 0);
    case 12:
        return CParameter::QuantizeToInt(x, 1201, 0);
    case 24:
        return CParameter::QuantizeToInt(x, d->numValues, 0);
    case 9:
        return CParameter::QuantizeToInt(x, 1001, trunc(d->min * 100.0f));
    case 20:
        return CParameter::QuantizeToInt(x, 2001, trunc(d->min * 100.0f));
    case 15:
    case 21:
    case 29:
    case 30:
        return CParameter::QuantizeToInt(x, d->numValues, trunc(d->min));
    case 16:
        return trunc(CParameter::Convert(x, d->min, d->max) * 100.0f);
    case 18:
        return x >= 0.5f ? 1 : 0;
    default:
        return 0;
    }
}

void CSR4Params::InitializeProgParams(tagSR4ProgParam& p) {
    std::memset(&p, 0, sizeof p);
    const Tables& t = tables();
    for (int i = 0; i < 97; ++i)
        p.params[i] = CParameter::Regulate(t.prog[i].def, t.prog[i].min, t.prog[i].max);
    p.fx[0] = CQ7240FxVst::sm_mInitProgramParam;
    p.fx[1] = CQ7240FxVst::sm_mInitProgramParam;
    for (int i = 0; i < 3; ++i)
        p.misc[i] = trunc(t.misc[i].def);
    p.chordMemory[60] = p.chordMemory[64] = p.chordMemory[67] = 127;
    std::strncpy(p.name, "Init Program", sizeof p.name - 1);
    p.category = 13;
}

void CSR4Params::InitializeGlobalParams(tagSR4GlobalParam& g) {
    std::memset(&g, 0, sizeof g);
    const Tables& t = tables();
    for (int i = 0; i < 15; ++i)
        g.params[i] = CParameter::Regulate(t.global[i].def, t.global[i].min, t.global[i].max);
    std::memcpy(g.microTunes, m_aiTuningScaleInitMicroTunes, sizeof g.microTunes);
    std::memcpy(g.ccMap, sm_aiCCToParameterTable, sizeof g.ccMap);
    for (int i = 0; i < 8; ++i) {
        g.host[i] = uint8_t(trunc(t.host[i].def));
        g.editor[i] = uint8_t(trunc(t.editor[i].def));
    }
    for (int i = 0; i < 16; ++i)
        std::strncpy(g.categoryNames[i], kCategoryDefaults[i], 16);
}

void CSR4Params::InitializeAllParams(tagSR4AllParam& all) {
    std::memset(&all, 0, sizeof all);
    for (auto& bank : all.banks)
        for (auto& program : bank.programs)
            InitializeProgParams(program);
    InitializeGlobalParams(all.global);
    InitializeProgParams(all.editBuffer);
    InitializeProgParams(all.compareBuffer);
    InitializeProgParams(all.savedProgram);
    all.status.modifiedBank = all.status.modifiedProgram = -1;
    all.general[1] = -1;
}

} // namespace SR4
