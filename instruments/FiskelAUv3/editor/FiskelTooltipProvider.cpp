#include "FiskelTooltipProvider.h"

#include <cstdio>

#include "FiskelFxLibrary.h"
#include "plugin/BinaryParameterFormatter.h"
#include "plugin/CParameter.h"
#include "plugin/IntegerParameterFormatter.h"
#include "plugin/TableParameterFormatter.h"

namespace velmar::sorvik {

namespace {

std::string millisecondText(float ms) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f ms", double(ms));
    return buffer;
}

} // namespace

// Squaring twice gives the fourth power, so 0.5 reads 0.0625 x 200 = 12.5 ms.
std::string FiskelAttackFormatter::FormatValue(float value) const {
    const float squared = value * value;
    return millisecondText(squared * squared * 200.0f);
}

// Both branches give 400 ms at 0.5, so the text doesn't jump there; 0.25 reads 100 ms and 1 reads
// 5000 ms.
std::string FiskelDecayFormatter::FormatValue(float value) const {
    const float ms = value < 0.5f ? value * value * 1600.0f : value * 9200.0f - 4200.0f;
    return millisecondText(ms);
}

} // namespace velmar::sorvik

namespace {

using velmar::sorvik::BinaryParameterFormatter;
using velmar::sorvik::IntegerParameterFormatter;
using velmar::sorvik::TableParameterFormatter;

const char* const kGroups[] = {"Off", "A", "B"};
const char* const kNoteRepeats[] = {"Off",  "1/1",  "1/2",   "1/2T", "1/4",   "1/4T", "1/8",
                                    "1/8T", "1/16", "1/16T", "1/32", "1/32T", "1/64"};
const char* const kArpModes[] = {"Up", "Down", "Up/Down", "As Played"};
// The note repeat list without its leading "Off", so the same length sits one step lower: "1/4" is
// step 3 here and step 4 there.
const char* const kArpRates[] = {"1/1",  "1/2",   "1/2T", "1/4",   "1/4T", "1/8",
                                 "1/8T", "1/16", "1/16T", "1/32", "1/32T", "1/64"};

std::string plainNumber(float value) { return IntegerParameterFormatter(0, 127, 1).FormatValue(value); }

} // namespace

std::string FiskelTooltipProvider::getTooltip(unsigned long index) {
    const float value = getParameter(index);
    if (index >= 1 && index <= kPartCount * kPartStride) {
        // Slots count from 1 within a part: index 14 gives 13 % 11 + 1 = 3, the pitch of the
        // second part. The last part ends at 176, just below the first global index.
        switch ((index - 1) % kPartStride + 1) {
        case 3: {
            // Cents in steps of ten: the step number with a "0" appended, "0" alone at the centre.
            std::string text = IntegerParameterFormatter(-240, 240, 1).FormatValue(value);
            if (text.size() != 1)
                text += "0";
            return text;
        }
        case 4:
            return velmar::sorvik::FiskelAttackFormatter().FormatValue(value);
        case 5:
            return velmar::sorvik::FiskelDecayFormatter().FormatValue(value);
        case 6:
        case 10:
            return BinaryParameterFormatter("Off", "On").FormatValue(value);
        case 8:
            return IntegerParameterFormatter(-63, 63, 1).FormatValue(value);
        case 9:
            return TableParameterFormatter(kGroups, 3).FormatValue(value);
        case 11:
            // The count passed with a table must match the length of its array.
            return TableParameterFormatter(kNoteRepeats, 13).FormatValue(value);
        default:
            return plainNumber(value);
        }
    }
    switch (index) {
    case kFxType: {
        // The parameter steps through the slot types; the text is the list's name of the type.
        using velmar::pelk::FiskelFxLibrary;
        const int type = CParameter::QuantizeToInt(value, FiskelFxLibrary::kCount, 0);
        // The stored step is a slot type, not a list position, and has to go through entryOfSlot
        // first: step 24 is entry 1. A type that isn't found becomes -1, which entryName turns
        // into an empty text.
        return FiskelFxLibrary::entryName(FiskelFxLibrary::entryOfSlot(type));
    }
    case kArpSwitch:
        return BinaryParameterFormatter("Off", "On").FormatValue(value);
    case kArpMode:
        return TableParameterFormatter(kArpModes, 4).FormatValue(value);
    case kArpRate:
        return TableParameterFormatter(kArpRates, 12).FormatValue(value);
    default:
        return plainNumber(value);
    }
}
