/*
 * Turns normalised parameter values into display text and into the integers they are exchanged as,
 * choosing the rule by the format number of a PARAM_DESC row. MakeParamDesc builds the rows,
 * Display picks one of the FloatToString formatters, and the two Convert functions go between
 * normalised values and integers. Both take their ranges from integerGrid except for formats they
 * treat themselves, so a change to a format usually has to be made in several switches. The
 * controller names come from one table built on first use.
 */
#include "synth/SynthParameterFormat.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "plugin/CParameter.h"

namespace velmar::sorvik::plugin::synth {

namespace {

// Longer text is cut to size - 1 characters. strncpy writes no terminator when it cuts, so the
// last byte is set by hand; size must be at least 1.
void copyText(char* to, size_t size, const char* from) {
    if (from == nullptr)
        from = "";
    std::strncpy(to, from, size - 1);
    to[size - 1] = '\0';
}

template <class... Args>
std::string format_(const char* format, Args... args) {
    // The first pass only measures, so the text has no length limit; the buffer has one more byte
    // for the terminator. A formatting error gives an empty string.
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length < 0)
        return {};
    std::vector<char> buffer(size_t(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), format, args...);
    return std::string(buffer.data(), size_t(length));
}

float displayValue(const PARAM_DESC& row, float v) { return CParameter::Convert(v, row.min, row.max); }

// Rounds instead of truncating, so a product that lands just under a whole number still gives the
// intended hundredth; a minimum of -2 gives -200.
int scaledMin(const PARAM_DESC& row) { return int(std::lround(row.min * 100.0f)); }

// The integer grid a row is edited on: `steps` values counted from `offset`; none for
// the formats that have rules of their own.
struct IntegerGrid {
    // Counts both ends of the range: 401 steps from -200 run to 200.
    int steps;
    int offset;
};

std::optional<IntegerGrid> integerGrid(const PARAM_DESC& row) {
    switch (row.format) {
    case 2:
    case 15:
    case 21:
    case 28:
    case 29:
    case 30:
        return IntegerGrid{row.count, int(row.min)};
    case 24:
        return IntegerGrid{row.count, 0};
    case 5:
    case 10:
    case 17:
    case 19:
        return IntegerGrid{1001, 0};
    case 6:
        return IntegerGrid{401, scaledMin(row)};
    case 7:
        return IntegerGrid{2401, 0};
    case 8:
        return IntegerGrid{1281, 0};
    case 9:
        return IntegerGrid{1001, scaledMin(row)};
    case 11:
        return IntegerGrid{2001, 0};
    case 12:
        return IntegerGrid{1201, 0};
    case 20:
        return IntegerGrid{2001, scaledMin(row)};
    case 31:
        return IntegerGrid{1501, 0};
    case 32: // continuous semitones, exchanged in hundredths from the minimum
        return IntegerGrid{4801, 0};
    default:
        return std::nullopt;
    }
}

// Zero counts as positive. Callers print the magnitude separately, so the minus sign does not
// appear twice.
const char* sign(double value) { return value >= 0.0 ? "+" : "-"; }

std::string signedFloat(const PARAM_DESC& row, float v, const char* plain, const char* fixedForm, bool fixed) {
    const double value = displayValue(row, v);
    return SynthParameterFormat::StringFormat(fixed ? fixedForm : plain, sign(value), std::fabs(value));
}

// Names of the controllers with a meaning of their own.
const char* controllerName(int controller) {
    switch (controller) {
    case 0: return "Bank Select";
    case 1: return "Modulation";
    case 2: return "Breath";
    case 4: return "Foot Ctrl";
    case 5: return "Porta Time";
    case 6: return "Data Entry";
    case 7: return "Volume";
    case 10: return "Pan";
    case 11: return "Expression";
    case 12: return "FX 1 Ctrl";
    case 13: return "FX 2 Ctrl";
    case 64: return "Damper Pedal";
    case 65: return "Porta Switch";
    case 66: return "Sostenuto Pedal";
    case 67: return "Soft Pedal";
    case 91: return "FX 1 Depth";
    case 92: return "FX 2 Depth";
    case 93: return "FX 3 Depth";
    case 94: return "FX 4 Depth";
    case 95: return "FX 5 Depth";
    default: return nullptr;
    }
}

struct CCLongStrings {
    std::array<std::string, 128> texts;
    std::array<const char*, 128> pointers{};
    CCLongStrings() {
        // Stops before 127, which means no assignment here. Controller 7 becomes "CC 7:Volume",
        // while 3 has no name and stays "CC 3".
        for (int cc = 0; cc < 127; ++cc) {
            std::string text = SynthParameterFormat::StringFormat("CC%2d", cc);
            if (const char* name = controllerName(cc))
                text += std::string(":") + name;
            texts[size_t(cc)] = text;
        }
        texts[127] = "No Assign";
        // The pointers are taken once every text is final, since changing a string can move its
        // characters. They point into this object, so a copy would still refer to the original's
        // strings.
        for (size_t i = 0; i < texts.size(); ++i)
            pointers[i] = texts[i].c_str();
    }
};

const CCLongStrings& ccLongStrings() {
    // Built on the first call and kept until the program ends, so the pointers handed out stay
    // valid and later calls format nothing.
    static const CCLongStrings strings;
    return strings;
}

// Source indexes that name a MIDI source: the start of each run of four and the text
// shown before the controller name.
struct MidiSourceRun {
    int first;
    const char* prefix;
};
// Each entry covers four successive indexes, one for each MIDI source: index 25 falls in the run
// from 24 and means the second source with the "VCF EG (+) * " prefix.
constexpr MidiSourceRun kMidiSourceRuns[] = {
    {10, ""},           {24, "VCF EG (+) * "},  {38, "VCF EG (+-) * "}, {52, "VCA EG (+) * "},
    {66, "VCA EG (+-) * "}, {80, "MG 1 (+) * "}, {98, "MG 1 (+-) * "},  {116, "MG 2 (+) * "},
    {134, "MG 2 (+-) * "}, {152, "Noise * "},
};
constexpr int kModulationSourceCount = 160;

} // namespace

