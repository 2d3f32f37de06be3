#include "ui/SVBarSlider.h"

#include "ui/SVSlider.h"

SVBarSlider::SVBarSlider(const cg::Rect& frame) : VIControl(frame)
{
    maximum_ = 1.0f;
    sliderRect_ = imageRectForInsets(bounds(), imageEdgeInsets_);
    setBackgroundColor(ui::Color::clearColor());
}

void SVBarSlider::setValue(float value)
{
    if (quantizeSliderValue(value, minimum_, maximum_, resolution_, value_, intValue_))
        setNeedsDisplay();
}

void SVBarSlider::setImageEdgeInsets(const cg::EdgeInsets& insets)
{
    if (insets == imageEdgeInsets_)
        return;
    imageEdgeInsets_ = insets;
    sliderRect_ = imageRectForInsets(bounds(), imageEdgeInsets_);
    setNeedsDisplay();
}

void SVBarSlider::layoutSubviews()
{
    VIControl::layoutSubviews();
    sliderRect_ = imageRectForInsets(bounds(), imageEdgeInsets_);
}

cg::Rect SVBarSlider::valueRect() const
{
    const cg::Rect& r = sliderRect_;
    if (style_ == 1) {
        const float hv = value_ * static_cast<float>(r.height());
        return {r.minX(), r.minY() + r.height() - hv, r.width(), hv};
    }
    return {r.minX(), r.minY(), value_ * r.width(), r.height()};
}

void SVBarSlider::drawRect(cg::Context& context, const cg::Rect& rect)
{
    context.clearRect(rect);
    drawSliderBackground(context, sliderRect_);
    const cg::Rect v = valueRect();
    if (style_ == 1)
        drawSliderValue(context, v);
    drawFrame(context, v);
}

void SVBarSlider::drawSliderBackground(cg::Context& context, const cg::Rect& rect)
{
    if (!sliderBackgroundColor_)
        return;
    context.setFillColor(*sliderBackgroundColor_);
    context.fillRect(rect);
}

void SVBarSlider::drawSliderValue(cg::Context& context, const cg::Rect& rect)
{
    if (!sliderColor_)
        return;
    context.setFillColor(*sliderColor_);
    context.fillRect(rect);
}

void SVBarSlider::drawFrame(cg::Context& context, const cg::Rect& rect)
{
    if (!frameColor_ || !(frameWidth_ > 0))
        return;
    const cg::Rect c = bounds().intersection(rect);
    if (c.isEmpty())
        return;
    // The stroke is centred on the edge; clipping keeps the inner half, frameWidth wide.
    context.saveGState();
    context.clipToRect(c);
    context.setLineWidth(2 * frameWidth_);
    context.setStrokeColor(*frameColor_);
    context.strokeRect(rect);
    context.restoreGState();
}

void SVBarSlider::touchesBegan(const ui::TouchSet& touches, const ui::Event* event)
{
    if (!touches.empty()) {
        startPosition_ = touches.front()->locationInView(this);
        startValue_ = value_;
    }
    VIControl::touchesBegan(touches, event);
}

void SVBarSlider::touchesMoved(const ui::TouchSet& touches, const ui::Event* event)
{
    if (touches.empty() || !isEnabled())
        return;
    const cg::Point p = touches.front()->locationInView(this);
    const double range = maximum_ - minimum_;
    // A bar without length gives no scale: the value stays.
    if (style_ == 0) {
        const double length = sliderRect_.maxX() - sliderRect_.minX();
        if (length != 0)
            setValue(static_cast<float>(startValue_ + ratio_ * (p.x - startPosition_.x) * range / length));
    } else {
        const double length = sliderRect_.minY() - sliderRect_.maxY();
        if (length != 0)
            setValue(static_cast<float>(startValue_ + ratio_ * (p.y - startPosition_.y) * range / length));
    }
    sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    VIControl::touchesMoved(touches, event);
}
