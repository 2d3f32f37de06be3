/*
 * Drives tab bar and navigation containers through a Window with synthetic touches and checks
 * selection, view parenting, frames and the order of appearance callbacks. The pages of a test
 * write to one shared log, so events from two pages can be compared as a single ordered list. Each
 * test resets the main run loop first, because that loop is shared by the whole process. The last
 * test also installs a virtual clock and steps it with runFor, which carries an animated push from
 * its start past its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/Window.h"

namespace {

class Page : public ui::ViewController {
public:
    // The title comes from name_ because name has already been moved from by the time the body
    // runs.
    Page(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) { setTitle(name_); }
    void viewDidAppear(bool) override { log_.push_back(name_ + " appeared"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + " disappeared"); }

private:
    std::string name_;
    // Held by reference, so the vector must outlive the pages; the tests declare it before them
    // for that reason.
    std::vector<std::string>& log_;
};

class TabLog : public ui::TabBarControllerDelegate {
public:
    // The answer to each should-select question; while it is false a tap on a tab leaves the
    // selection alone.
    bool allow = true;
    std::vector<std::string> picked;
    bool tabBarControllerShouldSelectViewController(ui::TabBarController&, ui::ViewController&) override { return allow; }
    void tabBarControllerDidSelectViewController(ui::TabBarController&, ui::ViewController& vc) override
    {
        picked.push_back(vc.title());
    }
};

// The lift needs the touch object that touchDown returned, and it happens at the same point so
// that it counts as inside the button pressed.
void tap(ui::Window& window, cg::Point p)
{
    auto t = window.touchDown(p);
    window.touchUp(t, p);
}

// Uses bounds rather than frame because the conversion starts from the view's own coordinates. The
// null target gives window coordinates, which touchDown expects.
cg::Point centre(const ui::View& v) { return v.convertPointToView(v.bounds().center(), nullptr); }

} // namespace

TEST(Containers, TabsSwitchByTapAndByCodeAndOnlyTheSelectedPageIsShown)
{
    fnd::RunLoop::main().reset();
    std::vector<std::string> log;
    auto factory = std::make_shared<Page>("Factory", log);
    auto user = std::make_shared<Page>("User", log);
    auto tabs = std::make_shared<ui::TabBarController>();
    TabLog delegate;
    tabs->setDelegate(&delegate);
    tabs->setViewControllers({factory, user});
    auto window = std::make_shared<ui::Window>(cg::Rect(0, 0, 320, 400));
    window->setRootViewController(tabs);

    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(tabs->tabBar()->items()[1]->title(), "User");
    EXPECT_EQ(factory->view()->frame(), cg::Rect(0, 0, 320, 400 - ui::TabBar::kHeight));
    // Taken in window coordinates and used for both taps below, so the refused tap and the
    // accepted one differ only in the delegate's answer.
    const cg::Point userTab = tabs->tabBar()->convertPointToView(tabs->tabBar()->rectForItemAtIndex(1).center(), nullptr);

    delegate.allow = false;
    tap(*window, userTab);
    EXPECT_EQ(tabs->selectedIndex(), 0u);

    delegate.allow = true;
    // Drops what was logged during setup, so the list compared below holds just the events of this
    // one switch.
    log.clear();
    tap(*window, userTab);
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_EQ(tabs->tabBar()->selectedItem(), user->tabBarItem().get());
    EXPECT_EQ(delegate.picked, (std::vector<std::string>{"User"}));
    // The old page is told first, then the new one.
    EXPECT_EQ(log, (std::vector<std::string>{"Factory disappeared", "User appeared"}));
    // A page that loses the selection has its view taken out of the hierarchy, not merely hidden.
    EXPECT_EQ(factory->view()->superview(), nullptr);

    tabs->setSelectedIndex(0); // code: the delegate is not told
    tabs->setSelectedIndex(7); // out of range: ignored
    // Index 7 is past the two pages and is not clamped to 1: the selection stays at the 0 set by
    // the call before.
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(delegate.picked.size(), 1u);
}

TEST(Containers, NavigationPushesAndPopsAndBarButtonsFire)
{
    fnd::RunLoop::main().reset();
    std::vector<std::string> log;
    auto root = std::make_shared<Page>("Programs", log);
    auto entry = std::make_shared<Page>("Name", log);
    auto nav = std::make_shared<ui::NavigationController>(root);
    auto window = std::make_shared<ui::Window>(cg::Rect(0, 0, 320, 400));
    window->setRootViewController(nav);

    int saves = 0;
    // The handlers add 1 and 10, so the total tells which button fired: 1 means Save alone, 10
    // Import alone, 11 both.
    root->navigationItem().setRightBarButtonItems(
        {ui::BarButtonItem::itemWithTitle("Save", ui::BarButtonItemStyle::Plain, [&](ui::BarButtonItem&) { ++saves; }),
         ui::BarButtonItem::itemWithTitle("Import", ui::BarButtonItemStyle::Plain, [&](ui::BarButtonItem&) { saves += 10; })});
    root->navigationItem().setBackBarButtonItem(ui::BarButtonItem::itemWithTitle("", ui::BarButtonItemStyle::Plain));
    // The button frames compared and tapped below come from this layout pass.
    window->layoutIfNeeded();
    auto bar = nav->navigationBar();
    auto save = bar->buttonForItem(root->navigationItem().rightBarButtonItems()[0].get());
    auto import = bar->buttonForItem(root->navigationItem().rightBarButtonItems()[1].get());
    ASSERT_TRUE(save && import);
    EXPECT_GT(save->frame().minX(), import->frame().maxX()); // the first item is outermost
    tap(*window, centre(*save));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(root->view()->frame(), cg::Rect(0, ui::NavigationBar::kHeight, 320, 400 - ui::NavigationBar::kHeight));

    log.clear();
    int cancels = 0;
    // The handler captures entry by reference. A copied shared_ptr would make entry own an item
    // whose handler owns entry, and neither would ever be freed.
    entry->navigationItem().setLeftBarButtonItem(
        ui::BarButtonItem::itemWithSystemItem(ui::BarButtonSystemItem::Cancel, [&](ui::BarButtonItem&) {
            ++cancels;
            entry->navigationController()->popViewControllerAnimated(true);
        }));
    // No delegate is set here to supply an animator, so even this animated push has sent its
    // appearance events by the time the call returns.
    nav->pushViewController(entry, true);
    nav->pushViewController(entry, true); // already there: refused
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(entry->navigationController(), nav.get());
    // A single pair of entries also shows that the refused second push sent no events.
    EXPECT_EQ(log, (std::vector<std::string>{"Programs disappeared", "Name appeared"}));
    window->layoutIfNeeded();
    EXPECT_EQ(bar->backButton(), nullptr); // a left item replaces the back button
    // Items of a page that is no longer on top have no button in the bar, and the lookup returns
    // null for them.
    EXPECT_EQ(bar->buttonForItem(root->navigationItem().rightBarButtonItems()[0].get()), nullptr);

    // The pop runs inside the button's own action, so the stack is already back to the root when
    // tap returns.
    tap(*window, centre(*bar->buttonForItem(entry->navigationItem().leftBarButtonItem().get())));
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(nav->topViewController(), root);
    // Popping clears the parent link, and the same page can then be pushed again below.
    EXPECT_EQ(entry->parentViewController(), nullptr);

    // Without a left item the back button shows the title the item below gives it, and pops.
    entry->navigationItem().setLeftBarButtonItem(nullptr);
    nav->pushViewController(entry, false);
    window->layoutIfNeeded();
    ASSERT_TRUE(bar->backButton());
    EXPECT_EQ(bar->backButton()->titleForState(ui::ControlState::Normal), "\u2039");
    tap(*window, centre(*bar->backButton()));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr); // the root stays
}

namespace {

// Slides the new view in from the right over `seconds`, recording what it was asked.
class SlideAnimator : public ui::ViewControllerAnimatedTransitioning {
public:
    // In seconds. The test runs the loop for 0.6, which is just past the end of the slide.
    double transitionDuration(ui::ViewControllerContextTransitioning&) const override { return 0.5; }
    void animateTransition(ui::ViewControllerContextTransitioning& context) override
    {
        const auto& to = context.toViewController().view();
        // Read before the view is moved. In a 320-point-wide container the view starts at x = 320
        // and slides to x = 0.
        const cg::Rect frame = context.finalFrameForViewController(context.toViewController());
        context.containerView().addSubview(to);
        // The start position is set outside the animation block so that it applies at once; only
        // the way back to the final frame is animated.
        to->setFrame(frame.offsetBy(frame.width(), 0));
        // The context's completion block goes along as the animation's completion, since this is
        // how the navigation controller learns that the slide is over.
        ui::View::animateWithDuration(transitionDuration(context), [&] { to->setFrame(frame); },
                                      context.completionBlock());
    }
};

class AnimatingDelegate : public ui::NavigationControllerDelegate {
public:
    // One entry for each animator request, such as "A push B", so its size also counts how often
    // the delegate was asked.
    std::vector<std::string> asked;
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForOperation(
        ui::NavigationController&, ui::NavigationControllerOperation operation, ui::ViewController& from,
        ui::ViewController& to) override
    {
        // Any operation but a push is logged as "other".
        asked.push_back(from.title() + (operation == ui::NavigationControllerOperation::Push ? " push " : " other ") +
                        to.title());
        return std::make_shared<SlideAnimator>();
    }
};

} // namespace

TEST(Containers, NavigationRunsTheDelegatesAnimatorForAnAnimatedPush)
{
    fnd::RunLoop::main().reset();
    fnd::RunLoop::main().setClock(std::make_shared<fnd::VirtualClock>());
    std::vector<std::string> log;
    auto root = std::make_shared<Page>("A", log);
    auto nav = std::make_shared<ui::NavigationController>(root);
    auto delegate = std::make_shared<AnimatingDelegate>();
    nav->setDelegate(delegate);
    auto window = std::make_shared<ui::Window>(cg::Rect(0, 0, 320, 400));
    window->setRootViewController(nav);
    window->layoutIfNeeded();

    auto b = std::make_shared<Page>("B", log);
    nav->pushViewController(b, true);
    EXPECT_EQ(delegate->asked, std::vector<std::string>{"A push B"});
    ASSERT_TRUE(nav->isTransitioning());
    // Both views stay until the animation ends; the bar already shows the new top.
    EXPECT_EQ(root->view()->superview(), nav->view().get());
    // The frame already reads as the final one although no time has passed, because the animated
    // property takes its end value at once.
    EXPECT_EQ(b->view()->frame(), cg::Rect(0, ui::NavigationBar::kHeight, 320, 400 - ui::NavigationBar::kHeight));
    EXPECT_EQ(nav->navigationBar()->topItem(), &b->navigationItem());
    // 0.6 seconds covers the 0.5 of the slide, so the completion has run and the outgoing view has
    // been removed.
    fnd::RunLoop::main().runFor(0.6);
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(root->view()->superview(), nullptr);

    // A push without animation takes the default; a pop during a transition ends it first.
    auto c = std::make_shared<Page>("C", log);
    nav->pushViewController(c, false);
    EXPECT_EQ(delegate->asked.size(), 1u);
    EXPECT_FALSE(nav->isTransitioning());
    // Takes C off again so that the same page can be pushed a second time, now with the animator.
    nav->popViewControllerAnimated(false);
    nav->pushViewController(c, true);
    ASSERT_TRUE(nav->isTransitioning());
    // Called while C is still sliding in. The running transition is finished first, then C leaves,
    // and no new transition is left running even though animation was asked for.
    nav->popViewControllerAnimated(true);
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(b->view()->superview(), nav->view().get());
    EXPECT_EQ(c->view()->superview(), nullptr);
    // The late completion of the ended transition changes nothing.
    fnd::RunLoop::main().runFor(0.6);
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(b->view()->superview(), nav->view().get());
    // The main loop outlives this test, so it is reset once more after being given a clock of its
    // own.
    fnd::RunLoop::main().reset();
}
