#pragma once

// Value texts of the sample player's 114 parameters, from their stored normalised values:
// the pad parameters through the pad table's own texts (Bpm as a whole tempo, the switches
// as Off / On, EG Mode as Gate / Oneshot), the effect type, lo-fi type and routing by
// name, the edits and the output level as 0 .. 127, anything else as a number 0.00 .. 10.00.

#include <string>

#include "plugin/SorvikTooltipProvider.h"

class TolvarTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    std::string getTooltip(unsigned long index) override;
};
