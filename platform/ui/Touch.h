// A finger on the screen: the same object from touch-down to lift-off, with its phase,
// time stamp, tap count and location. Locations are kept in the coordinates of the root
// of the view tree (the window) and converted to any view on request.
#pragma once

#include <memory>
#include <vector>

#include "graphics/Geometry.h"

namespace ui {

class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch {
public:
    Touch(int identifier, cg::Point location, double timestamp, int tapCount = 1);

    int identifier() const { return identifier_; }
    TouchPhase phase() const { return phase_; }
    double timestamp() const { return timestamp_; }
    int tapCount() const { return tapCount_; }
    // The view the touch began on (its hit-test view); null when nothing took it.
    std::shared_ptr<View> view() const { return view_.lock(); }
    Window* window() const { return window_; }

    // Location in `view`'s own coordinates (its bounds, after its transform); nullptr
    // gives window coordinates.
    cg::Point locationInView(const View* view) const;
    cg::Point previousLocationInView(const View* view) const;

    // Used by the dispatcher.
    void update_(TouchPhase phase, cg::Point location, double timestamp);
    void attach_(const std::shared_ptr<View>& view, Window* window);

private:
    int identifier_ = 0;
    TouchPhase phase_ = TouchPhase::Began;
    cg::Point location_;
    cg::Point previousLocation_;
    double timestamp_ = 0.0;
    int tapCount_ = 1;
    std::weak_ptr<View> view_;
    Window* window_ = nullptr;
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

// The touches of one moment of input: the ones that changed and all that are down.
class Event {
public:
    Event(double timestamp, TouchSet allTouches) : timestamp_(timestamp), allTouches_(std::move(allTouches)) {}
    double timestamp() const { return timestamp_; }
    const TouchSet& allTouches() const { return allTouches_; }
    TouchSet touchesForView(const View* view) const;

private:
    double timestamp_ = 0.0;
    TouchSet allTouches_;
};

} // namespace ui
