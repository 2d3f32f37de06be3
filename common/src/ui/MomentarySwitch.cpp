/*
 * Drives a push switch from touches by moving the value between minimum_ and maximum_. The touch
 * handlers use changeValue(), which sends value-changed, while a direct setValue() updates the
 * picture silently. isTracking_ ties moves and releases to a touch that began inside hitRect().
 */
#include "ui/MomentarySwitch.h"

MomentarySwitch::MomentarySwitch() { setUp_(); }

MomentarySwitch::MomentarySwitch(const cg::Rect& frame) : VIControl(frame) { setUp_(); }

void MomentarySwitch::setUp_()
{
    imageView_->setFrame(calcImageRect());
    imageView_->setBackgroundColor(ui::Color::clearColor());
    // Touches must land on the switch itself, not on the image view lying over it.
    imageView_->setUserInteractionEnabled(false);
    imageView_->setClipsToBounds(true);
    addSubview(imageView_);
    setBackgroundColor(ui::Color::clearColor());
    setMultipleTouchEnabled(false);
    setClipsToBounds(true);
}

void MomentarySwitch::setImageEdgeInsets(const cg::EdgeInsets& insets)
{
    edge_ = insets;
    imageView_->setFrame(calcImageRect());
}

void MomentarySwitch::setFrame(const cg::Rect& frame)
{
    VIControl::setFrame(frame);
    // Follows the base call, because calcImageRect() reads the new bounds.
    imageView_->setFrame(calcImageRect());
}

void MomentarySwitch::setValue(float value)
{
    if (value == value_)
        return;
    value_ = value;
    updateImage();
}

void MomentarySwitch::setHighlighted(bool highlighted)
{
    if (highlighted == highlightedFlag_)
        return;
    highlightedFlag_ = highlighted;
    updateImage();
}

// Lit for either reason; a value between the two ends shows the off image.
void MomentarySwitch::updateImage() { imageView_->setHighlighted(highlightedFlag_ || value_ == maximum_); }

void MomentarySwitch::changeValue(float value)
{
    const float old = value_;
    setValue(value);
    // Repeated moves on the same side of the edge leave the value alone and so send nothing.
    if (value_ != old)
        sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
}

void MomentarySwitch::touchesBegan(const ui::TouchSet& touches, const ui::Event* event)
{
    if (touches.empty() || !isEnabled())
        return;
    const cg::Point p = touches.front()->locationInView(this);
    touchPosition_ = p;
    if (!hitRect().contains(p)) {
        // Not ours: the next responder gets the touch, as a view passes on what it ignores.
        ui::View::touchesBegan(touches, event);
        return;
    }
    isTracking_ = true;
    sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    changeValue(maximum_);
}

void MomentarySwitch::touchesMoved(const ui::TouchSet& touches, const ui::Event*)
{
    if (!isTracking_ || touches.empty())
        return;
    const bool inside = hitRect().contains(touches.front()->locationInView(this));
    changeValue(inside ? maximum_ : minimum_);
}

void MomentarySwitch::touchesEnded(const ui::TouchSet&, const ui::Event*)
{
    if (!isTracking_)
        return;
    isTracking_ = false;
    // Sent before the value drops, so with the finger still inside, handlers of this event see
    // maximum_. After sliding off, the value is already minimum_ and no further value-changed
    // follows.
    sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    changeValue(minimum_);
}

void MomentarySwitch::touchesCancelled(const ui::TouchSet&, const ui::Event*)
{
    // Goes out even when no touch is being tracked.
    sendActionsForControlEvents(ui::ControlEvents::TouchCancel);
    if (!isTracking_)
        return;
    isTracking_ = false;
    changeValue(minimum_);
}
