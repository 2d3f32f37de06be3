// The Hespa editor driven headless on the built extension's resources: touches on a
// window, the engine rendered by the test, timers on the run loop's virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "ExtensionEditorFixture.h"
#include "HespaAUv3/HespaVst.h"
#include "HespaAUv3ViewController.h"
#include "HespaDescriptor.h"
#include "HespaTooltipProvider.h"
#include "audiounit/ParameterTree.h"
#include "foundation/RunLoop.h"
#include "plugin/CSR4Synth.h"
#include "ui/NavigationController.h"
#include "ui/SMKnobPreference.h"
#include "ui/SVChooseScaleViewController.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVToggleSwitch.h"
#include "ui/SVToggleSwitchLeds.h"

namespace {

// Each test plays a finger or the host against a headless editor, then reads back what reached the
// parameters, the views and the engine. A touch or host write comes first, the run loop's clock
// then advances, and the result is read through the editor, its layout or the synth. Order matters
// because all steps of a test share one editor: a page has to show before its controls are
// touched, and the loop has to run before timer-driven state is read.
class HespaEditorFixture : public ExtensionEditorFixture<HespaAUv3ViewController> {
protected:
    HespaEditorFixture() : ExtensionEditorFixture(hespa_extension::makeDescriptor, HESPA_BUNDLE_DIR, UIKnobModeLinear) {}