// Copies the name, unit and default text into the row but keeps only the pointer to texts, so that
// table must outlive the row. Null or empty flags set nothing, and unknown letters are skipped.
PARAM_DESC MakeParamDesc(int format, const char* name, float min, float max, float def,
                         const char* const* texts, int count, const char* flags, const char* unit,
                         const char* defaultText) {
    PARAM_DESC row;
    row.format = format;
    copyText(row.name, sizeof(row.name), name);
    copyText(row.unit, sizeof(row.unit), unit);
    copyText(row.defaultText, sizeof(row.defaultText), defaultText);
    row.texts = texts;
    row.count = count;
    row.min = min;
    row.max = max;
    row.def = def;
    for (const char* f = flags; f != nullptr && *f != '\0'; ++f) {
        if (*f == 'A')
            row.automatable = 1;
        else if (*f == '+')
            row.flag2 = 1;
        else if (*f == 'C')
            row.compare = 1;
    }
    // The step is a fraction of the normalised range. Five texts give 1 / 4 = 0.25; a format 5 row
    // from 0 to 10 gives 0.01 / 10 = 0.001. The conditions also keep both divisors above zero.
    if (texts != nullptr && count > 1)
        row.step = 1.0f / float(count - 1);
    else if (max > min)
        row.step = (max - min <= 10.0f && format == 5 ? 0.01f : 1.0f) / (max - min);
    return row;
}

