// Children that a controller puts into its view while it appears (a tab chosen in
// viewWillAppear) appear too, and children it takes away are left disappeared.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/TabBarController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using Log = std::vector<std::string>;

class Logged : public ui::ViewController {
public:
    Logged(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    void viewWillAppear(bool) override { log_.push_back(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + ".didDisappear"); }

private:
    std::string name_;
    Log& log_;
};

// Chooses its last tab whenever it is about to appear.
class Chooser : public Logged {
public:
    using Logged::Logged;
    void viewDidLoad() override
    {
        tabs->loadViewIfNeeded();
        addChildViewController(tabs);
        view()->addSubview(tabs->view());
        tabs->didMoveToParentViewController(this);
    }
    void viewWillAppear(bool animated) override
    {
        Logged::viewWillAppear(animated);
        tabs->setSelectedIndex(tabs->viewControllers().size() - 1);
    }
    std::shared_ptr<ui::TabBarController> tabs = std::make_shared<ui::TabBarController>();
};

TEST(AppearanceDuringAppearance, ATabChosenWhileAppearingAppearsAndTheOneItReplacedDoesNot)
{
    Log log;
    auto chooser = std::make_shared<Chooser>("chooser", log);
    auto first = std::make_shared<Logged>("first", log);
    auto last = std::make_shared<Logged>("last", log);
    chooser->tabs->setViewControllers({first, last});
    chooser->loadViewIfNeeded();
    ASSERT_EQ(chooser->tabs->selectedIndex(), 0u);

    auto window = std::make_shared<ui::Window>(cg::Rect(0, 0, 300, 200));
    window->setRootViewController(chooser);
    EXPECT_EQ(log, (Log{"chooser.willAppear", "last.willAppear", "chooser.didAppear", "last.didAppear"}));
    EXPECT_EQ(last->appearanceState(), ui::AppearanceState::Appeared);
    EXPECT_EQ(first->appearanceState(), ui::AppearanceState::Disappeared);
    EXPECT_EQ(last->view()->window(), window.get());
    EXPECT_EQ(first->view()->window(), nullptr);

    // Leaving the window, the shown tab disappears with its parent; showing the first
    // tab again later makes it appear, once.
    log.clear();
    chooser->view()->removeFromSuperview();
    EXPECT_EQ(log, (Log{"chooser.willDisappear", "last.willDisappear", "chooser.didDisappear", "last.didDisappear"}));
    window->addSubview(chooser->view());
    log.clear();
    chooser->tabs->setSelectedIndex(0);
    EXPECT_EQ(log, (Log{"last.willDisappear", "last.didDisappear", "first.willAppear", "first.didAppear"}));
}

} // namespace
