/*
 * Turns a macro parameter's current value into text, choosing format and range by index; an index
 * without its own case shows as an integer with range 0 to 127.
 */
#include "PendroTooltipProvider.h"

#include "plugin/TooltipTexts.h"

using namespace velmar::sorvik::tooltip;

std::string PendroTooltipProvider::getTooltip(unsigned long index)
{
    const float v = getParameter(index);
    switch (index) {
    case 5: return integerText(0, 1000, v);
    case 6: return floatText(-5, 5, 20, v);
    case 10: return floatText(-2, 2, 100, v);
    case 11: return offOnText(v);
    default: return integerText(0, 127, v);
    }
}
