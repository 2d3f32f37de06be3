// An integer-valued knob drawn from a vertical strip of square frames. A finger turns
// it by a vertical drag (linear) or by its angle around the centre (rotary), as the
// shared knob preference says; a quick flick moves it by one step (ten on large ranges).
#pragma once

#include <cstdint>
#include <memory>

#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

// Holds the range, the current value and the state of one touch for a knob that is set by code or
// by finger. The setters change knobValue_ silently, while finger movement writes trackingValue_
// and knobValue_ together and sends ValueChanged. A touch starts by copying knobValue_ into
// trackingValue_, and later steps build on that copy. Range, angles and flick limits are plain
// settings, read afresh at each use.
class SVRotaryKnob : public ui::Control {
public:
    explicit SVRotaryKnob(const cg::Rect& frame);

    int intValue() const { return knobValue_; }
    void setIntValue(int value);
    float floatValue() const;
    void setFloatValue(float ratio);

    int minimumValue() const { return minimumValue_; }
    // Stores the limit only: the current value is neither clamped again nor redrawn, so set the
    // range before the value.
    void setMinimumValue(int value) { minimumValue_ = value; }
    int maximumValue() const { return maximumValue_; }
    void setMaximumValue(int value) { maximumValue_ = value; }
    int knobValue() const { return knobValue_; }
    int trackingValue() const { return trackingValue_; }
    float starAngle() const { return starAngle_; }
    // Degrees clockwise from the right-hand side, where the minimum lies; the default 120 is at
    // the lower left.
    void setStarAngle(float angle) { starAngle_ = angle; }
    float angle() const { return angle_; }
    // Degrees swept from the start to the maximum. 300 from 120 ends at 60, the lower right, and
    // leaves a gap of 60 at the bottom.
    void setAngle(float angle) { angle_ = angle; }
    double flickInterval() const { return flickInterval_; }
    void setFlickInterval(double interval) { flickInterval_ = interval; }
    double flickDelta() const { return flickDelta_; }
    void setFlickDelta(double delta) { flickDelta_ = delta; }
    cg::EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(const cg::EdgeInsets& insets) { imageEdgeInsets_ = insets; setNeedsLayout(); }
    const std::shared_ptr<ui::Image>& images() const { return images_; }
    void setImages(std::shared_ptr<ui::Image> strip);
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    int64_t imageIndex() const { return imageIndex_; }
    cg::Point lastTrackingPoint() const { return lastTrackingPoint_; }
    bool isTracking() const override { return isTracking_; }

    cg::Rect hitRect() const { return bounds(); }
    cg::Rect imageRect() const;
    cg::Point centerPoint() const { return hitRect().center(); }
    cg::Rect deadbandRect() const;

    int valueTranslation(int value) const;
    // Returns whether the clamped value differs from the tracked one; only then is ValueChanged
    // sent.
    bool changeValueWhileTracking(int value);
    void changeValueByFlick(int value);
    int deltaFlickAction(const ui::Touch& touch, const ui::Event& event) const;
    int calcRoundedValue(int value) const;
    float calcLinearSens() const;
    // 2 is the upper half including the centre line, 0 the lower left, 1 the lower right.
    int fingerPosition(cg::Point point) const;
    bool inKnobsDeadBand(cg::Point point) const;
    int64_t calculateImageIndex(int value) const;
    void linearTrackingWithTouches(const ui::Touch& touch, const ui::Event& event);
    void rotaryTrackingWithTouches(const ui::Touch& touch, const ui::Event& event);
    void cancelTracking();
    void redraw();
    void updateCroppedImage();

    void layoutSubviews() override;
    void drawRect(cg::Context& context, const cg::Rect& rect) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    // Both ends count, so 0 to 127 has 128 steps.
    int steps_() const { return maximumValue_ - minimumValue_ + 1; }

    int minimumValue_ = 0;
    int maximumValue_ = 127;
    int knobValue_ = 0;
    int trackingValue_ = 0;
    int initialValue_ = 0;
    float starAngle_ = 120.0f;
    float angle_ = 300.0f;
    // In seconds. Moves are ignored until it has passed, and only a release before then can be a
    // flick.
    double flickInterval_ = 0.12;
    // The distance a flick must exceed, in view coordinates.
    double flickDelta_ = 10.0;
    cg::EdgeInsets imageEdgeInsets_;
    std::shared_ptr<ui::Image> images_;
    std::shared_ptr<ui::ImageView> imageView_;
    // -1 means that no frame has been chosen for the current strip.
    int64_t imageIndex_ = -1;
    bool isTracking_ = false;
    bool isFirstMove_ = false;
    bool rotaryModeFirstValueChangeInterpolationFlag_ = false;
    int previousFingerPosition_ = 0;
    cg::Point lastTrackingPoint_;
    cg::Point initialPosition_;
    cg::Point trackingPosition_;
    double initialTimestamp_ = 0.0;
    // Time of the last move that linear tracking measured; set by the first accepted move, not by
    // the touch going down.
    double trackingTime_ = 0.0;
};
