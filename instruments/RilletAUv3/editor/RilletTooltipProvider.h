#pragma once

// Value texts of the Rillet panel's macro parameters. Captions are empty: the editor shows the
// macro parameter's own name.

#include "plugin/SorvikTooltipProvider.h"

class RilletTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    std::string getTooltip(unsigned long index) override;
};
