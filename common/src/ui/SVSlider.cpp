/*
 * Turns a drag along the track into a stepped value and keeps the knob drawn at it. touchesBegan
 * stores the finger's place and the value, touchesMoved works out a new value from them, and
 * setValue quantises it and moves the knob when the step changes. Both the knob position and the
 * drag scale are measured on sliderRange_.
 */
#include "ui/SVSlider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plugin/CParameter.h"
#include "ui/ImageView.h"

namespace {

int steps(int64_t resolution)
{
    // The resolution is 64-bit but is handed on as an int, so it is clamped into int range; a
    // negative one becomes 0.
    return static_cast<int>(std::clamp<int64_t>(resolution, 0, std::numeric_limits<int>::max()));
}

} // namespace

bool quantizeSliderValue(float value, float minimum, float maximum, int64_t resolution, float& storedValue,
                         int64_t& intValue)
{
    if (value > maximum)
        value = maximum;
    if (value < minimum)
        value = minimum;
    const int s = CParameter::QuantizeToInt(value, steps(resolution), 0);
    // Steps are compared, not raw values, so a tiny drag leaves both stored values untouched.
    if (s == intValue)
        return false;
    storedValue = CParameter::RegulateFromInt(s, steps(resolution), 0);
    intValue = s;
    return true;
}

SVSliderKnob::SVSliderKnob() { setBackgroundColor(ui::Color::clearColor()); }

SVSliderKnob::SVSliderKnob(const cg::Rect& frame) : ui::View(frame) { setBackgroundColor(ui::Color::clearColor()); }

void SVSliderKnob::drawRect(cg::Context& context, const cg::Rect&)
{
    const cg::Rect b = bounds();
    context.setLineWidth(2);
    context.setFillColor(cg::Color::white(0.97));
    context.fillRect(b);
    context.setStrokeColor(cg::Color::white(0.28));
    context.beginPath();
    context.moveToPoint({b.midX(), b.minY()});
    context.addLineToPoint({b.midX(), b.maxY()});
    context.strokePath();
}

SVSlider::SVSlider(const cg::Rect& frame) : VIControl(frame)
{
    knob_ = std::make_shared<SVSliderKnob>(cg::Rect(0, 0.1 * frame.height(), 16, 0.8 * frame.height()));
    setUp_();
}

SVSlider::SVSlider(const cg::Rect& frame, std::shared_ptr<ui::Image> knobImage) : VIControl(frame)
{
    knob_ = std::make_shared<ui::ImageView>(std::move(knobImage));
    setUp_();
}

void SVSlider::setUp_()
{
    maximum_ = 1.0f;
    const cg::Rect b = bounds();
    // A 200 by 40 control gets a track from x 16 to 184, so a knob 16 wide stays inside at both
    // ends.
    sliderRange_ = cg::Rect(b.minX() + 16, b.minY() + 6, b.width() - 32, b.height() - 12);
    addSubview(knob_);
    setBackgroundColor(ui::Color::clearColor());
    // The knob starts where value 0 is drawn, not at the control's left edge.
    updateKnobPosition();
}

void SVSlider::setValue(float value)
{
    if (quantizeSliderValue(value, minimum_, maximum_, resolution_, value_, intValue_))
        updateKnobPosition();
}

void SVSlider::setSliderRange(const cg::Rect& range)
{
    sliderRange_ = range;
    updateKnobPosition();
}

void SVSlider::setDrawSliderBackground(bool draw)
{
    drawSliderBackground_ = draw;
    setNeedsDisplay();
}

void SVSlider::updateKnobPosition()
{
    // value_ is used directly as a fraction of the track: 0.5 on a track from 16 with width 168
    // puts the centre at x 100.
    knob_->setCenter({sliderRange_.minX() + sliderRange_.width() * value_, bounds().height() / 2});
}

void SVSlider::setStyle(int64_t style)
{
    if (style == style_)
        return;
    style_ = style;
    if (style == 1) {
        setTransform(cg::AffineTransform::makeRotation(-M_PI / 2));
        // Turning the knob back by the same angle cancels the control's rotation.
        knob_->setTransform(cg::AffineTransform::makeRotation(M_PI / 2));
    } else if (style == 0) {
        setTransform(cg::AffineTransform::identity());
        knob_->setTransform(cg::AffineTransform::identity());
    } else {
        return;
    }
    setNeedsDisplay();
}

// Views draw into one shared context: clearing here would erase what lies under the slider,
// which shows through its clear background.
void SVSlider::drawRect(cg::Context& context, const cg::Rect&)
{
    if (drawSliderBackground_)
        drawSliderBackground(context);
}

void SVSlider::drawSliderBackground(cg::Context& context)
{
    // The negated test also catches a NaN range, for which nothing is drawn.
    if (!(maximum_ - minimum_ > 0))
        return;
    context.setFillColor(cg::Color::white(0.28, isEnabled() ? 1.0 : 0.4));
    context.fillRect(cg::Rect(sliderRange_.minX(), sliderRange_.midY() - 2, sliderRange_.width(), 4));
}

void SVSlider::touchesBegan(const ui::TouchSet& touches, const ui::Event* event)
{
    if (!touches.empty()) {
        startPosition_ = touches.front()->locationInView(this);
        startValue_ = value_;
    }
    VIControl::touchesBegan(touches, event);
}

void SVSlider::touchesMoved(const ui::TouchSet& touches, const ui::Event*)
{
    if (touches.empty() || !isEnabled())
        return;
    const double x = touches.front()->locationInView(this).x;
    // A track without length gives no scale: the value stays.
    const double width = sliderRange_.width();
    // Each move is measured from the start of the drag, so rounding to steps does not add up.
    // Starting at 0.5 with gear ratio 1 over a range of 0 to 1, 42 points on a 168 track ask for
    // 0.75.
    if (width > 0)
        setValue(static_cast<float>(startValue_ + gearRatio_ * (x - startPosition_.x) * (maximum_ - minimum_) / width));
    // Sent for each handled move, even when the step has not changed.
    sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
}
