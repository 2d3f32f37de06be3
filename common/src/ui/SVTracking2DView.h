// An invisible surface that turns a finger's position into two ratios (X rightwards,
// Y upwards), optionally stepped, and reports to its delegate only.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/SMControl.h"
#include "ui/View.h"

// Holds the state of a two-axis touch surface and the record of its latest touch-down. The record
// is filled in mode 0 only, with the place, time and ratios at the start, and its flag falls when
// the touch ends. The ratios change through absolute tracking, which reports them, or through the
// setters, which do not. Resolutions, one for each axis, decide how finely absolute tracking
// steps.
struct Tracking2DProperty {
    bool IsTracking = false;
    cg::Point Point;
    // The event's time, or 0 when the touch came without an event.
    double TimeStamp = 0.0;
    float RatioX = 0.0f;
    float RatioY = 0.0f;
};

// A view for the touches and an SMControl for the reports; a delegate receives the control itself
// and reads the ratios from it.
class SVTracking2DView : public ui::View, public SMControl {
public:
    SVTracking2DView();
    explicit SVTracking2DView(const cg::Rect& frame);
    // `coder` is an archived description; nothing is read from it.
    explicit SVTracking2DView(const fnd::Value& coder);

    // Steps x onto `resolution` steps, switching a quarter step early; 0 leaves x as it is.
    static float quantizeRatio(float x, int64_t resolution);
    // Takes a point in this view's coordinates; an axis without extent counts as ratio 0.
    void handleAbsoluteTracking(cg::Point point);
    // Relative mode records the touch only.
    void handleRelativeTracking(cg::Point, double) {}

    // SMControl
    std::shared_ptr<SMControlDelegate> delegate() const override { return delegate_.lock(); }
    // Held weakly, so the delegate must be kept alive elsewhere; once it is gone, reports are
    // skipped.
    void setDelegate(std::weak_ptr<SMControlDelegate> delegate) override { delegate_ = std::move(delegate); }
    fnd::Value::Dictionary& memo() override { return memo_; }
    bool isEditing() const override { return isEditing_; }
    // The touch handlers leave this flag alone; it changes through this call only.
    void setEditing(bool editing) { isEditing_ = editing; }
    void raiseControlValueChanged() override;
    void raiseMouseDown() override;
    void raiseMouseUp(bool inside) override;

    int trackingMode() const { return trackingMode_; }
    // 1 follows the finger absolutely, 0 only records the touch-down.
    void setTrackingMode(int mode) { trackingMode_ = mode; }
    float currentRatioX() const { return currentRatioX_; }
    // Stored as given, neither stepped nor reported. The next absolute touch compares against it
    // to decide whether anything changed.
    void setCurrentRatioX(float ratio) { currentRatioX_ = ratio; }
    float currentRatioY() const { return currentRatioY_; }
    void setCurrentRatioY(float ratio) { currentRatioY_ = ratio; }
    int64_t resolutionX() const { return resolutionX_; }
    // Counts the values on the axis, both ends included: 5 gives 0, 0.25, 0.5, 0.75 and 1. The
    // current ratio is not stepped again until the next absolute touch.
    void setResolutionX(int64_t resolution) { resolutionX_ = resolution; }
    int64_t resolutionY() const { return resolutionY_; }
    void setResolutionY(int64_t resolution) { resolutionY_ = resolution; }
    float sensitivity() const { return sensitivity_; }
    void setSensitivity(float sensitivity) { sensitivity_ = sensitivity; }
    float internalSensitivity() const { return internalSensitivity_; }
    void setInternalSensitivity(float sensitivity) { internalSensitivity_ = sensitivity; }
    const Tracking2DProperty& tracking() const { return tracking_; }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    void initSVTracking2DView();

    int trackingMode_ = 1;
    float currentRatioX_ = 0.0f;
    float currentRatioY_ = 0.0f;
    int64_t resolutionX_ = 0;
    int64_t resolutionY_ = 0;
    float sensitivity_ = 0.0f;
    float internalSensitivity_ = 0.0f;
    bool isEditing_ = false;
    fnd::Value::Dictionary memo_;
    Tracking2DProperty tracking_;
    std::weak_ptr<SMControlDelegate> delegate_;
};
