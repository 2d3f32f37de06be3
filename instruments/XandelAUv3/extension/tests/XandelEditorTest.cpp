// The Xandel panel and its sample browser driven headless on the built extension's
// resources: the factory takes installed into the test's home, the engine rendered by the
// test, popovers and tooltips on the virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ExtensionEditorFixture.h"
#include "XandelAUv3ViewController.h"
#include "XandelDescriptor.h"
#include "plugin/CParameter.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Editor = XandelAUv3ViewController;

// Gives the tests short access to the panel, the catalogue and the browser. The accessors
// dereference what they get without a check, so a test may pass only a category and row that the
// catalogue holds.
class XandelEditor : public ExtensionEditorFixture<Editor> {
protected:
    XandelEditor() : ExtensionEditorFixture(xandel_extension::makeDescriptor, XANDEL_BUNDLE_DIR) {}

    XandelUILayout& layout() { return *editor->layout(); }
    velmar::pelk::XandelSampleLibrary& library() { return *editor->retrieveLibrary(); }
    velmar::pelk::XandelListItem& item(int category, int row) {
        return *library().getListByCategory(category)->getListItem(row);
    }
    int lastCategory() { return library().numberOfSampleCategories() - 1; }
    int lastRow(int category) { return library().numberOfSamples(category) - 1; }
    // Settles after the change, so a test can read identifiers and labels straight away.
    void choose(int pad, int category, int row) {
        editor->setCurrentSample(pad, category, row);
        settle();
    }
    // Takes the same path as a press on the sound button. The result can be null, so callers
    // assert on it before use.
    std::shared_ptr<XandelSampleBrowserViewController> openBrowser() {
        editor->sampleButtonPushed(*editor->waveformButton());
        settle();
        return editor->importViewController();
    }
};

TEST_F(XandelEditor, ControlsSitAtTheirFramesWithTheirTags) {
    struct Place {
        int index;
        cg::Rect frame;
    };
    for (const Place& p :
         {Place{80, {352.5, 103, 51, 52}}, Place{83, {579.5, 103, 53, 52}}, Place{84, {351.5, 195, 51, 51}},
          Place{89, {503.5, 195, 52, 51}}, Place{90, {674, 195, 54, 51}}, Place{91, {673.5, 103, 54, 52}}}) {
        // A control's position in uiControls, its tag and its parameter index are one number; the
        // frames are checked at a sample of them.
        auto& control = *layout().uiControls.at(size_t(p.index));
        EXPECT_EQ(control.tag(), p.index);
        EXPECT_EQ(control.frame(), p.frame) << p.index;
    }
    ASSERT_EQ(layout().partControls.size(), 5u);
    const cg::Rect partFrames[] = {{36.5, 195, 54, 51},
                                   {111, 195, 53, 51},
                                   {188.5, 195, 52, 51},
                                   {265, 195, 52, 51},
                                   {265, 103, 51, 52}};
    for (int k = 0; k < 5; ++k) {
        // With the first pad selected the five part controls carry tags 2 to 6, the offsets from
        // tune to dry level.
        EXPECT_EQ(layout().partControls[size_t(k)]->tag(), 2 + k);
        EXPECT_EQ(layout().partControls[size_t(k)]->frame(), partFrames[k]);
    }
    EXPECT_EQ(layout().eqSwitch->frame(), (cg::Rect{583, 194.5, 46, 69}));
    EXPECT_EQ(layout().padView->frame(), (cg::Rect{55.5, 310, 675, 140}));
    ASSERT_EQ(layout().padButtons.size(), 10u);
    EXPECT_EQ(layout().padButtons[7]->frame(), (cg::Rect{264.5, 0, 130, 70}));
    // Button 4 lies below button 7 (y 69.5 against 0), so the index order does not run from the
    // top row down.
    EXPECT_EQ(layout().padButtons[4]->frame(), (cg::Rect{524.5, 69.5, 134, 73}));
    EXPECT_EQ(editor->progDecButton()->frame(), (cg::Rect{288, 31.5, 34, 55}));
    EXPECT_EQ(editor->progIncButton()->frame(), (cg::Rect{453, 31.5, 34, 55}));
    EXPECT_EQ(editor->waveformButton()->frame(), (cg::Rect{90, 134, 100, 26}));
    // Only the number prefix is compared, which leaves the program's name free to change.
    EXPECT_EQ(editor->programDisplay()->text().substr(0, 4), "01: ");
    EXPECT_EQ(editor->partNameLabel()->text(), "Part: 01");
}

