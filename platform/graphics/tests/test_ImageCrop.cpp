/*
 * Checks cutting a rectangle out of a bitmap, and writing a bitmap to PNG and reading it back. The
 * tests draw their own strip and compare the result with packed values from grey() or with the
 * strip itself; requests that cannot be met must give no image.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "graphics/Context.h"
#include "graphics/Image.h"

namespace {

// A vertical strip of `frames` square frames of side `side`; frame i is filled with
// grey level 10 * (i + 1), so each frame can be told by its pixels.
std::shared_ptr<cg::Image> makeStrip(int side, int frames)
{
    auto strip = cg::Image::create(side, side * frames);
    cg::Context ctx(strip, 1.0);
    for (int i = 0; i < frames; ++i) {
        // Dividing by 255 makes the stored byte come out as the whole level: i = 3 gives 40 / 255,
        // read back as 40.
        const double g = 10.0 * (i + 1) / 255.0;
        ctx.setFillColor({g, g, g, 1});
        ctx.fillRect({0, static_cast<double>(side * i), static_cast<double>(side), static_cast<double>(side)});
    }
    return strip;
}

uint32_t grey(int level) { return 0xFF000000u | (level << 16) | (level << 8) | level; }

} // namespace

TEST(ImageCrop, CutsOneFrameOutOfAFilmstrip)
{
    auto strip = makeStrip(4, 8);
    for (int frame : {0, 3, 7}) {
        auto cut = strip->createWithImageInRect({0, 4.0 * frame, 4, 4});
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->width(), 4);
        EXPECT_EQ(cut->height(), 4);
        // Opposite corners are read because a cut that is a row off would show a neighbouring
        // frame's grey in one of them.
        EXPECT_EQ(cut->pixel(0, 0), grey(10 * (frame + 1)));
        EXPECT_EQ(cut->pixel(3, 3), grey(10 * (frame + 1)));
    }
}

TEST(ImageCrop, RectanglesReachingPastTheBitmapAreCutToIt)
{
    auto strip = makeStrip(4, 2);
    // The strip is 4 x 8, so x 2..12 and y 6..16 shrink to x 2..4 and y 6..8, inside the second
    // frame.
    auto partly = strip->createWithImageInRect({2, 6, 10, 10});
    ASSERT_TRUE(partly);
    EXPECT_EQ(partly->width(), 2);
    EXPECT_EQ(partly->height(), 2);
    EXPECT_EQ(partly->pixel(0, 0), grey(20));
    EXPECT_FALSE(strip->createWithImageInRect({0, 8, 4, 4}));
    EXPECT_FALSE(strip->createWithImageInRect({-10, 0, 5, 5}));
}

TEST(ImageCrop, PngRoundTripKeepsThePixels)
{
    auto strip = makeStrip(3, 3);
    // The process id keeps test processes that run at once out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("img_rt_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = (dir / "strip.png").string();
    ASSERT_TRUE(strip->writePNG(path));
    auto loaded = cg::Image::loadPNG(path);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->samePixels(*strip));
    std::filesystem::remove_all(dir);

    EXPECT_FALSE(cg::Image::decodePNG({0x89, 'P', 'N', 'G'}));
    EXPECT_FALSE(cg::Image::loadPNG("/nonexistent/none.png"));
}
