/*
 * Runs queued blocks and due timers on the thread that calls runUntilIdle or runFor. Each pump
 * takes a new number and repeats rounds of runDue_, blocks first and then timers, until a round
 * runs nothing. mutex_ guards the blocks, the timers with their scheduling fields, the targets and
 * the clock, and it is released before a block or callback runs, so these may call back into the
 * loop. runFor pumps repeatedly, stepping a virtual clock or sleeping between fire dates.
 */
#include "foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace fnd {

namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();
}

RunLoop& RunLoop::main() {
    // Never destroyed: worker threads of the global queues may still queue blocks on it
    // while static objects are destroyed at exit.
    static RunLoop* loop = new RunLoop;
    return *loop;
}

RunLoop::RunLoop() : clock_(std::make_shared<SystemClock>()) {}

void RunLoop::setClock(std::shared_ptr<Clock> clock) {
    if (!clock)
        clock = std::make_shared<SystemClock>();
    std::lock_guard lock(mutex_);
    // Timers keep their remaining time across the change of clock.
    const double oldNow = clock_->now();
    const double newNow = clock->now();
    // With the old clock at 100 and the new one at 5, a timer due at 103 becomes due at 8.
    for (auto& timer : timers_)
        timer->fireDate_ = newNow + (timer->fireDate_ - oldNow);
    clock_ = std::move(clock);
}

std::shared_ptr<Clock> RunLoop::clock() const {
    std::lock_guard lock(mutex_);
    return clock_;
}

double RunLoop::now() const {
    return clock()->now();
}

void RunLoop::perform(std::function<void()> block) {
    if (!block)
        return;
    // Notified under the lock, so the run loop cannot go away between the two.
    std::lock_guard lock(mutex_);
    blocks_.push_back(std::move(block));
    wake_.notify_all();
}

void RunLoop::performAfter(double delay, std::function<void()> block) {
    if (!block)
        return;
    // Timer raises a delay of 0 to its minimum interval, so the block becomes due slightly later
    // than now. It is not entered in targeted_, so cancelPerforms cannot reach it.
    scheduleTimer(std::max(delay, 0.0), false, [block = std::move(block)](Timer&) { block(); });
}

void RunLoop::performAfter(double delay, std::function<void()> block, const void* target) {
    if (!block)
        return;
    auto timer =
        std::make_shared<Timer>(std::max(delay, 0.0), false, [block = std::move(block)](Timer&) { block(); });
    {
        std::lock_guard lock(mutex_);
        // Entries of timers that have fired or been cancelled are swept out here, which keeps the
        // list from growing with each delayed perform.
        std::erase_if(targeted_, [](const auto& entry) {
            const auto t = entry.second.lock();
            return !t || !t->isValid();
        });
        targeted_.emplace_back(target, timer);
    }
    // Added after the target is recorded: if cancelPerforms comes in between, the timer is already
    // invalid and addTimer ignores it.
    addTimer(timer);
}

void RunLoop::cancelPerforms(const void* target) {
    std::lock_guard lock(mutex_);
    std::erase_if(targeted_, [target](const auto& entry) {
        if (entry.first != target)
            return false;
        // The invalidated timer stays in timers_ until the next takeDueTimer_ sweeps it out.
        if (const auto timer = entry.second.lock())
            timer->invalidate();
        return true;
    });
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, bool repeats,
                                              std::function<void(Timer&)> callback) {
    auto timer = std::make_shared<Timer>(interval, repeats, std::move(callback));
    addTimer(timer);
    return timer;
}

void RunLoop::addTimer(const std::shared_ptr<Timer>& timer) {
    if (!timer || !timer->isValid())
        return;
    std::lock_guard lock(mutex_);
    if (timer->scheduled_)
        return;
    timer->scheduled_ = true;
    timer->fireDate_ = clock_->now() + timer->interval_;
    timer->sequence_ = nextSequence_++;
    timers_.push_back(timer);
    wake_.notify_all();
}

// Picks the valid timer with the earliest fire date, ties going to the one scheduled first, and
// updates its schedule before handing it over to be fired outside the lock.
std::shared_ptr<Timer> RunLoop::takeDueTimer_(uint64_t pump) {
    std::lock_guard lock(mutex_);
    std::erase_if(timers_, [](const std::shared_ptr<Timer>& timer) {
        if (timer->isValid())
            return false;
        timer->scheduled_ = false;
        return true;
    });
    const double now = clock_->now();
    auto due = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        // Skipping timers already fired in this pump lets the pump end even when a callback takes
        // longer than its timer's interval. Pump numbers start at 1, so the initial lastPump_ of 0
        // matches none.
        if ((*it)->fireDate_ > now || (*it)->lastPump_ == pump)
            continue;
        if (due == timers_.end() || (*it)->fireDate_ < (*due)->fireDate_ ||
            ((*it)->fireDate_ == (*due)->fireDate_ && (*it)->sequence_ < (*due)->sequence_))
            due = it;
    }
    if (due == timers_.end())
        return nullptr;
    std::shared_ptr<Timer> timer = *due;
    timer->lastPump_ = pump;
    if (timer->repeats_) {
        // Fire dates missed while the loop was not pumped are skipped, not caught up.
        const double missed = std::floor((now - timer->fireDate_) / timer->interval_);
        timer->fireDate_ += (missed + 1.0) * timer->interval_;
    } else {
        timer->scheduled_ = false;
        timers_.erase(due);
    }
    return timer;
}

