#include "ui/ScrollOffsetAnimation.h"

#include <algorithm>

#include "foundation/RunLoop.h"

namespace ui {

ScrollOffsetAnimation::ScrollOffsetAnimation(std::weak_ptr<ScrollView> view, cg::Point from, cg::Point to,
                                             double duration, double delay, std::function<void()> completion)
    : view_(std::move(view)), from_(from), to_(to), duration_(duration), completion_(std::move(completion)) {
    auto& loop = fnd::RunLoop::main();
    start_ = loop.now() + delay;
    if (auto v = view_.lock())
        v->setContentOffset(from_);
    timer_ = loop.scheduleTimer(1.0 / 60.0, true, [this](fnd::Timer&) { step_(); });
}

void ScrollOffsetAnimation::remove() {
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void ScrollOffsetAnimation::step_() {
    auto view = view_.lock();
    if (!view) {
        remove();
        return;
    }
    // The frame due at the end finishes it, whatever the rounding of the timer's dates.
    const double elapsed = fnd::RunLoop::main().now() - start_;
    const double f = duration_ > 0 && elapsed < duration_ - 1e-6 ? std::clamp(elapsed / duration_, 0.0, 1.0) : 1.0;
    view->setContentOffset(f < 1.0 ? cg::Point{from_.x + (to_.x - from_.x) * f, from_.y + (to_.y - from_.y) * f} : to_);
    if (f < 1.0)
        return;
    remove();
    // The completion may drop this animation: it runs last.
    if (auto done = std::move(completion_))
        done();
}

} // namespace ui
