#pragma once

// The base of the Vossel editor's parameter controls: a normalised value that is always a
// step of the control's resolution, its default, and the drag and flick responses that the
// text control and the knob share.

#include <cstdint>

#include "graphics/Geometry.h"
#include "ui/Touch.h"
#include "ui/VIControl.h"

class VosselControl : public VIControl {
public:
    VosselControl() = default;
    explicit VosselControl(const cg::Rect& frame) : VIControl(frame) {}

    // Number of steps; 0 means the default of 128.
    float step() const { return step_; }
    void setStep(float step) { step_ = step; }
    float defaultValue() const { return defaultValue_; }
    void setDefaultValue(float value) { defaultValue_ = value; }
    // 2 for a list parameter, 1 for the controller values, 0 otherwise.
    int32_t valueType() const { return valueType_; }
    void setValueType(int32_t type) { valueType_ = type; }

    int32_t retrieveStep() const;
    int32_t float2Int(float value) const;
    float alignFloatValue(float value) const;
    // Aligns the value; when it differs from the current one, stores it, takes its step,
    // sends value changed and redraws. Answers whether it changed.
    bool changeValueAsFloat(float value);
    bool changeValueAsInt(int32_t step);
    float calcLinearSens() const;
    int32_t trackingIntValue() const { return trackingIntValue_; }

protected:
    // The time of a touch's event (the touch's own time when it comes without one).
    static double eventTime_(const ui::Touch& touch, const ui::Event* event) {
        return event ? event->timestamp() : touch.timestamp();
    }
    // Vertical drag: the squared speed since the reference point, in steps. Moves the
    // reference point only when the value really changed.
    void linearTracking_(cg::Point location, double timestamp);
    // The step a touch ending at `location` lands on: the current step, or one flick away
    // from it when the touch was short and moved far enough.
    int32_t deltaFlick_(cg::Point location, double timestamp);
    // Touch-down bookkeeping shared by the text control and the knob.
    void beginDrag_(cg::Point location, double timestamp);
    // Moves within the flick interval are ignored and the first later one only sets the
    // reference; answers whether the move should be followed.
    bool acceptMove_(cg::Point location, double timestamp);

    float step_ = 0.0f;
    float defaultValue_ = 0.0f;
    int32_t valueType_ = 0;

    bool dragging_ = false;
    bool isFirstMove_ = false;
    int32_t trackingIntValue_ = 0;
    float flickDelta_ = 10.0f;
    double flickInterval_ = 0.12;
    double trackingTime_ = 0.0;
    double initialTimestamp_ = 0.0;
    cg::Point lastTrackingPoint_;
    cg::Point trackingPosition_;
    cg::Point initialPosition_;
};
