/*
 * Keeps a finger's last two locations in window coordinates and converts them through the view
 * that asks, with a null source standing for the window.
 */
#include "ui/Touch.h"

#include "ui/View.h"

namespace ui {

Touch::Touch(int identifier, cg::Point location, double timestamp, int tapCount)
    : identifier_(identifier), location_(location), previousLocation_(location), timestamp_(timestamp),
      tapCount_(tapCount)
{
}

cg::Point Touch::locationInView(const View* view) const
{
    return view ? view->convertPointFromView(location_, nullptr) : location_;
}

cg::Point Touch::previousLocationInView(const View* view) const
{
    return view ? view->convertPointFromView(previousLocation_, nullptr) : previousLocation_;
}

void Touch::update_(TouchPhase phase, cg::Point location, double timestamp)
{
    // The old location is saved before it is overwritten, so previousLocation_ always lags by
    // exactly one update.
    previousLocation_ = location_;
    location_ = location;
    phase_ = phase;
    timestamp_ = timestamp;
}

void Touch::attach_(const std::shared_ptr<View>& view, Window* window)
{
    view_ = view;
    window_ = window;
}

TouchSet Event::touchesForView(const View* view) const
{
    TouchSet out;
    // A touch whose view is gone yields null here, so passing nullptr collects the touches without
    // a living view.
    for (const auto& t : allTouches_)
        if (t->view().get() == view)
            out.push_back(t);
    return out;
}

} // namespace ui
