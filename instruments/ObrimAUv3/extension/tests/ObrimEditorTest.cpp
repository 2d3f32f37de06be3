// The Obrim panel, its sample screen and its pad sample browser, driven headless on the
// built extension's resources: touches on a window, the engine rendered by the test, timers
// on the run loop's virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "EditorHostWindow.h"
#include "ExtensionEditorFixture.h"
#include "ObrimAUv3ViewController.h"
#include "ObrimDescriptor.h"
#include "foundation/RunLoop.h"
#include "plugin/CParameter.h"
#include "ui/NavigationController.h"
#include "ui/SVOptSliderButton.h"
#include "ui/TooltipSubView.h"
#include "ui/TooltipView.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Editor = ObrimAUv3ViewController;

// Runs the editor against the engine built from the Obrim descriptor. Tests change something by
// touch or by parameter, then call settle() before they look at the panel.
class ObrimEditorFixture : public ExtensionEditorFixture<Editor> {
protected:
    ObrimEditorFixture() : ExtensionEditorFixture(obrim_extension::makeDescriptor, OBRIM_BUNDLE_DIR) {}

    // The engine takes the changes, the panel hears of them and its sample screen catches up.
    void settle() {
        // finishWaveformRendering() waits just for renders already asked for, so the step that
        // brings the changes to the panel has to come first.
        ExtensionEditorFixture::settle();
        editor->finishWaveformRendering();
    }
    void touchPad(int pad) {
        const cg::Point p = centreOf(*editor->layout().padButtons.at(size_t(pad)));
        auto touch = window->touchDown(p);
        // The engine runs while the pad is held, so the note-on is handled before the touch ends.
        render();
        window->touchUp(touch, p);
        settle();
    }
    // Finds a control by its slot (below 208) in whichever part is current, or by its full number
    // from 208 up. The part list must be searched first: the common tags 209, 210 and 211 leave
    // the remainders 1, 2 and 3, so they would also match those slots.
    std::shared_ptr<ui::Control> control(int slotOrNumber) {
        for (auto* list : {&editor->layout().partControls, &editor->layout().commonControls})
            for (const auto& c : *list)
                if ((slotOrNumber >= 208 ? c->tag() : c->tag() % 13) == slotOrNumber)
                    return c;
        return nullptr;
    }
    // The engine's own parameters step by 19 per part, not by the 13 of the macro parameters, and
    // the sample identifier is the first of each block.
    uint64_t engineSample(int part) { return editor->getProcessor()->getGenerator()->getIdParameter(19 * part); }
};

TEST_F(ObrimEditorFixture, ControlsSitAtTheirFramesWithTheirTags) {
    struct Place {
        int tag;
        cg::Rect frame;
        bool knob;
    };
    // Numbers below 208 are slots, the rest full parameter numbers. The rows are in no special
    // order, since each is looked up by tag.
    const Place places[] = {
        {211, {672, 38, 55, 55}, true},     {209, {389, 46, 35, 37}, true},     {210, {590, 46, 35, 37}, true},
        {6, {580, 326, 55, 55}, true},      {5, {481, 326, 55, 55}, true},      {4, {382, 326, 55, 55}, true},
        {12, {679, 242, 55, 55}, true},     {3, {580, 242, 55, 55}, true},      {2, {481, 242, 55, 55}, true},
        {1, {382, 242, 55, 55}, true},      {11, {675, 327.5, 67, 34}, false},  {10, {675, 413, 67, 34}, false},
        {9, {576, 413, 67, 34}, false},     {8, {477, 413, 67, 34}, false},     {7, {379, 413, 67, 34}, false},
    };
    for (const Place& place : places) {
        const auto c = control(place.tag);
        ASSERT_NE(c, nullptr) << place.tag;
        EXPECT_EQ(c->frame(), place.frame) << place.tag;
        // Both casts are checked for each control, so one of the wrong kind fails even when its
        // frame and tag are right.
        EXPECT_EQ(dynamic_cast<SVOptSliderButton*>(c.get()) != nullptr, place.knob) << place.tag;
        EXPECT_EQ(dynamic_cast<ToggleButton*>(c.get()) != nullptr, !place.knob) << place.tag;
    }
    // Slots 1 to 12 have a control each; the sample, slot 0, is chosen through the browser and the
    // step buttons instead. The common ones are 209, 210 and 211.
    EXPECT_EQ(editor->layout().partControls.size(), 12u);
    EXPECT_EQ(editor->layout().commonControls.size(), 3u);
    // Three states for the group, two for the other buttons.
    EXPECT_EQ(dynamic_cast<ToggleButton&>(*control(9)).switchResolution(), 3);
    EXPECT_EQ(dynamic_cast<ToggleButton&>(*control(7)).switchResolution(), 2);
    // Pad 1 bottom left, pad 16 top right; the current part's pad is on.
    const auto& pads = editor->layout().padButtons;
    ASSERT_EQ(pads.size(), 16u);
    EXPECT_EQ(pads[0]->frame(), (cg::Rect{32.5, 219, 77, 71}));
    EXPECT_EQ(pads[15]->frame(), (cg::Rect{277.5, 0, 77, 71}));
    EXPECT_EQ(pads[0]->value(), 1.0f);
    EXPECT_EQ(editor->layout().padView->frame(), (cg::Rect{0, 155, 363, 400}));
    EXPECT_EQ(editor->waveformView()->frame(), (cg::Rect{385, 163, 329, 51}));
    // The envelope can be read against the bars only while both views cover the same area.
    EXPECT_EQ(editor->envelopeView()->frame(), editor->waveformView()->frame());
    EXPECT_EQ(editor->programDisplay()->frame(), (cg::Rect{136, 56, 124, 22}));
    EXPECT_EQ(editor->layout().waveDecButton->frame(), (cg::Rect{715, 161, 23, 26}));
}

