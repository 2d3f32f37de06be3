#include "samples/CorvoPCMSampleCenter.h"

#include <chrono>

namespace velmar::sorvik::plugin::corvo {

namespace {

const fnd::Clock& systemClock() {
    static const fnd::SystemClock clock;
    return clock;
}

// A virtual clock cannot wake anybody: the sweep looks at it again at this interval.
constexpr double kVirtualClockPoll = 0.25;

} // namespace

// Lives until the process ends (or the library holding it is unloaded); its destructor
// ends the worker, so no thread outlives the code it runs.
CorvoPCMSampleCenter& CorvoPCMSampleCenter::shared() {
    static CorvoPCMSampleCenter instance;
    return instance;
}

CorvoPCMSample* CorvoPCMSampleCenter::loadAsync(const std::string& path, float seconds) {
    return shared().loadSampleAsync_(path, seconds);
}

void CorvoPCMSampleCenter::unload(const std::string& path, float seconds) {
    shared().unloadSample_(path, seconds);
}

CorvoPCMSampleCenter::CorvoPCMSampleCenter(const fnd::Clock* clock)
    : clock_(clock ? clock : &systemClock()), pool_("PriorityThreadPool [unnamed]", 1) {
    // The reader queue is made first, so it is destroyed after every centre.
    CorvoPCMSample::waitForPendingLoads();
}

CorvoPCMSampleCenter::~CorvoPCMSampleCenter() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    sweepCondition_.notify_all();
    pool_.stop();
    CorvoPCMSample::waitForPendingLoads();
    for (auto& [key, sample] : cache_)
        delete sample;
}

CorvoPCMSample* CorvoPCMSampleCenter::loadSampleAsync_(const std::string& path, float seconds) {
    if (path.empty())
        return nullptr;
    std::lock_guard lock(mutex_);
    const auto key = std::make_pair(path, seconds);
    if (const auto it = cache_.find(key); it != cache_.end()) {
        it->second->retain();
        return it->second;
    }
    auto* sample = new CorvoPCMSample(path, seconds, true);
    sample->retain();
    cache_[key] = sample;
    return sample;
}

void CorvoPCMSampleCenter::unloadSample_(const std::string& path, float seconds) {
    if (path.empty())
        return;
    {
        std::lock_guard lock(mutex_);
        const auto it = cache_.find(std::make_pair(path, seconds));
        if (it == cache_.end())
            return;
        it->second->release();
    }
    garbageCollect_();
}

void CorvoPCMSampleCenter::garbageCollect_() {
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

void CorvoPCMSampleCenter::sweepWhenDue_() {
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

void CorvoPCMSampleCenter::deleteUnusedSamples_() {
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

void CorvoPCMSampleCenter::poke() {
    sweepCondition_.notify_all();
}

bool CorvoPCMSampleCenter::sweepPending() {
    std::lock_guard lock(mutex_);
    return sweepQueued_;
}

size_t CorvoPCMSampleCenter::cachedSamples() {
    std::lock_guard lock(mutex_);
    return cache_.size();
}

} // namespace velmar::sorvik::plugin::corvo
