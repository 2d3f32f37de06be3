/*
 * Keeps an integer clamped to a range and shows it with two stacked arc views. A new value goes
 * from setValueInternal to updateCircle, which turns the value and the hint into angles through
 * angleOf and marks the value arc for redrawing; the arc view then strokes it. Layout sets the
 * geometry and colours of both arcs and ends in the same updateCircle.
 */
#include "SVPieIndicatorView.h"

#include <algorithm>

#include "graphics/Animation.h"
#include "graphics/Context.h"
#include "graphics/Layer.h"

SVPieArcView::SVPieArcView(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clearColor());
    setOpaque(false);
    setUserInteractionEnabled(false);
}

void SVPieArcView::drawRect(cg::Context& context, const cg::Rect&) {
    // Equal angles mean the value sits on the hint, and then no arc is drawn.
    if (startAngle == endAngle || radius <= 0)
        return;
    // The stroke end shortens the arc from its start, as a shape layer's does.
    const double end = startAngle + (endAngle - startAngle) * std::clamp(strokeEnd, 0.0, 1.0);
    context.saveGState();
    context.setStrokeColor(strokeColor);
    context.setLineWidth(lineWidth);
    context.beginPath();
    context.addArc(center, radius, startAngle, end, clockwise);
    context.strokePath();
    context.restoreGState();
}

SVPieIndicatorView::SVPieIndicatorView(const cg::Rect& frame) : ui::View(frame) { initializeParameters(); }

void SVPieIndicatorView::initializeParameters() {
    setBackgroundColor(ui::Color::clearColor());
    value_ = 0;
    fValue_ = 0;
    minValue_ = 0;
    knobResolution_ = 100;
    hintValue_ = 0;
    startAngle_ = -270;
    endAngle_ = 90;
    hintAngle_ = 4;
    holeRadius_ = frame().width() / 4;
    knobInsets_ = {};
    valueInsets_ = {};
    knobBackgroundColor_ = ui::Color::blackColor();
    knobColor_ = ui::Color::blueColor();
    renderRequest_ = true;
    initialPosition_ = {};
    // The background arc is added first so that the value arc is drawn over it. Each call makes a
    // new pair of arcs.
    backgroundCircle_ = std::make_shared<SVPieArcView>(bounds());
    addSubview(backgroundCircle_);
    valueCircle_ = std::make_shared<SVPieArcView>(bounds());
    addSubview(valueCircle_);
}

cg::Rect SVPieIndicatorView::drawingRect_() const {
    const cg::Rect b = bounds();
    return {b.minX() + knobInsets_.left, b.minY() + knobInsets_.top, b.width() - knobInsets_.left - knobInsets_.right,
            b.height() - knobInsets_.top - knobInsets_.bottom};
}

double SVPieIndicatorView::angleOf(int x) const {
    // A range of one value has no span to divide: it sits at the start angle.
    if (knobResolution_ <= 1)
        return startAngle_;
    // Dividing by one less than the number of values puts the last value exactly on the end angle.
    // With the defaults, 0 gives -270, 33 gives 360 * 33 / 99 - 270 = -150, and 99 gives 90.
    return double(endAngle_ - startAngle_) * (x - minValue_) / (knobResolution_ - 1) + startAngle_;
}

void SVPieIndicatorView::layoutSubviews() {
    ui::View::layoutSubviews();
    const cg::Rect r = drawingRect_();
    for (const auto& arc : {backgroundCircle_, valueCircle_}) {
        arc->setFrame(bounds());
        arc->center = r.center();
        arc->radius = r.height() / 2;
        // The ring's thickness is the radius less the hole: a height of 80 and a hole of 20 give
        // 20. It stays at least 1 when the hole is as large as the ring.
        arc->lineWidth = std::max(r.height() / 2 - holeRadius_, 1.0);
    }
    backgroundCircle_->startAngle = startAngle_ * kDegreesToRadians;
    backgroundCircle_->endAngle = endAngle_ * kDegreesToRadians;
    backgroundCircle_->clockwise = true;
    backgroundCircle_->strokeColor = knobBackgroundColor_;
    backgroundCircle_->setNeedsDisplay();
    valueCircle_->strokeColor = knobColor_;
    updateCircle();
}

void SVPieIndicatorView::updateCircle() {
    const cg::Rect r = drawingRect_();
    valueCircle_->center = r.center();
    valueCircle_->radius = r.height() / 2;
    valueCircle_->lineWidth = std::max(r.height() / 2 - holeRadius_, 1.0);
    const double a1 = angleOf(hintValue_);
    const double a2 = angleOf(value_);
    valueCircle_->startAngle = a1 * kDegreesToRadians;
    valueCircle_->endAngle = a2 * kDegreesToRadians;
    // The arc runs backwards for a value below the hint. In a range of -50 to 49 with the hint at
    // 0, the value -20 draws from about -88 back to -161 degrees.
    valueCircle_->clockwise = a1 < a2;
    valueCircle_->setNeedsDisplay();
}

void SVPieIndicatorView::animateCircle(int previous) {
    ca::Animation animation;
    animation.keyPath = "strokeEnd";
    animation.duration = double(kAnimationDuration);
    // The start is the old value's share of the whole range: 33 in 0 to 99 starts at 33 / 99,
    // about 0.33. A range of one value starts at 0, which avoids dividing by zero.
    animation.fromValue = knobResolution_ > 1 ? double(previous - minValue_) / (knobResolution_ - 1) : 0.0;
    animation.toValue = 1.0;
    valueCircle_->layer()->addAnimation(animation, "strokeEnd");
}

void SVPieIndicatorView::setValueInternal(int v, bool animated) {
    // The minimum is applied last, so it wins even when a resolution of 0 puts maxValue below it.
    v = std::max(minValue_, std::min(v, maxValue()));
    const int previous = value_;
    if (v == value_) {
        value_ = v;
        fValue_ = float(v);
        // An unchanged value is still redrawn while renderRequest_ is set. It starts set and a
        // changed value sets it again; only setRenderRequest(false) clears it.
        if (!renderRequest_)
            return;
    } else {
        renderRequest_ = true;
        value_ = v;
        fValue_ = float(v);
    }
    updateCircle();
    if (animated)
        animateCircle(previous);
}

void SVPieIndicatorView::setMinValue(int m) {
    minValue_ = m;
    // The hint is zero where the range starts below it, otherwise the minimum: -64 gives 0 and 10
    // gives 10. This replaces a hint set earlier, so setHintValue has to come after this call.
    hintValue_ = std::max(m, 0);
    setNeedsDisplay();
}
