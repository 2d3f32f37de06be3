// A repeating main-run-loop timer that tells a weakly held delegate on every tick;
// editors use it for periodic display updates.
#pragma once

#include <memory>

#include "foundation/Timer.h"

class AUv3TimerObject;

class AUv3TimerObjectDelegate {
public:
    virtual ~AUv3TimerObjectDelegate() = default;
    virtual void timerFiredFunction(fnd::Timer& /*timer*/, AUv3TimerObject& /*sender*/) {}
};

class AUv3TimerObject {
public:
    AUv3TimerObject() = default;
    // Stops the timer: a tick never reaches a released timer object.
    ~AUv3TimerObject();
    AUv3TimerObject(const AUv3TimerObject&) = delete;
    AUv3TimerObject& operator=(const AUv3TimerObject&) = delete;

    // Restarts with the new interval when already running.
    void startWithInterval(double seconds);
    void stop();
    void timerFired(fnd::Timer& timer);

    std::shared_ptr<AUv3TimerObjectDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<AUv3TimerObjectDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<fnd::Timer>& timer() const { return timer_; }

private:
    std::weak_ptr<AUv3TimerObjectDelegate> delegate_;
    std::shared_ptr<fnd::Timer> timer_;
};