TEST_F(ObrimEditorFixture, PadsPlayTheirNotesAndSelectThePart) {
    // Drops what was sent before, so that entry 0 below belongs to this touch.
    midiOut.clear();
    touchPad(15);
    ASSERT_GE(midiOut.size(), 2u);
    // Pad 15 plays note 36 + 15 = 51 at the fixed velocity of 100; 0x90 is note-on and 0x80
    // note-off on the first MIDI channel.
    EXPECT_EQ(midiOut[0], (Bytes{0x90, 51, 100}));
    EXPECT_EQ(midiOut[1], (Bytes{0x80, 51, 0}));
    EXPECT_EQ(editor->currentPart(), 15);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(editor->layout().padButtons[i]->value(), i == 15 ? 1.0f : 0.0f) << i;
    // The same controls are given new tags when the part changes: for part 15 they run from 196 to
    // 207, and each of these divided by 13 gives 15.
    for (const auto& c : editor->layout().partControls)
        EXPECT_EQ(c->tag() / 13, 15) << c->tag();
    // The master belongs to no part, so its tag must stay as it was.
    EXPECT_EQ(control(211)->tag(), 211);
    // The kept browser follows the part.
    EXPECT_EQ(editor->importViewController()->targetPart(), 15);
    // Parts count from 0 in the code and from 1 in the title.
    EXPECT_EQ(editor->importViewController()->navigationItem().title(), "Part 16");
    // Another part's value changes nothing on screen; the current part's turns its knob.
    auto& level = dynamic_cast<SVOptSliderButton&>(*control(6));
    // The other part's value is written last. A knob that followed every part would end at 0.9 and
    // not at 0.25.
    editor->setMacroParameter(13 * 15 + 6, 0.25f);
    editor->setMacroParameter(13 * 2 + 6, 0.9f);
    settle();
    EXPECT_NEAR(level.value(), 0.25f, 0.01f);
}

TEST_F(ObrimEditorFixture, GroupButtonCyclesOffABAndShowsItsValue) {
    touchPad(4);
    const int index = 13 * 4 + 9;
    // Starts from Off whatever the loaded program holds, so the steps below are known.
    editor->setMacroParameter(index, 0.0f);
    settle();
    auto& group = *control(9);
    const std::string texts[] = {"Off", "A", "B"};
    // The third press goes from B round to Off, and the fourth shows that the cycle goes on from
    // there.
    for (int step : {1, 2, 0, 1}) {
        group.sendActionsForControlEvents(ui::ControlEvents::TouchDown);
        settle();
        // The parameter is normalised and is brought back to one of three steps, while the
        // button's own value is the step number itself.
        EXPECT_EQ(CParameter::QuantizeToInt(editor->getMacroParameter(index), 3, 0), step);
        EXPECT_EQ(dynamic_cast<ToggleButton&>(group).value(), float(step));
        const auto bubble = editor->tooltip()->currentView();
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->valueStr(), texts[step]);
    }
    // Index 9 is the group of the first part. A press that ignored the current part would have
    // moved it.
    EXPECT_EQ(CParameter::QuantizeToInt(editor->getMacroParameter(9), 3, 0), 0);
}

