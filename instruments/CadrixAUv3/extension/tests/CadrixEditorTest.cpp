// The Cadrix panel driven headless on the built extension's resources: touches on a
// window, the engine rendered by the test, timers and tooltips on the virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CadrixAUv3ViewController.h"
#include "EditorHostWindow.h"
#include "ExtensionEditorFixture.h"
#include "plugin/synth/vstxsynth/LaneDrumDescriptor.h"
#include "plugin/CParameter.h"
#include "ui/NavigationController.h"
#include "ui/SVSlider.h"
#include "ui/SVToggleSwitch.h"
#include "ui/ToggleButton.h"
#include "ui/TooltipSubView.h"
#include "ui/TooltipView.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Editor = CadrixAUv3ViewController;

// A plain function without arguments, because the fixture takes the descriptor's maker rather than
// a finished descriptor.
velmar::pelk::ExtensionDescriptor makeCadrix() {
    return velmar::sorvik::plugin::cadrix::makeLaneDrumDescriptor(velmar::sorvik::plugin::cadrix::kCadrixSettings);
}

// Gives the tests short ways to reach controls by parameter index and to touch tabs and pads
// through the window, so that a touch takes the path a user's finger would. The fixture base
// supplies the editor, the window, the rendering and the settling.
class CadrixEditor : public ExtensionEditorFixture<Editor> {
protected:
    CadrixEditor() : ExtensionEditorFixture(makeCadrix, CADRIX_BUNDLE_DIR) {}

    CadrixUILayout& layout() { return *editor->layout(); }
    // The at() call makes a wrong index throw instead of reading past the controls; a negative one
    // becomes huge in the cast and throws too.
    ui::View& control(int index) { return *layout().uiControls.at(size_t(index)); }
    void pushTab(int page) {
        auto& tab = *layout().tabButtons.at(size_t(page));
        const cg::Point p = centreOf(tab);
        auto touch = window->touchDown(p);
        window->touchUp(touch, p);
        settle();
    }
    void tapPad(int pad) {
        // The touch goes to the pad's centre, and a block is rendered while the pad is held, so
        // the engine runs between press and release instead of meeting both at once.
        const cg::Point p = centreOf(*layout().padButtons.at(size_t(pad)));
        auto touch = window->touchDown(p);
        render();
        window->touchUp(touch, p);
        settle();
    }
    // An empty string stands for no tooltip, no current view or a hidden view alike, so a test can
    // compare with "" to say that nothing is shown.
    std::string bubble() {
        auto view = editor->tooltip() ? editor->tooltip()->currentView() : nullptr;
        return view && !view->isHidden() ? view->valueStr() : std::string();
    }
};

TEST_F(CadrixEditor, ControlsSitAtTheirFramesWithTheirTags) {
    struct Place {
        int index;
        cg::Rect frame; // in the parent: a page, or the root view for the effect section
    };
    // Lanes lie 92 points apart, which is why x is often written as lane 0's position plus a
    // multiple: 34 + 276 is lane 3, 40 + 644 is lane 7. The sample covers different offsets and
    // lanes, so a wrong stride or a wrong offset shows up.
    const Place places[] = {
        {4, {34, 62, 55, 55}},           {12 * 3 + 8, {34 + 276, 136, 55, 55}}, {12 * 7 + 7, {40 + 644, 211, 45, 19}},
        {12 + 9, {126, 62, 55, 55}},     {10, {28, 211, 35, 21}},                {12 * 2 + 6, {62 + 184, 211, 35, 21}},
        {2, {34, 62, 55, 55}},           {12 * 5 + 3, {23 + 460, 135, 39, 24}},  {5, {65, 139, 33, 18}},
        {97, {496, 54, 55, 55}},         {98, {587, 54, 55, 55}},                 {99, {679, 54, 55, 55}},
        {96, {314, 78, 162, 31}},        {12 * 4, {28 + 368, 14, 71, 31}}};
    for (const Place& p : places) {
        // The tag carries the parameter index, so a control placed correctly but tagged for
        // another parameter fails here.
        EXPECT_EQ(control(p.index).tag(), p.index);
        EXPECT_EQ(control(p.index).frame(), p.frame) << p.index;
    }
    // The fader stands upright about the centre of its lying frame.
    EXPECT_EQ(control(12 + 1).frame().center(), (cg::Point{62 + 92, 374 - 131}));
    EXPECT_NE(dynamic_cast<SVSlider*>(&control(1)), nullptr);
    EXPECT_NE(dynamic_cast<ToggleButton*>(&control(3)), nullptr);
    // Asserted rather than expected, since the lines below index into the pads and must not run on
    // a shorter list.
    ASSERT_EQ(layout().padButtons.size(), 8u);
    EXPECT_EQ(layout().padButtons[5]->frame(), (cg::Rect{488, 0, 72, 72}));
    // Converting to a null view gives window coordinates, so this checks where the pads end up on
    // screen and not just inside their own view.
    EXPECT_EQ(layout().padView->convertRectToView(layout().padButtons[0]->frame(), nullptr).minY(), 369);
    EXPECT_EQ(editor->progDecButton()->frame(), (cg::Rect{211, 71, 35, 32}));
    EXPECT_EQ(editor->progIncButton()->frame(), (cg::Rect{246, 71, 35, 32}));
    EXPECT_EQ(editor->progButton()->frame(), (cg::Rect{36, 78, 160, 31}));
}

