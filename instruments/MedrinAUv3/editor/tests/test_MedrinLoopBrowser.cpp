// The loop browser on the built extension's factory loops: categories by name code,
// audition, choosing a loop for the targeted slot with the frozen screen, search, and the
// import of a user loop under a free name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AUv3RexFileImportViewController.h"
#include "ExtensionEditorFixture.h"
#include "MedrinAUv3ViewController.h"
#include "MedrinExtension.h"
#include "RexPlugin.h"
#include "SorvikRexNotificationCenter.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "plugin/MacroParameterControl.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"
#include "samples/CorvoSampleLibrary.h"
#include "samples/ListItem.h"
#include "samples/SampleList.h"
#include "ui/Label.h"
#include "ui/Window.h"

namespace fs = std::filesystem;

namespace {

using Browser = AUv3RexFileImportViewController;

// The check finds the code, skips one character and wants a digit there. In "x_brk_1.rx2" the code
// covers places 2 to 4, the underscore is at 5 and the digit at 6, so it matches.
TEST(MedrinLoopBrowserCodes, ACodeNeedsOneCharacterAndThenADigit) {
    EXPECT_TRUE(Browser::nameHasCode("x_brk_1.rx2", "brk"));
    // The name ends with the code, so there is no place left to hold the digit; the answer must be
    // a plain false.
    EXPECT_FALSE(Browser::nameHasCode("x_brk", "brk"));
    EXPECT_FALSE(Browser::nameHasCode("x_brk_a.rx2", "brk"));
    EXPECT_FALSE(Browser::nameHasCode("x_brk1", "brk")) << "the digit must come two places after the code";
    // A code may stand anywhere in the name, and another code in front of it does not matter:
    // "syn" starts at place 6 and its digit is at place 10.
    EXPECT_TRUE(Browser::nameHasCode("drm_2 syn_3.rx2", "syn"));
    // Only the first occurrence counts.
    EXPECT_FALSE(Browser::nameHasCode("brk_x brk_1.rx2", "brk"));
}

// Each test gets a fresh editor from the base fixture and builds its own browser on the same
// plugin, so what the browser writes can be read back through the editor and the engine.
class MedrinLoopBrowser : public ExtensionEditorFixture<MedrinAUv3ViewController> {
protected:
    MedrinLoopBrowser()
        : ExtensionEditorFixture(medrin_extension::makeExtensionDescriptor, MEDRIN_BUNDLE_DIR) {}

