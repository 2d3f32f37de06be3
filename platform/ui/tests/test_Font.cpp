/*
 * Checks how a requested font name resolves to a family, weight and slant, and that measured text
 * grows with the point size. The first test is a table of names, some drawn by a substitute
 * family; the second compares sizes of the same string.
 */
#include <gtest/gtest.h>

#include "ui/Font.h"

TEST(Font, UnknownNamesFallBackToDejaVuAtTheRequestedSizeAndStyle)
{
    struct Case {
        const char* name;
        double size;
        const char* family;
        int weight;
        bool italic;
        bool fallback;
    };
    // Style words in the name set the weight even when the family is replaced: Medium gives 500,
    // Heavy and Bold 700, and a plain name 400. A style suffix on an available family is not a
    // fallback.
    const Case cases[] = {
        {"Avenir-Medium", 13, "DejaVu Sans", 500, false, true},
        {"Avenir-Heavy", 20, "DejaVu Sans", 700, false, true},
        {"Helvetica-BoldOblique", 9, "DejaVu Sans", 700, true, true},
        {"Courier", 11, "DejaVu Sans Mono", 400, false, true},
        {"DejaVu Sans Mono", 10, "DejaVu Sans Mono", 400, false, false},
        {"DejaVu Serif-Bold", 14, "DejaVu Serif", 700, false, false},
        // Named faces of the editors, drawn by their free substitutes.
        {"PF ARMA FIVE", 13, "DejaVu Sans Mono", 700, false, true},
        {"HelveticaNeue-CondensedBold", 11, "DejaVu Sans", 700, false, true},
        {"New X Digital tfb", 10, "DejaVu Sans Mono", 400, false, true},
    };
    for (const auto& c : cases) {
        const ui::Font f = ui::Font::fontWithName(c.name, c.size);
        // The requested name is kept even when another family draws the text.
        EXPECT_EQ(f.fontName(), c.name);
        EXPECT_EQ(f.familyName(), c.family) << c.name;
        EXPECT_DOUBLE_EQ(f.pointSize(), c.size) << c.name;
        EXPECT_EQ(f.weight(), c.weight) << c.name;
        EXPECT_EQ(f.isItalic(), c.italic) << c.name;
        EXPECT_EQ(f.isFallback(), c.fallback) << c.name;
    }
    EXPECT_TRUE(ui::Font::italicSystemFontOfSize(12).isItalic());
}

TEST(Font, TextIsMeasuredAtTheFontsSize)
{
    const auto small = ui::Font::fontWithName("Avenir-Medium", 12).sizeOfString("Resonance");
    const auto large = ui::Font::fontWithName("Avenir-Medium", 24).sizeOfString("Resonance");
    // Stops here on a zero width, which would spoil the ratios below.
    ASSERT_GT(small.width, 0);
    EXPECT_NEAR(large.width / small.width, 2.0, 0.1);
    EXPECT_NEAR(large.height / small.height, 2.0, 0.1);
    // A narrow width wraps the words onto more lines.
    const auto wrapped = ui::Font::systemFontOfSize(12).sizeOfString("Filter Envelope Amount", 40);
    // Both are measured at size 12, so small.height stands for one line; more than twice that
    // means about three lines or more.
    EXPECT_GT(wrapped.height, 2 * small.height);
}
