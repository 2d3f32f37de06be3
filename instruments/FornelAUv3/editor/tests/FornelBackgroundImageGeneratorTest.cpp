// The landscape frames: the back layer scrolls 2 points a frame and the foreground strips
// 4, a tile wider than the frame fills its strip alone until its right edge comes inside,
// and the strips land where the frame shows them.
#include <gtest/gtest.h>

#include <memory>

#include "FornelBackgroundImageGenerator.h"
#include "ui/Screen.h"

namespace {

// A tile of one colour with a marker column at `marker` points.
std::shared_ptr<ui::Image> tile(double w, double h, const cg::Color& fill, double marker = -10) {
    return ui::Image::imageWithSize({w, h}, 1, false, [=](cg::Context& c) {
        c.setFillColor(fill);
        c.fillRect({0, 0, w, h});
        c.setFillColor({1, 0, 0, 1});
        c.fillRect({marker, 0, 1, h});
    });
}

class FornelLandscape : public ::testing::Test {
protected:
    void SetUp() override { ui::Screen::mainScreen().setScale(1); }
    void TearDown() override { ui::Screen::mainScreen().setScale(2); }
    // The column of the first red pixel in row y of the frame; -1 when none.
    static int redColumn(const ui::Image& frame, int y) {
        for (int x = 0; x < frame.cgImage()->width(); ++x)
            if (frame.cgImage()->pixel(x, y) == 0xFFFF0000u)
                return x;
        return -1;
    }
};

TEST_F(FornelLandscape, BackScrollsTwoPointsAndStripsFourPerFrame) {
    FornelBackgroundImageGenerator generator(632, 156);
    generator.setBackTiles({tile(1000, 156, {0, 0, 1, 1}, 300)});
    generator.setUpperTiles({tile(1000, 14, {0, 1, 0, 1}, 500)});
    generator.setLowerTiles({tile(1000, 14, {0, 1, 0, 1}, 400)});
    EXPECT_EQ(generator.getOffscreenImage(), nullptr);
    generator.generate();
    const auto& first = generator.getOffscreenImage();
    ASSERT_TRUE(first);
    EXPECT_EQ(redColumn(*first, 80), 300);
    EXPECT_EQ(redColumn(*first, 5), 500);
    EXPECT_EQ(redColumn(*first, 150), 400);
    const int n = 25;
    for (int i = 0; i < n; ++i)
        generator.generate();
    const auto& later = generator.getOffscreenImage();
    EXPECT_EQ(redColumn(*later, 80), 300 - 2 * n);
    EXPECT_EQ(redColumn(*later, 5), 500 - 4 * n);
    EXPECT_EQ(redColumn(*later, 150), 400 - 4 * n);
    EXPECT_FLOAT_EQ(generator.backInfo().x, -2.0f * n);
}

TEST_F(FornelLandscape, AWideTileFillsTheStripUntilItsRightEdgeIsInside) {
    FornelBackgroundImageGenerator generator(632, 156);
    // Tile 0 is wider than the frame; the successor is blue.
    generator.setBackTiles({tile(700, 156, {0, 1, 0, 1}), tile(50, 156, {0, 0, 1, 1})});
    generator.generate();
    EXPECT_EQ(generator.backInfo().index, 0);
    EXPECT_FLOAT_EQ(generator.backInfo().width, 700);
    // 700 - 632 = 68 points out of the frame: 34 frames at 2 points bring its edge to 632.
    for (int i = 0; i < 33; ++i)
        generator.generate();
    EXPECT_FLOAT_EQ(generator.backInfo().x, -66);
    EXPECT_EQ(generator.backInfo().index, 0);
    EXPECT_EQ(generator.getOffscreenImage()->cgImage()->pixel(631, 80), 0xFF00FF00u);
    generator.generate();
    generator.generate();
    // Its right edge is at 630 now: a successor fills the last two points.
    EXPECT_FLOAT_EQ(generator.backInfo().x, 630);
    EXPECT_EQ(generator.getOffscreenImage()->cgImage()->pixel(629, 80), 0xFF00FF00u);
    EXPECT_NE(generator.getOffscreenImage()->cgImage()->pixel(631, 80), 0xFF00FF00u);
}

TEST_F(FornelLandscape, TilesWithoutWidthOrNoTilesLeaveTheStripEmpty) {
    FornelBackgroundImageGenerator generator(632, 156);
    generator.setUpperTiles({nullptr});
    generator.generate();
    generator.generate();
    ASSERT_TRUE(generator.getOffscreenImage());
    EXPECT_FLOAT_EQ(generator.upperInfo().width, 0);
}

} // namespace
