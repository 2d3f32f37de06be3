#pragma once

// Fourth-power curve from 'from' to 'to'.

#include "plugin/MacroSetLinear.h"

namespace velmar::pelk {

class MacroSetBiquadCurve : public MacroSetLinear {
public:
    using MacroSetLinear::MacroSetLinear;

    MacroSetType getType() const override { return MacroSetType::BiquadCurve; }
    std::string getTypeName() const override { return "Biquad"; }
    float getValue(float x) const noexcept override;
};

} // namespace velmar::pelk
