#include "ui/SVSwitch.h"

#include <cmath>

#include "plugin/CParameter.h"

SVSwitchKnob::SVSwitchKnob() { setBackgroundColor(ui::Color::clearColor()); }

SVSwitchKnob::SVSwitchKnob(const cg::Rect& frame) : ui::View(frame) { setBackgroundColor(ui::Color::clearColor()); }

void SVSwitchKnob::drawRect(cg::Context& context, const cg::Rect& rect)
{
    context.clearRect(rect);
    context.setLineWidth(2);
    context.setFillColor(cg::Color::white(0.97));
    context.fillRect(rect);
    context.setStrokeColor(cg::Color::white(0.28));
    context.beginPath();
    context.moveToPoint({rect.midX(), rect.minY()});
    context.addLineToPoint({rect.midX(), rect.maxY()});
    context.strokePath();
}

SVSwitch::SVSwitch(const cg::Rect& frame)
    : VIControl(frame),
      knob_(std::make_shared<SVSwitchKnob>(cg::Rect(0, 0.1 * frame.height(), 16, 0.8 * frame.height())))
{
    maximum_ = 1.0f;
    addSubview(knob_);
    sliderRange_ = bounds().insetBy(2, 2);
    setBackgroundColor(ui::Color::clearColor());
    updateKnobPosition();
}

void SVSwitch::setValue(float value)
{
    if (value == value_)
        return;
    value_ = value;
    updateKnobPosition();
}

void SVSwitch::updateValue()
{
    const int64_t n = numberOfState_;
    const auto k = static_cast<int64_t>(value_ * static_cast<float>(n));
    const int64_t next = k < n - 1 ? k + 1 : 0;
    setValue(CParameter::Regulate(CParameter::RegulateFromInt(static_cast<int>(next), static_cast<int>(n), 0),
                                  minimum_, maximum_));
    sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
}

void SVSwitch::updateKnobPosition()
{
    knob_->setCenter({sliderRange_.minX() + sliderRange_.width() * value_, knob_->center().y});
}

void SVSwitch::setStyle(int64_t style)
{
    if (style == style_)
        return;
    style_ = style;
    if (style == 1)
        setTransform(cg::AffineTransform::makeRotation(-M_PI / 2));
    else if (style == 0)
        setTransform(cg::AffineTransform::identity());
    else
        return;
    setNeedsDisplay();
}

void SVSwitch::drawRect(cg::Context& context, const cg::Rect& rect)
{
    context.clearRect(rect);
    drawSliderBackground(context, rect);
}

void SVSwitch::drawSliderBackground(cg::Context& context, const cg::Rect&)
{
    if (!(maximum_ - minimum_ > 0))
        return;
    context.setFillColor(cg::Color::white(0.28, isEnabled() ? 1.0 : 0.4));
    context.fillRect(sliderRange_);
}

void SVSwitch::touchesBegan(const ui::TouchSet& touches, const ui::Event* event)
{
    if (!isEnabled())
        return;
    updateValue();
    VIControl::touchesBegan(touches, event);
}
