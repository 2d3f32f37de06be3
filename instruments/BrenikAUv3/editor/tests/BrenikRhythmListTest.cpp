// The rhythm-pattern list: the row a pattern parameter holds follows the processor's
// description of the parameter (which may count more patterns than the list shows), and a
// pushed row writes its pattern back, again when it is the current one.
#include <gtest/gtest.h>

#include <memory>

#include "BrenikAUv3ViewController.h"
#include "BrenikEditorTestSupport.h"
#include "ExtensionEditorFixture.h"
#include "foundation/RunLoop.h"

namespace {

using brenik_test::FakeBrenik;
using Editor = BrenikAUv3ViewController;

// Filled through the address given to makeDescriptor. It is global because the fixture is handed
// listDescriptor, a plain function with no access to the test object; the tests only borrow the
// engine.
FakeBrenik* gRhythmEngine = nullptr;

velmar::pelk::ExtensionDescriptor listDescriptor() {
    return *brenik_test::makeDescriptor(&gRhythmEngine);
}

class BrenikRhythmList : public ExtensionEditorFixture<Editor> {
protected:
    BrenikRhythmList() : ExtensionEditorFixture(listDescriptor, BRENIK_TEST_BUNDLE_DIR) {}
    void SetUp() override {
        kernel_test::sandbox();
        ExtensionEditorFixture::SetUp();
        // The tap needs the editor that the base SetUp prepares, and it is what opens the list. If
        // no list results, the fatal assertion keeps the test body from running with a null
        // pointer.
        tap(*editor->rhythmButton());
        list = editor->rhythmListViewController();
        ASSERT_NE(list, nullptr);
    }
    void choose(int pattern) {
        // The 64 is the pattern count the processor describes, not the number of rows listed.
        editor->setMacroParameter(0, CParameter::RegulateFromInt(pattern, 64, 0));
        settle();
    }
    FakeBrenik& engine() { return *gRhythmEngine; }
    std::shared_ptr<BrenikRhythmTableViewController> list;
};

TEST_F(BrenikRhythmList, ShowsThePatternListOnTheRhythmParameter) {
    EXPECT_EQ(list->preferredContentSize(), (cg::Size{700, 500}));
    EXPECT_EQ(list->targetIndexes(), std::vector<int>{0});
    EXPECT_EQ(list->targetIndexNames(), std::vector<std::string>{"Rhythm Pattern"});
    EXPECT_EQ(list->datasource(), &engine().list);
    // A second tap while the list shows opens nothing more.
    editor->rhythmControlPushed(*editor->rhythmButton());
    // Comparing the shared pointers shows that it is the same controller, not an equal new one.
    EXPECT_EQ(editor->rhythmListViewController(), list);
}

TEST_F(BrenikRhythmList, TheCurrentRowFollowsTheDescribedPatternCount) {
    struct Case {
        int listed;
        float value;
        std::optional<long> row;
    };
    // 64 patterns described; the list shows 64 or 32 of them.
    const Case cases[] = {{64, 1.0f, 63}, {64, 0.0f, 0}, {64, 0.5f, 32}, {32, 1.0f, std::nullopt}, {32, 0.4f, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.listed << " listed at " << c.value);
        // The count changes before the parameter is set, so the row is worked out against the new
        // list length.
        engine().list.count = c.listed;
        editor->setMacroParameter(0, c.value);
        settle();
        EXPECT_EQ(list->selectedSampleIndex(0), c.row);
        // The browser has to take up the new row count before the scroll selects a row in it.
        list->browser()->reloadData();
        list->scrollToTargetOscAnimated(false);
        const auto selected = list->browser()->indexPathForSelectedRow();
        if (c.row) {
            ASSERT_TRUE(selected.has_value());
            EXPECT_EQ(list->sampleIndex(*selected), *c.row);
        } else {
            EXPECT_FALSE(selected.has_value()) << "a pattern past the list selects no row";
        }
    }
}

TEST_F(BrenikRhythmList, APushedRowWritesItsPatternAlsoWhenItIsCurrent) {
    // Starting from pattern 10, the first push below is a real change and the second repeats the
    // current pattern.
    choose(10);
    for (int pushes = 0; pushes < 2; ++pushes) {
        const size_t before = engine().changes.size();
        list->mixTableCellPartButtonPushed(0, 63);
        settle();
        EXPECT_FLOAT_EQ(editor->getMacroParameter(0), 1.0f);
        // The second push leaves the value at 1.0, so only a longer change list shows that it was
        // sent. The assertion also guards the back() calls below.
        ASSERT_GT(engine().changes.size(), before) << "push " << pushes << " reaches the engine";
        EXPECT_EQ(engine().changes.back().index, 0);
        EXPECT_FLOAT_EQ(engine().changes.back().value, 1.0f);
    }
    // The list has one target, column 0. Row 5 would give a value well below 1.0, so an unchanged
    // 1.0 shows that both pushes were ignored.
    list->mixTableCellPartButtonPushed(1, 5);
    list->mixTableCellPartButtonPushed(-1, 5);
    settle();
    EXPECT_FLOAT_EQ(editor->getMacroParameter(0), 1.0f) << "no such column";
}

} // namespace
