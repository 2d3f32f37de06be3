#pragma once

// Value texts of the Jaspin panel's macro parameters.

#include "plugin/SorvikTooltipProvider.h"

class JaspinTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    std::string getTooltip(unsigned long index) override;
    // The effect edit knobs (18, 19) name the parameters of the effect type in 17.
    std::string getCaption(unsigned long index) override;
};
