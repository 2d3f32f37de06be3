// The browsing screen on a temporary documents tree: the selection mode and its menu,
// deleting the chosen rows, sorting by date (inherited by a subfolder), press-to-preview
// and the Locations picker.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "FinderFixture.h"
#include "foundation/Clock.h"
#include "sampleimport/SVFinderCellView.h"
#include "sampleimport/SVFinderDestination2ViewController.h"

namespace {

namespace fs = std::filesystem;

// Builds on the base fixture's empty tree with enough files to select, sort and preview. The
// helpers read what the screen displays, such as cells, accessory buttons and bar items, so the
// tests check the visible result of an action as well as the controller's own state.
class FinderBrowserFixture : public FinderScreenFixture {
protected:
    void SetUp() override {
        FinderScreenFixture::SetUp();
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete on disk before showBrowser lists them. With the "Drums" folder the list has
        // five rows.
        for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"})
            std::ofstream(docs / name) << name;
        std::ofstream(docs / "Drums" / "old.wav") << "o";
        std::ofstream(docs / "Drums" / "new.wav") << "n";
        showBrowser(std::vector<std::string>{"wav"});
    }
    std::vector<std::string> names(const SVFinderViewController& screen) {
        std::vector<std::string> out;
        for (const auto& item : screen.datasource())
            out.push_back(item.name);
        return out;
    }
    SVFinderCellView* cell(size_t row) {
        // Pending layout is done first, so the table has caught up with the latest change before
        // it is asked for the cell. The returned pointer owns nothing and holds only as long as
        // the table keeps the cell.
        window->layoutIfNeeded();
        return dynamic_cast<SVFinderCellView*>(
            browser->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)).get());
    }
    std::string accessorySymbol(size_t row) {
        auto* c = cell(row);
        // A missing cell or an accessory that is not a button ends in an empty string, so a wrong
        // row shows up as a failed comparison and not as a null dereference.
        auto* button = c ? dynamic_cast<ui::Button*>(c->accessoryView().get()) : nullptr;
        return button ? finderui::symbolName(button->imageForState(ui::ControlState::Normal).get()) : "";
    }
    std::vector<std::string> rightSymbols() {
        std::vector<std::string> out;
        for (const auto& item : browser->navigationItem().rightBarButtonItems())
            out.push_back(finderui::symbolName(item->image().get()));
        return out;
    }
    void tapAccessory(size_t row) {
        auto* c = cell(row);
        // A fatal assertion returns from this helper only; the test that called it carries on with
        // its next line.
        ASSERT_NE(c, nullptr);
        auto* button = dynamic_cast<ui::Button*>(c->accessoryView().get());
        ASSERT_NE(button, nullptr);
        button->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    }
    std::shared_ptr<SVActionSheet> presentedSheet() {
        // Null both when nothing is presented and when the presented controller is of another
        // type, such as the navigation controller of the destination picker.
        return std::dynamic_pointer_cast<SVActionSheet>(browser->presentedViewController());
    }
    // The selection menu as it comes up; null when none does.
    std::shared_ptr<SVActionSheet> openSelectionMenu() {
        browser->actionForSelectionButtonPushed();
        // Work queued on the run loop has to run before the presented controller is looked up.
        fnd::RunLoop::main().runUntilIdle();
        return presentedSheet();
    }
};

