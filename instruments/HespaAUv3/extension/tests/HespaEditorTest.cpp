// The Hespa editor driven headless on the built extension's resources: touches on a
// window, the engine rendered by the test, timers on the run loop's virtual clock.
#include <gtest/gtest.h>

#include <memory>

#include "HespaAUv3ViewController.h"
#include "HespaDescriptor.h"
#include "HespaTooltipProvider.h"
#include "TempDir.h"
#include "audiounit/AudioBufferList.h"
#include "audiounit/ParameterTree.h"
#include "foundation/Bundle.h"
#include "foundation/Clock.h"
#include "foundation/Containers.h"
#include "foundation/RunLoop.h"
#include "plugin/SVEventNotifier.h"
#include "plugin/SorvikAUv3.h"
#include "ui/SMKnobPreference.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVToggleSwitch.h"
#include "ui/SVToggleSwitchLeds.h"
#include "ui/Window.h"

namespace {

class HespaEditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::main().reset();
        clock = std::make_shared<fnd::VirtualClock>();
        fnd::RunLoop::main().setClock(clock);
        SVEventNotifier::sharedInstance().resetForTesting();
        fnd::Containers::setRoot(home.path());
        fnd::Bundle::setMain(HESPA_BUNDLE_DIR);
        SMKnobPreference::sharedInstance().setDefaultKnobMode(1);
        unit = std::make_shared<SorvikAUv3>(
            std::make_shared<const velmar::pelk::ExtensionDescriptor>(hespa_extension::makeDescriptor()));
        ASSERT_TRUE(unit->init({}, nullptr));
        ASSERT_TRUE(unit->allocateRenderResources());
        buffers = std::make_unique<au::OwnedAudioBufferList>(2, 1, 512);
        fnd::RunLoop::main().runUntilIdle();
        editor = std::make_shared<HespaAUv3ViewController>(unit);
        window = std::make_shared<ui::Window>(cg::Rect(0, 0, 768, 468));
        window->setRootViewController(editor);
        window->layoutIfNeeded();
        settle();
    }

    void TearDown() override {
        window.reset();
        editor.reset();
        SVEventNotifier::sharedInstance().resetForTesting();
        fnd::RunLoop::main().reset();
    }

    void render() {
        buffers->reset(512);
        unit->getKernel()->setBuffers(buffers->list());
        au::AudioTimeStamp stamp;
        stamp.mSampleTime = sampleTime;
        stamp.mFlags = au::kAudioTimeStampSampleTimeValid;
        unit->getKernel()->processWithEvents(&stamp, 512, nullptr,
                                             [](au::AUEventSampleTime, uint8_t, int64_t, const uint8_t*) {
                                                 return au::OSStatus(0);
                                             });
        sampleTime += 512;
    }
    void settle() {
        render();
        fnd::RunLoop::main().runFor(0.2);
    }

    std::shared_ptr<ui::View> control(int index) { return editor->layout()->uiControls.at(size_t(index)); }
    cg::Point centreOf(const ui::View& view) { return view.convertPointToView(view.bounds().center(), nullptr); }

    TempDir home;
    std::shared_ptr<fnd::VirtualClock> clock;
    std::shared_ptr<SorvikAUv3> unit;
    std::unique_ptr<au::OwnedAudioBufferList> buffers;
    std::shared_ptr<HespaAUv3ViewController> editor;
    std::shared_ptr<ui::Window> window;
    double sampleTime = 0;
};

TEST_F(HespaEditorFixture, BuildsBothPagesWithControlsAtTheirFramesAndTags) {
    const auto* layout = editor->layout();
    ASSERT_EQ(layout->pages.size(), 2u);
    ASSERT_GE(layout->uiControls.size(), 39u);
    for (int page = 0; page < 2; ++page) {
        for (const auto& row : HespaAUv3ViewController::pageRecords(page)) {
            const auto& view = layout->uiControls[size_t(row.parameter)];
            ASSERT_NE(view, nullptr) << row.parameter;
            EXPECT_EQ(view->tag(), row.parameter);
            if (row.kind == HespaAUv3ViewController::kToggle) {
                EXPECT_EQ(view->frame(), row.frame.insetBy(-6, -6)) << row.parameter;
                EXPECT_EQ(view->superview(), layout->pages[size_t(page)].get());
            } else if (row.kind == HespaAUv3ViewController::kToggleWithLed) {
                // The container stays outside the view tree; its switch is on the page.
                auto& leds = dynamic_cast<SVToggleSwitchLeds&>(*view);
                EXPECT_EQ(view->superview(), nullptr);
                EXPECT_EQ(leds.button()->superview(), layout->pages[0].get());
                EXPECT_EQ(leds.button()->frame(), row.frame);
            } else {
                EXPECT_EQ(view->frame(), row.frame) << row.parameter;
                EXPECT_EQ(view->superview(), layout->pages[size_t(page)].get());
                EXPECT_NE(dynamic_cast<SVOptSliderButton*>(view.get()), nullptr);
            }
        }
    }
    // The patch parameters have no control.
    for (int index : {21, 27, 33})
        EXPECT_EQ(layout->uiControls[size_t(index)], nullptr);
    EXPECT_EQ(dynamic_cast<SVOptSliderButton&>(*control(0)).imageName(), "Hespa_Small_Knob");
    EXPECT_EQ(dynamic_cast<SVOptSliderButton&>(*control(11)).imageName(), "Hespa_Large_Knob");
    EXPECT_EQ(dynamic_cast<SVOptSliderButton&>(*control(2)).imageName(), "Hespa_Scale_Knob");
    EXPECT_NE(editor->leadKeyboard(), nullptr);
    EXPECT_FALSE(layout->pages[0]->isHidden());
    EXPECT_TRUE(layout->pages[1]->isHidden());

    // The tab button alternates the pages and their LEDs.
    const cg::Point tab = centreOf(*layout->tabButton);
    window->touchUp(window->touchDown(tab), tab);
    EXPECT_EQ(layout->currentPageNumber, 1u);
    EXPECT_TRUE(layout->pages[0]->isHidden());
    EXPECT_FALSE(layout->pages[1]->isHidden());
    EXPECT_TRUE(layout->tabLeds[1]->isHighlighted());
    window->touchUp(window->touchDown(tab), tab);
    EXPECT_EQ(layout->currentPageNumber, 0u);
}

