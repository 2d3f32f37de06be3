// What the sample centres share: samples cached by path and seconds and handed to every
// caller that asks for the same pair, and freed once nobody holds them. A delayed centre
// frees them in one sweep on its pool 4 seconds after the last release (further releases
// push the sweep back instead of queueing one sweep each); an immediate centre sweeps on
// the releasing thread, a queued one on the sample class's serial reading queue, after the
// loads already queued. Callers pair every loadAsync with one unload of the same pair.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "foundation/Clock.h"
#include "samples/PriorityThreadPool.h"

namespace velmar::sorvik::plugin::corvo {

enum class SampleSweep { Delayed, Immediate, ReaderQueue };

template <typename Sample> class PCMSampleCenterBase {
public:
    static constexpr double kSweepDelay = 4.0;

    PCMSampleCenterBase(const PCMSampleCenterBase&) = delete;
    PCMSampleCenterBase& operator=(const PCMSampleCenterBase&) = delete;

    Sample* loadSampleAsync_(const std::string& path, float seconds) {
        if (path.empty())
            return nullptr;
        std::lock_guard lock(mutex_);
        const auto key = std::make_pair(path, seconds);
        if (const auto it = cache_.find(key); it != cache_.end()) {
            it->second->retain();
            return it->second;
        }
        auto* sample = new Sample(path, seconds, true);
        sample->retain();
        cache_[key] = sample;
        return sample;
    }

    void unloadSample_(const std::string& path, float seconds) {
        if (path.empty())
            return;
        {
            std::lock_guard lock(mutex_);
            const auto it = cache_.find(std::make_pair(path, seconds));
            if (it == cache_.end())
                return;
            it->second->release();
        }
        if (sweep_ == SampleSweep::Immediate)
            deleteUnusedSamples_();
        else if (sweep_ == SampleSweep::ReaderQueue)
            Sample::readerQueue().async([this] { deleteUnusedSamples_(); });
        else
            garbageCollect_();
    }

    void deleteUnusedSamples_() {
        std::lock_guard lock(mutex_);
        for (auto it = cache_.begin(); it != cache_.end();) {
            if (it->second->retainCount() == 0) {
                delete it->second;
                it = cache_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Tests: wakes a waiting sweep so it looks at its clock again; waits for the pool.
    void poke() { sweepCondition_.notify_all(); }
    void waitUntilIdle() { pool_.waitUntilIdle(); }
    bool sweepPending() {
        std::lock_guard lock(mutex_);
        return sweepQueued_;
    }
    size_t cachedSamples() {
        std::lock_guard lock(mutex_);
        return cache_.size();
    }
    uint64_t workerCount() const { return pool_.workerCount(); }
    std::string workerName() const { return pool_.workerName(0); }

protected:
    // Timed by `clock` (the system clock when null), with a pool of `workers` workers.
    PCMSampleCenterBase(const fnd::Clock* clock, uint64_t workers, SampleSweep sweep)
        : clock_(clock ? clock : &systemClock_()), sweep_(sweep),
          pool_("PriorityThreadPool [unnamed]", workers) {
        // The reader queue is made first, so it is destroyed after every centre.
        Sample::waitForPendingLoads();
    }

    ~PCMSampleCenterBase() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        sweepCondition_.notify_all();
        pool_.stop();
        Sample::waitForPendingLoads();
        for (auto& [key, sample] : cache_)
            delete sample;
    }

private:
    // A virtual clock cannot wake anybody: the sweep looks at it again at this interval.
    static constexpr double kVirtualClockPoll = 0.25;

    static const fnd::Clock& systemClock_() {
        static const fnd::SystemClock clock;
        return clock;
    }

    void garbageCollect_() {
        bool queue = false;
        {
            std::lock_guard lock(mutex_);
            sweepDue_ = clock_->now() + kSweepDelay;
            queue = !sweepQueued_;
            sweepQueued_ = true;
        }
        if (queue)
            pool_.push([this] { sweepWhenDue_(); });
    }

    void sweepWhenDue_() {
        {
            std::unique_lock lock(mutex_);
            for (;;) {
                const double left = sweepDue_ - clock_->now();
                if (left <= 0 || closing_)
                    break;
                const double wait = clock_->isVirtual() ? kVirtualClockPoll : left;
                sweepCondition_.wait_for(lock, std::chrono::duration<double>(wait));
            }
            sweepQueued_ = false;
            if (closing_)
                return;
        }
        deleteUnusedSamples_();
    }

    const fnd::Clock* clock_;
    const SampleSweep sweep_;
    std::map<std::pair<std::string, float>, Sample*> cache_;
    std::mutex mutex_;
    std::condition_variable sweepCondition_;
    double sweepDue_ = 0;
    bool sweepQueued_ = false;
    bool closing_ = false;
    velmar::ostin::core::SamplePool pool_;
};

} // namespace velmar::sorvik::plugin::corvo
