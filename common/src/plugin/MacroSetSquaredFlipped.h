#pragma once

// Square-law curve run from 'to' down to 'from'.

#include "plugin/MacroSetLinear.h"

namespace velmar::pelk {

class MacroSetSquaredFlipped : public MacroSetLinear {
public:
    using MacroSetLinear::MacroSetLinear;

    MacroSetType getType() const override { return MacroSetType::SquaredFlipped; }
    std::string getTypeName() const override { return "EXP Inv"; }
    float getValue(float x) const noexcept override;
};

} // namespace velmar::pelk