// The compiler does not check these patterns, so each must hold exactly the conversions its
// overload passes: one %d here, a floating-point one below, or %s followed by either.
std::string SynthParameterFormat::StringFormat(const char* format, int value) { return format_(format, value); }
std::string SynthParameterFormat::StringFormat(const char* format, double value) { return format_(format, value); }
std::string SynthParameterFormat::StringFormat(const char* format, const char* text, int value) {
    return format_(format, text, value);
}
std::string SynthParameterFormat::StringFormat(const char* format, const char* text, double value) {
    return format_(format, text, value);
}

const char* const* SynthParameterFormat::CCLongStrings() { return ccLongStrings().pointers.data(); }

const char* SynthParameterFormat::GetCCLongString(int controller) {
    // A negative number means unassigned and gives "No Assign". The mask below keeps larger
    // numbers inside the 128 entries.
    if (controller < 0)
        controller = 127;
    return ccLongStrings().pointers[size_t(controller & 127)];
}

std::string SynthParameterFormat::FloatToStringSignedFloat1Point2(const PARAM_DESC& row, float v, bool fixed) {
    // Four characters already hold one digit and two decimals, so the plain and fixed forms differ
    // only in name for magnitudes below 10.
    return signedFloat(row, v, "%s%4.2f", "%s%04.2f", fixed);
}

std::string SynthParameterFormat::FloatToStringSignedFloat2Point2(const PARAM_DESC& row, float v, bool fixed) {
    return signedFloat(row, v, "%s%5.2f", "%s%05.2f", fixed);
}

std::string SynthParameterFormat::FloatToStringSingedFloat3Point1(const PARAM_DESC& row, float v, bool fixed) {
    return signedFloat(row, v, "%s%5.1f", "%s%05.1f", fixed);
}

std::string SynthParameterFormat::FloatToStringSignedInt(const PARAM_DESC& row, float v, bool fixed) {
    // Quantised to the row's count of whole values from its minimum; -5 shows as "- 5", or "-05"
    // when fixed.
    const int value = CParameter::QuantizeToInt(v, row.count, int(row.min));
    return StringFormat(fixed ? "%s%02d" : "%s%2d", sign(value), std::abs(value));
}

std::string SynthParameterFormat::FloatToStringUnsignedInt3(const PARAM_DESC& row, float v, bool fixed) {
    return StringFormat(fixed ? "%03d" : "%3d", CParameter::QuantizeToInt(v, row.count, int(row.min)));
}

std::string SynthParameterFormat::FloatToStringUnsignedInt2(const PARAM_DESC& row, float v, bool fixed) {
    // The cast drops the fraction, so a converted value of 7.9 shows as 7.
    return StringFormat(fixed ? "%02d" : "%2d", int(displayValue(row, v)));
}

std::string SynthParameterFormat::FloatToStringUnsignedFloat2Point2(const PARAM_DESC& row, float v, bool fixed) {
    return StringFormat(fixed ? "%05.2f" : "%0.2f", double(displayValue(row, v)));
}

std::string SynthParameterFormat::FloatToStringKbdTrk(float v, bool fixed) {
    // Full scale is 150, so 0.5 shows as 75.0, or 075.0 when fixed.
    return StringFormat(fixed ? "%05.1f" : "%0.1f", double(v) * 150.0);
}

std::string SynthParameterFormat::FloatToStringTable(const PARAM_DESC& row, float v,
                                                     const MidiSourceAssignment& sources) {
    if (row.texts == nullptr || row.count < 1)
        return {};
    const int index = CParameter::QuantizeToInt(v, row.count, 0);
    // Format and count together identify the modulation source table. Its MIDI source entries
    // depend on the current assignment, so their text is put together here instead of read from
    // row.texts.
    if (row.format == 21 && row.count == kModulationSourceCount) {
        for (const MidiSourceRun& run : kMidiSourceRuns) {
            if (index >= run.first && index < run.first + 4)
                return std::string(run.prefix) + GetCCLongString(sources.controller[index - run.first]);
        }
    }
    // A table may have null entries; they show as empty text.
    const char* text = row.texts[index];
    return text != nullptr ? std::string(text) : std::string();
}

