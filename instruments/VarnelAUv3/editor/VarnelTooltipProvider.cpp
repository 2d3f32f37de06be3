/*
 * Turns a parameter's value between 0 and 1 into the text shown for it, choosing by index between
 * word tables, scaled numbers and switch words. Parameters without a case of their own read as 0
 * to 127.
 */
#include "VarnelTooltipProvider.h"

#include "plugin/TooltipTexts.h"

namespace {
using namespace velmar::sorvik::tooltip;
// Entry order is meaning here: the lowest value gives the first word and 1 gives the last.
const char* const kWaves[] = {"Triangle", "Saw", "Square", "Pulse"};
const char* const kMgWaves[] = {"Triangle", "DownSaw", "UpSaw", "Square", "Sample&Hold"};
const char* const kSyncedRates[] = {"1/1", "1/2", "1/3", "1/4", "1/6", "3/16", "1/8", "1/12", "1/16", "1/32"};
const char* const kDivisions[] = {"1/64", "1/32", "1/24", "1/16", "1/8", "1/6", "3/16",
                                  "1/4",  "1/3",  "3/8",  "1/2",  "3/4", "1/1"};
} // namespace

std::string VarnelTooltipProvider::getTooltip(unsigned long index)
{
    // Only the panel's parameters have texts here; the others keep their own display text.
    if (index >= kPanelParameters)
        return {};
    const float v = getParameter(index);
    switch (index) {
    case 1: return floatText(-2, 2, 100, v);
    case 3: return integerText(-24, 24, v) + ".0";
    case 4: return tableText(kWaves, v);
    case 5: return floatText(0, 12, 100, v);
    case 8: return binaryText("LFO", "EG", v);
    case 11: return tableText(kMgWaves, v);
    // The rate depends on a second parameter: with switch 14 at 0.5 or more it is a note division,
    // otherwise a number from 0 to 10.
    case 12: return getParameter(14) >= 0.5f ? tableText(kSyncedRates, v) : floatText(0, 10, 100, v);
    case 13:
    case 14:
    case 24:
    case 27: return offOnText(v);
    case 15: return floatText(0, 10, 100, v);
    case 19: return floatText(-1, 1, 100, v);
    case 25: return tableText(kDivisions, v);
    default: return integerText(0, 127, v);
    }
}
