// The Norrow panel driven headless on the built extension's resources: touches on a
// window, the engine rendered by the test, timers on the run loop's virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EditorHostWindow.h"
#include "ExtensionEditorFixture.h"
#include "NorrowAUv3ViewController.h"
#include "NorrowDescriptor.h"
#include "foundation/RunLoop.h"
#include "plugin/CParameter.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "ui/NavigationController.h"
#include "ui/TooltipSubView.h"
#include "ui/TooltipView.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Editor = NorrowAUv3ViewController;

class NorrowEditorFixture : public ExtensionEditorFixture<Editor> {
protected:
    NorrowEditorFixture() : ExtensionEditorFixture(norrow_extension::makeDescriptor, NORROW_BUNDLE_DIR) {}

    // Taps a pad the way a finger does: press, render, release, settle. The waveform rendering is
    // finished last, so a test can read the new part's waveform and render count straight after
    // the call. The pad counts from 0, and .at() throws for one past the last.
    void touchPad(int pad) {
        const cg::Point p = centreOf(*editor->layout().padButtons.at(size_t(pad)));
        auto touch = window->touchDown(p);
        render();
        window->touchUp(touch, p);
        settle();
        editor->finishWaveformRendering();
    }
};

// At the start part 0 is selected, so a part control's tag is its slot number. The knobs are
// stored by their place on the panel, not by slot: pitch, pan and level on top, then start, hold
// and decay, and last the send switch. Slot 7 has no entry in the list because a separate button
// steps the group.
TEST_F(NorrowEditorFixture, ControlsSitAtTheirFramesWithTheirTags) {
    const auto& layout = editor->layout();
    ASSERT_EQ(layout.partControls.size(), 7u);
    ASSERT_EQ(layout.commonControls.size(), 4u);
    struct Place {
        int tag;
        cg::Rect frame;
    };
    const Place parts[] = {{4, {373, 69, 45, 45}},  {6, {451, 69, 45, 45}},  {5, {523, 69, 45, 45}},
                           {1, {373, 142, 45, 45}}, {2, {451, 142, 45, 45}}, {3, {523, 142, 45, 45}},
                           {8, {521, 208, 55, 28}}};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(layout.partControls[i]->tag(), parts[i].tag) << i;
        EXPECT_EQ(layout.partControls[i]->frame(), parts[i].frame) << i;
    }
    const Place common[] = {{144, {617, 69, 45, 45}}, {147, {685, 69, 45, 45}}, {145, {617, 142, 45, 45}},
                            {146, {685, 142, 45, 45}}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(layout.commonControls[i]->tag(), common[i].tag) << i;
        EXPECT_EQ(layout.commonControls[i]->frame(), common[i].frame) << i;
    }
    EXPECT_EQ(layout.effectLED->frame(), (cg::Rect{569, 205, 24, 24}));
    EXPECT_EQ(layout.groupButton->frame(), (cg::Rect{372, 208, 55, 28}));
    ASSERT_EQ(layout.padButtons.size(), 16u);
    EXPECT_EQ(layout.padButtons[0]->frame(), (cg::Rect{24, 19, 80, 80}));
    // Eight pads to a row: pad 15 is column 7 of the second row, at x = 92 * 7 + 24 = 668 and y =
    // 107.
    EXPECT_EQ(layout.padButtons[15]->frame(), (cg::Rect{92 * 7 + 24, 88 + 19, 80, 80}));
    // The two spacings agree at pad 4, where either gives 443, and part at pad 5: 93 * 5 + 71
    // would be 536, while the LED sits at 535.
    EXPECT_EQ(layout.padLEDs[4]->frame().minX(), 93 * 4 + 71);
    EXPECT_EQ(layout.padLEDs[5]->frame().minX(), 92 * 5 + 75);
    EXPECT_EQ(editor->waveformView()->frame(), (cg::Rect{62, 121, 266, 42}));
    EXPECT_EQ(editor->envelopeView()->frame(), editor->waveformView()->frame());
    EXPECT_EQ(editor->programDisplay()->frame(), (cg::Rect{64, 90, 148, 24}));
    EXPECT_EQ(editor->sampleButton()->frame(), (cg::Rect{239, 194, 53, 30}));
    EXPECT_TRUE(layout.padLEDs[0]->isHighlighted());
}

