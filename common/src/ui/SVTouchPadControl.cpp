/*
 * Turns touches into an integer X/Y position and delegate reports. Fingers are kept in landing
 * order and the last one steers; when it lifts, the finger before it takes over.
 * trackSingleTrigger is the shared path: it computes the position, reports a start or a move, and
 * places the light. The trigger runs from the first finger inside the bounds until the last one
 * lifts or the touches are cancelled.
 */
#include "ui/SVTouchPadControl.h"

#include <algorithm>
#include <cmath>

SVTouchPadControl::SVTouchPadControl(const cg::Rect& frame) : ui::Control(frame)
{
    xPosition_ = xMinimum_;
    yPosition_ = yMinimum_;
    trackingTouches_.reserve(10);
    setBackgroundColor(ui::Color::clearColor());
    setMultipleTouchEnabled(true);
    setClipsToBounds(true);
    backgroundView_ = std::make_shared<ui::ImageView>(bounds());
    backgroundView_->setBackgroundColor(ui::Color::clearColor());
    // With interaction off, the picture doesn't take the touches meant for the pad beneath it.
    backgroundView_->setUserInteractionEnabled(false);
    addSubview(backgroundView_);
}

SVTouchPadControl::~SVTouchPadControl()
{
    // The end report has to go out before the delegate is dropped, or it would reach nobody.
    if (isTracking_)
        finishTracking();
    delegate_.reset();
    trackingTouches_.clear();
    backgroundView_->removeFromSuperview();
}

cg::Rect SVTouchPadControl::controlRect() const { return bounds().inset(edgeInsets_); }

// Maps the point linearly across controlRect. With a range of 0..127 and a width of 200, a point
// 100 from the left edge gives 63.5, cut to 63. An area without width gives the minimum instead of
// dividing by zero.
int SVTouchPadControl::calcXValueFrom(cg::Point p) const
{
    const cg::Rect r = controlRect();
    if (r.size.width <= 0)
        return xMinimum_;
    const double offset = (p.x - r.minX()) * (xMaximum_ - xMinimum_) / r.size.width;
    // Converting a double outside the int range is undefined, so a far-off point is limited before
    // the cast.
    const double clamped = std::clamp(offset, -1e9, 1e9);
    // std::clamp needs its lower bound first; ordering the two limits lets a reversed range such
    // as 127..0 work too.
    return std::clamp(xMinimum_ + static_cast<int>(clamped), std::min(xMinimum_, xMaximum_),
                      std::max(xMinimum_, xMaximum_));
}

// Measured up from the bottom edge, so larger values lie higher: with a height of 200 and 0..127,
// a point 50 below the top gives 95.25, cut to 95.
int SVTouchPadControl::calcYValueFrom(cg::Point p) const
{
    const cg::Rect r = controlRect();
    if (r.size.height <= 0)
        return yMinimum_;
    const double offset = (r.maxY() - p.y) * (yMaximum_ - yMinimum_) / r.size.height;
    const double clamped = std::clamp(offset, -1e9, 1e9);
    return std::clamp(yMinimum_ + static_cast<int>(clamped), std::min(yMinimum_, yMaximum_),
                      std::max(yMinimum_, yMaximum_));
}

void SVTouchPadControl::trackSingleTrigger(cg::Point p, bool isFirstTouch)
{
    const int oldX = xPosition_;
    const int oldY = yPosition_;
    xPosition_ = calcXValueFrom(p);
    yPosition_ = calcYValueFrom(p);
    // The first finger reports a start even if the position stays the same; later calls report
    // only a changed position.
    if (isFirstTouch) {
        startPadTrackForSingleTrigger();
    } else {
        if (xPosition_ == oldX && yPosition_ == oldY)
            return;
        positionMovedForSingleTrigger();
    }
    updateHilite();
}

void SVTouchPadControl::touchBegan(const std::shared_ptr<ui::Touch>& touch)
{
    const cg::Point p = touch->locationInView(this);
    if (!bounds().contains(p))
        return;
    isTracking_ = true;
    // Has to be read before the push, which makes the list non-empty.
    const bool first = trackingTouches_.empty();
    trackingTouches_.push_back(touch);
    showHilite();
    trackSingleTrigger(p, first);
    // A finger landing on the current position makes no report but still shows the light.
    updateHilite();
}

void SVTouchPadControl::touchMoved(const std::shared_ptr<ui::Touch>& touch)
{
    if (!trackingTouches_.empty() && trackingTouches_.back() == touch)
        trackSingleTrigger(touch->locationInView(this), false);
}

void SVTouchPadControl::touchEnded(const std::shared_ptr<ui::Touch>& touch)
{
    std::erase(trackingTouches_, touch);
}

void SVTouchPadControl::startPadTrackForSingleTrigger()
{
    if (auto d = delegate())
        d->tarnexXYPadStartSingleTriggerTracking(*this, positionPoint_());
}

