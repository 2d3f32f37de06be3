/*
 * Keeps the scroll position in the bounds' origin, so scrolling is a change of bounds followed by
 * a layout request and a call to the delegate. Dragging, paging and scrollRectToVisible clamp
 * their target first, while setContentOffset takes its offset as given. A drag is worked out from
 * the finger position and offset saved in touchesBegan, not from the previous move, so clamping
 * along the way adds up no error.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace ui {

ScrollView::ScrollView() { setClipsToBounds(true); }

ScrollView::ScrollView(const cg::Rect& frame) : View(frame) { setClipsToBounds(true); }

void ScrollView::setContentSize(cg::Size size)
{
    contentSize_ = {std::max(0.0, size.width), std::max(0.0, size.height)};
    setNeedsLayout();
}

void ScrollView::setContentInset(const cg::EdgeInsets& inset)
{
    contentInset_ = inset;
    setNeedsLayout();
}

cg::Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

cg::Point ScrollView::maximumContentOffset() const
{
    const cg::Point low = minimumContentOffset();
    const cg::Rect b = bounds();
    // Content 1000 high with a bottom inset of 20 in bounds 400 high gives 620. Content that fits
    // gives the minimum, so high is never below low, which std::clamp requires.
    return {std::max(low.x, contentSize_.width + contentInset_.right - b.width()),
            std::max(low.y, contentSize_.height + contentInset_.bottom - b.height())};
}

cg::Point ScrollView::clampedOffset_(cg::Point offset) const
{
    const cg::Point low = minimumContentOffset();
    const cg::Point high = maximumContentOffset();
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

void ScrollView::setContentOffset(cg::Point offset, bool)
{
    cg::Rect b = bounds();
    // Stopping here keeps a delegate that sets the same offset again from recursing.
    if (b.origin == offset)
        return;
    b.origin = offset;
    setBounds(b);
    setNeedsLayout();
    if (scrollDelegate_)
        scrollDelegate_->scrollViewDidScroll(*this);
}

void ScrollView::scrollRectToVisible(const cg::Rect& rect, bool animated)
{
    const cg::Rect b = bounds();
    cg::Point offset = b.origin;
    // With y 100 to 500 visible, a rect from 450 to 560 moves the offset to 560 - 400 = 160.
    if (rect.minY() < b.minY())
        offset.y = rect.minY();
    else if (rect.maxY() > b.maxY())
        offset.y = rect.maxY() - b.height();
    if (rect.minX() < b.minX())
        offset.x = rect.minX();
    else if (rect.maxX() > b.maxX())
        offset.x = rect.maxX() - b.width();
    setContentOffset(clampedOffset_(offset), animated);
}

void ScrollView::touchesBegan(const TouchSet& touches, const Event*)
{
    if (touches.empty())
        return;
    touchDown_ = true;
    dragging_ = false;
    // Window coordinates stay put while the content scrolls; the view's own would shift with the
    // offset.
    touchStart_ = touches.front()->locationInView(nullptr);
    offsetAtTouchStart_ = contentOffset();
}

void ScrollView::touchesMoved(const TouchSet& touches, const Event*)
{
    if (!touchDown_ || touches.empty() || !scrollEnabled_)
        return;
    const cg::Point p = touches.front()->locationInView(nullptr);
    const double dx = p.x - touchStart_.x, dy = p.y - touchStart_.y;
    if (!dragging_) {
        // Only an axis the content can move along starts a drag.
        const cg::Point low = minimumContentOffset(), high = maximumContentOffset();
        const bool canX = high.x > low.x, canY = high.y > low.y;
        if (!((canY && std::fabs(dy) >= kDragThreshold) || (canX && std::fabs(dx) >= kDragThreshold)))
            return;
        dragging_ = true;
        if (scrollDelegate_)
            scrollDelegate_->scrollViewWillBeginDragging(*this);
    }
    // The offset moves against the finger: from offset 100, a finger 30 points up gives 130.
    setContentOffset(clampedOffset_({offsetAtTouchStart_.x - dx, offsetAtTouchStart_.y - dy}));
}

void ScrollView::touchesEnded(const TouchSet&, const Event*)
{
    touchDown_ = false;
    if (!dragging_)
        return;
    dragging_ = false;
    if (pagingEnabled_) {
        // At width 320, offset 500 is 1.56 pages, which rounds to 2 and gives 640. An axis of zero
        // size is skipped to avoid dividing by it.
        const cg::Rect b = bounds();
        cg::Point o = contentOffset();
        if (b.width() > 0)
            o.x = std::round(o.x / b.width()) * b.width();
        if (b.height() > 0)
            o.y = std::round(o.y / b.height()) * b.height();
        setContentOffset(clampedOffset_(o), true);
    }
    if (scrollDelegate_)
        scrollDelegate_->scrollViewDidEndDragging(*this, false);
}

void ScrollView::touchesCancelled(const TouchSet& touches, const Event* event) { touchesEnded(touches, event); }

} // namespace ui
