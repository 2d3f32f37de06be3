#pragma once

// The Pendro panel's slider: a plain slider whose touch area reaches 30 points beyond its
// frame to the left and right and 20 points above and below, so a finger near its ends
// still takes it.

#include "ui/SVSlider.h"

class PendroSlider : public SVSlider {
public:
    static constexpr double kTouchMarginX = 30;
    static constexpr double kTouchMarginY = 20;

    using SVSlider::SVSlider;

    bool pointInside(cg::Point point, const ui::Event* event) const override;
};
