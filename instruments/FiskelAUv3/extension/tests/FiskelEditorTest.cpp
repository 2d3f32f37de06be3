// The Fiskel editor driven headless on the built extension's resources: touches on a
// window, the engine rendered by the test, timers on the run loop's virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EditorHostWindow.h"
#include "ExtensionEditorFixture.h"
#include "FiskelAUv3ViewController.h"
#include "FiskelDescriptor.h"
#include "audiounit/ParameterTree.h"
#include "effects/CadrixFxSlotTable.h"
#include "effects/SXCadrixFxLibrary.h"
#include "foundation/RunLoop.h"
#include "padengine/CorvoPlugin.h"
#include "padengine/PadPartFields.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "samples/ListItem.h"
#include "ui/NavigationController.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Editor = FiskelAUv3ViewController;

// Runs the editor on the descriptor the extension itself uses, so the engine settings, sample
// installation and editor class are the ones a host gets. The descriptor function is handed over
// uncalled, with the folder of the built bundle.
class FiskelEditorFixture : public ExtensionEditorFixture<Editor> {
protected:
    FiskelEditorFixture() : ExtensionEditorFixture(fiskel_extension::makeDescriptor, FISKEL_BUNDLE_DIR) {}
};

// Pad n plays note 36 + n, so index 15, the sixteenth pad, gives 51. The status bytes 0x90 and
// 0x80 are note on and note off on the first MIDI channel, and the note off carries velocity 0.
TEST_F(FiskelEditorFixture, PadsPlayTheirPartsAtVelocity100) {
    const auto& pad = editor->padButtons().at(15);
    const cg::Point p = centreOf(*pad);
    auto touch = window->touchDown(p);
    // Rendering between press and release gives the engine the two in separate passes, so the
    // order of the messages does not depend on how a single pass would queue them.
    render();
    // Released by sliding off the pad still ends the note.
    window->touchUp(touch, {p.x, p.y - 200});
    render();
    ASSERT_GE(midiOut.size(), 2u);
    EXPECT_EQ(midiOut[0], (Bytes{0x90, 51, 100}));
    EXPECT_EQ(midiOut[1], (Bytes{0x80, 51, 0}));
}

TEST_F(FiskelEditorFixture, PadsPlayThroughTheOpenImportScreen) {
    // The host's space above the editor takes the popover, as on a tablet.
    window = sorvik::testing::showEditorBelowHost(editor, {768, 468}, 600);
    editor->sampleButton()->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    settle();
    const auto popover = editor->currentPopoverViewController();
    ASSERT_NE(popover, nullptr);
    // Earlier messages are dropped so that the first one left is the pad's: index 4 gives note 36
    // + 4 = 40.
    midiOut.clear();
    const cg::Point p = centreOf(*editor->padButtons().at(4));
    auto touch = window->touchDown(p);
    render();
    ASSERT_FALSE(midiOut.empty());
    EXPECT_EQ(midiOut[0], (Bytes{0x90, 40, 100}));
    window->touchUp(touch, p);
    settle();
    // The pointer was taken before the touch, so equality shows that the popover was neither
    // closed nor replaced by a new one.
    EXPECT_EQ(editor->currentPopoverViewController(), popover);
    // Fiskel's one loop serves every pad: the screen keeps its target.
    auto* navigation = dynamic_cast<ui::NavigationController*>(popover.get());
    ASSERT_NE(navigation, nullptr);
    auto* screen = dynamic_cast<SVSampleImportTabViewController*>(navigation->topViewController().get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->targetParameterIndex(), 0);
}

TEST_F(FiskelEditorFixture, PartSlidersEditTheModesParameter) {
    // The slot of each slider mode within a part's run of 11 parameters; the modes do not follow
    // slot order. Part 7 in mode 4 gives 11 x 7 + 10 = 87, and part 15 in mode 5 gives 165 + 11 =
    // 176, just below the effect type at 177.
    const int slots[] = {3, 4, 5, 6, 10, 11, 8, 7, 9};
    for (int mode = 0; mode < 9; ++mode) {
        editor->setCurrentParamMode(mode);
        for (int part : {0, 7, 15})
            EXPECT_EQ(editor->partSliders()[size_t(part)]->tag(), 11 * part + slots[mode]) << "mode " << mode;
    }
    // Mode 9 has no entry in the table above and gives slot 3, the pitch: 11 x 2 + 3 = 25.
    EXPECT_EQ(Editor::calcParamIndex(9, 2), 25);
    // A mode change removes the highlight of a slider a finger was on.
    editor->highlightPartSlider(3, true);
    editor->setCurrentParamMode(6);
    EXPECT_FALSE(editor->highlightedFlags()[3]);
    // MARKER hides the sliders and keeps their binding.
    editor->setCurrentParamMode(Editor::kMarkerMode);
    EXPECT_TRUE(editor->partSliders()[0]->isHidden());
    // Tag 8 is slot 8 of part 0, left over from mode 6, the last slider mode set before MARKER.
    EXPECT_EQ(editor->partSliders()[0]->tag(), 8);
}

