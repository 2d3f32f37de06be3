// A view whose content is larger than itself: the content offset is the origin of its
// bounds, kept between the edges of the content size extended by the content inset.
// A finger dragging it moves the content; paging snaps to multiples of the bounds.
#pragma once

#include "ui/View.h"

namespace ui {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
};

class ScrollView : public View {
public:
    ScrollView();
    explicit ScrollView(const cg::Rect& frame);

    cg::Size contentSize() const { return contentSize_; }
    void setContentSize(cg::Size size);
    cg::Point contentOffset() const { return bounds().origin; }
    // Animated scrolling reaches its end at once.
    void setContentOffset(cg::Point offset, bool animated = false);
    cg::EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const cg::EdgeInsets& inset);
    // The range the offset is kept in.
    cg::Point minimumContentOffset() const;
    cg::Point maximumContentOffset() const;
    // Makes `rect` (in content coordinates) visible with the least movement.
    void scrollRectToVisible(const cg::Rect& rect, bool animated = false);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool isDragging() const { return dragging_; }

    ScrollViewDelegate* delegate() const { return scrollDelegate_; }
    // Not owned: the owner outlives the view or clears the delegate.
    void setDelegate(ScrollViewDelegate* delegate) { scrollDelegate_ = delegate; }

    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;

    // A finger must move this far before the content follows it.
    static constexpr double kDragThreshold = 10.0;

protected:
    cg::Point clampedOffset_(cg::Point offset) const;
    // Where the current touch went down, in window coordinates, and the offset then.
    cg::Point touchStart_;
    cg::Point offsetAtTouchStart_;
    bool touchDown_ = false;

private:
    cg::Size contentSize_;
    cg::EdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool dragging_ = false;
    ScrollViewDelegate* scrollDelegate_ = nullptr;
};

} // namespace ui
