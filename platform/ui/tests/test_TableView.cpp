/*
 * Drives a table view in a 200 x 300 window through its data source, its delegate and simulated
 * touches. Rows plays both roles and holds the data; a test that changes the data does so before
 * telling the table, which compares its own row counts with the source's. Expected positions
 * follow from headers of 28 points and rows of 44, with three rows in the first section and thirty
 * in the second. Cells appear during layout, so tests lay the window out before looking at cells
 * after a change. A virtual clock lets animations finish without real waiting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "graphics/Transaction.h"
#include "ui/Rendering.h"
#include "ui/TableView.h"
#include "ui/Window.h"

namespace {

// Sections of named rows; the last section alone can be edited, and a committed
// delete removes the row and tells the table, as a list of user entries does.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // Tests change this directly; the table learns of it through a reload or an announced row
    // change.
    std::vector<std::vector<std::string>> sections;
    std::vector<ui::IndexPath> selected, deselected;
    // Counts cells constructed, not cells handed out, so it shows how well reuse works.
    int made = 0;

    size_t numberOfSectionsInTableView(ui::TableView&) override { return sections.size(); }
    size_t numberOfRowsInSection(ui::TableView&, size_t s) override { return sections[s].size(); }
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, size_t s) override
    {
        return "Section " + std::to_string(s);
    }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& p) override
    {
        // Null when the pool has no cell to offer. A reused cell still carries its former row's
        // text, so the text is set below in both cases.
        auto cell = table.dequeueReusableCellWithIdentifier("Row");
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Row");
            ++made;
        }
        cell->textLabel()->setText(sections[p.section][p.row]);
        return cell;
    }
    bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) override
    {
        // Adding one to the section avoids subtracting from an unsigned size. With two sections, 1
        // + 1 == 2 holds for section 1 alone.
        return p.section + 1 == sections.size();
    }
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& p) override
    {
        if (style != ui::TableViewCellEditingStyle::Delete)
            return;
        table.beginUpdates();
        // The data shrinks before the deletion is announced, so the source already gives the new
        // count when the table checks it: 30 - 1 = 29.
        sections[p.section].erase(sections[p.section].begin() + static_cast<std::ptrdiff_t>(p.row));
        table.deleteRowsAtIndexPaths({p}, ui::TableViewRowAnimation::Fade);
        table.endUpdates();
    }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) override { selected.push_back(p); }
    void didDeselectRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) override { deselected.push_back(p); }
};

std::vector<std::string> names(const std::string& prefix, int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(prefix + std::to_string(i));
    return out;
}

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The main run loop is shared by the tests of the process, so leftover work is dropped
        // before this test's clock goes in.
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().setClock(clock);
        rows.sections = {names("F", 3), names("U", 30)};
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        window->addSubview(table);
        window->layoutIfNeeded();
    }
    void TearDown() override { fnd::RunLoop::main().reset(); }

    std::string textAt(size_t section, size_t row) const
    {
        // The table returns null for a row that has no cell at present, such as one scrolled out
        // of view; the marker keeps that apart from an empty text.
        auto cell = table->cellForRowAtIndexPath({section, row});
        return cell ? cell->textLabel()->text() : "<none>";
    }
    void tap(cg::Point p)
    {
        auto t = window->touchDown(p);
        window->touchUp(t, p);
    }

    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>();
    // Declared before the window and the table, and therefore destroyed after them: the table is
    // given plain pointers to it.
    Rows rows;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect(0, 0, 200, 300));
    std::shared_ptr<ui::TableView> table = std::make_shared<ui::TableView>(cg::Rect(0, 0, 200, 300), ui::TableViewStyle::Plain);
};

} // namespace

TEST_F(TableViewTest, RowsAndSectionsComeFromTheDataSourceAndOnlyVisibleRowsHaveCells)
{
    ASSERT_EQ(table->numberOfSections(), 2u);
    EXPECT_EQ(table->numberOfRowsInSection(1), 30u);
    // Header 28, three rows of 44, header 28, then the second section.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), cg::Rect(0, 28 + 3 * 44 + 28, 200, 44));
    // 56 for the headers and 1452 for the rows make 1508.
    EXPECT_EQ(table->contentSize().height, 2 * 28 + 33 * 44);
    EXPECT_EQ(textAt(0, 2), "F2");
    // U2 spans y 276..320, so it is cut by the lower edge at 300 but still counts as visible. U3
    // would start at 320.
    EXPECT_EQ(textAt(1, 2), "U2");
    EXPECT_EQ(textAt(1, 20), "<none>");
    // y 73 is one point past F0, which ends at 72.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 28 + 44 + 1}), ui::IndexPath({0, 1}));
    EXPECT_FALSE(table->indexPathForRowAtPoint({10, 5}).has_value()); // a header
}

TEST_F(TableViewTest, ScrollingReusesTheCellsThatLeftTheView)
{
    // Six at this point: F0 to F2 and U0 to U2.
    const int first = rows.made;
    table->scrollToRowAtIndexPath({1, 25}, ui::TableViewScrollPosition::Top, false);
    window->layoutIfNeeded();
    EXPECT_EQ(textAt(1, 25), "U25");
    EXPECT_EQ(textAt(0, 0), "<none>");
    // Row 25 lies too near the end to reach the top: the offset stops at the end.
    EXPECT_EQ(table->contentOffset().y, table->contentSize().height - 300);
    // At the end offset of 1208 the view shows U23 to U29, seven rows with U23 cut by the top
    // edge. Six cells come back from the pool and one is new.
    EXPECT_EQ(rows.made, first + 1); // the pool served the rest; one cell straddles the edge
    EXPECT_EQ(table->visibleCells().size(), table->indexPathsForVisibleRows().size());

    // A finger drag moves the content back.
    const double before = table->contentOffset().y;
    auto t = window->touchDown({100, 100});
    window->touchMove(t, {100, 150});
    window->touchUp(t, {100, 150});
    // The finger went down by 50, which pulls earlier rows into view and so lowers the offset.
    EXPECT_EQ(table->contentOffset().y, before - 50);
}

TEST_F(TableViewTest, TapsSelectAndTellTheDelegateWhileCodeSelectsQuietly)
{
    // y 82 falls in F1, which spans 72..116.
    tap({50, 28 + 44 + 10}); // row 1 of section 0
    tap({50, 28 + 10});      // row 0
    EXPECT_EQ(rows.selected, (std::vector<ui::IndexPath>{{0, 1}, {0, 0}}));
    // Selecting row 0 takes the selection from row 1, and the delegate hears of that as well.
    EXPECT_EQ(rows.deselected, (std::vector<ui::IndexPath>{{0, 1}}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 0})->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isSelected());

    table->selectRowAtIndexPath(ui::IndexPath{1, 2}, false, ui::TableViewScrollPosition::None);
    table->deselectRowAtIndexPath({1, 2}, false);
    // Section 9 does not exist. The call must leave the selection empty, which the last check of
    // this test confirms.
    table->selectRowAtIndexPath(ui::IndexPath{9, 9}, false, ui::TableViewScrollPosition::None); // ignored
    EXPECT_EQ(rows.selected.size(), 2u);
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
}

TEST_F(TableViewTest, SwipeToDeleteCommitsThroughTheDataSourceAndRecordsTheAnimation)
{
    // Section 0 cannot be edited: a swipe over it does nothing.
    EXPECT_FALSE(table->showDeleteConfirmationForRowAtIndexPath({0, 1}));

    // Selects the row below the one about to go, so that the deletion has to shift the selection.
    table->selectRowAtIndexPath(ui::IndexPath{1, 2}, false, ui::TableViewScrollPosition::None);
    const cg::Rect row = table->rectForRowAtIndexPath({1, 1});
    auto t = window->touchDown({150, row.midY()});
    // A move of 50 points to the left at constant height is taken as a swipe, not as scrolling or
    // a tap.
    window->touchMove(t, {100, row.midY()});
    window->touchUp(t, {100, row.midY()});
    ASSERT_EQ(table->indexPathForDeleteConfirmation(), ui::IndexPath({1, 1}));
    auto button = table->cellForRowAtIndexPath({1, 1})->deleteConfirmationButton();
    ASSERT_TRUE(button && !button->isHidden());
    EXPECT_EQ(button->titleForState(ui::ControlState::Normal), "Delete");

    // The button needs its final place before its position is converted to window coordinates for
    // the tap.
    window->layoutIfNeeded();
    bool completed = false;
    // The transaction is open around the tap, so the animations started by the deletion belong to
    // it and hold back its completion block.
    ca::Transaction::begin();
    ca::Transaction::setCompletionBlock([&] { completed = true; });
    // The tap on the button ends in Rows::commitEditingStyle, which erases the name and announces
    // the deletion.
    tap(button->convertPointToView({10, 10}, nullptr));
    ca::Transaction::commit();

    EXPECT_EQ(rows.sections[1].size(), 29u);
    EXPECT_EQ(table->numberOfRowsInSection(1), 29u);
    EXPECT_EQ(table->rowAnimations(),
              (std::vector<ui::TableView::RowAnimationRecord>{
                  {ui::TableView::RowChange::Delete, {1, 1}, ui::TableViewRowAnimation::Fade}}));
    window->layoutIfNeeded();
    EXPECT_EQ(textAt(1, 1), "U2");
    // The selection follows its row up.
    EXPECT_EQ(table->indexPathForSelectedRow(), ui::IndexPath({1, 1}));
    // The completion is due between 0.1 and 0.4 seconds of virtual time after the commit.
    fnd::RunLoop::main().runFor(0.1);
    EXPECT_FALSE(completed);
    fnd::RunLoop::main().runFor(0.3);
    EXPECT_TRUE(completed);
}

TEST_F(TableViewTest, UpdatesThatDisagreeWithTheDataSourceReloadInstead)
{
    // The data grows first, from 3 to 4 rows, and the announced insertion agrees with it: 3 + 1 =
    // 4. The reload that follows leaves the count alone, so both changes are recorded.
    rows.sections[0].insert(rows.sections[0].begin(), "New");
    table->insertRowsAtIndexPaths({{0, 0}}, ui::TableViewRowAnimation::Automatic);
    table->reloadRowsAtIndexPaths({{0, 2}}, ui::TableViewRowAnimation::None);
    EXPECT_EQ(table->rowAnimations().size(), 2u);

    rows.sections[0].push_back("Unannounced");
    // The table knows 4 rows and expects 3 after this deletion, but the source reports 5. It reads
    // everything afresh, and since no name was erased "New" stays first.
    table->deleteRowsAtIndexPaths({{0, 0}}, ui::TableViewRowAnimation::Fade);
    EXPECT_EQ(table->rowAnimations().size(), 2u); // not recorded
    EXPECT_EQ(table->numberOfRowsInSection(0), 5u);
    window->layoutIfNeeded();
    EXPECT_EQ(textAt(0, 0), "New");
}

TEST_F(TableViewTest, ATableRendersToTheSamePixelsTwice)
{
    table->selectRowAtIndexPath(ui::IndexPath{0, 1}, false, ui::TableViewScrollPosition::None);
    table->cellForRowAtIndexPath({0, 2})->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
    auto first = ui::renderToImage(*table, 2);
    auto second = ui::renderToImage(*table, 2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->pngData().bytes(), second->pngData().bytes());
    // The selected row is grey, the one below it white.
    const auto& px = *first->cgImage();
    // The samples lie five points below the tops of rows 1 and 2, at y 77 and 121, near the right
    // edge.
    EXPECT_NE(px.pixel(2 * 190, 2 * (28 + 44 + 5)), px.pixel(2 * 190, 2 * (28 + 88 + 5)));
}

namespace {

// The rows above with an index of one title per section and taller second headers.
class IndexedRows : public Rows {
public:
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override { return {"F", "U"}; }
    std::optional<double> heightForHeaderInSection(ui::TableView&, size_t s) override
    {
        // No value means the table's own height, so section 0 keeps its 28 points.
        return s == 1 ? std::optional<double>(40) : std::nullopt;
    }
};

} // namespace

TEST_F(TableViewTest, TheIndexAlongTheRightEdgeLeadsToItsSectionAndHeadersTakeTheirHeights)
{
    IndexedRows indexed;
    indexed.sections = rows.sections;
    table->setDataSource(&indexed);
    table->setDelegate(&indexed);
    // Layout values from the former source are replaced here, among them the height of the second
    // header.
    table->reloadData();
    window->layoutIfNeeded();
    EXPECT_EQ(table->sectionIndexTitles(), (std::vector<std::string>{"F", "U"}));
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 28);
    EXPECT_EQ(table->rectForHeaderInSection(1), cg::Rect(0, 28 + 3 * 44, 200, 40));
    const cg::Rect strip = table->rectForSectionIndex();
    EXPECT_EQ(strip, cg::Rect(200 - ui::TableView::kSectionIndexWidth, 0, ui::TableView::kSectionIndexWidth, 300));
    // The second title lies just below the strip's middle; a tap there scrolls to its header
    // and selects nothing.
    tap({strip.midX(), strip.midY() + 7});
    // The tap at y 157 picks "U", and the offset becomes 160, the top of that section's header.
    EXPECT_EQ(table->contentOffset().y, 28 + 3 * 44);
    EXPECT_TRUE(indexed.selected.empty());
    // Row 10 of the second section scrolled to the middle of the view.
    table->scrollToRowAtIndexPath({1, 10}, ui::TableViewScrollPosition::Middle, false);
    // With the header of 40, row 10 spans 640..684, so its middle is 662 and the offset 512. That
    // is well short of the end at 1220, so no limit interferes.
    EXPECT_EQ(table->contentOffset().y, table->rectForRowAtIndexPath({1, 10}).midY() - 150);
}
