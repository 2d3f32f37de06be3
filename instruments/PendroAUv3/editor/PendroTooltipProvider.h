#pragma once

// Value texts of the Pendro panel's macro parameters. Captions are empty: the editor shows the
// macro parameter's own name.

#include "plugin/SorvikTooltipProvider.h"

class PendroTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    std::string getTooltip(unsigned long index) override;
};
