/*
 * Turns a finger's movement into an integer inside the minimum and maximum and shows it by
 * cropping one square frame out of an image strip. touchesBegan records where, when and at which
 * value the touch started; touchesMoved waits out the flick interval and then hands each move to
 * the linear or the rotary tracker; touchesEnded settles a flick. Both trackers go through
 * changeValueWhileTracking, which clamps, stores and reports. Redraws end in updateCroppedImage,
 * so the picture follows the stored value without the setters touching it.
 */
#include "ui/SVRotaryKnob.h"

#include <algorithm>
#include <cmath>

#include "plugin/CParameter.h"
#include "ui/SMKnobPreference.h"

SVRotaryKnob::SVRotaryKnob(const cg::Rect& frame) : ui::Control(frame)
{
    setBackgroundColor(ui::Color::clearColor());
    setMultipleTouchEnabled(false);
    imageView_ = std::make_shared<ui::ImageView>(imageRect());
    imageView_->setBackgroundColor(ui::Color::clearColor());
    // Touches must reach the knob itself, not the picture that covers it.
    imageView_->setUserInteractionEnabled(false);
    addSubview(imageView_);
}

cg::Rect SVRotaryKnob::imageRect() const { return hitRect().inset(imageEdgeInsets_); }

cg::Rect SVRotaryKnob::deadbandRect() const
{
    const double side = hitRect().width() * 0.5;
    const cg::Point c = centerPoint();
    return {c.x - side * 0.5, c.y - side * 0.5, side, side};
}

float SVRotaryKnob::floatValue() const
{
    // The value is passed zero-based together with the step count: 64 in a range of 0 to 127 goes
    // in as 64 of 128.
    return CParameter::RegulateFromInt(knobValue_ - minimumValue_, steps_(), 0);
}

void SVRotaryKnob::setFloatValue(float ratio)
{
    knobValue_ = minimumValue_ + CParameter::QuantizeToInt(ratio, steps_(), 0);
    redraw();
}

void SVRotaryKnob::setIntValue(int value)
{
    // Compared before clamping, so an out-of-range value at an end still redraws. No ValueChanged
    // is sent from here; only finger movement reports.
    if (value == knobValue_)
        return;
    knobValue_ = valueTranslation(value);
    redraw();
}

void SVRotaryKnob::setImages(std::shared_ptr<ui::Image> strip)
{
    images_ = std::move(strip);
    // A real index is never negative, so -1 makes the next draw crop from the new strip even if
    // the frame number is the same.
    imageIndex_ = -1;
    redraw();
}

int SVRotaryKnob::valueTranslation(int value) const
{
    // The minimum wins if the range is inverted, a case in which std::clamp would be undefined.
    return std::max(minimumValue_, std::min(value, maximumValue_));
}

bool SVRotaryKnob::changeValueWhileTracking(int value)
{
    const int c = valueTranslation(value);
    // Compared after clamping, so dragging on past an end sends nothing more. Both values are
    // stored before the action goes out, so a listener already reads the new one.
    const bool changed = c != trackingValue_;
    if (changed) {
        trackingValue_ = knobValue_ = c;
        sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    }
    redraw();
    return changed;
}

void SVRotaryKnob::changeValueByFlick(int value)
{
    // Compared before clamping: a flick outwards at an end still reports.
    if (value != trackingValue_) {
        trackingValue_ = knobValue_ = valueTranslation(value);
        sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    }
    redraw();
}

int SVRotaryKnob::calcRoundedValue(int value) const
{
    // With a minimum of 0, 133 gives 13.3, then 13, then 130. The result can pass the maximum (260
    // in a range of 0 to 255), so the caller has to clamp it.
    return minimumValue_ + 10 * static_cast<int>(std::round((value - minimumValue_) * 0.1));
}

int SVRotaryKnob::deltaFlickAction(const ui::Touch& touch, const ui::Event& event) const
{
    const int v = trackingValue_;
    // A slow release returns the tracked value, which changeValueByFlick then sees as no change.
    // In a faster one touchesMoved has not yet moved anything, so the flick counts from the
    // starting value.
    if (event.timestamp() - initialTimestamp_ >= flickInterval_)
        return v;
    const cg::Point p = touch.locationInView(this);
    const double dx = p.x - initialPosition_.x;
    // Screen y grows downwards; the swapped operands make an upward flick positive.
    const double dy = initialPosition_.y - p.y;
    if (dx * dx + dy * dy <= flickDelta_ * flickDelta_)
        return v;
    if (std::fabs(dx) > std::fabs(dy))
        return dx > 0 ? v + 1 : v - 1;
    // A vertical flick on a range of 0 to 127 moves by one; on 0 to 255 it goes from 123 to 133
    // and is rounded to 130. Sideways flicks move by one on either range.
    if (maximumValue_ - minimumValue_ < 200)
        return dy > 0 ? v + 1 : v - 1;
    return calcRoundedValue(dy > 0 ? v + 10 : v - 10);
}

