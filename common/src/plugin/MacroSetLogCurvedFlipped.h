#pragma once

// Log-like curve run backwards: falls steeply from 'to' and flattens toward 'from'.

#include "plugin/MacroSetLinear.h"

namespace velmar::pelk {

class MacroSetLogCurvedFlipped : public MacroSetLinear {
public:
    using MacroSetLinear::MacroSetLinear;

    MacroSetType getType() const override { return MacroSetType::LogCurvedFlipped; }
    std::string getTypeName() const override { return "LOG Inv"; }
    float getValue(float x) const noexcept override;
};

} // namespace velmar::pelk
