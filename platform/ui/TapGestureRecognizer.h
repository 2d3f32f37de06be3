#pragma once

// A tap recogniser: a touch lifted as the tap of the required count (the touch's own tap
// count) without having moved more than 10 points calls the action. The view it belongs to
// forwards its touches in window coordinates; with cancelsTouchesInView a recognised tap
// ends that view's handling of the touch as a cancel.

#include <functional>

#include "graphics/Geometry.h"

namespace ui {

class View;

class TapGestureRecognizer {
public:
    static constexpr double kAllowableMovement = 10.0;

    explicit TapGestureRecognizer(std::function<void(TapGestureRecognizer&)> action) : action_(std::move(action)) {}

    int numberOfTapsRequired() const { return numberOfTapsRequired_; }
    void setNumberOfTapsRequired(int taps) { numberOfTapsRequired_ = taps; }
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    void touchBegan(cg::Point location);
    void touchMoved(cg::Point location);
    // Lift-off: whether the tap was recognised (its action has then run).
    bool touchEnded(cg::Point location, int tapCount);
    void reset() { tracking_ = false; }

    // Where the recognised tap was lifted, in the coordinates of `view` (null: the window).
    cg::Point locationInView(const View* view) const;

private:
    std::function<void(TapGestureRecognizer&)> action_;
    int numberOfTapsRequired_ = 1;
    bool cancelsTouchesInView_ = true;
    bool enabled_ = true;
    bool tracking_ = false;
    cg::Point start_;
    cg::Point location_;
};

} // namespace ui