TEST_F(NorrowEditorFixture, PadPlaysItsNoteAndSelectsThePart) {
    // Earlier messages are dropped, so indexes 0 and 1 are this tap's note-on and note-off. Notes
    // start at 36, so pad 12 sends 48.
    midiOut.clear();
    touchPad(12);
    ASSERT_GE(midiOut.size(), 2u);
    EXPECT_EQ(midiOut[0], (Bytes{0x90, 48, 100}));
    EXPECT_EQ(midiOut[1], (Bytes{0x80, 48, 0}));
    EXPECT_EQ(editor->currentPart(), 12);
    // The panel order of the knobs again, now for part 12: its rows start at 9 * 12 = 108, so the
    // hold knob in place 4 gets tag 110.
    const int slots[] = {4, 6, 5, 1, 2, 3, 8};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(editor->layout().partControls[i]->tag(), 108 + slots[i]) << i;
    EXPECT_EQ(editor->layout().effectLED->tag(), 116);
    EXPECT_TRUE(editor->layout().padLEDs[12]->isHighlighted());
    EXPECT_FALSE(editor->layout().padLEDs[0]->isHighlighted());
    // Common controls keep their tags.
    EXPECT_EQ(editor->layout().commonControls[0]->tag(), 144);
    // The knob shows the new part's value.
    editor->setMacroParameter(108 + 2, 0.25f);
    settle();
    auto* hold = dynamic_cast<SVRotaryKnob*>(editor->layout().partControls[4].get());
    ASSERT_NE(hold, nullptr);
    // The hold is stored in 128 steps, so 0.25 comes back as 32/127, about 0.252; the tolerance
    // covers that difference.
    EXPECT_NEAR(hold->floatValue(), 0.25f, 0.01f);
}

TEST_F(NorrowEditorFixture, GroupButtonCyclesOffAB) {
    touchPad(3);
    const int index = 9 * 3 + 7;
    editor->setMacroParameter(index, 0.0f);
    settle();
    const auto& layout = editor->layout();
    // From Off the presses give A, B and Off, and the fourth shows that the cycle goes round
    // again. The button acts on TouchDown, not on release.
    const int expected[] = {1, 2, 0, 1};
    for (int step : expected) {
        layout.groupButton->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
        settle();
        EXPECT_EQ(CParameter::QuantizeToInt(editor->getMacroParameter(index), 3, 0), step);
        EXPECT_EQ(layout.groupALED->isHighlighted(), step == 1);
        EXPECT_EQ(layout.groupBLED->isHighlighted(), step == 2);
    }
    // Another part's group is untouched.
    EXPECT_EQ(CParameter::QuantizeToInt(editor->getMacroParameter(7), 3, 0), 0);
}

TEST_F(NorrowEditorFixture, WaveformFollowsThePartAndIsCachedByPath) {
    // Each part's sample as the engine holds it: its identifier parameter, 19 per engine part.
    auto* generator = editor->getProcessor()->getGenerator();
    const auto engineSample = [&](int part) { return generator->getIdParameter(19 * part); };
    const uint64_t first = engineSample(0);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(editor->currentSampleHash(), first);
    EXPECT_TRUE(editor->waveformReady());
    EXPECT_NE(editor->waveformNameLabel()->text(), "N/A");
    int renders = editor->renderCount();
    // A pad with another sample renders it once; coming back to part 0 hits the cache.
    int other = -1;
    // Finds the first part with another sample, as several pads may share one; -1 is left when the
    // kit has a single sample, and the assert then stops the test.
    for (int part = 1; part < 16 && other < 0; ++part)
        if (engineSample(part) != first)
            other = part;
    ASSERT_GE(other, 0);
    touchPad(other);
    ASSERT_NE(engineSample(other), 0u);
    EXPECT_EQ(editor->currentSampleHash(), engineSample(other));
    EXPECT_NE(editor->waveformNameLabel()->text(), "N/A");
    EXPECT_EQ(editor->renderCount(), renders + 1);
    EXPECT_GT(editor->currentSampleFrames(), 0u);
    renders = editor->renderCount();
    // Coming back hits the cache: no render, and the image fades in.
    editor->setCurrentPart(0);
    EXPECT_EQ(editor->renderCount(), renders);
    // Looked up before settle(), which runs the clock on and may let the fade end.
    EXPECT_NE(editor->waveformView()->layer()->animationForKey("transition"), nullptr);
    settle();
    EXPECT_TRUE(editor->waveformReady());
    EXPECT_GT(editor->currentSampleFrames(), 0u);
    EXPECT_GT(editor->currentSampleFs(), 0.0f);
    EXPECT_NE(editor->envelopeView()->image(), nullptr);
}

