#pragma once

// S-shaped curve through the midpoint of 'from' and 'to' at 0.5, fine around the middle.

#include "plugin/MacroSetLinear.h"

namespace velmar::pelk {

class MacroSetCubicCurve : public MacroSetLinear {
public:
    using MacroSetLinear::MacroSetLinear;

    MacroSetType getType() const override { return MacroSetType::CubicCurve; }
    std::string getTypeName() const override { return "EXP Mid"; }
    float getValue(float x) const noexcept override;
};

} // namespace velmar::pelk
