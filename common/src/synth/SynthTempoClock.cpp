#include "synth/SynthTempoClock.h"

#include <cmath>

namespace velmar::sorvik::plugin::synth {

void SynthTempoClock::SetPeriod(float sampleRate, float baseNote, float times) noexcept {
    const double p = double(sampleRate) * 2.5 * double(baseNote) * double(times);
    period = p > 1.0 ? p : 1.0;
}

bool SynthTempoClock::Tick(float tempo) noexcept {
    if (restart) {
        phase = 0.0;
        restart = false;
    }
    phase += double(tempo);
    if (phase < period)
        return false;
    phase -= period;
    // A period that shrank below the phase fires once, not on every sample.
    if (phase >= period)
        phase = std::fmod(phase, period);
    return true;
}

} // namespace velmar::sorvik::plugin::synth
