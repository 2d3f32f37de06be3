// The collection view and its flow layout: items flow into rows at the view's width, cells
// are made once and reused as they scroll by, touches highlight and select through the
// delegate (a double-tap recogniser takes the second tap), and a layout's decoration
// views are placed where it says and behind the items.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/Window.h"

namespace {

class NumberCell : public ui::CollectionViewCell {
public:
    // Written on each dequeue, so a reused cell that missed its update would still carry its old
    // number and show up in the scrolling test.
    size_t item = 0;
    int reused = 0;
    void prepareForReuse() override
    {
        ui::CollectionViewCell::prepareForReuse();
        ++reused;
    }
};

// Sections of numbered items; every callback is written down in order.
class Items : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    // One entry for each section. A test that changes it after Grid has laid out must call
    // reloadData for the view to read it again.
    std::vector<size_t> counts{7};
    std::set<size_t> unhighlightable;
    std::vector<std::string> log;
    // Counts calls of the cell factory, not dequeues, so the difference between the two is reuse.
    int made = 0;

    size_t numberOfSectionsInCollectionView(ui::CollectionView&) override { return counts.size(); }
    size_t numberOfItemsInSection(ui::CollectionView&, size_t s) override { return counts[s]; }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& p) override
    {
        // The cast holds because Grid registers a factory for "Number" that makes NumberCell
        // objects.
        auto cell = std::static_pointer_cast<NumberCell>(view.dequeueReusableCellWithReuseIdentifier("Number", p));
        cell->item = p.item();
        return cell;
    }
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElementOfKind(ui::CollectionView& view,
                                                                                  const std::string& kind,
                                                                                  const ui::IndexPath& p) override
    {
        return view.dequeueReusableSupplementaryViewOfKind(kind, "Title", p);
    }
    bool shouldHighlightItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& p) override
    {
        return !unhighlightable.count(p.item());
    }
    void didHighlightItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& p) override { note("highlight", p); }
    void didUnhighlightItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& p) override { note("unhighlight", p); }
    void didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& p) override { note("select", p); }
    void didDeselectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& p) override { note("deselect", p); }

private:
    // Writes the item number without its section, as in "select 4", so the log is unambiguous only
    // with one section.
    void note(const char* what, const ui::IndexPath& p) { log.push_back(std::string(what) + " " + std::to_string(p.item())); }
};

// A collection view in a larger window, laid out and ready for touches. The view gets the address
// of items, and the cell factory captures this, so a Grid must stay where it was built. items is
// declared first and therefore destroyed last, after the window and view that refer to it.
struct Grid {
    Items items;
    std::shared_ptr<ui::CollectionViewFlowLayout> layout = std::make_shared<ui::CollectionViewFlowLayout>();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect(0, 0, 400, 400));
    std::shared_ptr<ui::CollectionView> view;

    explicit Grid(cg::Rect frame = {0, 0, 320, 200}, std::shared_ptr<ui::CollectionViewFlowLayout> withLayout = nullptr)
    {
        if (withLayout)
            layout = std::move(withLayout);
        layout->setItemSize({90, 40});
        layout->setSectionInset({5, 10, 5, 10});
        layout->setMinimumInteritemSpacing(10);
        layout->setMinimumLineSpacing(6);
        view = std::make_shared<ui::CollectionView>(frame, layout);
        // Registered before the first layout, since that layout dequeues "Number" and an unknown
        // identifier throws.
        view->registerCell(
            [this] {
                ++items.made;
                return std::make_shared<NumberCell>();
            },
            "Number");
        view->registerSupplementaryView([] { return std::make_shared<ui::CollectionReusableView>(); },
                                        ui::kCollectionElementKindSectionHeader, "Title");
        view->setDataSource(&items);
        view->setDelegate(&items);
        window->addSubview(view);
        window->layoutIfNeeded();
    }
    cg::Rect frameOf(size_t item, size_t section = 0) const
    {
        // Frames are in content coordinates, so they stay the same while the view scrolls.
        return view->layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(item, section))->frame;
    }
    cg::Point centreOf(size_t item) const
    {
        // Converts to window coordinates, which touchDown expects. The result depends on the
        // scroll offset at the moment of the call.
        return view->convertPointToView(frameOf(item).center(), nullptr);
    }
    void tap(size_t item, double at, int tapCount = 1)
    {
        // Explicit time stamps keep the taps independent of the run loop's clock; the lift follows
        // 0.05 later at the same point.
        auto touch = window->touchDown(centreOf(item), at, tapCount);
        window->touchUp(touch, centreOf(item), at + 0.05);
    }
};

