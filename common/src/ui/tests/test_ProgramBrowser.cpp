// The program browser driven headless: tabs per bank, numbered rows, selecting,
// Save, Save As, deleting, Export (the bytes that go out) and Import (appends, or
// refuses a bad file and changes nothing), and failed writes that are never "Saved".
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

#include "../../plugin/tests/KernelTestSupport.h"
#include "ProgramBankFixture.h"
#include "TempDir.h"
#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "plugin/SVEventNotifier.h"
#include "plugin/SorvikAUv3.h"
#include "ui/AUv3ProgramTabViewController.h"
#include "ui/AlertController.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

namespace {

using namespace kernel_test;
using program_test::readFile;
using program_test::wordAt;
using program_test::writeFile;

std::vector<plugin_test::ProgramSpec> named(const std::vector<std::string>& names) {
    return program_test::named(names);
}

// Each test works on a real audio unit and drives the browser through its controllers, with no
// screen. Program indexes are written {program, bank}, so {1, 2} is the second user program.
class ProgramBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::main().reset();
        // With a virtual clock, the delays the browser queues are stepped through by runFor(), and
        // the tests can look just before and just after them.
        fnd::RunLoop::main().setClock(std::make_shared<fnd::VirtualClock>());
        sandbox();
        spec.parameters = plainParameters(program_test::kParameters);
        // Bank 0 is the factory bank, bank 1 a second factory bank left empty, bank 2 the user
        // bank. Tests that need other contents change this before open().
        spec.banks = {named({"Init", "Brass", "Strings"}), {}, named({"U1", "U2", "U3"})};
    }

    void TearDown() override {
        // The provider is global and the tests install lambdas that capture their locals by
        // reference, so it must not outlive the test body.
        ui::DocumentPicker::setPathProvider(nullptr);
        window.reset();
        fnd::RunLoop::main().reset();
        // The file's path comes from the kernel, so there is nothing to ask if the test never got
        // as far as open().
        if (unit)
            std::filesystem::remove(userFile());
    }

    // The browser of a fresh audio unit, shown in a navigation controller.
    void open() {
        unit = std::make_shared<SorvikAUv3>(makeDescriptor(spec));
        ASSERT_TRUE(unit->init(au::ComponentDescription{}));
        // The path is known once the unit is initialised, so the file goes at this point, before
        // the browser is built. The browser therefore starts without a user file even if an
        // earlier open() in the same test saved one.
        std::filesystem::remove(userFile());
        browser = std::make_shared<AUv3ProgramTabViewController>();
        browser->setAudioUnit(unit);
        browser->setCloseHandler([this] { ++closed; });
        show();
    }

    // A new browser on the same audio unit, as at the next opening.
    void reopen() {
        // The old window and navigation controller are let go before the new browser is made. The
        // unit stays, and with it the current program and the banks.
        window.reset();
        navigation.reset();
        browser = std::make_shared<AUv3ProgramTabViewController>();
        browser->setAudioUnit(unit);
        browser->setCloseHandler([this] { ++closed; });
        show();
    }

    void show() {
        navigation = std::make_shared<ui::NavigationController>(browser);
        window = std::make_shared<ui::Window>(cg::Rect(0, 0, 400, 600));
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        // Work queued while the views load is run here, so tests start from a settled browser.
        fnd::RunLoop::main().runUntilIdle();
    }

    velmar::pelk::MacroControllerBase& controller() { return *unit->getKernel()->getProcessor()->getController(); }
    std::string userFile() { return unit->getKernel()->getUserProgramFilePath(); }

    // Renders one block, so a selected program takes effect.
    void render() {
        TestHost host(*unit->getKernel());
        host.render(64);
    }

    // Titles come back in the order of the bar's items, and the tests compare the whole list, so a
    // changed order fails as well as a missing button.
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
                // The action can replace the bar's items, as a save does when it shows "Saved", so
                // the loop must not go on over them.
                return;
            }
        // This failure does not stop the test; the lines after the call still run.
        ADD_FAILURE() << "no button " << title;
    }

    // Looks up by bank name, which is not always the tab's title: the bank is "Factory2" while its
    // tab reads "Factory 2". A reference cannot be null, so an unknown name throws, which fails
    // the test.
    AUv3ProgramListViewController& list(const std::string& bank) {
        for (const auto& l : browser->programListViewControllers())
            if (l->bankName() == bank)
                return *l;
        throw std::runtime_error("no list " + bank);
    }

    // Asks the list for the cell as a table would, so a row far off screen, such as row 1000, can
    // be read without scrolling.
    std::string row(const std::string& bank, size_t index) {
        AUv3ProgramListViewController& l = list(bank);
        return l.cellForRowAtIndexPath(l.tableView(), ui::IndexPath::forRow(index, 0))->textLabel()->text();
    }

    std::vector<std::string> rows(const std::string& bank) {
        std::vector<std::string> texts;
        AUv3ProgramListViewController& l = list(bank);
        for (size_t i = 0; i < l.numberOfRowsInSection(l.tableView(), 0); ++i)
            texts.push_back(row(bank, i));
        return texts;
    }

    // The names held in memory; savedUserNames() gives those on disk, and comparing the two shows
    // that a change was written.
    std::vector<std::string> userNames() { return program_test::namesIn(*unit->getKernel()->getProcessor(), 2); }

    // The user programs as the user bank file holds them.
    std::vector<std::string> savedUserNames() {
        // A second processor reads the file, so the result cannot come from the browser's own
        // memory. It has to carry the instrument's name, "Tester". A file that will not load
        // yields a marker that matches none of the expected lists.
        auto reader = program_test::makeProcessor("Tester", {{"Init"}});
        if (!reader->getController()->loadProgramFile(userFile(), 2))
            return {"<no file>"};
        return program_test::namesIn(*reader, 2);
    }

    // Null both when nothing is presented and when what is presented is no alert.
    std::shared_ptr<ui::AlertController> alert() {
        return std::dynamic_pointer_cast<ui::AlertController>(browser->presentedViewController());
    }

    InstrumentSetup spec;
    std::shared_ptr<SorvikAUv3> unit;
    std::shared_ptr<AUv3ProgramTabViewController> browser;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
    int closed = 0;
    TempDir dir;
};

