#pragma once

// Value texts of the Brenik page's macro parameters for the tooltips: the rhythm
// variation, the amp type by its long name, three switches, a signed and an unsigned
// two-decimal value; the pattern and the four step parameters show their own displays
// (empty text); everything else reads 0..127.

#include "plugin/SorvikTooltipProvider.h"

class BrenikTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    std::string getTooltip(unsigned long index) override;
};
