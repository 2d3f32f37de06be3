// The import screen's Local tab and delegate, the sample list's search bar and the factory
// sample browser following the target, on a pad engine with a temporary documents folder
// and factory folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "FinderFixture.h"
#include "TempDir.h"
#include "foundation/Clock.h"
#include "foundation/Containers.h"
#include "foundation/RunLoop.h"
#include "padengine/CorvoPlugin.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "samples/CorvoSampleLibrary.h"
#include "ui/Window.h"

namespace {

namespace fs = std::filesystem;

// Stands in for the processor's real listener and drops each macro change, so the tests below see
// only what the import screens do.
struct IgnoringDelegate : velmar::pelk::PluginMacroDelegate<velmar::pelk::Generator<float>> {
    void macroParameterChange(velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>*,
                              const velmar::pelk::ParameterChange&, bool) override {}
};

// Writes each choice as one string, "user" with the path or "factory" with the tempo, so that
// comparing a single vector checks kind, value, order and number of calls. The values are read
// back from the screen inside the callback, so the screen must have stored them before it tells
// its delegate.
struct ChoiceLog : SVSampleImportTabViewControllerDelegate {
    std::vector<std::string> heard;
    void onSelectedUserSample(SVSampleImportTabViewController& screen) override {
        heard.push_back("user " + screen.getSelectSamplePath());
    }
    void onSelectedFactorySample(SVSampleImportTabViewController& screen) override {
        heard.push_back("factory " + std::to_string(screen.getFactorySampleBpm()));
    }
};

class ImportScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The root comes first, so that the directory lookups that follow resolve inside the
        // temporary home.
        fnd::Containers::setRoot(home.path());
        documents = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_UserSample);
        factory = fs::path(SorvikPath::GetDirectoryForKey(nsSorvikDirectory_FactorySample)) / "Fiskel";
        fs::create_directories(documents);
        // The main run loop is shared by the whole process: the reset drops what an earlier test
        // left queued, and the virtual clock lets runFor() pass time without waiting.
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().setClock(std::make_shared<fnd::VirtualClock>());
        plugin = makeFiskelPlugin();
        plugin->getProcessor()->setDelegate(&delegate);
        window = std::make_shared<ui::Window>(cg::Rect(0, 0, 500, 500));
    }
    void TearDown() override {
        // The provider is process-wide and captures a test's local variables by reference, so it
        // must not stay installed after the test body ends.
        ui::DocumentPicker::setPathProvider(nullptr);
        // The screens hold a raw pointer to the plugin. Dropping the window here lets go of them
        // while the plugin, a member of the fixture, still exists.
        window.reset();
        fnd::RunLoop::main().reset();
    }
    // Gives the screen its plugin, mode and delegate before it becomes the root, then lays it out
    // so that a test finds its views built. A second call replaces the previous root screen.
    std::shared_ptr<SVSampleImportTabViewController> showScreen(int64_t mode) {
        auto screen = std::make_shared<SVSampleImportTabViewController>();
        screen->setPlugin(plugin.get());
        screen->setMode(mode);
        screen->setDelegate(&log);
        window->setRootViewController(screen);
        window->layoutIfNeeded();
        return screen;
    }
    // Switches to the Local tab and returns the finder on top of its navigation stack. The result
    // is null when there is no navigation or another kind of screen is on top, so callers assert
    // on it first.
    static SVFinderViewController* localBrowser(SVSampleImportTabViewController& screen) {
        screen.segmentValueChanged(SVSampleImportTabViewController::kLocal);
        auto local = screen.localNavigation();
        return local ? dynamic_cast<SVFinderViewController*>(local->topViewController().get()) : nullptr;
    }

    // Members are destroyed in reverse order: the temporary home outlives everything that uses its
    // files, and the delegate outlives the plugin whose processor points to it.
    TempDir home;
    fs::path documents, factory;
    IgnoringDelegate delegate;
    ChoiceLog log;
    std::unique_ptr<sampleimport::Plugin> plugin;
    std::shared_ptr<ui::Window> window;
};

TEST_F(ImportScreenFixture, TheLocalTabOffersTheModesDocumentTypesAndHidesItsBarsOnSwipe) {
    // Modes 0 and 2 offer the same audio types; mode 1 offers REX2 files alone.
    const struct {
        int64_t mode;
        std::vector<std::string> types;
    } cases[] = {{0, SVSampleImportTabViewController::audioDocumentTypes()},
                 {1, {finder::kRex2TypeIdentifier}},
                 {2, SVSampleImportTabViewController::audioDocumentTypes()}};
    for (const auto& c : cases) {
        auto screen = showScreen(c.mode);
        auto* browser = localBrowser(*screen);
        ASSERT_NE(browser, nullptr) << c.mode;
        EXPECT_EQ(browser->availableUTIs(), c.types) << c.mode;
        EXPECT_TRUE(screen->localNavigation()->hidesBarsOnSwipe());
    }
}

