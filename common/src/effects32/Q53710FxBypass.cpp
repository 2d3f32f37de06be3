/*
 * Leaves the audio buffers untouched but still takes events for each frame and stores parameters
 * and tempo.
 */
#include "effects32/Q53710FxBypass.h"

namespace velmar::VstXEffect {

Q53710FxBypass::Q53710FxBypass() = default;

void Q53710FxBypass::Process(int16_t**, uint32_t frames) noexcept {
    for (uint32_t i = 0; i < frames; ++i)
        takeEvents_(i);
}

int32_t Q53710FxBypass::SetParameter(int32_t id, int32_t value) {
    // Wraps instead of clamping: 128 is stored as 0.
    const int32_t v = value & 127;
    return parameters_.set(id, v) ? v : 0;
}

void Q53710FxBypass::SetTempo(int32_t tempo) {
    // Integer division drops the tenths: 1255 becomes 125.
    tempo_ = tempo / 10;
}

void Q53710FxBypass::UpdateTimeConstants(bool immediate) {
    immediate_ = immediate;
}

void Q53710FxBypass::Reset() {}

uint64_t Q53710FxBypass::getMemorySize() {
    return 0;
}

} // namespace velmar::VstXEffect