// Makes every file write fail part way, as a full disk would, while it lives.
class FullDisk {
public:
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring the
    // signal first makes the write return an error instead, which is what the code under test has
    // to handle.
    FullDisk() {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        // Writing stops at 64 bytes into a file, so a save starts and then breaks off. Just the
        // soft limit is lowered; the hard limit stays, so the old value can be set again without
        // privileges.
        limited.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undone in reverse order: the limit goes up before the signal gets its old handler back, so
    // no write can end the process in between. Both settings hold for the whole process, so keep
    // the object's scope short.
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(ProgramBrowser, ShowsATabPerBankAndTheSecondFactoryBankOnlyWhenItHoldsPrograms) {
    open();
    EXPECT_EQ(browser->bankNames(), (std::vector<std::string>{"Factory", "User"}));
    // The spec is read when the unit is made, so the change needs a second open().
    spec.banks[1] = named({"Extra"});
    open();
    EXPECT_EQ(browser->bankNames(), (std::vector<std::string>{"Factory", "Factory2", "User"}));
    std::vector<std::string> titles;
    for (const auto& item : browser->tabBarController()->tabBar()->items())
        titles.push_back(item->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"Factory", "Factory 2", "User"}));
    EXPECT_EQ(rows("Factory2"), std::vector<std::string>{"001 : Extra"});
}

