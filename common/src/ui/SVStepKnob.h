// The common ground of the knobs whose value moves in whole steps (knobResolution):
// the step arithmetic, the touch tracking with its flick window, and the vertical drag
// that turns the knob with the square of its speed.
#pragma once

#include <cstdint>

#include "graphics/Geometry.h"
#include "ui/VIControl.h"

class SVStepKnob : public VIControl {
public:
    using VIControl::VIControl;

    // Derived from the step, not the number last stored.
    float value() const override;
    void setMinimum(float minimum) override;
    void setMaximum(float maximum) override;
    // The number last stored, which a drag moves in fractions of a step.
    float storedValue() const { return value_; }

    int64_t knobResolution() const { return knobResolution_; }
    // Fewer than 3 steps become 2.
    void setKnobResolution(int64_t resolution);
    void updateKnobStepSize();
    int64_t intValue() const { return intValue_; }
    float knobStepSize() const { return knobStepSize_; }
    cg::Point lastTrackingPoint() const { return lastTrackingPoint_; }
    bool isTracking() const override { return trackingKnob_; }

    // Sets step n (clamped) and its value; sends value changed when the step moved.
    bool changeValue(int64_t step);
    // As changeValue, but the value is stored without being set (and shown) again.
    void changeValueByFlick(int64_t step);
    float calcLinearSens() const;
    void linearTrackingWithTouches(const ui::Touch& touch, const ui::Event& event);

    // Releasing applies the step a flick gives (deltaFlickAction of the knob).
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

    // After touch-down, moves are ignored and a release counts as a flick for this long.
    static constexpr double kFlickWindow = 0.12;

protected:
    // The step a release makes of a quick flick; the current step otherwise.
    virtual int64_t deltaFlickAction(const ui::Touch& touch, const ui::Event& event) const = 0;
    int steps_() const;
    // Starts tracking at point p: tracks (and sends touch-down) when p is inside.
    void beginTracking_(cg::Point p, double time);
    // Records a move; true when it should turn the knob: past the flick window and not
    // the first move after it, which only sets where and when the drag is measured from.
    // A move right at the end of the window counts as inside when windowIncludesEnd.
    bool trackMove_(cg::Point p, double time, bool windowIncludesEnd);

    int64_t knobResolution_ = 128;
    int64_t intValue_ = 0;
    float knobStepSize_ = 1.0f / 127.0f;
    bool trackingKnob_ = false;
    cg::Point lastTrackingPoint_;
    cg::Point initialPosition_;
    cg::Point trackingPosition_;
    double initialTime_ = 0.0;
    double trackingTime_ = 0.0;
    bool isFirstMoveTracking_ = false;
};
