/*
 * Keeps a stack of child controllers and shows the last one's view beneath a navigation bar.
 * Pushes, pops and replacements end a running transition, attach or detach children, update stack_
 * and call showTop_, which rebuilds the bar's items and swaps the visible view. Only an animated
 * push can hand the views to the delegate's animator. While transition_ is set, showTop_ and the
 * layout leave the content views alone; endTransition_ clears it and shows the top again.
 */
#include "ui/NavigationController.h"

#include <algorithm>
#include <cstdio>

#include "ui/NavigationItem.h"

namespace ui {

// The context of an animator's push: both controllers stay alive until it ends.
class NavigationController::Transition : public ViewControllerContextTransitioning,
                                         public std::enable_shared_from_this<Transition> {
public:
    Transition(NavigationController& owner, std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to)
        : owner_(owner), from_(std::move(from)), to_(std::move(to))
    {
    }
    View& containerView() const override { return *owner_.view(); }
    ViewController& fromViewController() const override { return *from_; }
    ViewController& toViewController() const override { return *to_; }
    cg::Rect finalFrameForViewController(const ViewController& controller) const override
    {
        // Only the incoming controller has a final frame; for others the rectangle is empty.
        return &controller == to_.get() ? owner_.contentFrame_() : cg::Rect{};
    }
    void completeTransition(bool) override
    {
        // A completion that comes late or twice finds another transition, or none, in the owner
        // and does nothing. The flag is ignored, so an unfinished animation also ends with the
        // pushed controller on top.
        if (owner_.transition_.get() == this)
            owner_.endTransition_();
    }
    std::function<void(bool)> completionBlock() override
    {
        // The block holds the transition weakly: an animation that keeps it longer neither extends
        // the transition's life nor calls one that is gone.
        return [weak = weak_from_this()](bool finished) {
            if (const auto self = weak.lock())
                self->completeTransition(finished);
        };
    }

private:
    NavigationController& owner_;
    std::shared_ptr<ViewController> from_, to_;
};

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
    transition_.reset();
    // The handler captures this controller, and the bar's items share ownership of the stacked
    // controllers, so both are let go here.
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
    // A view is removed only while it still sits in this container; one that has moved to another
    // superview stays there.
    if (controller->isViewLoaded() && isViewLoaded() && controller->view()->superview() == view().get())
        controller->view()->removeFromSuperview();
    controller->willMoveToParentViewController(nullptr);
    controller->removeFromParentViewController();
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool)
{
    if (transition_)
        endTransition_();
    // Null entries go first because the loops below dereference each controller.
    controllers.erase(std::remove(controllers.begin(), controllers.end(), nullptr), controllers.end());
    // Going from [A, B] to [A, C] detaches B and attaches C, while A gets no parent callbacks. The
    // loop runs over a copy, so a change to stack_ during detach_ cannot upset it.
    for (auto& old : std::vector<std::shared_ptr<ViewController>>(stack_))
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end())
            detach_(old);
    for (auto& c : controllers)
        if (c->parentViewController() != this)
            attach_(c);
    stack_ = std::move(controllers);
    showTop_();
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated)
{
    if (!controller)
        return;
    // A controller may be in the stack once and have one parent. A refused push returns before it
    // touches a running transition.
    if (std::find(stack_.begin(), stack_.end(), controller) != stack_.end() ||
        (controller->parentViewController() && controller->parentViewController() != this)) {
        std::fprintf(stderr, "NavigationController: a controller already in a container cannot be pushed\n");
        return;
    }
    if (transition_)
        endTransition_();
    // Read before the push, while the outgoing controller is still on top.
    const auto from = topViewController();
    attach_(controller);
    stack_.push_back(controller);
    std::shared_ptr<ViewControllerAnimatedTransitioning> animator;
    // Without a previous controller, or with either view not yet loaded, there is nothing to
    // animate from and the push is immediate.
    if (const auto delegate = delegate_.lock(); delegate && animated && from && isViewLoaded() && from->isViewLoaded())
        animator = delegate->animationControllerForOperation(*this, NavigationControllerOperation::Push, *from,
                                                             *controller);
    if (!animator) {
        showTop_();
        return;
    }
    // The bar follows at once; the views are the animator's until it completes.
    showTop_();
    // The showTop_ call just made took the outgoing view out; the animator needs it back, below
    // the bar, next to the incoming one.
    if (from->view()->superview() != view().get())
        view()->insertSubviewBelow(from->view(), bar_.get());
    // Set only after showTop_, which would otherwise have returned before inserting the new view.
    transition_ = std::make_shared<Transition>(*this, from, controller);
    // An animator may complete inside the call, which resets transition_; this copy keeps the
    // context alive until the call returns.
    const auto keep = transition_;
    animator->animateTransition(*keep);
}

void NavigationController::endTransition_()
{
    // Cleared first, since showTop_ leaves the views alone while a transition is set.
    transition_.reset();
    showTop_();
}

cg::Rect NavigationController::contentFrame_()
{
    const cg::Rect b = view()->bounds();
    const double barHeight = barHidden_ ? 0.0 : NavigationBar::kHeight;
    // Bounds of 320 x 480 with the bar shown give 320 x 436 starting 44 down; a container shorter
    // than the bar gives height 0, not a negative one.
    return {b.minX(), b.minY() + barHeight, b.width(), std::max(0.0, b.height() - barHeight)};
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool)
{
    if (transition_)
        endTransition_();
    // The root controller is never popped.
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
    if (transition_)
        endTransition_();
    auto it = std::find_if(stack_.begin(), stack_.end(), [controller](const auto& c) { return c.get() == controller; });
    if (it == stack_.end())
        return {};
    // The popped controllers are returned bottom first: popping [A, B, C] to A returns [B, C].
    // Popping to the current top returns an empty list, as does an unknown controller.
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
            // A top controller that prefers 300 x 200 makes this 300 x 244 with the bar shown.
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
        // This pointer refers to the item but shares ownership of the controller, so the item
        // stays valid for as long as the bar holds it.
        items.push_back(std::shared_ptr<NavigationItem>(c, &c->navigationItem()));
    }
    bar_->setItems_(std::move(items));
    if (!isViewLoaded())
        return;
    // During an animator's transition the views are the animator's.
    if (transition_)
        return;
    View* container = view().get();
    auto top = topViewController();
    // Covered controllers lose their place in the container but stay in the stack, ready to be
    // inserted again after a pop.
    for (auto& c : stack_)
        if (c != top && c->isViewLoaded() && c->view()->superview() == container)
            c->view()->removeFromSuperview();
    if (top && top->view()->superview() != container)
        container->insertSubviewBelow(top->view(), bar_.get());
    container->setNeedsLayout();
}

void NavigationController::viewDidLoad()
{
    // The bar goes in first because showTop_ inserts the content below it; controllers stacked
    // before the view loaded appear now.
    view()->addSubview(bar_);
    bar_->setHidden(barHidden_);
    showTop_();
}

void NavigationController::viewWillLayoutSubviews()
{
    const cg::Rect b = view()->bounds();
    const double barHeight = barHidden_ ? 0.0 : NavigationBar::kHeight;
    // The bar keeps its full height even when hidden; only the content's frame takes up the freed
    // space.
    bar_->setFrame({b.minX(), b.minY(), b.width(), NavigationBar::kHeight});
    if (transition_)
        return;
    if (auto top = topViewController())
        top->view()->setFrame({b.minX(), b.minY() + barHeight, b.width(), std::max(0.0, b.height() - barHeight)});
}

} // namespace ui
