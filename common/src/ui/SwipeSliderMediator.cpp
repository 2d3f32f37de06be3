/*
 * Turns touches over a row or column of equal slots into enter, move and exit calls on the
 * delegate. A setup call fixes the axis, area and spacing; until one has run, touches produce no
 * events. Positions are taken in the owner view's coordinates, mapped to a slot index and an
 * offset, and compared with the previous position to find the slots left, crossed or reached.
 * startTrackingInContent_ carries from touch-down to the later moves.
 */
#include "ui/SwipeSliderMediator.h"

#include <cmath>

namespace {
enum Kind { kEnter, kMoved, kExit };
}

void SwipeSliderMediator::setupHorizontalSlots(const cg::Rect& first, double interval, int count) {
    horizontal_ = true;
    vertical_ = false;
    slotSize_ = first.size;
    slotInterval_ = interval;
    numberOfSlot_ = count;
    // The area spans whole intervals, including the gap after the last slot: slots 40 wide at
    // interval 50, count 4, give an area 200 wide, while range_ keeps the 40.
    slotArea_ = {first.minX(), first.minY(), interval * count, first.height()};
    range_ = int(first.width());
}

void SwipeSliderMediator::setupVerticalSlots(const cg::Rect& first, double interval, int count) {
    vertical_ = true;
    horizontal_ = false;
    slotSize_ = first.size;
    slotInterval_ = interval;
    numberOfSlot_ = count;
    slotArea_ = {first.minX(), first.minY(), first.width(), interval * count};
    range_ = int(first.height());
}

// An interval below one point would divide by zero; it counts as one point.
int SwipeSliderMediator::interval_() const { return std::max(1, int(slotInterval_)); }

void SwipeSliderMediator::slotIndexAndOffset(cg::Point point, int& index, int& offset) const {
    int a = 0;
    if (horizontal_)
        a = int(point.x - slotArea_.minX());
    else if (vertical_)
        a = int(point.y - slotArea_.minY());
    const int i = interval_();
    if (a < 0) {
        index = -1;
        // A full interval as offset reads as outside the slot, provided slots are no longer than
        // the interval.
        offset = i;
        return;
    }
    // At interval 50, position 130 gives slot 2 with offset 30; 145 gives slot 2 with offset 45,
    // in the gap if slots are 40 wide.
    index = a / i;
    if (index < numberOfSlot_) {
        offset = a % i;
    } else {
        index = numberOfSlot_ - 1;
        offset = i;
    }
}

cg::Point SwipeSliderMediator::pointInTheIndex(cg::Point point, int offset) const {
    if (horizontal_)
        return {double(offset), point.y - slotArea_.minY()};
    if (vertical_)
        return {point.x - slotArea_.minX(), double(offset)};
    return {};
}

void SwipeSliderMediator::send_(int kind, int index, cg::Point at) {
    if (!delegate_)
        return;
    if (kind == kEnter)
        delegate_->swipeDidEnter(*this, index, at);
    else if (kind == kMoved)
        delegate_->swipeDidMoved(*this, index, at);
    else
        delegate_->swipeDidExit(*this, index, at);
}

void SwipeSliderMediator::touchesBegan(const ui::TouchSet& touches, const ui::Event*) {
    startTrackingInContent_ = false;
    for (const auto& touch : touches)
        touchBegan_(*touch);
}

void SwipeSliderMediator::touchesMoved(const ui::TouchSet& touches, const ui::Event*) {
    // With forbidEntering_ set, a swipe counts only if a touch began inside the slot area.
    if (forbidEntering_ && !startTrackingInContent_)
        return;
    for (const auto& touch : touches)
        touchMoved_(*touch, false);
}

void SwipeSliderMediator::touchesEnded(const ui::TouchSet& touches, const ui::Event*) {
    if (forbidEntering_ && !startTrackingInContent_)
        return;
    for (const auto& touch : touches)
        touchMoved_(*touch, true);
    startTrackingInContent_ = false;
}

void SwipeSliderMediator::touchBegan_(const ui::Touch& touch) {
    const auto owner = ownerView_.lock();
    const cg::Point p = touch.locationInView(owner.get());
    if (!slotArea_.contains(p) || (!horizontal_ && !vertical_))
        return;
    // Also set for a touch in a gap, which sends no enter but may still swipe on into the slots.
    startTrackingInContent_ = true;
    int index = 0, offset = 0;
    slotIndexAndOffset(p, index, offset);
    if (index >= 0 && index < numberOfSlot_ && offset < range_)
        send_(kEnter, index, pointInTheIndex(p, offset));
}

void SwipeSliderMediator::touchMoved_(const ui::Touch& touch, bool ended) {
    const auto owner = ownerView_.lock();
    const cg::Point p0 = touch.previousLocationInView(owner.get());
    const cg::Point p1 = touch.locationInView(owner.get());
    const bool in0 = slotArea_.contains(p0);
    const bool in1 = slotArea_.contains(p1);
    if ((!in0 && !in1) || (!horizontal_ && !vertical_))
        return;
    int i0 = 0, o0 = 0, i1 = 0, o1 = 0;
    slotIndexAndOffset(p0, i0, o0);
    slotIndexAndOffset(p1, i1, o1);
    // Events sent for one move share this point, the finger's current position, even those for
    // slots already passed.
    const cg::Point at = pointInTheIndex(p1, o1);
    const int r = range_;
    if (i1 < i0) {
        // A finger resting in the gap after slot i0 still crosses slot i0 on its way back.
        if (o0 < r)
            send_(kExit, i0--, at);
        if (i0 < 0)
            return;
        // Moving back from 160 to 20 at interval 50 sends exit 3, enter and exit 2, enter and exit
        // 1, then enter 0.
        for (int n = i0; n > i1; --n) {
            send_(kEnter, n, at);
            send_(kExit, n, at);
        }
        // Coming back, the finger meets the gap after slot i1 before the slot itself, so i1 is not
        // entered yet.
        if (o1 >= r)
            return;
        send_(kEnter, i1, at);
        if (ended || !in1)
            send_(kExit, i1, at);
    } else if (i0 < i1) {
        if (o0 < r)
            send_(kExit, i0, at);
        for (int n = i0 + 1; n < i1; ++n) {
            send_(kEnter, n, at);
            send_(kExit, n, at);
        }
        send_(kEnter, i1, at);
        // Going forward, a finger in the gap after i1 has already crossed that slot, so the exit
        // follows at once.
        if (ended || !(o1 < r && in1))
            send_(kExit, i1, at);
    } else {
        if (i0 < 0)
            return;
        const bool w0 = o0 < r && in0;
        const bool w1 = o1 < r && in1;
        if (ended) {
            if (!w0 && w1)
                send_(kEnter, i0, at);
            send_(kExit, i0, at);
        } else if (w0 && !w1) {
            send_(kExit, i0, at);
        } else if (!w0 && w1) {
            send_(kEnter, i0, at);
        } else {
            send_(kMoved, i0, at);
        }
    }
}
