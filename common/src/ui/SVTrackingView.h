// The invisible touch surface of a knob: turns a touch into a ratio 0..1 by relative
// (speed-dependent), absolute or rotary tracking, with flicks and quantisation, and
// reports to its delegate only (no control events).
#pragma once

#include <cstdint>
#include <memory>

#include "ui/CParameterQuantizer.h"
#include "ui/SMControl.h"
#include "ui/SVEditControlBase.h"

// Describes a knob's touch surface and the anchor it tracks from. The base class delivers the
// touches through the handleTouch methods, and these pick a tracking method by knob mode and
// tracking mode. The anchor's point and time are renewed as the touch goes on, so they describe
// the last point used and not always the touch-down. Results leave through the SMControl reports,
// while the setters only store.
struct TrackingProperty {
    bool IsTracking = false;
    cg::Point Point;
    double TimeStamp = 0.0;
    // In relative tracking this is the running value before stepping, so it can differ from the
    // ratio shown.
    float Ratio = 0.0f;
};

// The base supplies touch delivery and the memo, SMControl the reporting side.
class SVTrackingView : public SVEditControlBase, public SMControl {
public:
    using SVEditControlBase::SVEditControlBase;

    // Each setup variant restores the defaults; apply custom settings afterwards.
    void setup() override;
    void setupWithCoder(const fnd::Value& coder) override;
    void setupWithFrame(const cg::Rect& frame) override;

    void handleTouchDown(const ui::Touch* touch, const ui::Event* event) override;
    void handleTouchMove(const ui::Touch* touch, const ui::Event* event) override;
    void handleTouchUp(const ui::Touch* touch, const ui::Event* event) override;

    // Limits the ratio to 0..1 and steps it by the resolution; NaN becomes 0.
    float quantizeRatio(float ratio) const;
    int quadrantOfPoint(cg::Point point) const;
    float angleOfPoint(cg::Point point) const;
    void handleRelativeTracking(cg::Point point, double timestamp);
    void handleAbsoluteTracking(cg::Point point);
    void handleRotaryTracking(cg::Point point);
    void handleFlicking(cg::Point point);

    float currentRatio() const { return currentRatio_; }
    // Shows a value; makes no report.
    void setCurrentRatio(float ratio);

    // SMControl
    std::shared_ptr<SMControlDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SMControlDelegate> delegate) override { delegate_ = std::move(delegate); }
    fnd::Value::Dictionary& memo() override { return memoObject(); }
    // Follows the base's touch state, so it needs no flag of its own.
    bool isEditing() const override { return isTouchDown(); }
    void raiseControlValueChanged() override;
    void raiseMouseDown() override;
    void raiseMouseUp(bool inside) override;

    cg::Point lastTrackingPoint() const { return trackingProperty_.Point; }
    const TrackingProperty& trackingProperty() const { return trackingProperty_; }

    int knobMode() const { return knobMode_; }
    void setKnobMode(int mode) { knobMode_ = mode; }
    // 0 tracks left to right, any other value bottom to top. Rotary tracking ignores it, and
    // flicks stay vertical.
    int knobOrientation() const { return knobOrientation_; }
    void setKnobOrientation(int orientation) { knobOrientation_ = orientation; }
    int trackingMode() const { return trackingMode_; }
    // Matters in linear knob mode only: 0 is relative, 1 absolute.
    void setTrackingMode(int mode) { trackingMode_ = mode; }
    float sensitivity() const { return sensitivity_; }
    void setSensitivity(float sensitivity) { sensitivity_ = sensitivity; }
    float internalSensitivity() const { return internalSensitivity_; }
    void setInternalSensitivity(float sensitivity) { internalSensitivity_ = sensitivity; }
    float startAngle() const { return startAngle_; }
    void setStartAngle(float angle) { startAngle_ = angle; }
    float endAngle() const { return endAngle_; }
    // Must differ from the start angle, since rotary tracking divides by the difference.
    void setEndAngle(float angle) { endAngle_ = angle; }
    float holeRadius() const { return holeRadius_; }
    // Distance from the centre within which a rotary touch leaves the ratio alone, because tiny
    // moves there would swing the angle widely.
    void setHoleRadius(float radius) { holeRadius_ = radius; }
    bool forceQuantization() const { return forceQuantization_; }
    // Affects setCurrentRatio only; values from touches are stepped in any case.
    void setForceQuantization(bool force) { forceQuantization_ = force; }
    uint64_t resolution() const { return resolution_; }
    // Number of values including both ends; 0 means no steps. The current ratio is not stepped
    // again here.
    void setResolution(uint64_t resolution) { resolution_ = resolution; }
    double flickInterval() const { return flickInterval_; }
    // In seconds of event time. It is also the delay before rotary or relative tracking starts to
    // follow the finger.
    void setFlickInterval(double interval) { flickInterval_ = interval; }
    double flickDistance() const { return flickDistance_; }
    void setFlickDistance(double distance) { flickDistance_ = distance; }
    bool flicking() const { return flicking_; }
    const std::shared_ptr<IParameterQuantizer>& quantizer() const { return quantizer_; }
    // Null is accepted and leaves ratios unstepped, except at resolution 1, which still gives 0. A
    // later setup call puts the default quantizer back.
    void setQuantizer(std::shared_ptr<IParameterQuantizer> quantizer) { quantizer_ = std::move(quantizer); }

private:
    void setupTrackingView();
    int resolvedMode_() const;
    void startTracking_(cg::Point point, double timestamp);
    void applyRatio_(float ratio);

    int knobMode_ = 0;
    int knobOrientation_ = 0;
    int trackingMode_ = 0;
    float sensitivity_ = 1.0f;
    float internalSensitivity_ = 0.008f;
    float startAngle_ = 45.0f;
    float endAngle_ = 315.0f;
    float holeRadius_ = 4.0f;
    bool forceQuantization_ = true;
    uint64_t resolution_ = 0;
    float currentRatio_ = 0.0f;
    double flickInterval_ = static_cast<double>(0.12f);
    double flickDistance_ = 10.0;
    // True from touch-down until the first move after the window or the release; moves don't
    // change the ratio meanwhile.
    bool flicking_ = false;
    std::shared_ptr<IParameterQuantizer> quantizer_ = std::make_shared<CParameterQuantizer>();
    TrackingProperty trackingProperty_;
    // Weak, so the surface doesn't keep its delegate alive.
    std::weak_ptr<SMControlDelegate> delegate_;
};