TEST_F(ObrimEditorFixture, BubbleTextsAndCaptions) {
    struct Case {
        int index;
        float value;
        const char* text;
    };
    // The indices are those of the first part. These are the editor's own texts and differ in
    // places from ObrimTooltipProvider's: full length reads "10000.0 ms" here and "10000 ms"
    // there, and slot 7 reads "One-Shot" here and "Oneshot" there.
    const Case cases[] = {
        {1, 0.5f, "50%"},     {2, 1.0f, "10000.0 ms"}, {3, 0.0f, "0.0 ms"}, {4, 0.5f, "0"},
        {4, 1.0f, "+2400"},   {5, 0.0f, "-63"},        {5, 1.0f, "+63"},    {7, 1.0f, "One-Shot"},
        {7, 0.0f, "Gate"},    {8, 1.0f, "On"},         {10, 0.0f, "Off"},   {9, 1.0f, "B"},
        {12, 0.0f, "1/1"},    {12, 1.0f, "1/64"},
    };
    for (const Case& c : cases) {
        editor->setMacroParameter(c.index, c.value);
        settle();
        // Stops at once if the value did not arrive unchanged, since the text would then be that
        // of another value.
        ASSERT_FLOAT_EQ(editor->getMacroParameter(c.index), c.value) << c.index;
        EXPECT_EQ(editor->getTooltipText(c.index), c.text) << c.index << " at " << c.value;
    }
    // The effect's edit knobs are captioned by the type's parameter names, "----" without one.
    editor->setMacroParameter(Editor::kFxType, 0.0f);
    settle();
    EXPECT_EQ(editor->getTooltipText(Editor::kFxType), "Bypass");
    EXPECT_EQ(editor->getTooltipCaption(Editor::kFxEdit1), "----");
    EXPECT_EQ(editor->getTooltipCaption(Editor::kFxEdit2), "----");
    // The top of the range picks the last effect type, which must name its first parameter.
    editor->setMacroParameter(Editor::kFxType, 1.0f);
    settle();
    EXPECT_NE(editor->getTooltipCaption(Editor::kFxEdit1), "----");
    EXPECT_EQ(editor->effectTypeLabel()->text(), editor->getTooltipText(Editor::kFxType));
    // Outside the effect's edits, the caption is the macro parameter's own name, shown here for
    // the master.
    EXPECT_EQ(editor->getTooltipCaption(211), editor->getMacroParameterName(211));
}

TEST_F(ObrimEditorFixture, SampleScreenShowsThePartsSampleCachedByPath) {
    // The panel must show the sample the engine really holds, so the identifier is compared with
    // the engine's and not with the macro parameter.
    EXPECT_EQ(editor->currentSampleHash(), engineSample(0));
    EXPECT_TRUE(editor->waveformReady());
    EXPECT_GT(editor->currentSampleFrames(), 0u);
    EXPECT_NE(editor->waveformView()->image(), nullptr);
    EXPECT_NE(editor->envelopeView()->image(), nullptr);
    // The label shows the file name without folder or extension.
    EXPECT_EQ(editor->waveformNameLabel()->text(),
              std::filesystem::path(editor->retrieveSamplePath(engineSample(0))).stem().string());
    // Looks for the first part with a different sample. One that shares the first part's sample
    // would come from the cache and cause no render, and an identifier of 0 is passed over too.
    int other = -1;
    for (int part = 1; part < 16 && other < 0; ++part)
        if (engineSample(part) != engineSample(0) && engineSample(part) != 0)
            other = part;
    ASSERT_GE(other, 0);
    const int renders = editor->renderCount();
    touchPad(other);
    EXPECT_EQ(editor->currentSampleHash(), engineSample(other));
    // A sample not shown before costs one render. Going back to the first pad below must add none,
    // as its waveform is still in the cache.
    EXPECT_EQ(editor->renderCount(), renders + 1);
    touchPad(0);
    EXPECT_EQ(editor->renderCount(), renders + 1);
    // Reverse redraws the envelope from the right edge.
    const auto forward = editor->envelopeView()->image();
    editor->setMacroParameter(8, 1.0f);
    settle();
    // Compares the image objects, not their pixels: a new object is the sign of a redraw.
    EXPECT_NE(editor->envelopeView()->image(), forward);
}

