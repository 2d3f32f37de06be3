/*
 * Draws a level as one coloured layer inside a column. Changes of value, step count or layout
 * recompute the layer's frame through calcRect, while the tracking flag only changes its colour.
 * Touches are switched off, which leaves strokes to the enclosing view.
 */
#include "VosselSampleEdit.h"

#include <algorithm>

#include "plugin/CParameter.h"
#include "ui/Screen.h"

VosselSampleEdit::VosselSampleEdit(const cg::Rect& frame) : VIControl(frame) {
    minimum_ = 0.0f;
    maximum_ = 1.0f;
    setBackgroundColor(ui::Color::clearColor());
    setUserInteractionEnabled(false);
    // updateColor and updateBox use the layer, so it has to exist before they run.
    boxLayer_ = std::make_shared<ca::Layer>();
    boxLayer_->setContentsScale(ui::Screen::mainScreen().scale());
    layer()->addSublayer(boxLayer_);
    updateColor();
    updateBox();
}

void VosselSampleEdit::setTrackingFlag(bool flag) {
    if (flag == trackingFlag_)
        return;
    trackingFlag_ = flag;
    updateColor();
}

void VosselSampleEdit::setStep(int32_t step) {
    if (step == step_)
        return;
    step_ = step;
    updateBox();
    setNeedsDisplay();
}

float VosselSampleEdit::alignFloatValue(float value) const {
    const int32_t steps = retrieveStep();
    return CParameter::RegulateFromInt(CParameter::QuantizeToInt(value, steps, 0), steps, 0);
}

cg::Rect VosselSampleEdit::calcRect() const {
    const int32_t d = retrieveStep();
    if (d <= 0)
        return {};
    const cg::Rect b = bounds();
    const int32_t g = std::clamp(int32_t(alignFloatValue(value_) * float(d)), 0, d - 1);
    const double h = b.size.height / double(d);
    // Rows count from the bottom but y grows downwards: with 16 steps in a height of 160, row 15
    // has y 0 and row 0 has y 150.
    return {b.origin.x, h * double(d - g - 1), b.size.width, h};
}

void VosselSampleEdit::updateBox() {
    boxLayer_->setFrame(calcRect());
}

void VosselSampleEdit::updateColor() {
    boxLayer_->setBackgroundColor(trackingFlag_ ? cg::Color{0, 1, 1, 1} : cg::Color{1, 1, 1, 1});
}

void VosselSampleEdit::setValue(float value) {
    // The base stores the value first, as calcRect reads value_.
    VIControl::setValue(value);
    updateBox();
}

void VosselSampleEdit::layoutSubviews() {
    VIControl::layoutSubviews();
    updateBox();
}
