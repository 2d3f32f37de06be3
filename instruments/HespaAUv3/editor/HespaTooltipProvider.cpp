/*
 * Turns a macro parameter's stored value into the text shown for it. The index picks the kind of
 * text: a name from a table, an on/off word, a decimal number or a whole number. The text helpers
 * and the stored values come from the base class side, so a new parameter needs little more than a
 * case here.
 */
#include "HespaTooltipProvider.h"

#include "plugin/TooltipTexts.h"

namespace {

using namespace velmar::sorvik::tooltip;

const char* const kOsc1Waves[] = {"Triangle", "Saw", "Square/Pulse"};
const char* const kOsc2Waves[] = {"Triangle", "Saw", "Square"};
const char* const kOctaves[] = {"32'", "16'", "8'", "4'"};
const char* const kMgWaves[] = {"Triangle", "Saw", "Square", "Sample&Hold"};
// The value picks an entry by its position: 0 gives 8/1 and 1 gives 1/32. Reordering the list
// changes what stored values read as.
const char* const kSyncedRates[] = {"8/1", "4/1",  "2/1", "1/1",  "1/2",  "1/3",  "1/4",
                                    "1/6", "3/16", "1/8", "1/12", "1/16", "1/24", "1/32"};

} // namespace

std::string HespaTooltipProvider::getTooltip(unsigned long index)
{
    const float x = getParameter(index);
    switch (index) {
    case 0: return tableText(kOsc1Waves, x);
    case 3: return tableText(kOsc2Waves, x);
    case 2:
    case 5: return tableText(kOctaves, x);
    case 4: return integerText(-100, 100, x);
    case 23:
    case 29: return tableText(kMgWaves, x);
    // The tempo switch lies two places after its rate, 26 for 24 and 32 for 30, and counts as on
    // from 0.5.
    case 24:
    case 30:
        // Note values while the MG's tempo switch is on, a plain rate otherwise.
        return getParameter(index + 2) >= 0.5f ? tableText(kSyncedRates, x) : floatText(0, 10, 100, x);
    case 22:
    case 28:
    case 34: return floatText(-5, 5, 100, x);
    case 39: return floatText(-2, 2, 100, x);
    case 7:
    case 25:
    case 26:
    case 31:
    case 32:
    case 40: return offOnText(x);
    case 1:
    case 6:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 35:
    case 36:
    case 37:
    case 38: return floatText(0, 10, 100, x);
    // An index without a case reads as 0..127, so 0.5 shows 64.
    default: return integerText(0, 127, x);
    }
}
