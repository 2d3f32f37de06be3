/*
 * Turns a parameter row and its stored value into the text shown for it. One constant Lists
 * object, built on first use, holds the value names; forRow picks the list of a row, and the name,
 * count and display functions go through it. ProgParameterDisplay lets the row's display type
 * choose a numeric format first and turns to the list only when no such format applies. For patch
 * sources it replaces the MIDI entries by controller names at fixed positions, so those positions
 * must match the order in which the Lists constructor fills the patch source list.
 */
#include "engine/SR4Strings.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "effects/FxUtility.h"
#include "engine/SR4Params.h"

using Q7240::CParameter;

namespace SR4 {

namespace {

using List = std::vector<std::string>;

// Text that would not fit into 64 bytes with its terminator, or that snprintf cannot format, comes
// back empty rather than cut short. The arguments pass through C varargs, so their types must
// match the pattern.
template <typename... Args> std::string format(const char* pattern, Args... args) {
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, pattern, args...);
    if (length < 0 || length >= int(sizeof buffer))
        return {};
    return std::string(buffer, size_t(length));
}

// A shown value as a whole number, truncated; a value of a damaged image that is not a
// number shows as 0 and one past the int range as its end, rather than an undefined cast.
int shownInt(float v) {
    if (!std::isfinite(v))
        return 0;
    // As a float, 2147483647.0f rounds up to 2147483648, so a value that passes both tests lies
    // below 2^31 and the cast cannot overflow.
    return v <= -2147483648.0f ? INT32_MIN : v >= 2147483647.0f ? INT32_MAX : int(v);
}

// The position of a name in its list is the value it stands for. Reordering names, or inserting
// one, changes what already stored values display.
struct Lists {
    List onOff{"OFF", "ON"};
    List vcoWave{"TRIANGLE", "SAW", "PWM", "PW"};
    List semitone, pwmSource{"MG 2", "MG 1", "VCF EG"}, modType{"X-MODULATION", "SYNC & X-MOD", "OSC SYNC"};
    List modMode{"DOUBLE", "SINGLE"}, fmSource{"MG 1", "VCF EG"};
    List mgWave{"TRIANGLE", "SAW DOWN", "SAW UP", "RECTANGLE", "SAMPLE & HOLD"};
    List baseNote{"1/1", "1/2", "1/2T", "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32"};
    List mgTimes, trigger{"MULTIPLE", "SINGLE"}, keyAssign{"CHORD MEMORY", "UNISON", "ORIGINAL POLY", "POLY"};
    List arpRange{"1 OCTAVE", "2 OCTAVE", "FULL"}, arpMode{"UP/DOWN", "DOWN", "UP", "RANDOM"};
    List patchSource, patchDest, panpot, cc;