    velmar::sorvik::plugin::rex::RexPlugin& engine() { return *editor->getRexPlugin(); }
    // Domain 3 selects the list these tests use as factory loops. The result is a reference into
    // the plugin's own library, so it may only be used while the kernel's plugin lives.
    velmar::pelk::SampleList& factory() {
        return *sampleimport::sampleLibraryOf(kernel().getPlugin().get())->manager().getListByDomain(3);
    }
    // A copy of the first factory loop under `name` in the factory folder.
    void addFactoryLoop(const std::string& name) {
        // The list learns of the copy only through refresh(), which makeBrowser() calls before it
        // builds the browser. Add the files first, then make the browser.
        auto& list = factory();
        // ASSERT returns from this helper only; the calling test carries on and fails later for
        // want of the file.
        ASSERT_GT(list.numberOfItems(), 0u);
        const std::string first = list.getSamplePath(list.getListItem(0)->identifier());
        // Without overwrite_existing, copy_file would throw when a file of that name is already in
        // the folder.
        fs::copy_file(first, fs::path(first).parent_path() / name, fs::copy_options::overwrite_existing);
    }
    // The target is the loop slot that a chosen row is written to. It is set before the browser
    // goes into a window, and the layout pass runs last so that the table has a size when a test
    // asks for cells.
    std::shared_ptr<Browser> makeBrowser(int target = 2) {
        factory().refresh();
        auto browser = std::make_shared<Browser>(kernel().getPlugin().get());
        browser->setTargetParameterIndex(target);
        browserWindow = std::make_shared<ui::Window>(cg::Rect{0, 0, 400, 300});
        browserWindow->setRootViewController(browser);
        browserWindow->layoutIfNeeded();
        return browser;
    }
    // Returns the row inside the category, or -1. An unknown category also gives -1, so a check
    // that a file is absent means something only beside one that finds a file in the same
    // category. Names are compared without the extension: "x_brk_1.rx2" is listed as "x_brk_1".
    int find(const Browser& browser, const std::string& category, const std::string& name) {
        for (size_t c = 0; c < browser.numCategories(); ++c)
            if (browser.getCategoryName(c) == category)
                for (size_t i = 0; i < browser.numSamplesInCategory(c); ++i)
                    if (browser.getSample(i, c)->name == name)
                        return int(i);
        return -1;
    }
    // A member, so the window outlives makeBrowser() and a test can lay it out again after the
    // table has changed.
    std::shared_ptr<ui::Window> browserWindow;
};

TEST_F(MedrinLoopBrowser, FilesAreSortedIntoCategoriesByTheirCodes) {
    addFactoryLoop("x_brk_1.rx2");
    addFactoryLoop("x_brk.rx2");
    addFactoryLoop("x_brk_a.rx2");
    addFactoryLoop("y_bas_1_vox_2.rx2");
    auto browser = makeBrowser();
    // The number of categories is fixed at nine and does not depend on which files were added.
    ASSERT_EQ(browser->numCategories(), 9u);
    EXPECT_EQ(browser->getCategoryName(3), "Percussion");
    EXPECT_GE(find(*browser, "Breaks", "x_brk_1"), 0);
    EXPECT_LT(find(*browser, "Breaks", "x_brk"), 0);
    EXPECT_LT(find(*browser, "Breaks", "x_brk_a"), 0);
    // One file can be in several categories: "bas" is followed by _1 and "vox" by _2, so both
    // codes count.
    EXPECT_GE(find(*browser, "Bass", "y_bas_1_vox_2"), 0);
    EXPECT_GE(find(*browser, "Vocal", "y_bas_1_vox_2"), 0);
    // The index titles run parallel to the categories, one each in the same order, but may be
    // shorter: category 3 is "Percussion" and its title "Perc".
    const auto titles = browser->sectionIndexTitlesForTableView(*browser->browser());
    ASSERT_EQ(titles.size(), 9u);
    EXPECT_EQ(titles[3], "Perc");
    EXPECT_EQ(titles[5], "Keys");
}

TEST_F(MedrinLoopBrowser, ChoosingARowWritesTheSlotFreezesAndFreesAtTheNextLoad) {
    auto browser = makeBrowser(2);
    browser->viewWillAppear(false);
    ASSERT_GT(browser->numSamplesInCategory(0), 0u);
    const ui::IndexPath path{0, 0};
    auto* item = browser->itemAt(path);
    ASSERT_NE(item, nullptr);
    std::string selectedUuid;
    // The lambda writes to a local of this test, so the observer has to be removed before the test
    // ends. No run loop turn lies between selection and removal, so the notification must be
    // posted within didSelectRowAtIndexPath itself.
    const auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
        Tessaro::SVRexFileImportRexFileSelected, nullptr,
        [&](const fnd::Notification& n) { selectedUuid = n.userInfo["uuid"].asString(); });
    browser->didSelectRowAtIndexPath(*browser->browser(), path);
    fnd::NotificationCenter::defaultCenter().removeObserver(observer);
    EXPECT_EQ(selectedUuid, engine().instanceId());
    EXPECT_TRUE(browser->isFrozen());
    EXPECT_FALSE(browser->view()->isUserInteractionEnabled());
    EXPECT_FALSE(browser->loadingView()->isHidden());
    // The engine takes up the new loop only when a block is rendered; without this call no load
    // would start and the screen would stay frozen.
    render();
    // Control 2 is the slot passed to makeBrowser(2), and it now holds the identifier of the
    // chosen item.
    EXPECT_EQ(editor->getProcessor()->getController()->getControl(2)->getIdParameter(), item->identifier());
    EXPECT_EQ(browser->rexFileID(), item->identifier());
    // The load finishing (reported from the loader thread) frees the screen.
    engine().engine().waitUntilIdle();
    // An idle loader does not mean that the main thread has heard of it. Up to five settle() calls
    // pass the report on, and the loop stops as soon as the screen is free.
    for (int i = 0; i < 5 && browser->isFrozen(); ++i)
        settle();
    // The run loop gets another half second, so that work still queued on it has had its turn
    // before the view states are read.
    fnd::RunLoop::main().runFor(0.5);
    EXPECT_FALSE(browser->isFrozen());
    EXPECT_TRUE(browser->view()->isUserInteractionEnabled());
    EXPECT_TRUE(browser->loadingView()->isHidden());
}