// Follows the selection mode from entry to exit: the bar items it swaps, the flags that taps
// toggle, the menu's count, and the state left behind afterwards.
TEST_F(FinderBrowserFixture, SelectionModeChoosesRowsAndTitlesItsMenuWithTheCount) {
    EXPECT_EQ(rightSymbols(), (std::vector<std::string>{"square.and.arrow.down", "magnifyingglass", "checkmark.square"}));
    // Index 2 is the "checkmark.square" item of the list checked above, the one that enters the
    // selection mode.
    browser->navigationItem().rightBarButtonItems()[2]->performAction();
    ASSERT_TRUE(browser->selecting());
    EXPECT_EQ(rightSymbols(), (std::vector<std::string>{"ellipsis"}));
    ASSERT_NE(browser->navigationItem().leftBarButtonItem(), nullptr);
    EXPECT_EQ(browser->navigationItem().leftBarButtonItem()->systemItem(), ui::BarButtonSystemItem::Done);

    // No row chosen: no menu.
    browser->actionForSelectionButtonPushed();
    EXPECT_EQ(browser->presentedViewController(), nullptr);

    EXPECT_EQ(accessorySymbol(rowOf(*browser, "a.wav")), "square");
    tapAccessory(rowOf(*browser, "a.wav"));
    browser->selectRow(rowOf(*browser, "c.wav")); // a row tap toggles too
    browser->selectRow(rowOf(*browser, "Drums")); // and does not open the folder
    EXPECT_EQ(navigation->topViewController(), browser);
    EXPECT_EQ(accessorySymbol(rowOf(*browser, "a.wav")), "square.fill");
    EXPECT_EQ(accessorySymbol(rowOf(*browser, "b.wav")), "square");

    auto sheet = openSelectionMenu();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->titleLabel(), nullptr);
    // The three are a.wav, chosen through its accessory button, and c.wav and "Drums", chosen by
    // row taps. A folder counts as one item, whatever it holds.
    EXPECT_EQ(sheet->titleLabel()->text(), "3 selected items");
    ASSERT_EQ(sheet->actions().size(), 3u);
    EXPECT_EQ(sheet->actions()[2]->title(), "Delete");
    EXPECT_TRUE(sheet->actions()[2]->destructive());
    sheet->cancelButton()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    // Gives the cancelled menu time to close before the bar items are used again.
    fnd::RunLoop::main().runFor(1.0);

    // Leaving the mode brings back the normal items and the back control.
    browser->navigationItem().leftBarButtonItem()->performAction();
    EXPECT_FALSE(browser->selecting());
    // Outside the mode there is no flag list at all, which differs from a list whose flags are all
    // false.
    EXPECT_FALSE(browser->selection().has_value());
    EXPECT_EQ(rightSymbols().size(), 3u);
    EXPECT_TRUE(browser->navigationItem().leftBarButtonItems().empty());
    EXPECT_FALSE(browser->navigationItem().hidesBackButton());
    EXPECT_EQ(accessorySymbol(0), "ellipsis");
    // Entering again starts with every flag false.
    browser->setSelecting(true);
    for (bool flag : *browser->selection())
        EXPECT_FALSE(flag);
}

TEST_F(FinderBrowserFixture, DeletingTheChosenRowsRemovesExactlyThemAndKeepsTheMode) {
    // "Drums" has files in it, this one added after the browser listed the tree, so deleting the
    // folder has to take its contents along.
    std::ofstream(docs / "Drums" / "inner.wav") << "i";
    browser->setSelecting(true);
    for (const char* name : {"b.wav", "Drums"})
        browser->selectItemAtIndexPath(rowOf(*browser, name));
    auto sheet = openSelectionMenu();
    ASSERT_NE(sheet, nullptr);
    // The last row is "Delete", the third action of the selection menu.
    sheet->rowButtons().back()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    // The file work must be finished before the disk is checked; the run loop then gets a second
    // for the menu to close.
    ASSERT_TRUE(finder::waitForOperations());
    fnd::RunLoop::main().runFor(1.0);

    EXPECT_FALSE(fs::exists(docs / "b.wav"));
    EXPECT_FALSE(fs::exists(docs / "Drums"));
    for (const char* kept : {"a.wav", "c.wav", "d.wav"})
        EXPECT_TRUE(fs::exists(docs / kept)) << kept;
    EXPECT_EQ(names(*browser), (std::vector<std::string>{"a.wav", "c.wav", "d.wav"}));
    EXPECT_TRUE(browser->selecting());
    // Five rows less the two deleted leave three. The flag list has to shrink with the rows, and
    // no old choice may pass to a row that moved up.
    EXPECT_EQ(*browser->selection(), std::vector<bool>(3, false));
    EXPECT_EQ(browser->presentedViewController(), nullptr); // the menu closed
}

