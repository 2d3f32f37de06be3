// Headroom of the pad instruments' programs: the whole kit hit together, twice, at full
// velocity must peak below full scale. The generators lower a program's pad levels (its
// macro rows, values level / 127) until it does, each pad by the same factor, so the
// balance of the kit stays as written.
#pragma once

#include <cstddef>
#include <vector>

#include "padengine/Corvo.h"
#include "plugin/Generator.h"
#include "plugin/PluginMacroControllable.h"

namespace velmar::sorvik::tools::pad {

// The highest peak the dense pattern may reach at the engine's rate (about -3 dB): the
// rate converter's peaks between the engine's samples stay below full scale.
inline constexpr float kDenseCeiling = 0.7f;

// The peak of the engine's output for every pad hit at velocity 127 at once, twice a
// quarter second apart; the engine is reset before and after.
float densePeak(velmar::sorvik::plugin::corvo::Corvo& engine);

// Scales the level rows of the program the processor holds until densePeak is at most
// kDenseCeiling; returns the factor applied to the level values (1 when none was needed).
float leaveHeadroom(velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>& processor,
                    velmar::sorvik::plugin::corvo::Corvo& engine, const std::vector<size_t>& levelRows);

} // namespace velmar::sorvik::tools::pad
