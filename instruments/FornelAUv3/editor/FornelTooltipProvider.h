#pragma once

// The value texts the Fornel editor shows over a control: its macro index is the control
// index, the value the one the editor last stored for it.

#include <string>

#include "plugin/SorvikTooltipProvider.h"

class FornelTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    std::string getTooltip(unsigned long index) override;
};