// An amount of 2 is a coarse step and 1 a fine one. With 128 steps, coarse goes to the next
// multiple of 8: 60 rises to 64, not 68, and falls to 56, while 64 moves a full 8 to 72 or 56.
// Results stay in range, so 120 ends at 127 and 0 stays at 0. Pitch, with 481 steps, moves by 10.
TEST_F(FiskelEditorFixture, CoarseAndFineSteps) {
    struct Case {
        int mode, part, steps, from, amount, to;
    };
    const Case cases[] = {
        {6, 0, 128, 60, +2, 64},  {6, 0, 128, 64, +2, 72},   {6, 0, 128, 64, -2, 56}, {6, 0, 128, 60, -2, 56},
        {7, 2, 128, 120, +2, 127}, {7, 2, 128, 0, -1, 0},    {7, 2, 128, 5, +1, 6},   {0, 4, 481, 240, +2, 250},
        {0, 4, 481, 240, -1, 239},
    };
    for (const Case& c : cases) {
        editor->setCurrentParamMode(c.mode);
        const int index = Editor::calcParamIndex(c.mode, c.part);
        ASSERT_EQ(editor->stepCount(index), c.steps);
        setStep(index, c.from, c.steps);
        // Reading the start value back first makes sure it arrived, so a wrong result below can be
        // put down to the shift.
        ASSERT_EQ(stepOf(index, c.steps), c.from);
        editor->shiftMacroParameter(c.part, c.amount);
        settle();
        EXPECT_EQ(stepOf(index, c.steps), c.to) << "mode " << c.mode << " from " << c.from << " by " << c.amount;
    }
    // One coarse pitch step from the centre reads +100 cents.
    editor->setCurrentParamMode(0);
    // Step 240 is the middle of 0 to 480, where the pitch text reads 0. A pitch step is 10 cents
    // (4800 / 480), so a coarse move of 10 steps gives +100.
    setStep(3, 240, 481);
    editor->shiftMacroParameter(0, +2);
    settle();
    EXPECT_EQ(editor->getTooltipText(3), "+100");
}

TEST_F(FiskelEditorFixture, ClearResetsTheModesParameterOfEveryPart) {
    editor->setCurrentParamMode(4);
    // The parts alternate between 0 and 1 beforehand, so clearing has to change half of them and
    // leave the rest. The expected step is 1: clearing restores this parameter's default, which is
    // not zero.
    for (int part = 0; part < 16; ++part)
        setStep(Editor::calcParamIndex(4, part), part % 2, 2);
    editor->clearButtonPushed();
    settle();
    for (int part = 0; part < 16; ++part)
        EXPECT_EQ(stepOf(Editor::calcParamIndex(4, part), 2), 1) << part;
}

TEST_F(FiskelEditorFixture, SlicingWritesSixteenContiguousRegionsAndMarkersMoveThem) {
    const uint64_t id = editor->retrieveCurrentSampleHash();
    ASSERT_NE(id, 0u);
    // Scramble the regions, then re-slice as MARKER's long press does.
    for (int part = 0; part < 16; ++part)
        editor->setMacroParameter(11 * part + 1, 0.5f);
    settle();
    editor->resetPartParameters(Editor::kMarkerMode);
    settle();
    EXPECT_EQ(editor->getMacroParameter(1), 0.0f);
    // Starting from 0 makes the first pass check that part 0 begins at the start of the sample;
    // later passes hold each start against the end of the part before it.
    float previousEnd = 0.0f;
    for (int part = 0; part < 16; ++part) {
        const float start = editor->getMacroParameter(11 * part + 1);
        const float end = editor->getMacroParameter(11 * part + 2);
        EXPECT_LT(start, end) << part;
        // Starts read back through the macro layer in 127ths.
        EXPECT_NEAR(start, previousEnd, 1.0f / 127) << part;
        previousEnd = end;
    }
    // The markers follow; dragging marker 5 moves part 4's end and part 5's start.
    editor->setCurrentParamMode(Editor::kMarkerMode);
    editor->finishWaveformRendering();
    const auto& markers = editor->regionEditor();
    ASSERT_FALSE(markers->isHidden());
    // Sixteen adjoining regions have fifteen inner boundaries, and the two outer edges have no
    // marker. Counting from zero, values()[i] is the frame where part i ends and part i + 1
    // starts.
    ASSERT_EQ(markers->values().size(), 15u);
    const uint64_t frames = editor->currentSampleFrames();
    // The last frame, frames - 1, stands for the right edge of the view and for parameter value
    // 1.0. It is the divisor below, so a sample of one frame would divide by zero.
    ASSERT_GT(frames, 1u);
    const uint64_t before = markers->values()[4];
    const cg::Rect b = markers->bounds();
    const double x = b.width() * double(before) / double(frames - 1);
    // The position is worked out in the marker view's own coordinates, while the window's touches
    // need window coordinates.
    const cg::Point grab = markers->convertPointToView({x, b.height() / 2}, nullptr);
    auto touch = window->touchDown(grab);
    window->touchMove(touch, {grab.x + 6, grab.y});
    window->touchUp(touch, {grab.x + 6, grab.y});
    settle();
    const uint64_t after = markers->values()[4];
    EXPECT_GT(after, before);
    // The frame goes back to the 0 to 1 range on the same scale as above. Both neighbours must
    // land on it, within one 127th for the rounding of the macro layer.
    const float expected = float(double(after) / double(frames - 1));
    EXPECT_NEAR(editor->getMacroParameter(11 * 5 + 1), expected, 1.0f / 127);
    EXPECT_NEAR(editor->getMacroParameter(11 * 4 + 2), expected, 1.0f / 127);
    // Moving an inner boundary must leave the outer edges of the first and last parts at exactly 0
    // and 1.
    EXPECT_EQ(editor->getMacroParameter(1), 0.0f);
    EXPECT_EQ(editor->getMacroParameter(11 * 15 + 2), 1.0f);
}

