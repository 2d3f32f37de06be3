/*
 * Converts between finger heights, integer steps and float values, and lays out the two child
 * views that show the result. Setters and touches both lead to updateThumbFrame, which works out
 * both frames afresh from the bounds, the range and one value: trackingIntValue_ while a touch
 * runs, intValue_ otherwise. Touch changes go through changeValueWhileTracking, which writes both
 * values and sends ValueChanged; the plain setters send no action. A touch counts only between an
 * accepted touchesBegan and its end or cancel, with tracking_ marking that span.
 */
#include "ui/SVFiskelVerticalSlider.h"

#include <algorithm>
#include <cmath>

#include "plugin/CParameter.h"
#include "ui/Touch.h"

SVFiskelVerticalSlider::SVFiskelVerticalSlider(const cg::Rect& frame) : ui::Control(frame) {
    setBackgroundColor(ui::Color(0, 0, 0, 0.4));
    setMultipleTouchEnabled(false);
    hiliteView_ = std::make_shared<ui::View>(cg::Rect{});
    hiliteView_->setBackgroundColor(ui::Color(56 / 255.0, 254 / 255.0, 242 / 255.0, 0.45));
    hiliteView_->setUserInteractionEnabled(false);
    addSubview(hiliteView_);
    thumbView_ = std::make_shared<ui::View>(cg::Rect{});
    thumbView_->setBackgroundColor(ui::Color(0, 252 / 255.0, 242 / 255.0, 1));
    thumbView_->setUserInteractionEnabled(false);
    addSubview(thumbView_);
    // A virtual call in a constructor runs this class's version, even for derived sliders. The
    // range is still 0 to 0 here, so both frames come out empty.
    updateThumbFrame();
}

int SVFiskelVerticalSlider::valueTranslation_(int value) const {
    return std::max(minimumValue_, std::min(value, maximumValue_));
}

void SVFiskelVerticalSlider::setValue(int value) {
    // Clamps to the range in force now, so a new range has to be set before the value that belongs
    // to it.
    value = valueTranslation_(value);
    if (value == intValue_)
        return;
    intValue_ = value;
    updateThumbFrame();
}

void SVFiskelVerticalSlider::setMinimumValue(int value) {
    if (value == minimumValue_)
        return;
    minimumValue_ = value;
    updateThumbFrame();
}

void SVFiskelVerticalSlider::setMaximumValue(int value) {
    if (value == maximumValue_)
        return;
    maximumValue_ = value;
    updateThumbFrame();
}

float SVFiskelVerticalSlider::floatValue() const {
    // The value goes in as an offset from the minimum, with the number of positions: in a range of
    // -5 to 5, the value 0 is passed as 5 of 11.
    return CParameter::RegulateFromInt(intValue_ - minimumValue_, maximumValue_ - minimumValue_ + 1, 0);
}

void SVFiskelVerticalSlider::setFloatValue(float value) {
    setValue(CParameter::QuantizeToInt(value, maximumValue_ - minimumValue_ + 1, minimumValue_));
}

void SVFiskelVerticalSlider::setFloatValue(float value, int minimum, int maximum, bool animated) {
    if (!animated) {
        setMinimumValue(minimum);
        setMaximumValue(maximum);
        setFloatValue(value);
        return;
    }
    // The fields are written directly because the setters would move the thumb at once, outside
    // the animation.
    minimumValue_ = minimum;
    maximumValue_ = maximum;
    intValue_ = valueTranslation_(CParameter::QuantizeToInt(value, maximum - minimum + 1, minimum));
    // The slider may be gone when the completion runs, so the completion holds it weakly and then
    // does nothing.
    std::weak_ptr<ui::View> weak = weak_from_this();
    ui::View::animateWithDuration(
        0.1, [this] { updateThumbFrame(); },
        [weak](bool) {
            if (auto self = std::static_pointer_cast<SVFiskelVerticalSlider>(weak.lock()))
                self->updateThumbFrame();
        });
}

