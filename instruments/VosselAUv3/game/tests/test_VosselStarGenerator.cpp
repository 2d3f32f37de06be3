// The star field: its grid for a view's size, stars only inside each layer's cells and never
// black, the whole field one row of each layer lower on the next redraw, and a view too
// small for a cell left black.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>

#include "VosselStarGenerator.h"
#include "foundation/RunLoop.h"
#include "ui/Rendering.h"

namespace {

class StarField : public ::testing::Test {
protected:
    // The main run loop is shared by all the tests, so it is reset on both sides of each one; a
    // display left queued by one test could otherwise run in the next.
    void SetUp() override { fnd::RunLoop::main().reset(); }
    void TearDown() override { fnd::RunLoop::main().reset(); }

    // A redraw as the editor's timer asks for it, displayed by the run loop.
    static void redraw(VosselStarGenerator& stars) {
        // This only queues the display: dots() keeps the previous field until the run loop below
        // has gone idle.
        stars.redraw();
        fnd::RunLoop::main().runUntilIdle();
    }
    using Star = std::tuple<uint32_t, double, double, uint32_t>; // lane, x, y, colour
    // A set makes the comparison independent of the order of the stars. The layer belongs to the
    // key because layers share positions: y = 4 is row 2 of the first and row 1 of the second.
    static std::set<Star> starsOf(const VosselStarGenerator& stars) {
        std::set<Star> out;
        for (const auto& d : stars.dots())
            out.insert({d.lane, d.rect.minX(), d.rect.minY(), d.colorIndex});
        return out;
    }
};

TEST_F(StarField, TheGridOfAViewGivesItsStepsAndTheCellsOfEachLayer) {
    struct Case {
        cg::Size size;
        uint32_t columns, rows, steps;
        uint64_t lane0, lane1, lane2;
    };
    // Columns and rows are half the size rounded down, and a side below 2 points, negative ones
    // included, gives none. For 640 x 352 that is 320 x 176, with 65,535 - 320 = 65,215 steps and
    // 56,320 cells in the first layer, a half and a third of that in the others. Where steps is 0,
    // as at exactly 65,535 columns, no layer has cells.
    const Case cases[] = {
        {{640, 352}, 320, 176, 65215, 56320, 28160, 18773},
        {{3, 3}, 1, 1, 65534, 1, 0, 0},
        {{1.9, 352}, 0, 176, 0, 0, 0, 0},
        {{640, 1}, 320, 0, 0, 0, 0, 0},
        {{131070, 4}, 65535, 2, 0, 0, 0, 0},
        {{200000, 4}, 100000, 2, 1, 200000, 100000, 66666},
        {{-10, 40}, 0, 20, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto g = VosselStarGrid::forSize(c.size);
        EXPECT_EQ(std::make_tuple(g.columns, g.rows, g.steps, g.laneCells[0], g.laneCells[1], g.laneCells[2]),
                  std::make_tuple(c.columns, c.rows, c.steps, c.lane0, c.lane1, c.lane2))
            << c.size.width << " x " << c.size.height;
    }
}

TEST_F(StarField, StarsStayInsideTheirLayersAndAreNeverBlack) {
    auto stars = std::make_shared<VosselStarGenerator>(cg::Rect(7, 20, 640, 352));
    const uint32_t a = 320;
    const uint64_t cells[3] = {56320, 28160, 18773};
    std::set<uint32_t> lanes;
    for (int r = 0; r < 20; ++r) {
        redraw(*stars);
        for (const auto& d : stars->dots()) {
            lanes.insert(d.lane);
            ASSERT_LT(d.lane, 3u);
            EXPECT_GE(d.colorIndex, 1u);
            EXPECT_LE(d.colorIndex, 7u);
            EXPECT_EQ(d.rect.size, (cg::Size{2, 2}));
            // Rows lie 2, 4 or 6 points apart but columns 2 in each layer, so a position converts
            // back to its cell number: in the third layer a star at (10, 12) is cell 2 x 320 + 5 =
            // 645.
            const double spacing = 2.0 * (d.lane + 1);
            const uint64_t cell = uint64_t(d.rect.minY() / spacing) * a + uint64_t(d.rect.minX() / 2);
            EXPECT_LT(cell, cells[d.lane]);
            EXPECT_LT(d.rect.maxX(), 640.5);
            EXPECT_LT(d.rect.maxY(), 352.5);
        }
    }
    // A layer that gave no stars at all would have passed the loop above unchecked.
    EXPECT_EQ(lanes, (std::set<uint32_t>{0, 1, 2}));

    // Drawn: each star in its colour on black.
    auto bitmap = ui::renderToImage(*stars)->cgImage();
    ASSERT_FALSE(stars->dots().empty());
    for (const auto& d : stars->dots()) {
        const ui::Color c = stars->colorArray()[d.colorIndex];
        const uint32_t expected = 0xFF000000u | uint32_t(c.red() * 255) << 16 |
                                  uint32_t(c.green() * 255) << 8 | uint32_t(c.blue() * 255);
        EXPECT_EQ(bitmap->pixel(int(d.rect.minX()) + 1, int(d.rect.minY()) + 1), expected);
    }
}

TEST_F(StarField, EachRedrawShowsEveryLayerOneOfItsRowsLower) {
    auto stars = std::make_shared<VosselStarGenerator>(cg::Rect(7, 20, 640, 352));
    const uint32_t a = 320;
    const uint64_t cells[3] = {56320, 28160, 18773};
    redraw(*stars);
    for (int r = 0; r < 3; ++r) {
        const auto before = starsOf(*stars);
        // The 65,215 steps end 320 short of a full period, so what step n gave before comes again
        // at step n + 320, which is the cell one row down.
        redraw(*stars);
        const auto after = starsOf(*stars);
        // What stays on screen moves down one row of its layer; a new top row comes in.
        std::set<Star> moved, kept;
        for (const auto& [lane, x, y, colour] : before) {
            const double spacing = 2.0 * (lane + 1);
            const uint64_t cell = uint64_t(y / spacing) * a + uint64_t(x / 2);
            // A star whose next row lies past the layer's last cell drops out. The third layer
            // ends inside a row: cell 18,452 moves to 18,772, its last, while 18,453 has nowhere
            // to go.
            if (cell + a < cells[lane])
                moved.insert({lane, x, y + spacing, colour});
        }
        // The top row is left out, as its stars were not on screen before and cannot be foretold
        // from them.
        for (const auto& s : after)
            if (std::get<2>(s) >= 2.0 * (std::get<0>(s) + 1))
                kept.insert(s);
        EXPECT_EQ(kept, moved) << "redraw " << r;
        EXPECT_FALSE(moved.empty());
    }

    // Redraws within one pass of the run loop make one field; a render without a redraw
    // shows the same field again.
    const auto registers = stars->shiftRegisters();
    stars->redraw();
    stars->redraw();
    fnd::RunLoop::main().runUntilIdle();
    const auto once = stars->shiftRegisters();
    EXPECT_NE(once, registers);
    auto first = ui::renderToImage(*stars);
    auto second = ui::renderToImage(*stars);
    EXPECT_TRUE(first->cgImage()->samePixels(*second->cgImage()));
    // With no redraw pending, rendering must not run the registers, or the field would move with
    // each render.
    EXPECT_EQ(stars->shiftRegisters(), once);
}

TEST_F(StarField, AViewNarrowerOrFlatterThanOneCellShowsOnlyBlack) {
    for (const cg::Rect frame : {cg::Rect(0, 0, 1, 100), cg::Rect(0, 0, 100, 1), cg::Rect(0, 0, 1, 1)}) {
        auto stars = std::make_shared<VosselStarGenerator>(frame);
        redraw(*stars);
        EXPECT_TRUE(stars->dots().empty());
        auto bitmap = ui::renderToImage(*stars)->cgImage();
        for (int y = 0; y < bitmap->height(); ++y)
            for (int x = 0; x < bitmap->width(); ++x)
                ASSERT_EQ(bitmap->pixel(x, y), 0xFF000000u) << frame.size.width << " at " << x << ", " << y;
    }
}

TEST_F(StarField, LeavingItsSuperviewItStopsDrawingItsLayer) {
    auto parent = std::make_shared<ui::View>(cg::Rect(0, 0, 100, 100));
    auto stars = std::make_shared<VosselStarGenerator>(cg::Rect(0, 0, 100, 100));
    parent->addSubview(stars);
    EXPECT_NE(stars->layer()->delegate(), nullptr);
    stars->removeFromSuperview();
    EXPECT_EQ(stars->layer()->delegate(), nullptr);
    const auto registers = stars->shiftRegisters();
    // Without a delegate the layer is not drawn, so even an explicit redraw leaves the registers
    // where they were.
    redraw(*stars);
    EXPECT_EQ(stars->shiftRegisters(), registers);
}

} // namespace
