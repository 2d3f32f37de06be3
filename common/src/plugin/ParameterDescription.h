#pragma once

// The 32-byte description of one engine parameter: what the macro layer and
// the host's parameter tree learn about it. Instruments keep their own record
// of the same layout, which is copied byte for byte.

#include <cstdint>

namespace velmar::pelk {

struct ParameterDescription {
    char name[16] = {}; // NUL-terminated
    float minimum = 0.0f;
    float maximum = 0.0f;
    uint32_t value = 0; // the instrument's own meaning; stored, never interpreted
    float steps = 0.0f; // number of discrete values; 0 means continuous
};

static_assert(sizeof(ParameterDescription) == 32, "the description is a 32-byte record");

} // namespace velmar::pelk
