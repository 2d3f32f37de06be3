#pragma once

// The Varnel panel's two-position page slider. Its touch area reaches 10 points beyond
// its bounds on every side, so the small slider is easy to catch.

#include "ui/SVSlider.h"

class VarnelTabSlider : public SVSlider {
public:
    using SVSlider::SVSlider;

    static constexpr double kTouchMargin = 10.0;

    bool pointInside(cg::Point point, const ui::Event* event) const override;
};
