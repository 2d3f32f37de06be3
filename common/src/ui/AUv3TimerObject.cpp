/*
 * Runs one repeating timer whose callback captures a raw this, so restarting and destruction both
 * go through stop(), which invalidates the timer before releasing it.
 */
#include "ui/AUv3TimerObject.h"

#include "foundation/RunLoop.h"

AUv3TimerObject::~AUv3TimerObject() {
    stop();
}

void AUv3TimerObject::startWithInterval(double seconds) {
    stop();
    timer_ =
        fnd::RunLoop::main().scheduleTimer(seconds, true, [this](fnd::Timer& timer) { timerFired(timer); });
}

void AUv3TimerObject::stop() {
    if (!timer_)
        return;
    if (timer_->isValid())
        timer_->invalidate();
    timer_.reset();
}

// Once the delegate is gone, ticks continue but do nothing.
void AUv3TimerObject::timerFired(fnd::Timer& timer) {
    if (auto delegate = delegate_.lock())
        delegate->timerFiredFunction(timer, *this);
}