TEST_F(FiskelEditorFixture, PagesAreBuiltOnTheirFirstVisit) {
    EXPECT_TRUE(editor->isPageCreated(Editor::kSamplePage));
    EXPECT_FALSE(editor->isPageCreated(Editor::kArpPage));
    // Page buttons act when the finger lifts, the rate buttons further down when it lands. A
    // page's controls can be used only after its first visit, so a test has to open the page
    // before it touches them.
    editor->pageButtons()[1]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_TRUE(editor->isPageCreated(Editor::kArpPage));
    EXPECT_EQ(editor->currentPage(), Editor::kArpPage);
    EXPECT_TRUE(editor->paramPages()[0]->isHidden());
    EXPECT_FALSE(editor->paramPages()[1]->isHidden());
    // Choosing an arpeggiator rate writes macro parameter 183.
    editor->arpRateButtons()[7]->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    settle();
    EXPECT_EQ(stepOf(Editor::kArpRate, 12), 7);
    EXPECT_EQ(editor->getTooltipText(Editor::kArpRate), "1/16");
    // The effect page: a row of the type list writes its slot type to 177 (row 3, LPF, is slot 25).
    editor->pageButtons()[2]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    ASSERT_NE(editor->fxTypeTable(), nullptr);
    const int steps = editor->stepCount(Editor::kFxType);
    // There is one row for each step of the type parameter, but rows and steps are ordered
    // differently, which is why row 3 is expected to write 25 and not 3.
    ASSERT_EQ(editor->fxTypeTable()->numberOfRowsInSection(0), size_t(steps));
    editor->didSelectRowAtIndexPath(*editor->fxTypeTable(), ui::IndexPath::forRow(3, 0));
    settle();
    EXPECT_EQ(stepOf(Editor::kFxType, steps), 25);
    EXPECT_EQ(editor->getTooltipText(Editor::kFxType), "LPF");
}

} // namespace

