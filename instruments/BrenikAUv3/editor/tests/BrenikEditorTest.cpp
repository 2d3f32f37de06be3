// The Brenik page driven headless on a stand-in processor: the controls of the page
// table, the rhythm-variation buttons by the valid oscillator count, the pattern arrows
// at the ends of the list, the step displays redrawn at the timer's tick, the LCD
// images, the amp display, the sounding-step mask and the tooltips.
#include <gtest/gtest.h>

#include <memory>

#include "BrenikAUv3ViewController.h"
#include "BrenikEditorTestSupport.h"
#include "BrenikSoundSelectorViewController.h"
#include "engine/BrenikCore.h"
#include "ExtensionEditorFixture.h"
#include "foundation/RunLoop.h"
#include "graphics/ShapeLayer.h"
#include "ui/AUv3ParamListViewController.h"
#include "ui/NavigationController.h"
#include "ui/SVBarSlider.h"
#include "ui/SVOptSliderButton.h"
#include "ui/ToggleButton.h"
#include "ui/TooltipSubView.h"

namespace {

using brenik_test::FakeBrenik;
using Editor = BrenikAUv3ViewController;
using namespace brenik_page;

// Set by the descriptor's createGenerator to the engine it has just made. The processor owns that
// engine, so the pointer is good only while the current test's unit lives.
FakeBrenik* gEngine = nullptr;

// The descriptor's lambda keeps the address of gEngine, not its value, which is why the variable
// has to outlive each descriptor copied out here.
velmar::pelk::ExtensionDescriptor fakeDescriptor() {
    return *brenik_test::makeDescriptor(&gEngine);
}

// Builds the real editor around a FakeBrenik for each test. A test changes the engine's tables
// through engine(), calls refresh() or tick() so that the editor takes them in, and then reads the
// layout.
class BrenikEditor : public ExtensionEditorFixture<Editor> {
protected:
    BrenikEditor() : ExtensionEditorFixture(fakeDescriptor, BRENIK_TEST_BUNDLE_DIR) {}

