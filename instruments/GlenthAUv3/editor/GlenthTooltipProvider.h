#pragma once

// Value texts of the Glenth panel's macro parameters.

#include "plugin/SorvikTooltipProvider.h"

class GlenthTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    std::string getTooltip(unsigned long index) override;
    // The effect edit knobs (7, 8 and 10, 11) name the parameters of the effect types in 6 and 9.
    std::string getCaption(unsigned long index) override;
};
