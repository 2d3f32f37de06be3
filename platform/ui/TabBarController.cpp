/*
 * Keeps a row of child controllers in step with the tabs of a tab bar and shows the view of the
 * selected one. Taps arrive through the handler set in the constructor and pass the delegate;
 * calls from code go straight to setSelectedIndex. Both end in showSelected_, which marks the tab
 * and swaps the views. A selection made before the view is loaded is kept, and viewDidLoad shows
 * it.
 */
#include "ui/TabBarController.h"

#include "ui/TabBarItem.h"

namespace ui {

TabBarController::TabBarController()
{
    tabBar_->setTapHandler_([this](size_t index) { tabTapped_(index); });
}

// The tab bar is shared and may outlive the controller, so the handler that captured this is
// cleared.
TabBarController::~TabBarController() { tabBar_->setTapHandler_(nullptr); }

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated)
{
    for (auto& old : controllers_) {
        if (old->isViewLoaded() && old->view()->superview() == (isViewLoaded() ? view().get() : nullptr))
            old->view()->removeFromSuperview();
        old->willMoveToParentViewController(nullptr);
        old->removeFromParentViewController();
    }
    controllers_.clear();
    for (auto& c : controllers) {
        if (!c)
            continue;
        addChildViewController(c);
        c->didMoveToParentViewController(this);
        controllers_.push_back(c);
    }
    std::vector<std::shared_ptr<TabBarItem>> items;
    for (auto& c : controllers_)
        items.push_back(c->tabBarItem());
    tabBar_->setItems(std::move(items), animated);
    // The selected index is kept when it still fits, whichever controller now sits there: index 1
    // stays 1, but index 3 with two new controllers becomes 0.
    if (controllers_.empty())
        selected_ = npos;
    else if (selected_ == npos || selected_ >= controllers_.size())
        selected_ = 0;
    showSelected_();
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const
{
    return selected_ < controllers_.size() ? controllers_[selected_] : nullptr;
}

void TabBarController::setSelectedIndex(size_t index)
{
    if (index >= controllers_.size() || index == selected_)
        return;
    selected_ = index;
    showSelected_();
}

void TabBarController::setSelectedViewController(const ViewController* controller)
{
    for (size_t i = 0; i < controllers_.size(); ++i)
        if (controllers_[i].get() == controller)
            setSelectedIndex(i);
}

void TabBarController::tabTapped_(size_t index)
{
    if (index >= controllers_.size())
        return;
    // Holding the target keeps it alive through both delegate calls, even if the delegate replaces
    // the controllers. Tapping the tab already selected changes nothing but is still reported.
    auto target = controllers_[index];
    if (delegate_ && !delegate_->tabBarControllerShouldSelectViewController(*this, *target))
        return;
    setSelectedIndex(index);
    if (delegate_)
        delegate_->tabBarControllerDidSelectViewController(*this, *target);
}

void TabBarController::showSelected_()
{
    tabBar_->setSelectedItem(selected_ < controllers_.size() ? controllers_[selected_]->tabBarItem().get() : nullptr);
    if (!isViewLoaded())
        return;
    View* container = view().get();
    // Only the selected child's view is in the hierarchy.
    for (size_t i = 0; i < controllers_.size(); ++i)
        if (i != selected_ && controllers_[i]->isViewLoaded() && controllers_[i]->view()->superview() == container)
            controllers_[i]->view()->removeFromSuperview();
    if (auto shown = selectedViewController()) {
        const auto& v = shown->view();
        // A view already in place is left alone; a new one goes below the tab bar so that it can't
        // cover the bar.
        if (v->superview() != container)
            container->insertSubviewBelow(v, tabBar_.get());
    }
    container->setNeedsLayout();
}

void TabBarController::viewDidLoad()
{
    view()->addSubview(tabBar_);
    showSelected_();
}

void TabBarController::viewWillLayoutSubviews()
{
    const cg::Rect b = view()->bounds();
    const double h = TabBar::kHeight;
    tabBar_->setFrame({b.minX(), b.maxY() - h, b.width(), h});
    if (auto shown = selectedViewController())
        shown->view()->setFrame({b.minX(), b.minY(), b.width(), std::max(0.0, b.height() - h)});
}

} // namespace ui
