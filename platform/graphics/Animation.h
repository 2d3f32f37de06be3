// A record of an animation of one layer property. Nothing is interpolated: the model
// value is already the end value; the record lives on the layer for its duration and
// its completion runs on the main run loop when the duration has passed.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "graphics/AffineTransform.h"
#include "graphics/Color.h"
#include "graphics/Geometry.h"

namespace ca {

using AnimationValue =
    std::variant<std::monostate, double, cg::Point, cg::Size, cg::Rect, cg::AffineTransform, cg::Color>;

enum class TimingFunction { Default, Linear, EaseIn, EaseOut, EaseInEaseOut };

struct Animation {
    std::string keyPath;
    AnimationValue fromValue;
    AnimationValue toValue;
    // Key frames spread evenly over the duration; empty for a from-to animation.
    std::vector<AnimationValue> values;
    double duration = 0.25;
    double delay = 0.0;
    TimingFunction timingFunction = TimingFunction::Default;
    double repeatCount = 0.0; // infinity repeats forever (never completes)
    bool removedOnCompletion = true;
    // Called with true when the animation ran its course, false when it was removed.
    std::function<void(bool finished)> completion;

    // Set when added to a layer: run-loop time at which it starts.
    double beginTime = 0.0;

    static constexpr double kForever = std::numeric_limits<double>::infinity();
    // Seconds from being added until it ends (infinity when repeating forever).
    double totalTime() const;
};

} // namespace ca
