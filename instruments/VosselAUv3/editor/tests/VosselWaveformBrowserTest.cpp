// The waveform browser: its grid keeps five columns, its thumbnails plot the presets' 16
// levels, a tap chooses and leaves it open, and a double tap closes without choosing again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "VosselWaveformCollectionViewController.h"
#include "ui/Window.h"

namespace {

// Records delegate calls so that a test can check both that a call came and how often. The chosen
// numbers are kept in order, so an unwanted second choice shows as an extra entry.
struct Recorder : VosselWaveformCollectionViewControllerDelegate {
    std::vector<uint32_t> chosen;
    int closed = 0;
    void chooseWaveform(VosselWaveformCollectionViewController&, uint32_t waveform) override { chosen.push_back(waveform); }
    void closeWaveform(VosselWaveformCollectionViewController&) override { ++closed; }
};

// Puts a browser in a window for each test. The browser gets plain pointers to source and
// recorder; both are declared before it, so they are destroyed after it. Keep that order when
// adding members.
struct BrowserOnWindow {
    VosselWaveformDataSource source;
    Recorder recorder;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect(0, 0, 700, 400));
    std::shared_ptr<VosselWaveformCollectionViewController> browser =
        std::make_shared<VosselWaveformCollectionViewController>();

    BrowserOnWindow() {
        browser->setWaveforms(&source);
        browser->setDelegate(&recorder);
        window->addSubview(browser->view());
        browser->view()->setFrame({10, 10, 525, 263});
        // The tests read cells, frames and row counts straight after construction, so the layout
        // pass has to run here, once the view has its frame.
        window->layoutIfNeeded();
    }
    // The cast is unchecked and the result may be null for an item without a cell. centreOfItem
    // dereferences it at once, so call that only for items on screen.
    std::shared_ptr<VosselWaveformCollectionViewCell> cell(size_t item) const {
        return std::static_pointer_cast<VosselWaveformCollectionViewCell>(
            browser->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(item, 0)));
    }
    // Converting to a null view gives window coordinates, which is what touchDown and touchUp are
    // given.
    cg::Point centreOfItem(size_t item) const {
        const auto& c = *cell(item);
        return c.convertPointToView(c.bounds().center(), nullptr);
    }
};

TEST(VosselWaveformBrowser, ListsEveryPresetFiveAcross) {
    BrowserOnWindow b;
    const auto grid = b.browser->collectionView();
    ASSERT_EQ(grid->numberOfItemsInSection(0), 97u);
    EXPECT_EQ(b.cell(0)->name(), "0");
    EXPECT_EQ(b.cell(7)->name(), "7");
    // 97 items at five a row fill 19 rows and leave two items over, hence 20 rows. Items are half
    // as high as wide, 50.9, so item 5 starts at 2 + 50.9 = 52.9.
    EXPECT_EQ(b.browser->flowLayout().itemsPerRow(0), 5u);
    EXPECT_EQ(b.browser->flowLayout().numberOfRows(0), 20u);
    EXPECT_NEAR(b.browser->flowLayout().itemSize().width, 101.8, 1e-9);
    EXPECT_DOUBLE_EQ(b.cell(5)->frame().minY(), 2 + 101.8 / 2) << "item 5 starts the second row";
    // Scrolled to the end, the last item shows in a reused cell.
    grid->scrollToItemAtIndexPath(ui::IndexPath::forItem(96, 0), ui::CollectionViewScrollPosition::Bottom, false);
    b.window->layoutIfNeeded();
    ASSERT_TRUE(b.cell(96));
    EXPECT_EQ(b.cell(96)->name(), "96");
    // About five rows of 50.9 fit in a height of 263, so most items must have no cell of their
    // own.
    EXPECT_LT(grid->visibleCells().size(), 97u);
}

