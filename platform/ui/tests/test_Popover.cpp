#include <gtest/gtest.h>

#include <memory>

#include "foundation/RunLoop.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

using cg::Rect;
using ui::PopoverArrowDirection;

namespace {

// Counts the touches that reach it.
class Counter : public ui::View {
public:
    using ui::View::View;
    void touchesBegan(const ui::TouchSet&, const ui::Event*) override { ++touches; }
    int touches = 0;
};

class PopoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::main().reset();
        window = std::make_shared<ui::Window>(Rect(0, 0, 768, 468));
        window->setRootViewController(root);
        keyboard = std::make_shared<Counter>(Rect(80, 380, 660, 88));
        button = std::make_shared<Counter>(Rect(20, 380, 50, 20));
        panel = std::make_shared<Counter>(Rect(0, 0, 768, 370));
        for (const auto& v : {panel, keyboard, button})
            root->view()->addSubview(v);
        chooser->setPreferredContentSize({300, 200});
        content = std::make_shared<Counter>(Rect(0, 0, 300, 200));
        chooser->view()->addSubview(content);
    }
    void TearDown() override { fnd::RunLoop::main().reset(); }

    void present(PopoverArrowDirection arrows) {
        chooser->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
        auto& popover = chooser->popoverPresentation();
        popover.sourceView = button;
        popover.sourceRect = button->bounds();
        popover.permittedArrowDirections = arrows;
        popover.passthroughViews = {keyboard};
        root->presentViewController(chooser, false);
    }
    void tap(cg::Point p) { window->touchUp(window->touchDown(p), p); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::ViewController> chooser = std::make_shared<ui::ViewController>();
    std::shared_ptr<Counter> keyboard, button, panel, content;
};

} // namespace

TEST_F(PopoverTest, ArrowDirectionsPlaceThePopoverOnTheirSideOfTheSource) {
    struct Case {
        PopoverArrowDirection permitted;
        PopoverArrowDirection taken;
        Rect frame;
    };
    // The button lies at the bottom left: there is no room below it, so "any" goes above.
    // Frames are kept inside the window.
    const Case cases[] = {
        {PopoverArrowDirection::Down, PopoverArrowDirection::Down, {0, 167, 300, 200}},
        {PopoverArrowDirection::Any, PopoverArrowDirection::Down, {0, 167, 300, 200}},
        {PopoverArrowDirection::Left, PopoverArrowDirection::Left, {83, 268, 300, 200}},
        // No room below: the permitted side's alignment, centred across the window.
        {PopoverArrowDirection::Up, PopoverArrowDirection::Up, {0, 134, 300, 200}},
    };
    for (const auto& c : cases) {
        present(c.permitted);
        EXPECT_EQ(chooser->popoverPresentation().arrowDirection, c.taken) << int(c.permitted);
        EXPECT_EQ(chooser->view()->frame(), c.frame) << int(c.permitted);
        root->dismissViewController(false);
    }
}

TEST_F(PopoverTest, OnlyPassThroughViewsTakeTouchesOutsideThePopover) {
    present(PopoverArrowDirection::Down);
    ASSERT_EQ(root->presentedViewController(), chooser);

    // Inside the popover and on the pass-through keyboard, touches arrive and it stays.
    tap(chooser->view()->convertPointToView({150, 100}, nullptr));
    tap({400, 420});
    EXPECT_EQ(content->touches, 1);
    EXPECT_EQ(keyboard->touches, 1);
    EXPECT_EQ(root->presentedViewController(), chooser);

    // Anywhere else the touch closes the popover and goes no further.
    tap({700, 100});
    EXPECT_EQ(panel->touches, 0);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(chooser->view()->superview(), nullptr);

    // With the popover gone, the panel takes touches again.
    tap({700, 100});
    EXPECT_EQ(panel->touches, 1);
}