void SVTouchPadControl::positionMovedForSingleTrigger()
{
    if (auto d = delegate())
        d->tarnexXYPadSingleTriggerMoved(*this, positionPoint_());
}

void SVTouchPadControl::endPadTrackForSingleTrigger()
{
    if (auto d = delegate())
        d->tarnexXYPadEndSingleTriggerTracking(*this, positionPoint_());
}

void SVTouchPadControl::finishTracking()
{
    // The report goes out before the flag falls, so the delegate still sees isTracking() as true
    // while it handles the end.
    endPadTrackForSingleTrigger();
    isTracking_ = false;
}

void SVTouchPadControl::cancelTracking()
{
    if (!isTracking_)
        return;
    finishTracking();
    // With hold the light stays where the trigger ended; otherwise it goes out.
    if (!hold_)
        hideHilite();
    trackingTouches_.clear();
}

void SVTouchPadControl::setTouchImageView(std::shared_ptr<ui::ImageView> light)
{
    if (touchImageView_)
        touchImageView_->removeFromSuperview();
    touchImageView_ = std::move(light);
    if (touchImageView_)
        addSubview(touchImageView_);
}

void SVTouchPadControl::showHilite()
{
    if (!touchImageView_)
        return;
    // The empty frame keeps the light from showing at its old place; updateHilite must follow to
    // give it a size again.
    touchImageView_->setFrame({});
    touchImageView_->setHidden(false);
}

void SVTouchPadControl::hideHilite()
{
    if (touchImageView_)
        touchImageView_->setHidden(true);
}

void SVTouchPadControl::updateHilite()
{
    if (touchImageView_)
        touchImageView_->setFrame(lightRect(xPosition_, yPosition_));
}

// Centres the image on the position and cuts to whole coordinates. In a 200 by 200 area at the
// origin, with a 20 by 20 image and ranges of 0..127, x = 127 and y = 0 give left 190 and top 190,
// the bottom right corner.
cg::Rect SVTouchPadControl::lightRect(int x, int y) const
{
    if (!touchImageView_ || !touchImageView_->image())
        return {};
    const cg::Rect r = controlRect();
    const cg::Size size = touchImageView_->image()->size();
    // An axis with a single value keeps the light in the middle of the area.
    const double fx = xMaximum_ != xMinimum_ ? double(x - xMinimum_) / double(xMaximum_ - xMinimum_) : 0.5;
    const double fy = yMaximum_ != yMinimum_ ? double(y - yMinimum_) / double(yMaximum_ - yMinimum_) : 0.5;
    const double left = std::trunc(r.minX() + r.size.width * fx - size.width / 2);
    const double top = std::trunc(r.maxY() - r.size.height * fy - size.height / 2);
    return {left, top, size.width, size.height};
}

void SVTouchPadControl::updateBackgroundImageFrame() { backgroundView_->setFrame(bounds().inset(backgroundImageEdgeInsets_)); }

void SVTouchPadControl::setBackgroundImageEdgeInsets(const cg::EdgeInsets& insets)
{
    backgroundImageEdgeInsets_ = insets;
    updateBackgroundImageFrame();
}

std::shared_ptr<ui::Image> SVTouchPadControl::backgroundImage() const { return backgroundView_->image(); }

void SVTouchPadControl::setBackgroundImage(std::shared_ptr<ui::Image> image) { backgroundView_->setImage(std::move(image)); }

void SVTouchPadControl::layoutSubviews()
{
    ui::Control::layoutSubviews();
    updateBackgroundImageFrame();
    // The light is placed from the current bounds, so a new size moves it although the position is
    // unchanged.
    updateHilite();
}

void SVTouchPadControl::touchesBegan(const ui::TouchSet& touches, const ui::Event*)
{
    for (const auto& touch : touches)
        touchBegan(touch);
}

void SVTouchPadControl::touchesMoved(const ui::TouchSet& touches, const ui::Event*)
{
    if (!isTracking_)
        return;
    for (const auto& touch : touches)
        touchMoved(touch);
}

void SVTouchPadControl::touchesEnded(const ui::TouchSet& touches, const ui::Event*)
{
    // Lifted fingers leave the list first, so what remains decides between handing over and
    // ending.
    for (const auto& touch : touches)
        touchEnded(touch);
    if (!isTracking_)
        return;
    if (!trackingTouches_.empty()) {
        const auto& newest = trackingTouches_.back();
        // The remaining finger may rest elsewhere, so the position jumps to it and is reported as
        // a move, not as a new start.
        trackSingleTrigger(newest->locationInView(this), false);
    } else {
        finishTracking();
        if (!hold_)
            hideHilite();
    }
}

// Ends the trigger for all fingers, whichever touches the set holds.
void SVTouchPadControl::touchesCancelled(const ui::TouchSet&, const ui::Event*) { cancelTracking(); }
