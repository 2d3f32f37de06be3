/*
 * Turns touch positions and times into whole steps and writes them back as a normalised value.
 * Subclasses call beginDrag_ at touch down, acceptMove_ and linearTracking_ as the finger moves,
 * and deltaFlick_ at release. These share trackingIntValue_, and changes end in
 * changeValueAsFloat, which stores, notifies and redraws.
 */
#include "VosselControl.h"

#include <algorithm>
#include <cmath>

#include "plugin/CParameter.h"

int32_t VosselControl::retrieveStep() const {
    if (step_ == 0.0f)
        return 128;
    return std::max<int32_t>(1, int32_t(step_));
}

int32_t VosselControl::float2Int(float value) const {
    return CParameter::QuantizeToInt(value, retrieveStep(), 0);
}

float VosselControl::alignFloatValue(float value) const {
    const int32_t steps = retrieveStep();
    return CParameter::RegulateFromInt(CParameter::QuantizeToInt(std::clamp(value, 0.0f, 1.0f), steps, 0), steps, 0);
}

bool VosselControl::changeValueAsFloat(float value) {
    const float aligned = alignFloatValue(value);
    if (aligned == value_)
        return false;
    // Value and step are both stored before the event goes out, so a handler reads the new state.
    // An override of setValue does not run for this write.
    value_ = aligned;
    trackingIntValue_ = float2Int(aligned);
    sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    setNeedsDisplay();
    return true;
}

bool VosselControl::changeValueAsInt(int32_t step) {
    const int32_t steps = retrieveStep();
    return changeValueAsFloat(CParameter::RegulateFromInt(std::clamp(step, 0, steps - 1), steps, 0));
}

float VosselControl::calcLinearSens() const {
    // The speed is squared later, so the root makes the change proportional to the step count: 32
    // steps give 0.5, a quarter of the change at 128.
    return std::sqrt(float(retrieveStep()) * 0.0078125f);
}

void VosselControl::beginDrag_(cg::Point location, double timestamp) {
    dragging_ = true;
    trackingPosition_ = initialPosition_ = lastTrackingPoint_ = location;
    trackingTime_ = initialTimestamp_ = timestamp;
    trackingIntValue_ = float2Int(value_);
    isFirstMove_ = true;
}

bool VosselControl::acceptMove_(cg::Point location, double timestamp) {
    if (timestamp - initialTimestamp_ < flickInterval_)
        return false;
    if (isFirstMove_) {
        trackingPosition_ = location;
        trackingTime_ = timestamp;
        isFirstMove_ = false;
        return false;
    }
    return true;
}

void VosselControl::linearTracking_(cg::Point location, double timestamp) {
    const double elapsed = timestamp - trackingTime_;
    trackingTime_ = timestamp;
    if (elapsed <= 0.0)
        return;
    // With 128 steps, 28 points up in 0.1 s give v = 2 and a change of 4. While the change is zero
    // the position stays but the time advances, so slow travel adds up to a step.
    const double v = double(calcLinearSens()) * (trackingPosition_.y - location.y) / (elapsed * 140.0);
    const auto change = int32_t(v > 0 ? v * v : -v * v);
    if (change == 0)
        return;
    if (changeValueAsInt(trackingIntValue_ + change))
        trackingPosition_ = location;
}

int32_t VosselControl::deltaFlick_(cg::Point location, double timestamp) {
    lastTrackingPoint_ = location;
    const double dx = location.x - initialPosition_.x;
    const double dy = location.y - initialPosition_.y;
    if (timestamp - initialTimestamp_ >= flickInterval_ || std::hypot(dx, dy) <= double(flickDelta_))
        return trackingIntValue_;
    if (std::fabs(dx) > std::fabs(dy))
        return trackingIntValue_ + (dx > 0 ? 1 : -1);
    const bool up = dy < 0;
    if (retrieveStep() <= 200)
        return trackingIntValue_ + (up ? 1 : -1);
    // Wide ranges jump to the nearest multiple of ten one flick away.
    const double target = double(trackingIntValue_) + (up ? 10.0 : -10.0);
    // From 57 a flick up gives 70 and one down 50; changeValueAsInt clamps a result past either
    // end.
    return int32_t(std::round(target / 10.0) * 10.0);
}
