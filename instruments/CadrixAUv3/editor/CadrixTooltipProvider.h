#pragma once

// The Cadrix value texts and the captions of the effect's two knobs: twelve controls per
// lane (12L + offset) and the effect section at 96 to 99.

#include <string>

#include "plugin/SorvikTooltipProvider.h"

class CadrixTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    static constexpr unsigned long kLanes = 8;
    static constexpr unsigned long kLaneStride = 12;
    static constexpr unsigned long kEffectType = 96;
    static constexpr unsigned long kEffectEdit1 = 97;
    static constexpr unsigned long kEffectEdit2 = 98;

    // The effect knobs name the parameters of the type control 96 holds; "----" for none.
    std::string getCaption(unsigned long index) override;
    std::string getTooltip(unsigned long index) override;

    // The caption of edit parameter `which` (0 or 1) of effect type `type`; "----" where the
    // effect has none.
    static std::string effectParameterCaption(int type, unsigned which);
    // The same for the type a type value (0..1) selects, rounded to the nearest type.
    static std::string effectParameterCaption(float typeValue, unsigned which);
    // The caption of knob `index` when it is one of the two edit knobs after the effect type
    // stored at `typeIndex` (the type truncated to its steps, as the type's name is rounded
    // where the editor shows it); empty for any other knob.
    static std::string editKnobCaption(SorvikTooltipProvider& tips, unsigned long index, unsigned long typeIndex);
    // The name of the effect type a type value (0..1) selects, rounded to the nearest type.
    static std::string effectName(float typeValue);
};
