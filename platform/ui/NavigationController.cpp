#include "ui/NavigationController.h"

#include <algorithm>
#include <cstdio>

#include "ui/NavigationItem.h"

namespace ui {

NavigationController::NavigationController()
{
    bar_->setBackHandler_([this] { popViewControllerAnimated(true); });
}

NavigationController::NavigationController(std::shared_ptr<ViewController> rootViewController) : NavigationController()
{
    if (rootViewController)
        setViewControllers({std::move(rootViewController)});
}

NavigationController::~NavigationController()
{
    bar_->setBackHandler_(nullptr);
    bar_->setItems_({});
}

void NavigationController::attach_(const std::shared_ptr<ViewController>& controller)
{
    addChildViewController(controller);
    controller->didMoveToParentViewController(this);
}

void NavigationController::detach_(const std::shared_ptr<ViewController>& controller)
{
    if (controller->isViewLoaded() && isViewLoaded() && controller->view()->superview() == view().get())
        controller->view()->removeFromSuperview();
    controller->willMoveToParentViewController(nullptr);
    controller->removeFromParentViewController();
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool)
{
    controllers.erase(std::remove(controllers.begin(), controllers.end(), nullptr), controllers.end());
    for (auto& old : std::vector<std::shared_ptr<ViewController>>(stack_))
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end())
            detach_(old);
    for (auto& c : controllers)
        if (c->parentViewController() != this)
            attach_(c);
    stack_ = std::move(controllers);
    showTop_();
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool)
{
    if (!controller)
        return;
    if (std::find(stack_.begin(), stack_.end(), controller) != stack_.end() ||
        (controller->parentViewController() && controller->parentViewController() != this)) {
        std::fprintf(stderr, "NavigationController: a controller already in a container cannot be pushed\n");
        return;
    }
    attach_(controller);
    stack_.push_back(std::move(controller));
    showTop_();
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool)
{
    if (stack_.size() < 2)
        return nullptr;
    auto top = stack_.back();
    stack_.pop_back();
    detach_(top);
    showTop_();
    return top;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const ViewController* controller,
                                                                                       bool)
{
    auto it = std::find_if(stack_.begin(), stack_.end(), [controller](const auto& c) { return c.get() == controller; });
    if (it == stack_.end())
        return {};
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    stack_.erase(it + 1, stack_.end());
    for (auto& c : popped)
        detach_(c);
    showTop_();
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    if (stack_.empty())
        return {};
    return popToViewController(stack_.front().get(), animated);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    barHidden_ = hidden;
    bar_->setHidden(hidden);
    if (isViewLoaded())
        view()->setNeedsLayout();
}

cg::Size NavigationController::preferredContentSize() const
{
    if (!stack_.empty()) {
        cg::Size s = stack_.back()->preferredContentSize();
        if (s.width > 0 && s.height > 0) {
            if (!barHidden_)
                s.height += NavigationBar::kHeight;
            return s;
        }
    }
    return ViewController::preferredContentSize();
}

void NavigationController::showTop_()
{
    std::vector<std::shared_ptr<NavigationItem>> items;
    for (auto& c : stack_) {
        // The item shows the controller's title until it is given one of its own.
        if (c->navigationItem().title().empty() && !c->title().empty())
            c->navigationItem().setTitle(c->title());
        items.push_back(std::shared_ptr<NavigationItem>(c, &c->navigationItem()));
    }
    bar_->setItems_(std::move(items));
    if (!isViewLoaded())
        return;
    View* container = view().get();
    auto top = topViewController();
    for (auto& c : stack_)
        if (c != top && c->isViewLoaded() && c->view()->superview() == container)
            c->view()->removeFromSuperview();
    if (top && top->view()->superview() != container)
        container->insertSubviewBelow(top->view(), bar_.get());
    container->setNeedsLayout();
}

void NavigationController::viewDidLoad()
{
    view()->addSubview(bar_);
    bar_->setHidden(barHidden_);
    showTop_();
}

void NavigationController::viewWillLayoutSubviews()
{
    const cg::Rect b = view()->bounds();
    const double barHeight = barHidden_ ? 0.0 : NavigationBar::kHeight;
    bar_->setFrame({b.minX(), b.minY(), b.width(), NavigationBar::kHeight});
    if (auto top = topViewController())
        top->view()->setFrame({b.minX(), b.minY() + barHeight, b.width(), std::max(0.0, b.height() - barHeight)});
}

} // namespace ui
