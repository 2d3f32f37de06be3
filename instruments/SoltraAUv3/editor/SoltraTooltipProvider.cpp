/*
 * Turns a macro value of 0..1 into the text the panel shows for it. getTooltip picks a range or a
 * table of names by macro index, and entry i of a table with n entries belongs to value i/(n-1).
 * Values have to be stored with setParameter first, neighbours included: macro 25 reads as a note
 * value or as a number depending on macro 27.
 */
#include "SoltraTooltipProvider.h"

#include <cmath>

#include "plugin/TooltipTexts.h"

namespace {

using namespace velmar::sorvik::tooltip;

const char* const kWaves[] = {"Triangle", "Saw", "Pulse"};
const char* const kMgWaves[] = {"Triangle", "Saw", "Rect", "Sample&Hold"};
const char* const kSyncedRates[] = {"8/1", "4/1",  "2/1", "1/1",  "1/2",  "1/3",  "1/4",
                                    "1/6", "3/16", "1/8", "1/12", "1/16", "1/24", "1/32"};
const char* const kDivisions[] = {"1/64", "1/32", "1/24", "1/16", "1/12", "1/8", "1/6",
                                  "3/16", "1/4",  "1/3",  "3/8",  "1/2",  "3/4", "1/1"};

} // namespace

std::string SoltraTooltipProvider::getTooltip(unsigned long index)
{
    const float v = getParameter(index);
    switch (index) {
    case 0:
    case 4: return tableText(kWaves, v);
    case 1:
    case 5: return integerText(-24, 24, v);
    case 2: return integerText(-63, 63, v);
    case 3: return floatText(-5, 5, 100, v);
    case 8: return floatText(0, 10, 100, v);
    case 10: return floatText(0, 5, 100, v);
    case 11: return floatText(0, 1, 100, v);
    case 22:
        // The controller centre (64 of 128) reads as no modulation.
        return std::fabs(v - 64.0f / 127.0f) < 0.001f ? "0.00" : floatText(-5, 5, 100, v);
    case 23: return integerText(1, 12, v);
    case 24: return tableText(kMgWaves, v);
    case 25: return getParameter(27) >= 0.5f ? tableText(kSyncedRates, v) : floatText(0, 10, 100, v);
    case 26:
    case 27:
    case 32:
    case 37: return offOnText(v);
    case 28:
    case 29:
    // One decimal is printed and a zero appended: 0.625 gives -10 + 0.625 x 20 = +2.5, shown as
    // +2.50.
    case 30: return floatText(-10, 10, 10, v) + "0";
    case 35: return tableText(kDivisions, v);
    default: return integerText(0, 127, v);
    }
}