TEST(CollectionViewFlowLayout, FlowsItemsIntoRowsAtTheViewsWidth)
{
    struct Case {
        double width;
        size_t perRow;
        std::vector<cg::Rect> firstFour;
    };
    // 90-point items, 10 apart at least, inset 10 at the sides: the free width of a full
    // row spreads between its items.
    const Case cases[] = {
        {320, 3, {{10, 5, 90, 40}, {115, 5, 90, 40}, {220, 5, 90, 40}, {10, 51, 90, 40}}},
        {300, 2, {{10, 5, 90, 40}, {200, 5, 90, 40}, {10, 51, 90, 40}, {200, 51, 90, 40}}},
        {60, 1, {{10, 5, 90, 40}, {10, 51, 90, 40}, {10, 97, 90, 40}, {10, 143, 90, 40}}},
    };
    // At 320 the insets leave 300; three items with minimum gaps need 290, and the spare 10 widens
    // two gaps to 15, giving x 10, 115 and 220. At 300 only 280 is left, so two items sit 100
    // apart. At 60 not even one item fits, yet a row still takes one.
    for (const Case& c : cases) {
        Grid g({0, 0, c.width, 200});
        SCOPED_TRACE(c.width);
        EXPECT_EQ(g.layout->itemsPerRow(0), c.perRow);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(g.frameOf(i), c.firstFour[i]) << "item " << i;
        // Division rounded up: seven items at two per row give (7 + 1) / 2 = 4 rows.
        const size_t rows = (7 + c.perRow - 1) / c.perRow;
        EXPECT_EQ(g.layout->numberOfRows(0), rows);
        // Gaps lie between rows only, hence rows - 1. Three rows make 5 + 120 + 12 + 5 = 142.
        EXPECT_EQ(g.view->contentSize(), (cg::Size{c.width, 5 + rows * 40.0 + (rows - 1) * 6.0 + 5}));
    }
}

TEST(CollectionViewFlowLayout, StacksSectionsUnderTheirHeadersAndReflowsOnANewWidth)
{
    Grid g({0, 0, 320, 150});
    g.items.counts = {7, 2};
    g.layout->setHeaderReferenceSize({0, 20});
    g.view->reloadData();
    g.window->layoutIfNeeded();
    // Section 0: header 0-20, rows at 25, 71, 117, bottom inset to 162; section 1 below.
    EXPECT_EQ(g.frameOf(6), (cg::Rect{10, 117, 90, 40}));
    // Section 0 ends at 162, the second header takes 20 and the top inset 5. One row of 40 and the
    // bottom inset of 5 then bring the content to 232.
    EXPECT_EQ(g.layout->sectionItemsTop(1), 187.0);
    // A row that is not full keeps the 15-point gap of a full one: the second item stands at 115
    // and is not pushed to the right edge.
    EXPECT_EQ(g.frameOf(1, 1), (cg::Rect{115, 187, 90, 40}));
    EXPECT_EQ(g.view->contentSize().height, 232.0);
    const auto headers = g.view->visibleSupplementaryViewsOfKind(ui::kCollectionElementKindSectionHeader);
    ASSERT_EQ(headers.size(), 1u) << "only the first header lies in the 150-point view";
    EXPECT_EQ(headers[0]->frame(), (cg::Rect{0, 0, 320, 20}));

    // An exact fit: 210 less the insets is 190, just two items and one minimum gap, so the second
    // starts at 110.
    g.view->setFrame({0, 0, 210, 150});
    g.window->layoutIfNeeded();
    EXPECT_EQ(g.layout->itemsPerRow(0), 2u);
    EXPECT_EQ(g.frameOf(1), (cg::Rect{110, 25, 90, 40}));
    // Checks the cell on screen as well as the layout's figures, so a reflow that failed to move
    // existing cells would be caught.
    EXPECT_EQ(g.view->cellForItemAtIndexPath({0, 1})->frame(), (cg::Rect{110, 25, 90, 40}));
}

