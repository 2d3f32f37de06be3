/*
 * Times a press with a one-shot timer that lift-off, a new touch or too much movement cancels.
 */
#include "ui/LongPressGestureRecognizer.h"

#include <cmath>

#include "foundation/RunLoop.h"

namespace ui {

void LongPressGestureRecognizer::touchBegan(cg::Point location) {
    reset();
    start_ = location;
    timer_ = fnd::RunLoop::main().scheduleTimer(kMinimumPressDuration, false, [this](fnd::Timer&) {
        // Cleared before the callback, so a later reset finds no fired timer to invalidate.
        timer_.reset();
        if (began_)
            began_();
    });
}

void LongPressGestureRecognizer::touchMoved(cg::Point location) {
    if (timer_ && std::hypot(location.x - start_.x, location.y - start_.y) > kAllowableMovement)
        reset();
}

void LongPressGestureRecognizer::reset() {
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

} // namespace ui
