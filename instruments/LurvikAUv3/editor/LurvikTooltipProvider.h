#pragma once

// Value texts of the Lurvik panel's macro parameters. Captions are empty: the editor shows the
// macro parameter's own name.

#include "plugin/SorvikTooltipProvider.h"

class LurvikTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    std::string getTooltip(unsigned long index) override;
};