TEST_F(MedrinLoopBrowser, OnlyALoadOfItsOwnInstanceFreesTheScreen) {
    auto browser = makeBrowser(2);
    browser->viewWillAppear(false);
    ASSERT_GT(browser->numSamplesInCategory(0), 0u);
    // No block is rendered, so the chosen loop is not loading yet.
    browser->didSelectRowAtIndexPath(*browser->browser(), {0, 0});
    ASSERT_TRUE(browser->isFrozen());
    // Posts a made-up end of a load. Its slot is 5 while the browser targets slot 2, so the second
    // call shows that the instance id decides and the slot is not compared.
    const auto finished = [](const std::string& uuid) {
        fnd::NotificationCenter::defaultCenter().post(
            Tessaro::RexEngineFileLoadFinished, nullptr,
            fnd::Value(fnd::Value::Dictionary{{Tessaro::FileLoadLoopSlot, fnd::Value(5)},
                                              {"uuid", fnd::Value(uuid)}}));
        // The wait matters most for the foreign id: without it the screen could still look frozen
        // just because a late reaction had not run yet.
        fnd::RunLoop::main().runFor(0.5);
    };
    finished("another");
    EXPECT_TRUE(browser->isFrozen());
    EXPECT_FALSE(browser->view()->isUserInteractionEnabled());
    finished(engine().instanceId());
    EXPECT_FALSE(browser->isFrozen());
    EXPECT_TRUE(browser->view()->isUserInteractionEnabled());
}

TEST_F(MedrinLoopBrowser, TheLoadingTextHasAHardBlackShadow) {
    auto browser = makeBrowser(2);
    browser->viewWillAppear(false);
    ASSERT_TRUE(browser->loadingView());
    ASSERT_EQ(browser->loadingView()->subviews().size(), 1u);
    auto label = std::dynamic_pointer_cast<ui::Label>(browser->loadingView()->subviews()[0]);
    ASSERT_TRUE(label);
    const auto& layer = *label->layer();
    // The radius of 0 leaves the edge unblurred, and the full opacity with half a point of offset
    // each way makes it a crisp second outline.
    EXPECT_EQ(layer.shadowColor(), ui::Color::blackColor().cgColor());
    EXPECT_DOUBLE_EQ(layer.shadowOpacity(), 1.0);
    EXPECT_DOUBLE_EQ(layer.shadowRadius(), 0.0);
    EXPECT_DOUBLE_EQ(layer.shadowOffset().width, 0.5);
    EXPECT_DOUBLE_EQ(layer.shadowOffset().height, 0.5);
}

