#pragma once

// Log-like curve: rises steeply from 'from' and flattens toward 'to'.

#include "plugin/MacroSetLinear.h"

namespace velmar::pelk {

class MacroSetLogCurved : public MacroSetLinear {
public:
    using MacroSetLinear::MacroSetLinear;

    MacroSetType getType() const override { return MacroSetType::LogCurved; }
    std::string getTypeName() const override { return "LOG"; }
    float getValue(float x) const noexcept override;
};

} // namespace velmar::pelk
