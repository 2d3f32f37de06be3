// Move and copy through the destination picker on a temporary documents tree: the clash
// alert, the announced destination, the chosen file following its move, and the
// observation ending when the picker is cancelled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "FinderFixture.h"
#include "sampleimport/SVFinderDestination2ViewController.h"
#include "ui/AlertController.h"

namespace {

namespace fs = std::filesystem;

// Adds one file to the documents folder and one to "Drums", and lists them without an extension
// filter. The helpers lead through the screens of the presented picker.
class FinderPickerFixture : public FinderScreenFixture {
protected:
    void SetUp() override {
        FinderScreenFixture::SetUp();
        std::ofstream(docs / "kick.wav") << "kick";
        std::ofstream(docs / "Drums" / "snare.wav") << "snare";
        showBrowser();
    }
    // Hides the base fixture's static function of the same name and binds it to the browser, the
    // screen whose rows the tests pass on.
    size_t rowOf(const std::string& name) { return FinderScreenFixture::rowOf(*browser, name); }
    SVFinderDestinationViewController* picker() {
        // Looked up afresh on each call because the top screen changes as rows are opened. The
        // result is null when nothing is presented or another kind of screen is on top.
        auto* nav = dynamic_cast<ui::NavigationController*>(browser->presentedViewController().get());
        return nav ? dynamic_cast<SVFinderDestinationViewController*>(nav->topViewController().get()) : nullptr;
    }
    SVFinderDestination2ViewController* locations() {
        auto* nav = dynamic_cast<ui::NavigationController*>(browser->presentedViewController().get());
        return nav ? dynamic_cast<SVFinderDestination2ViewController*>(nav->topViewController().get()) : nullptr;
    }
    // From the Locations picker's "Local" row into the documents folder's `folder`.
    SVFinderDestinationViewController* openDestination(const std::string& folder) {
        fnd::RunLoop::main().runUntilIdle();
        if (!locations())
            return nullptr;
        locations()->view();
        locations()->selectRow(0);
        auto* top = picker();
        if (!top)
            return nullptr;
        top->view();
        // Lists the folder at once, so the rows can be searched without running the loop until the
        // push has settled.
        top->reloadDatasource();
        for (size_t i = 0; i < top->datasource().size(); ++i)
            if (top->datasource()[i].name == folder)
                top->selectRow(i);
        // Choosing the folder pushed another screen, so the top one is fetched again. If no row
        // had the name, this is still the documents folder's screen.
        top = picker();
        if (top)
            top->view();
        return top;
    }
};

TEST_F(FinderPickerFixture, MovingTheChosenFileMovesTheChoice) {
    // The file is marked as the chosen one before it is moved, so the test can see the choice
    // follow it to the new path.
    browser->setSelectedItemPath((docs / "kick.wav").string());
    std::string announced;
    auto& center = fnd::NotificationCenter::defaultCenter();
    const auto id = center.addObserver(SVFinderFileSelectedNotification, nullptr, [&](const fnd::Notification& n) {
        announced = n.userInfo[SVFinderFileSelectedFilePath].asString();
    });
    browser->presentDestinationPicker({rowOf("kick.wav")}, false);
    auto* inner = openDestination("Drums");
    EXPECT_TRUE(browser->observingPicker());
    ASSERT_NE(inner, nullptr);
    // Makes sure that the named folder was really opened, since openDestination also returns a
    // screen when it finds no such row.
    ASSERT_EQ(inner->path(), (docs / "Drums").string());
    inner->okButtonPushed();
    EXPECT_TRUE(finder::waitForOperations());
    fnd::RunLoop::main().runFor(1.0);
    center.removeObserver(id);
    EXPECT_TRUE(fs::exists(docs / "Drums" / "kick.wav"));
    // The move announces the file's new path through the notification used for choosing a file, so
    // listeners do not keep the old one.
    EXPECT_EQ(announced, (docs / "Drums" / "kick.wav").string());
    EXPECT_EQ(browser->selectedItemPath(), announced);
    EXPECT_FALSE(browser->observingPicker());
}

TEST_F(FinderPickerFixture, ClashKeepsThePickerOpenAndCancelEndsTheObservation) {
    std::ofstream(docs / "snare.wav") << "other";
    // The browser listed the folder before snare.wav was written, so without reloading there would
    // be no row to pass to the picker.
    browser->reloadDatasource();
    browser->presentDestinationPicker({rowOf("snare.wav")}, true);
    auto* inner = openDestination("Drums");
    ASSERT_NE(inner, nullptr);
    inner->okButtonPushed();
    EXPECT_TRUE(finder::waitForOperations());
    EXPECT_EQ(inner->lastAlertMessage(), finder::fileExistMessage());
    // After a clash the same screen is still on top, so the user can choose another folder, and
    // the browser goes on observing it.
    EXPECT_EQ(picker(), inner);
    EXPECT_EQ(fs::file_size(docs / "Drums" / "snare.wav"), 5u);
    EXPECT_TRUE(browser->observingPicker());
    // Cancelling inside "Drums" closes the whole picker, not just this folder's screen.
    inner->cancelButtonPushed();
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_FALSE(browser->observingPicker());
    EXPECT_EQ(browser->presentedViewController(), nullptr);
}

TEST_F(FinderPickerFixture, PartlyFailedCopyClosesThePickerAndTheOpenerNamesTheFailure) {
    std::ofstream(docs / "hat.wav") << "hat";
    browser->reloadDatasource();
    browser->presentDestinationPicker({rowOf("kick.wav"), rowOf("hat.wav")}, true);
    auto* inner = openDestination("Drums");
    ASSERT_NE(inner, nullptr);
    // The row was picked while the file existed, so the copy starts with a source that is no
    // longer there: kick.wav succeeds and hat.wav fails.
    fs::remove(docs / "hat.wav"); // gone before the copy runs
    inner->okButtonPushed();
    EXPECT_TRUE(finder::waitForOperations());
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_TRUE(fs::exists(docs / "Drums" / "kick.wav"));
    EXPECT_EQ(browser->presentedViewController() == nullptr, false) << "the alert is up on the opener";
    // The picker has closed although one copy failed, and the alert takes its place on the
    // browser. A clash, by contrast, is reported on the picker.
    EXPECT_NE(dynamic_cast<ui::AlertController*>(browser->presentedViewController().get()), nullptr);
    EXPECT_NE(browser->lastAlertMessage().find("hat.wav"), std::string::npos) << browser->lastAlertMessage();
}

} // namespace

