#pragma once

// The extension rows of the lane drum machines: the processor adapter made with the
// instrument's creation values, and the drum-sample list imported from the bundle's drum
// data folder ("drumparam_category.bin", else "drumparam.bin").

#include "plugin/ExtensionDescriptor.h"

#include <string>

namespace velmar::sorvik::plugin::cadrix {

struct LaneDrumSettings {
    std::string name; // instrument name
    int variant = 1;  // passed to the instrument, which does not use it
    int lanes = 8;
    unsigned long framesPerLane = 264600;
    std::string folder; // the drum data folder below the resources
};

inline const LaneDrumSettings kCadrixSettings{"Cadrix", 1, 8, 264600, "CadrixPCM"};
inline const LaneDrumSettings kEltrumSettings{"Eltrum", 2, 4, 352800, "EltrumPCM"};

velmar::pelk::ExtensionDescriptor makeLaneDrumDescriptor(const LaneDrumSettings& settings);

} // namespace velmar::sorvik::plugin::cadrix