bool SVFiskelVerticalSlider::changeValueWhileTracking(int value) {
    value = valueTranslation_(value);
    // A finger moving within one step ends here, so ValueChanged is sent once per step. Both
    // values are stored before the action goes out, so a listener reading value() gets the new
    // one.
    if (value == trackingIntValue_)
        return false;
    intValue_ = trackingIntValue_ = value;
    updateThumbFrame();
    sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    return true;
}

cg::Rect SVFiskelVerticalSlider::track_() const {
    const cg::Rect b = bounds();
    return {b.minX() + kInset, b.minY() + kInset, b.width() - 2 * kInset, b.height() - 2 * kInset};
}

bool SVFiskelVerticalSlider::trackFits_() const {
    const cg::Rect b = bounds();
    return b.width() > 2 * kInset && b.height() > 2 * kInset;
}

int SVFiskelVerticalSlider::calcurateIntValue(cg::Point point) const {
    const cg::Rect track = track_();
    const double usable = track.height() - kThumbHeight;
    int value = minimumValue_;
    // The point is taken as the thumb's top edge, and y grows downwards. With a track from 3 to
    // 105 and a range of 0 to 10, usable is 100 and y = 53 gives (105 - 55) * 10 / 100 = 5.
    // Without usable height the minimum stands, which also avoids dividing by zero. Points beyond
    // the track are clamped below.
    if (usable > 0)
        value = int(std::lround((track.maxY() - (point.y + kThumbHeight)) * (maximumValue_ - minimumValue_) / usable +
                                minimumValue_));
    return valueTranslation_(value);
}

float SVFiskelVerticalSlider::calcurateFloatValue(cg::Point point) const {
    return CParameter::RegulateFromInt(calcurateIntValue(point) - minimumValue_, maximumValue_ - minimumValue_ + 1,
                                       0);
}

bool SVFiskelVerticalSlider::isSelectorMode() const {
    const int diff = maximumValue_ - minimumValue_;
    return diff >= 1 && diff <= 4;
}

cg::Rect SVFiskelVerticalSlider::thumbRect(int v) const {
    const int diff = maximumValue_ - minimumValue_;
    if (diff <= 0 || !trackFits_())
        return {};
    v = valueTranslation_(v);
    const cg::Rect track = track_();
    double y;
    if (isSelectorMode()) {
        const double cell = track.height() / (diff + 1);
        const double cellY = track.maxY() - cell * (v - minimumValue_ + 1);
        // The thumb lies on the top edge of its cell, except for the lower of two positions, where
        // it lies on the bottom edge. On a track from 3 to 105 the two thumbs are thus at 103 and
        // 3, the track's ends.
        y = (diff == 1 && v == minimumValue_) ? cellY + cell - kThumbHeight : cellY;
    } else {
        // Inverse of calcurateIntValue: value 5 of 0 to 10 on that track gives 105 - (2 + 50) =
        // 53. Truncating keeps the thumb's travel in whole points.
        y = track.maxY() - (kThumbHeight + std::trunc((track.height() - kThumbHeight) * (v - minimumValue_) / diff));
    }
    return {track.minX(), y, track.width(), kThumbHeight};
}

double SVFiskelVerticalSlider::thumbAlpha() const {
    // With exactly three positions the thumb is invisible and the lit cell alone shows the value.
    return isSelectorMode() && maximumValue_ - minimumValue_ == 2 ? 0.0 : 1.0;
}