TEST_F(ObrimEditorFixture, PlayPositionLineFollowsAPlayingPartAndStopsWhenHidden) {
    // The position timer runs while the panel is on screen, so the test reports the appearance
    // itself.
    editor->viewDidAppear(false);
    const auto& line = editor->addressView();
    auto touch = window->touchDown(centreOf(*editor->layout().padButtons[0]));
    // The pad stays held through both renders, so the part is still playing when the timer asks
    // for its position.
    render();
    render();
    // The timer's interval is 0.05 s, so 0.1 s of virtual time covers two periods without real
    // waiting.
    fnd::RunLoop::main().runFor(0.1);
    EXPECT_FALSE(line->isHidden());
    EXPECT_GE(line->frame().minX(), 0.0);
    EXPECT_LE(line->frame().minX(), editor->envelopeView()->bounds().width());
    EXPECT_EQ(line->frame().height(), editor->envelopeView()->bounds().height());
    window->touchUp(touch, centreOf(*editor->layout().padButtons[0]));
    // Off screen the timer stops; back on screen it runs again.
    editor->viewDidDisappear(false);
    // Having no timer at all counts as stopped, just like having one that is no longer valid.
    EXPECT_FALSE(editor->timer()->timer() && editor->timer()->timer()->isValid());
    editor->viewDidAppear(false);
    ASSERT_NE(editor->timer()->timer(), nullptr);
    EXPECT_TRUE(editor->timer()->timer()->isValid());
}

TEST_F(ObrimEditorFixture, SampleBrowserCategoriesAndSteppingWrapAround) {
    const auto& browser = editor->importViewController();
    ASSERT_EQ(browser->numCategories(), 12u);
    EXPECT_EQ(browser->getCategoryName(3), "Closed HH");
    // Each listed sample's path holds its category's key.
    const char* const keys[] = {"Kick", "Snare", "Clap", "CHat", "OHat", "Tom", "Cym", "Perc", "Hit", "Vocal", "SE", "Loop"};
    // Mind the argument order: getSample() takes the row and then the category, while
    // getSampleName() takes the category and then the row.
    for (size_t c = 0; c < 12; ++c)
        for (size_t r = 0; r < browser->numCategorySamples(c); ++r)
            EXPECT_NE(browser->getSample(r, c)->path.find(keys[c]), std::string::npos);
    // A row past the end gives a placeholder name from one call and null from the other, so
    // callers of getSample() have to check.
    EXPECT_EQ(browser->getSampleName(0, 999), "N/A");
    EXPECT_EQ(browser->getSample(999, 0), nullptr);
    // Without a target the table and its index are empty.
    auto fresh = std::make_shared<AUv3ObrimSampleBrowserViewController>(unit);
    // Asking for the view makes it load, so that there is a table to question.
    fresh->view();
    EXPECT_EQ(fresh->numberOfSectionsInTableView(*fresh->tableView()), 0u);
    EXPECT_TRUE(fresh->sectionIndexTitlesForTableView(*fresh->tableView()).empty());
    fresh->setTargetPart(2);
    const auto index = fresh->sectionIndexTitlesForTableView(*fresh->tableView());
    ASSERT_EQ(index.size(), 12u);
    // The index uses shorter titles than the categories: number 3 is "Closed HH" in full and "C
    // Hat" here.
    EXPECT_EQ(index[3], "C Hat");
    EXPECT_EQ(index[4], "O Hat");
    EXPECT_EQ(index[6], "Cym");

    // From the first sample of the first category, back lands on the last of the last;
    // forward from there comes round to the first again.
    size_t last = 11;
    // Stepping passes over empty categories, so the last stop is the last category that holds a
    // sample. The countdown relies on at least one being filled.
    while (browser->numCategorySamples(last) == 0)
        --last;
    browser->setCurrentSample(0, 0, 0);
    settle();
    editor->waveDecPushed();
    settle();
    EXPECT_EQ(browser->getCurrentCategory(0), last);
    // Rows count from 0, so the last is one less than the number of samples.
    EXPECT_EQ(browser->getCurrentSample(0), browser->numCategorySamples(last) - 1);
    EXPECT_EQ(editor->currentSampleHash(), browser->getSample(browser->numCategorySamples(last) - 1, last)->identifier);
    editor->waveIncPushed();
    settle();
    EXPECT_EQ(browser->getCurrentCategory(0), 0u);
    EXPECT_EQ(browser->getCurrentSample(0), 0u);
    // Forward through the first category into the second.
    for (size_t r = 1; r <= browser->numCategorySamples(0); ++r) {
        // With five samples, four presses go from row 0 to row 4 and the fifth moves on to the
        // next category, hence the <= in the loop.
        editor->waveIncPushed();
        settle();
    }
    // Holds as long as the second category has samples; if it were empty, the step would go
    // further.
    EXPECT_EQ(browser->getCurrentCategory(0), 1u);
    EXPECT_EQ(browser->getCurrentSample(0), 0u);
    EXPECT_EQ(editor->waveformNameLabel()->text(), browser->getSampleName(1, 0));
}

