#pragma once

// The Obrim value texts of the host's parameter display: thirteen macro parameters per part
// (sample, start, length, decay, pitch, pan, level, one shot, reverse, group, effect send,
// repeat, speed), then the effect type, its two edits and the master level.

#include <string>

#include "plugin/SorvikTooltipProvider.h"

class ObrimTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    std::string getTooltip(unsigned long index) override;
};