cg::Rect SVFiskelVerticalSlider::hiliteRect(int v) const {
    v = valueTranslation_(v);
    const int diff = maximumValue_ - minimumValue_;
    if (isSelectorMode() && diff > 0) {
        const cg::Rect track = track_();
        const double cell = track.height() / (diff + 1);
        return {track.minX(), track.maxY() - cell * (v - minimumValue_ + 1), track.width(), cell};
    }
    const cg::Rect a = thumbRect(v);
    const cg::Rect c = thumbRect(centerValue_);
    // Spans both thumb lines whichever is higher, so values below the centre work too. For -5 to 5
    // with centre 0 and a track from 3 to 105, value 3 has its thumb at 23 and the centre at 53,
    // giving a bar from 23 to 55. At the centre itself the bar is as high as the thumb.
    const double top = std::min(a.minY(), c.minY());
    const double bottom = std::max(a.maxY(), c.maxY());
    return {a.minX(), top, a.width(), bottom - top};
}

void SVFiskelVerticalSlider::updateThumbFrame() {
    thumbView_->setFrame(thumbRect());
    thumbView_->setAlpha(thumbAlpha());
    hiliteView_->setFrame(hiliteRect());
}

void SVFiskelVerticalSlider::setFrame(const cg::Rect& frame) {
    // Compared before the base call, which replaces the old frame; the layout follows it because
    // it reads the new bounds.
    const bool changed = frame != this->frame();
    ui::Control::setFrame(frame);
    if (changed)
        updateThumbFrame();
}

void SVFiskelVerticalSlider::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
    if (!isEditable() || touches.empty())
        return;
    const cg::Point location = touches.front()->locationInView(this);
    tracking_ = bounds().contains(location);
    if (!tracking_)
        return;
    // From here the thumb is drawn from trackingIntValue_, so it must start at the current value.
    // Touching down does not change the value.
    trackingIntValue_ = initialIntValue_ = intValue_;
    initialPosition_ = location;
    initialTimestamp_ = event ? event->timestamp() : touches.front()->timestamp();
    sendActionsForControlEvents(ui::ControlEvents::TouchDown);
}

void SVFiskelVerticalSlider::touchesMoved(const ui::TouchSet& touches, const ui::Event* event) {
    if (!tracking_ || !isEditable() || touches.empty())
        return;
    const double now = event ? event->timestamp() : touches.front()->timestamp();
    // Early moves are ignored so that a flick does not drag the value to the finger before
    // touchesEnded can judge it.
    if (now - initialTimestamp_ <= flickInterval_)
        return;
    changeValueWhileTracking(calcurateIntValue(touches.front()->locationInView(this)));
}

void SVFiskelVerticalSlider::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    if (!tracking_ || touches.empty())
        return;
    const cg::Point location = touches.front()->locationInView(this);
    if (isEditable()) {
        const double now = event ? event->timestamp() : touches.front()->timestamp();
        if (now - initialTimestamp_ < flickInterval_) {
            const double dx = location.x - initialPosition_.x;
            const double dy = initialPosition_.y - location.y;
            // A flick must travel more than 10 points and more vertically than sideways; dy is
            // positive upwards. From value 5, a move of 3 across and 12 up gives 153 > 100 and
            // steps to 6. The step counts from the value at touch-down and is clamped at the
            // range's ends.
            if (dx * dx + dy * dy > flickDelta_ * flickDelta_ && std::fabs(dx) < std::fabs(dy))
                changeValueWhileTracking(initialIntValue_ + (dy > 0 ? 1 : -1));
        }
        // Sent after any ValueChanged and while isTracking() is still true.
        sendActionsForControlEvents(bounds().contains(location) ? ui::ControlEvents::TouchUpInside
                                                                : ui::ControlEvents::TouchUpOutside);
    }
    tracking_ = false;
    // The thumb is now drawn from intValue_, which a setValue during the touch may have made
    // different from the tracked value.
    updateThumbFrame();
}

void SVFiskelVerticalSlider::touchesCancelled(const ui::TouchSet&, const ui::Event*) {
    if (!tracking_)
        return;
    // The value reached so far stays; a cancel does not go back to the one at touch-down.
    if (isEditable())
        sendActionsForControlEvents(ui::ControlEvents::TouchCancel);
    tracking_ = false;
    updateThumbFrame();
}