TEST(VosselWaveformBrowser, LaysAClearShelfBehindEveryRow) {
    BrowserOnWindow b;
    const auto& layout = b.browser->flowLayout();
    ASSERT_EQ(layout.shelfRects().size(), 20u);
    const double h = 101.8 / 2;
    // The shelves are keyed by row, not by item. Row 3 ends at 2 + 4 * 50.9 = 205.6 and its shelf
    // starts 32 above that, at 173.6.
    EXPECT_EQ(layout.shelfRects().at(ui::IndexPath::forItem(3, 0)), (cg::Rect{0, 2 + 4 * h - 32, 525, 132}));
    const auto shelves = b.browser->collectionView()->visibleDecorationViewsOfKind(VosselWaveformCollectionReusableView::kind());
    ASSERT_FALSE(shelves.empty());
    const auto& subviews = b.browser->collectionView()->subviews();
    for (const auto& shelf : shelves) {
        EXPECT_EQ(shelf->backgroundColor(), ui::Color::clearColor());
        EXPECT_TRUE(shelf->clipsToBounds());
        // Behind the items: earlier among the collection view's subviews than any cell.
        EXPECT_LT(std::find(subviews.begin(), subviews.end(), shelf) - subviews.begin(),
                  std::find(subviews.begin(), subviews.end(), b.cell(0)) - subviews.begin());
    }
}

TEST(VosselWaveformBrowser, ThumbnailsPlotTheSixteenLevels) {
    BrowserOnWindow b;
    const auto thumbnail = b.browser->createWaveformImage(0);
    ASSERT_TRUE(thumbnail);
    const auto& bitmap = *thumbnail->cgImage();
    const double scale = thumbnail->scale();
    // The lowest box row (level 0) is lit exactly at samples 23, 24 and 25.
    const int y = int((1 + 15) * scale + scale / 2);
    // Samples are read at the middle of their boxes, past a margin of one point. At scale 2,
    // sample 23 is read at x = 49 and y = 33. A nonzero top byte counts as lit.
    std::vector<int> lit;
    for (int i = 0; i < 32; ++i)
        if ((bitmap.pixel(int((1 + i + 0.5) * scale), y) >> 24) != 0)
            lit.push_back(i);
    EXPECT_EQ(lit, (std::vector<int>{23, 24, 25}));
}

TEST(VosselWaveformBrowser, TapsChooseAndADoubleTapCloses) {
    BrowserOnWindow b;
    auto touch = b.window->touchDown(b.centreOfItem(7), 1.0);
    EXPECT_TRUE(b.cell(7)->isHighlighted());
    EXPECT_EQ(b.cell(7)->iconView()->layer()->borderWidth(), 2.0);
    b.window->touchUp(touch, b.centreOfItem(7), 1.05);
    EXPECT_FALSE(b.cell(7)->isHighlighted());
    EXPECT_EQ(b.cell(7)->iconView()->layer()->borderWidth(), 1.0);
    EXPECT_EQ(b.recorder.chosen, (std::vector<uint32_t>{7}));
    EXPECT_EQ(b.recorder.closed, 0);
    EXPECT_TRUE(b.cell(7)->border()->layer()->animationForKey("b_opacity"));

    // The last argument is the tap count. The first tap has already chosen 7, so the list must
    // stay at one entry while closed goes to 1.
    touch = b.window->touchDown(b.centreOfItem(7), 1.2, 2);
    b.window->touchUp(touch, b.centreOfItem(7), 1.25);
    EXPECT_EQ(b.recorder.chosen, (std::vector<uint32_t>{7})) << "the second tap chooses nothing";
    EXPECT_EQ(b.recorder.closed, 1);

    // A double tap between items (on the left inset) closes nothing.
    const cg::Point gap = b.browser->collectionView()->convertPointToView({1, 30}, nullptr);
    // At y = 30 the point is level with the first row, which spans 2 to 52.9, so only its x keeps
    // it off an item.
    touch = b.window->touchDown(gap, 1.5, 2);
    b.window->touchUp(touch, gap, 1.55);
    EXPECT_EQ(b.recorder.closed, 1);
    EXPECT_EQ(b.recorder.chosen.size(), 1u);
}

} // namespace
