/*
 * Turns the front touch of each event into an X and a Y ratio. In mode 1 touch-down and moves go
 * through handleAbsoluteTracking, which steps both ratios and reports only when one changes; in
 * mode 0 the touch-down is merely recorded. Mouse-down and mouse-up go to the delegate in either
 * mode.
 */
#include "ui/SVTracking2DView.h"

#include <algorithm>
#include <cmath>

SVTracking2DView::SVTracking2DView() { initSVTracking2DView(); }

SVTracking2DView::SVTracking2DView(const cg::Rect& frame) : ui::View(frame) { initSVTracking2DView(); }

SVTracking2DView::SVTracking2DView(const fnd::Value&) { initSVTracking2DView(); }

void SVTracking2DView::initSVTracking2DView()
{
    setUserInteractionEnabled(true);
    memo_.clear();
    trackingMode_ = 1;
    currentRatioX_ = currentRatioY_ = 0.0f;
    resolutionX_ = resolutionY_ = 0;
}

// With n = 5 the steps lie 0.25 apart. An x of 0.07 gives 0.56, which rounds to k = 1 and j = 1,
// so the result is already 0.25; 0.06 gives 0.48, k = 0 and a result of 0.
float SVTracking2DView::quantizeRatio(float x, int64_t n)
{
    if (n == 0)
        return x;
    // One step leaves 0 as the sole value, and n - 1 would be a zero divisor further down.
    if (n == 1 || std::isnan(x))
        return 0.0f;
    const float scaled = x * 2.0f * static_cast<float>(n - 1);
    // The limits keep infinite or huge input inside what llround can return.
    const int64_t k = std::llround(std::clamp(scaled, -1.0e15f, 1.0e15f));
    const int64_t j = (k + 1) >> 1;
    return std::clamp(static_cast<float>(j) / static_cast<float>(n - 1), 0.0f, 1.0f);
}

void SVTracking2DView::handleAbsoluteTracking(cg::Point p)
{
    const cg::Rect b = bounds();
    const float x = b.width() > 0 ? static_cast<float>(p.x / b.width()) : 0.0f;
    // View coordinates grow downwards, so the height is turned round: p.y = 25 of 100 gives 0.75.
    const float y = b.height() > 0 ? static_cast<float>((b.height() - p.y) / b.height()) : 0.0f;
    const float rx = quantizeRatio(x, resolutionX_);
    const float ry = quantizeRatio(y, resolutionY_);
    // Moves within one step give the same pair and no report.
    if (rx == currentRatioX_ && ry == currentRatioY_)
        return;
    // Both ratios are stored before the report, so the delegate reads a matching pair.
    currentRatioX_ = rx;
    currentRatioY_ = ry;
    raiseControlValueChanged();
}

void SVTracking2DView::raiseControlValueChanged()
{
    if (auto d = delegate())
        d->controlValueChanged(*this);
}

void SVTracking2DView::raiseMouseDown()
{
    if (auto d = delegate())
        d->onControlMouseDown(*this);
}

void SVTracking2DView::raiseMouseUp(bool inside)
{
    if (auto d = delegate()) {
        // The specific report comes first, then the general mouse-up that follows in both cases.
        if (inside)
            d->onControlMouseUpInside(*this);
        else
            d->onControlMouseUpOutside(*this);
        d->onControlMouseUp(*this);
    }
}

void SVTracking2DView::touchesBegan(const ui::TouchSet& touches, const ui::Event* event)
{
    if (touches.empty())
        return;
    const cg::Point p = touches.front()->locationInView(this);
    // In this mode a value change is reported before the mouse-down.
    if (trackingMode_ == 1)
        handleAbsoluteTracking(p);
    else if (trackingMode_ == 0)
        tracking_ = {true, p, event ? event->timestamp() : 0.0, currentRatioX_, currentRatioY_};
    raiseMouseDown();
}

void SVTracking2DView::touchesMoved(const ui::TouchSet& touches, const ui::Event* event)
{
    if (touches.empty())
        return;
    const cg::Point p = touches.front()->locationInView(this);
    if (trackingMode_ != 0)
        handleAbsoluteTracking(p);
    else
        handleRelativeTracking(p, event ? event->timestamp() : 0.0);
}

void SVTracking2DView::touchesEnded(const ui::TouchSet& touches, const ui::Event*)
{
    if (touches.empty())
        return;
    const cg::Point p = touches.front()->locationInView(this);
    if (trackingMode_ == 0)
        tracking_.IsTracking = false;
    const cg::Rect b = bounds();
    raiseMouseUp(p.x >= 0 && p.y >= 0 && p.x <= b.width() && p.y <= b.height());
}

void SVTracking2DView::touchesCancelled(const ui::TouchSet& touches, const ui::Event* event)
{
    // A cancelled touch counts as a normal end, mouse-up reports included.
    touchesEnded(touches, event);
}
