#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "ui/Image.h"
#include "ui/StringDrawing.h"

namespace {

uint32_t alphaOf(uint32_t argb) { return argb >> 24; }

// How many pixels of the image's columns [x0, x1) are painted at all.
int paintedIn(const ui::Image& image, int x0, int x1) {
    const auto& bitmap = *image.cgImage();
    int painted = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = x0; x < x1 && x < bitmap.width(); ++x)
            painted += alphaOf(bitmap.pixel(x, y)) > 0;
    return painted;
}

std::shared_ptr<ui::Image> drawn(const std::string& text, const cg::Rect& rect, const ui::StringAttributes& a) {
    return ui::Image::imageWithSize({120, 30}, 1, false, [&](cg::Context& c) { ui::drawString(c, text, rect, a); });
}

TEST(StringDrawing, AShadowSpreadsAroundTheGlyphs) {
    ui::StringAttributes plain;
    plain.font = ui::Font::fontWithName("PF ARMA FIVE", 13);
    plain.color = ui::Color::whiteColor();
    ui::StringAttributes shadowed = plain;
    shadowed.shadow = ui::Shadow{{0, 0}, 4, ui::Color::colorWithRed(0.5, 0.6, 1.0, 0.9)};
    const auto a = drawn("01", {20, 6, 80, 20}, plain);
    const auto b = drawn("01", {20, 6, 80, 20}, shadowed);
    ASSERT_TRUE(a && b);
    // Left of the first glyph only the shadow paints.
    EXPECT_EQ(paintedIn(*a, 0, 20), 0);
    EXPECT_GT(paintedIn(*b, 0, 20), 0);
}

TEST(StringDrawing, ClippingKeepsOneLineInsideTheRectangle) {
    ui::StringAttributes clipped;
    clipped.font = ui::Font::systemFontOfSize(13);
    clipped.paragraph = {cg::TextAlignment::Left, ui::LineBreakMode::Clipping};
    const auto image = drawn("A name far too long for its box", {0, 0, 60, 30}, clipped);
    ASSERT_TRUE(image);
    EXPECT_GT(paintedIn(*image, 0, 60), 0);
    EXPECT_EQ(paintedIn(*image, 60, 120), 0);
    // Wrapping would have used a second line.
    const auto& bitmap = *image->cgImage();
    bool secondLine = false;
    for (int x = 0; x < bitmap.width(); ++x)
        secondLine = secondLine || alphaOf(bitmap.pixel(x, 22)) > 0;
    EXPECT_FALSE(secondLine);
}

} // namespace

namespace {

TEST(StringDrawing, CharacterWrappingBreaksInsideAWordThatWordWrappingKeepsWhole) {
    // "AB CDEFGHIJ" in a width that holds about six characters: word wrapping moves the
    // long word to the second line whole, character wrapping fills the first line up.
    ui::StringAttributes a;
    a.font = ui::Font::systemFontOfSize(12);
    a.paragraph.lineBreakMode = ui::LineBreakMode::WordWrapping;
    const double width = cg::Context::measureText("AB CDE", a.font.textAttributes()).width + 1;
    auto firstLineRight = [&](ui::LineBreakMode mode) {
        a.paragraph.lineBreakMode = mode;
        const auto image = drawn("AB CDEFGHIJ", {0, 0, width, 30}, a);
        // The rightmost painted column of the first line (y 0..12).
        const auto& bitmap = *image->cgImage();
        int right = -1;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                if (alphaOf(bitmap.pixel(x, y)) > 0)
                    right = std::max(right, x);
        return right;
    };
    const double twoLetters = cg::Context::measureText("AB", a.font.textAttributes()).width;
    EXPECT_LE(firstLineRight(ui::LineBreakMode::WordWrapping), twoLetters + 1);
    EXPECT_GT(firstLineRight(ui::LineBreakMode::CharWrapping), twoLetters + 8);
}

} // namespace
