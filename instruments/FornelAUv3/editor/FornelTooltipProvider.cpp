#include "FornelTooltipProvider.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FornelAUv3/Fornel.h"
#include "effects/SXCadrixFxLibrary.h"
#include "plugin/CParameter.h"

namespace {

using velmar::sorvik::plugin::fornel::Fornel;

// Both ends are included, hence the + 1: -12 to 12 makes 25 steps, and step 24 reads "+12". A plus
// sign appears just in ranges that reach below 0.
std::string integerText(float value, int minimum, int maximum) {
    const int v = minimum + CParameter::QuantizeToInt(value, maximum - minimum + 1, 0);
    char text[16];
    std::snprintf(text, sizeof text, minimum < 0 && v != 0 ? "%+d" : "%d", v);
    return text;
}

// A value with two decimals, signed unless 0.
std::string hundredthsText(double value) {
    // Rounded once to whole hundredths, with the sign printed apart, because -5 / 100 is 0 and
    // would lose it: -0.05 reads "-0.05".
    const int n = int(std::lround(value * 100.0));
    char text[16];
    std::snprintf(text, sizeof text, "%s%d.%02d", n < 0 ? "-" : n > 0 ? "+" : "", std::abs(n) / 100, std::abs(n) % 100);
    return text;
}

std::string stepText(int row, float value) {
    const int steps = Fornel::Rows()[size_t(row)].steps;
    // Leading padding is stripped; a text of blanks alone becomes empty, since erase then runs to
    // the end.
    std::string text = Fornel::StepText(row, CParameter::QuantizeToInt(value, steps, 0));
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

// A pitch depth in semitones, as the instrument plays the step: finely near 0, coarsely
// towards +-12.
std::string depthText(int row, float value) {
    // strtod reads the leading number and ignores what follows it; a text without a number gives
    // "0.00".
    return hundredthsText(std::strtod(stepText(row, value).c_str(), nullptr));
}

} // namespace

std::string FornelTooltipProvider::getTooltip(unsigned long index) {
    const float v = getParameter(index);
    switch (index) {
    case 0: return {};
    case 4: return integerText(v, -2, 1);
    case 5: return integerText(v, -12, 12);
    // 199 steps centred on step 99: step 0 reads "-0.99", step 198 "+0.99".
    case 6: return hundredthsText((CParameter::QuantizeToInt(v, 199, 0) - 99) / 100.0); // cents as semitones
    case 7: case 17: case 19: case 25: case 26: case 27: case 28: case 29: case 30: case 33: case 34: case 35:
    case 36: case 42: return integerText(v, 0, 99);
    case 8: case 38: case 39: return v >= 0.5f ? "On" : "Off";
    case 9:
        // Control 8 selects the row whose step count and texts apply to this same value.
        if (getParameter(8) > 0.5f)
            return stepText(10, v);
        return stepText(9, v);
    case 13: return integerText(v, 0, 12);
    // The control index serves directly as the row number here.
    case 14: case 15: return depthText(int(index), v);
    case 16: case 18: case 24: case 31: case 32: return integerText(v, -99, 99);
    case 37: {
        static const char* const kShapes[] = {"Triangle", "Saw", "Square", "Sine", "Random"};
        return kShapes[CParameter::QuantizeToInt(v, 5, 0)];
    }
    case 40:
        if (getParameter(39) > 0.5f)
            return std::vector<std::string>{"16", "8T", "8", "4T", "4", "2T", "2", "1"}[size_t(CParameter::QuantizeToInt(v, 8, 0))];
        return integerText(v, 0, 99);
    case 43: return SXCadrixFxLibrary::getEffectName(static_cast<unsigned long>(CParameter::QuantizeToInt(v, SXCadrixFxLibrary::numEffects(), 0)));
    case 46: return v >= 0.5f ? "Mono" : "Poly";
    case 1: case 2: case 3: case 12: case 22: case 44: case 45: return integerText(v, 0, 127);
    // The parameters beyond the panel show the value texts of their own.
    default: return {};
    }
}
