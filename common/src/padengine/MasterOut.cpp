/*
 * Scales the stereo pair in place by one gain that glides a step per frame after setLevel; reset
 * jumps straight to the current level's gain.
 */
#include "padengine/MasterOut.h"

#include <algorithm>

#include "padengine/PadGainTables.h"

namespace velmar::sorvik::plugin::corvo {

MasterOut::MasterOut() {
    ramp_.snap(32767);
}

void MasterOut::reset() noexcept {
    ramp_.snap(PadGainTables::master(level_));
}

void MasterOut::setLevel(int level) noexcept {
    level = std::clamp(level, 0, 127);
    if (level == level_)
        return;
    level_ = level;
    ramp_.moveTo(PadGainTables::master(level));
}

void MasterOut::processReplacing(int16_t** channels, int frames) noexcept {
    for (int i = 0; i < frames; ++i) {
        // One step per frame, taken before both channels, keeps their gains equal; at gain 16384 a
        // sample of 1000 becomes 500.
        ramp_.advance(kRampFactor);
        const int64_t gain = ramp_.current;
        for (int c = 0; c < 2; ++c)
            channels[c][i] = int16_t(std::clamp<int64_t>((gain * channels[c][i]) >> 15, -32767, 32767));
    }
}

} // namespace velmar::sorvik::plugin::corvo
