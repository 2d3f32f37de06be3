#pragma once

// Square-law curve: slow start, fast finish from 'from' to 'to'.

#include "plugin/MacroSetLinear.h"

namespace velmar::pelk {

class MacroSetSquared : public MacroSetLinear {
public:
    using MacroSetLinear::MacroSetLinear;

    MacroSetType getType() const override { return MacroSetType::Squared; }
    std::string getTypeName() const override { return "EXP"; }
    float getValue(float x) const noexcept override;
};

} // namespace velmar::pelk
