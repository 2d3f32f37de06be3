/*
 * Picks the value text in steps: the effect type's name, then the pad row's text, then a plain 0
 * to 127 number. The captions of the two effect edits depend on the effect type stored at that
 * moment.
 */
#include "NorrowTooltipProvider.h"

#include "NorrowFormatters.h"
#include "effects/SXCadrixFxLibrary.h"
#include "plugin/CParameter.h"
#include "plugin/IntegerParameterFormatter.h"

namespace {

constexpr unsigned long kPartSlots = 9, kParts = 16, kEffectType = 144;

} // namespace

std::string NorrowTooltipProvider::getCaption(unsigned long index) {
    using namespace velmar::sorvik;
    if (index != kEffectType + 1 && index != kEffectType + 2)
        return SorvikTooltipProvider::getCaption(index);
    // The stored value is normalised, so it becomes a type number first; index 146 then asks for
    // that type's parameter 1.
    const auto type = static_cast<unsigned long>(
        CParameter::QuantizeToInt(getParameter(kEffectType), SXCadrixFxLibrary::numEffects(), 0));
    const std::string name = SXCadrixFxLibrary::getEffectParameterName(type, index - kEffectType - 1);
    return name.empty() ? "----" : name;
}

std::string NorrowTooltipProvider::getTooltip(unsigned long index) {
    using namespace velmar::sorvik;
    const float v = getParameter(index);
    if (index == kEffectType)
        return padEffectTypeTooltip(v);
    if (index < kPartSlots * kParts) {
        // Places 0 and 5 give an empty text and fall through to the number.
        std::string text = padRowTooltip(index % kPartSlots, v);
        if (!text.empty())
            return text;
    }
    return IntegerParameterFormatter(0, 127, 1).FormatValue(v);
}
