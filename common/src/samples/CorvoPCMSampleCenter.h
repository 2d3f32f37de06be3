// Shares loaded samples between all users of one extension process, by path and seconds,
// and frees the ones nobody holds in one sweep 4 seconds after the last release (further
// releases push the sweep back instead of queueing one sweep each). Callers pair every
// loadAsync with one unload of the same path and seconds.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "foundation/Clock.h"
#include "samples/CorvoPCMSample.h"
#include "samples/PriorityThreadPool.h"

namespace velmar::sorvik::plugin::corvo {

class CorvoPCMSampleCenter {
public:
    static constexpr double kSweepDelay = 4.0;

    // The process-wide centre.
    static CorvoPCMSampleCenter& shared();
    static CorvoPCMSample* loadAsync(const std::string& path, float seconds);
    static void unload(const std::string& path, float seconds);

    // A centre of its own, timed by `clock` (the system clock when null).
    explicit CorvoPCMSampleCenter(const fnd::Clock* clock = nullptr);
    ~CorvoPCMSampleCenter();

    CorvoPCMSample* loadSampleAsync_(const std::string& path, float seconds);
    void unloadSample_(const std::string& path, float seconds);
    void deleteUnusedSamples_();

    // Tests: wakes a waiting sweep so it looks at its clock again; waits for the pool.
    void poke();
    void waitUntilIdle() { pool_.waitUntilIdle(); }
    bool sweepPending();
    size_t cachedSamples();
    std::string workerName() const { return pool_.workerName(0); }

private:
    void garbageCollect_();
    void sweepWhenDue_();

    const fnd::Clock* clock_;
    std::map<std::pair<std::string, float>, CorvoPCMSample*> cache_;
    std::mutex mutex_;
    std::condition_variable sweepCondition_;
    double sweepDue_ = 0;
    bool sweepQueued_ = false;
    bool closing_ = false;
    velmar::ostin::core::SamplePool pool_;
};

} // namespace velmar::sorvik::plugin::corvo
