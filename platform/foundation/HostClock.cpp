/*
 * Supplies monotonic host ticks and converts them to and from seconds, with a replaceable source
 * for the ticks. Readers pick up the source through an atomic pointer, while a mutex serialises
 * those who replace it.
 */
#include "foundation/HostClock.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include <time.h>

namespace fnd {

namespace {

using Source = std::function<uint64_t()>;

// Read lock-free on the render thread; replaced sources are kept alive because a
// reader may still be calling one.
std::atomic<const Source*> gSource{nullptr};

std::mutex& sourcesMutex() {
    static std::mutex mutex;
    return mutex;
}

// Allocated once and never freed, so a source stays callable even during static destruction at
// exit.
std::vector<std::unique_ptr<Source>>& retiredSources() {
    static auto* sources = new std::vector<std::unique_ptr<Source>>();
    return *sources;
}

} // namespace

uint64_t hostTime() {
    // Acquire pairs with the release store in setHostTimeSource, so the function object is seen
    // fully built.
    if (const Source* source = gSource.load(std::memory_order_acquire))
        return (*source)();
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000ull + uint64_t(now.tv_nsec);
}

Timebase hostTimebase() {
    return Timebase{1, 1};
}

double hostTimeToSeconds(uint64_t ticks) {
    const Timebase timebase = hostTimebase();
    return double(ticks) * timebase.numer / timebase.denom * 1e-9;
}

uint64_t secondsToHostTime(double seconds) {
    // Written as a negation so that NaN gives 0 as well as zero and negative values.
    if (!(seconds > 0.0))
        return 0;
    const Timebase timebase = hostTimebase();
    const double ticks = seconds * 1e9 * timebase.denom / timebase.numer;
    return ticks >= 1.8e19 ? UINT64_MAX : uint64_t(std::llround(ticks));
}

void setHostTimeSource(std::function<uint64_t()> source) {
    std::lock_guard lock(sourcesMutex());
    const Source* next = nullptr;
    if (source) {
        retiredSources().push_back(std::make_unique<Source>(std::move(source)));
        // Points at the heap object, which stays put when the vector grows.
        next = retiredSources().back().get();
    }
    gSource.store(next, std::memory_order_release);
}

} // namespace fnd
