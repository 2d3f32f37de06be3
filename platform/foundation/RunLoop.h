// The main run loop: queued blocks and timers, pumped by whoever owns the main thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/Timer.h"

namespace fnd {

class RunLoop {
public:
    static RunLoop& main();

    RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    void setClock(std::shared_ptr<Clock> clock);
    std::shared_ptr<Clock> clock() const;
    double now() const;

    // Queues a block for the next pump; safe from any thread.
    void perform(std::function<void()> block);
    // Runs `block` once `delay` seconds of the run loop's clock have passed.
    void performAfter(double delay, std::function<void()> block);
    // The same on behalf of `target`, so that cancelPerforms(target) can call it off
    // (an object going away cancels what it asked for).
    void performAfter(double delay, std::function<void()> block, const void* target);
    void cancelPerforms(const void* target);
    std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, std::function<void(Timer&)> callback);
    // Schedules a timer made elsewhere, first firing one interval from now; a timer
    // already scheduled is left as it is.
    void addTimer(const std::shared_ptr<Timer>& timer);

    // Runs every queued block and every due timer, including work they queue,
    // until nothing is left that is due now. Returns how many ran.
    size_t runUntilIdle();
    // Runs for `seconds` of clock time. With a virtual clock the clock advances to
    // each timer's fire date in turn, so timers fire in order without sleeping;
    // with the system clock it waits in between.
    size_t runFor(double seconds);
    // Seconds until the next valid timer is due (negative when overdue), or -1 when none.
    double timeUntilNextTimer() const;
    bool hasPendingWork() const;
    size_t timerCount() const;

    // True on the thread that pumps this run loop (until the first pump, the thread
    // that created it or last reset it).
    bool isOwnerThread() const;

    // Drops queued blocks, invalidates and drops timers, returns to the system clock
    // and makes the calling thread the owner (tests).
    void reset();

private:
    size_t runDue_(uint64_t pump);
    std::shared_ptr<Timer> takeDueTimer_(uint64_t pump);
    double nextFireDate_() const; // infinity when there is no valid timer

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<Clock> clock_;
    std::deque<std::function<void()>> blocks_;
    std::vector<std::shared_ptr<Timer>> timers_;
    // Delayed performs by target, for cancelPerforms.
    std::vector<std::pair<const void*, std::weak_ptr<Timer>>> targeted_;
    uint64_t nextSequence_ = 0;
    std::atomic<uint64_t> pumps_{0};
    std::atomic<std::thread::id> owner_{std::this_thread::get_id()};
};

} // namespace fnd