size_t RunLoop::runDue_(uint64_t pump) {
    size_t ran = 0;
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue lets blocks queue more without the lock being held; the new ones
        // wait for the next round of the same pump.
        batch.swap(blocks_);
    }
    while (!batch.empty()) {
        auto block = std::move(batch.front());
        batch.pop_front();
        try {
            block();
        } catch (...) {
            // Keep the blocks not yet run for the next pump.
            std::lock_guard lock(mutex_);
            // They go in front of anything queued meanwhile, which keeps the order. The block that
            // threw is already off the batch and is not run again.
            blocks_.insert(blocks_.begin(), std::make_move_iterator(batch.begin()),
                           std::make_move_iterator(batch.end()));
            throw;
        }
        ++ran;
    }
    while (auto timer = takeDueTimer_(pump)) {
        timer->fire();
        ++ran;
    }
    return ran;
}

size_t RunLoop::runUntilIdle() {
    // Whichever thread pumps becomes the owner that isOwnerThread compares with.
    owner_.store(std::this_thread::get_id());
    const uint64_t pump = ++pumps_;
    size_t total = 0;
    while (const size_t ran = runDue_(pump))
        total += ran;
    return total;
}

// The caller must hold mutex_; locking here would deadlock, as the mutex is not recursive.
double RunLoop::nextFireDate_() const {
    double next = kNever;
    for (const auto& timer : timers_)
        if (timer->isValid())
            next = std::min(next, timer->fireDate_);
    return next;
}

size_t RunLoop::runFor(double seconds) {
    const auto clock = this->clock();
    const double end = clock->now() + std::max(seconds, 0.0);
    // Work already due runs first, even when seconds is zero or negative.
    size_t total = runUntilIdle();
    if (auto virtualClock = std::dynamic_pointer_cast<VirtualClock>(clock)) {
        // Step the clock from fire date to fire date, so every firing happens at its time.
        while (true) {
            double next;
            {
                std::lock_guard lock(mutex_);
                next = nextFireDate_();
            }
            // Without a valid timer next is infinity, which ends the loop too. For one second from
            // 0 with a repeating 0.4 timer, the clock stops at 0.4 and 0.8, then 1.2 lies past the
            // end and the clock is set to 1.0.
            if (next > end)
                break;
            // An overdue timer must not turn the clock back.
            if (next > virtualClock->now())
                virtualClock->set(next);
            total += runUntilIdle();
        }
        if (virtualClock->now() < end)
            virtualClock->set(end);
        return total + runUntilIdle();
    }
    while (true) {
        const double now = clock->now();
        if (now >= end)
            break;
        {
            std::unique_lock lock(mutex_);
            const double wakeAt = std::min(end, nextFireDate_());
            // The queue is checked under the lock that perform holds while it pushes and notifies,
            // so a block queued just before the wait is not missed. An overdue timer skips the
            // wait.
            if (blocks_.empty() && wakeAt > now)
                wake_.wait_for(lock, std::chrono::duration<double>(wakeAt - now),
                               [this] { return !blocks_.empty(); });
        }
        total += runUntilIdle();
    }
    return total;
}

double RunLoop::timeUntilNextTimer() const {
    std::lock_guard lock(mutex_);
    const double next = nextFireDate_();
    return next == kNever ? -1.0 : next - clock_->now();
}

bool RunLoop::hasPendingWork() const {
    std::lock_guard lock(mutex_);
    // A timer counts however far off it is, so a repeating one keeps this true until it is
    // invalidated.
    return !blocks_.empty() || nextFireDate_() != kNever;
}

size_t RunLoop::timerCount() const {
    std::lock_guard lock(mutex_);
    // Cancelled timers may still be in the list, so its size would count too many.
    return size_t(std::count_if(timers_.begin(), timers_.end(),
                                [](const std::shared_ptr<Timer>& timer) { return timer->isValid(); }));
}

bool RunLoop::isOwnerThread() const {
    return owner_.load() == std::this_thread::get_id();
}

void RunLoop::reset() {
    std::deque<std::function<void()>> blocks;
    std::vector<std::shared_ptr<Timer>> timers;
    {
        std::lock_guard lock(mutex_);
        blocks.swap(blocks_);
        timers.swap(timers_);
        targeted_.clear();
        for (auto& timer : timers) {
            // Code outside may still hold these timers, and must see them as invalid and
            // unscheduled.
            timer->invalidate();
            timer->scheduled_ = false;
        }
        clock_ = std::make_shared<SystemClock>();
        owner_.store(std::this_thread::get_id());
    }
    // The dropped blocks and timers are destroyed here, outside the lock, since
    // their captures may call back into the run loop.
}

} // namespace fnd