namespace {

TEST(FactorySampleBrowser, TempoFromTheStartOfTheName) {
    using Browser = TolvarFactorySampleBrowserViewController;
    struct Case {
        const char* name;
        int bpm;
    };
    // Leading blanks and a sign are accepted and reading stops at the first character that is not
    // a digit, so "120bpm" gives 120. "095" is read as decimal 95. A name without a number at its
    // start gives 120.
    const Case cases[] = {{"095 Funk", 95}, {"120bpm Beat", 120}, {"Groove", 120}, {"90", 90}, {"-12 Odd", -12},
                          {" 85 Lazy", 85}, {"", 120}};
    for (const Case& c : cases)
        EXPECT_EQ(Browser::tempoFromName(c.name), c.bpm) << c.name;
}

TEST(FactorySampleBrowser, SectionsByFolderRowsByName) {
    using Browser = TolvarFactorySampleBrowserViewController;
    // The section is the folder directly around the file, so "Loops" and "Kits/Loops" share one. A
    // file at the top level goes under the root folder's own name, "Tolvar".
    const auto sections = Browser::group("/factory/Tolvar", {{"Loops/120 b.wav", 1},
                                                             {"Kits/Loops/090 a.wav", 2},
                                                             {"Drums/100 c.wav", 3},
                                                             {"top.wav", 4}});
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].category, "Drums");
    EXPECT_EQ(sections[1].category, "Loops");
    EXPECT_EQ(sections[2].category, "Tolvar");
    ASSERT_EQ(sections[1].entries.size(), 2u);
    // Rows are ordered by name and not by input: "090 a" comes before "120 b" although it was
    // passed second, and it keeps its identifier 2.
    EXPECT_EQ(sections[1].entries[0].name, "090 a");
    EXPECT_EQ(sections[1].entries[0].bpm, 90);
    EXPECT_EQ(sections[1].entries[0].id, 2u);
    EXPECT_EQ(sections[1].entries[1].bpm, 120);
}

} // namespace

