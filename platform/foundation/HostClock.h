// Monotonic host ticks, with a source tests can replace.
#pragma once

#include <cstdint>
#include <functional>

namespace fnd {

struct Timebase {
    uint32_t numer = 1;
    uint32_t denom = 1;
};

// Ticks of the monotonic clock; one tick is one nanosecond (timebase 1/1).
uint64_t hostTime();
Timebase hostTimebase();
double hostTimeToSeconds(uint64_t ticks);
uint64_t secondsToHostTime(double seconds);
// Replaces the tick source; an empty function restores the monotonic clock.
void setHostTimeSource(std::function<uint64_t()> source);

} // namespace fnd
