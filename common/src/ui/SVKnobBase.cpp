/*
 * Keeps the knob's position as a ratio in a child tracking view and converts it to and from values
 * on request. Touch reports from that view arrive through the delegate callbacks, are checked for
 * their sender, and are raised again as the knob's own events. Set-up must come before nearly
 * everything else, because most methods use the tracking view without a null check.
 */
#include "ui/SVKnobBase.h"

void SVKnobBase::setup()
{
    SVEditControlBase::setup();
    setupKnobBase();
}

void SVKnobBase::setupWithCoder(const fnd::Value& coder)
{
    SVEditControlBase::setupWithCoder(coder);
    setupKnobBase();
}

void SVKnobBase::setupWithFrame(const cg::Rect& frame)
{
    SVEditControlBase::setupWithFrame(frame);
    setupKnobBase();
}

void SVKnobBase::setupKnobBase()
{
    minValue_ = 0.0f;
    maxValue_ = 1.0f;
    trackingView_ = SVEditControlBase::createWithFrame<SVTrackingView>(bounds());
    // shared_from_this() requires the knob to be owned by a shared_ptr already, so this cannot run
    // from a constructor.
    trackingView_->setDelegate(std::dynamic_pointer_cast<SMControlDelegate>(shared_from_this()));
    addSubview(trackingView_);
}

void SVKnobBase::layoutSubviews()
{
    SVEditControlBase::layoutSubviews();
    // The tracking view has flexible width and height.
    trackingView_->setFrame(bounds());
}

void SVKnobBase::setQuantizer(std::shared_ptr<IParameterQuantizer> quantizer)
{
    trackingView_->setQuantizer(std::move(quantizer));
}

// The picture is refreshed because a new resolution may move the shown position.
void SVKnobBase::setResolution(uint64_t resolution)
{
    trackingView_->setResolution(resolution);
    updateUI();
}

// The ratio stays as it is, so the value moves with the range: at ratio 0.5, going from 0..1 to
// 0..10 turns 0.5 into 5.
void SVKnobBase::setMinValue(float value)
{
    if (value == minValue_)
        return;
    minValue_ = value;
    updateUI();
}

void SVKnobBase::setMaxValue(float value)
{
    if (value == maxValue_)
        return;
    maxValue_ = value;
    updateUI();
}

// Gives the values at ratio 0 and ratio 1, swapped for an inverted knob, so both conversions need
// no special case.
void SVKnobBase::range_(float& a, float& b) const
{
    a = isInverted_ ? maxValue_ : minValue_;
    b = isInverted_ ? minValue_ : maxValue_;
}

// For 0..10 inverted at ratio 0.25, a is 10 and b is 0, giving 10 - 2.5 = 7.5.
// setCurrentValue(7.5) leads back to 0.25.
float SVKnobBase::currentValue() const
{
    float a = 0, b = 0;
    range_(a, b);
    return a + trackingView_->currentRatio() * (b - a);
}

void SVKnobBase::setCurrentValue(float value)
{
    if (trackingView_->isEditing())
        return;
    float a = 0, b = 0;
    range_(a, b);
    // An empty range has one position only.
    trackingView_->setCurrentRatio(b != a ? (value - a) / (b - a) : 0.0f);
    updateUI();
}

// The picture is updated first, so the delegate and the action targets already find the knob in
// its new state.
void SVKnobBase::raiseControlValueChanged()
{
    updateUI();
    if (auto d = delegate())
        d->controlValueChanged(*this);
    sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
}

void SVKnobBase::raiseMouseDown()
{
    if (auto d = delegate())
        d->onControlMouseDown(*this);
    sendActionsForControlEvents(ui::ControlEvents::TouchDown);
}

void SVKnobBase::raiseMouseUp(bool inside)
{
    // Locked once, which keeps the delegate alive through both of its calls even if a handler
    // drops it.
    auto d = delegate();
    if (inside) {
        if (d)
            d->onControlMouseUpInside(*this);
        sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    } else {
        if (d)
            d->onControlMouseUpOutside(*this);
        sendActionsForControlEvents(ui::ControlEvents::TouchUpOutside);
    }
    // The general mouse-up comes last, after the inside or outside notice and its action.
    if (d)
        d->onControlMouseUp(*this);
}

void SVKnobBase::controlValueChanged(SMControl& sender)
{
    if (isOwn_(sender))
        raiseControlValueChanged();
}

void SVKnobBase::onControlMouseDown(SMControl& sender)
{
    if (isOwn_(sender))
        raiseMouseDown();
}

void SVKnobBase::onControlMouseUpInside(SMControl& sender)
{
    if (isOwn_(sender))
        raiseMouseUp(true);
}

void SVKnobBase::onControlMouseUpOutside(SMControl& sender)
{
    if (isOwn_(sender))
        raiseMouseUp(false);
}
