// The name entry: what it hands its delegate, once, and how it looks when shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/RunLoop.h"
#include "ui/MakeNameViewController.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

namespace {

// Keeps every name it is handed, so a second delivery shows up as an extra entry and not as a
// silent overwrite.
struct NameEntryRecorder : MakeNameViewControllerDelegate {
    void makeNameViewNamedAs(MakeNameViewController*, const std::string& name) override { names.push_back(name); }
    void makeNameViewCancelButtonPushed(MakeNameViewController*) override { ++cancels; }
    std::vector<std::string> names;
    int cancels = 0;
};

class NameEntry : public ::testing::Test {
protected:
    // The main run loop is shared by the whole process. Resetting it before and after each test
    // keeps queued work from running against views of another test.
    void SetUp() override { fnd::RunLoop::main().reset(); }
    void TearDown() override { fnd::RunLoop::main().reset(); }

    // The entry on screen as the top of a navigation stack, in a window w points wide.
    std::shared_ptr<MakeNameViewController> show(const std::string& initial, double width = 375) {
        auto entry = std::make_shared<MakeNameViewController>(initial);
        entry->setDelegate(&recorder);
        navigation = std::make_shared<ui::NavigationController>(entry);
        window = std::make_shared<ui::Window>(cg::Rect(0, 0, width, 500));
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        fnd::RunLoop::main().runUntilIdle();
        return entry;
    }

    void type(MakeNameViewController& entry, const std::string& text) {
        entry.nameField()->setText(text);
    }

    // The entry gets a bare pointer to this member. Declared first, it is destroyed after the
    // navigation stack and the window that may still hold the entry.
    NameEntryRecorder recorder;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};

TEST_F(NameEntry, HandsOnTheTextWithOrWithoutItsPathExtension) {
    struct Case {
        bool ignoreExtension;
        std::string typed, handed;
    };
    // Just the last extension is dropped, so Lead.v2.prog becomes Lead.v2. Spaces are not trimmed,
    // and an empty text is handed on as it is.
    const Case cases[] = {
        {true, "Lead.prog", "Lead"}, {true, "Lead", "Lead"},       {true, "Lead.v2.prog", "Lead.v2"},
        {false, "Lead.prog", "Lead.prog"}, {true, "", ""}, {false, "  spaced  ", "  spaced  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        recorder.names.clear();
        // Each case needs a new entry, because an entry that has handed on its text once does so
        // no more.
        auto entry = show("Init");
        entry->setIgnorePathExtension(c.ignoreExtension);
        type(*entry, c.typed);
        entry->saveButtonPushed();
        EXPECT_EQ(recorder.names, std::vector<std::string>{c.handed});
    }
}

TEST_F(NameEntry, HandsTheTextOnOnceButCancelStillReachesTheDelegate) {
    auto entry = show("Brass");
    EXPECT_TRUE(entry->ignorePathExtension());
    EXPECT_FALSE(entry->done());
    // The return key saves and inserts no line break.
    EXPECT_FALSE(entry->nameField()->pressReturnKey());
    // The return key has already saved. This call and the bar button below are further ways to the
    // same save, and neither may add a second name.
    entry->saveButtonPushed();
    const auto& save = entry->navigationItem().rightBarButtonItem();
    ASSERT_NE(save, nullptr);
    save->performAction();
    EXPECT_EQ(recorder.names, std::vector<std::string>{"Brass"});
    EXPECT_TRUE(entry->done());

    const auto& cancel = entry->navigationItem().leftBarButtonItem();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->systemItem(), ui::BarButtonSystemItem::Cancel);
    // Being done blocks further saves but not cancelling, so a delegate has to be prepared for a
    // cancel after a name.
    cancel->performAction();
    EXPECT_EQ(recorder.cancels, 1);
}

TEST_F(NameEntry, ShowsItsTitleTheSaveButtonAndTheFieldReadyForTyping) {
    auto entry = show("Pad");
    EXPECT_EQ(entry->navigationItem().title(), "Save As");
    EXPECT_TRUE(entry->nameField()->isFirstResponder());
    EXPECT_EQ(entry->nameField()->text(), "Pad");
    const auto& save = entry->navigationItem().rightBarButtonItem();
    EXPECT_EQ(save->title(), "Save");
    EXPECT_EQ(save->style(), ui::BarButtonItemStyle::Done);

    auto titled = std::make_shared<MakeNameViewController>("x");
    titled->setTitleString("Rename");
    // The title was set before the view was on screen, and it has to survive being pushed and laid
    // out. The first entry, given no title, showed the default one.
    navigation->pushViewController(titled, false);
    window->layoutIfNeeded();
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(titled->navigationItem().title(), "Rename");
}

TEST_F(NameEntry, TheFieldSpansTheSafeAreaLessTwentyPointsEachSide) {
    auto entry = show("Pad", 375);
    EXPECT_EQ(entry->retrieveSafeArea().width(), 375);
    // The width is 375 - 2 x 20 = 335. The content height is the 20 points above the field, its
    // height of 30 and another 20 below, 70 in all.
    EXPECT_EQ(entry->nameField()->frame(), cg::Rect(20, 20, 335, 30));
    EXPECT_EQ(entry->scrollView()->contentSize(), (cg::Size{375, 70}));
    EXPECT_EQ(entry->nameField()->borderStyle(), ui::TextBorderStyle::RoundedRect);
}

} // namespace
