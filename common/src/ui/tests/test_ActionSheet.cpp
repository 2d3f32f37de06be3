// The action sheet: rows for titled actions only, red destructive rows, the title section
// only with a title or message, and dismissal by the cancel button alone.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/RunLoop.h"
#include "ui/SVActionSheet.h"
#include "ui/Window.h"

namespace {

TEST(ActionSheetRows, RowsSeparatorsAndDismissal) {
    auto presenter = std::make_shared<ui::ViewController>();
    auto window = std::make_shared<ui::Window>(cg::Rect(0, 0, 400, 600));
    window->setRootViewController(presenter);
    window->layoutIfNeeded();
    // The counter is shared by several actions, so a count of 1 later shows that a single closure
    // ran.
    int ran = 0;
    auto sheet = std::make_shared<SVActionSheet>(std::nullopt, std::nullopt);
    auto remove = std::make_shared<SVAlertAction>("Delete", nullptr, [&] { ++ran; });
    remove->setDestructive(true);
    sheet->addWithAction(std::make_shared<SVAlertAction>("Rename", nullptr, [&] { ++ran; }));
    // An action with no title at all gets no row, so the four actions give three rows and Delete
    // ends up at index 2.
    sheet->addWithAction(std::make_shared<SVAlertAction>(std::nullopt, nullptr, [&] { ++ran; }));
    sheet->addWithAction(std::make_shared<SVAlertAction>("", nullptr, nullptr));
    sheet->addWithAction(remove);
    sheet->showIn(*presenter);
    // Pending run-loop work is finished and the layout done before the sheet is examined.
    fnd::RunLoop::main().runUntilIdle();
    window->layoutIfNeeded();
    EXPECT_EQ(presenter->presentedViewController(), sheet);
    EXPECT_EQ(sheet->titleLabel(), nullptr);
    // ASSERT stops the test here, because the next lines index into the rows.
    ASSERT_EQ(sheet->rowButtons().size(), 3u);
    EXPECT_EQ(sheet->rowButtons()[2]->titleColorForState(ui::ControlState::Normal).red(), 1.0);
    // The event is sent straight to the button, so no touch position is involved.
    sheet->rowButtons()[0]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(presenter->presentedViewController(), sheet); // an action's closure closes the sheet itself
    sheet->cancelButton()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    // Dismissal gets a second of run-loop time before the presenter is checked.
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

TEST(ActionSheetRows, TitleWithoutMessage) {
    auto presenter = std::make_shared<ui::ViewController>();
    auto window = std::make_shared<ui::Window>(cg::Rect(0, 0, 400, 600));
    window->setRootViewController(presenter);
    auto sheet = std::make_shared<SVActionSheet>("kick.wav", std::nullopt);
    sheet->addWithAction(std::make_shared<SVAlertAction>("Move", nullptr, nullptr));
    sheet->showIn(*presenter);
    window->layoutIfNeeded();
    // Frames are compared below, so the sheet's own view is laid out explicitly first.
    sheet->view()->layoutIfNeeded();
    ASSERT_NE(sheet->titleLabel(), nullptr);
    // The title starts one padding below the top edge, and the first row must begin under it.
    EXPECT_EQ(sheet->titleLabel()->frame().minY(), sheet->configuration().viewPadding);
    EXPECT_GT(sheet->rowButtons()[0]->frame().minY(), sheet->titleLabel()->frame().maxY());
}

} // namespace
