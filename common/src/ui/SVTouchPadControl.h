// An X/Y touch pad: the newest finger on it sets an integer X and Y position, each in
// its own range, and a light image follows it. Reports the start, every change and the
// end of a trigger to its delegate; sends no control events.
#pragma once

#include <memory>
#include <vector>

#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

// Pairs the pad with the delegate that hears about it. A trigger gives one start, then a move for
// each change of the integer position, then one end, each with the position as a point. The
// ranges, insets and hold flag are plain settings that the touch code reads when it next needs
// them. The forward declaration lets the delegate's methods name the pad before the class is
// defined.
class SVTouchPadControl;

// Every operation is optional; `point` carries xPosition and yPosition.
class SVTouchPadControlDelegate {
public:
    virtual ~SVTouchPadControlDelegate() = default;
    // Sent for the first finger only; a second finger landing during the trigger arrives as a
    // move.
    virtual void tarnexXYPadStartSingleTriggerTracking(SVTouchPadControl& /*pad*/, cg::Point /*point*/) {}
    // Also sent when the steering finger lifts and another one, resting at a different position,
    // takes over.
    virtual void tarnexXYPadSingleTriggerMoved(SVTouchPadControl& /*pad*/, cg::Point /*point*/) {}
    // Carries the last position; the pad still counts as tracking during this call.
    virtual void tarnexXYPadEndSingleTriggerTracking(SVTouchPadControl& /*pad*/, cg::Point /*point*/) {}
};

// Touch handlers feed the tracking methods, which update the position, report it and move the
// light.
class SVTouchPadControl : public ui::Control {
public:
    explicit SVTouchPadControl(const cg::Rect& frame);
    // Ends a running trigger, so the delegate still hears its end.
    ~SVTouchPadControl() override;

    int xMinimum() const { return xMinimum_; }
    // Changing a limit leaves the position as it is; the new range applies from the next computed
    // touch.
    void setXMinimum(int value) { xMinimum_ = value; }
    int xMaximum() const { return xMaximum_; }
    void setXMaximum(int value) { xMaximum_ = value; }
    int yMinimum() const { return yMinimum_; }
    void setYMinimum(int value) { yMinimum_ = value; }
    int yMaximum() const { return yMaximum_; }
    void setYMaximum(int value) { yMaximum_ = value; }
    int xPosition() const { return xPosition_; }
    // Stores the number as given, without limiting it to the range or reporting it. The light
    // follows at the next updateHilite, for example on layout.
    void setXPosition(int value) { xPosition_ = value; }
    int yPosition() const { return yPosition_; }
    void setYPosition(int value) { yPosition_ = value; }
    int xParameterIndex() const { return xParameterIndex_; }
    void setXParameterIndex(int index) { xParameterIndex_ = index; }
    int yParameterIndex() const { return yParameterIndex_; }
    void setYParameterIndex(int index) { yParameterIndex_ = index; }
    bool isTracking() const override { return isTracking_; }
    bool hold() const { return hold_; }
    void setHold(bool hold) { hold_ = hold; }
    cg::EdgeInsets edgeInsets() const { return edgeInsets_; }
    // Shrinks the area that the ranges are spread over. Touches between it and the bounds still
    // count and give the nearest limit.
    void setEdgeInsets(const cg::EdgeInsets& insets) { edgeInsets_ = insets; }
    cg::EdgeInsets backgroundImageEdgeInsets() const { return backgroundImageEdgeInsets_; }
    void setBackgroundImageEdgeInsets(const cg::EdgeInsets& insets);
    const std::shared_ptr<ui::ImageView>& backgroundView() const { return backgroundView_; }
    std::shared_ptr<ui::Image> backgroundImage() const;
    void setBackgroundImage(std::shared_ptr<ui::Image> image);
    const std::shared_ptr<ui::ImageView>& touchImageView() const { return touchImageView_; }
    void setTouchImageView(std::shared_ptr<ui::ImageView> light);
    const std::vector<std::shared_ptr<ui::Touch>>& trackingTouches() const { return trackingTouches_; }
    // Null when no delegate is set or it has been destroyed; the reports are then skipped.
    std::shared_ptr<SVTouchPadControlDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SVTouchPadControlDelegate> delegate) { delegate_ = std::move(delegate); }

    // The bounds less the edge insets; both the value calculation and the light use it, which
    // keeps finger and light aligned.
    cg::Rect controlRect() const;
    int calcXValueFrom(cg::Point point) const;
    int calcYValueFrom(cg::Point point) const;
    void trackSingleTrigger(cg::Point point, bool isFirstTouch);
    void touchBegan(const std::shared_ptr<ui::Touch>& touch);
    void touchMoved(const std::shared_ptr<ui::Touch>& touch);
    void touchEnded(const std::shared_ptr<ui::Touch>& touch);
    void startPadTrackForSingleTrigger();
    void positionMovedForSingleTrigger();
    void endPadTrackForSingleTrigger();
    // Reports the end and clears the flag, but leaves the finger list and the light to the caller.
    void finishTracking();
    // Does nothing when no trigger is running, so a repeated cancel gives no second end report.
    void cancelTracking();

    void showHilite();
    void hideHilite();
    void updateHilite();
    cg::Rect lightRect(int x, int y) const;
    void updateBackgroundImageFrame();

    void layoutSubviews() override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    // The point holds values from the X and Y ranges, not view coordinates.
    cg::Point positionPoint_() const { return {static_cast<double>(xPosition_), static_cast<double>(yPosition_)}; }

    int xMinimum_ = 0;
    int xMaximum_ = 127;
    int yMinimum_ = 0;
    int yMaximum_ = 127;
    int xPosition_ = 0;
    int yPosition_ = 0;
    int xParameterIndex_ = 0;
    int yParameterIndex_ = 0;
    bool isTracking_ = false;
    // True keeps the light visible after the trigger ends; it has no effect on the position.
    bool hold_ = true;
    cg::EdgeInsets edgeInsets_;
    cg::EdgeInsets backgroundImageEdgeInsets_;
    std::shared_ptr<ui::ImageView> backgroundView_;
    std::shared_ptr<ui::ImageView> touchImageView_;
    // In landing order, so back() is the steering finger. Touches that start outside the bounds
    // are not entered.
    std::vector<std::shared_ptr<ui::Touch>> trackingTouches_;
    std::weak_ptr<SVTouchPadControlDelegate> delegate_;
};
