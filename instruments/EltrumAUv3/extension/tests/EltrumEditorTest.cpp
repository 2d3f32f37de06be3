// The Eltrum panel driven headless on the built extension's resources: touches on a
// window, the engine rendered by the test, the meter timer and tooltips on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "EltrumAUv3ViewController.h"
#include "ExtensionEditorFixture.h"
#include "plugin/CParameter.h"
#include "plugin/synth/vstxsynth/LaneDrumDescriptor.h"
#include "ui/SVToggleLeds.h"
#include "ui/SVToggleSwitch.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Editor = EltrumAUv3ViewController;

// Builds the descriptor from the same settings that the extension's entry uses.
velmar::pelk::ExtensionDescriptor makeEltrum() {
    return velmar::sorvik::plugin::cadrix::makeLaneDrumDescriptor(velmar::sorvik::plugin::cadrix::kEltrumSettings);
}

// Adds shortcuts to the shared editor fixture: controls are found by macro parameter index, so
// control(8 * lane + offset) reaches a lane's control.
class EltrumEditor : public ExtensionEditorFixture<Editor> {
protected:
    EltrumEditor() : ExtensionEditorFixture(makeEltrum, ELTRUM_BUNDLE_DIR) {}

    EltrumUILayout& layout() { return *editor->layout(); }
    ui::View& control(int index) { return *layout().uiControls.at(size_t(index)); }
    // Valid only for indexes that hold a button, here the wave buttons 0, 8, 16, 24 and the effect
    // button 32, as the cast is unchecked.
    ui::Button& button(int index) { return static_cast<ui::Button&>(control(index)); }
    std::string title(int index) { return button(index).titleForState(ui::ControlState::Normal).value_or(""); }
    velmar::pelk::SampleLibrary& library() {
        return *unit->getKernel()->getPlugin()->getProcessor()->getGenerator()->getSampleLibrary();
    }
    int litBlocks(int lane) { return editor->levelMeters().at(size_t(lane))->meter()->litBlocks(); }
};

// Pins the panel's geometry, and that each control's tag equals its macro parameter index, which
// the tests and the editor's callbacks rely on.
TEST_F(EltrumEditor, ControlsSitAtTheirFramesWithTheirTags) {
    struct Place {
        int index;
        cg::Rect frame;
    };
    const Place places[] = {{0, {67, 132, 110, 26}},   {24, {604, 284, 110, 26}},  {8 + 2, {318, 134, 41, 41}},
                            {16 + 3, {605, 165, 41, 41}}, {24 + 5, {661, 316, 41, 41}}, {6, {118, 245, 48, 29}},
                            {16 + 7, {603, 246, 48, 29}}, {33, {354, 26, 41, 41}},      {34, {427, 26, 41, 41}},
                            {35, {501, 15, 65, 65}},      {32, {204, 38, 118, 34}}};
    for (const Place& p : places) {
        EXPECT_EQ(control(p.index).tag(), p.index);
        EXPECT_EQ(control(p.index).frame(), p.frame) << p.index;
    }
    // The envelope-mode control is a composite, so its face button and its LEDs are checked one by
    // one.
    auto* leds = dynamic_cast<SVToggleLeds*>(&control(8 + 4));
    ASSERT_NE(leds, nullptr);
    EXPECT_EQ(leds->button()->frame(), (cg::Rect{68, 366, 48, 29}));
    ASSERT_EQ(leds->leds().size(), 2u);
    EXPECT_EQ(leds->leds()[1]->frame(), (cg::Rect{115, 377, 22, 18}));
    // The level fader is compared by its centre only, here (427.5, 261.5), and not by its frame.
    EXPECT_EQ(control(16 + 1).frame().center(), (cg::Point{346 + 81.5, 241 + 20.5}));
    ASSERT_EQ(layout().padButtons.size(), 4u);
    EXPECT_EQ(layout().padView->frame(), (cg::Rect{210, 365, 350, 75}));
    // Pad frames are relative to the pad view, so the last pad ends at 346 of the view's 350
    // points.
    EXPECT_EQ(layout().padButtons[3]->frame(), (cg::Rect{271, 0, 75, 75}));
    const cg::Rect meters[] = {{275.5, 198, 10, 134}, {365, 198, 10, 134}, {391.5, 198, 10, 134}, {482.5, 198, 10, 134}};
    for (int lane = 0; lane < 4; ++lane) {
        EXPECT_EQ(editor->levelMeters()[size_t(lane)]->frame(), meters[lane]);
        EXPECT_EQ(editor->levelMeters()[size_t(lane)]->tag(), lane);
    }
    EXPECT_EQ(editor->progDecButton()->frame(), (cg::Rect{133, 20, 27, 37}));
    EXPECT_EQ(editor->progIncButton()->frame(), (cg::Rect{163, 20, 27, 37}));
    EXPECT_FALSE(layout().pageView()->isHidden());
    EXPECT_EQ(editor->programDisplay()->text().substr(0, 4), "01: ");
}