// Goes the whole way through the screens: menu, Locations picker, documents folder, "Drums", OK
// button. Unlike deleting, a finished move ends the selection mode.
TEST_F(FinderBrowserFixture, MovingTheChosenRowsLeavesSelectionModeAndAnnouncesTheDestination) {
    std::string updated;
    auto& center = fnd::NotificationCenter::defaultCenter();
    // The handler writes to a local variable by reference, so the observer is removed before the
    // test ends. A later announcement would overwrite an earlier one.
    const auto id = center.addObserver(SVFinderFileListUpdatedNotification, nullptr, [&](const fnd::Notification& n) {
        updated = n.userInfo[SVFinderFileSelectedFilePath].asString();
    });
    browser->setSelecting(true);
    for (const char* name : {"a.wav", "d.wav"})
        browser->selectItemAtIndexPath(rowOf(*browser, name));
    auto sheet = openSelectionMenu();
    ASSERT_NE(sheet, nullptr);
    sheet->rowButtons()[0]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside); // Move
    // The menu has to close and the picker has to come up before the presented controller is the
    // picker's navigation controller.
    fnd::RunLoop::main().runFor(1.0);
    auto* nav = dynamic_cast<ui::NavigationController*>(browser->presentedViewController().get());
    ASSERT_NE(nav, nullptr);
    auto* picker = dynamic_cast<SVFinderDestination2ViewController*>(nav->topViewController().get());
    ASSERT_NE(picker, nullptr);
    picker->view();
    EXPECT_EQ(picker->prompt(), "Move 2 files to");
    // Row 0 is "Local", which pushes a screen of the documents folder onto the picker's own
    // navigation controller.
    picker->selectRow(0);
    auto top = std::dynamic_pointer_cast<SVFinderDestinationViewController>(nav->topViewController());
    ASSERT_NE(top, nullptr);
    fnd::RunLoop::main().runFor(1.0);
    top->selectRow(rowOf(*top, "Drums"));
    auto drums = std::dynamic_pointer_cast<SVFinderDestinationViewController>(nav->topViewController());
    ASSERT_NE(drums, nullptr);
    drums->view();
    drums->okButton()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    ASSERT_TRUE(finder::waitForOperations());
    fnd::RunLoop::main().runFor(1.0);
    center.removeObserver(id);

    for (const char* name : {"a.wav", "d.wav"}) {
        EXPECT_TRUE(fs::exists(docs / "Drums" / name)) << name;
        EXPECT_FALSE(fs::exists(docs / name)) << name;
    }
    // The announcement carries the destination folder, not the paths of the moved files.
    EXPECT_EQ(updated, (docs / "Drums").string());
    EXPECT_FALSE(browser->selecting());
    EXPECT_FALSE(browser->observingPicker());
    EXPECT_EQ(browser->presentedViewController(), nullptr);
    // Names are ordered without regard to case and folders are mixed in with files: "Drums"
    // follows "c.wav", while a plain byte comparison would put the capital D first.
    EXPECT_EQ(names(*browser), (std::vector<std::string>{"b.wav", "c.wav", "Drums"}));
}

TEST_F(FinderBrowserFixture, AFailedRemovalStopsTheLoopAndIsReported) {
    // A row whose entry cannot be removed (its parent is a file), between two real ones.
    auto items = browser->datasource();
    const size_t b = rowOf(*browser, "b.wav");
    // rowOf returns size_t(-1) for a name it does not find; this stops the test before that value
    // is used as an index.
    ASSERT_LT(b, items.size());
    finder::Item ghost = items[b];
    ghost.name = "ghost.wav";
    // The path runs through d.wav, which is a regular file, so nothing can exist below it and the
    // removal has to fail.
    ghost.path = (docs / "d.wav" / "ghost.wav").string();
    // Inserting at the index of b.wav gives a, ghost, b, c, d, Drums. Removal in row order
    // therefore meets one success, then the failure, with c.wav still to come.
    items.insert(items.begin() + std::ptrdiff_t(b), ghost);
    browser->setDatasource(items);
    // Selecting starts after the list is replaced, so the flags are made for the six rows that
    // include the extra one.
    browser->setSelecting(true);
    for (const char* name : {"a.wav", "ghost.wav", "c.wav"})
        browser->selectItemAtIndexPath(rowOf(*browser, name));
    auto sheet = openSelectionMenu();
    ASSERT_NE(sheet, nullptr);
    // Called directly instead of through the menu's row, so the sheet opened above is still up
    // when the outcome is known.
    browser->deleteSelectedItems();
    ASSERT_TRUE(finder::waitForOperations());

    // d.wav is not a folder: the removal below it fails, so c.wav is never reached.
    EXPECT_FALSE(fs::exists(docs / "a.wav"));
    EXPECT_TRUE(fs::exists(docs / "c.wav"));
    EXPECT_EQ(rowOf(*browser, "a.wav"), size_t(-1)); // its row is gone with it
    ASSERT_NE(rowOf(*browser, "c.wav"), size_t(-1));
    EXPECT_NE(browser->lastAlertMessage().find("ghost.wav"), std::string::npos);
    EXPECT_EQ(browser->presentedViewController(), sheet); // the menu stays open
    EXPECT_TRUE(browser->selecting());
    // c.wav stays chosen although its row moved up when a.wav disappeared: the flag has to follow
    // the item and not the old index.
    EXPECT_TRUE((*browser->selection())[rowOf(*browser, "c.wav")]);
}

