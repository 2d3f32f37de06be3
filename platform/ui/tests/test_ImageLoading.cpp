#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "foundation/Bundle.h"
#include "ui/Image.h"

namespace fs = std::filesystem;

namespace {

// A bundle folder with a 20 x 200 pixel strip of ten frames at 2x, each frame a
// different shade of red, and one plain 1x icon in a subfolder.
struct BundleFixture {
    BundleFixture()
    {
        fs::create_directories(root / "Resources" / "icons");
        auto strip = ui::Image::imageWithSize({10, 100}, 2, false, [](cg::Context& c) {
            for (int i = 0; i < 10; ++i) {
                c.setFillColor({(i + 1) / 10.0, 0, 0, 1});
                c.fillRect({0, 10.0 * i, 10, 10});
            }
        });
        strip->writePNG((root / "Resources" / "knob@2x.png").string());
        auto icon = ui::Image::imageWithSize({4, 4}, 1, true, nullptr);
        icon->writePNG((root / "Resources" / "icons" / "cc_learn_icon.png").string());
        fs::create_directories(root / "Resources" / "bad");
        std::ofstream((root / "Resources" / "bad" / "broken.png").string()) << "not a png";
    }
    ~BundleFixture() { fs::remove_all(root); }
    fs::path root = fs::temp_directory_path() / ("imgbundle_" + std::to_string(::getpid()));
};

} // namespace

TEST(ImageLoading, NamedImagesCarryTheirScaleAndFramesCropOutOfTheStrip)
{
    BundleFixture fixture;
    fnd::Bundle bundle(fixture.root.string());
    auto strip = ui::Image::imageNamed("knob", &bundle);
    ASSERT_TRUE(strip);
    EXPECT_DOUBLE_EQ(strip->scale(), 2.0);
    EXPECT_EQ(strip->size(), (cg::Size{10, 100}));
    EXPECT_EQ(ui::Image::imageNamed("knob", &bundle), strip); // cached

    // Frame 6 of ten: pixel rows 120..139 of the 20-pixel-wide strip.
    auto frame = strip->imageByCroppingToRect({0, 120, 20, 20});
    ASSERT_TRUE(frame);
    EXPECT_DOUBLE_EQ(frame->scale(), 1.0);
    EXPECT_EQ(frame->size(), (cg::Size{20, 20}));
    EXPECT_EQ(frame->cgImage()->pixel(10, 10), 0xFFB30000u); // red 0.7

    auto icon = ui::Image::imageNamed("icons/cc_learn_icon", &bundle);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), (cg::Size{4, 4}));
    EXPECT_EQ(icon->cgImage()->pixel(0, 0), 0xFF000000u); // opaque canvases start black

    EXPECT_FALSE(ui::Image::imageNamed("missing", &bundle));
    EXPECT_FALSE(ui::Image::imageNamed("bad/broken.png", &bundle));
    EXPECT_FALSE(ui::Image::imageNamed("../knob", &bundle));
    ui::Image::clearCache();
}