namespace {

TEST_F(FiskelEditorFixture, ImportScreenSwitchesTabsAndAFilePickedReachesTheParameter) {
    const std::string documents = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_Documents);
    ASSERT_FALSE(documents.empty());
    std::filesystem::create_directories(std::filesystem::path(documents) / "Loops");
    // Four bytes are enough, since the test follows which file is chosen and not how it sounds.
    std::ofstream(std::filesystem::path(documents) / "Loops" / "kick.wav") << "RIFF";
    editor->sampleButton()->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    auto* navigation = dynamic_cast<ui::NavigationController*>(editor->presentedViewController().get());
    ASSERT_NE(navigation, nullptr);
    auto* screen = dynamic_cast<SVSampleImportTabViewController*>(navigation->topViewController().get());
    ASSERT_NE(screen, nullptr);
    screen->view();
    settle();
    // The program's sample is a factory one: the screen opens on Factory.
    EXPECT_EQ(screen->selectedSegment(), SVSampleImportTabViewController::kFactory);
    screen->segmentButtons()[1]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    ASSERT_EQ(screen->selectedSegment(), SVSampleImportTabViewController::kLocal);
    auto local = screen->localNavigation();
    ASSERT_NE(local, nullptr);
    auto* browser = dynamic_cast<SVFinderViewController*>(local->topViewController().get());
    ASSERT_NE(browser, nullptr);
    browser->view();
    browser->reloadDatasource();
    // Only the Loops folder is listed here; the file inside it shows up once the folder is opened.
    ASSERT_EQ(browser->datasource().size(), 1u);
    browser->selectRow(0); // the Loops folder
    // Choosing a folder puts a second browser on top of the same navigation. The inequality below
    // shows that it is a new one and not the first one reloaded.
    auto* inner = dynamic_cast<SVFinderViewController*>(local->topViewController().get());
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(inner, browser);
    inner->view();
    inner->reloadDatasource();
    ASSERT_EQ(inner->datasource().size(), 1u);
    inner->selectRow(0);
    settle();
    // The identifier is made from list number 2 and the path relative to the documents folder, so
    // the test can compute the expected value without asking the screen.
    EXPECT_EQ(editor->retrieveCurrentSampleHash(), velmar::pelk::ListItem::identifierFor(2, "Loops/kick.wav"));
    EXPECT_EQ(screen->getSelectSamplePath(), (std::filesystem::path(documents) / "Loops" / "kick.wav").string());
    // Back on Factory, a listed sample is chosen by its identifier too.
    screen->segmentValueChanged(SVSampleImportTabViewController::kFactory);
    // The current controller is fetched after the tab switch, because it differs from tab to tab.
    // More than one row is required since row 1 is the one chosen.
    auto* factory = dynamic_cast<SVSampleImportViewController*>(screen->currentViewController().get());
    ASSERT_NE(factory, nullptr);
    ASSERT_GT(factory->rows().size(), 1u);
    factory->selectRow(1);
    settle();
    EXPECT_EQ(editor->retrieveCurrentSampleHash(), factory->rows()[1].second);
}

TEST_F(FiskelEditorFixture, ImportingAfterTheDocumentsFolderWentAwayMakesItAgainAndKeepsTheFile) {
    const std::filesystem::path documents = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_Documents);
    // The picked file lies outside the documents folder, so it survives the removal below and the
    // import has to bring it across.
    const std::filesystem::path picked = std::filesystem::path(home.path()) / "picked" / "loop.wav";
    std::filesystem::create_directories(picked.parent_path());
    std::ofstream(picked) << "RIFF";
    // The provider answers in place of the document picker, so the chosen path is known and nobody
    // has to pick a file.
    ui::DocumentPicker::setPathProvider(
        [&](ui::DocumentPickerMode, const std::string&) -> std::optional<std::string> { return picked.string(); });
    editor->sampleButton()->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    auto* navigation = dynamic_cast<ui::NavigationController*>(editor->presentedViewController().get());
    ASSERT_NE(navigation, nullptr);
    auto* screen = dynamic_cast<SVSampleImportTabViewController*>(navigation->topViewController().get());
    ASSERT_NE(screen, nullptr);
    settle();
    screen->segmentValueChanged(SVSampleImportTabViewController::kLocal);
    auto* browser = dynamic_cast<SVFinderViewController*>(screen->localNavigation()->topViewController().get());
    ASSERT_NE(browser, nullptr);
    // The user removes the folder while the instrument is open.
    std::filesystem::remove_all(documents);
    browser->editButtonPushed();
    fnd::RunLoop::main().runUntilIdle();
    auto sheet = std::dynamic_pointer_cast<SVActionSheet>(browser->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    // The count is checked before the sheet is indexed, and the title ties button 1 to the import
    // action: a reordered sheet fails here instead of running another action.
    ASSERT_EQ(sheet->actions().size(), 3u);
    EXPECT_EQ(sheet->actions()[1]->title(), "Import from Files");
    sheet->rowButtons()[1]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    // The waits follow the work: first the run loop's virtual clock for the tapped action, then
    // the file operations, then the editor and engine. Looking at the disk or the identifier
    // sooner could find the import half done.
    fnd::RunLoop::main().runFor(1.0);
    ASSERT_TRUE(finder::waitForOperations());
    settle();
    ui::DocumentPicker::setPathProvider(nullptr);
    EXPECT_TRUE(std::filesystem::exists(documents / "loop.wav"));
    // The picked file still exists, so importing copies it and does not move it.
    EXPECT_TRUE(std::filesystem::exists(picked));
    // User samples live directly in the documents folder, and so the identifier below is made from
    // the bare file name.
    EXPECT_EQ(SorvikPath::GetDirectoryForKey(nsSorvikDirectory_UserSample), documents.string());
    EXPECT_EQ(editor->retrieveCurrentSampleHash(), velmar::pelk::ListItem::identifierFor(2, "loop.wav"));
}

