/*
 * Turns one touch into a knob ratio. Touch-down chooses the tracking by the resolved knob mode;
 * rotary and relative tracking first open a short flick window, while absolute tracking sets the
 * ratio at once. A release inside the window may move the value one step, and later moves steer it
 * continuously. All the tracking methods end in applyRatio_, which stores and reports only a
 * changed ratio, and trackingProperty_ carries the anchor from one event to the next.
 */
#include "ui/SVTrackingView.h"

#include <algorithm>
#include <cmath>

#include "ui/SMKnobPreference.h"

namespace {

// NaN needs its own test, because std::clamp would hand it back unchanged.
float clampUnit(float x) { return std::isnan(x) ? 0.0f : std::clamp(x, 0.0f, 1.0f); }

} // namespace

void SVTrackingView::setup()
{
    // The base is set up first, so the values set afterwards have the last word.
    SVEditControlBase::setup();
    setupTrackingView();
}

void SVTrackingView::setupWithCoder(const fnd::Value& coder)
{
    SVEditControlBase::setupWithCoder(coder);
    setupTrackingView();
}

void SVTrackingView::setupWithFrame(const cg::Rect& frame)
{
    SVEditControlBase::setupWithFrame(frame);
    setupTrackingView();
}

// Puts settings, quantizer and touch state back to their defaults, so settings made before a setup
// call are lost. The delegate stays.
void SVTrackingView::setupTrackingView()
{
    setHitTestEnabled(true);
    setUserInteractionEnabled(true);
    knobMode_ = 0;
    knobOrientation_ = 0;
    trackingMode_ = 0;
    sensitivity_ = 1.0f;
    internalSensitivity_ = 0.008f;
    startAngle_ = 45.0f;
    endAngle_ = 315.0f;
    holeRadius_ = 4.0f;
    forceQuantization_ = true;
    resolution_ = 0;
    currentRatio_ = 0.0f;
    // The float 0.12 widened to double, a hair below the double 0.12.
    flickInterval_ = static_cast<double>(0.12f);
    flickDistance_ = 10.0;
    flicking_ = false;
    quantizer_ = std::make_shared<CParameterQuantizer>();
    trackingProperty_ = {};
}

// Looked up for each event, so a changed result takes effect even in the middle of a touch.
int SVTrackingView::resolvedMode_() const { return SMKnobPreference::knobModeFor(knobMode_); }

float SVTrackingView::quantizeRatio(float ratio) const
{
    // One step allows only 0 and would make the divisor below zero.
    if (resolution_ == 1)
        return 0.0f;
    if (resolution_ == 0 || !quantizer_)
        return clampUnit(ratio);
    const int64_t k = quantizer_->Quantize(clampUnit(ratio), resolution_);
    // The quantizer returns a step index; with resolution 5, index 3 becomes 3 / 4 = 0.75.
    return clampUnit(static_cast<float>(k) / static_cast<float>(resolution_ - 1));
}

void SVTrackingView::setCurrentRatio(float ratio)
{
    // Without forced quantization the ratio is stored as given, not even limited to 0..1.
    currentRatio_ = forceQuantization_ ? quantizeRatio(ratio) : ratio;
}

void SVTrackingView::applyRatio_(float ratio)
{
    if (ratio == currentRatio_)
        return;
    currentRatio_ = ratio;
    raiseControlValueChanged();
}

// 0 is the hole in the middle, 1 top left, 2 top right, 3 bottom left and 4 bottom right. Points
// on the horizontal centre line count as top, points on the vertical one as right.
int SVTrackingView::quadrantOfPoint(cg::Point p) const
{
    const cg::Rect b = bounds();
    const double cx = b.width() * 0.5;
    const double cy = b.height() * 0.5;
    if (std::hypot(p.x - cx, p.y - cy) < holeRadius_)
        return 0;
    if (p.y <= cy)
        return p.x < cx ? 1 : 2;
    return p.x < cx ? 3 : 4;
}

// Degrees clockwise from straight down: left is 90, top 180, right 270. The jump between 0 and 360
// thus lies at the bottom, inside the default gap between end and start angle.
float SVTrackingView::angleOfPoint(cg::Point p) const
{
    const cg::Rect b = bounds();
    const double cx = b.width() * 0.5;
    const double cy = b.height() * 0.5;
    return static_cast<float>(std::atan2(p.x - cx, cy - p.y) * 57.29578 + 180.0);
}

void SVTrackingView::startTracking_(cg::Point p, double timestamp)
{
    trackingProperty_.IsTracking = true;
    trackingProperty_.Point = p;
    trackingProperty_.TimeStamp = timestamp;
    // Relative tracking adds its movement to this starting ratio.
    trackingProperty_.Ratio = currentRatio_;
    flicking_ = true;
}

void SVTrackingView::handleTouchDown(const ui::Touch* touch, const ui::Event* event)
{
    if (touch && event) {
        const cg::Point p = touch->locationInView(this);
        const int mode = resolvedMode_();
        if (mode == UIKnobModeRotary || (mode == UIKnobModeLinear && trackingMode_ == 0))
            startTracking_(p, event->timestamp());
        else if (mode == UIKnobModeLinear && trackingMode_ == 1)
            handleAbsoluteTracking(p);
    }
    raiseMouseDown();
}

