/*
 * Checks the order in which view controllers report loading, appearing, layout and moves between
 * parents. Parent and child write to one shared log, so the order between the two shows as well.
 * The log is cleared before each step, and each expected list holds that step's calls alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using Log = std::vector<std::string>;

class LifecycleLogged : public ui::ViewController {
public:
    // Keeps a reference to the log, which must outlive the controller; the test declares the log
    // first for that reason.
    LifecycleLogged(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    void viewDidLoad() override { log_.push_back(name_ + ".didLoad"); }
    void viewWillAppear(bool) override { log_.push_back(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + ".didDisappear"); }
    void viewWillLayoutSubviews() override { log_.push_back(name_ + ".willLayout"); }
    void willMoveToParentViewController(ui::ViewController* p) override
    {
        // A null parent stands for leaving the current one.
        log_.push_back(name_ + (p ? ".willMoveTo" : ".willMoveToNone"));
    }
    void didMoveToParentViewController(ui::ViewController* p) override
    {
        log_.push_back(name_ + (p ? ".didMoveTo" : ".didMoveToNone"));
    }

private:
    std::string name_;
    Log& log_;
};

} // namespace

TEST(ViewControllerLifecycle, LoadAppearLayoutAndChildContainmentHappenInOrder)
{
    Log log;
    auto window = std::make_shared<ui::Window>(cg::Rect(0, 0, 300, 200));
    auto parent = std::make_shared<LifecycleLogged>("parent", log);
    auto child = std::make_shared<LifecycleLogged>("child", log);
    // Has to come before any call to view(), which would create the view.
    EXPECT_FALSE(parent->isViewLoaded());

    window->setRootViewController(parent);
    EXPECT_EQ(parent->view()->frame(), cg::Rect(0, 0, 300, 200));
    EXPECT_EQ(log, (Log{"parent.didLoad", "parent.willAppear", "parent.didAppear", "parent.willLayout"}));

    log.clear();
    // Sends willMoveTo by itself. The matching didMoveTo is left to the caller, who sends it once
    // the view is in place.
    parent->addChildViewController(child);
    // Asking for the child's view loads it, and adding it to a parent already on screen makes it
    // appear at once. Its layout waits for the next pass.
    parent->view()->addSubview(child->view());
    child->didMoveToParentViewController(parent.get());
    EXPECT_EQ(child->parentViewController(), parent.get());
    EXPECT_EQ(log, (Log{"child.willMoveTo", "child.didLoad", "child.willAppear", "child.didAppear", "child.didMoveTo"}));

    log.clear();
    window->layoutIfNeeded();
    EXPECT_EQ(log, (Log{"parent.willLayout", "child.willLayout"}));

    log.clear();
    // Leaving mirrors joining: here the caller announces the move, and
    // removeFromParentViewController sends the closing didMoveToNone.
    child->willMoveToParentViewController(nullptr);
    child->view()->removeFromSuperview();
    child->removeFromParentViewController();
    EXPECT_TRUE(parent->childViewControllers().empty());
    EXPECT_EQ(log, (Log{"child.willMoveToNone", "child.willDisappear", "child.didDisappear", "child.didMoveToNone"}));

    log.clear();
    window->setRootViewController(nullptr);
    // The child has left the tree by now, so it logs nothing.
    EXPECT_EQ(log, (Log{"parent.willDisappear", "parent.didDisappear"}));
}
