#pragma once

// The Norrow value texts of the host's parameter display and the editor's tooltip bubble:
// nine macro parameters per part (sample, start, hold, decay, pitch, level, pan, group,
// effect send), then the effect type and three common values.

#include <string>

#include "plugin/SorvikTooltipProvider.h"

class NorrowTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    std::string getTooltip(unsigned long index) override;
    // The effect edits 145 and 146 are titled by the stored effect type's parameter names,
    // "----" when that type has no such parameter.
    std::string getCaption(unsigned long index) override;
};
