/*
 * Turns the stored value of a macro parameter into display text: the index picks a name table, a
 * number range or the on/off wording, and the shared tooltip helpers format it.
 */
#include "RilletTooltipProvider.h"

#include "plugin/TooltipTexts.h"

namespace {
using namespace velmar::sorvik::tooltip;
// Entries follow the picture order of the waveform toggles.
const char* const kWaves[] = {"Triangle", "Saw", "Square"};
const char* const kWaves2[] = {"Triangle", "Saw", "Square", "Pulse"};
const char* const kWobbleShapes[] = {"Triangle", "DownSaw", "UpSaw", "Square"};
const char* const kWobbleRates[] = {"1/2", "1/4", "1/8", "1/16", "1/3", "1/6", "1/12", "1/24"};
} // namespace

std::string RilletTooltipProvider::getTooltip(unsigned long index)
{
    const float v = getParameter(index);
    switch (index) {
    case 0: return tableText(kWaves, v);
    case 3: return integerText(-12, 12, v);
    case 6: return tableText(kWaves2, v);
    case 7: return floatText(-5, 5, 100, v);
    case 8:
    case 9: return floatText(0, 10, 100, v);
    case 11: return tableText(kWobbleShapes, v);
    case 13: return tableText(kWobbleRates, v);
    case 16: return floatText(-2, 2, 100, v);
    case 17: return offOnText(v);
    // Every other index, even one with no control, reads as 0 to 127, so a value of 1 gives "127".
    default: return integerText(0, 127, v);
    }
}
