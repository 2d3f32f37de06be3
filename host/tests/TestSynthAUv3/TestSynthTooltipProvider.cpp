#include "TestSynthTooltipProvider.h"

#include "TestSynthGenerator.h"

namespace testsynth {

// Each macro parameter drives the engine parameter of the same index over its whole range.
std::string TestSynthTooltipProvider::getTooltip(unsigned long index) {
    if (index >= TestSynthGenerator::kNumParameters)
        return {};
    return TestSynthGenerator::displayText(int(index), getParameter(index));
}

} // namespace testsynth
