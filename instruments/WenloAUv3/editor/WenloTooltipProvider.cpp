#include "WenloTooltipProvider.h"

#include "WenloHarmonicsFormatter.h"
#include "plugin/TooltipTexts.h"

namespace {

using namespace velmar::sorvik::tooltip;

const char* const kWaves[] = {"Sine", "Triangle", "Saw", "Square", "Pulse"};
// The MG 1 tempo divisions the MG clock reaches (base notes 1/1 .. 1/32 times 1..16), one
// per step of the division knob's macro parameter.
const char* const kDivisions[] = {"1/32", "1/24", "1/16", "1/12", "1/8", "1/6",
                                  "3/16", "1/4",  "5/16", "1/2",  "1/1"};

} // namespace

std::string WenloTooltipProvider::getTooltip(unsigned long index)
{
    const float v = getParameter(index);
    switch (index) {
    case 1:
    case 7: return tableText(kWaves, v);
    case 2:
    case 8: return integerText(-24, 24, v);
    case 3:
    case 9: return velmar::sorvik::WenloHarmonicsFormatter().FormatValue(v);
    case 12: return floatText(0, 10, 100, v);
    case 14: return floatText(-5, 5, 20, v);
    case 15: return floatText(-1, 1, 20, v);
    case 25: return tableText(kDivisions, v);
    case 29: return floatText(-2, 2, 100, v);
    case 30: return offOnText(v);
    default: return integerText(0, 127, v);
    }
}
