// The waveform browser: its grid keeps five columns, its thumbnails plot the presets' 16
// levels, a tap chooses and leaves it open, and a double tap closes without choosing again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "VosselWaveformCollectionViewController.h"
#include "ui/Window.h"

namespace {

struct Recorder : VosselWaveformCollectionViewControllerDelegate {
    std::vector<uint32_t> chosen;
    int closed = 0;
    void chooseWaveform(VosselWaveformCollectionViewController&, uint32_t waveform) override { chosen.push_back(waveform); }
    void closeWaveform(VosselWaveformCollectionViewController&) override { ++closed; }
};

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
        browser->viewWillLayoutSubviews();
    }
    cg::Point centreOfItem(size_t item) {
        const auto& cell = *browser->cells().at(item);
        return cell.convertPointToView(cell.bounds().center(), nullptr);
    }
};

TEST(VosselWaveformBrowser, ListsEveryPresetFiveAcross) {
    BrowserOnWindow b;
    ASSERT_EQ(b.browser->cells().size(), 97u);
    EXPECT_EQ(b.browser->cells()[0]->name(), "0");
    EXPECT_EQ(b.browser->cells()[96]->name(), "96");
    EXPECT_EQ(b.browser->flowLayout().itemsPerRow(), 5u);
    EXPECT_EQ(b.browser->flowLayout().numberOfRows(), 20u);
    EXPECT_NEAR(b.browser->flowLayout().itemSize().width, 101.8, 1e-9);
}

TEST(VosselWaveformBrowser, ThumbnailsPlotTheSixteenLevels) {
    BrowserOnWindow b;
    const auto thumbnail = b.browser->createWaveformImage(0);
    ASSERT_TRUE(thumbnail);
    const auto& bitmap = *thumbnail->cgImage();
    const double scale = thumbnail->scale();
    // The lowest box row (level 0) is lit exactly at samples 23, 24 and 25.
    const int y = int((1 + 15) * scale + scale / 2);
    std::vector<int> lit;
    for (int i = 0; i < 32; ++i)
        if ((bitmap.pixel(int((1 + i + 0.5) * scale), y) >> 24) != 0)
            lit.push_back(i);
    EXPECT_EQ(lit, (std::vector<int>{23, 24, 25}));
}

TEST(VosselWaveformBrowser, TapsChooseAndADoubleTapCloses) {
    BrowserOnWindow b;
    auto touch = b.window->touchDown(b.centreOfItem(7), 1.0);
    EXPECT_TRUE(b.browser->cells()[7]->isHighlighted());
    b.window->touchUp(touch, b.centreOfItem(7), 1.05);
    EXPECT_FALSE(b.browser->cells()[7]->isHighlighted());
    EXPECT_EQ(b.recorder.chosen, (std::vector<uint32_t>{7}));
    EXPECT_EQ(b.recorder.closed, 0);
    EXPECT_TRUE(b.browser->cells()[7]->border()->layer()->animationForKey("b_opacity"));

    touch = b.window->touchDown(b.centreOfItem(7), 1.2, 2);
    b.window->touchUp(touch, b.centreOfItem(7), 1.25);
    EXPECT_EQ(b.recorder.chosen, (std::vector<uint32_t>{7})) << "the second tap chooses nothing";
    EXPECT_EQ(b.recorder.closed, 1);
}

} // namespace
