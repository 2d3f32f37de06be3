/*
 * Turns a control's stored 0..1 value into tooltip text and names the two effect knobs after the
 * selected effect. getTooltip sorts lane controls by their offset within the lane and picks a
 * formatter for each kind, while the effect type gets its name from the effect library. getCaption
 * reads the type control again on each call, so the captions follow a change of effect without any
 * state kept here.
 */
#include "CadrixTooltipProvider.h"

#include "effects/SXCadrixFxLibrary.h"
#include "plugin/BinaryParameterFormatter.h"
#include "plugin/CParameter.h"
#include "plugin/IntegerParameterFormatter.h"
#include "plugin/TableParameterFormatter.h"

namespace {

using velmar::sorvik::BinaryParameterFormatter;
using velmar::sorvik::IntegerParameterFormatter;
using velmar::sorvik::TableParameterFormatter;

// The position is the value's step: 0 reads Off, 0.5 reads A and 1 reads B.
const char* const kGroups[] = {"Off", "A", "B"};

} // namespace

std::string CadrixTooltipProvider::getCaption(unsigned long index) {
    return editKnobCaption(*this, index, kEffectType);
}

std::string CadrixTooltipProvider::editKnobCaption(SorvikTooltipProvider& tips, unsigned long index,
                                                   unsigned long typeIndex) {
    // Turning other knobs away first keeps the unsigned subtraction below at 0 or 1: control 97
    // gives 97 - 96 - 1 = 0, control 98 gives 1.
    if (index != typeIndex + 1 && index != typeIndex + 2)
        return {};
    const int type = CParameter::Quantize(tips.getParameter(typeIndex), SXCadrixFxLibrary::numEffects(), 0);
    return effectParameterCaption(type, unsigned(index - typeIndex - 1));
}

std::string CadrixTooltipProvider::effectName(float typeValue) {
    return SXCadrixFxLibrary::getEffectName(
        unsigned(CParameter::QuantizeToInt(typeValue, SXCadrixFxLibrary::numEffects(), 0)));
}

std::string CadrixTooltipProvider::effectParameterCaption(int type, unsigned which) {
    const std::string caption = SXCadrixFxLibrary::getEffectParameterName(unsigned(type), which);
    return caption.empty() ? "----" : caption;
}

std::string CadrixTooltipProvider::effectParameterCaption(float typeValue, unsigned which) {
    return effectParameterCaption(CParameter::QuantizeToInt(typeValue, SXCadrixFxLibrary::numEffects(), 0), which);
}

std::string CadrixTooltipProvider::getTooltip(unsigned long index) {
    const float value = getParameter(index);
    // Index 19 is lane 1, offset 7, so it reads Oneshot or Gate. Offsets without a case leave the
    // switch and share the 0..127 text with the controls after the effect type.
    if (index < kLanes * kLaneStride) {
        switch (index % kLaneStride) {
        case 2:
            return IntegerParameterFormatter(-63, 63, 1).FormatValue(value);
        case 3:
        case 6:
        case 10:
            return BinaryParameterFormatter("Off", "On").FormatValue(value);
        case 4:
            return IntegerParameterFormatter(-24, 24, 1).FormatValue(value);
        case 5:
            return TableParameterFormatter(kGroups, 3).FormatValue(value);
        case 7:
            return BinaryParameterFormatter("Oneshot", "Gate").FormatValue(value);
        default:
            break;
        }
    } else if (index == kEffectType) {
        return effectName(value);
    }
    return IntegerParameterFormatter(0, 127, 1).FormatValue(value);
}