// Gives every entry a distinct age, switches the order through the two menus, then opens "Drums"
// to see that the new screen starts with the same order.
TEST_F(FinderBrowserFixture, SortingByDateReordersAndASubfolderInheritsIt) {
    const auto now = fs::last_write_time(docs / "a.wav");
    const char* byAge[] = {"c.wav", "Drums", "a.wav", "d.wav", "b.wav"}; // newest first
    // The loop counts back one hour per entry: c.wav becomes one hour old, "Drums" two, and b.wav,
    // the last, five. No two times are equal, so the expected order is unambiguous.
    for (int i = 0; i < 5; ++i)
        fs::last_write_time(docs / byAge[i], now - std::chrono::hours(i + 1));
    // Changing the times of files inside "Drums" leaves the folder's own time, set in the loop, as
    // it is.
    fs::last_write_time(docs / "Drums" / "old.wav", now - std::chrono::hours(50));
    fs::last_write_time(docs / "Drums" / "new.wav", now - std::chrono::hours(40));
    browser->reloadDatasource();
    // The new times do not matter yet: until a sort order is picked the rows stay in name order.
    EXPECT_EQ(names(*browser), (std::vector<std::string>{"a.wav", "b.wav", "c.wav", "d.wav", "Drums"}));

    browser->editButtonPushed();
    fnd::RunLoop::main().runUntilIdle();
    auto edit = presentedSheet();
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->actions().size(), 2u); // no import entry for "public.audio"
    edit->rowButtons()[0]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside); // Sort
    // The first menu closes and the sort menu takes its place, so presentedSheet finds a different
    // sheet after this.
    fnd::RunLoop::main().runFor(1.0);
    auto sort = presentedSheet();
    ASSERT_NE(sort, nullptr);
    ASSERT_NE(sort->titleLabel(), nullptr);
    EXPECT_EQ(sort->titleLabel()->text(), "Sort");
    sort->rowButtons()[0]->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside); // Modified Date
    EXPECT_EQ(browser->sortType(), finder::SortType::ModifiedDate);
    // The rows are already reordered here, before the run loop has had time to close the menu.
    EXPECT_EQ(names(*browser), (std::vector<std::string>(std::begin(byAge), std::end(byAge))));
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_EQ(browser->presentedViewController(), nullptr);

    browser->selectRow(rowOf(*browser, "Drums"));
    auto* sub = dynamic_cast<SVFinderViewController*>(navigation->topViewController().get());
    ASSERT_NE(sub, nullptr);
    // The cast above would succeed for the browser itself too, so this shows that a new screen was
    // really pushed.
    ASSERT_NE(sub, browser.get());
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_EQ(sub->sortType(), finder::SortType::ModifiedDate);
    EXPECT_EQ(names(*sub), (std::vector<std::string>{"new.wav", "old.wav"}));
}

TEST_F(FinderBrowserFixture, ImportEntryFollowsTheOfferedTypes) {
    struct Case {
        std::vector<std::string> utis;
        size_t entries;
    };
    // The third case contains "public.mp3", which alone gives two entries in the second case, so
    // its extra entry comes from the waveform and AIFF types beside it.
    const Case cases[] = {{{"public.audio"}, 2},
                          {{"public.mp3"}, 2},
                          {{"com.microsoft.waveform-audio", "public.aiff-audio", "public.mp3"}, 3},
                          {{finder::kRex2TypeIdentifier}, 3}};
    for (const Case& c : cases) {
        browser->setAvailableUTIs(c.utis);
        browser->editButtonPushed();
        fnd::RunLoop::main().runUntilIdle();
        auto sheet = presentedSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->actions().size(), c.entries) << c.utis[0];
        // Closed without animation, so the next case presents its own sheet and does not find this
        // one.
        browser->dismissViewController(false);
        fnd::RunLoop::main().runUntilIdle();
    }
}