std::string SynthParameterFormat::Display(const PARAM_DESC& row, float v, const MidiSourceAssignment& sources) {
    switch (row.format) {
    case 2:
        return StringFormat("%d", CParameter::QuantizeToInt(v, row.count, 0));
    case 5:
    case 7:
    case 8:
    case 9:
        return FloatToStringUnsignedFloat2Point2(row, v, false);
    case 6:
    case 10:
        return FloatToStringSignedFloat1Point2(row, v, false);
    case 11:
        return FloatToStringSingedFloat3Point1(row, v, false);
    case 12:
        return FloatToStringSignedInt(row, v, false);
    case 15:
    case 17:
    case 18:
    case 19:
    case 21:
    case 24:
        return FloatToStringTable(row, v, sources);
    case 20:
    case 32:
        return FloatToStringSignedFloat2Point2(row, v, false);
    case 29:
        return FloatToStringUnsignedInt3(row, v, false);
    case 30:
        return FloatToStringUnsignedInt2(row, v, false);
    case 31:
        return FloatToStringKbdTrk(v, false);
    default:
        // For formats without a case, a text table comes first, then two decimals for a row with
        // no count. A row with a count but no texts shows nothing.
        if (row.texts != nullptr)
            return FloatToStringTable(row, v, sources);
        if (row.count == 0)
            return StringFormat("%0.2f", double(displayValue(row, v)));
        return {};
    }
}

int SynthParameterFormat::ConvertFloatToIntValue(const PARAM_DESC& row, float v) {
    switch (row.format) {
    case 16:
        // Truncates toward zero, which is why the reverse conversion adds a small amount to its
        // result.
        return int(displayValue(row, v) * 100.0f);
    case 18:
        return v >= 0.5f ? 1 : 0;
    default:
        break;
    }
    // Formats that have neither a case above nor a grid give 0, and the reverse conversion gives
    // 0.0.
    if (const auto grid = integerGrid(row))
        return CParameter::QuantizeToInt(v, grid->steps, grid->offset);
    return 0;
}

float SynthParameterFormat::ConvertIntToFloatValue(const PARAM_DESC& row, int value) {
    switch (row.format) {
    case 12: {
        // Snapped to whole semitones.
        const float fine = CParameter::RegulateFromInt(value, 1201, 0);
        // The 1201 incoming values span 48 semitones, 25 to each, so neighbouring integers can
        // return the same normalised value.
        return CParameter::RegulateFromInt(CParameter::QuantizeToInt(fine, 49, -24), 49, -24);
    }
    case 16: {
        // The added 0.0001 keeps a hundredth from falling just below its value and being truncated
        // to the one before; the clamp then holds the result within 0 to 1.
        const float v = CParameter::Regulate(float(value), row.min * 100.0f, row.max * 100.0f) + 0.0001f;
        return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    }
    case 18:
        return value != 0 ? 1.0f : 0.0f;
    case 19: {
        const float fine = CParameter::RegulateFromInt(value, 1001, 0);
        // Reduces the 1001 incoming values to 16 evenly spaced positions.
        return CParameter::RegulateFromInt(CParameter::QuantizeToInt(fine, 16, 0), 16, 0);
    }
    case 20:
        // The offset is fixed, so this mirrors ConvertFloatToIntValue for a row whose minimum is
        // -10, where scaledMin also gives -1000.
        return CParameter::RegulateFromInt(value, 2001, -1000);
    default:
        break;
    }
    if (const auto grid = integerGrid(row))
        return CParameter::RegulateFromInt(value, grid->steps, grid->offset);
    return 0.0f;
}

// Depends on the format number alone; a format that is not listed gets 1.
float SynthParameterFormat::StepFactor(int format) {
    switch (format) {
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
    case 20:
    case 31:
        return 0.01f;
    case 11:
        return 0.1f;
    default:
        return 1.0f;
    }
}

} // namespace velmar::sorvik::plugin::synth
