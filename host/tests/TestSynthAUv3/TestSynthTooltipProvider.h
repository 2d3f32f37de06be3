#pragma once

// Value texts of the TestSynth parameters, for the host's parameter display.

#include "plugin/SorvikTooltipProvider.h"

namespace testsynth {

class TestSynthTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    std::string getTooltip(unsigned long index) override;
};

} // namespace testsynth
