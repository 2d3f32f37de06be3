// The key view of the scaled surfaces: key colours, the pressed image and the tonic mark.
#include <gtest/gtest.h>

#include "ui/Rendering.h"
#include "ui/SVScaledKeyView.h"
#include "ui/SVScaledPad.h"

namespace {

// Notes outside 0 to 127 count as white and are not wrapped into the octave: 130 has pitch class
// 10, the same as a black key, yet gives false.
TEST(ScaledKeyView, KeyColourFollowsThePitchClass) {
    const struct {
        int64_t note;
        bool black;
    } cases[] = {{60, false}, {61, true},   {66, true},   {71, false},
                 {0, false},  {127, false}, {130, false}, {-1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(SVScaledPad::isBlackNote(c.note), c.black) << c.note;
}

TEST(ScaledKeyView, MarkIsCreatedOnceAndTakesTheKeysColour) {
    auto key = std::make_shared<SVScaledKeyView>(cg::Rect(0, 0, 20, 100));
    key->setBlack(true);
    EXPECT_EQ(key->keymarkView(), nullptr);
    // The mark view is made on the first true and afterwards only hidden or shown, so callers must
    // expect null on a key that was never a tonic.
    key->setIsKey(true);
    const auto mark = key->keymarkView();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->black());
    // The 6-point mark is centred and its top lies 22 points above the key's bottom edge: (20 - 6)
    // / 2 = 7 and 100 - 22 = 78.
    EXPECT_EQ(mark->frame(), cg::Rect(7, 78, 6, 6));
    key->setIsKey(false);
    EXPECT_TRUE(mark->isHidden());
    key->setIsKey(true);
    EXPECT_EQ(key->keymarkView(), mark);
    EXPECT_FALSE(mark->isHidden());
    EXPECT_EQ(key->subviews().size(), 1u);
    key->setBlack(false);
    EXPECT_FALSE(mark->black());

    // The mark follows a resize.
    key->setFrame({0, 0, 31, 60});
    key->layoutIfNeeded();
    // An odd width rounds down to whole points: (31 - 6) / 2 = 12.5 becomes 12, and 60 - 22 = 38.
    EXPECT_EQ(mark->frame(), cg::Rect(12, 38, 6, 6));
}

TEST(ScaledKeyView, PressedStateShowsTheOnImage) {
    auto key = std::make_shared<SVScaledKeyView>(cg::Rect(0, 0, 20, 100));
    auto normal = ui::Image::imageWithSize({4, 4}, 1, true, [](cg::Context&) {});
    // Both images look alike; the checks compare pointers, so two separate objects are enough to
    // tell them apart.
    auto pressed = ui::Image::imageWithSize({4, 4}, 1, true, [](cg::Context&) {});
    key->setKeyImage(normal);
    key->setKeyOnImage(pressed);
    EXPECT_EQ(key->displayedImage(), normal);
    key->setKeyDown(true);
    EXPECT_EQ(key->displayedImage(), pressed);
    key->setKeyDown(false);
    EXPECT_EQ(key->displayedImage(), normal);
}

TEST(ScaledKeyView, MarkIsADarkDotOnAWhiteKeyAndALightDotOnABlackKey) {
    for (const bool black : {false, true}) {
        auto key = std::make_shared<SVScaledKeyView>(cg::Rect(0, 0, 20, 100));
        key->setKeyImage(ui::Image::imageWithSize({20, 100}, 1, true, [black](cg::Context& c) {
            c.setFillColor(ui::Color::colorWithWhite(black ? 0.0 : 1.0));
            c.fillRect({0, 0, 20, 100});
        }));
        key->setBlack(black);
        key->setIsKey(true);
        const auto image = ui::renderToImage(*key);
        ASSERT_NE(image, nullptr);
        // The mark covers 7 to 13 across and 78 to 84 down, so (10, 81) is its middle, while (10,
        // 40) shows the bare key. The colours are grey, so the lowest byte stands for the others;
        // 51 and 204 are 0.2 and 0.8 of 255.
        const uint32_t dot = image->cgImage()->pixel(10, 81) & 0xFF;
        const uint32_t face = image->cgImage()->pixel(10, 40) & 0xFF;
        EXPECT_NEAR(double(dot), black ? 204.0 : 51.0, 2.0);
        EXPECT_EQ(face, black ? 0u : 255u);
    }
}

} // namespace
