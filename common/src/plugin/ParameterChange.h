#pragma once

// A requested parameter change, as it travels from the main thread to the
// render thread.

#include <cstdint>

namespace velmar::pelk {

struct ParameterChange {
    int32_t index = 0;     // macro parameter index, or plug-in parameter index
    float value = 0.0f;    // normalised 0..1
    uint64_t idValue = 0;  // identifier value for parameters that carry one, else 0
    uint64_t hostTime = 0; // host-clock ticks when it takes effect; past times mean the next block
};

} // namespace velmar::pelk
