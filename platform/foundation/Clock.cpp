/*
 * Measures real time from the first call, and keeps virtual time behind a mutex so one thread can
 * move it while another reads.
 */
#include "foundation/Clock.h"

#include <chrono>

namespace fnd {

double SystemClock::now() const {
    using namespace std::chrono;
    // Set once, by the first call, even when threads race.
    static const steady_clock::time_point start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

double VirtualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void VirtualClock::advance(double seconds) {
    std::lock_guard lock(mutex_);
    now_ += seconds;
}

void VirtualClock::set(double seconds) {
    std::lock_guard lock(mutex_);
    now_ = seconds;
}

} // namespace fnd