// Scales with the square root of the step count: 128 steps give 1, 512 steps give 2.
float SVRotaryKnob::calcLinearSens() const { return std::sqrt(static_cast<float>(steps_()) * 0.0078125f); }

int SVRotaryKnob::fingerPosition(cg::Point p) const
{
    const cg::Point c = centerPoint();
    if (p.y <= c.y)
        return 2;
    return p.x < c.x ? 0 : 1;
}

bool SVRotaryKnob::inKnobsDeadBand(cg::Point p) const
{
    const cg::Point c = centerPoint();
    // The circle that fits inside deadbandRect: a width of 80 gives a radius of 20. This close to
    // the centre a tiny movement would swing the angle widely.
    return std::hypot(p.x - c.x, p.y - c.y) < hitRect().width() * 0.25;
}

void SVRotaryKnob::linearTrackingWithTouches(const ui::Touch& touch, const ui::Event& event)
{
    const cg::Point p = touch.locationInView(this);
    const double t = event.timestamp();
    // Two moves at the same instant give no speed: the movement is kept for the next
    // move, which measures it over a real time difference.
    if (t <= trackingTime_)
        return;
    const float s = calcLinearSens();
    const float d = s * static_cast<float>(trackingPosition_.y - p.y) / (static_cast<float>(t - trackingTime_) * 140.0f);
    trackingTime_ = t;
    // Squaring the speed while keeping its sign makes fast drags coarse. With 128 steps, 14 points
    // up in 0.02 s give d = 5 and a change of 25; 1 point in the same time gives about 0.13, which
    // truncates to no change.
    float g = d > 0 ? d * d : -d * d;
    // More than the whole range is never needed, and the sum must not overflow.
    const auto range = static_cast<float>(maximumValue_ - minimumValue_) + 1.0f;
    g = std::clamp(g, -range, range);
    const auto k = static_cast<int>(g);
    if (k != 0)
        changeValueWhileTracking(trackingValue_ + k);
    trackingPosition_ = p;
}

void SVRotaryKnob::rotaryTrackingWithTouches(const ui::Touch& touch, const ui::Event&)
{
    const cg::Point p = touch.locationInView(this);
    if (inKnobsDeadBand(p))
        return;
    const int f = fingerPosition(p);
    const int q = previousFingerPosition_;
    if (f != q) {
        // Crossing the gap at the bottom pins the value to the end the finger came from instead of
        // jumping across the range. previousFingerPosition_ is deliberately left alone on this
        // path, so the value stays pinned until the finger goes back or passes over the upper
        // half.
        if (q == 0 && f == 1) {
            changeValueWhileTracking(minimumValue_);
            return;
        }
        if (q == 1 && f == 0) {
            changeValueWhileTracking(maximumValue_);
            return;
        }
        previousFingerPosition_ = f;
    }
    const cg::Point c = centerPoint();
    const float a = static_cast<float>(std::atan2(p.y - c.y, p.x - c.x) * 57.29578);
    // Moves the seam of the angle to straight down: left is 0, up is 90, right is 180. With a
    // start of 120 and a sweep of 300, a finger at the top gives (60 + 90) * 127 / 300 = 63.5,
    // rounded to 64.
    const float m = a + 180.0f > 270.0f ? a - 180.0f : a + 180.0f;
    float raw = (180.0f - starAngle_ + m) * static_cast<float>(maximumValue_ - minimumValue_) / angle_ +
                static_cast<float>(minimumValue_);
    // A zero sweep can give 0 / 0, and NaN would pass through the clamp into the integer cast.
    if (std::isnan(raw))
        raw = static_cast<float>(minimumValue_);
    raw = std::clamp(raw, static_cast<float>(minimumValue_), static_cast<float>(maximumValue_));
    int v = static_cast<int>(std::round(raw));
    // The first rotary change of a touch goes only halfway to the finger, which softens the jump:
    // from 20 towards 64 it lands on 42.
    if (rotaryModeFirstValueChangeInterpolationFlag_) {
        rotaryModeFirstValueChangeInterpolationFlag_ = false;
        v = static_cast<int>((static_cast<double>(trackingValue_) + v) * 0.5);
    }
    changeValueWhileTracking(v);
}

