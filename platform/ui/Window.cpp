/*
 * Keeps the root controller's view at the window's size and routes touches into the view tree.
 * touchDown finds the view under the point, lets a popover on top claim or swallow the touch, and
 * binds it to that view; active_ then holds it until touchUp or touchCancel takes it out. Later
 * calls with a touch that is not in active_ do nothing, which is how undelivered touches stay
 * silent.
 */
#include "ui/Window.h"

#include <algorithm>

#include "foundation/RunLoop.h"

namespace ui {

Window::Window() : Window(cg::Rect(0, 0, 320, 480)) {}

Window::Window(const cg::Rect& frame) : View(frame)
{
    setWindow_(this);
}

Window::~Window()
{
    // A controller leaving the window may remove views from it (a popover it closes).
    const auto views = subviews();
    for (const auto& sub : views)
        sub->setWindow_(nullptr);
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    if (root_ == controller)
        return;
    // Checking isViewLoaded first avoids loading the old root's view just to remove it, and the
    // superview test leaves a view that has moved elsewhere in place.
    if (root_ && root_->isViewLoaded() && root_->view()->superview() == this)
        root_->view()->removeFromSuperview();
    root_ = std::move(controller);
    if (!root_)
        return;
    const auto& view = root_->view();
    view->setFrame(bounds());
    addSubview(view);
    layoutIfNeeded();
}

void Window::layoutSubviews()
{
    if (root_ && root_->isViewLoaded())
        root_->view()->setFrame(bounds());
}

double Window::stamp_(double timestamp) const
{
    // kNow is NaN, which compares unequal even to itself, so only isnan can recognise it.
    return std::isnan(timestamp) ? fnd::RunLoop::main().now() : timestamp;
}

std::shared_ptr<View> Window::topPopoverView_() const
{
    const auto& views = subviews();
    // Later subviews lie in front, so the search runs backwards. It looks at direct subviews only,
    // which is where presentViewController puts a presented view.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        ViewController* controller = (*it)->viewController();
        if (controller && controller->presentingViewController() && !(*it)->isHidden() &&
            controller->modalPresentationStyle() == ModalPresentationStyle::Popover)
            return *it;
    }
    return nullptr;
}

std::shared_ptr<Touch> Window::touchDown(cg::Point location, double timestamp, int tapCount)
{
    // Pending layout is done first so that the hit test works on current frames.
    layoutIfNeeded();
    const double t = stamp_(timestamp);
    auto touch = std::make_shared<Touch>(nextIdentifier_++, location, t, tapCount);
    Event probe(t, active_);
    auto hit = hitTest(location, &probe);
    // A touch outside the popover on top reaches only the popover's pass-through views;
    // anywhere else it closes the popover.
    if (const auto popover = topPopoverView_(); popover && !(hit && hit->isDescendantOfView(popover.get()))) {
        ViewController* controller = popover->viewController();
        bool passes = false;
        for (const auto& weak : controller->popoverPresentation().passthroughViews)
            if (const auto view = weak.lock(); view && hit && hit->isDescendantOfView(view.get()))
                passes = true;
        if (!passes) {
            // The touch returned next was not attached or added to active_, so its move and lift
            // are ignored too.
            controller->dismissViewController(true);
            return touch;
        }
    }
    if (hit && !hit->isMultipleTouchEnabled()) {
        for (const auto& other : active_)
            if (other->view() == hit)
                hit = nullptr;
    }
    if (!hit)
        return touch;
    touch->attach_(hit, this);
    active_.push_back(touch);
    Event event(t, active_);
    hit->touchesBegan({touch}, &event);
    return touch;
}

void Window::touchMove(const std::shared_ptr<Touch>& touch, cg::Point location, double timestamp)
{
    if (!touch || std::find(active_.begin(), active_.end(), touch) == active_.end())
        return;
    const double t = stamp_(timestamp);
    touch->update_(TouchPhase::Moved, location, t);
    Event event(t, active_);
    if (auto view = touch->view())
        view->touchesMoved({touch}, &event);
}

void Window::touchUp(const std::shared_ptr<Touch>& touch, cg::Point location, double timestamp)
{
    if (!touch || std::find(active_.begin(), active_.end(), touch) == active_.end())
        return;
    const double t = stamp_(timestamp);
    touch->update_(TouchPhase::Ended, location, t);
    Event event(t, active_);
    // Taken out before the view hears of it, so a touch begun from inside touchesEnded is not
    // refused because of this one.
    finish_(touch);
    if (auto view = touch->view())
        view->touchesEnded({touch}, &event);
}

void Window::touchCancel(const std::shared_ptr<Touch>& touch, double timestamp)
{
    if (!touch || std::find(active_.begin(), active_.end(), touch) == active_.end())
        return;
    const double t = stamp_(timestamp);
    touch->update_(TouchPhase::Cancelled, touch->locationInView(nullptr), t);
    Event event(t, active_);
    finish_(touch);
    if (auto view = touch->view())
        view->touchesCancelled({touch}, &event);
}

void Window::cancelAllTouches()
{
    // Loops over a copy, because touchCancel erases from active_ at each step.
    for (const auto& touch : TouchSet(active_))
        touchCancel(touch);
}

void Window::finish_(const std::shared_ptr<Touch>& touch)
{
    active_.erase(std::remove(active_.begin(), active_.end(), touch), active_.end());
}

} // namespace ui