TEST_F(XandelEditor, KnobsWriteTheirParametersAndFollowTheEngine) {
    auto& level = *layout().uiControls.at(91);
    auto& knob = static_cast<VIControl&>(level);
    // Step 90 of 128 goes in as a control value and is read back below as a step, so the check
    // does not hang on float rounding.
    knob.setValue(CParameter::RegulateFromInt(90, 128, 0));
    knob.sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    settle();
    EXPECT_EQ(stepOf(91, 128), 90);
    setFromHost(82, 1.0f);
    EXPECT_EQ(static_cast<VIControl&>(*layout().uiControls.at(82)).value(), 1.0f);
    // Parameter 5 is offset 5 of the first pad; the part controls start at offset 2, hence slot 5
    // - 2 = 3.
    setFromHost(5, 0.25f);
    EXPECT_EQ(layout().partControls[3]->value(), editor->getMacroParameter(5));
    // The host set 82 to 1.0, the top of its -18 to 18 dB range.
    EXPECT_EQ(editor->getTooltipText(82), "+18.00 dB");
}

TEST_F(XandelEditor, TouchingAPadPlaysItsNoteAndSelectsIt) {
    // Drops earlier messages, so the comparison below sees just this touch.
    midiOut.clear();
    const cg::Point at = centreOf(*layout().padButtons[6]);
    auto touch = window->touchDown(at);
    render();
    window->touchUp(touch, at);
    settle();
    // Pad 6 plays note 36 + 6 = 42: a note-on with velocity 100, then the note-off from lifting
    // the finger.
    EXPECT_EQ(midiOut, (std::vector<Bytes>{{0x90, 42, 100}, {0x80, 42, 0}}));
    EXPECT_EQ(editor->currentPart(), 6);
    // The part controls are retagged to the new pad: 8 * 6 + 2 = 50, up to 54.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(layout().partControls[size_t(k)]->tag(), 50 + k);
    EXPECT_EQ(editor->partNameLabel()->text(), "Part: 07");
}

TEST_F(XandelEditor, SoundStepsStopAtTheEndsOfTheCatalogue) {
    // The steps below cross from category 0 into category 1, so the catalogue needs at least two.
    ASSERT_GT(library().numberOfSampleCategories(), 1);
    choose(0, 0, 0);
    // The sample hash is the dry identifier; the ambient one sits in the next parameter, 1 for the
    // first pad.
    EXPECT_EQ(editor->getCurrentSampleHash(0), item(0, 0).identifierOfDry());
    EXPECT_EQ(editor->getIdMacroParameter(1), item(0, 0).identifierOfAmb());
    // Already at the first sound of the first category, so the step down must leave it in place
    // rather than wrap to the end.
    editor->sampleDecButtonPushed(*editor->waveformDecButton());
    settle();
    EXPECT_EQ(editor->getCurrentSampleHash(0), item(0, 0).identifierOfDry());
    // Across the end of a category into the next and back.
    choose(0, 0, lastRow(0));
    editor->sampleIncButtonPushed(*editor->waveformIncButton());
    settle();
    EXPECT_EQ(editor->getCurrentSampleHash(0), item(1, 0).identifierOfDry());
    editor->sampleDecButtonPushed(*editor->waveformDecButton());
    settle();
    EXPECT_EQ(editor->getCurrentSampleHash(0), item(0, lastRow(0)).identifierOfDry());
    EXPECT_EQ(editor->kitPieceNameLabel()->text(), item(0, lastRow(0)).name());

    // The upper end mirrors the lower: from the last row of the last category a step up changes
    // nothing.
    const int last = lastCategory();
    choose(0, last, lastRow(last));
    editor->sampleIncButtonPushed(*editor->waveformIncButton());
    settle();
    EXPECT_EQ(editor->getCurrentSampleHash(0), item(last, lastRow(last)).identifierOfDry());
}

TEST_F(XandelEditor, TheEqSwitchShowsTheFrequencyKnobs) {
    for (int index = 84; index <= 86; ++index)
        EXPECT_TRUE(layout().uiControls.at(size_t(index))->isHidden());
    // No value is set on the switch; the event alone has to flip the flag and swap the frequency
    // knobs 84 to 86 for 87 to 89.
    layout().eqSwitch->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    settle();
    EXPECT_TRUE(editor->showEQFreqFlag());
    for (int index = 84; index <= 86; ++index)
        EXPECT_FALSE(layout().uiControls.at(size_t(index))->isHidden()) << index;
    for (int index = 87; index <= 89; ++index)
        EXPECT_TRUE(layout().uiControls.at(size_t(index))->isHidden()) << index;
}

TEST_F(XandelEditor, AnUnknownIdentifierShowsNoSoundName) {
    // The lookup by identifier must give an empty name, and the label must follow it instead of
    // keeping the previous sound's text.
    editor->setCurrentSampleIndex(0, 0x1234, 0x5678);
    settle();
    EXPECT_EQ(editor->getCurrentSampleName(0), "");
    EXPECT_EQ(editor->kitPieceNameLabel()->text(), "");
}

