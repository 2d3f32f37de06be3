/*
 * Turns a control's value of 0 to 1 into its tooltip text, choosing a formatter by the control's
 * index: a name table, a signed or plain integer, or Off and On. The effect's names and the
 * captions of its two knobs come from the Cadrix provider.
 */
#include "IsmerTooltipProvider.h"

#include "CadrixTooltipProvider.h"
#include "plugin/BinaryParameterFormatter.h"
#include "plugin/IntegerParameterFormatter.h"
#include "plugin/TableParameterFormatter.h"

namespace {

using velmar::sorvik::BinaryParameterFormatter;
using velmar::sorvik::IntegerParameterFormatter;
using velmar::sorvik::TableParameterFormatter;

const char* const kWaves[] = {"Sine", "Triangle", "Square"};
const char* const kModTypes[] = {"Triangle", "Saw", "Square", "Noise"};

} // namespace

std::string IsmerTooltipProvider::getCaption(unsigned long index) {
    return CadrixTooltipProvider::editKnobCaption(*this, index, kEffectType);
}

std::string IsmerTooltipProvider::getTooltip(unsigned long index) {
    const float value = getParameter(index);
    switch (index) {
    case 0:
        // The three names share the range evenly, so 0.5 reads "Triangle" and 1 reads "Square";
        // the count has to match the table's length.
        return TableParameterFormatter(kWaves, 3).FormatValue(value);
    case 5:
    case 12:
    case 18:
    case 25:
        // Bipolar controls: 0 reads "-63" and 1 reads "+63".
        return IntegerParameterFormatter(-63, 63, 1).FormatValue(value);
    case 11:
    case 27:
    case 28:
    case 29:
    case 30:
        return BinaryParameterFormatter("Off", "On").FormatValue(value);
    case 22:
        return TableParameterFormatter(kModTypes, 4).FormatValue(value);
    case kEffectType:
        return CadrixTooltipProvider::effectName(value);
    default:
        // Takes the remaining part knobs and both effect edits.
        return IntegerParameterFormatter(0, 127, 1).FormatValue(value);
    }
}