TEST_F(MedrinLoopBrowser, PlayTogglesTheAuditionAndASecondRowTakesOver) {
    auto browser = makeBrowser();
    browser->viewWillAppear(false);
    ASSERT_GE(browser->numSamplesInCategory(0), 2u);
    // Lays the window out first, so that the cell reflects the table after the last push and not
    // before it.
    auto cellAt = [&](size_t row) {
        browserWindow->layoutIfNeeded();
        return std::dynamic_pointer_cast<SVSampleImportViewCell>(browser->browser()->cellForRowAtIndexPath({0, row}));
    };
    auto first = cellAt(0);
    ASSERT_NE(first, nullptr);
    browser->sampleImportCellPlayButtonPushed(*first);
    ASSERT_TRUE(browser->playingFileIndexPath());
    EXPECT_EQ(browser->playingFileIndexPath()->row, 0u);
    auto second = cellAt(1);
    // Pushing another row while one plays moves the audition there in a single step; the first row
    // need not be stopped.
    browser->sampleImportCellPlayButtonPushed(*second);
    EXPECT_EQ(browser->playingFileIndexPath()->row, 1u);
    // The cell is fetched again because its state is read next, and a pointer from before the push
    // may be out of date.
    second = cellAt(1);
    ASSERT_EQ(second->state(), SVSampleImportViewCell::kStatePlaying);
    browser->sampleImportCellPlayButtonPushed(*second);
    EXPECT_FALSE(browser->playingFileIndexPath());
}

TEST_F(MedrinLoopBrowser, SearchUsesTheCataloguesSearch) {
    addFactoryLoop("zz_brk_1 needle.rx2");
    auto browser = makeBrowser();
    browser->viewWillAppear(false);
    // One character is too short to start a search, so the categories stay on show.
    browser->updateSearchResults("n");
    EXPECT_FALSE(browser->isSearching());
    browser->updateSearchResults("NEEDLE");
    // The results arrive through the run loop; read before this they could still be missing.
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(browser->isSearching());
    // Exactly one hit for an upper-case query on a lower-case name: case is ignored. The count
    // relies on no other factory loop having "needle" in its name.
    ASSERT_EQ(browser->searchResults().size(), 1u);
    EXPECT_EQ(browser->numberOfSectionsInTableView(*browser->browser()), 1u);
    // While a search is on, the same index path addresses the results, not the first category.
    auto* item = browser->itemAt({0, 0});
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->path().find("needle"), std::string::npos);
    EXPECT_TRUE(browser->sectionIndexTitlesForTableView(*browser->browser()).empty());
    browser->updateSearchResults("");
    EXPECT_FALSE(browser->isSearching());
    EXPECT_EQ(browser->numberOfSectionsInTableView(*browser->browser()), 9u);
}

TEST_F(MedrinLoopBrowser, AnImportedLoopNeverReplacesAnotherOfTheSameName) {
    auto browser = makeBrowser();
    const std::string users = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_UserSample);
    fs::create_directories(users);
    {
        // The temporary streams close at the end of their statements, so both files are complete
        // on disk before the import. The differing contents tell later whose file survived.
        std::ofstream(fs::path(users) / "loop.rx2") << "mine";
        std::ofstream(home.file("loop.rx2")) << "theirs";
    }
    ASSERT_TRUE(browser->importUserSampleFromPath(home.file("loop.rx2")));
    std::ifstream kept(fs::path(users) / "loop.rx2");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "mine");
    EXPECT_TRUE(fs::exists(fs::path(users) / "loop - 1.rx2"));
    // A file already inside the folder, or a folder, is not imported.
    EXPECT_FALSE(browser->importUserSampleFromPath((fs::path(users) / "loop.rx2").string()));
    EXPECT_FALSE(browser->importUserSampleFromPath(home.path()));
}

TEST_F(MedrinLoopBrowser, TheLoopFileButtonOpensTheBrowserInTheFactoryTab) {
    // Button 4 belongs to slot 4, which must come out as the browser's target index at the end.
    editor->rexFileButtons()[4]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    auto screen = editor->importViewController();
    ASSERT_NE(screen, nullptr);
    // Asking for the view makes sure it exists before the tab is switched.
    screen->view();
    screen->segmentValueChanged(SVSampleImportTabViewController::kFactory);
    auto* browser = dynamic_cast<Browser*>(screen->currentViewController().get());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->targetParameterIndex(), 4);
}

} // namespace
