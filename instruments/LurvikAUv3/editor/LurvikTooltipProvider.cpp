/*
 * Turns a macro parameter's stored value into display text, the index choosing a name table, a
 * scaled number, on/off or, by default, a whole number up to 127.
 */
#include "LurvikTooltipProvider.h"

#include "plugin/TooltipTexts.h"

namespace {
using namespace velmar::sorvik::tooltip;
// Names run in value order: 0 reads Triangle, 0.5 Saw and 1 Square.
const char* const kWaves[] = {"Triangle", "Saw", "Square"};
const char* const kFilters[] = {"LPF12", "LPF24", "BPF", "HPF"};
} // namespace

std::string LurvikTooltipProvider::getTooltip(unsigned long index)
{
    const float v = getParameter(index);
    switch (index) {
    case 0: return tableText(kWaves, v);
    case 5: return tableText(kFilters, v);
    case 6: return floatText(0, 10, 100, v);
    case 17: return floatText(-2, 2, 100, v);
    case 18: return offOnText(v);
    default: return integerText(0, 127, v);
    }
}