TEST_F(ProgramBrowser, RowsReadTheirOneBasedNumberAndTheName) {
    // One more than 1000 programs, to reach a number with four digits: numbers are padded to three
    // digits but not cut, so index 1000 reads "1001".
    std::vector<std::string> many(1001, "P");
    many[0] = "Init";
    many[1000] = "Last";
    spec.banks[0] = named(many);
    open();
    EXPECT_EQ(row("Factory", 0), "001 : Init");
    EXPECT_EQ(row("Factory", 1000), "1001 : Last");
    EXPECT_EQ(rows("User"), (std::vector<std::string>{"001 : U1", "002 : U2", "003 : U3"}));
}

TEST_F(ProgramBrowser, TheTabOfTheCurrentBankIsSelectedAndAHiddenBankSelectsTheLast) {
    open();
    EXPECT_EQ(browser->tabBarController()->selectedIndex(), 0u);
    // Bank 2 is expected on tab 1, because the empty second factory bank has no tab. Using the
    // bank number as the tab number would point past the last tab.
    controller().setProgramIndex({1, 2});
    reopen();
    EXPECT_EQ(browser->tabBarController()->selectedIndex(), 1u);
    EXPECT_EQ(list("User").tableView().indexPathForSelectedRow(), ui::IndexPath::forRow(1, 0));
    // Bank 3 has no list here, so the browser falls back to the last tab, the user bank.
    controller().setProgramIndex({0, 3});
    reopen();
    EXPECT_EQ(browser->tabBarController()->selectedIndex(), 1u);

    // Without an audio unit: empty lists, the last tab, and buttons that act on nothing.
    window.reset();
    navigation.reset();
    browser = std::make_shared<AUv3ProgramTabViewController>();
    show();
    EXPECT_EQ(browser->tabBarController()->selectedIndex(), 1u);
    EXPECT_TRUE(rows("User").empty());
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Save As", "Import"}));
    EXPECT_FALSE(browser->saveProgramAs("Nothing"));
}

TEST_F(ProgramBrowser, TappingARowLoadsThatProgramThroughTheKernel) {
    open();
    AUv3ProgramListViewController& factory = list("Factory");
    // The choice goes to the engine as a request, and the index and name are read after a rendered
    // block has carried it out.
    factory.didSelectRowAtIndexPath(factory.tableView(), ui::IndexPath::forRow(2, 0));
    render();
    EXPECT_EQ(controller().getProgram(), (velmar::pelk::MacroProgramIndex{2, 0}));
    EXPECT_EQ(controller().getCurrentProgramName(), "Strings");
}

TEST_F(ProgramBrowser, ButtonsFollowTheCurrentProgramAndTheUserFile) {
    open();
    // "Save" is missing because a factory program is current, and "Export" because open() removed
    // the user file, although the bank itself holds three programs.
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Save As", "Import"}));
    // A program change reported by the engine rebuilds them.
    controller().setProgramIndex({0, 2});
    // Writing the file is what makes "Export" possible. Setting the index directly does not
    // rebuild the buttons here; the posted notification does.
    ASSERT_TRUE(browser->saveUserProgramFile());
    fnd::NotificationCenter::defaultCenter().post(SVEventMacroProgramChanged);
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Save", "Save As", "Export", "Import"}));
}

TEST_F(ProgramBrowser, SaveOnAFactoryProgramAppendsAUserProgramAndClosesAfterAMoment) {
    open();
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Save As", "Import"}));
    // Called directly, as the bar has no "Save" button while a factory program is current.
    browser->saveButtonPushed();
    // The new entry takes the current program name, the one Save As also suggests, and not the
    // bank's "Init".
    EXPECT_EQ(userNames(), (std::vector<std::string>{"U1", "U2", "U3", "Init Program"}));
    EXPECT_EQ(savedUserNames(), userNames());
    EXPECT_EQ(buttons(), std::vector<std::string>{"Saved"});
    EXPECT_TRUE(browser->saved());
    render();
    // After a block the appended program, at index 3 of the user bank, is the current one.
    EXPECT_EQ(controller().getProgram(), (velmar::pelk::MacroProgramIndex{3, 2}));

    // The close comes between 0.5 and 0.7 seconds after the save: both sides are checked, so
    // "Saved" stays readable for a moment and the handler runs once.
    fnd::RunLoop::main().runFor(0.5);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(buttons(), std::vector<std::string>{"Saved"}); // the queued refresh changes nothing
    fnd::RunLoop::main().runFor(0.2);
    EXPECT_EQ(closed, 1);
}