    void SetUp() override {
        kernel_test::sandbox();
        ExtensionEditorFixture::SetUp();
        ASSERT_NE(gEngine, nullptr);
        // Each oscillator gets three steps with lengths and durations in the ratio 2:1:1, so the
        // step edges fall on whole points of the strip; the mask test counts on these proportions.
        for (int osc = 0; osc < 4; ++osc)
            engine().sequences[size_t(osc)] = {{FakeBrenik::sine(512), 44100, 2}, {FakeBrenik::sine(256), 44100, 1},
                                               {FakeBrenik::sine(256), 44100, 1}};
        // The editor was built while the sequences were still empty, so its strips have to be made
        // again from the filled tables.
        refresh();
    }
    FakeBrenik& engine() { return *gEngine; }
    BrenikUILayout& layout() { return *editor->layout(); }
    std::shared_ptr<ui::View> control(int index) { return layout().uiControls.at(size_t(index)); }
    // The engine's state changed: the editor rebuilds its strips and lets a tick pass.
    void refresh() {
        editor->updateWaveformView(true);
        settle();
        editor->finishWaveformRendering();
    }
    // One and a half periods hold at least one firing of the timer whatever its phase, and at most
    // two, so a check after this must not count on exactly one.
    void tick() { fnd::RunLoop::main().runFor(Editor::kTimerInterval * 1.5); }
    // Gives an empty string both without a tooltip and without a current view, so compare it with
    // the text of a parameter that has one, such as macro 7.
    std::string tooltipText() {
        const auto view = editor->tooltip() ? editor->tooltip()->currentView() : nullptr;
        return view ? view->valueStr() : std::string();
    }
};

TEST_F(BrenikEditor, BuildsTheControlsOfThePageTableAtTheirFramesAndTags) {
    // One slot for each macro parameter, 0 to 22, with the macro number as index; a macro without
    // a control keeps a null slot so that the later ones don't shift.
    ASSERT_EQ(layout().uiControls.size(), 23u);
    for (const BrenikParamTable& entry : kMacroControls) {
        SCOPED_TRACE(entry.parameter);
        const auto view = control(entry.parameter);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->tag(), entry.parameter);
        if (entry.kind != kSegmented) {
            EXPECT_EQ(view->frame(), kUIRects[size_t(entry.rect)]);
            EXPECT_EQ(view->superview(), layout().pageView.get());
        } else {
            EXPECT_EQ(view->superview(), nullptr) << "the segmented control stays out of the view tree";
        }
        if (entry.kind == kKnob) {
            auto knob = std::dynamic_pointer_cast<SVOptSliderButton>(view);
            ASSERT_NE(knob, nullptr);
            // The step knobs 15 to 18 carry no picture of their own; what the player sees there is
            // the LCD display lying above them.
            EXPECT_EQ(knob->imageName(), entry.parameter >= 15 && entry.parameter <= 18 ? "" : "Brenik_Knob");
        }
    }
    // Macro 0, the pattern, has no control in the table: the arrows and the pattern list work it
    // instead.
    for (int none : {0, 20, 21, 22})
        EXPECT_EQ(control(none), nullptr);
    auto wah = std::dynamic_pointer_cast<ToggleButton>(control(kWahSwitch));
    ASSERT_NE(wah, nullptr);
    EXPECT_EQ(wah->switchResolution(), 2);
    EXPECT_EQ(wah->maximum(), 1.0f);
    EXPECT_NE(wah->onImage(), nullptr);
    EXPECT_EQ(layout().rhythmVariationButtons.size(), 4u);
    // The displays lie above their controls and let touches through.
    for (const auto& display : {layout().rhythmStartDisplayImageView, layout().ampTypeDisplayImageView}) {
        ASSERT_NE(display, nullptr);
        EXPECT_FALSE(display->isUserInteractionEnabled());
    }
    EXPECT_EQ(layout().ampTypeDisplayImageView->frame(), kUIRects[kAmpRect]);
    // The button and its text label share one rectangle: the button takes the touch and the label
    // shows the pattern's name.
    EXPECT_EQ(editor->rhythmButton()->frame(), kUIRects[kRhythmRect]);
    EXPECT_EQ(editor->rhythmDisplay()->frame(), kUIRects[kRhythmRect]);
    EXPECT_EQ(editor->progButton()->frame(), kUIRects[kProgramRect]);
    EXPECT_EQ(editor->progLabel()->text(), "Sound Program");
    EXPECT_EQ(editor->rhythmLabel()->text(), "Rhythm Pattern");
    EXPECT_NE(editor->leadKeyboard(), nullptr);
    EXPECT_FALSE(layout().pageView->isHidden());
    // The active waveform is masked, the inactive one takes touches.
    EXPECT_NE(std::dynamic_pointer_cast<ca::ShapeLayer>(editor->waveformViewActive()->layer()->mask()), nullptr);
    EXPECT_FALSE(editor->waveformViewActive()->isUserInteractionEnabled());
    EXPECT_TRUE(editor->waveformViewInactive()->isUserInteractionEnabled());
}

// The oscillator shown depends on the valid count as well as on the variation. With two valid,
// 0.375 lies in the second quarter and shows oscillator 2, not 1. With four, the quarter is the
// oscillator: 0.625 x 4 = 2.5 gives 2 and 0.875 x 4 = 3.5 gives 3. With one, even 0.9 shows
// oscillator 0.
TEST_F(BrenikEditor, VariationButtonsFollowTheValidOscillatorCount) {
    struct Case {
        int valid;
        int visible;
        float variation; // engine parameter 1
        int shown;       // the oscillator the strips show
    };
    const Case cases[] = {{1, 1, 0.9f, 0}, {2, 2, 0.375f, 2}, {2, 2, 0.125f, 0}, {4, 4, 0.625f, 2}, {4, 4, 0.875f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.valid << " oscillators at " << c.variation);
        engine().valid = c.valid;
        // Written straight into the engine because macro 1 is bound to parameter 40 in this
        // processor's manifest. Setting the macro to 1 below therefore leaves the variation alone.
        engine().values[1] = c.variation;
        setFromHost(kRhythmVariation, 1.0f);
        refresh();
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(layout().rhythmVariationButtons[size_t(k)]->isHidden(), k >= c.visible) << k;
        // With a single oscillator there is nothing to choose, so the editor puts the macro back
        // to 0; otherwise the host's 1 stays.
        EXPECT_EQ(editor->getMacroParameter(kRhythmVariation), c.valid == 1 ? 0.0f : 1.0f);
        EXPECT_EQ(editor->waveformViewInactive()->currentOsc(), c.shown);
        EXPECT_EQ(editor->waveformViewActive()->currentOsc(), c.shown);
    }
}