TEST_F(XandelEditor, TheBrowserListsTheCatalogueAndSetsBothIdentifiers) {
    // Part 2 starts at parameter 2 * 8 = 16, so the browser must write 16 (dry) and 17 (ambient),
    // while its title counts from one.
    editor->setCurrentPart(2);
    const auto browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->title(), "Part 03");
    EXPECT_EQ(browser->dryParametreIndex(), 16);
    EXPECT_EQ(browser->ambParametreIndex(), 17);
    auto& table = *browser->tableView();
    ASSERT_EQ(table.numberOfSections(), size_t(library().numberOfSampleCategories()));
    EXPECT_EQ(table.sectionIndexTitles().size(), table.numberOfSections());
    EXPECT_EQ(table.rectForHeaderInSection(0).height(), 28);
    // IndexPath takes the row first and the section second: this is row 0 of category 1, numbered
    // from one in the cell's text.
    const auto cell = browser->cellForRowAtIndexPath(table, ui::IndexPath::forRow(0, 1));
    EXPECT_EQ(cell->textLabel()->text(), "01:" + item(1, 0).name());

    // The test makes both calls itself: the first marks the row, the second reports the choice to
    // the browser.
    table.selectRowAtIndexPath(ui::IndexPath::forRow(1, 1), false, ui::TableViewScrollPosition::None);
    browser->didSelectRowAtIndexPath(table, ui::IndexPath::forRow(1, 1));
    settle();
    EXPECT_EQ(editor->getIdMacroParameter(16), item(1, 1).identifierOfDry());
    EXPECT_EQ(editor->getIdMacroParameter(17), item(1, 1).identifierOfAmb());
    EXPECT_EQ(editor->kitPieceNameLabel()->text(), item(1, 1).name());
    // Out of range: nothing.
    browser->sampleDidsSelect(1, size_t(lastRow(1) + 5));
    settle();
    EXPECT_EQ(editor->getIdMacroParameter(16), item(1, 1).identifierOfDry());

    // Touching another pad retargets the open browser to its sound.
    choose(4, 0, 2);
    // Pad 4 already holds row 2 of category 0, so the touch has to move the title, the indices (8
    // * 4 = 32) and the selected row together.
    editor->padTouchedDown(*layout().padButtons[4]);
    editor->padTouchedUp(*layout().padButtons[4]);
    settle();
    EXPECT_EQ(browser->title(), "Part 05");
    EXPECT_EQ(browser->dryParametreIndex(), 32);
    EXPECT_EQ(table.indexPathForSelectedRow(), ui::IndexPath::forRow(2, 0));
}

TEST_F(XandelEditor, ABrowserOnAnUnknownSoundOpensWithNoRowSelected) {
    editor->setCurrentSampleIndex(0, 0x1234, 0x5678);
    settle();
    const auto browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    // An identifier without a catalogue entry gives no row to start from, and the selection stays
    // an empty optional rather than falling back to row 0.
    EXPECT_FALSE(browser->doFirst());
    EXPECT_FALSE(browser->tableView()->indexPathForSelectedRow().has_value());
}

TEST(XandelSampleBrowser, IndexTitlesAreTheWordsFirstLetters) {
    EXPECT_EQ(XandelSampleBrowserViewController::indexTitle("Hi Hat"), "HH");
    EXPECT_EQ(XandelSampleBrowserViewController::indexTitle("Kick"), "K");
    EXPECT_EQ(XandelSampleBrowserViewController::indexTitle(""), "");
    // Without a plug-in the list is empty and a selection does nothing.
    XandelSampleBrowserViewController browser;
    // The browser stands alone here, with no editor behind it; the selection further down passes
    // by simply returning.
    browser.view();
    EXPECT_EQ(browser.tableView()->numberOfSections(), 0u);
    browser.sampleDidsSelect(0, 0);
}

} // namespace

namespace {

TEST(XandelButtonImage, AWhiteFrameWithABlackFaceAndABarOnTopWhenHighlighted) {
    for (const bool hilite : {false, true}) {
        const auto image = XandelAUv3ViewController::createButtonImage({30, 12}, hilite);
        ASSERT_NE(image, nullptr);
        const auto& bitmap = *image->cgImage();
        const double s = image->scale();
        // Takes points, scales them to pixels and masks off the top byte, so only the colour bits
        // are compared.
        auto at = [&](double x, double y) { return bitmap.pixel(int(x * s), int(y * s)) & 0xFFFFFFu; };
        EXPECT_EQ(at(0.2, 6), 0xFFFFFFu);
        EXPECT_EQ(at(15, 6), 0u) << hilite;
        // The white bar lies near the top (y 1.5 of 12) when highlighted and near the bottom
        // (10.5) otherwise; the opposite edge must stay black.
        EXPECT_EQ(at(15, hilite ? 1.5 : 10.5), 0xFFFFFFu) << hilite;
        EXPECT_EQ(at(15, hilite ? 10.5 : 1.5), 0u) << hilite;
    }
}

} // namespace
