/*
 * Tests touches against enlarged bounds: negative insets turn 88 by 23 points into 108 by 43.
 */
#include "VarnelTabSlider.h"

bool VarnelTabSlider::pointInside(cg::Point point, const ui::Event*) const {
    return bounds().insetBy(-kTouchMargin, -kTouchMargin).contains(point);
}
