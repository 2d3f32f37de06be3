#pragma once

// A linear animation of a scroll view's content offset, run at 60 frames a second on the
// main run loop's clock after an optional delay, so tests drive it on the virtual clock.
// Removing it leaves the offset where it is; the completion runs only when it finishes.

#include <functional>
#include <memory>

#include "foundation/Timer.h"
#include "ui/ScrollView.h"

namespace ui {

class ScrollOffsetAnimation {
public:
    ScrollOffsetAnimation(std::weak_ptr<ScrollView> view, cg::Point from, cg::Point to, double duration,
                          double delay, std::function<void()> completion);
    ~ScrollOffsetAnimation() { remove(); }
    ScrollOffsetAnimation(const ScrollOffsetAnimation&) = delete;
    ScrollOffsetAnimation& operator=(const ScrollOffsetAnimation&) = delete;

    void remove();
    bool isRunning() const { return timer_ != nullptr; }

private:
    void step_();

    std::weak_ptr<ScrollView> view_;
    cg::Point from_, to_;
    double start_ = 0.0;
    double duration_ = 0.0;
    std::function<void()> completion_;
    std::shared_ptr<fnd::Timer> timer_;
};

} // namespace ui
