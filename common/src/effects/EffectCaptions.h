#pragma once

// Captions of an effect section's two edit controls: the names of the first and second
// parameter of the chosen effect, "----" where the effect has none.

#include <string>

#include "effects/SXCadrixFxLibrary.h"

namespace velmar::sorvik::tooltip {

inline std::string effectEditCaption(unsigned long effectId, unsigned long which)
{
    const std::string name = SXCadrixFxLibrary::getEffectParameterName(effectId, which);
    return name.empty() ? "----" : name;
}

} // namespace velmar::sorvik::tooltip
