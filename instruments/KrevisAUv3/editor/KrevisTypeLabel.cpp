/*
 * Arms on a single finger going down, fires the action on a valid lift and disarms on lift or
 * cancel.
 */
#include "KrevisTypeLabel.h"

#include "ui/Touch.h"

KrevisTypeLabel::KrevisTypeLabel(const cg::Rect& frame) : ui::Label(frame) {
    setUserInteractionEnabled(true);
}

void KrevisTypeLabel::touchesBegan(const ui::TouchSet& touches, const ui::Event*) {
    tracking_ = touches.size() == 1;
}

void KrevisTypeLabel::touchesEnded(const ui::TouchSet& touches, const ui::Event*) {
    const bool tapped = tracking_ && touches.size() == 1 && touches.front()->tapCount() == 1 &&
                        bounds().contains(touches.front()->locationInView(this));
    // Cleared before the action runs, so the action finds the label at rest.
    tracking_ = false;
    if (tapped && action_)
        action_(*this);
}

void KrevisTypeLabel::touchesCancelled(const ui::TouchSet&, const ui::Event*) {
    tracking_ = false;
}
