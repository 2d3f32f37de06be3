#include "NorrowTooltipProvider.h"

#include "NorrowFormatters.h"
#include "effects/SXCadrixFxLibrary.h"
#include "plugin/BinaryParameterFormatter.h"
#include "plugin/CParameter.h"
#include "plugin/FloatParameterFormatter.h"
#include "plugin/IntegerParameterFormatter.h"
#include "plugin/TableParameterFormatter.h"

namespace {

constexpr unsigned long kPartSlots = 9, kParts = 16, kEffectType = 144;
const char* const kGroups[] = {"Off", "A", "B"};

} // namespace

std::string NorrowTooltipProvider::getCaption(unsigned long index) {
    using namespace velmar::sorvik;
    if (index != kEffectType + 1 && index != kEffectType + 2)
        return SorvikTooltipProvider::getCaption(index);
    const auto type = static_cast<unsigned long>(
        CParameter::QuantizeToInt(getParameter(kEffectType), SXCadrixFxLibrary::numEffects(), 0));
    const std::string name = SXCadrixFxLibrary::getEffectParameterName(type, index - kEffectType - 1);
    return name.empty() ? "----" : name;
}

std::string NorrowTooltipProvider::getTooltip(unsigned long index) {
    using namespace velmar::sorvik;
    const float v = getParameter(index);
    if (index == kEffectType)
        return SXCadrixFxLibrary::getEffectName(
            static_cast<unsigned long>(CParameter::QuantizeToInt(v, SXCadrixFxLibrary::numEffects(), 0)));
    if (index < kPartSlots * kParts) {
        switch (index % kPartSlots) {
        case 1: {
            FloatParameterFormatter start;
            start.maxNumerator = 100;
            start.resolutionDenominator = 10;
            return start.FormatValue(v);
        }
        case 2:
            return NorrowHoldFormatter().FormatValue(v);
        case 3:
            return NorrowDecayFormatter().FormatValue(v);
        case 4:
            return IntegerParameterFormatter(-2400, 2400, 1).FormatValue(v);
        case 6:
            return IntegerParameterFormatter(-63, 63, 1).FormatValue(v);
        case 7:
            return TableParameterFormatter(kGroups, 3).FormatValue(v);
        case 8:
            return BinaryParameterFormatter("Off", "On").FormatValue(v);
        default:
            break;
        }
    }
    return IntegerParameterFormatter(0, 127, 1).FormatValue(v);
}