// The size comes from the delegate; scrolling sideways the items fill columns.
class SizedItems : public ui::CollectionViewDelegateFlowLayout {
public:
    // Takes the place of the 90 by 40 set on the layout by Grid.
    cg::Size size{50, 16};
    cg::Size sizeForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewFlowLayout&, const ui::IndexPath&) override
    {
        return size;
    }
};

TEST(CollectionViewFlowLayout, ScrollingSidewaysFillsColumnsOfTheDelegatesSize)
{
    Grid g({0, 0, 200, 100});
    SizedItems sized;
    g.items.counts = {30};
    g.layout->setSectionInset({});
    g.layout->setMinimumInteritemSpacing(4);
    g.layout->setMinimumLineSpacing(4);
    g.layout->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
    // Replaces Grid's delegate before the reload, so the sizes are asked of this one when the
    // layout is worked out again.
    g.view->setDelegate(&sized);
    g.view->reloadData();
    g.window->layoutIfNeeded();
    // Five of 16 points fit in 100 (the 20 free points spread 5 apart), columns 54 apart.
    EXPECT_EQ(g.layout->itemsPerRow(0), 5u);
    EXPECT_EQ(g.frameOf(0), (cg::Rect{0, 0, 50, 16}));
    EXPECT_EQ(g.frameOf(1), (cg::Rect{0, 21, 50, 16}));
    // Five items need 5 * 16 + 4 * 4 = 96 of the 100 points. With gaps of 5 they start 21 apart,
    // so the fifth runs from 84 to 100 and closes the column exactly.
    EXPECT_EQ(g.frameOf(4), (cg::Rect{0, 84, 50, 16}));
    EXPECT_EQ(g.frameOf(5), (cg::Rect{54, 0, 50, 16}));
    // Thirty items at five to a column make six columns with five gaps, 320 points wide.
    EXPECT_EQ(g.view->contentSize(), (cg::Size{6 * 50 + 5 * 4, 100}));
    // Centring an item sideways puts its middle (column 3: 162 + 25) mid-view.
    g.view->scrollToItemAtIndexPath(ui::IndexPath::forItem(15, 0), ui::CollectionViewScrollPosition::CenteredHorizontally,
                                    false);
    EXPECT_EQ(g.view->contentOffset().x, 187 - 100);
}

TEST(CollectionView, MakesCellsForTheVisibleItemsAndReusesThemWhileScrolling)
{
    Grid g({0, 0, 320, 100});
    g.items.counts = {60};
    g.view->reloadData();
    g.window->layoutIfNeeded();
    // Rows start at 5, 51 and 97: three rows of three meet the 100-point view.
    EXPECT_EQ(g.view->visibleCells().size(), 9u);
    // Grid's constructor had already laid out seven items, all within these three rows, so nine in
    // total means the reload used those seven cells again and made two more.
    EXPECT_EQ(g.items.made, 9);
    std::set<const ui::CollectionViewCell*> seen;
    // Half of the 46-point distance between rows, so the stops alternate between two alignments of
    // the rows to the view's top edge.
    for (double y = 0; y <= g.view->maximumContentOffset().y; y += 23) {
        g.view->setContentOffset({0, y});
        g.window->layoutIfNeeded();
        for (const auto& path : g.view->indexPathsForVisibleItems()) {
            auto cell = std::static_pointer_cast<NumberCell>(g.view->cellForItemAtIndexPath(path));
            ASSERT_EQ(cell->item, path.item()) << "every cell in view shows its own item";
            EXPECT_EQ(cell->frame(), g.frameOf(path.item()));
            seen.insert(cell.get());
        }
    }
    EXPECT_LE(g.items.made, 12) << "at most a row more than the view holds is ever made";
    // Each cell made was seen in view at some stop, so none was created and then left idle.
    EXPECT_EQ(seen.size(), size_t(g.items.made));
    // The steps of 23 end at 805, while 20 rows make 924 points of content and a last offset of
    // 824, so the very end needs a scroll of its own.
    g.view->setContentOffset(g.view->maximumContentOffset());
    g.window->layoutIfNeeded();
    EXPECT_TRUE(g.view->cellForItemAtIndexPath({0, 59}));
    EXPECT_FALSE(g.view->cellForItemAtIndexPath({0, 0}));

    EXPECT_THROW(g.view->dequeueReusableCellWithReuseIdentifier("Unregistered", {0, 0}), std::logic_error);
}