// Checks both directions: a control's action must reach the parameter, and a host's change must
// come back to the control.
TEST_F(EltrumEditor, ControlsWriteTheirParametersAndFollowTheEngine) {
    auto& knob = static_cast<VIControl&>(control(8 * 2 + 5));
    knob.setValue(CParameter::RegulateFromInt(90, 128, 0));
    knob.sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    // Lets the pending work run before the parameter is read back.
    settle();
    EXPECT_EQ(stepOf(8 * 2 + 5, 128), 90);
    // The envelope-mode switch steps on its face button.
    const float before = editor->getMacroParameter(4);
    static_cast<SVToggleLeds&>(control(4)).button()->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    settle();
    EXPECT_NE(editor->getMacroParameter(4), before);

    // Index 30 is offset 6 of the last lane, one of its two switches.
    setFromHost(8 * 3 + 6, 1.0f);
    EXPECT_EQ(static_cast<VIControl&>(control(8 * 3 + 6)).value(), 1.0f);
    setFromHost(33, CParameter::RegulateFromInt(20, 128, 0));
    EXPECT_EQ(static_cast<VIControl&>(control(33)).value(), editor->getMacroParameter(33));
    setFromHost(35, CParameter::RegulateFromInt(100, 128, 0));
    EXPECT_EQ(static_cast<VIControl&>(control(35)).value(), editor->getMacroParameter(35));
}

// Titles must follow the parameter, also when the change does not come from a picker.
TEST_F(EltrumEditor, WaveAndEffectButtonsAreRetitledByTheirParameters) {
    const int count = library().numberOfSamples();
    ASSERT_GT(count, 5);
    setStep(24, 5, count);
    // The parameter holds a sample number, while the name is looked up by list index, hence the
    // conversion.
    EXPECT_EQ(title(24), library().getSampleName(library().getIndexForSample(5)));
    EXPECT_NE(title(0), title(24));
    setStep(32, 3, 26);
    EXPECT_EQ(title(32), editor->fxLibrary().getSampleName(3));
    // The caption shows dashes exactly when the effect's first parameter has no name.
    EXPECT_EQ(editor->getTooltipCaption(33) == "----", editor->fxLibrary().getSampleInfo(3, 0).empty());
}

// Lane 2's wave button opens the picker with its own column preselected and all four lanes as
// targets, so one picker can serve each lane.
TEST_F(EltrumEditor, PickersListSamplesForTheFourLanesAndEffectsToTheLeft) {
    button(16).sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    settle();
    const auto picker = editor->waveListViewController();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->targetColumn(), 2);
    EXPECT_EQ(picker->targetIndexes(), (std::vector<int>{0, 8, 16, 24}));
    EXPECT_EQ(picker->targetIndexNames(), (std::vector<std::string>{"1", "2", "3", "4"}));
    // The first popover has to be gone before the second button can present its own.
    editor->dismissPopover(false);
    settle();

    button(32).sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    settle();
    const auto popover = editor->currentPopoverViewController();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->popoverPresentation().permittedArrowDirections, ui::PopoverArrowDirection::Left);
    EXPECT_EQ(popover->popoverPresentation().arrowDirection, ui::PopoverArrowDirection::Left);
    EXPECT_EQ(popover->preferredContentSize(), (cg::Size{140, 320}));
}

