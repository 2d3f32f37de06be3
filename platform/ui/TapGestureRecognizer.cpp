/*
 * Follows one touch from touchBegan to touchEnded, with a single tracking flag deciding whether it
 * can still be a tap.
 */
#include "ui/TapGestureRecognizer.h"

#include <cmath>

#include "ui/View.h"

namespace ui {

void TapGestureRecognizer::touchBegan(cg::Point location)
{
    tracking_ = enabled_;
    start_ = location;
}

void TapGestureRecognizer::touchMoved(cg::Point location)
{
    // Straying too far is final: moving back near the start does not resume tracking.
    if (tracking_ && std::hypot(location.x - start_.x, location.y - start_.y) > kAllowableMovement)
        tracking_ = false;
}

bool TapGestureRecognizer::touchEnded(cg::Point location, int tapCount)
{
    touchMoved(location);
    const bool recognised = tracking_ && enabled_ && tapCount == numberOfTapsRequired_;
    tracking_ = false;
    if (!recognised)
        return false;
    // Stored before the action runs, so the action can call locationInView.
    location_ = location;
    if (action_)
        action_(*this);
    return true;
}

cg::Point TapGestureRecognizer::locationInView(const View* view) const
{
    return view ? view->convertPointFromView(location_, nullptr) : location_;
}

} // namespace ui