// Records both preview notifications in one list, which checks their order as well as their
// content: each press has to be followed by its end, whether by release or by leaving the screen.
TEST_F(FinderBrowserFixture, PressingAnIconRequestsAPreviewAndReleasingOrLeavingEndsIt) {
    std::vector<std::pair<std::string, std::string>> heard; // (notification, path or "-")
    auto& center = fnd::NotificationCenter::defaultCenter();
    auto listen = [&](const char* name) {
        // The name is captured by value because it is a parameter of listen, gone by the time the
        // handler runs. The list is captured by reference and has to outlive both observers.
        return center.addObserver(name, nullptr, [&heard, name](const fnd::Notification& n) {
            const bool hasPath = n.userInfo.isDictionary() && n.userInfo.contains(SVFinderFileSelectedFilePath);
            heard.emplace_back(name, hasPath ? n.userInfo[SVFinderFileSelectedFilePath].asString() : "-");
        });
    };
    const auto a = listen(SVFinderFilePreviewRequestNotification);
    const auto b = listen(SVFinderFilePreviewEndNotification);
    const size_t row = rowOf(*browser, "b.wav");
    const std::string path = (docs / "b.wav").string();
    auto* c = cell(row);
    ASSERT_NE(c, nullptr);
    c->iconView()->touchesBegan({}, nullptr);
    EXPECT_EQ(accessorySymbol(row), "speaker.wave.3.fill");
    c->iconView()->touchesEnded({}, nullptr);
    EXPECT_EQ(accessorySymbol(row), "ellipsis");
    c->iconView()->touchesBegan({}, nullptr); // held while the screen leaves
    // The first false means the view is disappearing, the second that there is no animation. This
    // pair of calls plays the part of the screen being left.
    browser->beginAppearanceTransition(false, false);
    browser->endAppearanceTransition();
    center.removeObserver(a);
    center.removeObserver(b);
    // A release names the file whose preview ends; leaving the screen ends the preview without a
    // path, recorded as "-".
    const std::vector<std::pair<std::string, std::string>> expected{
        {SVFinderFilePreviewRequestNotification, path},
        {SVFinderFilePreviewEndNotification, path},
        {SVFinderFilePreviewRequestNotification, path},
        {SVFinderFilePreviewEndNotification, "-"}};
    EXPECT_EQ(heard, expected);
}

TEST_F(FinderBrowserFixture, LocationsPickerPromptsAndLeadsToTheDocumentsFolder) {
    struct Case {
        std::vector<std::string> sources;
        bool copying;
        const char* prompt;
    };
    // A single source is named by its last path component, several by their count. The paths need
    // not exist, as the prompt is built from the strings alone.
    const Case cases[] = {{{"/x/kick.wav"}, true, "Copy kick.wav to"},
                          {{"/x/kick.wav"}, false, "Move kick.wav to"},
                          {{"/x/a.wav", "/x/b.wav", "/x/c.wav"}, false, "Move 3 files to"}};
    for (const Case& c : cases)
        EXPECT_EQ(SVFinderDestination2ViewController::promptFor(c.sources, c.copying), c.prompt);

    // Opened from a subfolder, the picker still leads to the documents folder.
    browser->selectRow(rowOf(*browser, "Drums"));
    auto sub = std::dynamic_pointer_cast<SVFinderViewController>(navigation->topViewController());
    ASSERT_NE(sub, nullptr);
    fnd::RunLoop::main().runFor(1.0);
    // The rows passed are indexes into this subfolder's list, not the browser's; true asks for a
    // copy instead of a move.
    sub->presentDestinationPicker({rowOf(*sub, "new.wav")}, true);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(sub->observingPicker());
    auto* nav = dynamic_cast<ui::NavigationController*>(sub->presentedViewController().get());
    ASSERT_NE(nav, nullptr);
    auto* picker = dynamic_cast<SVFinderDestination2ViewController*>(nav->topViewController().get());
    ASSERT_NE(picker, nullptr);
    picker->view();
    EXPECT_EQ(picker->prompt(), "Copy new.wav to");
    EXPECT_EQ(picker->navigationItem().title(), "Locations");
    EXPECT_EQ(picker->locations(), std::vector<std::string>{"Local"});
    picker->selectRow(0);
    auto destination = std::dynamic_pointer_cast<SVFinderDestinationViewController>(nav->topViewController());
    ASSERT_NE(destination, nullptr);
    // The picker was opened from "Drums" yet starts at the documents folder, so every folder can
    // be reached from it.
    EXPECT_EQ(destination->path(), docs.string());
    EXPECT_TRUE(destination->copying());
    fnd::RunLoop::main().runFor(1.0);
    destination->view()->setFrame({0, 0, 400, 300});
    destination->view()->layoutIfNeeded();
    ASSERT_NE(destination->okButton(), nullptr);
    // In the 400 by 300 view the 100 by 40 button ends at x 390 and y 290, which leaves a margin
    // of 10 to the right and below.
    EXPECT_EQ(destination->okButton()->frame(), cg::Rect(290, 250, 100, 40));
    EXPECT_EQ(destination->prompt(), "Copy new.wav to");
    // Files are listed but only folders open.
    destination->selectRow(rowOf(*destination, "a.wav"));
    EXPECT_EQ(nav->topViewController(), destination);
    // Cancelling ends the opener's observation.
    destination->cancelButtonPushed();
    fnd::RunLoop::main().runFor(1.0);
    EXPECT_FALSE(sub->observingPicker());
    EXPECT_EQ(sub->presentedViewController(), nullptr);
}

} // namespace

