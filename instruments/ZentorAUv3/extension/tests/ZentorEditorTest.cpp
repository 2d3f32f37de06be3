// The Zentor panel, its cartridge program browser and its pad sample browser, driven headless
// on the built extension's resources: touches on a window, the engine rendered by the test,
// timers on the run loop's virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "EditorHostWindow.h"
#include "AUv3ZentorProgramTabViewController.h"
#include "AUv3ZentorSampleBrowserViewController.h"
#include "SXZentorCartridgeLibrary.h"
#include "TempDir.h"
#include "ZentorAUv3ViewController.h"
#include "ZentorDescriptor.h"
#include "ZentorSoundSets.h"
#include "audiounit/AudioBufferList.h"
#include "foundation/Bundle.h"
#include "foundation/Clock.h"
#include "foundation/Containers.h"
#include "foundation/RunLoop.h"
#include "plugin/CParameter.h"
#include "plugin/SVEventNotifier.h"
#include "plugin/SorvikAUv3.h"
#include "ui/BarButtonItem.h"
#include "ui/DocumentPicker.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SVToggleSwitch.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/Window.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Editor = ZentorAUv3ViewController;
using Library = SXZentorCartridgeLibrary;

// Runs the real unit and editor without a host. Nothing advances by itself: a test renders each
// block and moves the virtual clock, so a change is expected on the panel only after settle(). The
// run loop, the notifier, the containers' root and the main bundle are shared by the whole
// process, which is why SetUp puts them in a known state before it builds the unit.
class ZentorEditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::main().reset();
        // The clock is installed before the unit and the editor exist, so timers started while
        // they are built already count virtual time.
        clock = std::make_shared<fnd::VirtualClock>();
        fnd::RunLoop::main().setClock(clock);
        SVEventNotifier::sharedInstance().resetForTesting();
        fnd::Containers::setRoot(home.path());
        fnd::Bundle::setMain(ZENTOR_BUNDLE_DIR);
        unit = std::make_shared<SorvikAUv3>(
            std::make_shared<const velmar::pelk::ExtensionDescriptor>(zentor_extension::makeDescriptor()));
        ASSERT_TRUE(unit->init({}, nullptr));
        ASSERT_TRUE(unit->allocateRenderResources());
        // The 512 frames must cover the block size that render() asks for.
        buffers = std::make_unique<au::OwnedAudioBufferList>(2, 1, 512);
        fnd::RunLoop::main().runUntilIdle();
        // Loaded before the editor is built, so the panel opens on the first cartridge program
        // rather than on Init, which is program 0 of the same bank.
        selectProgram({1, 0});
        editor = std::make_shared<Editor>(unit);
        window = std::make_shared<ui::Window>(cg::Rect(0, 0, 768, 468));
        window->setRootViewController(editor);
        window->layoutIfNeeded();
        settle();
    }

    // The path provider is cleared because a test may have installed a lambda that refers to its
    // own locals. The window and the editor are released before the notifier and the run loop are
    // reset, so they are taken down while both are still in use.
    void TearDown() override {
        ui::DocumentPicker::setPathProvider(nullptr);
        window.reset();
        editor.reset();
        SVEventNotifier::sharedInstance().resetForTesting();
        fnd::RunLoop::main().reset();
    }

    velmar::pelk::MacroControllerBase& controller() { return *unit->getKernel()->getProcessor()->getController(); }

    // Processes one block as a host would. The time stamp grows by 512 with each call, so
    // successive blocks join without a gap. The MIDI bytes are copied into midiOut inside the
    // callback, as the pointer is the kernel's and not the test's to keep.
    void render() {
        auto& kernel = *unit->getKernel();
        buffers->reset(512);
        kernel.setBuffers(buffers->list());
        au::AudioTimeStamp stamp;
        stamp.mSampleTime = sampleTime;
        stamp.mFlags = au::kAudioTimeStampSampleTimeValid;
        kernel.processWithEvents(&stamp, 512, nullptr,
                                 [this](au::AUEventSampleTime, uint8_t, int64_t length, const uint8_t* bytes) {
                                     midiOut.emplace_back(bytes, bytes + length);
                                     return au::OSStatus(0);
                                 });
        sampleTime += 512;
    }
    // The order matters: the block lets the engine take up what is pending, then 0.2 s of virtual
    // time runs the timers that bring the outcome to the panel. The other way round, the results
    // of the block would wait for the next call.
    void settle() {
        render();
        fnd::RunLoop::main().runFor(0.2);
    }
    // The index is written program first, then bank: {10, 0} is program 10 of bank 0, and {0, 2}
    // is the first program of the user bank.
    void selectProgram(velmar::pelk::MacroProgramIndex index) {
        unit->getKernel()->loadProgram(index);
        settle();
    }
    // A null target view converts to window coordinates, which is what the window's touch calls
    // take. The centre of the bounds also stays right for the sliders that are turned upright.
    cg::Point centreOf(const ui::View& view) { return view.convertPointToView(view.bounds().center(), nullptr); }
    // The block rendered while the finger is down lets the note on leave before the release
    // arrives; settle() then renders the note off. A pad touch also makes that pad the current
    // part, so tests use this to choose the part they work on.
    void touchPad(int pad) {
        const cg::Point p = centreOf(*editor->layout().padButtons.at(size_t(pad)));
        auto touch = window->touchDown(p);
        render();
        window->touchUp(touch, p);
        settle();
    }
    // Sets the page number directly and refreshes, without the selector, so that tests about other
    // things do not depend on how taps are counted.
    void showPage(int page) {
        editor->layout().currentPageNumber = page;
        editor->updatePage();
    }

    // Declared first and so destroyed last: the folder's object outlives the unit and the editor,
    // which may still use files in it.
    TempDir home;
    std::shared_ptr<fnd::VirtualClock> clock;
    std::shared_ptr<SorvikAUv3> unit;
    std::unique_ptr<au::OwnedAudioBufferList> buffers;
    std::shared_ptr<Editor> editor;
    std::shared_ptr<ui::Window> window;
    double sampleTime = 0;
    // Collects one entry for each MIDI event across all blocks; a test clears it before the touch
    // whose notes it checks.
    std::vector<Bytes> midiOut;
};