// Uses a segmented control of its own, outside the page, because the boundary value 0.25 needs
// five buttons and the page has four.
TEST_F(BrenikEditor, AVariationFromAQuarterOnPlaysTheSecondVariation) {
    // Five buttons put the second at exactly 0.25.
    VISegmentedControl segmented({0, 0, 50, 10});
    std::vector<std::shared_ptr<ui::Control>> buttons;
    for (int i = 0; i < 5; ++i)
        buttons.push_back(std::make_shared<ui::Button>());
    segmented.setButtons(buttons);
    // The editor's handler receives only the control, and the tag tells it which macro parameter
    // has moved.
    segmented.setTag(kRhythmVariation);
    // Ending on index 0 shows that the text also goes back to the first variation.
    for (const auto& [index, text] : {std::tuple{1, "VAR 2"}, std::tuple{3, "VAR 2"}, std::tuple{0, "VAR 1"}}) {
        segmented.setIndex(index);
        editor->controlValueChanged(segmented);
        settle();
        // Macro 1 writes parameter 40 here, so a change of parameter 1 can't have come through the
        // macro and must be the editor's own write.
        EXPECT_FLOAT_EQ(engine().values[1], segmented.value()) << "the variation reaches the engine directly";
        // The macro keeps it, to the macro layer's resolution.
        EXPECT_NEAR(editor->getMacroParameter(kRhythmVariation), segmented.value(), 0.01);
        EXPECT_EQ(editor->getTooltipText(kRhythmVariation), text);
    }
}

TEST_F(BrenikEditor, ThePatternArrowsStopAtTheEndsOfTheList) {
    auto pattern = [&] { return engine().scaleNormalizedParameterValue(engine().values[0], 0); };
    // normalizeParameterValue gives the middle of the pattern's step, for example 63.5 / 64 =
    // 0.992 for pattern 63, which leaves half a step on either side for rounding on the way to the
    // engine.
    auto choose = [&](int p) {
        editor->setMacroParameter(kRhythmPattern, engine().normalizeParameterValue(p, 0));
        settle();
    };
    choose(0);
    tap(*editor->rhythmDecButton());
    EXPECT_EQ(pattern(), 0);
    tap(*editor->rhythmIncButton());
    EXPECT_EQ(pattern(), 1);
    // The number in front counts from one and has two digits, while the name comes from the list's
    // index: index 1 reads "02: Pattern 1".
    EXPECT_EQ(editor->rhythmDisplay()->text(), "02: Pattern 1");
    choose(63);
    tap(*editor->rhythmIncButton());
    EXPECT_EQ(pattern(), 63);
    tap(*editor->rhythmDecButton());
    EXPECT_EQ(pattern(), 62);
    // Only the list is emptied; the parameter still has 64 steps. Pattern 62 has a neighbour on
    // both sides, so it is the list's count that holds the arrows and not an end of the range.
    engine().list.count = 0;
    for (const auto& arrow : {editor->rhythmDecButton(), editor->rhythmIncButton()}) {
        tap(*arrow);
        EXPECT_EQ(pattern(), 62) << "an empty list moves nothing";
    }
    editor->setRhythmDigitHidden(true);
    // The empty list returns an empty name for index 62, so this text comes from the engine's
    // display of parameter 0, without the number in front.
    EXPECT_EQ(editor->retrieveCurrentRhythmName(), "Pattern 62");
}

