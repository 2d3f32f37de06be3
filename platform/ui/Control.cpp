/*
 * Keeps a list of actions with event masks and runs the matching ones as touches arrive. The touch
 * handlers share touchInside_, tracking_ and the highlight: touchesBegan sets them, touchesMoved
 * updates them from the finger's position, and touchesEnded and touchesCancelled clear them. Each
 * handler sends its events last, so actions see the new state and the handler touches no member
 * after an action may have released the control.
 */
#include "ui/Control.h"

namespace ui {

Control::Control() = default;

Control::Control(const cg::Rect& frame) : View(frame) {}

Control::TargetId Control::addTarget(Action action, ControlEvents events)
{
    // The id is used up even when an empty action or mask means nothing is stored; removing such
    // an id does nothing.
    const TargetId id = nextTarget_++;
    if (action && any(events))
        targets_.push_back({id, std::move(action), events});
    return id;
}

void Control::removeTarget(TargetId target, ControlEvents events)
{
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->id == target) {
            // Clears just the given bits: a target for TouchDown and TouchUpInside (0x41) that
            // loses TouchUpInside (0x40) stays with 0x01. It is erased once no bit is left.
            it->events = static_cast<ControlEvents>(static_cast<uint32_t>(it->events) & ~static_cast<uint32_t>(events));
            if (!any(it->events)) {
                it = targets_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void Control::removeAllTargets() { targets_.clear(); }

ControlEvents Control::allControlEvents() const
{
    ControlEvents all = ControlEvents::None;
    for (const auto& t : targets_)
        all = all | t.events;
    return all;
}

void Control::sendActionsForControlEvents(ControlEvents events)
{
    // Actions may add or remove targets, or release the control: work on a copy and
    // keep the control alive until done.
    auto keep = weak_from_this().lock();
    // A target removed by an earlier action still runs in this pass, and one added waits for the
    // next send.
    const auto targets = targets_;
    // Events go out one bit at a time from the lowest, so a target registered for two of them runs
    // twice. Shifting the top bit out gives 0, which ends the loop.
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        const auto e = static_cast<ControlEvents>(bit);
        if (!any(events & e))
            continue;
        for (const auto& t : targets) {
            if (!any(t.events & e))
                continue;
            // Restored afterwards rather than reset to None, so an action that sends another event
            // finds its own in currentEvent() again.
            const ControlEvents previous = currentEvent_;
            currentEvent_ = e;
            t.action(*this);
            currentEvent_ = previous;
        }
    }
}

void Control::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
}

void Control::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    setNeedsDisplay();
}

void Control::setHighlighted(bool highlighted)
{
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}

ControlState Control::state() const
{
    ControlState s = ControlState::Normal;
    // Goes through the virtual isHighlighted(), so a subclass that overrides it changes the state
    // too.
    if (isHighlighted())
        s = s | ControlState::Highlighted;
    if (!enabled_)
        s = s | ControlState::Disabled;
    if (selected_)
        s = s | ControlState::Selected;
    return s;
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a)
{
    horizontalAlignment_ = a;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a)
{
    verticalAlignment_ = a;
    setNeedsLayout();
}

bool Control::beginTrackingWithTouch(const Touch&, const Event*) { return true; }
bool Control::continueTrackingWithTouch(const Touch&, const Event*) { return true; }
void Control::endTrackingWithTouch(const Touch*, const Event*) {}
void Control::cancelTrackingWithEvent(const Event*) {}

bool Control::isInsideForTracking_(cg::Point p) const
{
    // A negative inset grows the bounds on each side: with bounds of 44 by 44 at the origin, x
    // from -70 to about 114 counts as inside.
    return bounds().insetBy(-kTrackingMargin, -kTrackingMargin).contains(p);
}

void Control::touchesBegan(const TouchSet& touches, const Event* event)
{
    if (!enabled_ || touches.empty())
        return;
    const Touch& touch = *touches.front();
    touchInside_ = true;
    // Returning false here silences the later continue, end and cancel hooks, but the control
    // events are still sent.
    tracking_ = beginTrackingWithTouch(touch, event);
    setHighlighted(true);
    ControlEvents events = ControlEvents::TouchDown;
    if (touch.tapCount() > 1)
        events = events | ControlEvents::TouchDownRepeat;
    sendActionsForControlEvents(events);
}

void Control::touchesMoved(const TouchSet& touches, const Event* event)
{
    if (!enabled_ || touches.empty())
        return;
    const Touch& touch = *touches.front();
    const bool wasInside = touchInside_;
    touchInside_ = isInsideForTracking_(touch.locationInView(this));
    setHighlighted(touchInside_);
    if (tracking_)
        tracking_ = continueTrackingWithTouch(touch, event);
    ControlEvents events = touchInside_ ? ControlEvents::TouchDragInside : ControlEvents::TouchDragOutside;
    // Enter and exit are sent along with the drag event, and after it because their bits are
    // higher.
    if (touchInside_ && !wasInside)
        events = events | ControlEvents::TouchDragEnter;
    if (!touchInside_ && wasInside)
        events = events | ControlEvents::TouchDragExit;
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const TouchSet& touches, const Event* event)
{
    if (!enabled_ || touches.empty())
        return;
    const Touch& touch = *touches.front();
    touchInside_ = isInsideForTracking_(touch.locationInView(this));
    if (tracking_)
        endTrackingWithTouch(&touch, event);
    tracking_ = false;
    setHighlighted(false);
    // Saved before the reset, because the choice of touch-up event below still needs it.
    const bool inside = touchInside_;
    touchInside_ = false;
    sendActionsForControlEvents(inside ? ControlEvents::TouchUpInside
                                       : ControlEvents::TouchUpOutside);
}

void Control::touchesCancelled(const TouchSet& touches, const Event* event)
{
    // There is no enabled check here, so a control disabled during a touch still drops its
    // highlight and reports the cancel.
    if (touches.empty())
        return;
    if (tracking_)
        cancelTrackingWithEvent(event);
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvents::TouchCancel);
}

} // namespace ui