TEST_F(HespaEditorFixture, ControlsWriteTheirMacroParameterAndFollowNotifications) {
    const auto knob = std::dynamic_pointer_cast<SVOptSliderButton>(control(12));
    ASSERT_NE(knob, nullptr);
    const float before = editor->getMacroParameter(12);
    const cg::Point p = centreOf(*knob);
    const double t = clock->now();
    window->touchUp(window->touchDown(p, t), {p.x + 30, p.y}, t + 0.05);
    settle();
    EXPECT_NE(editor->getMacroParameter(12), before);
    EXPECT_NEAR(editor->getMacroParameter(12), knob->value(), 1e-6f);

    // Touching the LEGATO switch writes its parameter and lights its LED.
    auto& legato = dynamic_cast<SVToggleSwitchLeds&>(*control(7));
    const float legatoBefore = editor->getMacroParameter(7);
    const cg::Point q = centreOf(*legato.button());
    window->touchUp(window->touchDown(q), q);
    settle();
    EXPECT_NE(editor->getMacroParameter(7), legatoBefore);
    EXPECT_FLOAT_EQ(legato.value(), editor->getMacroParameter(7));

    // A parameter change from outside moves its control.
    auto parameter = unit->parameterTree()->parameterWithAddress(16);
    ASSERT_NE(parameter, nullptr);
    parameter->setValue(parameter->minValue() + 0.75f * (parameter->maxValue() - parameter->minValue()));
    settle();
    EXPECT_NEAR(dynamic_cast<VIControl&>(*control(16)).value(), 0.75f, 0.01f);
}

TEST_F(HespaEditorFixture, TooltipsComeFromTheHespaProvider) {
    auto parameter = unit->parameterTree()->parameterWithAddress(22);
    ASSERT_NE(parameter, nullptr);
    parameter->setValue(parameter->minValue() + 0.25f * (parameter->maxValue() - parameter->minValue()));
    settle();
    // The parameter keeps the nearest of its steps; the text is the provider's for that value.
    HespaTooltipProvider provider;
    provider.setParameter(22, editor->getMacroParameter(22));
    const std::string expected = provider.getTooltip(22);
    EXPECT_EQ(editor->getTooltipText(22), expected);
    EXPECT_EQ(expected.substr(0, 3), "-2.");
    // A touched knob shows that text in the tooltip.
    const auto knob = control(22);
    const cg::Point tab = centreOf(*editor->layout()->tabButton);
    window->touchUp(window->touchDown(tab), tab);
    const cg::Point p = centreOf(*knob);
    auto touch = window->touchDown(p, clock->now());
    fnd::RunLoop::main().runFor(0.2);
    const auto view = editor->tooltip() ? editor->tooltip()->currentView() : nullptr;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->valueStr(), expected);
    window->touchUp(touch, p, clock->now());
}

TEST_F(HespaEditorFixture, ADragOnThePatchPageRoutesMg1ThroughTheKernel) {
    const auto* layout = editor->layout();
    const cg::Point tab = centreOf(*layout->tabButton);
    window->touchUp(window->touchDown(tab), tab);
    ASSERT_EQ(layout->currentPageNumber, 1u);
    const auto& page = layout->pages[1];
    const cg::Point from = page->convertPointToView(HespaPatchPanel::calcJackRect(10).center(), nullptr);
    const cg::Point to = page->convertPointToView(HespaPatchPanel::calcJackRect(3).center(), nullptr);
    const double t = clock->now();
    auto touch = window->touchDown(from, t);
    window->touchMove(touch, to, t + 0.05);
    window->touchUp(touch, to, t + 0.1);
    settle();
    EXPECT_NEAR(editor->getMacroParameter(21), 0.4f, 1e-6f);
    ASSERT_NE(editor->patchPanel(), nullptr);
    ASSERT_EQ(editor->patchPanel()->connections.size(), 1u);
    EXPECT_EQ(editor->patchPanel()->connections[0], std::make_pair(10, 3));
    // The timer keeps the cable layers drawn while the page shows.
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_FALSE(editor->patchPanel()->dirtyBackgroundLayer);
}

} // namespace