TEST_F(CadrixEditor, ControlsWriteTheirParametersAndFollowTheEngine) {
    // First direction, panel to engine. The value is set in code, so the ValueChanged event is
    // sent by hand to make the editor pick it up; step 32 of 128 must then read back as 32.
    auto& knob = static_cast<VIControl&>(control(12 * 2 + 8));
    knob.setValue(CParameter::RegulateFromInt(32, 128, 0));
    knob.sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    settle();
    EXPECT_EQ(stepOf(12 * 2 + 8, 128), 32);
    auto& mute = static_cast<ToggleButton&>(control(12 * 6 + 3));
    mute.setValue(1);
    mute.sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    settle();
    EXPECT_EQ(editor->getMacroParameter(12 * 6 + 3), 1.0f);

    // Second direction, host to panel: the control has to show the value although nobody touched
    // it.
    setFromHost(12 * 4 + 5, 1.0f);
    EXPECT_EQ(static_cast<VIControl&>(control(12 * 4 + 5)).value(), 1.0f);
    setFromHost(98, CParameter::RegulateFromInt(64, 128, 0));
    EXPECT_EQ(static_cast<VIControl&>(control(98)).value(), editor->getMacroParameter(98));
    EXPECT_EQ(stepOf(98, 128), 64);
}

TEST_F(CadrixEditor, TabsSwitchPagesAndTheMixerHidesThePads) {
    // Starts from a known page, so the first case below is a real change from page 0 to page 2.
    pushTab(0);
    EXPECT_EQ(layout().currentPageNumber, 0u);
    EXPECT_FALSE(layout().pages[0]->isHidden());
    EXPECT_FALSE(layout().padView->isHidden());
    EXPECT_TRUE(layout().tabButtons[0]->on());
    struct Case {
        int page;
        bool padsHidden;
    };
    // The order enters page 2 from page 0 and again from page 1, and leaves it towards both, so
    // the pads must come back each time and not just once.
    for (const Case c : {Case{2, true}, Case{1, false}, Case{2, true}, Case{0, false}}) {
        pushTab(c.page);
        EXPECT_EQ(layout().currentPageNumber, uint64_t(c.page));
        EXPECT_EQ(layout().padView->isHidden(), c.padsHidden) << c.page;
        for (int page = 0; page < 3; ++page) {
            EXPECT_EQ(layout().pages[size_t(page)]->isHidden(), page != c.page);
            EXPECT_EQ(layout().tabButtons[size_t(page)]->on(), page == c.page);
        }
        // One set of wave buttons serves the three pages: it moves to the page being shown, so its
        // parent has to change with each tab.
        for (const auto& wave : layout().waveButtons)
            EXPECT_EQ(wave->superview(), layout().pages[size_t(c.page)].get());
        EXPECT_EQ(layout().rootBackView->image(), editor->loadImage("Cadrix_Layer_" + std::to_string(c.page)));
    }
}

TEST_F(CadrixEditor, WaveButtonsShowTheLibrarysNameAndRedrawOnlyForANewOne) {
    // The names are taken from the library the engine itself plays from, so the test holds for
    // whatever samples the bundle contains.
    auto* library = unit->getKernel()->getPlugin()->getProcessor()->getGenerator()->getSampleLibrary();
    ASSERT_NE(library, nullptr);
    const int count = library->numberOfSamples();
    ASSERT_GT(count, 3);
    auto title = [&](int lane) { return layout().waveButtons[size_t(lane)]->titleForState(ui::ControlState::Normal); };
    // Offset 0 of a lane selects its sample, so index 24 is the sample of lane 2.
    setStep(12 * 2, 3, count);
    EXPECT_EQ(title(2), library->getSampleName(library->getIndexForSample(3)));
    EXPECT_NE(layout().waveButtons[2]->imageForState(ui::ControlState::Normal), nullptr);
    // The count is taken after the first title is drawn; from here on each further drawing shows
    // as a difference.
    const int drawn = editor->textImagesDrawn();
    // A value that still selects the same sample.
    editor->setMacroParameter(12 * 2, CParameter::RegulateFromInt(3, count, 0) + 0.1f / float(count));
    settle();
    // Asked for directly as well, so that the unchanged count proves the button skips a name it
    // already shows, not merely that no update arrived.
    editor->updateWaveButton(2);
    EXPECT_EQ(editor->textImagesDrawn(), drawn);
    setStep(12 * 2, 4, count);
    EXPECT_EQ(title(2), library->getSampleName(library->getIndexForSample(4)));
    EXPECT_EQ(editor->textImagesDrawn(), drawn + 1);
}

