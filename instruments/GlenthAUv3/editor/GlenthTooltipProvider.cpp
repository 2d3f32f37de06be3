/*
 * Turns stored parameter values into texts and captions, choosing the format by macro index; a
 * value has to be set before its text is asked for.
 */
#include "GlenthTooltipProvider.h"

#include "effects/EffectCaptions.h"
#include "plugin/CParameter.h"
#include "plugin/TooltipTexts.h"

using namespace velmar::sorvik::tooltip;

namespace {
unsigned long effectType(float value)
{
    return static_cast<unsigned long>(CParameter::QuantizeToInt(value, SXCadrixFxLibrary::numEffects(), 0));
}
} // namespace

std::string GlenthTooltipProvider::getTooltip(unsigned long index)
{
    const float v = getParameter(index);
    switch (index) {
    case 6:
    case 9: return SXCadrixFxLibrary::getEffectName(effectType(v));
    // A value of 0.5 reads 0.00 and 1.0 reads +2.00.
    case 12: return floatText(-2, 2, 100, v);
    case 13: return offOnText(v);
    default: return integerText(0, 127, v);
    }
}

std::string GlenthTooltipProvider::getCaption(unsigned long index)
{
    switch (index) {
    // Index 8 asks for edit 1 of the type held in 6, index 10 for edit 0 of the type in 9.
    case 7:
    case 8: return effectEditCaption(effectType(getParameter(6)), index == 7 ? 0 : 1);
    case 10:
    case 11: return effectEditCaption(effectType(getParameter(9)), index == 10 ? 0 : 1);
    default: return {};
    }
}