namespace {

TEST_F(FinderPickerFixture, ItemMenuRenamesThroughTheNamePrompt) {
    browser->reloadDatasource();
    browser->showItemMenu(rowOf("kick.wav"));
    fnd::RunLoop::main().runFor(1.0);
    const auto sheet = browser->itemMenu();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->rowButtons().size(), 4u);
    sheet->rowButtons()[0]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside); // Rename
    fnd::RunLoop::main().runFor(1.0);
    auto* nav = dynamic_cast<ui::NavigationController*>(browser->presentedViewController().get());
    ASSERT_NE(nav, nullptr);
    auto* prompt = dynamic_cast<MakeNameViewController*>(nav->topViewController().get());
    ASSERT_NE(prompt, nullptr);
    // The typed extension is not taken over: "snare.aif" becomes "snare.wav", because the file
    // keeps the one it had. The snare.wav in "Drums" is in another folder and does not clash.
    browser->makeNameViewNamedAs(prompt, "snare.aif");
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_TRUE(finder::waitForOperations());
    EXPECT_TRUE(fs::exists(docs / "snare.wav"));
    EXPECT_FALSE(fs::exists(docs / "kick.wav"));
    // A new folder named with a slash is refused with an alert.
    browser->showCreateFolderOption();
    fnd::RunLoop::main().runFor(1.0);
    browser->makeNameViewNamedAs(nullptr, "a/b");
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_FALSE(browser->lastAlertMessage().empty());
    // The slash must not be taken as a path, so not even the first part, "a", may appear as a
    // folder.
    EXPECT_FALSE(fs::exists(docs / "a"));
}

} // namespace

namespace {

TEST_F(FinderPickerFixture, PickedDocumentsAreImportedWithNumberedNames) {
    // The source lies in the fixture's own temporary folder, outside the documents folder that the
    // browser shows.
    const fs::path inbox = fs::path(dir.path()) / "Inbox";
    fs::create_directories(inbox);
    std::ofstream(inbox / "kick.wav") << "picked";
    std::string chosen;
    auto& center = fnd::NotificationCenter::defaultCenter();
    const auto id = center.addObserver(SVFinderFileSelectedNotification, nullptr, [&](const fnd::Notification& n) {
        chosen = n.userInfo[SVFinderFileSelectedFilePath].asString();
    });
    // Answers in place of the user's pick. The provider is shared and refers to a local variable,
    // so it is cleared once the import is done.
    ui::DocumentPicker::setPathProvider(
        [&](ui::DocumentPickerMode, const std::string&) -> std::optional<std::string> {
            return (inbox / "kick.wav").string();
        });
    browser->showFilesOption();
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_TRUE(finder::waitForOperations());
    ui::DocumentPicker::setPathProvider(nullptr);
    center.removeObserver(id);
    // The documents folder has its own kick.wav already, so the import gets a number and leaves
    // the existing file in place.
    EXPECT_TRUE(fs::exists(docs / "kick - 1.wav"));
    EXPECT_EQ(chosen, (docs / "kick - 1.wav").string());
    EXPECT_EQ(browser->selectedItemPath(), chosen);
    // The import took a copy: the picked document stays where the user keeps it.
    std::ifstream original(inbox / "kick.wav");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(original), {}), "picked");
}

} // namespace

namespace {

TEST_F(FinderPickerFixture, SearchFindsFilesBelowTheFolder) {
    std::ofstream(docs / "Drums" / "Skid.wav") << "s";
    std::ofstream(docs / "Café.wav") << "c";
    auto search = std::make_shared<SVFinderSearchViewController>(docs.string(), docs.string(), false);
    search->setAvailableExtensions(std::vector<std::string>{"wav"});
    browser->presentViewController(std::make_shared<ui::NavigationController>(search), false);
    fnd::RunLoop::main().runUntilIdle();
    // The four are kick.wav, Café.wav and the two files in "Drums"; the folder itself is not
    // counted.
    EXPECT_EQ(search->masterDatasource().size(), 4u);
    // Nothing is listed until there is a search text, although the files have already been
    // collected.
    EXPECT_TRUE(search->datasource().empty());
    search->updateSearchResults("ki");
    EXPECT_EQ(search->datasource().size(), 2u); // kick.wav, Skid.wav
    search->updateSearchResults("k");
    EXPECT_EQ(search->datasource().size(), 2u);
    // Matching ignores case and accents, so plain "cafe" finds "Café.wav".
    search->updateSearchResults("cafe");
    ASSERT_EQ(search->datasource().size(), 1u);
    EXPECT_EQ(search->datasource()[0].name, "Café.wav");
}

} // namespace