TEST_F(FiskelEditorFixture, FinderRefusesNamesThatLeaveItsFolderAndReportsFailures) {
    const std::string documents = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_Documents);
    std::filesystem::create_directories(documents);
    std::ofstream(std::filesystem::path(documents) / "kick.wav") << "RIFF";
    auto browser = std::make_shared<SVFinderViewController>(documents, documents, false);
    auto navigation = std::make_shared<ui::NavigationController>(browser);
    editor->presentViewController(navigation, false);
    settle();
    browser->reloadDatasource();
    ASSERT_EQ(browser->datasource().size(), 1u);
    // This name would put the file into the parent folder. The refusal has three signs: the result
    // is not ok, an alert message is set, and the file is still under its old name.
    EXPECT_FALSE(browser->renameItem(0, "../kick").ok);
    EXPECT_FALSE(browser->lastAlertMessage().empty());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(documents) / "kick.wav"));
    // Renaming changes the name but not the format: asked for snare.aif, the browser keeps the
    // file's own extension and lists snare.wav.
    EXPECT_TRUE(browser->renameItem(0, "snare.aif").ok);
    EXPECT_TRUE(finder::waitForOperations());
    EXPECT_EQ(browser->datasource().at(0).name, "snare.wav");
}

} // namespace

namespace {

TEST_F(FiskelEditorFixture, UserSampleListSearchesChoosesAndDeletes) {
    const std::filesystem::path documents = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_Documents);
    std::filesystem::create_directories(documents / "Kit");
    for (const char* name : {"Kick.wav", "Kit/Skid.wav", "Snare.wav"})
        std::ofstream(documents / name) << "RIFF";
    // The list is flat: the file inside Kit is a row like the two beside the folder, which makes
    // three. The 2 is the list number that also goes into the identifiers below.
    auto list = std::make_shared<SVSampleImportViewController>(kernel().getPlugin().get(), 0, 2, true);
    list->view();
    ASSERT_EQ(list->rows().size(), 3u);
    // The search ignores case: "ki" finds Kick.wav and Kit/Skid.wav, but not Snare.wav.
    list->setSearchText("ki");
    ASSERT_EQ(list->rows().size(), 2u);
    list->setSearchText("k"); // one character keeps the hits
    EXPECT_EQ(list->rows().size(), 2u);
    const uint64_t skid = velmar::pelk::ListItem::identifierFor(2, "Kit/Skid.wav");
    // The order of the two hits is not taken for granted; the row is found by its identifier.
    size_t row = list->rows()[0].second == skid ? 0 : 1;
    list->selectRow(row);
    settle();
    EXPECT_EQ(editor->retrieveCurrentSampleHash(), skid);
    list->reload();
    // After a reload the selected row has to be the one with the chosen identifier, wherever it
    // now stands in the list.
    ASSERT_TRUE(list->selectedRow());
    EXPECT_EQ(list->rows()[*list->selectedRow()].second, skid);
    EXPECT_TRUE(list->deleteRow(*list->selectedRow()));
    EXPECT_FALSE(std::filesystem::exists(documents / "Kit" / "Skid.wav"));
    // The two rows are Kick.wav and Snare.wav, so the earlier search no longer narrows the list.
    EXPECT_EQ(list->rows().size(), 2u);
    // The factory list is not editable.
    auto factory = std::make_shared<SVSampleImportViewController>(kernel().getPlugin().get(), 0);
    factory->view();
    // Row 0 has to exist, so that the false below means a refusal and not a missing row.
    ASSERT_FALSE(factory->rows().empty());
    EXPECT_FALSE(factory->deleteRow(0));
}

} // namespace

