#pragma once

// Turns one finger's touches over a row (or column) of equally spaced slots into slot
// events: enter, move and exit, including every slot a fast swipe jumps over between two
// touch events. The owner view forwards its touches; locations are taken in its
// coordinates. A derived mediator may answer the slot lookup and the reported point
// itself.

#include <memory>

#include "graphics/Geometry.h"
#include "ui/Touch.h"
#include "ui/View.h"

class SwipeSliderMediator;

class SwipeSliderMediatorDelegate {
public:
    virtual ~SwipeSliderMediatorDelegate() = default;
    virtual void swipeDidEnter(SwipeSliderMediator& mediator, int index, cg::Point at) = 0;
    virtual void swipeDidMoved(SwipeSliderMediator& mediator, int index, cg::Point at) = 0;
    virtual void swipeDidExit(SwipeSliderMediator& mediator, int index, cg::Point at) = 0;
};

class SwipeSliderMediator {
public:
    virtual ~SwipeSliderMediator() = default;
    void setOwnerView(const std::shared_ptr<ui::View>& view) { ownerView_ = view; }
    void setDelegate(SwipeSliderMediatorDelegate* delegate) { delegate_ = delegate; }
    bool forbidEntering() const { return forbidEntering_; }
    void setForbidEntering(bool forbid) { forbidEntering_ = forbid; }

    void setupHorizontalSlots(const cg::Rect& first, double interval, int count);
    void setupVerticalSlots(const cg::Rect& first, double interval, int count);

    // Index and whole-point offset of `point` along the slot axis; index -1 before the
    // first slot, the last slot with a gap offset beyond it.
    virtual void slotIndexAndOffset(cg::Point point, int& index, int& offset) const;
    virtual cg::Point pointInTheIndex(cg::Point point, int offset) const;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event);
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event);
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event);

    bool isHorizontal() const { return horizontal_; }
    bool isVertical() const { return vertical_; }
    int range() const { return range_; }
    double slotInterval() const { return slotInterval_; }
    int numberOfSlot() const { return numberOfSlot_; }
    const cg::Rect& slotArea() const { return slotArea_; }
    bool startTrackingInContent() const { return startTrackingInContent_; }

private:
    void touchBegan_(const ui::Touch& touch);
    void touchMoved_(const ui::Touch& touch, bool ended);
    void send_(int kind, int index, cg::Point at);
    int interval_() const;

    std::weak_ptr<ui::View> ownerView_;
    SwipeSliderMediatorDelegate* delegate_ = nullptr;
    bool forbidEntering_ = false;
    bool horizontal_ = false;
    bool vertical_ = false;
    int range_ = 0;
    cg::Size slotSize_;
    double slotInterval_ = 0;
    int numberOfSlot_ = 0;
    cg::Rect slotArea_;
    bool startTrackingInContent_ = false;
};
