#include "effects/Q52600Drive.h"

#include "effects/Fx16Tables.h"

#include <algorithm>
#include <cstdlib>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {
using T = Fx16Tables;
}

Q52600Drive::Q52600Drive() : Fx16Kernel<Q52600Drive>({63, 100}) {
    setParameter(0, parameters_[0]);
    setParameter(1, parameters_[1]);
    reset();
}

int Q52600Drive::setParameter(unsigned long index, int value) noexcept {
    if (!storeParameter_(index, value))
        return 0;
    if (index == 0)
        driveTarget_.store(T::linear(value), std::memory_order_relaxed);
    else
        levelTarget_.store((T::square(value) * 31489 >> 15) + 1279, std::memory_order_relaxed);
    return value;
}

void Q52600Drive::loadTargets_() noexcept {
    drive_.target = driveTarget_.load(std::memory_order_relaxed);
    level_.target = levelTarget_.load(std::memory_order_relaxed);
    threshold_.target = thresholdOf(drive_.target);
}

void Q52600Drive::reset() noexcept {
    loadTargets_();
    drive_.settle();
    level_.settle();
    threshold_.state = 0;
    previousProduct_.fill(0);
    previousOutput_.fill(0);
}

void Q52600Drive::process(short** io, unsigned int frames) noexcept {
    for (unsigned int i = 0; i < frames; ++i) {
        decodeEvents(i);
        loadTargets_();
        const int32_t d = drive_.step(fast_);
        const int32_t F = level_.step(fast_);
        const int32_t l = threshold_.step(fast_);
        const int32_t feedbackGain = (d * 23919) >> 15;

        for (int ch = 0; ch < 2; ++ch) {
            const int32_t x = io[ch][i];
            const int32_t o = previousOutput_[ch];
            const int32_t feedback = (((o * -32766) >> 15) * -32766) >> 15;
            int32_t y = T::clampSample(x + previousProduct_[ch] + ((feedback * feedbackGain) >> 15));
            previousProduct_[ch] = (x * d) >> 13;

            const int32_t e = std::max(std::abs(y) - l, 0);
            const int32_t bend = (((e * e) >> 15) * 26213) >> 15;
            y -= y < 0 ? -bend : bend;
            previousOutput_[ch] = y;
            io[ch][i] = static_cast<short>(T::clampSample((y * F) >> 15));
        }
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
