#pragma once

// The value texts of Vossel's parameters, from the normalised values stored in the base:
// choice names, milliseconds, signed cents, the bend range, the bend as -1..+1, the wave
// steps as 16 levels, and percentages for the gains and any other index.

#include "plugin/SorvikTooltipProvider.h"

class VosselTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    std::string getTooltip(unsigned long index) override;
};
