// The MIDI learn panel against a real kernel: rows, selection, learning a control
// change that arrives through the render path, and clearing an assignment.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../plugin/tests/KernelTestSupport.h"
#include "audiounit/RenderEventList.h"
#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "plugin/SVEventNotifier.h"
#include "ui/AUv3CCMapViewController.h"
#include "ui/Window.h"

namespace {

using namespace kernel_test;

// Row numbers in these helpers are table rows, while the learn target and the control change map
// use parameter indices. SetUp leaves the panel already on screen, so a test body can touch rows
// straight away.
class ControlChangeMapView : public ::testing::Test {
protected:
    // The run loop and the notifier are shared by the whole process, so both are reset here and
    // again in TearDown; otherwise work queued by one test could run in the next. With the virtual
    // clock, time passes when a test calls runFor and no test has to wait.
    void SetUp() override {
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().setClock(clock);
        SVEventNotifier::sharedInstance().resetForTesting();
        InstrumentSetup spec;
        spec.parameters = plainParameters(10);
        spec.parameters[5].name = "Cutoff";
        // Leaving out 3 and 7 makes rows and parameters part ways: rows 0 to 7 stand for
        // parameters 0, 1, 2, 4, 5, 6, 8 and 9. Row 4 is therefore parameter 5, the one named
        // "Cutoff".
        spec.blacklist = {3, 7};
        kernel = makeKernel(spec);
        host = std::make_unique<TestHost>(*kernel);
        panel->setPlugin(kernel->getPlugin().get());
        show();
    }

    void TearDown() override {
        // Removing the view ends learn mode, so this comes first, while the kernel and its
        // controller still exist.
        panel->view()->removeFromSuperview();
        SVEventNotifier::sharedInstance().resetForTesting();
        fnd::RunLoop::main().reset();
    }

    void show() {
        window->addSubview(panel->view());
        panel->view()->setFrame(window->bounds());
        window->layoutIfNeeded();
    }

    AUv3CCTableView& table() { return *panel->tableView(); }
    auto& controller() { return *kernel->getProcessor()->getController(); }
    std::string detail(size_t row) { return table().cellForRow(row)->detailTextLabel()->text(); }

    // Takes x in the table's own coordinates and returns a point in the window's, which is what
    // the touch calls expect. The y is the middle of the row, away from its neighbours.
    cg::Point rowPoint(size_t row, double x) {
        const cg::Rect r = table().rectForRow(row);
        return table().convertPointToView({x, r.midY()}, nullptr);
    }
    void tapRow(size_t row) {
        const cg::Point p = rowPoint(row, 40);
        window->touchUp(window->touchDown(p), p);
        window->layoutIfNeeded();
    }
    // Drags 100 points to the left, from x 250 to 150, at one height. Both ends are worked out
    // before the touch begins, so a row that moves under the finger does not shift the end point.
    void swipeRow(size_t row) {
        const cg::Point start = rowPoint(row, 250);
        const cg::Point end = rowPoint(row, 150);
        auto touch = window->touchDown(start);
        window->touchMove(touch, end);
        window->touchUp(touch, end);
        window->layoutIfNeeded();
    }
    // Works only on a row that swipeRow has opened, since it presses that row's confirmation
    // button.
    void tapNoAssign(size_t row) {
        const auto& button = table().cellForRow(row)->deleteConfirmationButton();
        const cg::Point p = button->convertPointToView(button->bounds().center(), nullptr);
        window->touchUp(window->touchDown(p), p);
    }
    // A control change through the kernel's render path, then the notifier's next drain.
    void receiveControlChange(uint8_t cc) {
        au::RenderEventList events;
        // 0xB0 is a control change on the first MIDI channel, with 100 as its value. An offset of
        // 5 frames puts the event inside the 64 frames rendered next.
        events.addMIDI(host->sampleTime + 5, {0xB0, cc, 100});
        host->render(64, &events);
        fnd::RunLoop::main().runFor(0.1);
    }

    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>();
    // Members are destroyed in reverse order, so the window, the panel and the host go before the
    // kernel. Keep it declared ahead of them: the panel is given a raw pointer to the kernel's
    // plugin.
    std::unique_ptr<SorvikAUv3DSPKernel> kernel;
    std::unique_ptr<TestHost> host;
    std::shared_ptr<AUv3CCMapViewController> panel = std::make_shared<AUv3CCMapViewController>();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect(0, 0, 320, 452));
};

