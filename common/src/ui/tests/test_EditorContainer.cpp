// The principal view controller and the editor container: the audio unit they make,
// the scale and position of the editor for a host's view, and the learn button.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../../plugin/tests/KernelTestSupport.h"
#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "plugin/SVEventNotifier.h"
#include "ui/AUv3CCMapViewController.h"
#include "ui/SorvikAUv3SynthViewController.h"
#include "ui/SorvikAUv3ViewController.h"
#include "ui/Window.h"

namespace {

using namespace kernel_test;

// SetUp makes the audio unit through the principal controller but loads no view. Tests that need
// the editor on screen call host() first.
class EditorContainer : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().setClock(std::make_shared<fnd::VirtualClock>());
        SVEventNotifier::sharedInstance().resetForTesting();
        InstrumentSetup spec;
        spec.parameters = plainParameters(4);
        auto descriptor = makeDescriptor(spec);
        // A bare view controller stands in for the instrument's editor, since these tests look at
        // where the editor is placed and not at its content. It is returned as shared_ptr<void>,
        // which still destroys it as the right type.
        descriptor->createEditor = [](const std::shared_ptr<au::AudioUnit>&) -> std::shared_ptr<void> {
            return std::make_shared<ui::ViewController>();
        };
        sandbox();
        velmar::pelk::registerExtension(*descriptor);
        unit = principal->createAudioUnitWithComponentDescription({}, nullptr);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // unit.
        ASSERT_NE(unit, nullptr);
    }

    void TearDown() override {
        SVEventNotifier::sharedInstance().resetForTesting();
        fnd::RunLoop::main().reset();
    }

    // The principal view filling a host window of w x h points.
    void host(double w, double h) {
        window = std::make_shared<ui::Window>(cg::Rect(0, 0, w, h));
        window->addSubview(principal->view());
        principal->view()->setFrame(window->bounds());
        window->layoutIfNeeded();
    }

    // Valid only once the editor controller exists, for example after host(); before that this
    // would dereference null.
    SorvikAUv3SynthViewController& container() { return *principal->editorVc(); }

    std::shared_ptr<SorvikAUv3ViewController> principal = std::make_shared<SorvikAUv3ViewController>();
    std::shared_ptr<au::AudioUnit> unit;
    std::shared_ptr<ui::Window> window;
};

TEST_F(EditorContainer, ScalesTheEditorToFitTheHostViewCentredOnAnIntegralOrigin) {
    struct Case {
        double width, height;
        double scale, x, y;
    };
    // The content is 802 x 468 and the smaller of the two ratios wins. For 1000 x 1000 that is
    // 1000 / 802, about 1.247, against 2.137 for the height. The editor becomes about 583.5 high,
    // leaving 208.2 above it, rounded to 208. For 1200 x 468 the scale stays 1 and (1200 - 802) /
    // 2 = 199 is left on each side.
    const Case cases[] = {
        {1604, 936, 2.0, 0, 0},
        {1000, 1000, 1000.0 / 802.0, 0, 208},
        {802, 468, 1.0, 0, 0},
        {1200, 468, 1.0, 199, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // A new controller for each size keeps one case's layout out of the next. The fixture's
        // unit is shared by all of them and outlives each controller.
        principal = std::make_shared<SorvikAUv3ViewController>();
        principal->setAudioUnit(unit);
        host(c.width, c.height);
        const auto& glue = principal->glueView();
        ASSERT_NE(glue, nullptr);
        EXPECT_DOUBLE_EQ(glue->transform().a, c.scale);
        EXPECT_DOUBLE_EQ(glue->transform().d, c.scale);
        const cg::Rect f = glue->frame();
        EXPECT_NEAR(f.minX(), c.x, 1e-9);
        EXPECT_NEAR(f.minY(), c.y, 1e-9);
        EXPECT_NEAR(f.width(), 802 * c.scale, 1e-9);
        EXPECT_NEAR(f.height(), 468 * c.scale, 1e-9);
        // Only the glue view carries the scale; the container inside it keeps its unscaled size.
        // The background layer covers the whole host view, margins included.
        EXPECT_EQ(container().view()->frame(), cg::Rect(0, 0, 802, 468));
        EXPECT_EQ(principal->contentBackgroundLayer()->frame(), cg::Rect(0, 0, c.width, c.height));
    }
}

TEST_F(EditorContainer, ConnectsOnTheMainQueueWhenTheAudioUnitComesAfterTheView) {
    auto late = std::make_shared<SorvikAUv3ViewController>();
    late->loadViewIfNeeded();
    late->setAudioUnit(unit);
    // With the view already loaded, connecting is put off to the main queue, so nothing may appear
    // until the run loop turns.
    EXPECT_EQ(late->editorVc(), nullptr);
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_NE(late->editorVc(), nullptr);
    EXPECT_NE(late->editorVc()->editor(), nullptr);
}

TEST_F(EditorContainer, PlacesTheEditorRightOfTheLearnStrip) {
    host(802, 468);
    ASSERT_NE(container().editor(), nullptr);
    // The strip is 34 wide, the 30-point button with 2 points on either side, and 34 + 768 gives
    // the full 802.
    EXPECT_EQ(container().editor()->view()->frame(), cg::Rect(34, 0, 768, 468));
    EXPECT_EQ(container().ccButton()->frame(), cg::Rect(2, 2, 30, 30));
    EXPECT_EQ(container().preferredContentSize().width, 802);
}

TEST_F(EditorContainer, TheLearnButtonTogglesTheMapPanel) {
    host(802, 468);
    const auto button = container().ccButton();
    // Worked out once in window coordinates and used for both taps, so the button has to stay
    // where it is while the panel is open.
    const cg::Point centre = button->convertPointToView(button->bounds().center(), nullptr);
    auto tap = [&] {
        window->touchUp(window->touchDown(centre), centre);
        window->layoutIfNeeded();
    };

    tap();
    ASSERT_NE(container().ccList(), nullptr);
    // The panel ends at x 790 and y 460, which leaves 12 points to the right and 8 below, matching
    // the 8 above.
    EXPECT_EQ(container().ccList()->view()->frame(), cg::Rect(470, 8, 320, 452));
    EXPECT_EQ(button->tintColor(), ui::Color::grayColor());
    auto* controller = container().getProcessor()->getController();
    EXPECT_TRUE(controller->getLearnMode());

    tap();
    EXPECT_EQ(container().ccList(), nullptr);
    EXPECT_EQ(button->tintColor(), ui::Color::whiteColor());
    // Closing has to take the panel's view down as well as drop the list, as learn mode ends with
    // the view's removal.
    EXPECT_FALSE(controller->getLearnMode());
}

TEST_F(EditorContainer, ReachesNoEngineOnceTheAudioUnitIsGone) {
    auto container = std::make_shared<SorvikAUv3SynthViewController>(principal->audioUnit());
    EXPECT_NE(container->getPlugin(), nullptr);
    EXPECT_NE(container->getProcessor(), nullptr);
    // The container outlives both the principal and the unit, so it must not keep the audio unit
    // alive itself. Its getters then have to return null instead of a dangling pointer. TearDown
    // uses neither member, so they can stay empty.
    principal.reset();
    unit.reset();
    EXPECT_EQ(container->getKernel(), nullptr);
    EXPECT_EQ(container->getPlugin(), nullptr);
    EXPECT_EQ(container->getProcessor(), nullptr);
}

} // namespace
