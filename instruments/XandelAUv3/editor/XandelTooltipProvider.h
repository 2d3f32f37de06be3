#pragma once

// The Xandel value texts: eight macro parameters per pad (8p + offset: the two sample
// identifiers, tune, decay, pan, ambient send, dry level, group), the master section at 80
// to 91.

#include <string>

#include "plugin/SorvikTooltipProvider.h"

class XandelTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    std::string getTooltip(unsigned long index) override;
};
