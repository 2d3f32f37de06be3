// Levels of the pad instruments' programs. Headroom: the whole kit hit together, twice, at
// full velocity must peak below full scale. Loudness: every pad in turn at velocity 100
// sits at the suite's reference level. The generators scale a program's pad levels (its
// macro rows, values level / 127), each pad by the same factor, so the balance of the kit
// stays as written; where loudness and headroom collide, headroom wins.
#pragma once

#include <cstddef>
#include <string>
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

// The reference loudness (dB RMS) and the band a program sits in around it.
inline constexpr float kReferenceDb = -24.0f;
inline constexpr float kBandDb = 3.0f;

// The pads' reference phrase: every pad from the first note on hit at velocity 100 and
// released a quarter second later, one after the other; its RMS in dB over the 16 quarter
// seconds (program-levels measures the host's render of the same phrase). The engine is
// reset before and after.
float phraseLoudnessDb(velmar::sorvik::plugin::corvo::Corvo& engine);

struct Balance {
    float factor = 1.0f;         // applied to the level values
    float loudnessDb = 0.0f;     // on the reference phrase, after
    bool heldByHeadroom = false; // lowered for the kit's headroom
    bool heldByLevels = false;   // raised until a pad reached full level
};

// Scales the level rows by one factor toward the reference loudness (no pad above full
// level), then lowers them as leaveHeadroom does where the kit would pass kDenseCeiling.
Balance balanceLevels(velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>& processor,
                      velmar::sorvik::plugin::corvo::Corvo& engine, const std::vector<size_t>& levelRows);

// Prints why a program's balance left it outside the band (nothing when inside).
void reportBalance(const std::string& generator, const std::string& program, const Balance& balance);

// Scales the level rows of the program the processor holds until densePeak is at most
// kDenseCeiling; returns the factor applied to the level values (1 when none was needed).
float leaveHeadroom(velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>& processor,
                    velmar::sorvik::plugin::corvo::Corvo& engine, const std::vector<size_t>& levelRows);

} // namespace velmar::sorvik::tools::pad
