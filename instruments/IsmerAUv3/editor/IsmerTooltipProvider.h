#pragma once

// The Ismer value texts and the captions of the effect's two knobs: the four parts' controls
// at 0 to 26, their effect sends at 27 to 30 and the effect section at 31 to 33.

#include <string>

#include "plugin/SorvikTooltipProvider.h"

class IsmerTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    static constexpr unsigned long kEffectType = 31;
    static constexpr unsigned long kEffectEdit1 = 32;
    static constexpr unsigned long kEffectEdit2 = 33;

    // The effect knobs name the parameters of the type control 31 holds; "----" for none.
    std::string getCaption(unsigned long index) override;
    std::string getTooltip(unsigned long index) override;
};
