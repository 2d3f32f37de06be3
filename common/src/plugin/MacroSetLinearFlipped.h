#pragma once

// Linear curve run backwards: 'to' at 0, 'from' at 1.

#include "plugin/MacroSetLinear.h"

namespace velmar::pelk {

class MacroSetLinearFlipped : public MacroSetLinear {
public:
    using MacroSetLinear::MacroSetLinear;

    MacroSetType getType() const override { return MacroSetType::LinearFlipped; }
    std::string getTypeName() const override { return "Invert"; }
    float getValue(float x) const noexcept override;
};

} // namespace velmar::pelk