    Lists() {
        // Gives 49 entries: entry 0 is "-24", entry 24 is "+00" and entry 48 is "+24".
        for (int s = -24; s <= 24; ++s)
            semitone.push_back(format("%s%02d", s < 0 ? "-" : "+", std::abs(s)));
        // Counts down, so entry 0 is "16" and entry 15 is "01".
        for (int t = 16; t >= 1; --t)
            mgTimes.push_back(format("%02d", t));
        patchDest = {"No Assign",
                     "VCO Pitch",
                     "Slave VCO Pitch",
                     "VCO 1 Pitch",
                     "VCO 2 Pitch",
                     "VCO 3 Pitch",
                     "VCO 4 Pitch",
                     "VCO Level",
                     "VCO 1 Level",
                     "VCO 2 Level",
                     "VCO 3 Level",
                     "VCO 4 Level",
                     "Noise Level",
                     "PW Width",
                     "PWM Intensity",
                     "Portamento Time",
                     "Detune",
                     "VCF Cutoff",
                     "VCF Resonance",
                     "VCF EG Intensity",
                     "VCA Gain",
                     "VCF EG Attack",
                     "VCF EG Decay",
                     "VCF EG Sustain",
                     "VCF EG Release",
                     "VCF EG Decay & Release",
                     "VCA EG Attack",
                     "VCA EG Decay",
                     "VCA EG Sustain",
                     "VCA EG Release",
                     "VCA EG Decay & Release",
                     "MG 1 Speed",
                     "MG 2 Speed",
                     "VCO MOD X-Mod",
                     "VCO MOD Freq Mod",
                     "Panpot"};
        const List plain{"Velocity (+)",
                         "Velocity (+-)",
                         "Keyboard Track (+)",
                         "Keyboard Track (+-)",
                         "Pressure (+)",
                         "Pressure (+-)",
                         "Pitch Bend",
                         "Mod.Wheel (+)",
                         "Mod.Wheel (+-)",
                         "MIDI 1",
                         "MIDI 2",
                         "MIDI 3",
                         "MIDI 4"};
        const List modifiers{"Velocity (+)",    "Velocity (+-)",    "Kbd Track (+)", "Kbd Track (+-)",
                             "After Touch (+)", "After Touch (+-)", "Pitch Bend",    "Mod.Wheel (+)",
                             "Mod.Wheel (+-)",  "MIDI 1",           "MIDI 2",        "MIDI 3",
                             "MIDI 4"};
        const List envelopes{"VCF EG (+)", "VCF EG (+-)", "VCA EG (+)", "VCA EG (+-)"};
        patchSource.push_back("No Assign");
        patchSource.insert(patchSource.end(), plain.begin(), plain.end());
        // "No Assign" and the plain sources fill entries 0 to 13, with MIDI 1 to 4 at 10 to 13.
        // Each envelope then takes 14 entries, itself and 13 products, starting at 14, 28, 42 and
        // 56. Its MIDI 1 product lies 10 after the start, at 24, 38, 52 and 66, which
        // ProgParameterDisplay relies on.
        for (const auto& g : envelopes) {
            patchSource.push_back(g);
            for (const auto& m : modifiers)
                patchSource.push_back(g + " * " + m);
        }
        // These groups take 18 entries each, the source, 13 modifier products and 4 envelope
        // products. They start at 70, 88, 106, 124 and 142, putting their MIDI 1 products at 80,
        // 98, 116, 134 and 152 and the list's size at 160.
        for (const char* g : {"MG 1 (+)", "MG 1 (+-)", "MG 2 (+)", "MG 2 (+-)", "Noise"}) {
            patchSource.push_back(g);
            for (const auto& m : modifiers)
                patchSource.push_back(std::string(g) + " * " + m);
            for (const auto& e : envelopes)
                patchSource.push_back(std::string(g) + " * " + e);
        }
        // Entry 113 is the pitch bend product of the group starting at 106 (106 + 1 + 6). It gets
        // a spelling without the space, and only after the loops, because the entry must already
        // exist.
        patchSource[113] = "MG 2 (+) * PitchBend";
        // Gives 101 entries: 0 is "L50", 49 is "L 1", 50 is "CENTER" and 100 is "R50".
        for (int p = 0; p <= 100; ++p) {
            if (p < 50)
                panpot.push_back(format("L%2d", 50 - p));
            else if (p == 50)
                panpot.push_back("CENTER");
            else
                panpot.push_back(format("R%2d", p - 50));
        }
        // Every controller gets a plain name first, so the table below lists only the exceptions.
        // Entry 127 ends up as "No Assign", which the display code uses when no controller is set.
        for (int c = 0; c < 128; ++c)
            cc.push_back(c < 10 ? format("CC %d", c) : format("CC%d", c));
        const std::pair<int, const char*> named[] = {{0, "CC 0:Bank Select"},   {1, "CC 1:Modulation"},
                                                     {2, "CC 2:Breath"},        {4, "CC 4:Foot Ctrl"},
                                                     {5, "CC 5:Porta Time"},    {6, "CC 6:Data Entry"},
                                                     {7, "CC 7:Volume"},        {10, "CC10:Pan"},
                                                     {11, "CC11:Expression"},   {12, "CC12:FX 1 Ctrl"},
                                                     {13, "CC13:FX 2 Ctrl"},    {64, "CC64:Damper Pedal"},
                                                     {65, "CC65:Porta Switch"}, {66, "CC66:Sostenuto Pedal"},
                                                     {67, "CC67:Soft Pedal"},   {91, "CC91:FX 1 Depth"},
                                                     {92, "CC92:FX 2 Depth"},   {93, "CC93:FX 3 Depth"},
                                                     {94, "CC94:FX 4 Depth"},   {95, "CC95:FX 5 Depth"},
                                                     {127, "No Assign"}};
        for (const auto& [c, name] : named)
            cc[size_t(c)] = name;
    }

