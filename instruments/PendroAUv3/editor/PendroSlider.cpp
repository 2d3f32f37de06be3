/*
 * Hit-tests against enlarged bounds, so a 170 by 50 slider takes touches over 230 by 90.
 */
#include "PendroSlider.h"

bool PendroSlider::pointInside(cg::Point point, const ui::Event*) const {
    return bounds().insetBy(-kTouchMarginX, -kTouchMarginY).contains(point);
}