TEST_F(ControlChangeMapView, ListsEveryParameterButTheExcludedOnes) {
    EXPECT_EQ(panel->visibleMacroParamterIndices(), (std::vector<uint64_t>{0, 1, 2, 4, 5, 6, 8, 9}));
    ASSERT_EQ(table().numberOfRows(), 8u);
    EXPECT_EQ(table().cellForRow(4)->textLabel()->text(), "Cutoff");
    EXPECT_EQ(detail(4), "No Assign");
    EXPECT_EQ(panel->titleLabel()->text(), "MIDI CC# Assign");
    EXPECT_TRUE(controller().getLearnMode());
}

TEST_F(ControlChangeMapView, TappingARowSelectsItAndTappingAgainDeselects) {
    tapRow(4);
    // The target is the parameter index 5, not the row number 4; -1 means that nothing is
    // selected.
    EXPECT_EQ(controller().getLearnTarget(), 5);
    const auto cell = table().cellForRow(4);
    EXPECT_EQ(cell->backgroundColor(), ui::Color::whiteColor());
    EXPECT_NE(cell->layer()->animationForKey("blink"), nullptr);
    tapRow(4);
    EXPECT_EQ(controller().getLearnTarget(), -1);
    EXPECT_EQ(table().cellForRow(4)->layer()->animationForKey("blink"), nullptr);
}

TEST_F(ControlChangeMapView, LearnsAControlChangeFromTheRenderPathAndReplacesItLater) {
    tapRow(4);
    receiveControlChange(74);
    EXPECT_EQ(controller().controlChangeMap().keyForParameter(5), 74);
    EXPECT_EQ(detail(4), "CC#74");

    // The target stays selected: the next control change takes the place of the first.
    receiveControlChange(21);
    EXPECT_EQ(detail(4), "CC#21");
    // Learning 21 must also release 74, or two control changes would drive the same parameter.
    EXPECT_FALSE(controller().isConvertableFromCcToParameter(74));
}

TEST_F(ControlChangeMapView, NoAssignClearsOnlyTheLowestControlChange) {
    // Writing to the map directly bypasses the panel, hence the reloadData below. The higher
    // number is set first, so showing CC#12 proves that the row picks the lowest key and not the
    // earliest assignment.
    controller().controlChangeMap().set(30, 5);
    controller().controlChangeMap().set(12, 5);
    table().reloadData();
    EXPECT_EQ(detail(4), "CC#12");
    swipeRow(4);
    ASSERT_EQ(table().editingRow(), 4);
    EXPECT_EQ(table().cellForRow(4)->deleteConfirmationButton()->currentTitle(), "No Assign");
    tapNoAssign(4);
    EXPECT_EQ(detail(4), "CC#30");
    EXPECT_EQ(controller().controlChangeMap().parameterForKey(12), ControlChangeMap::kUnassigned);
}

TEST_F(ControlChangeMapView, APitchBendRowCanBeNeitherSelectedNorCleared) {
    controller().controlChangeMap().set(ControlChangeMap::kPitchBendKey, 0);
    table().reloadData();
    EXPECT_EQ(detail(0), "");
    EXPECT_EQ(table().cellForRow(0)->textLabel()->textColor(), ui::Color::lightGrayColor());
    tapRow(0);
    EXPECT_EQ(controller().getLearnTarget(), -1);
    swipeRow(0);
    EXPECT_EQ(table().editingRow(), -1);
}

TEST_F(ControlChangeMapView, ClosingThePanelEndsLearning) {
    tapRow(1);
    panel->view()->removeFromSuperview();
    EXPECT_FALSE(controller().getLearnMode());
    EXPECT_EQ(controller().getLearnTarget(), -1);
    // With learning over, a control change that arrives by the same path as before must leave the
    // map alone.
    receiveControlChange(7);
    EXPECT_FALSE(controller().isConvertableFromCcToParameter(7));
}

} // namespace
