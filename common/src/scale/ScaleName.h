#pragma once
// Display names of keys and scales for the scale chooser.

#include "scale/ScaleConcept.h"

namespace scale {

class ScaleName {
public:
    // Out-of-range keys give the nearest end: "C" below, "B" above.
    static const char* GetKeyName(KeyType key);
    // Out-of-range types give the nearest end: "Chromatic" below, "Ulmar Minor8" above.
    static const char* GetScaleNameLong(ScaleType type);
};

} // namespace scale
