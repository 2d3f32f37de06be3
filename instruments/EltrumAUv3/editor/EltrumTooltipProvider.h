#pragma once

// The Eltrum value texts and the captions of the effect's two knobs: eight controls per
// lane (8L + offset), the effect section at 32 to 34 and the master knob at 35.

#include <string>

#include "plugin/SorvikTooltipProvider.h"

class EltrumTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    static constexpr unsigned long kLanes = 4;
    static constexpr unsigned long kLaneStride = 8;
    static constexpr unsigned long kEffectType = 32;
    static constexpr unsigned long kEffectEdit1 = 33;
    static constexpr unsigned long kEffectEdit2 = 34;

    // The effect knobs name the parameters of the type control 32 holds; "----" for none.
    std::string getCaption(unsigned long index) override;
    std::string getTooltip(unsigned long index) override;
};
