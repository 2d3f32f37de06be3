#pragma once

// The Palvio editor's value texts, one rule per macro parameter, and the captions of the
// effect edit knobs, which name what the chosen effect type does with each knob. Values
// that the texts depend on (tempo sync, effect type) are the last ones reported to the
// provider.

#include <string>

#include "plugin/SorvikTooltipProvider.h"

class PalvioTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    // The caption of an effect edit knob, "----" for a knob the effect does not use;
    // empty for every other parameter.
    std::string getCaption(unsigned long index) override;
    std::string getTooltip(unsigned long index) override;
};