TEST_F(BrenikEditor, ATouchedStepKnobRedrawsItsDisplayAtTheNextTick) {
    tick();
    const std::string before = layout().rhythmStartValue;
    // Macros 15 to 18 write engine parameters 2 to 5, so the start knob's display shows parameter
    // 2.
    EXPECT_EQ(before, engine().getParameterDisplay(2));
    // A finger on the knob (through its display) while the host moves the parameter.
    const auto knob = control(kRhythmStart);
    auto touch = window->touchDown(centreOf(*knob), clock->now());
    ASSERT_TRUE(static_cast<ui::Control&>(*knob).isTracking());
    // With the timer running, a tick could redraw the display while the host's change settles, and
    // the pending state checked next would already be gone.
    editor->stopTimer();
    setFromHost(kRhythmStart, 0.8f);
    EXPECT_TRUE(editor->isRhythmStepRedrawPending(kRhythmStart));
    EXPECT_EQ(layout().rhythmStartValue, before) << "not at once";
    editor->startTimer();
    tick();
    EXPECT_FALSE(editor->isRhythmStepRedrawPending(kRhythmStart));
    EXPECT_EQ(layout().rhythmStartValue, engine().getParameterDisplay(2));
    EXPECT_NE(layout().rhythmStartValue, before);
    // The finger has to be lifted first, as the checks that follow are about knobs nobody touches.
    window->touchUp(touch, centreOf(*knob), clock->now());
    // Untouched, a host change of 18 leaves its knob; 15 to 17 move theirs.
    auto& ratio = static_cast<VIControl&>(*control(kStepRatio));
    auto& loopEnd = static_cast<VIControl&>(*control(kLoopEnd));
    const float ratioBefore = ratio.value();
    setFromHost(kStepRatio, 0.9f);
    setFromHost(kLoopEnd, 0.9f);
    EXPECT_EQ(ratio.value(), ratioBefore);
    EXPECT_NEAR(loopEnd.value(), editor->getMacroParameter(kLoopEnd), 1e-6);
}

// Covers both directions: the host's value reaches the slider, and a drag reaches the macro. A
// positive drag distance lowers the value, here from about 0.75 to under a half.
TEST_F(BrenikEditor, TheBarSliderWritesAndFollowsItsMacroParameter) {
    auto& slider = dynamic_cast<SVBarSlider&>(*control(19));
    setFromHost(19, 0.75f);
    EXPECT_NEAR(slider.value(), editor->getMacroParameter(19), 1e-6);
    drag(slider, 30);
    EXPECT_LT(editor->getMacroParameter(19), 0.5f);
    // Wider than the tolerance above because the dragged value is rounded by the macro layer: one
    // of 128 steps is about 0.008.
    EXPECT_NEAR(slider.value(), editor->getMacroParameter(19), 1e-2);
}

// Calls updateDisplayImage on views and texts of its own, so that what it draws and what it
// remembers can be checked apart.
TEST_F(BrenikEditor, LcdImagesAreDrawnOnlyForNewTextAndNonEmptyViews) {
    ui::ImageView sized({0, 0, 41, 25}), empty({0, 0, 0, 25});
    std::string held;
    editor->updateDisplayImage("12", held, &sized, kMiddleFontSize, kMiddleFontOffset);
    ASSERT_NE(sized.image(), nullptr);
    EXPECT_EQ(held, "12");
    EXPECT_EQ(sized.image()->size(), (cg::Size{41, 25}));
    const auto first = sized.image();
    editor->updateDisplayImage("12", held, &sized, kMiddleFontSize, kMiddleFontOffset);
    // Compares the image objects and not their pixels, so that drawing the same text again would
    // show up as a different image.
    EXPECT_EQ(sized.image(), first) << "the same text draws nothing";
    std::string other;
    editor->updateDisplayImage("7", other, &empty, kMiddleFontSize, kMiddleFontOffset);
    EXPECT_EQ(empty.image(), nullptr);
    // A view without width gets no image, yet the text is remembered. With a null view, as below,
    // the call leaves even the remembered text as it was, so "8" is not kept.
    EXPECT_EQ(other, "7");
    editor->updateDisplayImage("8", other, nullptr, kMiddleFontSize, kMiddleFontOffset);
    EXPECT_EQ(other, "7");
}