namespace {

TEST_F(FinderBrowserFixture, AChosenFileNamesItsBrowserInTheUserInfo) {
    std::vector<fnd::Notification> heard;
    auto& center = fnd::NotificationCenter::defaultCenter();
    // The whole notification is copied, so its object and user info can be examined after the
    // handler has returned.
    const auto id = center.addObserver(SVFinderFileSelectedNotification, nullptr,
                                       [&](const fnd::Notification& n) { heard.push_back(n); });
    browser->selectRow(rowOf(*browser, "b.wav"));
    center.removeObserver(id);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].object, nullptr);
    EXPECT_EQ(heard[0].userInfo[SVFinderFileSelectedFilePath].asString(), (docs / "b.wav").string());
    // The sender is identified through the user info, as the object is null. What matches is the
    // navigation controller around the browser, not the browser itself, so a screen pushed onto it
    // counts as the same one.
    EXPECT_TRUE(finderui::isFromBrowser(heard[0], navigation.get()));
    EXPECT_FALSE(finderui::isFromBrowser(heard[0], browser.get()));
}

TEST_F(FinderBrowserFixture, APushOfTheParentFolderSlidesInFromTheLeft) {
    // With a virtual clock, time advances only as the run loop is told to, so the checks below see
    // the transition at its start however slow the machine is.
    fnd::RunLoop::main().setClock(std::make_shared<fnd::VirtualClock>());
    // Entering a subfolder is the platform's push: done at once.
    browser->selectRow(rowOf(*browser, "Drums"));
    auto drums = std::dynamic_pointer_cast<SVFinderViewController>(navigation->topViewController());
    ASSERT_NE(drums, nullptr);
    EXPECT_FALSE(navigation->isTransitioning());
    EXPECT_EQ(browser->view()->superview(), nullptr);

    // A second, separate screen of the documents folder is pushed on top of "Drums", its
    // subfolder. Going to a parent this way is what selects the custom transition.
    auto parent = std::make_shared<SVFinderViewController>(docs.string(), docs.string(), false);
    navigation->pushViewController(parent, true);
    ASSERT_TRUE(navigation->isTransitioning());
    const auto& container = navigation->view();
    const double width = container->bounds().width();
    // Both views are in the container, the new one below; the old one leaves to the right.
    ASSERT_EQ(parent->view()->superview(), container.get());
    ASSERT_EQ(drums->view()->superview(), container.get());
    const auto& views = container->subviews();
    // Later subviews are drawn over earlier ones, so a smaller index means that the parent's view
    // lies beneath the one sliding away.
    EXPECT_LT(std::find(views.begin(), views.end(), parent->view()) - views.begin(),
              std::find(views.begin(), views.end(), drums->view()) - views.begin());
    // The frames already hold their final values while the transition runs: the old view one full
    // width to the right, the new one at the left edge.
    EXPECT_EQ(drums->view()->frame().minX(), width);
    EXPECT_EQ(parent->view()->frame().minX(), 0.0);
    // Runs a little past the duration, so the completion that takes the old view out of the
    // container has run too.
    fnd::RunLoop::main().runFor(SVFinderTransitionAnimation::kDuration + 0.1);
    EXPECT_FALSE(navigation->isTransitioning());
    EXPECT_EQ(drums->view()->superview(), nullptr);
    EXPECT_EQ(navigation->topViewController(), parent);
}

} // namespace
