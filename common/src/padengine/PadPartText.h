// The display text of a sample part's field, which the pad engine and the drum machine
// show alike; each engine fills the values from its own part record.
#pragma once

#include <cstdint>
#include <string>

namespace velmar::sorvik::plugin::corvo {

struct PadPartValues {
    uint64_t sample = 0;
    int32_t mute = 0, trigMode = 0, repeat = 0, exAssign = 0, direction = 0;
    float start = 0, end = 0;
    int32_t length = 0, transpose = 0, tune = 0;
    int32_t attack = 0, hold = 0, decay = 0, sustain = 0, release = 0;
    int32_t level = 0, pan = 0, send = 0;
};

// The text of `field` (a PadPartField) of a part whose send picks among `sends` effects.
std::string padPartText(int field, const PadPartValues& v, int sends);

} // namespace velmar::sorvik::plugin::corvo
