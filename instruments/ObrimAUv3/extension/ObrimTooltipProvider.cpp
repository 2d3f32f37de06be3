/*
 * Reads a parameter's normalised value and picks a formatter for it by index. The effect type, its
 * edits and the master are answered first; below them the remainder by 13 gives the slot, so the
 * sixteen parts share one switch. What no branch answers ends in the plain number at the bottom.
 */
#include "ObrimTooltipProvider.h"

#include "ObrimTimeFormatter.h"
#include "effects/SXCadrixFxLibrary.h"
#include "plugin/BinaryParameterFormatter.h"
#include "plugin/CParameter.h"
#include "plugin/FloatParameterFormatter.h"
#include "plugin/IntegerParameterFormatter.h"
#include "plugin/TableParameterFormatter.h"

namespace {

constexpr unsigned long kPartSlots = 13, kParts = 16, kEffectType = 208, kMaster = 211;
const char* const kGroups[] = {"Off", "A", "B"};
const char* const kRates[] = {"1/1",  "1/2",  "1/2T",  "1/4",  "1/4T",  "1/8",
                              "1/8T", "1/16", "1/16T", "1/32", "1/32T", "1/64"};

} // namespace

std::string ObrimTooltipProvider::getTooltip(unsigned long index) {
    using namespace velmar::sorvik;
    const float v = getParameter(index);
    if (index == kEffectType)
        return SXCadrixFxLibrary::getEffectName(
            static_cast<unsigned long>(CParameter::QuantizeToInt(v, SXCadrixFxLibrary::numEffects(), 0)));
    if (index > kEffectType && index <= kMaster)
        return IntegerParameterFormatter(0, 127, 1).FormatValue(v);
    if (index < kPartSlots * kParts) {
        // Index 56 is 13 x 4 + 4, the pitch of the fifth part, shown in the range -2400 to 2400.
        switch (index % kPartSlots) {
        case 1:
            return IntegerParameterFormatter(0, 100, 1).FormatValue(v) + "%";
        case 2:
        case 3:
            return ObrimTimeFormatter().FormatValue(v);
        case 4:
            return IntegerParameterFormatter(-2400, 2400, 1).FormatValue(v);
        case 5:
            return IntegerParameterFormatter(-63, 63, 1).FormatValue(v);
        case 6:
            return IntegerParameterFormatter(0, 127, 1).FormatValue(v);
        case 7:
            return BinaryParameterFormatter("Gate", "Oneshot").FormatValue(v);
        case 8:
        case 10:
        case 11:
            return BinaryParameterFormatter("Off", "On").FormatValue(v);
        case 9:
            // The count must match the table's length, and the table's order is that of the
            // parameter's steps.
            return TableParameterFormatter(kGroups, 3).FormatValue(v);
        case 12:
            return TableParameterFormatter(kRates, 12).FormatValue(v);
        // Slot 0 holds a sample identifier, which has no text of its own here.
        default:
            break;
        }
    }
    // The sample identifier slots and anything beyond the map: 0.00 to 10.00.
    FloatParameterFormatter number;
    number.maxNumerator = 10;
    number.resolutionDenominator = 100;
    return number.FormatValue(v);
}
