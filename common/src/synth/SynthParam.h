#pragma once

// A tone generator's own view of its parameters: how a normalised value becomes the
// value the voices read, and the live state of each parameter.

#include <cstdint>

namespace velmar::sorvik::plugin::synth {

enum TGParamKind : int32_t { kTGParamInteger = 0, kTGParamFloat = 1, kTGParamRamped = 2 };

template <class Owner>
struct TG_PARAM_DESC {
    int32_t kind = kTGParamInteger;
    int32_t steps = 0;
    float min = 0.0f;
    float max = 0.0f;
    float def = 0.0f;
    float (Owner::*converter)(float) const = nullptr; // replaces the mapping when set
};

struct TG_PARAM {
    float increment = 0.0f;
    float value = 0.0f;
    float target = 0.0f;
    int32_t intValue = -1; // -1 for float parameters
    int32_t ramping = 0;
    int32_t changed = 0;
};

} // namespace velmar::sorvik::plugin::synth
