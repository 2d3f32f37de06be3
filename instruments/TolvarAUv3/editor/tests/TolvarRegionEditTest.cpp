/*
 * Checks the region edit view's line positions, drags, hit areas and limits, mostly through
 * touches on a window. The view is 491 points wide and shows 491 frames, so at zoom 1 a line's x
 * can be read as a frame number. The fixture sets the same region before each of its tests: start
 * 0.2, length 0.5, loop 0.5. A last test without the fixture checks the waveform view's mask.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SVTolvarSampleRegionEditView.h"
#include "TolvarWaveformView.h"
#include "foundation/RunLoop.h"
#include "ui/Window.h"

namespace {

using Region = SVTolvarSampleRegionEditView;

struct RegionFixture : ::testing::Test {
    void SetUp() override {
        // The main run loop is shared by the whole process, so it is reset before each test builds
        // on it.
        fnd::RunLoop::main().reset();
        window->addSubview(region);
        region->addTarget([this](ui::Control&) { ++changes; }, ui::ControlEvents::ValueChanged);
        region->setNumberOfFrames(491);
        region->setStartValue(0.2f);
        region->setLengthValue(0.5f);
        region->setLoopValue(0.5f);
    }
    void drag(cg::Point from, cg::Point to) {
        auto touch = window->touchDown(from);
        window->touchMove(touch, to);
        window->touchUp(touch, to);
    }
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect{0, 0, 600, 200});
    std::shared_ptr<Region> region = std::make_shared<Region>(cg::Rect{0, 0, 491, 140});
    int changes = 0;
};

TEST_F(RegionFixture, LinesStandAtTheirFramesForwardAndMirroredInReverse) {
    // Fractions scale with the last frame, 490: 0.2 gives 98 and 0.5 gives 245. The loop is a
    // fraction of the region and not of the sample: 98 plus half of 245, cut to 122, gives 220.
    EXPECT_EQ(region->startSampleValue(), 98u);
    EXPECT_EQ(region->lengthSampleValue(), 245u);
    EXPECT_EQ(region->loopSampleValue(), 220u);
    EXPECT_DOUBLE_EQ(region->startLine()->frame().minX(), 98.0);
    // The end line is 2 points wide and stands inside the region, its right edge on the region's
    // end.
    EXPECT_DOUBLE_EQ(region->endLine()->frame().minX(), 98.0 + 245 - 2);
    EXPECT_DOUBLE_EQ(region->loopLine()->frame().minX(), 220.0);
    // Reverse: a region from 0 of a quarter's length covers the rightmost quarter.
    region->setStartValue(0.0f);
    region->setLengthValue(0.25f);
    region->setReverse(true);
    // Mirrored, the start line's right edge stands at 490 and the region runs leftwards: a quarter
    // of 490 is cut to 122, so the end line begins at 368.
    EXPECT_NEAR(region->startLine()->frame().maxX(), 491.0 * 490 / 491, 1e-9);
    EXPECT_NEAR(region->endLine()->frame().minX(), 491.0 * 490 / 491 - 122, 1e-9);
    EXPECT_GT(region->startLine()->frame().minX(), region->endLine()->frame().minX());
}

TEST_F(RegionFixture, NoFramesHideTheRegionAndTakeNoTouch) {
    region->setNumberOfFrames(0);
    for (const auto& v : {region->startLine(), region->loopLine(), region->endLine(), region->highlightView()})
        EXPECT_TRUE(v->isHidden());
    // A touch on the hidden start line's own centre must still be refused.
    EXPECT_FALSE(region->pointInside(region->startLine()->frame().center(), nullptr));
    region->setNumberOfFrames(491);
    EXPECT_FALSE(region->startLine()->isHidden());
}

TEST_F(RegionFixture, DragsKeepTheRegionWhole) {
    // The loop line dragged left of the start stays at the start: loop 0.
    drag(region->loopLine()->frame().center(), {10, 70});
    EXPECT_FLOAT_EQ(region->loopValue(), 0.0f);
    EXPECT_GE(region->loopLine()->frame().minX(), region->startLine()->frame().minX());
    EXPECT_GT(changes, 0);
    // The end dragged left of the start gives length 0, past the last frame at most 1.
    drag(region->endLine()->frame().center(), {5, 70});
    // x 5 lies left of the start at 98, so the length stops at 0 and does not turn negative.
    EXPECT_FLOAT_EQ(region->lengthValue(), 0.0f);
    region->setStartValue(0.0f);
    // x 590 is beyond the 491 point view but still inside the 600 point window.
    drag(region->endLine()->frame().center(), {590, 70});
    EXPECT_LE(region->lengthValue(), 1.0f);
    EXPECT_GT(region->lengthValue(), 0.99f);
    EXPECT_FALSE(region->isTracking());
}

TEST_F(RegionFixture, HitAreasReachTwentyFivePointsAndShareAGapAtItsMiddle) {
    // Start alone on its left: 25 points.
    const cg::Rect start = region->startLine()->frame();
    EXPECT_TRUE(region->pointInside({start.minX() - 24, 70}, nullptr));
    EXPECT_FALSE(region->pointInside({start.minX() - 26, 70}, nullptr));
    // Lines far apart: a touch more than 25 points from both passes through.
    region->setLoopValue(0.0f);
    // With the loop line moved to the start, the point at 160 lies 60 from the start line and far
    // from the end line at 341.
    EXPECT_FALSE(region->pointInside({start.maxX() + 60, 70}, nullptr));
    // Facing edges 10 points apart share the gap at its middle.
    region->setNumberOfFrames(491);
    region->setStartValue(0.2f);
    region->setLengthValue(0.5f);
    // Twelve frames into the region puts the loop line at 110; the start line ends at 100, which
    // leaves the gap of 10.
    region->setLoopValue(12.0f / 245.0f);
    const cg::Rect s = region->startLine()->frame(), l = region->loopLine()->frame();
    ASSERT_DOUBLE_EQ(l.minX() - s.maxX(), 10.0);
    // The gap's middle is 5 points in, so 4 belongs to the start line and 6 to the loop line,
    // though both lie within 25 points of either.
    auto touch = window->touchDown({s.maxX() + 4, 70});
    EXPECT_EQ(region->trackingLineNumber(), Region::kStart);
    window->touchUp(touch, {s.maxX() + 4, 70});
    touch = window->touchDown({s.maxX() + 6, 70});
    EXPECT_EQ(region->trackingLineNumber(), Region::kLoop);
    window->touchUp(touch, {s.maxX() + 6, 70});
    EXPECT_TRUE(region->createAdjustedLineFrame(2).isEmpty());
}

TEST_F(RegionFixture, ZoomAndScrollAreClamped) {
    region->setZoom(0);
    EXPECT_EQ(region->zoom(), 1.0);
    region->setZoom(500);
    EXPECT_EQ(region->zoom(), 100.0);
    region->setScrollOffset(-5);
    EXPECT_EQ(region->scrollOffset(), 0.0);
    region->setPlaybackLocationValue(0.5);
    // The line is placed in the zoomed width, 49100 points at zoom 100, so half way is 24550.
    EXPECT_DOUBLE_EQ(region->playbackLocationLine()->frame().minX(), 0.5 * 491 * 100);
}

TEST(TolvarWaveformView, MaskShowsTheBrightPictureInsideTheRegion) {
    TolvarWaveformView view({0, 0, 491, 140});
    EXPECT_EQ(view.zoomScale(), 1.0);
    EXPECT_EQ(view.scrollOffset(), 1.0);
    view.updateMask({100, 0, 50, 140});
    EXPECT_EQ(view.mask(), (cg::Rect{100, 0, 50, 140}));
}

} // namespace