    // at() throws past the end, but a parameter without a control, such as 21, gives a null
    // pointer, so the result can be dereferenced only where a control exists.
    std::shared_ptr<ui::View> control(int index) { return editor->layout()->uiControls.at(size_t(index)); }
    // A push shows whichever page is hidden, so a second push leads back to page 0.
    void pushTab() {
        const cg::Point tab = centreOf(*editor->layout()->tabButton);
        window->touchUp(window->touchDown(tab), tab);
    }
};

TEST_F(HespaEditorFixture, BuildsBothPagesWithControlsAtTheirFramesAndTags) {
    const auto* layout = editor->layout();
    ASSERT_EQ(layout->pages.size(), 2u);
    // Has to be fatal: the lookups below use the unchecked operator[].
    ASSERT_GE(layout->uiControls.size(), 39u);
    for (int page = 0; page < 2; ++page) {
        for (const auto& row : HespaAUv3ViewController::pageRecords(page)) {
            const auto& view = layout->uiControls[size_t(row.parameter)];
            ASSERT_NE(view, nullptr) << row.parameter;
            EXPECT_EQ(view->tag(), row.parameter);
            if (row.kind == HespaAUv3ViewController::kToggle) {
                // A negative inset grows the rectangle: a record of 20 by 20 at (10, 10) expects a
                // switch of 32 by 32 at (4, 4), around the same centre.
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
    // The release lies 30 points to the right of the press with no move in between, so the knob
    // has to take its change from the up event.
    window->touchUp(window->touchDown(p, t), {p.x + 30, p.y}, t + 0.05);
    settle();
    EXPECT_NE(editor->getMacroParameter(12), before);
    EXPECT_NEAR(editor->getMacroParameter(12), knob->value(), 1e-6f);

    // Touching the LEGATO switch writes its parameter and lights its LED.
    auto& legato = dynamic_cast<SVToggleSwitchLeds&>(*control(7));
    const float legatoBefore = editor->getMacroParameter(7);
    // The touch aims at the inner switch, because the container is in no view tree and has no
    // place in the window.
    const cg::Point q = centreOf(*legato.button());
    window->touchUp(window->touchDown(q), q);
    settle();
    EXPECT_NE(editor->getMacroParameter(7), legatoBefore);
    EXPECT_FLOAT_EQ(legato.value(), editor->getMacroParameter(7));

    // A parameter change from outside moves its control.
    auto parameter = unit->parameterTree()->parameterWithAddress(16);
    ASSERT_NE(parameter, nullptr);
    // The tree's parameter keeps its own range while the control runs from 0 to 1: with a range of
    // 0 to 10, this writes 7.5 and the control has to show 0.75.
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
    // Editor and provider could agree on a wrong text, so the start of the string is pinned too.
    EXPECT_EQ(expected.substr(0, 3), "-2.");
    // A touched knob shows that text in the tooltip.
    const auto knob = control(22);
    const cg::Point tab = centreOf(*editor->layout()->tabButton);
    window->touchUp(window->touchDown(tab), tab);
    const cg::Point p = centreOf(*knob);
    // The finger stays down for 0.2 s of virtual time while the tooltip is read, and lifts only
    // after the checks.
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
    // Jack rectangles are in the page's coordinates; a null target converts them to the window's,
    // which touches use.
    const cg::Point from = page->convertPointToView(HespaPatchPanel::calcJackRect(10).center(), nullptr);
    const cg::Point to = page->convertPointToView(HespaPatchPanel::calcJackRect(3).center(), nullptr);
    const double t = clock->now();
    auto touch = window->touchDown(from, t);
    window->touchMove(touch, to, t + 0.05);
    window->touchUp(touch, to, t + 0.1);
    settle();
    // The one route is checked in both its forms, 0.4 in parameter 21 and the pair (10, 3) in the
    // panel. The cable test below writes the same 0.4 from the host to get it.
    EXPECT_NEAR(editor->getMacroParameter(21), 0.4f, 1e-6f);
    ASSERT_NE(editor->patchPanel(), nullptr);
    ASSERT_EQ(editor->patchPanel()->connections.size(), 1u);
    EXPECT_EQ(editor->patchPanel()->connections[0], std::make_pair(10, 3));
    // The timer keeps the cable layers drawn while the page shows.
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_FALSE(editor->patchPanel()->dirtyBackgroundLayer);
}

TEST_F(HespaEditorFixture, MgLedsFollowTheToneGeneratorOnTheTimerWhilePageOneShows) {
    using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::hespa::HespaVst>;
    auto* synth = dynamic_cast<Synth*>(editor->getProcessor()->getGenerator());
    ASSERT_NE(synth, nullptr);
    const auto& instrument = synth->getInstrument();
    // Both MGs square waves at different rates, so each LED blinks on its own.
    setFromHost(23, 0.75f);
    setFromHost(29, 0.75f);
    setFromHost(24, 0.55f);
    setFromHost(30, 0.7f);
    pushTab();
    ASSERT_EQ(editor->layout()->currentPageNumber, 1u);
    const auto& mg1 = *editor->layout()->mg1LED;
    const auto& mg2 = *editor->layout()->mg2LED;
    int lit1 = 0, lit2 = 0, ticks = 0;
    // Runs until each LED has been seen both lit and dark. At 5 ticks with lit1 = 2 and lit2 = 5
    // it goes on, as MG 2 was never dark; one dark tick makes that 5 of 6 and ends it. If an LED
    // never changes, the cap of 400 ends the loop and the checks after it fail.
    for (; ticks < 400 && !(lit1 > 0 && lit1 < ticks && lit2 > 0 && lit2 < ticks); ++ticks) {
        render();
        // One timer tick reads the levels the engine left.
        fnd::RunLoop::main().runFor(HespaAUv3ViewController::kTimerInterval);
        // Nothing renders between the tick and this line, so the engine's level can't have moved
        // and must agree with the LED; exactly 0.5 counts as lit.
        ASSERT_EQ(mg1.isHighlighted(), instrument.GetMg1LedStatus() >= 0.5f) << ticks;
        ASSERT_EQ(mg2.isHighlighted(), instrument.GetMg2LedStatus() >= 0.5f) << ticks;
        lit1 += mg1.isHighlighted();
        lit2 += mg2.isHighlighted();
    }
    EXPECT_GT(lit1, 0);
    EXPECT_LT(lit1, ticks);
    EXPECT_GT(lit2, 0);
    EXPECT_LT(lit2, ticks);

    // On page 0 the LEDs are left as they were.
    pushTab();
    const bool before = mg1.isHighlighted();
    // Renders without running the timer until MG 1's level lies on the other side of 0.5 from the
    // LED. Without that difference, a timer that still updated the LED on page 0 would go
    // unnoticed.
    for (int i = 0; i < 400 && (instrument.GetMg1LedStatus() >= 0.5f) == before; ++i)
        render();
    ASSERT_NE(instrument.GetMg1LedStatus() >= 0.5f, before);
    fnd::RunLoop::main().runFor(0.2);
    EXPECT_EQ(mg1.isHighlighted(), before);
}

TEST_F(HespaEditorFixture, ASizeChangeMakesTheCablesSwingAndComeToRest) {
    setFromHost(21, 0.4f); // MG 1 to destination 3
    pushTab();
    auto* panel = editor->patchPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->backgroundLayer->cables().size(), 1u);
    // Each timer tick may ask for a redraw; the display pass then draws the cables.
    auto tick = [&] {
        // The tick comes first because it may mark the layer for display, without which
        // displayIfNeeded draws nothing. The cable is looked up anew each time, since a rebuild
        // puts another object in its place.
        fnd::RunLoop::main().runFor(HespaAUv3ViewController::kTimerInterval);
        panel->backgroundLayer->baseLayer()->displayIfNeeded();
        return panel->backgroundLayer->cables().at(0);
    };
    // Lets any swing from the first layout die out: 40 ticks are more than the 30 allowed for a
    // swing below.
    for (int i = 0; i < 40; ++i)
        tick();
    const auto resting = tick();
    EXPECT_FALSE(resting->needToDraw);

    // A layout pass at the same size leaves the cable as it is.
    editor->view()->setNeedsLayout();
    window->layoutIfNeeded();
    EXPECT_EQ(tick(), resting);
    EXPECT_FALSE(resting->needToDraw);

    // A new size rebuilds the cable, which swings about its resting curve for at most a second.
    window->setFrame({0, 0, 800, 468});
    // Laying out before the next tick catches the new cable at the start of its swing.
    window->layoutIfNeeded();
    const auto swinging = panel->backgroundLayer->cables().at(0);
    ASSERT_NE(swinging, resting);
    EXPECT_TRUE(swinging->needToDraw);
    EXPECT_GE(swinging->ringingCounter, 0);
    EXPECT_LT(swinging->ringingCounter, 30);
    const double start = clock->now();
    double furthest = 0.0, restedAfter = -1.0;
    // restedAfter stays at -1 until the cable stops asking to be drawn, so one still swinging
    // after 30 ticks fails the 0.5 s lower bound. furthest keeps the largest vertical distance
    // between the moving control point and its resting place.
    for (int i = 0; i < 30 && restedAfter < 0; ++i) {
        tick();
        furthest = std::max(furthest, double(std::fabs(swinging->moveCtrlY - swinging->ctrlY)));
        if (!swinging->needToDraw)
            restedAfter = clock->now() - start;
    }
    EXPECT_GT(furthest, 5.0);
    EXPECT_GT(restedAfter, 0.5);
    // Rest is noticed only at a tick, so two intervals are allowed on top of the full second.
    EXPECT_LE(restedAfter, 1.0 + 2 * HespaAUv3ViewController::kTimerInterval);
    // At rest the curve hangs from its resting control point again.
    EXPECT_EQ(swinging->currentControlPoint(), (cg::Point{swinging->ctrlX, swinging->ctrlY}));
}

TEST_F(HespaEditorFixture, TheScaleChooserOpensAboveItsButtonAndLeavesTheKeyboardPlayable) {
    ASSERT_NE(editor->scaleButton(), nullptr);
    ASSERT_NE(editor->leadKeyboard(), nullptr);
    EXPECT_EQ(editor->chordKeyboard(), nullptr);
    const cg::Point button = centreOf(*editor->scaleButton());
    window->touchUp(window->touchDown(button), button);
    fnd::RunLoop::main().runUntilIdle();
    const auto popover = editor->currentPopoverViewController();
    ASSERT_NE(popover, nullptr);
    const auto& presentation = popover->popoverPresentation();
    EXPECT_EQ(presentation.permittedArrowDirections, ui::PopoverArrowDirection::Down);
    EXPECT_EQ(presentation.arrowDirection, ui::PopoverArrowDirection::Down);
    // y grows downwards, so the whole popover has to end above the button's top edge.
    EXPECT_LE(popover->view()->frame().maxY(), editor->scaleButton()->frame().minY());
    ASSERT_EQ(presentation.passthroughViews.size(), 1u);
    EXPECT_EQ(presentation.passthroughViews[0].lock(), editor->leadKeyboard());
    // The panel has no chord mode: the chooser offers none.
    auto* navigation = dynamic_cast<ui::NavigationController*>(popover.get());
    ASSERT_NE(navigation, nullptr);
    auto* chooser = dynamic_cast<SVChooseScaleViewController*>(navigation->topViewController().get());
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(chooser->polyphonic());

    // The keyboard plays while the chooser is open.
    const auto& keyboard = *editor->leadKeyboard();
    const cg::Point key =
        keyboard.convertPointToView({keyboard.bounds().midX(), keyboard.bounds().maxY() - 10}, nullptr);
    auto touch = window->touchDown(key);
    int held = 0;
    // The sum is the number of notes held. Exactly 1 while the finger is down shows that the touch
    // reached the keyboard past the open popover.
    for (int n : editor->stackNotes())
        held += n;
    EXPECT_EQ(held, 1);
    window->touchUp(touch, key);
    EXPECT_EQ(editor->currentPopoverViewController(), popover);

    // A touch on the panel closes it and moves nothing.
    const auto knob = control(12);
    const float value = editor->getMacroParameter(12);
    const cg::Point p = centreOf(*knob);
    // The same drag changes parameter 12 in the controls test above; here it may only dismiss the
    // popover, so the value is compared exactly.
    window->touchUp(window->touchDown(p), {p.x + 30, p.y});
    settle();
    EXPECT_EQ(editor->currentPopoverViewController(), nullptr);
    EXPECT_EQ(editor->presentedViewController(), nullptr);
    EXPECT_EQ(editor->getMacroParameter(12), value);
}

} // namespace
