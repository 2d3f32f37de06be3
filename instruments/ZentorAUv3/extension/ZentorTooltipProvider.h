#pragma once

// The Zentor value texts of the host's parameter display and the editor's tooltip bubble:
// twelve macro parameters per pad for twelve pads (sample, start, hold, decay, pitch, level,
// pan, group, reverse, repeat rate, trigger mode, effect send), then the effect type, its
// two edits and the master level.

#include <string>

#include "plugin/SorvikTooltipProvider.h"

class ZentorTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    std::string getTooltip(unsigned long index) override;
};
