// A stack of controllers under a navigation bar: the top one's view fills the space
// below the bar, pushing and popping change the top, and the bar follows the top
// controller's navigation item. Transitions reach their end at once, except an animated
// push for which the delegate gives an animator: the animator moves both views in the
// container and ends the transition when its animation completes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/NavigationBar.h"
#include "ui/ViewController.h"

namespace ui {

class NavigationController;

enum class NavigationControllerOperation { None, Push, Pop };

// What an animator of a transition works with: the container both views sit in, the
// controllers it goes from and to, and the call that ends the transition.
class ViewControllerContextTransitioning {
public:
    virtual ~ViewControllerContextTransitioning() = default;
    virtual View& containerView() const = 0;
    virtual ViewController& fromViewController() const = 0;
    virtual ViewController& toViewController() const = 0;
    // Where a controller's view rests once the transition is over.
    virtual cg::Rect finalFrameForViewController(const ViewController& controller) const = 0;
    virtual void completeTransition(bool didComplete) = 0;
    // completeTransition as a block for an animation's completion; it does nothing once
    // the transition or its navigation controller is gone.
    virtual std::function<void(bool)> completionBlock() = 0;
};

class ViewControllerAnimatedTransitioning {
public:
    virtual ~ViewControllerAnimatedTransitioning() = default;
    virtual double transitionDuration(ViewControllerContextTransitioning& context) const = 0;
    // Places and animates the views; calls completeTransition when the animation ends.
    virtual void animateTransition(ViewControllerContextTransitioning& context) = 0;
};

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    // An animator for the transition, or null for the default one.
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForOperation(
        NavigationController&, NavigationControllerOperation, ViewController& /*from*/, ViewController& /*to*/) {
        return nullptr;
    }
};

class NavigationController : public ViewController {
public:
    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> rootViewController);
    ~NavigationController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
    std::shared_ptr<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }

    // A controller already on the stack, or held by another parent, is not pushed.
    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // The root stays: popping it gives null.
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* controller, bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);

    const std::shared_ptr<NavigationBar>& navigationBar() const { return bar_; }
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // Whether a swipe over the content hides the bar. Kept for the screens that ask for it:
    // nothing swipes here, so the bar stays as it is.
    bool hidesBarsOnSwipe() const { return hidesBarsOnSwipe_; }
    void setHidesBarsOnSwipe(bool hides) { hidesBarsOnSwipe_ = hides; }

    // Held weakly.
    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    // Whether an animator's transition is under way.
    bool isTransitioning() const { return transition_ != nullptr; }

    // A popover takes the top controller's size, plus the bar.
    cg::Size preferredContentSize() const override;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    class Transition;
    // The frame of the top controller's view: the space below the bar.
    cg::Rect contentFrame_();
    void endTransition_();
    void attach_(const std::shared_ptr<ViewController>& controller);
    void detach_(const std::shared_ptr<ViewController>& controller);
    void showTop_();

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_ = std::make_shared<NavigationBar>();
    bool barHidden_ = false;
    bool hidesBarsOnSwipe_ = false;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
    std::shared_ptr<Transition> transition_;
};

} // namespace ui