TEST_F(ProgramBrowser, SaveOnAUserProgramUnderItsOwnNameOverwritesItInPlace) {
    open();
    controller().setProgramIndex({1, 2});
    // The program name decides between overwriting and appending. It equals the stored name of the
    // current user program here, so the save goes to the same slot.
    controller().setProgramName("U2");
    controller().getControl(0)->setParameter(0.625f);
    // The index was set on the controller without a notification, so the bar still lacks "Save"
    // until it is rebuilt.
    browser->updateHeaderButtons();
    push("Save");
    EXPECT_EQ(userNames(), (std::vector<std::string>{"U1", "U2", "U3"}));
    unsigned long size = 0;
    // Reads the stored program 1 of the user bank, whose first four bytes are parameter 0 as a
    // float. 0.625 has an exact binary form, and finding it shows that the new values were stored,
    // not just the name kept.
    const uint8_t* stored = controller().getBank(2)->getParamChunk(1, size);
    float value = 0;
    std::memcpy(&value, stored, 4);
    EXPECT_FLOAT_EQ(value, 0.625f);
    EXPECT_EQ(savedUserNames(), userNames());

    // Renamed since: saved as a new program.
    open();
    controller().setProgramIndex({1, 2});
    // The name now differs from the stored "U2", so the old program stays and a fourth is added.
    controller().setProgramName("U2 bright");
    browser->saveButtonPushed();
    EXPECT_EQ(userNames(), (std::vector<std::string>{"U1", "U2", "U3", "U2 bright"}));
}

TEST_F(ProgramBrowser, AFailedSaveShowsAFailureNeverSavedAndKeepsThePreviousFile) {
    open();
    ASSERT_TRUE(browser->saveUserProgramFile());
    // Keeps the bytes of a complete file, to show that the broken save neither shortens nor
    // replaces it.
    const std::vector<uint8_t> previous = readFile(userFile());
    {
        // The limit covers just the save; it is lifted again before the checks read files.
        FullDisk full;
        browser->saveButtonPushed();
    }
    EXPECT_FALSE(browser->saved());
    EXPECT_NE(buttons(), std::vector<std::string>{"Saved"});
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title(), "Save Failed");
    EXPECT_EQ(readFile(userFile()), previous);
    // Longer than the delay after which a successful save closes the browser, so a close still
    // queued would show up here.
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_EQ(closed, 0);
}

TEST_F(ProgramBrowser, SaveAsStoresAnyNameAndClosesTheNameEntry) {
    open();
    push("Save As");
    auto entry = std::dynamic_pointer_cast<MakeNameViewController>(navigation->topViewController());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->nameField()->text(), "Init Program");
    // With this off, the ".prog" in the name below is kept as part of the name and not cut as a
    // file extension.
    EXPECT_FALSE(entry->ignorePathExtension());
    entry->nameField()->setText("Warm.prog");
    entry->saveButtonPushed();
    EXPECT_EQ(userNames().back(), "Warm.prog");
    EXPECT_EQ(savedUserNames(), userNames());
    // The name entry stays up for a moment after saving and is popped between 0.1 and 0.25 seconds
    // later.
    fnd::RunLoop::main().runFor(0.1);
    EXPECT_EQ(navigation->topViewController(), entry);
    fnd::RunLoop::main().runFor(0.15);
    EXPECT_EQ(navigation->topViewController(), browser);

    // Empty and duplicate names are stored as they are; cancel pops at once.
    EXPECT_TRUE(browser->saveProgramAs(""));
    EXPECT_TRUE(browser->saveProgramAs("U1"));
    EXPECT_EQ(userNames(), (std::vector<std::string>{"U1", "U2", "U3", "Warm.prog", "", "U1"}));
    push("Save As");
    // No run loop call follows, so cancelling has to pop within the call itself.
    std::dynamic_pointer_cast<MakeNameViewController>(navigation->topViewController())->cancelButtonPushed();
    EXPECT_EQ(navigation->topViewController(), browser);
}

