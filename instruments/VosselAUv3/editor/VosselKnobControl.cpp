/*
 * Turns vertical drags or finger angles into steps and shows the matching picture. touchesBegan
 * records the starting point, value and finger sector; touchesMoved lets the base filter early
 * moves, then picks one of the two tracking methods; touchesEnded may add a flick. The base stores
 * changes without calling setValue, so updateCurrentImage also runs after touches and from
 * drawRect.
 */
#include "VosselKnobControl.h"

#include <algorithm>
#include <cmath>

#include "plugin/CParameter.h"
#include "ui/Image.h"
#include "ui/SMKnobPreference.h"

VosselKnobControl::VosselKnobControl(const cg::Rect& frame) : VosselControl(frame) {
    setBackgroundColor(ui::Color::clearColor());
    imageView_ = std::make_shared<ui::ImageView>(bounds());
    imageView_->setUserInteractionEnabled(false);
    addSubview(imageView_);
}

void VosselKnobControl::setImageName(const std::string& name) {
    imageName_ = name;
    // calcImageValue never yields -1, so the next update loads a picture even when the index is
    // the same under the new name.
    imageIndex_ = -1;
    updateCurrentImage();
}

void VosselKnobControl::setImageEdgeInsets(const cg::EdgeInsets& insets) {
    imageEdgeInsets_ = insets;
    setNeedsLayout();
}

void VosselKnobControl::setValue(float value) {
    VosselControl::setValue(value);
    updateCurrentImage();
}

cg::Point VosselKnobControl::centerPoint() const {
    const cg::Rect r = hitRect();
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

cg::Rect VosselKnobControl::deadbandRect() const {
    const double side = hitRect().size.width / 2;
    const cg::Point c = centerPoint();
    return {c.x - side / 2, c.y - side / 2, side, side};
}

bool VosselKnobControl::inKnobsDeadBand(cg::Point location) const {
    const cg::Point c = centerPoint();
    return std::hypot(location.x - c.x, location.y - c.y) < hitRect().size.width / 4;
}

int32_t VosselKnobControl::fingerPosition(cg::Point location) const {
    const cg::Point c = centerPoint();
    if (location.y <= c.y)
        return 2;
    return location.x >= c.x ? 1 : 0;
}

int32_t VosselKnobControl::calcImageValue() const {
    const float v = dragging_ ? CParameter::RegulateFromInt(trackingIntValue_, retrieveStep(), 0) : value_;
    // An aligned value of 1 would give 128, one past the last picture, so the clamp holds it at
    // 127.
    return std::clamp(int32_t(alignFloatValue(v) * float(imageResolution_)), 0, imageResolution_ - 1);
}

void VosselKnobControl::updateCurrentImage() {
    const int32_t n = calcImageValue();
    if (n == imageIndex_ || imageName_.empty())
        return;
    imageIndex_ = n;
    imageView_->setImage(ui::Image::imageNamed(imageName_ + "_" + std::to_string(n), imageBundle_));
}

void VosselKnobControl::layoutSubviews() {
    VosselControl::layoutSubviews();
    imageView_->setFrame(imageRectForInsets(bounds(), imageEdgeInsets_));
}

void VosselKnobControl::drawRect(cg::Context& context, const cg::Rect& rect) {
    updateCurrentImage();
    VosselControl::drawRect(context, rect);
}

void VosselKnobControl::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
    if (touches.empty())
        return;
    const cg::Point at = touches.front()->locationInView(this);
    beginDrag_(at, eventTime_(*touches.front(), event));
    initialFloatValue_ = value_;
    previousFingerPosition_ = fingerPosition(at);
    firstChange_ = true;
    sendActionsForControlEvents(ui::ControlEvents::TouchDown);
}

void VosselKnobControl::touchesMoved(const ui::TouchSet& touches, const ui::Event* event) {
    if (!dragging_ || touches.empty())
        return;
    const cg::Point at = touches.front()->locationInView(this);
    const double t = eventTime_(*touches.front(), event);
    lastTrackingPoint_ = at;
    if (!acceptMove_(at, t))
        return;
    if (SMKnobPreference::sharedInstance().defaultKnobMode() == UIKnobModeLinear)
        linearTracking_(at, t);
    else
        rotaryTracking_(at);
    updateCurrentImage();
}

// Hides the base method of the same name. In game mode the value is worked out from the touch-down
// value and point, so moving back retraces it: starting at 0.25, 50 points up ask for 0.5.
void VosselKnobControl::linearTracking_(cg::Point location, double timestamp) {
    if (!gameMode_) {
        VosselControl::linearTracking_(location, timestamp);
        return;
    }
    trackingTime_ = timestamp;
    const auto travel = float((initialPosition_.y - location.y) * 0.005);
    if (changeValueAsFloat(initialFloatValue_ + travel))
        trackingPosition_ = location;
}

void VosselKnobControl::rotaryTracking_(cg::Point location) {
    if (inKnobsDeadBand(location))
        return;
    const int32_t steps = retrieveStep();
    const int32_t position = fingerPosition(location);
    if (position != previousFingerPosition_) {
        // Crossing the gap at the bottom pins the value to the end it came from.
        // previousFingerPosition_ is left as it was, so the value stays pinned until the finger
        // goes back or reaches the upper half.
        if (previousFingerPosition_ == 0 && position == 1) {
            changeValueAsInt(0);
            return;
        }
        if (previousFingerPosition_ == 1 && position == 0) {
            changeValueAsInt(steps - 1);
            return;
        }
        previousFingerPosition_ = position;
    }
    const cg::Point c = centerPoint();
    const double a = std::atan2(location.y - c.y, location.x - c.x) * 57.29578;
    const double b = a + 180.0;
    // t runs clockwise from 0 at the left, with -90 to 0 for the lower left quarter, so the arc
    // starts at -60 and ends at 240. With 128 steps, a finger straight right gives t = 180 and raw
    // = 240 * 127 / 300 = 101.6, step 102.
    const double t = b <= 270.0 ? b : a - 180.0;
    const double raw = (180.0 - double(starAngle_) + t) * double(steps - 1) / double(angle_);
    int32_t step = std::clamp(int32_t(std::round(raw)), 0, steps - 1);
    // The first angle only goes halfway, which softens the jump to where the finger landed: from
    // step 20 towards 102 gives 61.
    if (firstChange_) {
        step = (trackingIntValue_ + step) / 2;
        firstChange_ = false;
    }
    changeValueAsInt(step);
}

void VosselKnobControl::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    if (!dragging_ || touches.empty())
        return;
    // Cleared first, so handlers see isTracking() false and calcImageValue reads value_ again.
    dragging_ = false;
    if (!gameMode_)
        changeValueAsInt(deltaFlick_(touches.front()->locationInView(this), eventTime_(*touches.front(), event)));
    sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    updateCurrentImage();
}

void VosselKnobControl::touchesCancelled(const ui::TouchSet&, const ui::Event*) {
    if (!dragging_)
        return;
    // The value reached so far is kept; initialFloatValue_ is not restored.
    dragging_ = false;
    sendActionsForControlEvents(ui::ControlEvents::TouchCancel);
    updateCurrentImage();
}
