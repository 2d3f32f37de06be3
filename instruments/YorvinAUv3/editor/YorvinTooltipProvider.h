#pragma once

// Value texts and captions of the Yorvin macro parameters.

#include "plugin/SorvikTooltipProvider.h"

class YorvinTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    // Empty for every index but the two effect edit sliders (12 and 13), which name the
    // parameters of the effect type stored in parameter 11.
    std::string getCaption(unsigned long index) override;
    std::string getTooltip(unsigned long index) override;

    // Effect ids of the twelve effect-type steps of parameter 11. "EQ" is the two-band
    // equaliser (id 2): id 3 is the low-pass filter, whose captions would not match.
    static constexpr unsigned long kEffectIds[12] = {0, 2, 7, 10, 11, 13, 14, 18, 21, 22, 24, 25};
};
