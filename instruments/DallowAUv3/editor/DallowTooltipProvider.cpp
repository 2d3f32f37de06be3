/*
 * Turns the stored value of a macro parameter into the text its tooltip shows, choosing the range
 * or the name list by index.
 */
#include "DallowTooltipProvider.h"

#include "effects/SXCadrixFxLibrary.h"
#include "plugin/CParameter.h"
#include "plugin/TooltipTexts.h"

namespace {
using namespace velmar::sorvik::tooltip;
const char* const kFilters[] = {"LPF", "HPF", "BPF"};
} // namespace

std::string DallowTooltipProvider::getTooltip(unsigned long index)
{
    const float v = getParameter(index);
    switch (index) {
    case 1:
    case 3:
    case 6:
    case 9: return integerText(-24, 24, v);
    case 4:
    case 7:
    case 10:
    case 20: return integerText(-100, 100, v);
    case 17: return tableText(kFilters, v);
    case 18:
    case 19: return integerText(0, 999, v);
    // The value is quantized to an effect number first, so 1.0 names the last effect, numEffects()
    // - 1.
    case 29: return SXCadrixFxLibrary::getEffectName(
        static_cast<unsigned long>(CParameter::QuantizeToInt(v, SXCadrixFxLibrary::numEffects(), 0)));
    case 33: return floatText(-2, 2, 100, v);
    case 34: return offOnText(v);
    // An index without a case, even one like 500, reads as 0 to 127.
    default: return integerText(0, 127, v);
    }
}