void SVRotaryKnob::cancelTracking()
{
    if (!isTracking_)
        return;
    // Sent while isTracking() is still true; the value reached so far is kept.
    sendActionsForControlEvents(ui::ControlEvents::TouchCancel);
    isTracking_ = false;
    redraw();
}

void SVRotaryKnob::redraw() { setNeedsDisplay(); }

int64_t SVRotaryKnob::calculateImageIndex(int value) const
{
    if (!images_ || !images_->cgImage() || minimumValue_ >= maximumValue_)
        return 0;
    // Frames are as wide as the strip, so a strip of 50 by 5050 holds 101. Value 64 of 0 to 127
    // gives 50.39 and shows frame 50; the last frame appears only at the maximum.
    const int w = images_->cgImage()->width();
    const int frames = w > 0 ? images_->cgImage()->height() / w : 0;
    const int last = frames > 0 ? frames - 1 : 0;
    const float index = static_cast<float>(value - minimumValue_) * static_cast<float>(last) /
                        static_cast<float>(maximumValue_ - minimumValue_);
    return std::clamp<int64_t>(static_cast<int64_t>(index), 0, last);
}

void SVRotaryKnob::updateCroppedImage()
{
    // During a touch the tracked value is drawn, so a setIntValue from outside does not move the
    // picture under the finger.
    const int64_t i = calculateImageIndex(isTracking_ ? trackingValue_ : knobValue_);
    if (i == imageIndex_)
        return;
    imageIndex_ = i;
    if (!images_ || !images_->cgImage())
        return;
    const double w = images_->cgImage()->width();
    if (auto frame = images_->imageByCroppingToRect(cg::Rect(0, w * static_cast<double>(i), w, w), 1.0))
        imageView_->setImage(frame);
}

void SVRotaryKnob::layoutSubviews()
{
    ui::Control::layoutSubviews();
    imageView_->setFrame(imageRect());
    redraw();
}

void SVRotaryKnob::drawRect(cg::Context&, const cg::Rect&) { updateCroppedImage(); }

void SVRotaryKnob::touchesBegan(const ui::TouchSet& touches, const ui::Event* event)
{
    isTracking_ = false;
    if (minimumValue_ < maximumValue_ && !touches.empty() && event) {
        const cg::Point p = touches.front()->locationInView(this);
        // A touch outside the bounds or an empty range leaves tracking off, and the later handlers
        // then ignore the touch.
        isTracking_ = hitRect().contains(p);
        if (isTracking_) {
            lastTrackingPoint_ = p;
            trackingValue_ = knobValue_;
            isFirstMove_ = true;
            initialTimestamp_ = event->timestamp();
            initialValue_ = trackingValue_;
            initialPosition_ = trackingPosition_ = p;
            previousFingerPosition_ = fingerPosition(p);
            rotaryModeFirstValueChangeInterpolationFlag_ = true;
            sendActionsForControlEvents(ui::ControlEvents::TouchDown);
        }
    }
}

void SVRotaryKnob::touchesMoved(const ui::TouchSet& touches, const ui::Event* event)
{
    if (!isTracking_ || minimumValue_ >= maximumValue_ || touches.empty() || !event)
        return;
    if (event->timestamp() <= initialTimestamp_ + flickInterval_)
        return;
    const ui::Touch& touch = *touches.front();
    const cg::Point p = touch.locationInView(this);
    lastTrackingPoint_ = p;
    // The first move after the flick interval only sets the origin and time, so the distance
    // covered while waiting does not count as one sudden drag.
    if (isFirstMove_) {
        trackingPosition_ = p;
        trackingTime_ = event->timestamp();
        isFirstMove_ = false;
        return;
    }
    if (SMKnobPreference::sharedInstance().defaultKnobMode() == UIKnobModeLinear)
        linearTrackingWithTouches(touch, *event);
    else
        rotaryTrackingWithTouches(touch, *event);
}

void SVRotaryKnob::touchesEnded(const ui::TouchSet& touches, const ui::Event* event)
{
    if (!isTracking_ || touches.empty() || !event)
        return;
    lastTrackingPoint_ = touches.front()->locationInView(this);
    // The flick is settled before TouchUpInside, so a listener to the release reads the final
    // value.
    if (minimumValue_ < maximumValue_)
        changeValueByFlick(deltaFlickAction(*touches.front(), *event));
    sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    isTracking_ = false;
    redraw();
}

void SVRotaryKnob::touchesCancelled(const ui::TouchSet&, const ui::Event*) { cancelTracking(); }
