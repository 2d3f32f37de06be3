#pragma once

// A long-press recogniser with the system's default settings: a finger held for half a
// second without moving more than 10 points begins the gesture. The owning view forwards
// its touches; the wait runs on the main run loop's clock.

#include <functional>
#include <memory>

#include "foundation/Timer.h"
#include "graphics/Geometry.h"

namespace ui {

class LongPressGestureRecognizer {
public:
    static constexpr double kMinimumPressDuration = 0.5;
    static constexpr double kAllowableMovement = 10.0;

    explicit LongPressGestureRecognizer(std::function<void()> began) : began_(std::move(began)) {}
    ~LongPressGestureRecognizer() { reset(); }
    LongPressGestureRecognizer(const LongPressGestureRecognizer&) = delete;
    LongPressGestureRecognizer& operator=(const LongPressGestureRecognizer&) = delete;

    void touchBegan(cg::Point location);
    void touchMoved(cg::Point location);
    // Lift-off or cancel: a press not yet recognised fails.
    void reset();

private:
    std::function<void()> began_;
    std::shared_ptr<fnd::Timer> timer_;
    cg::Point start_;
};

} // namespace ui
