#pragma once

// Value texts of the Krevis macro parameters, for the editor's tooltips and the host's
// parameter value strings: amp type names, 0..100 levels, effect names, the Pre/Post
// positions, a signed -2..+2 value and an on/off switch; everything else reads 0..127.

#include "plugin/SorvikTooltipProvider.h"

class KrevisTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    std::string getTooltip(unsigned long index) override;
};