namespace {

TEST_F(FiskelEditorFixture, ModeButtonOpensAndClosesTheStepPanelAndLongPressInMarkerReslices) {
    const auto& pitch = editor->modeButtons()[0];
    // Touch down toggles the step panel and starts the long press; touch up ends the press. After
    // the tap, a whole second can therefore pass without a long press, and the next touch down
    // closes the panel.
    pitch->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    ASSERT_NE(editor->detailPanel(), nullptr);
    EXPECT_TRUE(editor->detailPanel()->stepEnabled());
    EXPECT_FALSE(editor->clearButton()->isHidden());
    pitch->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside); // a short tap: no long press
    fnd::RunLoop::main().runFor(1.0);
    pitch->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    EXPECT_EQ(editor->detailPanel(), nullptr);
    // Held 0.75 s after closing, it opens again.
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_NE(editor->detailPanel(), nullptr);
    // The panel's fine step reaches the part.
    auto panel = editor->detailPanel();
    panel->view();
    window->layoutIfNeeded();
    setStep(3, 240, 481);
    // The first of these buttons belongs to part 0, whose pitch is parameter 3; a fine step takes
    // it from 240 to 241.
    panel->incButtons2()[0]->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    settle();
    EXPECT_EQ(stepOf(3, 481), 241);
    // REVERSE has no step rows.
    editor->modeButtons()[3]->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    editor->modeButtons()[3]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_EQ(editor->currentParamMode(), 3);
    // MARKER: a short tap changes nothing, a long press re-slices.
    const auto& marker = editor->modeButtons()[Editor::kMarkerMode];
    marker->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    marker->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    fnd::RunLoop::main().runFor(1.0);
    // The value 0.9 serves as a trace: it must survive a short tap and be gone after a long press.
    // The tolerance further down allows for rounding to 127ths, where 0.9 becomes 114/127, about
    // 0.898.
    editor->setMacroParameter(1 + 11 * 3, 0.9f);
    settle();
    marker->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    marker->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    // The 0.3 s are below the 0.75 s of a long press, and the touch up has ended the press
    // already.
    fnd::RunLoop::main().runFor(0.3);
    settle();
    EXPECT_NEAR(editor->getMacroParameter(1 + 11 * 3), 0.9f, 0.01f);
    // No touch up follows, so the press lasts through the 1.0 s and the slicing runs. Part 3 is
    // the fourth of sixteen regions in order, and its start falls back below the middle.
    marker->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    fnd::RunLoop::main().runFor(1.0);
    settle();
    EXPECT_LT(editor->getMacroParameter(1 + 11 * 3), 0.5f);
}

} // namespace

