// Shows one of several child controllers at a time, chosen by the tabs of a tab bar
// along the bottom. A tap on a tab asks the delegate and tells it of the change;
// choosing a tab in code tells no one.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "ui/TabBar.h"
#include "ui/ViewController.h"

namespace ui {

class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool tabBarControllerShouldSelectViewController(TabBarController&, ViewController&) { return true; }
    virtual void tabBarControllerDidSelectViewController(TabBarController&, ViewController&) {}
};

class TabBarController : public ViewController {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    TabBarController();
    ~TabBarController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return controllers_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
    // npos while there are no controllers.
    size_t selectedIndex() const { return selected_; }
    void setSelectedIndex(size_t index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const ViewController* controller);

    const std::shared_ptr<TabBar>& tabBar() const { return tabBar_; }
    TabBarControllerDelegate* delegate() const { return delegate_; }
    // Not owned: the owner outlives the controller or clears the delegate.
    void setDelegate(TabBarControllerDelegate* delegate) { delegate_ = delegate; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void showSelected_();
    void tabTapped_(size_t index);

    std::vector<std::shared_ptr<ViewController>> controllers_;
    size_t selected_ = npos;
    std::shared_ptr<TabBar> tabBar_ = std::make_shared<TabBar>();
    TabBarControllerDelegate* delegate_ = nullptr;
};

} // namespace ui