TEST_F(NorrowEditorFixture, ImportScreenFollowsTheCurrentPart) {
    touchPad(2);
    editor->sampleButton()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    settle();
    const auto screen = editor->importViewController();
    ASSERT_NE(screen, nullptr);
    // Part 2 counts from 0: its sample row is 9 * 2 = 18, while the title counts from 1.
    EXPECT_EQ(screen->targetParameterIndex(), 18);
    EXPECT_EQ(screen->navigationItem().title(), "Part 3");
    // With the screen still open, the pad selects part 9 and the screen moves to 9 * 9 = 81.
    editor->layout().padButtons[9]->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    editor->layout().padButtons[9]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    settle();
    EXPECT_EQ(screen->targetParameterIndex(), 81);
    EXPECT_EQ(screen->navigationItem().title(), "Part 10");
}

TEST_F(NorrowEditorFixture, PadsPlayThroughTheOpenImportScreenAndRetargetIt) {
    // The host's space above the editor takes the popover, as on a tablet.
    window = sorvik::testing::showEditorBelowHost(editor, {768, 468}, 600);
    editor->sampleButton()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    settle();
    const auto popover = editor->currentPopoverViewController();
    ASSERT_NE(popover, nullptr);
    midiOut.clear();
    const cg::Point p = centreOf(*editor->layout().padButtons[4]);
    auto touch = window->touchDown(p);
    render();
    ASSERT_FALSE(midiOut.empty());
    EXPECT_EQ(midiOut[0], (Bytes{0x90, 40, 100}));
    window->touchUp(touch, p);
    settle();
    // The same popover object must still be up: the pad touch neither closed it nor put a new one
    // in its place. Index 36 below is the sample row of part 4, 9 * 4, and has nothing to do with
    // note 36.
    EXPECT_EQ(editor->currentPopoverViewController(), popover);
    EXPECT_EQ(editor->importViewController()->targetParameterIndex(), 36);
    EXPECT_EQ(editor->importViewController()->navigationItem().title(), "Part 5");
}

TEST_F(NorrowEditorFixture, TheFactorySampleBrowserFollowsATargetChange) {
    auto screen = std::make_shared<SVSampleImportTabViewController>();
    screen->setPlugin(kernel().getPlugin().get());
    screen->setMode(2);
    screen->setPreferredContentSize({300, 400});
    editor->presentViewController(std::make_shared<ui::NavigationController>(screen), false);
    settle();
    screen->segmentValueChanged(SVSampleImportTabViewController::kFactory);
    window->layoutIfNeeded();
    auto* browser = dynamic_cast<TolvarFactorySampleBrowserViewController*>(screen->currentViewController().get());
    ASSERT_NE(browser, nullptr);
    ASSERT_GE(browser->sections().size(), 2u);
    // Part 1 and part 2 get samples of different sections.
    browser->sampleDidsSelect(0, 0);
    settle();
    // Index 9 is the second part's sample row, so the next pick goes there and leaves the first
    // part's sample alone.
    screen->setTargetParameterIndex(9);
    browser->sampleDidsSelect(1, 0);
    settle();
    const auto selected = [&] { return browser->tableView()->indexPathForSelectedRow(); };
    screen->setTargetParameterIndex(0);
    EXPECT_EQ(selected(), ui::IndexPath::forRow(0, 0));
    screen->setTargetParameterIndex(9);
    // forRow takes the row first and the section second, the reverse of sampleDidsSelect: the pick
    // (1, 0) is row 0 of section 1.
    EXPECT_EQ(selected(), ui::IndexPath::forRow(0, 1));
    EXPECT_EQ(browser->targetParameterIndex(), 9);
}

TEST_F(NorrowEditorFixture, ParameterUpdatesReachOnlyTheCurrentPartsControls) {
    auto* hold = dynamic_cast<SVRotaryKnob*>(editor->layout().partControls[4].get());
    ASSERT_NE(hold, nullptr);
    // Both holds start at 0, so that the later 0.8 is a real change for either part.
    editor->setMacroParameter(2, 0.0f);
    editor->setMacroParameter(9 * 5 + 2, 0.0f);
    settle();
    // Kept for comparison: the same image later means that nothing was redrawn, a different one
    // that the envelope was drawn again.
    const auto image = editor->envelopeView()->image();
    // Another part's hold changes nothing on screen.
    editor->setMacroParameter(9 * 5 + 2, 0.8f);
    settle();
    EXPECT_NEAR(hold->floatValue(), 0.0f, 0.01f);
    EXPECT_EQ(editor->envelopeView()->image(), image);
    // The current part's hold turns its knob and redraws the envelope.
    editor->setMacroParameter(2, 0.8f);
    settle();
    EXPECT_NEAR(hold->floatValue(), 0.8f, 0.01f);
    EXPECT_NE(editor->envelopeView()->image(), image);
}