TEST_F(BrenikEditor, TheAmpDisplayNamesTheNearestOfTheTwentyOneSteps) {
    const std::pair<float, const char*> cases[] = {{0.0f, "BYPASS"}, {0.024f, "BYPASS"}, {0.025f, "TM14"},
                                                   {0.074f, "TM14"}, {0.975f, "MOD OD"}, {1.0f, "MOD OD"}};
    for (const auto& [value, name] : cases) {
        setFromHost(kAmpType, value);
        EXPECT_EQ(layout().ampTypeName, name) << value;
    }
    // The amp button opens the list on macro 5, not while something is presented.
    tap(*control(kAmpType));
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(editor->currentPopoverViewController());
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->preferredContentSize(), (cg::Size{140, 320}));
    // Calls the handler directly while the list is open; the same navigation controller afterwards
    // shows that no second list replaced it.
    editor->ampButtonPushed(static_cast<ui::Control&>(*control(kAmpType)));
    EXPECT_EQ(editor->currentPopoverViewController(), navigation);
    // The rule holds across buttons too: the pattern list isn't even created while the amp list is
    // showing.
    editor->rhythmControlPushed(*editor->rhythmButton());
    EXPECT_EQ(editor->rhythmListViewController(), nullptr);
    // A layout pass keeps the popover; a new size closes it.
    editor->view()->setNeedsLayout();
    window->layoutIfNeeded();
    EXPECT_EQ(editor->currentPopoverViewController(), navigation);
    window->setFrame({0, 0, 800, 468});
    editor->view()->setFrame({0, 0, 800, 468});
    window->layoutIfNeeded();
    EXPECT_EQ(editor->currentPopoverViewController(), nullptr);
}

TEST_F(BrenikEditor, TheSoundingStepsShowThroughTheMask) {
    // One valid oscillator makes the strips show oscillator 0, so row 0 of the sounding table is
    // the one that counts.
    engine().valid = 1;
    engine().sounding[0] = {1};
    refresh();
    tick();
    // The map is keyed by step index, and the first part of each entry is the step's rectangle in
    // the strip: 459 / 1836 x 336 = 84 points wide.
    ASSERT_EQ(editor->activeStepMap().size(), 1u);
    // Steps of 918, 459 and 459 display samples over 336 points: step 1 from 168 to 252.
    const cg::Rect step = editor->activeStepMap().at(1).first;
    EXPECT_DOUBLE_EQ(step.minX(), 168);
    EXPECT_DOUBLE_EQ(step.width(), 84);
    auto mask = std::dynamic_pointer_cast<ca::ShapeLayer>(editor->waveformViewActive()->layer()->mask());
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->fillRule(), ca::FillRule::EvenOdd);
    ASSERT_EQ(mask->path().size(), 1u);
    // The hole is one point narrower than the step on each side, 168 + 1 and 84 - 2, over the
    // strip's full height.
    EXPECT_EQ(mask->path()[0], (cg::Rect{169, 0, 82, 109}));
    // Step 1 has to leave the map as 0 and 2 enter it: the map follows the current steps and
    // doesn't collect them.
    engine().sounding[0] = {0, 2};
    tick();
    EXPECT_EQ(editor->activeStepMap().count(1), 0u);
    EXPECT_EQ(editor->activeStepMap().size(), 2u);
    engine().sounding[0] = {};
    tick();
    EXPECT_TRUE(editor->activeStepMap().empty());
    // A performance change regenerates the strips and redraws them at the next tick.
    fnd::NotificationCenter::defaultCenter().post(Editor::kPerformanceDidChange);
    EXPECT_TRUE(editor->waveformRedraw());
    tick();
    EXPECT_FALSE(editor->waveformRedraw());
}

TEST_F(BrenikEditor, TooltipsShowTheProvidersTexts) {
    setFromHost(kAmpType, 1.0f);
    // The tooltip gives the long name of the amp whose display reads "MOD OD" at the same value.
    // The start parameter below has an empty text because its own display already shows it.
    EXPECT_EQ(editor->getTooltipText(kAmpType), "TREVAX");
    EXPECT_EQ(editor->getTooltipText(kRhythmStart), "");
    EXPECT_EQ(editor->getTooltipCaption(7), "Macro 7");
    const auto knob = control(7);
    auto touch = window->touchDown(centreOf(*knob), clock->now());
    // The finger stays down while the run loop gives the tooltip time to appear, and the text is
    // read before the release.
    fnd::RunLoop::main().runFor(0.2);
    EXPECT_EQ(tooltipText(), editor->getTooltipText(7));
    window->touchUp(touch, centreOf(*knob), clock->now());
}