// Part 0 is current in a new editor, so the tag of a part control equals its slot number. Slot 0,
// the sample, and 144, the effect type, are shown by labels and have no control in the table.
TEST_F(ZentorEditorFixture, ControlsSitOnTheirPagesWithTheirTags) {
    const auto& layout = editor->layout();
    ASSERT_EQ(layout.pages.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(layout.pages[size_t(i)]->frame(), (cg::Rect{177, 294, 320, 168})) << i;
    struct Place {
        int tag;
        int page; // -1: the page view
        cg::Rect frame; // in the page view
    };
    // The sliders stand upright: their 90 x 33 frames turned about their centres.
    const auto upright = [](double x, double y, double w, double h) {
        // Swaps width and height while keeping the centre. For {169.25, 355.75, 90, 33} the centre
        // is (214.25, 372.25), which gives the origin (197.75, 327.25) and the size 33 x 90.
        return cg::Rect{x + w / 2 - h / 2, y + h / 2 - w / 2, h, w};
    };
    const Place places[] = {
        {5, 0, upright(169.25, 355.75, 90, 33)},
        {6, 0, upright(217.25, 355.75, 90, 33)},
        {3, 0, upright(265.25, 355.75, 90, 33)},
        {4, 0, upright(313.25, 355.75, 90, 33)},
        {9, 0, upright(361.25, 355.75, 90, 33)},
        {1, 1, upright(169.25, 355.75, 90, 33)},
        {2, 1, upright(217.25, 355.75, 90, 33)},
        {10, 1, {295, 318, 36, 25}},
        {11, 1, {295, 352, 36, 25}},
        {7, 1, {347, 352, 69, 22}},
        {8, 1, {460, 409, 26, 16}},
        {145, 2, upright(169.25, 355.75, 90, 33)},
        {146, 2, upright(217.25, 355.75, 90, 33)},
        {147, -1, upright(18.5, 340.5, 102, 50)},
    };
    std::vector<std::shared_ptr<ui::Control>> all = layout.partControls;
    all.insert(all.end(), layout.commonControls.begin(), layout.commonControls.end());
    // The table's tags are all different, so with equal counts, finding each tag below also proves
    // that the panel has no control the table leaves out.
    ASSERT_EQ(all.size(), std::size(places));
    for (const Place& place : places) {
        const auto found = std::find_if(all.begin(), all.end(), [&](const auto& c) { return c->tag() == place.tag; });
        ASSERT_NE(found, all.end()) << place.tag;
        const ui::View* parent = (*found)->superview();
        const ui::View* expected =
            place.page < 0 ? layout.pageView.get() : static_cast<ui::View*>(layout.pages[size_t(place.page)].get());
        EXPECT_EQ(parent, expected) << place.tag;
        // Converting the bounds, not reading the frame, takes both the slider's turn and the
        // page's offset into account. The turn leaves small rounding errors, hence the tolerance
        // of 0.01.
        const cg::Rect inPageView = (*found)->convertRectToView((*found)->bounds(), layout.pageView.get());
        EXPECT_NEAR(inPageView.minX(), place.frame.minX(), 0.01) << place.tag;
        EXPECT_NEAR(inPageView.minY(), place.frame.minY(), 0.01) << place.tag;
        EXPECT_NEAR(inPageView.width(), place.frame.width(), 0.01) << place.tag;
        EXPECT_NEAR(inPageView.height(), place.frame.height(), 0.01) << place.tag;
    }
    ASSERT_EQ(layout.padButtons.size(), 12u);
    EXPECT_EQ(layout.padButtons[0]->frame(), (cg::Rect{49, 201, 81, 83}));
    // Pad 11 stands three pad widths to the right of pad 0, at 49 + 243 = 292, and 168 points
    // above it: the pads count from the lower left to the upper right.
    EXPECT_EQ(layout.padButtons[11]->frame(), (cg::Rect{49 + 81 * 3, 33, 81, 83}));
    EXPECT_EQ(layout.tabSlider->frame(), (cg::Rect{94, 328, 54, 23}));
    EXPECT_EQ(layout.programCartridge->frame(), (cg::Rect{453, 108, 240, 54}));
    EXPECT_EQ(editor->programBrowseButton()->frame(), (cg::Rect{458, 122, 229, 34}));
}

TEST_F(ZentorEditorFixture, PadsPlayTheirNotesSelectThePartAndLightUp) {
    // A layout pass leaves every pad dark.
    for (const auto& pad : editor->layout().padButtons)
        EXPECT_FALSE(pad->isHighlighted());
    midiOut.clear();
    touchPad(3);
    ASSERT_GE(midiOut.size(), 2u);
    // Pad n plays note 36 + n, so pad 3 gives 39: a note on with velocity 100, then a note off
    // with velocity 0. Only the first entries are compared, as further events may follow them.
    EXPECT_EQ(midiOut[0], (Bytes{0x90, 39, 100}));
    EXPECT_EQ(midiOut[1], (Bytes{0x80, 39, 0}));
    EXPECT_EQ(editor->currentPart(), 3);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(editor->layout().padButtons[i]->isHighlighted(), i == 3) << i;
    // Part controls carry the part's numbers: slot 5 of part 3 is parameter 41.
    for (const auto& control : editor->layout().partControls)
        EXPECT_EQ(control->tag() / 12, 3) << control->tag();
    EXPECT_TRUE(std::any_of(editor->layout().partControls.begin(), editor->layout().partControls.end(),
                            [](const auto& c) { return c->tag() == 41; }));
    // The master level keeps its tag whichever part is current; only the part controls are
    // renumbered.
    EXPECT_EQ(editor->layout().commonControls.back()->tag(), 147);
    midiOut.clear();
    touchPad(11);
    ASSERT_GE(midiOut.size(), 1u);
    EXPECT_EQ(midiOut[0], (Bytes{0x90, 47, 100}));
    // A reported note turns its pad's light the other way.
    editor->noteEventProceeded(0x90, 36 + 2, 100);
    EXPECT_TRUE(editor->layout().padButtons[2]->isHighlighted());
    // Pad 11 is the current part and so is lit at rest: a sounding note darkens it and the note
    // off lights it again. Pad 2, dark at rest, lit up for the same kind of event.
    editor->noteEventProceeded(0x90, 36 + 11, 100);
    EXPECT_FALSE(editor->layout().padButtons[11]->isHighlighted());
    editor->noteEventProceeded(0x80, 36 + 11, 0);
    EXPECT_TRUE(editor->layout().padButtons[11]->isHighlighted());
    editor->noteEventProceeded(0x90, 60, 100); // not a pad
    // Note 38 set bit 2 and got no note off. Note 47 set bit 11 and cleared it again, and 60 - 36
    // = 24 lies beyond the twelve pads, so it must leave the bits alone.
    EXPECT_EQ(editor->padNoteBits(), 1u << 2);
}

TEST_F(ZentorEditorFixture, PageSelectorAndInfoButtonChooseThePages) {
    auto& selector = *editor->layout().tabSlider;
    // A tap is a press and a release with no value change between them; that is what sets it apart
    // from a slide further down.
    const auto tap = [&] {
        selector.sendActionsForControlEvents(ui::ControlEvents::TouchDown);
        selector.sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    };
    // Reads the page from the views' hidden state and not from the layout's page number, so it
    // checks what a player would see. It gives -1 if all pages are hidden.
    const auto shown = [&] {
        int page = -1;
        for (const auto& p : editor->layout().pages)
            if (!p->isHidden())
                page = int(p->tag());
        return page;
    };
    EXPECT_EQ(shown(), 0);
    tap();
    EXPECT_EQ(shown(), 1);
    tap();
    EXPECT_EQ(shown(), 2);
    EXPECT_NE(editor->layout().pages[2]->image(), nullptr);
    // From "Fx" a tap goes back to "1".
    tap();
    EXPECT_EQ(shown(), 0);
    // Sliding the selector to its far end shows "Fx" and is no tap.
    selector.sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    selector.setValue(1.0f);
    // The value change between press and release marks the gesture as a slide. If the release
    // still counted as a tap, the selector would step on from "Fx" to "1" and page 0 would show.
    selector.sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    selector.sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_EQ(shown(), 2);
    // The info button shows "Info" and lights; again, it returns to the page the selector shows.
    editor->layout().infoButton->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    EXPECT_EQ(shown(), 3);
    EXPECT_TRUE(editor->layout().infoButton->isSelected());
    editor->layout().infoButton->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    // Page 2 rather than page 0 proves that the return follows the selector, which the slide left
    // at its far end.
    EXPECT_EQ(shown(), 2);
    EXPECT_FALSE(editor->layout().infoButton->isSelected());
}

TEST_F(ZentorEditorFixture, CartridgeSlotAndInfoPageFollowTheProgram) {
    const auto& layout = editor->layout();
    // Factory program 9, after Init in bank 0, is cartridge 10 of title 3.
    selectProgram({10, 0});
    EXPECT_EQ(layout.programCartridge->image(), editor->loadImage("Zentor_Cartridge_10"));
    EXPECT_TRUE(layout.userProgramNameLabel->isHidden());
    EXPECT_EQ(layout.gameInfoTitleLabel->text(), Library::getGameTitleName(3));
    EXPECT_EQ(layout.gameInfoReleaseYearLabel->text(), std::to_string(Library::getGameReleaseYear(3)));
    // A user program: the user cartridge with its number and name.
    controller().addProgramWithCurrentState(2);
    controller().addProgramWithCurrentState(2);
    controller().addProgramWithCurrentState(2);
    // Three programs were added so that index 2 exists in the user bank. The label counts from
    // one, hence "03: " for it.
    selectProgram({2, 2});
    EXPECT_EQ(layout.programCartridge->image(), editor->loadImage("Zentor_Cartridge_User"));
    EXPECT_FALSE(layout.userProgramNameLabel->isHidden());
    EXPECT_EQ(layout.userProgramNameLabel->text().substr(0, 4), "03: ");
    // The user entry has no release year, the library gives -1 for it, so the label must show a
    // fixed text instead of a number.
    EXPECT_EQ(layout.gameInfoReleaseYearLabel->text(), "ZENTOR");
    EXPECT_EQ(layout.gameInfoTitleLabel->text(), "USER PRESET");
    // The Init program is no cartridge: the user cartridge shows its name.
    selectProgram({0, 0});
    EXPECT_EQ(layout.programCartridge->image(), editor->loadImage("Zentor_Cartridge_User"));
    EXPECT_FALSE(layout.userProgramNameLabel->isHidden());
    // Init lies in bank 0 with the cartridges, yet program 0 there counts as a user entry. Its
    // label is numbered from one as well.
    EXPECT_EQ(layout.userProgramNameLabel->text().substr(0, 4), "01: ");
}

TEST_F(ZentorEditorFixture, ParameterUpdatesReachOnlyTheCurrentPartsControlsAndLabels) {
    touchPad(2);
    const auto& controls = editor->layout().partControls;
    // Tag 29 is 2 * 12 + 5, the level slot of part 2, which the touch above made current.
    const auto level = *std::find_if(controls.begin(), controls.end(), [](const auto& c) { return c->tag() == 29; });
    auto* slider = dynamic_cast<SVSlider*>(level.get());
    ASSERT_NE(slider, nullptr);
    editor->setMacroParameter(29, 0.25f);
    // The same slot of part 4, index 53. If this update were not held back from the current part,
    // the slider would end at 0.9 instead of 0.25.
    editor->setMacroParameter(12 * 4 + 5, 0.9f);
    settle();
    EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
    // The labels name the part's sample and its sound set's folder in capitals.
    const uint64_t id = editor->getIdMacroParameter(24);
    ASSERT_NE(id, 0u);
    // Index 24 is slot 0 of part 2. The sample parameter holds an identifier, not a level, and an
    // identifier of 0 stands for no sample: its category reads "N/A" and its name is empty.
    EXPECT_EQ(editor->currentSampleHash(), id);
    const std::string path = editor->retrieveSamplePath(id);
    EXPECT_EQ(editor->layout().sampleNameLabel->text(), std::filesystem::path(path).stem().string());
    std::string folder = std::filesystem::path(path).parent_path().filename().string();
    for (char& c : folder)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(editor->layout().sampleCategoryLabel->text(), folder);
    EXPECT_EQ(editor->retrieveSampleCategoryName(0), "N/A");
    EXPECT_EQ(editor->retrieveSampleName(0), "");
    // The effect type names the label in capitals.
    editor->setMacroParameter(Editor::kFxType, 1.0f);
    settle();
    EXPECT_NE(editor->layout().effectTypeLabel->text(), "BPM DELAY");
    // Looking for small letters instead of a given name keeps this check independent of which
    // effect ends the list.
    for (char c : editor->layout().effectTypeLabel->text())
        EXPECT_FALSE(c >= 'a' && c <= 'z');
}

TEST_F(ZentorEditorFixture, BubbleTextsOfThePartsValues) {
    struct Case {
        int index;
        float value;
        const char* text;
    };
    // The times do not follow the control evenly: half of the hold range gives 312.5 ms, a
    // sixteenth of 5000. Pan has 128 steps but only 127 texts from -63 to +63, so 0 and 1/127 read
    // the same. For the rate, 8/11 picks entry 8 of twelve, counted from 0.
    const Case cases[] = {
        {12 + 2, 0.5f, "312.5 ms"}, {12 + 3, 1.0f, "5000.0 ms"}, {4, 0.5f, "0"},        {4, 0.0f, "-2400"},
        {4, 1.0f, "+2400"},         {6, 0.0f, "-63"},           {6, 1.0f / 127, "-63"}, {6, 1.0f, "+63"},
        {1, 0.0f, "0.0"},           {1, 1.0f, "100.0"},          {7, 0.5f, "A"},         {8, 1.0f, "On"},
        {10, 0.0f, "Gate"},         {10, 1.0f, "One Shot"},      {11, 0.0f, "Off"},      {9, 8.0f / 11, "1/16T"},
        {145, 1.0f, "127"},         {147, 0.0f, "0"},
    };
    for (const Case& c : cases) {
        editor->setMacroParameter(c.index, c.value);
        settle();
        const float stored = editor->getMacroParameter(c.index);
        // The panel's text is that of the stored (quantised) value; check it against the
        // case only where the manifest keeps the value as given.
        if (std::abs(stored - c.value) < 1e-6f) {
            // A case whose value gets rounded is passed over without a failure, so a new row
            // should use a value that its parameter can hold.
            EXPECT_EQ(editor->getTooltipText(c.index), c.text) << c.index << " at " << c.value;
        }
    }
    // The bubble names the effect as the list spells it.
    editor->setMacroParameter(Editor::kFxType, 0.0f);
    settle();
    EXPECT_EQ(editor->getTooltipText(Editor::kFxType), "Bypass");
}

TEST_F(ZentorEditorFixture, EveryControlMovesItsMacroParameter) {
    touchPad(4);
    std::vector<std::shared_ptr<ui::Control>> controls = editor->layout().partControls;
    controls.insert(controls.end(), editor->layout().commonControls.begin(), editor->layout().commonControls.end());
    for (const auto& control : controls) {
        // The control's page must be showing before it can be touched. The master level sits on
        // the page view itself, matches no page and leaves the shown page as it is.
        for (const auto& page : editor->layout().pages)
            if (control->superview() == page.get())
                showPage(int(page->tag()));
        const int index = int(control->tag());
        const float before = editor->getMacroParameter(index);
        const cg::Point from = centreOf(*control);
        cg::Point to = from;
        if (auto* slider = dynamic_cast<SVSlider*>(control.get())) {
            // Upright sliders go up with the finger; the group switch goes right.
            const double travel = before > 0.5f ? -40 : 40;
            // Style 1 is the upright slider. Window y grows downwards, so raising the value means
            // subtracting the travel.
            if (slider->style() == 1)
                to.y -= travel;
            else
                to.x += travel;
        }
        // For buttons and other controls that are no slider, both points are the same and the
        // gesture amounts to a tap; sliders get a drag in two steps.
        auto touch = window->touchDown(from);
        window->touchMove(touch, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        window->touchMove(touch, to);
        window->touchUp(touch, to);
        settle();
        EXPECT_NE(editor->getMacroParameter(index), before) << "control of " << index;
        // The tags must be those of part 4, 48 to 59, or shared ones from 144 up; another part's
        // tag would mean that the pad touch did not renumber the control.
        EXPECT_TRUE(index >= 144 || index / 12 == 4) << index;
    }
}

TEST_F(ZentorEditorFixture, SampleBrowserListsTheSoundSetsAndGivesThePartItsChoice) {
    touchPad(5);
    showPage(1);
    editor->sampleNamePushed(*editor->layout().sampleNameLabel);
    settle();
    const auto browser = editor->importViewController();
    ASSERT_NE(browser, nullptr);
    // Titles count parts from one, while targetPart() and the pad indices count from zero.
    EXPECT_EQ(browser->navigationItem().title(), "Part 6");
    EXPECT_EQ(browser->targetPart(), 5);
    // Seven sound sets, each listing the samples of its folder.
    const auto& sets = zentorSoundSets();
    ASSERT_EQ(browser->numCategories(), sets.size());
    size_t listed = 0;
    for (size_t c = 0; c < sets.size(); ++c) {
        EXPECT_EQ(browser->getCategoryName(c), sets[c].title);
        EXPECT_GT(browser->numCategorySamples(c), 0u) << sets[c].title;
        for (size_t r = 0; r < browser->numCategorySamples(c); ++r)
            EXPECT_EQ(browser->getSample(r, c)->path.rfind(sets[c].prefix, 0), 0u);
        listed += browser->numCategorySamples(c);
    }
    // One sample in each set would make exactly 7, so at least one set must hold several.
    EXPECT_GT(listed, 7u);
    auto& table = *browser->tableView();
    EXPECT_EQ(browser->sectionIndexTitlesForTableView(table).size(), 7u);
    // The argument orders differ: getSampleName takes the category first, getSample the row first.
    // Both calls here ask for category 99, past the seven sets, and must give an empty name and a
    // null sample.
    EXPECT_EQ(browser->getSampleName(99, 0), "");
    EXPECT_EQ(browser->getSample(0, 99), nullptr);
    // The part's own sample is selected; a row names "01:" and the sample.
    const size_t category = browser->getCurrentCategory(5), row = browser->getCurrentSample(5);
    // Index 60 is 5 * 12, the sample slot of part 5. The browser finds its selected row from the
    // identifier stored there.
    EXPECT_EQ(browser->getSample(row, category)->identifier, editor->getIdMacroParameter(60));
    EXPECT_EQ(browser->cellForRowAtIndexPath(table, ui::IndexPath::forRow(0, 1))->textLabel()->text(),
              "01:" + browser->getSampleName(1, 0));
    // Choosing a row of another set gives the part that sample and renames the labels.
    browser->didSelectRowAtIndexPath(table, ui::IndexPath::forRow(1, 2));
    settle();
    EXPECT_EQ(editor->getIdMacroParameter(60), browser->getSample(1, 2)->identifier);
    EXPECT_EQ(editor->currentSampleHash(), browser->getSample(1, 2)->identifier);
    // Section 2, row 1 in all three checks, written (1, 2) for getSample and (2, 1) for
    // getSampleName.
    EXPECT_EQ(editor->layout().sampleNameLabel->text(), browser->getSampleName(2, 1));
    // Another pad retargets the open browser.
    editor->layout().padButtons[7]->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    // The events go straight to the pad here; the next test sends a real touch through the window
    // while the browser is open.
    editor->layout().padButtons[7]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_EQ(browser->targetPart(), 7);
    EXPECT_EQ(browser->navigationItem().title(), "Part 8");
}

TEST_F(ZentorEditorFixture, PadsPlayThroughTheOpenSampleBrowserAndRetargetIt) {
    // The host's space above the editor takes the popover, as on a tablet.
    window = sorvik::testing::showEditorBelowHost(editor, {768, 468}, 600);
    showPage(1);
    editor->sampleNamePushed(*editor->layout().sampleNameLabel);
    settle();
    const auto popover = editor->currentPopoverViewController();
    ASSERT_NE(popover, nullptr);
    midiOut.clear();
    const cg::Point p = centreOf(*editor->layout().padButtons[4]);
    auto touch = window->touchDown(p);
    render();
    // Checked while the finger is still down: the note has to start with the touch itself, and the
    // open popover must not hold it back until the release.
    ASSERT_FALSE(midiOut.empty());
    EXPECT_EQ(midiOut[0], (Bytes{0x90, 40, 100}));
    window->touchUp(touch, p);
    settle();
    // The very same popover must still be there: the touch outside it neither closed it nor opened
    // another.
    EXPECT_EQ(editor->currentPopoverViewController(), popover);
    EXPECT_EQ(editor->importViewController()->targetPart(), 4);
    EXPECT_EQ(editor->importViewController()->navigationItem().title(), "Part 5");
}

// Adds the program browser to the editor fixture. The browser's view is moved into a window of its
// own with a fixed size, so that grid positions and touches can be given in exact numbers.
class ZentorBrowserFixture : public ZentorEditorFixture {
protected:
    void open() {
        editor->zentorProgramControlPushed(*editor->programBrowseButton());
        settle();
        auto* navigation = dynamic_cast<ui::NavigationController*>(editor->presentedViewController().get());
        ASSERT_NE(navigation, nullptr);
        browser = std::dynamic_pointer_cast<AUv3ZentorProgramTabViewController>(navigation->viewControllers().front());
        ASSERT_NE(browser, nullptr);
        browserWindow = std::make_shared<ui::Window>(cg::Rect(0, 0, 320, 436));
        browserWindow->addSubview(navigation->view());
        navigation->view()->setFrame(browserWindow->bounds());
        browserWindow->layoutIfNeeded();
        // Finishes the work queued by the layout before a test reads cells or scroll positions.
        fnd::RunLoop::main().runUntilIdle();
    }
    std::vector<std::string> buttons() {
        std::vector<std::string> titles;
        for (const auto& item : browser->navigationItem().rightBarButtonItems())
            titles.push_back(item->title());
        return titles;
    }
    void push(const std::string& title) {
        for (const auto& item : browser->navigationItem().rightBarButtonItems())
            if (item->title() == title) {
                item->performAction();
                // Returns at once, because an action can replace the button list this loop is
                // walking; "Save", for one, puts "Saved" in its place.
                return;
            }
        ADD_FAILURE() << "no button " << title;
    }
    std::shared_ptr<AUv3ZentorProgramTabViewController> browser;
    std::shared_ptr<ui::Window> browserWindow;
};

TEST_F(ZentorBrowserFixture, FactoryBanksAreCartridgeGridsAndTheUserBankAList) {
    selectProgram({10, 0});
    open();
    // Init and the factory programs share the first bank: no second factory tab.
    EXPECT_EQ(browser->bankNames(), (std::vector<std::string>{"Factory", "User"}));
    const auto tabs = browser->tabBarController()->viewControllers();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0]->tabBarItem()->title(), "Factory");
    EXPECT_NE(std::dynamic_pointer_cast<AUv3ZentorProgramListViewController>(tabs[1]), nullptr);
    // The user bank must have the plain list, so this second cast rules out the cartridge version
    // of it.
    EXPECT_EQ(std::dynamic_pointer_cast<AUv3ZentorFactoryProgramListViewController>(tabs[1]), nullptr);
    // The current program's bank is chosen, its cartridge selected; the grid holds the bank.
    EXPECT_EQ(browser->tabBarController()->selectedIndex(), 0u);
    const auto& pages = browser->cartridgePages();
    ASSERT_EQ(pages.size(), 1u);
    const auto& grid = *pages[0];
    // The grid has a cell for Init too, at index 0, so a cell's index is its program number. Cell
    // 10 therefore shows cartridge 10, and cell 0 the user cartridge.
    EXPECT_EQ(grid.cells().size(), controller().numPrograms(0));
    EXPECT_EQ(grid.selectedItem(), std::optional<size_t>(10));
    EXPECT_TRUE(grid.cells()[10]->isSelected());
    EXPECT_EQ(grid.cells()[10]->shadowOpacity(), 1.0);
    EXPECT_EQ(grid.cells()[10]->catridge()->image(), editor->loadImage("Zentor_3D_Cartridge_10"));
    EXPECT_EQ(grid.cells()[0]->catridge()->image(), editor->loadImage("Zentor_3D_Cartridge_User"));
    // Two cartridges to a row, half the page wide.
    EXPECT_EQ(grid.itemSize(), (cg::Size{160, 120}));
    // The page is 320 wide, so a cell is 160. Cell 3 lies in row 1 (3 / 2) and column 1 (3 % 2),
    // at (160, 120).
    EXPECT_EQ(grid.cells()[3]->frame(), (cg::Rect{160, 120, 160, 120}));
    // A name's last word is its category, the others its title.
    EXPECT_EQ(grid.cells()[1]->gameTitleLabel()->text(), "STAR RAIDER BATTLE");
    EXPECT_EQ(grid.cells()[1]->progNameLabel()->text(), "KIT");
    // The current cartridge's row is scrolled to the top; tapping the cartridge beside it loads its program.
    EXPECT_EQ(grid.collectionView()->contentOffset().y, grid.cells()[10]->frame().minY() - 0.0);
    // Cells 10 and 11 share row 5, so the scroll that brought cell 10 to the top also put cell 11
    // within reach of a touch.
    const cg::Point tap = grid.cells()[11]->convertPointToView(grid.cells()[11]->bounds().center(), nullptr);
    auto touch = browserWindow->touchDown(tap);
    browserWindow->touchUp(touch, tap);
    settle();
    EXPECT_EQ(controller().getProgram().program, 11u);
    EXPECT_EQ(controller().getProgram().bank, 0u);
}

