// A knob that owns a tracking view spread over its whole area, maps the tracking
// view's ratio onto a value range and raises the control events.
#pragma once

#include <memory>

#include "ui/SMContinuousStateControl.h"
#include "ui/SMControlDelegate.h"
#include "ui/SVEditControlBase.h"
#include "ui/SVTrackingView.h"

// Plays two roles: towards its owner it is a control with a delegate, towards its tracking view it
// is the delegate. Inherited constructors do not create the tracking view; a set-up method has to
// follow.
class SVKnobBase : public SVEditControlBase, public SMControlDelegate, public SMContinuousStateControl {
public:
    using SVEditControlBase::SVEditControlBase;

    // Each set-up variant ends in setupKnobBase(), which adds a new tracking view without removing
    // an earlier one, so set-up belongs once in a knob's life.
    void setup() override;
    void setupWithCoder(const fnd::Value& coder) override;
    void setupWithFrame(const cg::Rect& frame) override;
    void layoutSubviews() override;

    // Called whenever the shown value may have changed.
    virtual void updateUI() {}

    // SMContinuousStateControl
    std::shared_ptr<IParameterQuantizer> quantizer() const override { return trackingView_->quantizer(); }
    // The quantizer and the resolution live in the tracking view; the knob keeps no copy that
    // could get out of step.
    void setQuantizer(std::shared_ptr<IParameterQuantizer> quantizer) override;
    uint64_t resolution() const override { return trackingView_->resolution(); }
    void setResolution(uint64_t resolution) override;
    float minValue() const override { return minValue_; }
    void setMinValue(float value) override;
    float maxValue() const override { return maxValue_; }
    void setMaxValue(float value) override;
    float currentValue() const override;
    // Ignored while a finger is on the knob, so the owner's echo cannot fight it.
    void setCurrentValue(float value) override;

    // SMControl
    std::shared_ptr<SMControlDelegate> delegate() const override { return delegate_.lock(); }
    // Held weakly, so the owner must keep the delegate alive; once it is gone, delegate() returns
    // null and only the control actions are sent.
    void setDelegate(std::weak_ptr<SMControlDelegate> delegate) override { delegate_ = std::move(delegate); }
    fnd::Value::Dictionary& memo() override { return memoObject(); }
    bool isEditing() const override { return trackingView_->isEditing(); }
    void raiseControlValueChanged() override;
    void raiseMouseDown() override;
    void raiseMouseUp(bool inside) override;

    // SMControlDelegate, answered for the own tracking view only.
    void controlValueChanged(SMControl& sender) override;
    // The plain mouse-up callback is not overridden here, because raiseMouseUp() issues it itself
    // after the inside or outside one.
    void onControlMouseDown(SMControl& sender) override;
    void onControlMouseUpInside(SMControl& sender) override;
    void onControlMouseUpOutside(SMControl& sender) override;

    bool isInverted() const { return isInverted_; }
    // Only the flag changes: the ratio stays and the picture is not refreshed, so currentValue()
    // is mirrored within the range from the next read.
    void setInverted(bool inverted) { isInverted_ = inverted; }
    float startAngle() const { return startAngle_; }
    // The angles are only stored here; a subclass that draws from them has to refresh itself.
    void setStartAngle(float angle) { startAngle_ = angle; }
    float endAngle() const { return endAngle_; }
    void setEndAngle(float angle) { endAngle_ = angle; }

    // Pass-throughs to the tracking view.
    int knobMode() const { return trackingView_->knobMode(); }
    void setKnobMode(int mode) { trackingView_->setKnobMode(mode); }
    int knobOrientation() const { return trackingView_->knobOrientation(); }
    void setKnobOrientation(int orientation) { trackingView_->setKnobOrientation(orientation); }
    int trackingMode() const { return trackingView_->trackingMode(); }
    void setTrackingMode(int mode) { trackingView_->setTrackingMode(mode); }
    float sensitivity() const { return trackingView_->sensitivity(); }
    void setSensitivity(float sensitivity) { trackingView_->setSensitivity(sensitivity); }
    bool forceQuantization() const { return trackingView_->forceQuantization(); }
    void setForceQuantization(bool force) { trackingView_->setForceQuantization(force); }
    // The position before inversion and range are applied, so it stays the same when either of
    // them changes.
    float currentRatio() const { return trackingView_->currentRatio(); }
    cg::Point lastTrackingPoint() const { return trackingView_->lastTrackingPoint(); }
    const std::shared_ptr<SVTrackingView>& trackingView() const { return trackingView_; }

private:
    // Shared tail of the three set-up methods; it resets the range to 0..1.
    void setupKnobBase();
    // Both sides are compared as SMControl pointers, since the address of a base part may differ
    // from that of the whole object.
    bool isOwn_(const SMControl& sender) const { return &sender == static_cast<const SMControl*>(trackingView_.get()); }
    // Writes the end values in ratio order, so a may be greater than b.
    void range_(float& a, float& b) const;

    bool isInverted_ = false;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float startAngle_ = 0.0f;
    float endAngle_ = 0.0f;
    std::weak_ptr<SMControlDelegate> delegate_;
    // Null until set-up; holds the ratio and the editing state.
    std::shared_ptr<SVTrackingView> trackingView_;
};
