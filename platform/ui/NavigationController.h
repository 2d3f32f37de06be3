// A stack of controllers under a navigation bar: the top one's view fills the space
// below the bar, pushing and popping change the top, and the bar follows the top
// controller's navigation item. Transitions reach their end at once.
#pragma once

#include <memory>
#include <vector>

#include "ui/NavigationBar.h"
#include "ui/ViewController.h"

namespace ui {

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

    // A popover takes the top controller's size, plus the bar.
    cg::Size preferredContentSize() const override;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void attach_(const std::shared_ptr<ViewController>& controller);
    void detach_(const std::shared_ptr<ViewController>& controller);
    void showTop_();

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_ = std::make_shared<NavigationBar>();
    bool barHidden_ = false;
};

} // namespace ui