TEST_F(ProgramBrowser, SwipingAUserRowDeletesItAndTheSelectionStaysOnTheCurrentProgram) {
    spec.banks[2] = named({"U1", "U2", "U3", "U4"});
    open();
    // U3 is current, so deleting a row above it shifts its index and shows whether the selection
    // follows the program or stays on the row number.
    controller().setProgramIndex({2, 2});
    reopen();
    ui::TableView& table = list("User").tableView();
    EXPECT_FALSE(list("Factory").canEditRowAtIndexPath(list("Factory").tableView(), ui::IndexPath::forRow(0, 0)));

    ASSERT_TRUE(table.showDeleteConfirmationForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    table.commitDeleteConfirmation();
    // The table takes no touches while the deletion is being finished, so a second swipe cannot
    // hit rows that are about to move; within half a second it takes them again.
    EXPECT_FALSE(table.isUserInteractionEnabled());
    fnd::RunLoop::main().runFor(0.5);
    EXPECT_TRUE(table.isUserInteractionEnabled());
    EXPECT_EQ(userNames(), (std::vector<std::string>{"U2", "U3", "U4"}));
    EXPECT_EQ(savedUserNames(), userNames());
    EXPECT_EQ(rows("User"), (std::vector<std::string>{"001 : U2", "002 : U3", "003 : U4"}));
    // U3 moved from row 2 to row 1 when U1 went, and the mark moved with it.
    EXPECT_EQ(table.indexPathForSelectedRow(), ui::IndexPath::forRow(1, 0));

    // Deleting every user program takes "Export" away after the queued refresh.
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Save", "Save As", "Export", "Import"}));
    // Row 0 is deleted each time because the remaining rows move up. The wait lets the table
    // accept input again before the next swipe.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(table.showDeleteConfirmationForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
        table.commitDeleteConfirmation();
        fnd::RunLoop::main().runFor(0.5);
    }
    EXPECT_TRUE(userNames().empty());
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Save As", "Import"}));
}

TEST_F(ProgramBrowser, ExportHandsOverTheExportFileAndClearsItsTemporaryCopy) {
    open();
    ASSERT_TRUE(browser->saveUserProgramFile());
    // Runs what the save queued first, so the temporary file seen below belongs to the export
    // alone.
    fnd::RunLoop::main().runUntilIdle();
    const std::string destination = dir.file("shared.tester_programs");
    ui::DocumentPicker::setPathProvider(
        [&](ui::DocumentPickerMode mode, const std::string& suggested) -> std::optional<std::string> {
            EXPECT_EQ(mode, ui::DocumentPickerMode::ExportToService);
            EXPECT_EQ(suggested, std::filesystem::path(userFile()).filename().string());
            return destination;
        });
    push("Export");
    // The temporary file exists between the push and the next turn of the run loop. Its path is
    // copied here because the browser clears its own record once the hand-over is done.
    ASSERT_TRUE(browser->tempProgramFileURL().has_value());
    const std::string temp = *browser->tempProgramFileURL();
    fnd::RunLoop::main().runUntilIdle();

    const std::vector<uint8_t> bytes = readFile(destination);
    // Checked first, since the slices and words below reach up to byte 84 and would run past the
    // end of a shorter file.
    ASSERT_GT(bytes.size(), 84u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0, 1, 0, 0}));
    // The instrument name fills bytes 4 to 63, padded with zeros to 60.
    std::vector<uint8_t> name(60, 0);
    std::copy_n("Tester", 6, name.begin());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 64), name);
    EXPECT_EQ(wordAt(bytes, 64), 0x400u);
    // This word counts the bytes after the first 84. The user file begins at byte 64, so its own
    // first 20 bytes are not counted: an export of 500 bytes would hold a user file of 436 and the
    // value 416.
    EXPECT_EQ(wordAt(bytes, 72), bytes.size() - 84);
    // From byte 64 on, the export is the user file byte for byte; the export adds just the 64
    // bytes in front.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 64, bytes.end()), readFile(userFile()));
    EXPECT_FALSE(browser->tempProgramFileURL().has_value());
    EXPECT_FALSE(std::filesystem::exists(temp));
}

