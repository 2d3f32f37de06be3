#include "ZentorTooltipProvider.h"

#include "NorrowFormatters.h"
#include "effects/SXCadrixFxLibrary.h"
#include "plugin/BinaryParameterFormatter.h"
#include "plugin/CParameter.h"
#include "plugin/FloatParameterFormatter.h"
#include "plugin/IntegerParameterFormatter.h"
#include "plugin/TableParameterFormatter.h"

namespace {

constexpr unsigned long kPadSlots = 12, kPads = 12, kEffectType = 144;
const char* const kGroups[] = {"Off", "A", "B"};
const char* const kRates[] = {"1/1",  "1/2",  "1/2T",  "1/4",  "1/4T",  "1/8",
                              "1/8T", "1/16", "1/16T", "1/32", "1/32T", "1/64"};
const char* const kTriggers[] = {"Gate", "One Shot"};

} // namespace

std::string ZentorTooltipProvider::getTooltip(unsigned long index) {
    using namespace velmar::sorvik;
    const float v = getParameter(index);
    if (index == kEffectType)
        return SXCadrixFxLibrary::getEffectName(
            static_cast<unsigned long>(CParameter::QuantizeToInt(v, SXCadrixFxLibrary::numEffects(), 0)));
    if (index < kPadSlots * kPads) {
        switch (index % kPadSlots) {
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
        case 11:
            return BinaryParameterFormatter("Off", "On").FormatValue(v);
        case 9:
            return TableParameterFormatter(kRates, 12).FormatValue(v);
        case 10:
            return TableParameterFormatter(kTriggers, 2).FormatValue(v);
        default:
            break;
        }
    }
    return IntegerParameterFormatter(0, 127, 1).FormatValue(v);
}