TEST_F(ImportScreenFixture, ImportFromFilesInTheLocalTabAddsTheFileAndTheDelegateHearsIt) {
    // The file lies outside the documents folder, so it can only appear there by being imported.
    const fs::path picked = fs::path(home.path()) / "elsewhere" / "kick.wav";
    fs::create_directories(picked.parent_path());
    std::ofstream(picked) << "RIFF";
    // Answers in place of the system's document picker with a fixed path, so no user is needed.
    ui::DocumentPicker::setPathProvider(
        [&](ui::DocumentPickerMode, const std::string&) -> std::optional<std::string> {
            return picked.string();
        });
    auto screen = showScreen(0);
    auto* browser = localBrowser(*screen);
    ASSERT_NE(browser, nullptr);
    fnd::RunLoop::main().runUntilIdle();
    browser->editButtonPushed();
    // The sheet is looked up right after this, so the work queued by the button press has to run
    // first.
    fnd::RunLoop::main().runUntilIdle();
    auto sheet = std::dynamic_pointer_cast<SVActionSheet>(browser->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    // Asserted rather than expected, because the lines below index the second action and its
    // button.
    ASSERT_EQ(sheet->actions().size(), 3u);
    EXPECT_EQ(sheet->actions()[1]->title(), "Import from Files");
    sheet->rowButtons()[1]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    fnd::RunLoop::main().runFor(1.0);
    // The file work is waited for separately from the run loop. The loop runs before it so the
    // tapped action can start, and after it so that the result can reach the screen.
    ASSERT_TRUE(finder::waitForOperations());
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_TRUE(fs::exists(documents / "kick.wav"));
    // An import copies: the picked file must still be in its old place.
    EXPECT_TRUE(fs::exists(picked));
    // Comparing the whole vector also proves that the delegate heard the import once, and with the
    // path of the copy rather than that of the picked file.
    EXPECT_EQ(log.heard, std::vector<std::string>{"user " + (documents / "kick.wav").string()});
    // A choice no user sample matches is heard too.
    fnd::NotificationCenter::defaultCenter().post(
        SVFinderFileSelectedNotification, nullptr,
        fnd::Value(fnd::Value::Dictionary{{SVFinderFileSelectedFilePath, fnd::Value("/nowhere/x.wav")}}));
    ASSERT_EQ(log.heard.size(), 2u);
    EXPECT_EQ(log.heard[1], "user /nowhere/x.wav");
}

TEST_F(ImportScreenFixture, TheSampleListFiltersAsTheUserTypes) {
    fs::create_directories(documents / "Kit");
    for (const char* name : {"Kick.wav", "Kit/Skid.wav", "Snare.wav", "Café.wav"})
        std::ofstream(documents / name) << "RIFF";
    auto list = std::make_shared<SVSampleImportViewController>(plugin.get(), 0, 2);
    window->setRootViewController(list);
    window->layoutIfNeeded();
    ASSERT_EQ(list->rows().size(), 4u);
    const auto& bar = list->searchBar();
    ASSERT_NE(bar, nullptr);
    // The user touches the bar and types.
    auto touch = window->touchDown(bar->convertPointToView(bar->bounds().center(), nullptr));
    window->touchUp(touch, bar->convertPointToView(bar->bounds().center(), nullptr));
    ASSERT_TRUE(bar->isFirstResponder());
    const struct {
        const char* typed;
        size_t rows;
    } steps[] = {{"k", 4}, {"i", 2}, {"d", 1}};
    // The text grows with each step. "k" still shows all four rows, although Snare.wav and
    // Café.wav contain no k; "ki" leaves Kick.wav and Kit/Skid.wav; "kid" leaves only
    // Kit/Skid.wav.
    for (const auto& step : steps) {
        bar->insertText(step.typed);
        EXPECT_EQ(list->rows().size(), step.rows) << bar->text();
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), step.rows) << bar->text();
    }
    // Rows are named by their path below the documents folder, so a file in a subfolder keeps the
    // folder's name.
    EXPECT_EQ(list->rows()[0].first, "Kit/Skid.wav");
    // Three deletions undo the three letters, and an empty search text brings the full list back.
    for (int i = 0; i < 3; ++i)
        bar->deleteBackward();
    EXPECT_EQ(list->rows().size(), 4u);
    // The search ignores both case and accents: "CAFE" finds "Café.wav".
    bar->insertText("CAFE");
    ASSERT_EQ(list->rows().size(), 1u);
    EXPECT_EQ(list->rows()[0].first, "Café.wav");
    // A pool update re-reads the list.
    std::ofstream(documents / "Cafe2.wav") << "RIFF";
    fnd::NotificationCenter::defaultCenter().post(SVUserSamplePoolUpdated, nullptr,
                                                  fnd::Value(fnd::Value::Dictionary{{"verb", "reloadall"}}));
    // The search text is still "CAFE", so the list that was read again is filtered too: Café.wav
    // and Cafe2.wav show, not all five files.
    EXPECT_EQ(list->rows().size(), 2u);
}

TEST_F(ImportScreenFixture, TheFactoryBrowserIndexesItsSectionsAndTellsTheDelegate) {
    fs::create_directories(factory / "Drums");
    fs::create_directories(factory / "Loops");
    for (const char* name : {"Drums/090 kick.wav", "Loops/120 beat.wav", "Loops/095 break.wav"})
        std::ofstream(factory / name) << "RIFF";
    auto screen = showScreen(2);
    // Mode 2 opens on the factory browser, so no tab has to be chosen first.
    auto* browser =
        dynamic_cast<TolvarFactorySampleBrowserViewController*>(screen->currentViewController().get());
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->sections().size(), 2u);
    auto& table = *browser->tableView();
    EXPECT_EQ(browser->sectionIndexTitlesForTableView(table), (std::vector<std::string>{"Drums", "Loops"}));
    // Choosing a row hands its tempo over and tells the delegate.
    browser->sampleDidsSelect(1, 0);
    // Section 1 is Loops, and its rows are sorted by name: "095 break" precedes "120 beat"
    // although it was written later. The leading digits of the name give the tempo, 95.
    EXPECT_EQ(log.heard, std::vector<std::string>{"factory 95"});
    EXPECT_EQ(screen->getFactorySampleBpm(), 95);
    // A target change reaches the browser through the notification.
    screen->setTargetParameterIndex(19);
    EXPECT_EQ(browser->targetParameterIndex(), 19);
}

} // namespace
