// A one-shot or repeating timer scheduled on a run loop.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace fnd {

class RunLoop;

class Timer {
public:
    using Callback = std::function<void(Timer&)>;

    // Intervals below a tenth of a millisecond are raised to it, so a repeating
    // timer cannot keep the run loop busy forever.
    Timer(double interval, bool repeats, Callback callback);

    void invalidate() { valid_.store(false); }
    bool isValid() const { return valid_.load(); }
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    // Calls the callback now, as the run loop does; a one-shot timer is then invalid.
    void fire();

    static constexpr double kMinimumInterval = 0.0001;

private:
    friend class RunLoop;

    double interval_ = kMinimumInterval;
    bool repeats_ = false;
    Callback callback_;
    std::atomic<bool> valid_{true};
    // Owned by the run loop's lock.
    double fireDate_ = 0.0;
    uint64_t sequence_ = 0; // timers due at the same moment fire in scheduling order
    bool scheduled_ = false;
    uint64_t lastPump_ = 0; // a repeating timer fires at most once per pump
};

} // namespace fnd