TEST_F(ProgramBrowser, ImportAppendsAMatchingFileAndRefusesABadOneWithoutAChange) {
    open();
    auto source = program_test::makeProcessor("Tester", {{"Init"}, {}, {"In 1", "In 2", "In 3"}});
    const std::string extension = std::filesystem::path(userFile()).extension().string();
    // The good file gets its extension in capitals, so the import has to compare extensions
    // without regard to case.
    std::string upper = extension;
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    const std::string good = dir.file("good" + upper);
    ASSERT_TRUE(writeExportFile(source.get(), good, 2));

    std::string picked;
    // The provider reads the path when the picker asks for it, so one provider serves all the
    // imports below.
    ui::DocumentPicker::setPathProvider([&](ui::DocumentPickerMode mode, const std::string&) {
        EXPECT_EQ(mode, ui::DocumentPickerMode::Import);
        return std::optional<std::string>(picked);
    });
    auto import = [&](const std::string& path) {
        picked = path;
        // The alert of the previous refusal is dismissed first, so an alert found afterwards
        // belongs to this file.
        if (browser->presentedViewController())
            browser->dismissViewController(false);
        push("Import");
        fnd::RunLoop::main().runUntilIdle();
    };

    import(good);
    EXPECT_EQ(userNames(), (std::vector<std::string>{"U1", "U2", "U3", "In 1", "In 2", "In 3"}));
    EXPECT_EQ(savedUserNames(), userNames());
    EXPECT_EQ(rows("User").size(), 6u);
    EXPECT_EQ(alert(), nullptr);

    const std::vector<uint8_t> before = readFile(userFile());
    std::vector<uint8_t> truncated = readFile(good);
    // Seven bytes short, so the start of the file is valid but the data ends before the length it
    // states.
    truncated.erase(truncated.end() - 7, truncated.end());
    writeFile(dir.file("cut" + extension), truncated);
    // 500 bytes is more than the 84 before the program data, so the file cannot be refused for its
    // size alone.
    std::vector<uint8_t> garbage(500, 0x5A);
    writeFile(dir.file("garbage" + extension), garbage);
    // The same bytes as the good file under another extension: the name alone has to be enough for
    // a refusal.
    std::filesystem::copy_file(good, dir.file("valid.prog"));
    // A well-formed export with the right extension, but from an instrument called "Other", so the
    // stored name has to be compared.
    auto other = program_test::makeProcessor("Other", {{"Init"}, {}, {"X"}});
    ASSERT_TRUE(writeExportFile(other.get(), dir.file("other" + extension), 2));

    for (const std::string& file : {"cut" + extension, "garbage" + extension, std::string("valid.prog"),
                                   "other" + extension}) {
        SCOPED_TRACE(file);
        import(dir.file(file));
        // Both the bank in memory and the file on disk are checked, as a refusal that came too
        // late could have changed either one.
        EXPECT_EQ(userNames().size(), 6u);
        EXPECT_EQ(readFile(userFile()), before);
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->title(), "Import Failed");
        // An alert without a message counts as empty and fails too: the user has to be told
        // something.
        EXPECT_FALSE(alert()->message().value_or("").empty());
    }
}

} // namespace