// With the default key range the lane's note and the pad's fixed note coincide, and a touch must
// then send one note-on and one note-off, not two of each.
TEST_F(EltrumEditor, PadsPlayEachLaneNoteOnce) {
    for (int pad = 0; pad < 4; ++pad) {
        midiOut.clear();
        const cg::Point p = centreOf(*layout().padButtons[size_t(pad)]);
        auto touch = window->touchDown(p);
        // Rendering between touch and release hands the note-on to the engine as an event of its
        // own.
        render();
        window->touchUp(touch, p);
        settle();
        ASSERT_EQ(midiOut.size(), 2u) << pad;
        EXPECT_EQ(midiOut[0], (Bytes{0x90, uint8_t(36 + pad), 100}));
        EXPECT_EQ(midiOut[1], (Bytes{0x80, uint8_t(36 + pad), 0}));
    }
}

// Moving the key range to 60 separates the two notes: pad 2 then stands for 60 + 2 = 62 and for
// the fixed 36 + 2 = 38, and both are switched on and off.
TEST_F(EltrumEditor, TheKeyRangeNoteAndTheFixedNoteBothGoWhenTheyDiffer) {
    auto* controller = unit->getKernel()->getPlugin()->getController();
    ASSERT_NE(controller, nullptr);
    controller->setParameter("key_bottom", velmar::ostin::core::boxed(int32_t(60)));
    EXPECT_EQ(editor->calcPartNoteNumber(2), 62);
    // There are only four lanes, so part 4 has no note.
    EXPECT_EQ(editor->calcPartNoteNumber(4), -1);
    midiOut.clear();
    editor->padTouchedDown(*layout().padButtons[2]);
    editor->padTouchedUp(*layout().padButtons[2]);
    render();
    EXPECT_EQ(midiOut, (std::vector<Bytes>{{0x90, 62, 100}, {0x90, 38, 100}, {0x80, 62, 0}, {0x80, 38, 0}}));
}

// The touch is never released here, so the note-off for 36 + 1 = 37 can come only from the
// editor's disappearance.
TEST_F(EltrumEditor, LeavingTheEditorWithAPadHeldSendsItsNoteOff) {
    const cg::Point p = centreOf(*layout().padButtons[1]);
    auto touch = window->touchDown(p);
    render();
    // Drops the note-on, so that only what leaving the editor sends is compared.
    midiOut.clear();
    editor->viewWillDisappear(false);
    render();
    EXPECT_EQ(midiOut, (std::vector<Bytes>{{0x80, 37, 0}}));
    // Completes the pair of life cycle calls before the fixture is torn down.
    editor->viewDidDisappear(false);
}

// Plays pad 0 only, so its meter must rise while lane 3's stays dark.
TEST_F(EltrumEditor, MetersShowTheLanesLevelsAndFallWhenSilent) {
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_EQ(litBlocks(lane), 0);
    midiOut.clear();
    const cg::Point p = centreOf(*layout().padButtons[0]);
    auto touch = window->touchDown(p);
    render(4);
    window->touchUp(touch, p);
    // Slightly longer than one timer interval, so that the meter timer fires once and reads the
    // level of the rendered blocks.
    fnd::RunLoop::main().runFor(1.0 / 18.0 + 0.001);
    EXPECT_GT(litBlocks(0), 0);
    EXPECT_EQ(litBlocks(3), 0);
    // Without sound the meters fall at 120 dB a second and go dark.
    for (int block = 0; block < 200; ++block)
        render();
    // The blocks rendered before let the sound die away; one second is then about 18 ticks, twice
    // what a fall from full scale needs.
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_EQ(litBlocks(0), 0);
}

// Goes through the editor's own lookup, not the provider directly, so it also shows that parameter
// changes reach the provider.
TEST_F(EltrumEditor, TooltipTextsComeFromTheProvider) {
    struct Case {
        int index;
        float value;
        const char* text;
    };
    for (const Case c : {Case{2, 0.5f, "0"}, Case{8 + 3, 0.0f, "-24"}, Case{16 + 4, 1.0f, "Gate"},
                         Case{24 + 7, 1.0f, "On"}, Case{5, 1.0f, "127"}}) {
        editor->setMacroParameter(c.index, c.value);
        settle();
        EXPECT_EQ(editor->getTooltipText(c.index), c.text) << c.index;
    }
}

} // namespace