TEST_F(NorrowEditorFixture, EffectTypeNamesTheLabelsAndOpensItsPicker) {
    const std::string before = editor->effectTypeLabel()->text();
    // 1.0 picks the last effect type and 0.0 the first, Bypass. The label check needs the initial
    // program to use a type other than the last one.
    editor->setMacroParameter(Editor::kFxType, 1.0f);
    settle();
    EXPECT_NE(editor->effectTypeLabel()->text(), before);
    EXPECT_NE(editor->layout().effectEditLabel1->text(), "");
    // The edit knobs' captions follow the type; the bypass type has no edit parameters.
    EXPECT_NE(editor->getTooltipCaption(145), "----");
    editor->setMacroParameter(Editor::kFxType, 0.0f);
    settle();
    EXPECT_EQ(editor->getTooltipCaption(145), "----");
    EXPECT_EQ(editor->getTooltipCaption(146), "----");
    editor->effectTypeButton()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    settle();
    EXPECT_NE(editor->presentedViewController(), nullptr);
}

TEST_F(NorrowEditorFixture, TouchingAKnobShowsItsValueText) {
    editor->setMacroParameter(2, 0.5f);
    settle();
    auto& hold = *editor->layout().partControls[4];
    const cg::Point p = centreOf(hold);
    // The finger stays down while the bubble is read and is lifted at the end.
    auto touch = window->touchDown(p);
    settle();
    ASSERT_NE(editor->tooltip(), nullptr);
    const auto bubble = editor->tooltip()->currentView();
    ASSERT_NE(bubble, nullptr);
    // The hold has 128 steps: 0.5 is stored as 64/127, (64/127)^4 x 5000 ms.
    EXPECT_EQ(bubble->valueStr(), "322.5 ms");
    EXPECT_EQ(bubble->valueStr(), editor->getTooltipText(2));
    window->touchUp(touch, p);
}

TEST_F(NorrowEditorFixture, PlayPositionLineFollowsThePart) {
    const auto& line = editor->addressView();
    // Silent: the line lies left of the clipped view.
    fnd::RunLoop::main().runFor(0.1);
    EXPECT_LT(line->frame().maxX(), 1.0);
    auto touch = window->touchDown(centreOf(*editor->layout().padButtons[0]));
    // Sound is rendered before the run loop turns, as the line needs a playing position to follow.
    render();
    render();
    // The editor's timer moves the line; on a loaded machine it may take more than one pass.
    for (int i = 0; i < 50 && line->frame().minX() < 0.0; ++i)
        fnd::RunLoop::main().runFor(0.1);
    EXPECT_FALSE(line->isHidden());
    EXPECT_GE(line->frame().minX(), 0.0);
    EXPECT_LE(line->frame().minX(), editor->envelopeView()->bounds().maxX());
    EXPECT_EQ(line->frame().height(), editor->envelopeView()->bounds().height());
    window->touchUp(touch, centreOf(*editor->layout().padButtons[0]));
}

TEST_F(NorrowEditorFixture, EveryControlMovesItsMacroParameter) {
    touchPad(5);
    // A copy of the list, so adding the common controls leaves the editor's own layout untouched.
    std::vector<std::shared_ptr<ui::Control>> controls = editor->layout().partControls;
    for (const auto& control : editor->layout().commonControls)
        controls.push_back(control);
    for (const auto& control : controls) {
        const int index = int(control->tag());
        const float before = editor->getMacroParameter(index);
        // Knobs are dragged away from the end they are nearer to; switches are tapped.
        const cg::Point from = centreOf(*control);
        // y grows downward, so -60 drags up and raises the knob, and 60 lowers it. A value of 0.9
        // is dragged down and 0.1 up; pushing a knob that is already at its end further the same
        // way would change nothing. A switch gets 0 and so a plain tap.
        const double travel = dynamic_cast<SVRotaryKnob*>(control.get()) ? (before > 0.5f ? 60 : -60) : 0;
        auto touch = window->touchDown(from);
        window->touchMove(touch, {from.x, from.y + travel / 2});
        window->touchMove(touch, {from.x, from.y + travel});
        window->touchUp(touch, {from.x, from.y + travel});
        settle();
        EXPECT_NE(editor->getMacroParameter(index), before) << "control of " << index;
        // Part 5 starts at 45. A knob still tagged for part 0 would give 1 to 8 and fail; the
        // common controls, 144 to 147, pass anyway.
        EXPECT_GE(index, 9 * 5) << "part controls follow the current part";
    }
}

} // namespace