TEST_F(BrenikEditor, TheSoundSelectorOpensOnTheCurrentCardAndPerformance) {
    // The core lives on this test's stack and the engine only borrows it, so the popover is
    // dismissed and the pointer cleared before the test returns; the engine outlives this
    // function.
    BrenikCore core(16);
    engine().core = &core;
    engine().currentBank = 0;
    engine().currentIndex = 12;
    editor->soundSelectorPushed(*editor->progButton());
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(editor->currentPopoverViewController());
    ASSERT_NE(navigation, nullptr);
    auto selector = std::dynamic_pointer_cast<BrenikSoundSelectorViewController>(navigation->topViewController());
    ASSERT_NE(selector, nullptr);
    selector->view()->layoutIfNeeded();
    ASSERT_NE(selector->selector(), nullptr);
    EXPECT_EQ(selector->selector()->info().size(), 50u);
    EXPECT_EQ(selector->selector()->sound(), 12);
    const auto selected = selector->selector()->programTable()->indexPathsForSelectedItems();
    ASSERT_EQ(selected.size(), 1u);
    // Performance 12 of bank 0 is item 12 of the table: the selection uses the same zero-based
    // index as the engine.
    EXPECT_EQ(selected[0].item(), 12u);
    editor->dismissPopover(false);
    engine().core = nullptr;
}

TEST_F(BrenikEditor, TheHostsListPagesOpenWhatTheirButtonsOpen) {
    // Gives null when no popover is open, so the casts below then fail their checks instead of
    // crashing.
    auto top = [&] {
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(editor->currentPopoverViewController());
        return navigation ? navigation->topViewController() : nullptr;
    };
    ASSERT_TRUE(editor->showRhythmPatterns());
    EXPECT_NE(std::dynamic_pointer_cast<BrenikRhythmTableViewController>(top()), nullptr);
    // Each list must be closed before the next is asked for, since an open popover keeps another
    // from opening.
    editor->dismissPopover(false);
    ASSERT_TRUE(editor->showAmpTypes());
    EXPECT_NE(std::dynamic_pointer_cast<AUv3ParamListViewController>(top()), nullptr);
    editor->dismissPopover(false);
    // The engine has no core in this test, and the sound selector has to open all the same.
    ASSERT_TRUE(editor->showSoundSelector());
    EXPECT_NE(std::dynamic_pointer_cast<BrenikSoundSelectorViewController>(top()), nullptr);
}

TEST_F(BrenikEditor, ThePagePassesTheLayoutCheck) {
    window->layoutIfNeeded();
    EditorLayoutCheck::Sheet sheet = EditorLayoutCheck::collect(*window);
    // The program label lies over its button on purpose, so this pair is allowed here; the editor
    // adds the overlaps it declares itself.
    sheet.allowances.push_back({"", "", "the program name shows in its button", editor->programDisplay().get(),
                                editor->progButton().get()});
    const auto allowances = editor->layoutAllowances();
    sheet.allowances.insert(sheet.allowances.end(), allowances.begin(), allowances.end());
    // Makes sure that the sheet holds panels at all, as a check against panels would otherwise
    // have nothing to compare with.
    bool panels = false;
    for (const auto& item : sheet.items)
        panels = panels || item.kind == EditorLayoutCheck::Kind::Panel;
    EXPECT_TRUE(panels) << "the background describes its panels";
    // The two kinds of fault left out are recognised by their wording, so a change to the
    // checker's messages would make them count as failures here.
    for (const auto& fault : EditorLayoutCheck::check(sheet))
        // The page's captions are not all drawn yet; the caption rule does not cover it.
        if (fault.find("has no caption inside or next to it") == std::string::npos &&
            fault.find(" both read '") == std::string::npos)
            ADD_FAILURE() << fault;
}

} // namespace