TEST(CollectionView, TouchesHighlightAndATapSelects)
{
    Grid g;
    auto touch = g.window->touchDown(g.centreOf(4), 1.0);
    // The highlight comes with touch-down, before it is known whether the touch will become a tap.
    EXPECT_TRUE(g.view->cellForItemAtIndexPath({0, 4})->isHighlighted());
    g.window->touchUp(touch, g.centreOf(4), 1.1);
    EXPECT_FALSE(g.view->cellForItemAtIndexPath({0, 4})->isHighlighted());
    EXPECT_TRUE(g.view->cellForItemAtIndexPath({0, 4})->isSelected());
    EXPECT_EQ(g.items.log, (std::vector<std::string>{"highlight 4", "unhighlight 4", "select 4"}));

    // Another item takes the selection; lifting elsewhere or on an item that may not be
    // highlighted selects nothing.
    g.items.log.clear();
    // One item is selected at a time: the old one is deselected after the highlight has gone and
    // before the new one is selected.
    g.tap(2, 2.0);
    touch = g.window->touchDown(g.centreOf(0), 3.0);
    // The touch still belongs to item 0, so lifting it over item 1 selects neither of them.
    g.window->touchUp(touch, g.centreOf(1), 3.1);
    g.items.unhighlightable = {5};
    // An item refused by shouldHighlightItemAtIndexPath is not selected either, and leaves no
    // entry in the log.
    g.tap(5, 4.0);
    EXPECT_EQ(g.items.log, (std::vector<std::string>{"highlight 2", "unhighlight 2", "deselect 4", "select 2",
                                                     "highlight 0", "unhighlight 0"}));
    EXPECT_EQ(g.view->indexPathsForSelectedItems(), (std::vector<ui::IndexPath>{{0, 2}}));
    EXPECT_FALSE(g.view->cellForItemAtIndexPath({0, 4})->isSelected());
}

TEST(CollectionView, AScrollTakesTheHighlightAndADoubleTapRecogniserTheSecondTap)
{
    Grid g;
    // Ten rows make 464 points of content in a 200-point view, so there is room to scroll; the
    // default seven items fill only 142.
    g.items.counts = {30};
    g.view->reloadData();
    g.window->layoutIfNeeded();
    auto touch = g.window->touchDown(g.centreOf(4), 1.0);
    // Worked out before the move, because centreOf gives another point once the content has
    // scrolled.
    const cg::Point up{g.centreOf(4).x, g.centreOf(4).y - 30};
    g.window->touchMove(touch, up, 1.1);
    g.window->touchUp(touch, up, 1.2);
    // The drag removes the highlight and the lift adds no "select 4".
    EXPECT_EQ(g.items.log, (std::vector<std::string>{"highlight 4", "unhighlight 4"}));
    EXPECT_GT(g.view->contentOffset().y, 0.0);

    g.view->setContentOffset({0, 0});
    g.window->layoutIfNeeded();
    g.items.log.clear();
    std::vector<cg::Point> doubleTaps;
    auto recogniser = std::make_shared<ui::TapGestureRecognizer>(
        [&](ui::TapGestureRecognizer& r) { doubleTaps.push_back(r.locationInView(g.view.get())); });
    recogniser->setNumberOfTapsRequired(2);
    g.view->addGestureRecognizer(recogniser);
    g.tap(1, 2.0, 1);
    // The second tap carries a tap count of 2. It highlights and unhighlights the item, but the
    // recogniser takes it, so no second selection follows.
    g.tap(1, 2.2, 2);
    EXPECT_EQ(g.items.log, (std::vector<std::string>{"highlight 1", "unhighlight 1", "select 1", "highlight 1",
                                                     "unhighlight 1"}));
    ASSERT_EQ(doubleTaps.size(), 1u);
    EXPECT_EQ(doubleTaps[0], g.frameOf(1).center());
}

