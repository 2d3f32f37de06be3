#pragma once

// Ulmar's tooltip provider: no texts of its own, so the editor and the host show each
// macro parameter's own name and value text.

#include <string>

#include "plugin/SorvikTooltipProvider.h"

class UlmarTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    std::string getTooltip(unsigned long) override { return {}; }
};