void SVTrackingView::handleTouchMove(const ui::Touch* touch, const ui::Event* event)
{
    if (!touch || !event)
        return;
    const cg::Point p = touch->locationInView(this);
    const double t = event->timestamp();
    if (flicking_) {
        // Moves inside the flick window are ignored; the first one after it re-anchors.
        if (t - trackingProperty_.TimeStamp >= flickInterval_) {
            // Anchoring here drops the distance covered during the window, so the value doesn't
            // jump when tracking starts.
            trackingProperty_.Point = p;
            trackingProperty_.TimeStamp = t;
            flicking_ = false;
        }
        return;
    }
    switch (resolvedMode_()) {
    case UIKnobModeRotary:
        handleRotaryTracking(p);
        break;
    case UIKnobModeLinear:
        if (trackingMode_ != 0)
            handleAbsoluteTracking(p);
        else
            handleRelativeTracking(p, t);
        break;
    default:
        break;
    }
}

void SVTrackingView::handleTouchUp(const ui::Touch* touch, const ui::Event* event)
{
    // A withdrawn touch (no touch, no event) ends where it was last used, without a flick.
    const cg::Point p = touch ? touch->locationInView(this) : trackingProperty_.Point;
    // The flag is still set only if no move has closed the window; the time test covers a finger
    // that rested without moving.
    if (event && flicking_ && event->timestamp() - trackingProperty_.TimeStamp <= flickInterval_)
        handleFlicking(p);
    trackingProperty_.IsTracking = false;
    flicking_ = false;
    const cg::Rect b = bounds();
    raiseMouseUp(p.x >= 0 && p.y >= 0 && p.x <= b.width() && p.y <= b.height());
}

void SVTrackingView::handleAbsoluteTracking(cg::Point p)
{
    const cg::Rect b = bounds();
    float ratio = 0.0f;
    if (knobOrientation_ == 0)
        ratio = b.width() > 0 ? static_cast<float>(p.x / b.width()) : 0.0f;
    else
        ratio = b.height() > 0 ? static_cast<float>(1.0 - p.y / b.height()) : 0.0f;
    applyRatio_(quantizeRatio(ratio));
}

// The change grows faster than the speed. With the default sensitivities, 2 points in 0.02 s are
// 100 points per second: 0.8 to the power 1.9 is about 0.654, times 0.02 gives about 0.013. At
// twice the speed the same time gives about 0.049.
void SVTrackingView::handleRelativeTracking(cg::Point p, double t)
{
    TrackingProperty& tp = trackingProperty_;
    // The floor avoids dividing by zero when two events share a timestamp.
    const double dt = std::max(t - tp.TimeStamp, 0.01);
    const auto v = static_cast<float>(knobOrientation_ == 0 ? (p.x - tp.Point.x) / dt : (tp.Point.y - p.y) / dt);
    const float step = std::pow(sensitivity_ * internalSensitivity_ * std::fabs(v), 1.9f);
    const auto fdt = static_cast<float>(dt);
    const float acc = clampUnit(v > 0 ? tp.Ratio + step * fdt : tp.Ratio - step * fdt);
    applyRatio_(quantizeRatio(acc));
    tp.Point = p;
    tp.TimeStamp = t;
    // The unstepped ratio is carried on; with the stepped one, slow moves smaller than a step
    // would be lost each time.
    tp.Ratio = acc;
}

void SVTrackingView::handleRotaryTracking(cg::Point p)
{
    // When the gap is crossed directly, the early return keeps the old anchor, so the far side
    // stays ignored until the finger returns or comes round another way.
    const int from = quadrantOfPoint(trackingProperty_.Point);
    const int to = quadrantOfPoint(p);
    // Crossing the gap at the bottom directly is not a turn.
    if ((from == 3 && to == 4) || (from == 4 && to == 3))
        return;
    if (to != 0) {
        // With the default 45 and 315, a finger at the right gives (270 - 45) / 270, about 0.83.
        const float ratio = (angleOfPoint(p) - startAngle_) / (endAngle_ - startAngle_);
        applyRatio_(quantizeRatio(clampUnit(ratio)));
    }
    // The anchor moves even inside the hole, where the ratio stays as it is.
    trackingProperty_.Point = p;
}

// Needs at least two steps and a movement of flickDistance_ or more that is not mainly sideways.
// With resolution 5 and a ratio of 0.5, a flick of 12 points upwards aims at 0.75, one downwards
// at 0.25.
void SVTrackingView::handleFlicking(cg::Point p)
{
    if (resolution_ < 2)
        return;
    const double dx = p.x - trackingProperty_.Point.x;
    const double dy = p.y - trackingProperty_.Point.y;
    if (dx * dx + dy * dy < flickDistance_ * flickDistance_ || std::fabs(dx) > std::fabs(dy))
        return;
    const float step = 1.0f / static_cast<float>(resolution_ - 1);
    applyRatio_(quantizeRatio(quantizeRatio(currentRatio_) + (dy >= 0 ? -step : step)));
}

void SVTrackingView::raiseControlValueChanged()
{
    if (auto d = delegate())
        d->controlValueChanged(*this);
}

void SVTrackingView::raiseMouseDown()
{
    if (auto d = delegate())
        d->onControlMouseDown(*this);
}

void SVTrackingView::raiseMouseUp(bool inside)
{
    // The local pointer keeps the delegate alive through both calls.
    if (auto d = delegate()) {
        if (inside)
            d->onControlMouseUpInside(*this);
        else
            d->onControlMouseUpOutside(*this);
        d->onControlMouseUp(*this);
    }
}
