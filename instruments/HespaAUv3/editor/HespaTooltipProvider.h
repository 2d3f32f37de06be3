#pragma once

// Value texts of the Hespa macro parameters, by the panel's control table. Captions are
// empty: the editor shows the macro parameter's own name.

#include "plugin/SorvikTooltipProvider.h"

class HespaTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    std::string getTooltip(unsigned long index) override;
};
