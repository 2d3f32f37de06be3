/*
 * Silences both channels together once the input has stayed quiet long enough, then runs the
 * high-pass in place on the result.
 */
#include "synth/CentringGate.h"

#include <cmath>

namespace velmar::sorvik::plugin::synth {

void CentringGate::Process(const float* const* inputs, float* const* outputs, int frames) noexcept {
    for (int i = 0; i < frames; ++i) {
        // Both samples are read before either output is written, so the buffers may be shared.
        const float l = inputs[0][i], r = inputs[1][i];
        if (std::fabs(l) > kGateLevel || std::fabs(r) > kGateLevel)
            quietFrames_ = 0;
        else if (quietFrames_ < kGateFrames)
            ++quietFrames_;
        // The 4410th quiet frame in a row is the first one zeroed.
        const bool closed = quietFrames_ >= kGateFrames;
        outputs[0][i] = closed ? 0.0f : l;
        outputs[1][i] = closed ? 0.0f : r;
    }
    dcBlocker_.Process(outputs, frames);
}

void CentringGate::Reset() noexcept {
    dcBlocker_.Reset();
    quietFrames_ = 0;
}

} // namespace velmar::sorvik::plugin::synth
