// The Glenth editor and its program browser driven headless on the built extension's
// resources: touches on a window, the engine rendered by the test, timers and the
// engine's reports on the run loop's virtual clock.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "EditorSoundChecks.h"
#include "ExtensionEditorFixture.h"
#include "GlenthAUv3ViewController.h"
#include "GlenthDescriptor.h"
#include "GlenthTooltipProvider.h"
#include "SVGlenthProgramCell.h"
#include "SoundCompare.h"
#include "audiounit/AudioBufferList.h"
#include "effects/SXCadrixFxLibrary.h"
#include "foundation/RunLoop.h"
#include "plugin/SVController.h"
#include "plugin/SorvikAUv3.h"
#include "ui/AUv3ParamListViewController.h"
#include "ui/AlertController.h"
#include "ui/NavigationController.h"
#include "ui/SMKnobPreference.h"
#include "ui/SVOptSliderButton.h"

using namespace editor_sound;
using namespace sound_compare;

namespace {

using Editor = GlenthAUv3ViewController;
using List = AUv3GlenthProgramViewController;

std::vector<char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GlenthEditorFixture : public ExtensionEditorFixture<Editor> {
protected:
    GlenthEditorFixture()
        : ExtensionEditorFixture(glenth_extension::makeDescriptor, GLENTH_BUNDLE_DIR, UIKnobModeLinear,
                                 {768, 480}) {}

    std::shared_ptr<ui::View> control(int index) { return editor->layout()->uiControls.at(size_t(index)); }

    velmar::pelk::MacroControllerBase& programs() {
        return *unit->getKernel()->getProcessor()->getController();
    }
    List& list() { return *editor->programViewController(); }
    GlenthProgramTitleLabel& title() { return *editor->programTitleLabel(); }
    std::string rowTitle(size_t row) {
        auto cell = std::dynamic_pointer_cast<SVGlenthProgramCell>(
            list().cellForRowAtIndexPath(list().tableView(), ui::IndexPath::forRow(row, 0)));
        return cell ? cell->title() : std::string();
    }
    void tapCategory(int category) {
        tap(*editor->layout()->categoryControl->buttons().at(size_t(category)));
    }
    // Saves the current program as `name` through the title's menu and the keyboard.
    void saveAs(const std::string& name) {
        title().becomeFirstResponder();
        ASSERT_TRUE(title().performMenuItem("Save As"));
        auto field = title().editor();
        ASSERT_TRUE(field->isEditing());
        while (!field->text().empty())
            field->deleteBackward();
        field->insertText(name);
        field->pressReturnKey();
        settle();
    }
    std::string userFile() { return unit->getKernel()->getUserProgramFilePath(); }
};

TEST_F(GlenthEditorFixture, BuildsThePanelWithControlsAtTheirFramesAndTags) {
    const auto* layout = editor->layout();
    ASSERT_EQ(layout->pages.size(), 2u);
    EXPECT_FALSE(layout->pages[0]->isHidden());
    EXPECT_TRUE(layout->pages[1]->isHidden()); // the glare page
    EXPECT_FALSE(layout->pages[1]->isUserInteractionEnabled());
    EXPECT_EQ(layout->uiControls.size(), size_t(editor->getNumberOfMacroParameters()));
    const ui::View* page = layout->pages[0].get();
    std::vector<bool> bound(layout->uiControls.size(), false);
    std::vector<Editor::ParamRec> knobs = Editor::knobRecords();
    knobs.insert(knobs.end(), Editor::effectKnobRecords().begin(), Editor::effectKnobRecords().end());
    for (const auto& row : knobs) {
        SCOPED_TRACE(row.tag);
        auto& knob = dynamic_cast<SVOptSliderButton&>(*control(row.tag));
        EXPECT_EQ(knob.tag(), row.tag);
        EXPECT_EQ(knob.superview(), page);
        EXPECT_EQ(knob.frame(), row.frame);
        EXPECT_EQ(knob.imageName(), row.tag == 5 ? "Glenth_Large_Knob" : "Glenth_Small_Knob");
        EXPECT_EQ(knob.imageResolution(), 128);
        EXPECT_EQ(uint64_t(knob.knobResolution()), editor->getMacroParameterResolution(row.tag));
        bound[size_t(row.tag)] = true;
    }
    for (int tag : {6, 9}) {
        auto& type = dynamic_cast<ui::Button&>(*control(tag));
        EXPECT_EQ(type.tag(), tag);
        EXPECT_EQ(type.frame(), Editor::effectTypeFrame());
        bound[size_t(tag)] = true;
    }
    // Macro parameters 1..11 have controls; the multisound, bend and damper none.
    for (size_t i = 0; i < bound.size(); ++i)
        EXPECT_EQ(bound[i], i >= 1 && i <= 11) << "macro parameter " << i;

    EXPECT_EQ(layout->effectLabel->frame(), Editor::effectTypeFrame());
    EXPECT_FALSE(layout->effectLabel->isUserInteractionEnabled());
    const auto& fx = layout->fxControl->buttons();
    ASSERT_EQ(fx.size(), 2u);
    EXPECT_EQ(fx[0]->frame(), Editor::fx1ButtonFrame());
    EXPECT_EQ(fx[1]->frame(), Editor::fx2ButtonFrame());
    EXPECT_TRUE(fx[0]->isSelected());
    EXPECT_EQ(layout->chordButton->frame(), Editor::chordButtonFrame());
    // The category column: 45 x 29 buttons stacked from (176, 83), the last 33 high.
    const auto& categories = layout->categoryControl->buttons();
    ASSERT_EQ(categories.size(), 8u);
    for (size_t i = 0; i < categories.size(); ++i)
        EXPECT_EQ(categories[i]->frame(), (cg::Rect{176, 83 + 29.0 * double(i), 45, i == 7 ? 33.0 : 29.0}))
            << i;
    EXPECT_EQ(title().frame(), Editor::programTitleFrame());
    EXPECT_EQ(list().view()->frame(), Editor::programListFrame());
    EXPECT_EQ(list().view()->superview(), editor->baseView().get());
    ASSERT_NE(editor->leadKeyboard(), nullptr);
    ASSERT_NE(editor->chordKeyboard(), nullptr);
    EXPECT_EQ(editor->leadKeyboard()->frame(), Editor::keyboardFrame());
    EXPECT_EQ(editor->octaveDownButton()->frame(), Editor::octaveDownFrame());
    EXPECT_EQ(editor->octaveUpButton()->frame(), Editor::octaveUpFrame());
    EXPECT_EQ(editor->scaleButton()->frame(), Editor::scaleButtonFrame());
    EXPECT_NE(editor->baseView()->image(), nullptr);
}

TEST_F(GlenthEditorFixture, ControlsAndTheEngineMoveEachOther) {
    // A drag moves each knob and its macro parameter with it.
    for (int tag : {1, 5, 7}) {
        SCOPED_TRACE(tag);
        auto& knob = dynamic_cast<SVOptSliderButton&>(*control(tag));
        const float before = editor->getMacroParameter(tag);
        drag(knob, before > 0.5f ? 40 : -40);
        EXPECT_NE(editor->getMacroParameter(tag), before);
        EXPECT_NEAR(editor->getMacroParameter(tag), knob.value(), 1e-6f);
    }
    // The host's value moves the knob.
    setFromHost(3, 0.75f);
    EXPECT_NEAR(dynamic_cast<VIControl&>(*control(3)).value(), 0.75f, 0.01f);

    // While a finger holds a knob, a change from outside shows its tooltip and leaves the knob.
    auto& attack = dynamic_cast<SVOptSliderButton&>(*control(1));
    const float held = attack.value();
    auto touch = window->touchDown(centreOf(attack), clock->now());
    setFromHost(1, held > 0.5f ? 0.1f : 0.9f);
    EXPECT_FLOAT_EQ(attack.value(), held);
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(editor->tooltip()->currentView()->valueStr(), editor->getTooltipText(1));
    window->touchUp(touch, centreOf(attack), clock->now());

    // The effect label names the selected slot's type; FX2 swaps the slot's controls in
    // at the same places.
    setFromHost(6, 15.0f / 25.0f);
    setFromHost(9, 1.0f);
    EXPECT_EQ(editor->layout()->effectLabelName, "Phaser");
    for (int tag : {6, 7, 8})
        EXPECT_FALSE(control(tag)->isHidden()) << tag;
    for (int tag : {9, 10, 11})
        EXPECT_TRUE(control(tag)->isHidden()) << tag;
    tap(*editor->layout()->fxControl->buttons()[1]);
    EXPECT_EQ(editor->currentEffect(), 1);
    EXPECT_EQ(editor->layout()->effectLabelName, "Gate Reverb");
    for (int tag : {6, 7, 8})
        EXPECT_TRUE(control(tag)->isHidden()) << tag;
    for (int tag : {9, 10, 11})
        EXPECT_FALSE(control(tag)->isHidden()) << tag;
    EXPECT_EQ(control(10)->frame(), control(7)->frame());
    setFromHost(9, 23.0f / 25.0f);
    EXPECT_EQ(editor->layout()->effectLabelName, "Room Reverb");

    // The type button opens the effect list on its own parameter; a row sets it.
    tap(*control(9));
    auto navigation =
        std::dynamic_pointer_cast<ui::NavigationController>(editor->currentPopoverViewController());
    ASSERT_NE(navigation, nullptr);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    auto picker = std::dynamic_pointer_cast<AUv3ParamListViewController>(navigation->topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->targetParameterIndex(), 9);
    picker->didSelectRowAtIndexPath(*picker->tableView(), picker->sampleIndexPath(17));
    settle();
    EXPECT_EQ(editor->layout()->effectLabelName, "Tremolo");
}

TEST_F(GlenthEditorFixture, TooltipsAndCaptionsComeFromTheGlenthProvider) {
    struct Case {
        int index;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {12, 0.5f, "0.00"}, {12, 1.0f, "+2.00"},      {12, 0.0f, "-2.00"}, {13, 0.4f, "Off"},
        {13, 0.5f, "On"},   {6, 1.0f, "Gate Reverb"}, {1, 1.0f, "127"},    {7, 0.0f, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " at " << c.value);
        GlenthTooltipProvider provider;
        provider.setParameter(static_cast<unsigned long>(c.index), c.value);
        EXPECT_EQ(provider.getTooltip(static_cast<unsigned long>(c.index)), c.text);
        // The host's value text comes from the kernel's provider.
        EXPECT_EQ(unit->getKernel()->getAUParameterExpression(uint64_t(c.index), c.value), c.text);
    }
    // Edit knobs are captioned by the slot's effect type, "----" where it has no such edit.
    setFromHost(6, 8.0f / 25.0f); // Tube Drive: one edit
    EXPECT_EQ(editor->getTooltipCaption(7), "TUBE GAIN");
    EXPECT_EQ(editor->getTooltipCaption(8), "----");
    setFromHost(9, 21.0f / 25.0f); // Short Delay
    EXPECT_EQ(editor->getTooltipCaption(11), "DEPTH");
    EXPECT_EQ(editor->getTooltipCaption(1), editor->getMacroParameterName(1));
    // A touched edit knob shows its value and caption after the delay.
    auto touch = window->touchDown(centreOf(*control(7)), clock->now());
    fnd::RunLoop::main().runFor(0.2);
    ASSERT_NE(editor->tooltip()->currentView(), nullptr);
    EXPECT_EQ(editor->tooltip()->currentView()->descStr(), "TUBE GAIN");
    window->touchUp(touch, centreOf(*control(7)), clock->now());
}

TEST_F(GlenthEditorFixture, ChordSwitchTurnsTheChordPadOn) {
    auto& chord = *editor->layout()->chordButton;
    ASSERT_FLOAT_EQ(chord.value(), 0.0f);
    EXPECT_FALSE(editor->leadKeyboard()->isHidden());
    EXPECT_TRUE(editor->chordKeyboard()->isHidden());
    tap(chord);
    const auto mode = editor->getController()->getParameter(SVPlugin_Parameter_ScaleMode);
    ASSERT_TRUE(mode.is<int32_t>());
    EXPECT_EQ(mode.get<int32_t>(), 1);
    EXPECT_TRUE(editor->chordMode());
    EXPECT_TRUE(editor->leadKeyboard()->isHidden());
    EXPECT_FALSE(editor->chordKeyboard()->isHidden());
    EXPECT_TRUE(editor->chordKeyboard()->isUserInteractionEnabled());
    tap(chord);
    EXPECT_FALSE(editor->chordMode());
    EXPECT_FALSE(editor->leadKeyboard()->isHidden());
}

// ---- the program browser

TEST_F(GlenthEditorFixture, CategoriesListTheFactoryProgramsOfTheirKind) {
    // The factory bank: Init, then the factory programs.
    const unsigned long factory = programs().numPrograms(0);
    ASSERT_GE(factory, 33u);
    EXPECT_EQ(list().category(), List::kAll);
    EXPECT_EQ(list().numberOfRows(), factory);
    EXPECT_EQ(rowTitle(0), "001 Init Program");
    EXPECT_EQ(rowTitle(1), "002 " + programs().getProgramName({1, 0}));
    // Each category holds the programs of its mark, numbered by their place in the bank;
    // together they hold the whole bank but Init.
    size_t listed = 0;
    for (int category = List::kKey; category <= List::kMisc; ++category) {
        SCOPED_TRACE(List::categoryName(category));
        tapCategory(category);
        EXPECT_EQ(list().category(), category);
        ASSERT_GT(list().numberOfRows(), 0u);
        for (size_t row = 0; row < list().numberOfRows(); ++row) {
            const unsigned long index = list().indexForProgram(row);
            const std::string name = programs().getProgramName({index, 0});
            EXPECT_EQ(name.rfind(List::categoryMark(category), 0), 0u) << name;
            char number[8];
            std::snprintf(number, sizeof number, "%03lu ", index + 1);
            EXPECT_EQ(rowTitle(row), number + name);
            EXPECT_EQ(list().rowNumberinCurrentCategory(index), long(row));
        }
        listed += list().numberOfRows();
    }
    EXPECT_EQ(listed, factory - 1);
    tapCategory(List::kUser);
    EXPECT_EQ(list().bank(), "User");
    EXPECT_EQ(list().numberOfRows(), 0u);
}

TEST_F(GlenthEditorFixture, SelectingARowChangesTheProgram) {
    tapCategory(List::kStrings);
    const unsigned long index = list().indexForProgram(1);
    list().didSelectRowAtIndexPath(list().tableView(), ui::IndexPath::forRow(1, 0));
    settle();
    EXPECT_EQ(programs().getProgram().program, index);
    EXPECT_EQ(programs().getProgram().bank, 0u);
    char number[8];
    std::snprintf(number, sizeof number, "%03lu: ", index + 1);
    EXPECT_EQ(title().text(), number + programs().getProgramName({index, 0}));
    ASSERT_TRUE(list().tableView().indexPathForSelectedRow());
    EXPECT_EQ(list().tableView().indexPathForSelectedRow()->row, 1u);
    // The current program's row sends nothing: the ring stays empty.
    list().didSelectRowAtIndexPath(list().tableView(), ui::IndexPath::forRow(1, 0));
    EXPECT_EQ(unit->getKernel()->getProcessor()->getMidiRequests().front(), nullptr);
    // In another category the current program is not selected.
    tapCategory(List::kBrass);
    EXPECT_LT(list().rowNumberinCurrentCategory(index), 0);
}

TEST_F(GlenthEditorFixture, SaveAsRenameAndDeleteKeepTheUserBankFile) {
    // A factory program offers only "Save As".
    tapCategory(List::kStrings);
    list().didSelectRowAtIndexPath(list().tableView(), ui::IndexPath::forRow(0, 0));
    settle();
    tapCategory(List::kBrass);
    tap(title());
    EXPECT_EQ(title().menuItems(), std::vector<std::string>{"Save As"});
    title().resignFirstResponder();

    // Save As appends the program to the user bank, changes to it, switches the list and
    // the category column to User with the new row selected, and writes the file.
    saveAs("My Strings");
    ASSERT_EQ(programs().numPrograms(2), 1u);
    EXPECT_EQ(programs().getProgramName({0, 2}), "My Strings");
    EXPECT_EQ(programs().getProgram().bank, 2u);
    EXPECT_EQ(programs().getProgram().program, 0u);
    EXPECT_EQ(list().category(), List::kUser);
    EXPECT_EQ(editor->layout()->categoryControl->current(), List::kUser);
    ASSERT_TRUE(list().tableView().indexPathForSelectedRow());
    EXPECT_EQ(list().tableView().indexPathForSelectedRow()->row, 0u);
    EXPECT_EQ(title().text(), "001: My Strings");
    EXPECT_TRUE(title().editor()->text().empty());
    EXPECT_FALSE(title().editor()->isEnabled());
    ASSERT_TRUE(std::filesystem::exists(userFile()));
    const std::vector<char> one = readFile(userFile());

    // A user program offers Save and Rename too; a rename is kept in the file.
    tap(title());
    EXPECT_EQ(title().menuItems(), (std::vector<std::string>{"Save", "Save As", "Rename"}));
    ASSERT_TRUE(title().performMenuItem("Rename"));
    EXPECT_EQ(title().mode(), GlenthProgramTitleLabel::kRenaming);
    EXPECT_EQ(title().editor()->text(), "My Strings");
    title().editor()->insertText(" 2");
    title().editor()->pressReturnKey();
    settle();
    EXPECT_EQ(programs().getProgramName({0, 2}), "My Strings 2");
    EXPECT_EQ(rowTitle(0), "001 My Strings 2");
    EXPECT_NE(readFile(userFile()), one);

    // Save keeps an edit in the user program and its file.
    const std::vector<char> renamed = readFile(userFile());
    setFromHost(5, editor->getMacroParameter(5) > 0.5f ? 0.1f : 0.9f);
    title().becomeFirstResponder();
    ASSERT_TRUE(title().performMenuItem("Save"));
    settle();
    EXPECT_NE(readFile(userFile()), renamed);
    EXPECT_EQ(programs().getProgram().bank, 2u);
    EXPECT_EQ(programs().getProgram().program, 0u);

    // Cancel leaves the database as it was.
    saveAs("Second");
    ASSERT_EQ(programs().numPrograms(2), 2u);
    title().becomeFirstResponder();
    title().performMenuItem("Save As");
    title().editor()->insertText("Dropped");
    // The keyboard bar's button (the bar shows with the keyboard, outside the panel).
    title().cancelButton()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    settle();
    EXPECT_EQ(programs().numPrograms(2), 2u);
    EXPECT_EQ(title().text(), "Second");
    EXPECT_EQ(title().mode(), GlenthProgramTitleLabel::kIdle);
    EXPECT_FALSE(title().editor()->isEditing());

    // A deletion removes the program from the file as well; a fresh instrument loads what is left.
    ASSERT_TRUE(list().tableView().showDeleteConfirmationForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    list().tableView().commitDeleteConfirmation();
    settle();
    ASSERT_EQ(programs().numPrograms(2), 1u);
    EXPECT_EQ(programs().getProgramName({0, 2}), "Second");
    auto fresh = makeUnit();
    ASSERT_NE(fresh, nullptr);
    const auto* restored = fresh->getKernel()->getProcessor()->getController();
    ASSERT_EQ(restored->numPrograms(2), 1u);
    EXPECT_EQ(restored->getProgramName({0, 2}), "Second");
    // Factory rows cannot be swiped away.
    tapCategory(List::kAll);
    EXPECT_FALSE(list().tableView().showDeleteConfirmationForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
}

TEST_F(GlenthEditorFixture, AFailedWriteIsReportedAndTheOldFileStays) {
    saveAs("Kept");
    const std::vector<char> before = readFile(userFile());
    ASSERT_FALSE(before.empty());
    // Writes beyond a few bytes fail while the limit holds.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    tight.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    saveAs("Lost");
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(readFile(userFile()), before);
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(editor->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "User programs not saved");
}

TEST_F(GlenthEditorFixture, AFullMidiQueueDropsTheProgramChangeAndItsFollowUp) {
    // Nothing renders, so the ring fills; the save still lands in the database and file.
    auto& ring = unit->getKernel()->getProcessor()->getMidiRequests();
    while (ring.push(velmar::pelk::MidiMessage::programChange(1, 1, 0))) {
    }
    const size_t observers = fnd::NotificationCenter::defaultCenter().observerCount();
    const unsigned long saved = programs().numPrograms(2);
    title().becomeFirstResponder();
    title().performMenuItem("Save As");
    title().editor()->pressReturnKey();
    EXPECT_EQ(programs().numPrograms(2), saved + 1);
    EXPECT_EQ(fnd::NotificationCenter::defaultCenter().observerCount(), observers);
    EXPECT_TRUE(std::filesystem::exists(userFile()));
}

// ---- every control moves the sound

class GlenthSoundFixture : public GlenthEditorFixture {
protected:
    std::vector<float> play(const SoundCase& c, float value) {
        return playSoundCase<Editor>(makeUnit(), c, value);
    }
};

TEST_F(GlenthSoundFixture, EveryControlMovesTheSound) {
    // Effect types by their list position: 3 LPF, 21 Short Delay.
    const std::vector<std::pair<const char*, float>> lpf1 = {{"FX1 Type", 3.0f / 25.0f}, {"FX1 Edit2", 0.3f}};
    const std::vector<std::pair<const char*, float>> delay1 = {{"FX1 Type", 21.0f / 25.0f},
                                                               {"FX1 Edit2", 0.7f}};
    const std::vector<std::pair<const char*, float>> lpf2 = {{"FX2 Type", 3.0f / 25.0f}, {"FX2 Edit2", 0.3f}};
    const std::vector<std::pair<const char*, float>> delay2 = {{"FX2 Type", 21.0f / 25.0f},
                                                               {"FX2 Edit2", 0.7f}};
    const std::vector<std::pair<const char*, float>> edits1 = {{"FX1 Edit1", 0.3f}, {"FX1 Edit2", 0.3f}};
    const std::vector<std::pair<const char*, float>> edits2 = {{"FX2 Edit1", 0.3f}, {"FX2 Edit2", 0.3f}};
    // One C held for half a second (or less) in a second.
    const Phrase held = note(60, 0.5, 1.0), shortNote = note(60, 0.3, 1.0);
    const SoundCase cases[] = {
        {1, 0.0f, 0.7f, {}, held},
        {2, 0.1f, 0.8f, {}, shortNote},
        {3, 0.0f, 1.0f, {}, held},
        // LFO 1 on the level.
        {4,
         0.2f,
         0.9f,
         {{"LFO1 Wave", 0.0f},
          {"Mod A Source", 6.0f / 9.0f},
          {"Mod A Dest", 2.0f / 8.0f},
          {"Mod A Int", 0.9f}},
         held},
        {5, 0.3f, 1.0f, {}, held},
        {6, 0.0f, 3.0f / 25.0f, edits1, held},
        {7, 0.1f, 0.9f, lpf1, held},
        {8, 0.1f, 0.9f, delay1, shortNote},
        {9, 0.0f, 3.0f / 25.0f, edits2, held},
        {10, 0.1f, 0.9f, lpf2, held},
        {11, 0.1f, 0.9f, delay2, shortNote},
    };
    const auto once = play(cases[4], 0.8f);
    ASSERT_FALSE(once.empty());
    EXPECT_GT(rms(once), 1e-3);
    EXPECT_LT(difference(once, play(cases[4], 0.8f)), 1e-12);
    for (const auto& c : cases) {
        const auto x = play(c, c.a), y = play(c, c.b);
        const double d = difference(x, y);
        std::printf("macro %2d %-12s %.2f -> %.2f: rms %.4f -> %.4f, difference %.3g\n", c.parameter,
                    editor->getMacroParameterName(c.parameter).c_str(), c.a, c.b, rms(x), rms(y), d);
        EXPECT_GT(d, 1e-4) << "macro parameter " << c.parameter << " leaves the sound as it was";
    }
}

} // namespace
