/*
 * Turns a parameter's current value into display text: the effect type is tested first, then the
 * slot within a pad's block of twelve picks a formatter, and a plain integer from 0 to 127 is the
 * fallback.
 */
#include "ZentorTooltipProvider.h"

#include "NorrowFormatters.h"
#include "plugin/BinaryParameterFormatter.h"
#include "plugin/IntegerParameterFormatter.h"
#include "plugin/TableParameterFormatter.h"

namespace {

constexpr unsigned long kPadSlots = 12, kPads = 12, kEffectType = 144;
const char* const kRates[] = {"1/1",  "1/2",  "1/2T",  "1/4",  "1/4T",  "1/8",
                              "1/8T", "1/16", "1/16T", "1/32", "1/32T", "1/64"};
const char* const kTriggers[] = {"Gate", "One Shot"};

} // namespace

std::string ZentorTooltipProvider::getTooltip(unsigned long index) {
    using namespace velmar::sorvik;
    const float v = getParameter(index);
    if (index == kEffectType)
        return padEffectTypeTooltip(v);
    if (index < kPadSlots * kPads) {
        // Index 41 is 3 * 12 + 5, so slot 5 of pad 3, which goes to the default case.
        switch (index % kPadSlots) {
        case 9:
            return TableParameterFormatter(kRates, 12).FormatValue(v);
        case 10:
            return TableParameterFormatter(kTriggers, 2).FormatValue(v);
        case 11:
            return BinaryParameterFormatter("Off", "On").FormatValue(v);
        default: {
            std::string text = padRowTooltip(index % kPadSlots, v);
            if (!text.empty())
                return text;
            // No row text: leave the switch for the integer.
            break;
        }
        }
    }
    return IntegerParameterFormatter(0, 127, 1).FormatValue(v);
}