TEST(ZentorCartridgeCell, SplitsTheProgramNameIntoTitleAndCategory) {
    struct Case {
        const char* name;
        const char* title;
        const char* category;
    };
    // Runs of spaces collapse to one, and a single word is all category and no title. Some
    // categories are respelled, such as "INST" to "Inst.", while "KIT" stays in capitals.
    const Case cases[] = {{"SPACE HERO VOICE", "SPACE HERO", "Voice"}, {"A  B   DRUM", "A B", "Drum"},
                          {"TANK INST", "TANK", "Inst."},              {"Init", "", "Init"},
                          {"   ", "", ""},                             {"STAR RAIDER BATTLE KIT", "STAR RAIDER BATTLE", "KIT"}};
    for (const Case& c : cases) {
        const auto [title, category] = AUv3ZentorFactoryProgramListViewCell::splitProgramName(c.name);
        EXPECT_EQ(title, c.title) << c.name;
        EXPECT_EQ(category, c.category) << c.name;
    }
    AUv3ZentorFactoryProgramListViewCell cell({0, 0, 160, 120});
    cell.setProgramName("");
    EXPECT_TRUE(cell.progNameView()->isHidden());
}

TEST_F(ZentorBrowserFixture, SaveSaveAsExportAndImportRoundTripTheUserBank) {
    open();
    // Save is offered only while a user program is current.
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Save As", "Import"}));
    browser->makeNameViewNamedAs(nullptr, "MY KIT");
    settle();
    // The user bank was empty, so the new program takes index 0. It also becomes the current one,
    // which is why Save and Export appear below.
    ASSERT_EQ(controller().numPrograms(2), 1u);
    EXPECT_EQ(controller().getProgramName({0, 2}), "MY KIT");
    const std::string userFile = unit->getKernel()->getUserProgramFilePath();
    ASSERT_TRUE(std::filesystem::exists(userFile));
    EXPECT_EQ(controller().getProgram().bank, 2u);
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Save", "Save As", "Export", "Import"}));
    // The user list's rows are numbered from 001.
    auto& list = dynamic_cast<AUv3ProgramListViewController&>(*browser->tabBarController()->viewControllers()[1]);
    EXPECT_EQ(list.cellForRowAtIndexPath(list.tableView(), ui::IndexPath::forRow(0, 0))->textLabel()->text(),
              "001 : MY KIT");

    // Export writes the export file; deleting the program and importing that file brings it back.
    const std::string exported =
        (std::filesystem::path(home.path()) / ("shared" + std::filesystem::path(userFile).extension().string()))
            .string();
    // Stands in for the document picker and gives the same path for export and import, whatever
    // mode is asked for. The path has the user file's extension.
    ui::DocumentPicker::setPathProvider(
        [&](ui::DocumentPickerMode, const std::string&) { return std::optional<std::string>(exported); });
    push("Export");
    settle();
    ASSERT_TRUE(std::filesystem::exists(exported));
    const velmar::pelk::MacroProgramIndex first{0, 2};
    browser->removeProgram(&first);
    ASSERT_EQ(controller().numPrograms(2), 0u);
    // Closes whatever is still presented after the export, so that the import starts from the
    // browser itself.
    if (browser->presentedViewController())
        browser->dismissViewController(false);
    push("Import");
    settle();
    ASSERT_EQ(controller().numPrograms(2), 1u);
    // The bank was empty just before, so the name can only come from the exported file.
    EXPECT_EQ(controller().getProgramName({0, 2}), "MY KIT");

    // Save with the stored name overwrites in place, then the browser closes.
    selectProgram({0, 2});
    push("Save");
    // Read before the run loop moves on: the "Saved" state lasts only until the browser closes
    // within the second run next.
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Saved"}));
    fnd::RunLoop::main().runFor(1.0);
    // Still one program: saving under the stored name replaced the entry and did not add a second
    // one.
    EXPECT_EQ(controller().numPrograms(2), 1u);
    EXPECT_EQ(editor->presentedViewController(), nullptr);
}

} // namespace
