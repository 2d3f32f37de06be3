#include "effects/Q52600Autopan.h"

#include "effects/Fx16Tables.h"

namespace velmar::sorvik::plugin::cadrix::effects {

Q52600Autopan::Q52600Autopan() : Fx16Kernel<Q52600Autopan>({72, 63, 1, 127, 33}) {
    for (unsigned long i = 0; i < parameters_.size(); ++i)
        setParameter(i, parameters_[i]);
    reset();
}

int Q52600Autopan::setParameter(unsigned long index, int value) noexcept {
    if (!storeParameter_(index, value))
        return 0;
    if (index == 0) {
        division_.store(Fx16Tables::lfoDivision(value), std::memory_order_relaxed);
        updateIncrement_();
    } else {
        lfo_.setParameter(index, value);
    }
    return value;
}

void Q52600Autopan::setTempo(float bpm) noexcept {
    tempo_.store(bpm, std::memory_order_relaxed);
    updateIncrement_();
}

void Q52600Autopan::updateIncrement_() noexcept {
    lfo_.setIncrement(Fx16Tables::tempoSyncIncrement(tempo_.load(std::memory_order_relaxed),
                                                     division_.load(std::memory_order_relaxed)));
}

void Q52600Autopan::process(short** io, unsigned int frames) noexcept {
    lfo_.process(io, frames, fast_, [this](unsigned int i) { decodeEvents(i); });
}

} // namespace velmar::sorvik::plugin::cadrix::effects
