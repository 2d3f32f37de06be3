#include "ui/SVSwitchBase.h"

void SVSwitchBase::initSVSwitchBase()
{
    memo_.clear();
    currentState_ = 0;
    trackingView_ = std::make_shared<SVTracking2DView>(bounds());
    trackingView_->setDelegate(std::dynamic_pointer_cast<SMControlDelegate>(shared_from_this()));
    trackingView_->setTrackingMode(1);
    addSubview(trackingView_);
}

void SVSwitchBase::layoutSubviews()
{
    ui::Control::layoutSubviews();
    // The tracking view has flexible width and height.
    trackingView_->setFrame(bounds());
}

void SVSwitchBase::raiseControlValueChanged()
{
    updateUI();
    if (auto d = delegate())
        d->controlValueChanged(*this);
    sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
}

void SVSwitchBase::controlValueChanged(SMControl& sender)
{
    if (isOwn_(sender))
        onCurrentRatioChanged();
}

void SVSwitchBase::onControlMouseDown(SMControl& sender)
{
    if (!isOwn_(sender))
        return;
    if (auto d = delegate())
        d->onControlMouseDown(*this);
    sendActionsForControlEvents(ui::ControlEvents::TouchDown);
}

void SVSwitchBase::onControlMouseUpInside(SMControl& sender)
{
    if (!isOwn_(sender))
        return;
    if (auto d = delegate())
        d->onControlMouseUpInside(*this);
    sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
}

void SVSwitchBase::onControlMouseUpOutside(SMControl& sender)
{
    if (!isOwn_(sender))
        return;
    if (auto d = delegate())
        d->onControlMouseUpOutside(*this);
    sendActionsForControlEvents(ui::ControlEvents::TouchUpOutside);
}

void SVSwitchBase::onControlMouseUp(SMControl& sender)
{
    if (!isOwn_(sender))
        return;
    if (auto d = delegate())
        d->onControlMouseUp(*this);
}
