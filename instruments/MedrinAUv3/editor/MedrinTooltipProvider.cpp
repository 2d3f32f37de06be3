/*
 * Turns a stored parameter value into the text shown for it. getTooltip reads the value by index
 * and picks a range or a name table for that index; the small helpers build a plugin formatter for
 * the call and return its text. Slice parameters are handled first, by their position within a
 * group of seven, and the remaining indices go through a second switch. The LFO rate is the one
 * text that also depends on another parameter's value.
 */
#include "MedrinTooltipProvider.h"

#include "plugin/BinaryParameterFormatter.h"
#include "plugin/IntegerParameterFormatter.h"
#include "plugin/TableParameterFormatter.h"

namespace {

using velmar::sorvik::BinaryParameterFormatter;
using velmar::sorvik::IntegerParameterFormatter;
using velmar::sorvik::TableParameterFormatter;

const char* const kFilterModes[] = {"Notch", "HP12", "BP12", "LP12", "LP24"};
const char* const kLfoWaveforms[] = {"Triangle", "Ramp Up", "Ramp Down", "Square", "Random 1", "Random 2"};
const char* const kLfoDestinations[] = {"Osc", "Filter", "Pan"};
const char* const kNextLoopTriggers[] = {"1/16", "Beat", "Bar"};
const char* const kAlternateGroups[] = {"Off", "1", "2", "3", "4"};
// The same sixteen steps in the same order as syncedRateNames; only the first three are spelled
// differently, such as 16/4 here for 4/1 there.
const char* const kSyncedRates[] = {"16/4", "12/4", "8/4", "7/4", "6/4", "5/4", "4/4",  "3/4",
                                    "2/4",  "3/8",  "1/4", "3/16", "1/8", "1/8T", "1/16", "1/32"};

template <size_t N> std::string tableText(const char* const (&table)[N], float value) {
    return TableParameterFormatter(table, int(N)).FormatValue(value);
}

std::string integerText(int min, int max, float value) {
    return IntegerParameterFormatter(min, max, 1).FormatValue(value);
}

std::string switchText(float value) { return BinaryParameterFormatter("Off", "On").FormatValue(value); }

} // namespace

const std::vector<std::string>& MedrinTooltipProvider::syncedRateNames() {
    static const std::vector<std::string> names = {"4/1", "3/1", "2/1", "7/4", "6/4",  "5/4",  "4/4",  "3/4",
                                                   "2/4", "3/8", "1/4", "3/16", "1/8", "1/8T", "1/16", "1/32"};
    return names;
}

std::string MedrinTooltipProvider::getTooltip(unsigned long index) {
    const float value = getParameter(index);
    if (index >= kFirstSliceParameter && index <= kLastSliceParameter) {
        // Index 83 is 15 past the first slice parameter, remainder 1, so it reads as -64 to 63.
        // The range ends at remainder 6, which makes 92 whole groups. Every case returns, so a
        // slice index does not reach the second switch.
        switch ((index - kFirstSliceParameter) % 7) {
        case 0: return integerText(-50, 50, value);
        case 1:
        case 5: return integerText(-64, 63, value);
        case 4: return switchText(value);
        case 6: return tableText(kAlternateGroups, value);
        default: return integerText(0, 127, value);
        }
    }
    switch (index) {
    case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 55:
        return integerText(-12, 12, value);
    case 24: case 28: case 29: case 30: case 31: case 32: case 33:
        return integerText(-64, 63, value);
    case 25: return integerText(-4, 4, value);
    case 26: return integerText(-50, 50, value);
    case 36: case 43: case 712: return switchText(value);
    case 37: return tableText(kFilterModes, value);
    case 44: return tableText(kLfoWaveforms, value);
    case 45:
        // The switch is read at each call, so the same stored rate changes its text when sync is
        // toggled.
        return getParameter(kLfoSync) >= 0.5f ? tableText(kSyncedRates, value) : integerText(0, 127, value);
    case 47: return tableText(kLfoDestinations, value);
    case 53: return integerText(0, 24, value);
    case 54: return integerText(1, 16, value);
    case 57: return tableText(kNextLoopTriggers, value);
    case 58: return integerText(1, 8, value);
    default: return integerText(0, 127, value);
    }
}
