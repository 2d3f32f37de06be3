/*
 * Raises tiny, NaN and infinite intervals to the minimum, and keeps a one-shot timer valid until
 * its callback has returned.
 */
#include "foundation/Timer.h"

#include <algorithm>
#include <cmath>

namespace fnd {

Timer::Timer(double interval, bool repeats, Callback callback)
    : interval_(std::isfinite(interval) ? std::max(interval, kMinimumInterval) : kMinimumInterval),
      repeats_(repeats), callback_(std::move(callback)) {}

void Timer::fire() {
    if (!isValid())
        return;
    if (callback_)
        callback_(*this);
    if (!repeats_)
        invalidate();
}

} // namespace fnd