// Adds a band behind every row of the flow layout, as a shelf under its items.
class ShelfLayout : public ui::CollectionViewFlowLayout {
public:
    static constexpr const char* kKind = "Shelf";
    ShelfLayout()
    {
        registerDecorationView([] { return std::make_shared<ui::CollectionReusableView>(); }, kKind);
    }
    // Tied to Grid's numbers: rows start at 5 and are 40 + 6 apart. The shelf of row 0 runs from
    // 35 to 49, over the lowest 10 points of its items and 4 points into the gap.
    cg::Rect shelf(size_t row) const { return {0, 5 + double(row) * 46 + 30, contentWidth(), 14}; }
    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const cg::Rect& rect) const override
    {
        auto out = ui::CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
        // Raises everything that comes from the flow layout; the shelves are added after this loop
        // and so keep their own zIndex.
        for (auto& a : out)
            a.zIndex = 1;
        // Returns only shelves that meet the rectangle, which lets the view reuse those that
        // scroll away.
        for (size_t row = 0; row < numberOfRows(0); ++row)
            if (shelf(row).intersects(rect))
                out.push_back(ui::CollectionViewLayoutAttributes::forDecorationView(kKind, {0, row}, shelf(row)));
        return out;
    }
};

TEST(CollectionView, PlacesTheLayoutsDecorationViewsBehindTheItems)
{
    // Kept under its own type, since Grid's layout member has the base type and gives no access to
    // shelf.
    auto layout = std::make_shared<ShelfLayout>();
    Grid g({0, 0, 320, 100}, layout);
    g.items.counts = {30};
    g.view->reloadData();
    g.window->layoutIfNeeded();
    auto shelves = g.view->visibleDecorationViewsOfKind(ShelfLayout::kKind);
    // Three rows of cells meet the 100-point view, but the third shelf would start at 127.
    ASSERT_EQ(shelves.size(), 2u) << "the shelves of rows 0 and 1 meet the view";
    EXPECT_EQ(shelves[0]->frame(), layout->shelf(0));
    EXPECT_EQ(shelves[1]->frame(), layout->shelf(1));
    // Every shelf lies behind every cell in the view's subviews, so it is drawn first and
    // never takes a touch meant for an item.
    const auto& subviews = g.view->subviews();
    auto indexOf = [&](const ui::View* v) {
        return size_t(std::find_if(subviews.begin(), subviews.end(), [&](const auto& s) { return s.get() == v; }) -
                      subviews.begin());
    };
    for (const auto& cell : g.view->visibleCells())
        for (const auto& shelf : shelves)
            EXPECT_LT(indexOf(shelf.get()), indexOf(cell.get()));

    // Kept only to compare identity after the scroll; it is not dereferenced.
    const ui::View* first = shelves[0].get();
    // The view now spans 210 to 310. Shelf 3 ends at 187 and shelf 6 starts at 311, which leaves
    // shelves 4 (219 to 233) and 5 (265 to 279).
    g.view->setContentOffset({0, 210});
    g.window->layoutIfNeeded();
    shelves = g.view->visibleDecorationViewsOfKind(ShelfLayout::kKind);
    ASSERT_EQ(shelves.size(), 2u);
    EXPECT_EQ(shelves[0]->frame(), layout->shelf(4));
    EXPECT_EQ(shelves[1]->frame(), layout->shelf(5));
    EXPECT_TRUE(shelves[0].get() == first || shelves[1].get() == first) << "a shelf leaving the view is reused";
    // Item 16 is in row 5, from 235 to 275. Its centre at 255 shows at 45 in the window, so this
    // also checks that taps land correctly after scrolling.
    g.tap(16, 2.0);
    EXPECT_EQ(g.items.log.back(), "select 16");
}

} // namespace