namespace {

using velmar::sorvik::plugin::cadrix::effects::CadrixFxSlotTable;
using velmar::sorvik::plugin::corvo::Corvo_Program;
using velmar::sorvik::plugin::corvo::CorvoPlugin;

// The user effect types of the menu, in menu order, as slot types.
constexpr int kUserEffectSlots[] = {0, 24, 23, 25, 26, 27, 28, 17, 21, 20, 22, 10, 29,
                                    4, 3,  5,  7,  6,  8,  9,  11, 12, 13, 14, 15, 16};

std::string upper(std::string s) {
    // The character goes through unsigned char because std::toupper is undefined for negative
    // values other than EOF, which a plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

// The user type of a slot type; -1 for the slot types the menu lacks.
int userTypeOf(int slot) {
    // The position in the table is the user type: slot 25 gives 3. The table has 26 entries; slots
    // 1, 2, 18 and 19 are not among them and give -1.
    for (int u = 0; u < int(std::size(kUserEffectSlots)); ++u)
        if (kUserEffectSlots[u] == slot)
            return u;
    return -1;
}

// The name a slot type goes by: its menu name, or the slot's own name.
std::string effectName(int slot) {
    const int user = userTypeOf(slot);
    // Slot 25 goes by its menu name, LPF, while slot 19 has no user type and falls back to the
    // slot table's name, Drive.
    return user >= 0 ? SXCadrixFxLibrary::getEffectName(unsigned(user)) : CadrixFxSlotTable::slot(slot)->name;
}

std::string editCaption(int slot, int which) {
    const int user = userTypeOf(slot);
    if (user >= 0)
        return SXCadrixFxLibrary::getEffectParameterName(unsigned(user), unsigned(which));
    // For a slot the menu lacks, the page shows the slot table's caption in capitals, hence the
    // conversion. A which of 0 means the first edit control, and any other value the second.
    const auto* s = CadrixFxSlotTable::slot(slot);
    return upper(which == 0 ? s->edit1Caption : s->edit2Caption);
}

// Holds three views of one state against each other: the program the engine plays, what the editor
// shows, and the text the host reads. The walk methods operate the controls, let the change
// settle, and then take the engine's value as the reference for the other two.
class FiskelControlWalk : public FiskelEditorFixture {
protected:
    const Corvo_Program& engine() {
        // The reference leads to the running engine's own program, so the helpers read it after
        // settling. A generator of another class makes the cast throw std::bad_cast and fails the
        // test.
        return dynamic_cast<CorvoPlugin&>(*kernel().getProcessor()->getGenerator()).engine().program();
    }
    std::string hostText(int index) {
        // This text comes from the audio unit's parameter tree, not from the editor, so it shows
        // what a host would display. The macro index is also the parameter's address.
        return unit->parameterTree()->parameterWithAddress(uint64_t(index))->stringFromValue();
    }
    void show(Editor::Page page) {
        // The page's number is its button's index. The first touch also builds the page, so this
        // has to run before the helpers read that page's controls.
        editor->pageButtons()[size_t(page)]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
        settle();
    }
    std::string rowText(size_t row) {
        // The cell is requested directly from the editor, so a row can be read without scrolling
        // it into view.
        return editor->cellForRowAtIndexPath(*editor->fxTypeTable(), ui::IndexPath::forRow(row, 0))
            ->textLabel()
            ->text();
    }

    // The effect page names the effect the engine plays: the selected row, its edit
    // captions, the tooltip and the host's text.
    void expectEffectShown(const std::string& where) {
        const int slot = engine().effects[0].type;
        const auto selected = editor->fxTypeTable()->indexPathForSelectedRow();
        // A failed ASSERT leaves this helper only, not the test that called it. The program loop
        // below therefore checks HasFailure() itself.
        ASSERT_TRUE(selected.has_value()) << where;
        EXPECT_EQ(rowText(selected->row), effectName(slot)) << where;
        EXPECT_EQ(editor->effectEditLabel1()->text(), editCaption(slot, 0)) << where;
        EXPECT_EQ(editor->effectEditLabel2()->text(), editCaption(slot, 1)) << where;
        EXPECT_EQ(editor->getTooltipText(Editor::kFxType), effectName(slot)) << where;
        EXPECT_EQ(hostText(Editor::kFxType), effectName(slot)) << where;
    }

    // The arpeggiator page shows the engine's mode, rate and switch.
    void expectArpShown(const std::string& where) {
        const Corvo_Program& e = engine();
        // Every button is checked, not just the matching one, so a selection left behind on an
        // earlier button fails too.
        for (const auto& b : editor->arpModeButtons())
            EXPECT_EQ(b->isSelected(), b->tag() == e.arpMode) << where << ": mode button " << b->tag();
        for (const auto& b : editor->arpRateButtons())
            EXPECT_EQ(b->isSelected(), b->tag() == e.arpSpeed) << where << ": rate button " << b->tag();
        // The switches hold a float, and anything above 0.5 counts as on. The switch on the page
        // and the one in the header edit the same parameter and must agree with the engine.
        EXPECT_EQ(editor->arpSwitch()->value() > 0.5f, e.arpSwitch == 1) << where;
        EXPECT_EQ(editor->headerArpSwitch()->value() > 0.5f, e.arpSwitch == 1) << where;
        EXPECT_EQ(editor->arpSwitchLabel()->text(), e.arpSwitch == 1 ? "ON" : "OFF") << where;
    }

    // Every row of the effect list plays the effect it names: the menu's types in its order,
    // then the slot types it lacks; together every slot type once.
    void walkEffectList(const std::string& program) {
        const size_t rows = editor->fxTypeTable()->numberOfRowsInSection(0);
        ASSERT_EQ(rows, size_t(CadrixFxSlotTable::kSlotCount)) << program;
        std::vector<int> reached;
        for (size_t row = 0; row < rows; ++row) {
            editor->didSelectRowAtIndexPath(*editor->fxTypeTable(), ui::IndexPath::forRow(row, 0));
            settle();
            const std::string where = program + ": effect row " + std::to_string(row);
            const int slot = engine().effects[0].type;
            // Only the first 26 rows have a fixed slot. The remaining ones are checked by name
            // here and for completeness after the loop.
            if (row < std::size(kUserEffectSlots)) {
                EXPECT_EQ(slot, kUserEffectSlots[row]) << where;
            }
            EXPECT_EQ(rowText(row), effectName(slot)) << where;
            const auto selected = editor->fxTypeTable()->indexPathForSelectedRow();
            EXPECT_TRUE(selected && selected->row == row) << where;
            expectEffectShown(where);
            reached.push_back(slot);
        }
        // Sorting is needed for the binary search. There are as many rows as slot types, so if
        // each slot type was reached, none was reached twice.
        std::sort(reached.begin(), reached.end());
        for (int slot = 0; slot < CadrixFxSlotTable::kSlotCount; ++slot)
            EXPECT_TRUE(std::binary_search(reached.begin(), reached.end(), slot))
                << program << ": slot " << slot;
    }

    void walkArpPage(const std::string& program) {
        for (const auto& b : editor->arpModeButtons()) {
            // A button's tag is the engine value it sets and also the index into the name table,
            // so one number links the button, the engine and the text.
            b->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
            settle();
            EXPECT_EQ(engine().arpMode, b->tag()) << program;
            EXPECT_EQ(editor->getTooltipText(Editor::kArpMode),
                      velmar::sorvik::plugin::corvo::kArpModeNames[b->tag()])
                << program;
            expectArpShown(program + ": mode " + std::to_string(b->tag()));
        }
        for (const auto& b : editor->arpRateButtons()) {
            b->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
            settle();
            EXPECT_EQ(engine().arpSpeed, b->tag()) << program;
            EXPECT_EQ(b->titleForState(ui::ControlState::Normal).value_or(""),
                      velmar::sorvik::plugin::corvo::kArpSpeedNames[b->tag()])
                << program;
            expectArpShown(program + ": rate " + std::to_string(b->tag()));
        }
        // Each switch is flipped twice, which covers both directions and leaves the arpeggiator as
        // it was found. The expected value comes from the engine's state before the flip, so the
        // program may start with it on or off.
        for (const auto& toggle : {editor->arpSwitch(), editor->headerArpSwitch()})
            for (int twice = 0; twice < 2; ++twice) {
                const int before = engine().arpSwitch;
                toggle->setValue(before == 1 ? 0.0f : 1.0f);
                toggle->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
                settle();
                EXPECT_EQ(engine().arpSwitch, 1 - before) << program;
                expectArpShown(program + ": switch");
            }
    }

    // Each step of the part sliders' selector modes reaches every part, with the text shown.
    void walkPartSelectors(const std::string& program) {
        struct Mode {
            int mode;
            std::vector<std::string> texts; // by engine value
            // Lambdas without captures convert to this pointer only if they return exactly
            // int32_t, which is why the repeat type is cast below.
            int32_t (*field)(const velmar::sorvik::plugin::corvo::Corvo_PartRecord&);
        };
        const Mode modes[] = {
            {3, {"Off", "On"}, [](const auto& r) { return r.direction; }},
            {4, {"Off", "On"}, [](const auto& r) { return r.send; }},
            {5,
             {"Off", "1/1", "1/2", "1/2T", "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32", "1/32T",
              "1/64"},
             [](const auto& r) { return int32_t(r.repeatType); }},
            {8, {"Off", "A", "B"}, [](const auto& r) { return r.exclusiveGroup; }},
        };
        for (const Mode& m : modes) {
            editor->setCurrentParamMode(m.mode);
            settle();
            for (int step = 0; step < int(m.texts.size()); ++step) {
                for (const auto& slider : editor->partSliders()) {
                    // The slider must offer exactly one position per text. Positions count from
                    // the slider's minimum, so step 0 is the first text even where the minimum is
                    // not zero.
                    ASSERT_EQ(slider->maximumValue() - slider->minimumValue() + 1, int(m.texts.size()))
                        << m.mode;
                    slider->setValue(slider->minimumValue() + step);
                    slider->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
                }
                // All sixteen sliders are set before this single settle, so a part that took its
                // neighbour's value or missed its own shows up in the loop below.
                settle();
                for (int part = 0; part < Editor::kPartCount; ++part) {
                    const int value = m.field(engine().parts[size_t(part)]);
                    EXPECT_EQ(value, step) << program << ": mode " << m.mode << " part " << part;
                    const int index = Editor::calcParamIndex(m.mode, part);
                    // The check on value does not stop the loop, so an unexpected value can arrive
                    // here. Clamping keeps it within the longest list of 13 texts, and for the
                    // shorter lists at() throws instead of reading past the end.
                    EXPECT_EQ(editor->getTooltipText(index), m.texts.at(size_t(std::clamp(value, 0, 12))))
                        << program << ": mode " << m.mode << " part " << part;
                }
            }
        }
    }
};

TEST_F(FiskelControlWalk, EveryListEntryDrivesWhatItNamesOnEveryFactoryProgram) {
    const int programs = int(kernel().getProcessor()->getController()->numPrograms(0));
    EXPECT_GE(programs, 33);
    std::set<int> played;
    // The first pass only looks: each program is loaded and both pages are compared with the
    // engine. Its effect type is noted, so that the checks after the loop can tell how varied the
    // bank was.
    for (int p = 0; p < programs; ++p) {
        kernel().loadProgram({uint64_t(p), 0});
        settle();
        const std::string program = editor->getProgramName();
        show(Editor::kArpPage);
        expectArpShown(program);
        show(Editor::kEffectPage);
        expectEffectShown(program);
        played.insert(engine().effects[0].type);
        // Stopping at the first program with a failure keeps one fault from being reported again
        // for every program that follows.
        if (HasFailure())
            return;
    }
    // The bank plays many effects, one of them (Drive) beyond the menu.
    EXPECT_GE(played.size(), 10u);
    EXPECT_EQ(played.count(19), 1u);
    // The lists themselves, on Init and on a program whose effect lies beyond the menu.
    for (int p : {0, 3}) {
        // The walks change the program as they go, so each round loads its program anew and
        // nothing carries over from the round before. Each page is then shown before the walk that
        // uses its controls.
        kernel().loadProgram({uint64_t(p), 0});
        settle();
        const std::string program = editor->getProgramName();
        show(Editor::kEffectPage);
        walkEffectList(program);
        show(Editor::kArpPage);
        walkArpPage(program);
        show(Editor::kSamplePage);
        walkPartSelectors(program);
    }
}

} // namespace
