#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "TempDir.h"
#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"

namespace {

std::shared_ptr<ui::Image> square(int side) {
    return ui::Image::imageWithSize({double(side), double(side)}, 1.0, true, [](cg::Context&) {});
}

} // namespace

// Pictures load on first use and are kept; an index outside the list gives null; a picture
// the bundle lacks gives null and is looked for again, so one added later is found.
TEST(ImageDistributor, LoadsPicturesOnFirstUseAndLooksAgainForMissingOnes) {
    TempDir dir;
    std::filesystem::create_directories(dir / "Resources");
    ASSERT_TRUE(square(4)->writePNG(dir / "Resources/Shared.png"));
    ui::Image::clearCache();
    fnd::Bundle bundle(dir.path());
    SVImageDistributor pictures(&bundle, {"Shared", "Late", "Shared"});

    ASSERT_EQ(pictures.images().size(), 3u);
    EXPECT_EQ(pictures.images()[0], nullptr);
    const auto first = pictures.image(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->cgImage()->width(), 4);
    EXPECT_EQ(pictures.images()[0], first);
    EXPECT_EQ(pictures.image(0), first);
    EXPECT_EQ(pictures.image(2), first);
    EXPECT_EQ(pictures.image(-1), nullptr);
    EXPECT_EQ(pictures.image(3), nullptr);

    EXPECT_EQ(pictures.image(1), nullptr);
    ASSERT_TRUE(square(6)->writePNG(dir / "Resources/Late.png"));
    const auto late = pictures.image(1);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->cgImage()->width(), 6);
    EXPECT_EQ(pictures.imageBundle(), &bundle);
    ui::Image::clearCache();
}
