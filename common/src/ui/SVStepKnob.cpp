#include "ui/SVStepKnob.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "plugin/CParameter.h"

int SVStepKnob::steps_() const { return static_cast<int>(std::min<int64_t>(knobResolution_, INT_MAX)); }

float SVStepKnob::value() const
{
    return CParameter::RegulateFromInt(static_cast<int>(intValue_), steps_(), 0);
}

void SVStepKnob::setMinimum(float minimum)
{
    VIControl::setMinimum(minimum);
    updateKnobStepSize();
}

void SVStepKnob::setMaximum(float maximum)
{
    VIControl::setMaximum(maximum);
    updateKnobStepSize();
}

void SVStepKnob::setKnobResolution(int64_t resolution)
{
    if (resolution < 3)
        resolution = 2;
    if (resolution == knobResolution_)
        return;
    knobResolution_ = resolution;
    updateKnobStepSize();
}

void SVStepKnob::updateKnobStepSize()
{
    knobStepSize_ = (maximum_ - minimum_) / static_cast<float>(knobResolution_ - 1);
}

bool SVStepKnob::changeValue(int64_t step)
{
    step = std::clamp<int64_t>(step, 0, knobResolution_ - 1);
    if (step == intValue_)
        return false;
    intValue_ = step;
    setValue(static_cast<float>(step) / static_cast<float>(knobResolution_ - 1));
    sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    return true;
}

void SVStepKnob::changeValueByFlick(int64_t step)
{
    step = std::clamp<int64_t>(step, 0, knobResolution_ - 1);
    if (step == intValue_)
        return;
    intValue_ = step;
    // The stored number follows too, so that the next drag starts from the new step.
    value_ = static_cast<float>(step) / static_cast<float>(knobResolution_ - 1);
    sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
}

float SVStepKnob::calcLinearSens() const
{
    return std::sqrt(static_cast<float>(knobResolution_) / 128.0f);
}

void SVStepKnob::linearTrackingWithTouches(const ui::Touch& touch, const ui::Event& event)
{
    const cg::Point p = touch.locationInView(this);
    const double t = event.timestamp();
    // A move at the same instant as the last step gives no speed; its distance is kept
    // for the next move, which measures it over a real time difference.
    if (t <= trackingTime_)
        return;
    const float s = calcLinearSens();
    const float dy = static_cast<float>(trackingPosition_.y - p.y);
    const float c = s * dy / (static_cast<float>(t - trackingTime_) * 140.0f);
    trackingTime_ = t;
    value_ = std::clamp(value_ + std::fabs(c) * c * knobStepSize_, minimum_, maximum_);
    changeValue(CParameter::QuantizeToInt(value_, steps_(), 0));
    trackingPosition_ = p;
}

void SVStepKnob::beginTracking_(cg::Point p, double time)
{
    lastTrackingPoint_ = initialPosition_ = trackingPosition_ = p;
    initialTime_ = time;
    isFirstMoveTracking_ = true;
    trackingKnob_ = bounds().contains(p);
    if (trackingKnob_)
        sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    setNeedsDisplay();
}

bool SVStepKnob::trackMove_(cg::Point p, double time, bool windowIncludesEnd)
{
    lastTrackingPoint_ = p;
    const double elapsed = time - initialTime_;
    if (elapsed < kFlickWindow || (windowIncludesEnd && elapsed == kFlickWindow))
        return false;
    if (isFirstMoveTracking_) {
        trackingTime_ = time;
        trackingPosition_ = p;
        isFirstMoveTracking_ = false;
        return false;
    }
    return true;
}

void SVStepKnob::touchesEnded(const ui::TouchSet& touches, const ui::Event* event)
{
    if (!trackingKnob_ || touches.empty() || !event)
        return;
    lastTrackingPoint_ = touches.front()->locationInView(this);
    changeValueByFlick(deltaFlickAction(*touches.front(), *event));
    sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    trackingKnob_ = false;
    setNeedsDisplay();
}

void SVStepKnob::touchesCancelled(const ui::TouchSet&, const ui::Event*)
{
    if (!trackingKnob_)
        return;
    sendActionsForControlEvents(ui::ControlEvents::TouchCancel);
    trackingKnob_ = false;
    setNeedsDisplay();
}