    // Maps a program row to its value list, several rows sharing one list. Null means that the row
    // has no named values, and callers must test for it.
    const List* forRow(int index) const {
        switch (index) {
        case 1:
        case 5:
        case 9:
        case 13:
            return &vcoWave;
        case 2:
        case 6:
        case 10:
        case 14:
        case 18:
            return &semitone;
        case 19:
        case 36:
        case 40:
        case 45:
        case 46:
        case 51:
        case 52:
        case 57:
        case 59:
        case 62:
        case 63:
            return &onOff;
        case 20:
            return &pwmSource;
        case 37:
            return &modType;
        case 38:
            return &modMode;
        case 41:
            return &fmSource;
        case 43:
        case 49:
            return &mgWave;
        case 47:
        case 53:
            return &baseNote;
        case 48:
        case 54:
            return &mgTimes;
        case 56:
            return &trigger;
        case 58:
            return &keyAssign;
        case 60:
            return &arpRange;
        case 61:
            return &arpMode;
        case 93:
        case 95:
            return &panpot;
        default:
            break;
        }
        if (index >= 64 && index <= 71)
            return &patchSource;
        if (index >= 72 && index <= 79)
            return &patchDest;
        return nullptr;
    }
};

const Lists& lists() {
    // Built once, even if several threads arrive together, and constant afterwards. The character
    // pointers that ProgValueName hands out therefore stay valid until the program exits.
    static const Lists l;
    return l;
}

// The sign is kept apart from the padded magnitude so that it stays in the first column: 3.5 with
// "%5.1f" gives "+  3.5". Zero counts as positive.
std::string sign(float v) {
    return v < 0.0f ? "-" : "+";
}

} // namespace

const char* CSR4Strings::ProgValueName(int index, int i) {
    const List* list = lists().forRow(index);
    // An entry number outside the list gives null too, just like a row without a list.
    if (!list || i < 0 || i >= int(list->size()))
        return nullptr;
    return (*list)[size_t(i)].c_str();
}

int CSR4Strings::ProgValueCount(int index) {
    const List* list = lists().forRow(index);
    return list ? int(list->size()) : 0;
}

std::string CSR4Strings::CCLongName(int controller) {
    // Any number outside 0 to 127 reads entry 127, "No Assign".
    return lists().cc[size_t(controller < 0 || controller > 127 ? 127 : controller)];
}

std::string CSR4Strings::ProgParameterDisplay(int index, float x, const int ccOfMidiSource[4]) {
    const tagSR4ParamDesc* d = CSR4Params::GetParamDesc(kKindProgram, index);
    if (!d)
        return {};
    const float v = CParameter::Convert(x, d->min, d->max);
    switch (d->displayType) {
    case 6:
        // This type is shown on a scale of 0 to 150, whatever range the row's description gives.
        return format("%0.1f", CParameter::Convert(x, 0.0f, 150.0f));
    case 10:
        return sign(v) + format("%4.2f", std::fabs(v));
    case 11:
        return sign(v) + format("%5.1f", std::fabs(v));
    case 12: {
        const int n = CParameter::QuantizeToInt(x, d->numValues, int(d->min));
        return (n < 0 ? "-" : "+") + format("%2d", std::abs(n));
    }
    case 20:
        return sign(v) + format("%5.2f", std::fabs(v));
    case 29:
        return format("%3d", CParameter::QuantizeToInt(x, d->numValues, int(d->min)));
    case 30:
        return format("%2d", shownInt(v));
    default:
        break;
    }
    const List* list = lists().forRow(index);
    if (list) {
        // The list's size, not numValues, sets the number of steps, and the offset 0 makes the
        // result an entry number. The lookups below use it without a further check, so it has to
        // stay below the size.
        const int i = CParameter::QuantizeToInt(x, int(list->size()), 0);
        if (index >= 64 && index <= 71 && ccOfMidiSource) {
            // The MIDI sources show the controller assigned to them.
            if (i >= 10 && i <= 13)
                return CCLongName(ccOfMidiSource[i - 10] < 0 ? 127 : (ccOfMidiSource[i - 10] & 0x7F));
            static const std::pair<int, const char*> products[] = {
                {24, "VCF EG (+) * "},  {38, "VCF EG (+-) * "}, {52, "VCA EG (+) * "},
                {66, "VCA EG (+-) * "}, {80, "MG 1 (+) * "},    {98, "MG 1 (+-) * "},
                {116, "MG 2 (+) * "},   {134, "MG 2 (+-) * "},  {152, "Noise * "}};
            for (const auto& [first, prefix] : products) {
                // Each table row covers the four MIDI products from its first entry on. Entry 25
                // falls under 24, so it takes source 1; with controller 7 assigned there the text
                // is "VCF EG (+) * CC 7:Volume". Without an assignment array the list's own "MIDI
                // 2" wording is shown.
                if (i >= first && i < first + 4) {
                    const int cc = ccOfMidiSource[i - first];
                    return prefix + CCLongName(cc < 0 ? 127 : (cc & 0x7F));
                }
            }
        }
        return (*list)[size_t(i)];
    }
    // A row with neither format nor list counts as continuous when it has no steps and shows two
    // decimals; a stepped one gives empty text.
    if (d->numValues == 0)
        return format("%0.2f", v);
    return {};
}

} // namespace SR4