// A tap must give exactly one note-on (0x90, velocity 100) and one note-off (0x80), both on the
// first MIDI channel. Pad 0 plays note 36 and pad 7 plays note 43.
TEST_F(CadrixEditor, PadsPlayTheirLanesNotes) {
    for (int pad = 0; pad < 8; ++pad) {
        midiOut.clear();
        tapPad(pad);
        ASSERT_EQ(midiOut.size(), 2u) << pad;
        EXPECT_EQ(midiOut[0], (Bytes{0x90, uint8_t(36 + pad), 100}));
        EXPECT_EQ(midiOut[1], (Bytes{0x80, uint8_t(36 + pad), 0}));
    }
}

TEST_F(CadrixEditor, ThePadPlayedMovesTheOpenSamplePickersColumn) {
    // The host's space above the editor takes the popover, as on a tablet.
    window = sorvik::testing::showEditorBelowHost(editor, {768, 468}, 600);
    layout().waveButtons[1]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    settle();
    const auto picker = editor->waveListViewController();
    // These two are asserted because the picker is dereferenced below and the popover has to be
    // open for the pad tap to mean anything.
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(editor->currentPopoverViewController(), nullptr);
    EXPECT_EQ(picker->targetColumn(), 1);
    // One target per lane, each the lane's offset 0 control, hence the steps of 12.
    EXPECT_EQ(picker->targetIndexes(), (std::vector<int>{0, 12, 24, 36, 48, 60, 72, 84}));
    // The pads stay playable under the picker.
    midiOut.clear();
    // Pad 3 has to move the column from 1 to 3 and still sound its note, 36 + 3 = 39, without
    // closing the popover. Target names count from one, so column 3 reads 04.
    tapPad(3);
    EXPECT_EQ(picker->targetColumn(), 3);
    EXPECT_EQ(picker->targetIndexNames().at(3), "04");
    ASSERT_FALSE(midiOut.empty());
    EXPECT_EQ(midiOut[0], (Bytes{0x90, 39, 100}));
    EXPECT_NE(editor->currentPopoverViewController(), nullptr);
}

TEST_F(CadrixEditor, TooltipTextsOfPanPitchAndTheEffectKnobs) {
    struct Case {
        int index;
        float value;
        const char* text;
    };
    // Both ends and the middle of each range: 0.5 must land on a plain 0, and values above it
    // carry a plus sign.
    for (const Case c : {Case{12 * 3 + 2, 0.0f, "-63"}, Case{12 * 3 + 2, 0.5f, "0"}, Case{12 * 3 + 2, 1.0f, "+63"},
                         Case{4, 0.0f, "-24"}, Case{4, 0.5f, "0"}, Case{4, 1.0f, "+24"}}) {
        editor->setMacroParameter(c.index, c.value);
        settle();
        EXPECT_EQ(editor->getTooltipText(c.index), c.text) << c.index << " at " << c.value;
    }
    setStep(96, 0, 26); // Bypass: no edit parameters
    EXPECT_EQ(editor->getTooltipCaption(97), "----");
    EXPECT_EQ(editor->getTooltipCaption(98), "----");
    // Control 99 is not an edit knob, so the provider's caption is empty and the editor falls back
    // to the parameter's own name.
    EXPECT_EQ(editor->getTooltipCaption(99), editor->getMacroParameterName(99));
}

TEST_F(CadrixEditor, SwitchesShowTheirTooltipAfterTheChangeKnobsWhileDragged) {
    // The touches below are aimed by position, so the page with these controls must be the visible
    // one.
    pushTab(2);
    auto& mute = static_cast<ToggleButton&>(control(3));
    // Touching a switch alone shows nothing; the text appears only once the tap has changed the
    // value, and then reads the new state.
    editor->controlTouched(mute);
    settle();
    EXPECT_EQ(bubble(), "");
    const cg::Point p = centreOf(mute);
    auto touch = window->touchDown(p);
    window->touchUp(touch, p);
    settle();
    EXPECT_EQ(editor->getMacroParameter(3), 1.0f);
    EXPECT_EQ(bubble(), "On");

    auto& pan = static_cast<VIControl&>(control(12 + 2));
    const cg::Point at = centreOf(pan);
    // A knob differs from a switch here: its text is up as soon as it is held, before any
    // movement.
    auto drag = window->touchDown(at);
    settle();
    EXPECT_EQ(bubble(), editor->getTooltipText(12 + 2));
    // Y grows downwards, so this drags 40 points up. The pan must leave 0.5, and the text must
    // follow while the finger is still down.
    window->touchMove(drag, {at.x, at.y - 40});
    settle();
    EXPECT_NE(editor->getMacroParameter(12 + 2), 0.5f);
    EXPECT_EQ(bubble(), editor->getTooltipText(12 + 2));
    window->touchUp(drag, {at.x, at.y - 40});
}

} // namespace