TEST_F(ObrimEditorFixture, ChoosingInTheOpenBrowserGivesThePartItsSample) {
    touchPad(3);
    editor->sampleButton()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    settle();
    // The browser is shown inside a navigation controller, so the cast must succeed before its top
    // controller can be compared.
    auto* navigation = dynamic_cast<ui::NavigationController*>(editor->presentedViewController().get());
    ASSERT_NE(navigation, nullptr);
    const auto browser = editor->importViewController();
    ASSERT_EQ(navigation->topViewController(), browser);
    EXPECT_EQ(browser->targetPart(), 3);
    EXPECT_EQ(browser->navigationItem().title(), "Part 4");
    auto& table = *browser->tableView();
    // The row's label starts with its number, counted from 1 in two digits, so row 0 reads "01:".
    EXPECT_EQ(browser->cellForRowAtIndexPath(table, ui::IndexPath::forRow(0, 1))->textLabel()->text(),
              "01:" + browser->getSampleName(1, 0));
    // Row 1 of section 1 is chosen because it differs from the row 0 checked above.
    browser->didSelectRowAtIndexPath(table, ui::IndexPath::forRow(1, 1));
    settle();
    // Parameter 39 is slot 0 of part 3. It holds a 64-bit identifier, so it is read through the
    // identifier call and not as a float.
    EXPECT_EQ(editor->getIdMacroParameter(13 * 3), browser->getSample(1, 1)->identifier);
    EXPECT_EQ(editor->currentSampleHash(), browser->getSample(1, 1)->identifier);
    EXPECT_EQ(editor->waveformNameLabel()->text(), browser->getSampleName(1, 1));
    // A second opening while it shows does nothing.
    editor->sampleButton()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    // The same controller is still in place, so the second press made no new browser.
    EXPECT_EQ(editor->importViewController(), browser);
}

TEST_F(ObrimEditorFixture, PadsPlayThroughTheOpenSampleBrowserAndRetargetIt) {
    // The host's space above the editor takes the popover, as on a tablet.
    window = sorvik::testing::showEditorBelowHost(editor, {768, 468}, 600);
    editor->sampleButton()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    settle();
    const auto popover = editor->currentPopoverViewController();
    ASSERT_NE(popover, nullptr);
    // Opening the browser may have sent something, so the list is emptied before the pad is
    // touched.
    midiOut.clear();
    const cg::Point p = centreOf(*editor->layout().padButtons[4]);
    auto touch = window->touchDown(p);
    render();
    ASSERT_FALSE(midiOut.empty());
    // Pad 4 plays note 36 + 4 = 40, which shows that the touch reached the panel beside the
    // popover.
    EXPECT_EQ(midiOut[0], (Bytes{0x90, 40, 100}));
    window->touchUp(touch, p);
    settle();
    // The same popover is still there: playing a pad neither closes it nor opens another.
    EXPECT_EQ(editor->currentPopoverViewController(), popover);
    EXPECT_EQ(editor->importViewController()->targetPart(), 4);
    EXPECT_EQ(editor->importViewController()->navigationItem().title(), "Part 5");
}

TEST_F(ObrimEditorFixture, EveryControlMovesItsMacroParameter) {
    // Part 6 puts the part controls at 79 to 90, so a control still bound to the first part would
    // be noticed.
    touchPad(6);
    std::vector<std::shared_ptr<ui::Control>> controls = editor->layout().partControls;
    controls.insert(controls.end(), editor->layout().commonControls.begin(), editor->layout().commonControls.end());
    for (const auto& c : controls) {
        const int index = int(c->tag());
        const float before = editor->getMacroParameter(index);
        const cg::Point from = centreOf(*c);
        // A knob is dragged away from its nearer end, down when above 0.5 and up otherwise, so one
        // already at its limit still has room to move. The buttons need no travel.
        const double travel = dynamic_cast<SVOptSliderButton*>(c.get()) ? (before > 0.5f ? 60 : -60) : 0;
        auto touch = window->touchDown(from);
        // The drag is sent in two moves of 30 points each before the finger lifts.
        window->touchMove(touch, {from.x, from.y + travel / 2});
        window->touchMove(touch, {from.x, from.y + travel});
        window->touchUp(touch, {from.x, from.y + travel});
        settle();
        EXPECT_NE(editor->getMacroParameter(index), before) << "control of " << index;
        // Each index must be common or belong to part 6: 84 / 13 gives 6, while 91 / 13 would
        // already be 7.
        EXPECT_TRUE(index >= 208 || index / 13 == 6) << index;
    }
}

} // namespace
