/*
 * Turns a control's stored value into the text and caption of its tooltip, taking effect names and
 * knob captions from the Cadrix provider.
 */
#include "EltrumTooltipProvider.h"

#include "CadrixTooltipProvider.h"
#include "effects/SXCadrixFxLibrary.h"
#include "plugin/BinaryParameterFormatter.h"
#include "plugin/CParameter.h"
#include "plugin/IntegerParameterFormatter.h"

using velmar::sorvik::BinaryParameterFormatter;
using velmar::sorvik::IntegerParameterFormatter;

std::string EltrumTooltipProvider::getCaption(unsigned long index) {
    return CadrixTooltipProvider::editKnobCaption(*this, index, kEffectType);
}

std::string EltrumTooltipProvider::getTooltip(unsigned long index) {
    const float value = getParameter(index);
    // The remainder picks the control within its lane: index 26 is 3 x 8 + 2 and reads from -63 to
    // +63. Offsets 0, 1 and 5, like indexes above 32, end at the plain 0 to 127 text.
    if (index < kLanes * kLaneStride) {
        switch (index % kLaneStride) {
        case 2:
            return IntegerParameterFormatter(-63, 63, 1).FormatValue(value);
        case 3:
            return IntegerParameterFormatter(-24, 24, 1).FormatValue(value);
        case 4:
            return BinaryParameterFormatter("Oneshot", "Gate").FormatValue(value);
        case 6:
        case 7:
            return BinaryParameterFormatter("Off", "On").FormatValue(value);
        default:
            break;
        }
    } else if (index == kEffectType) {
        return CadrixTooltipProvider::effectName(value);
    }
    return IntegerParameterFormatter(0, 127, 1).FormatValue(value);
}
