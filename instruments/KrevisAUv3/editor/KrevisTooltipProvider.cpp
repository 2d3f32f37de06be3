/*
 * Turns a parameter's current value into text through one switch on its index.
 */
#include "KrevisTooltipProvider.h"

#include "SXKrevisFxLibrary.h"
#include "plugin/CParameter.h"
#include "plugin/TooltipTexts.h"

using namespace velmar::sorvik::tooltip;

namespace {
// Indexed by step: value 0 reads "Clean", 1 reads "Gold".
const char* const kAmpTypes[] = {"Clean", "Studio", "Jazz", "Valve", "Classic", "Gold"};
} // namespace

std::string KrevisTooltipProvider::getTooltip(unsigned long index) {
    const float v = getParameter(index);
    switch (index) {
    case 1:
        return tableText(kAmpTypes, v);
    case 2:
    case 3:
    case 4:
    case 5:
        return integerText(0, 100, v);
    case 9:
    case 13:
        // The 0..1 value becomes one of 19 list indices, so 1.0 gives 18, "Hall Reverb".
        return SXKrevisFxLibrary::GetEffectName(
            CParameter::QuantizeToInt(v, SXKrevisFxLibrary::GetNumberOfEffects(), 0));
    case 10:
    case 14:
        return binaryText("Pre", "Post", v);
    case 40:
        return floatText(-2, 2, 100, v);
    case 41:
        return offOnText(v);
    default:
        return integerText(0, 127, v);
    }
}
