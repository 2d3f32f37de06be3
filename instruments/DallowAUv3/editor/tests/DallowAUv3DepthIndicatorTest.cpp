/*
 * Checks how the depth indicator turns a value into a number of lit LEDs, when it rewrites them,
 * and where it stacks them for a given image size.
 */
#include "DallowAUv3DepthIndicator.h"

#include <gtest/gtest.h>

namespace {

int lit(const DallowAUv3DepthIndicator& indicator)
{
    int count = 0;
    for (const auto& led : indicator.leds())
        count += led->isHighlighted();
    return count;
}

TEST(DallowDepthIndicator, LightsLedsFromTheBottom)
{
    DallowAUv3DepthIndicator indicator({0, 0, 18, 160});
    ASSERT_EQ(indicator.leds().size(), 10u);
    const struct {
        float value;
        // The count is ten times the value, truncated: 0.55 gives 5, and 0.999 still gives 9.
        int leds;
    } cases[] = {{0.0f, 0}, {0.1f, 1}, {0.55f, 5}, {0.999f, 9}, {1.0f, 10}};
    for (const auto& c : cases) {
        indicator.setValue(c.value);
        EXPECT_EQ(indicator.integerValue(), c.leds) << c.value;
        EXPECT_EQ(lit(indicator), c.leds) << c.value;
        EXPECT_EQ(indicator.leds().front()->isHighlighted(), c.leds > 0);
    }
    // A value with the same count leaves the LEDs alone.
    indicator.setValue(0.999f);
    // LED 3 is switched off directly; 0.95 also counts 9, so it would light again only if setValue
    // rewrote the LEDs.
    indicator.leds()[3]->setHighlighted(false);
    indicator.setValue(0.95f);
    EXPECT_FALSE(indicator.leds()[3]->isHighlighted());
}

TEST(DallowDepthIndicator, StacksLedsOneStepApartFromTheBottom)
{
    DallowAUv3DepthIndicator indicator({0, 0, 18, 160});
    indicator.layoutSubviews();
    // Step 16, offset truncate((18 - 16) / 2) = 1.
    EXPECT_EQ(indicator.leds()[0]->frame(), (cg::Rect{0, 160 - 17, 18, 18}));
    // Nine steps above LED 0: 143 - 9 * 16 = -1, one point above the top edge.
    EXPECT_EQ(indicator.leds()[9]->frame(), (cg::Rect{0, -1, 18, 18}));
    // The step stays 16 and the offset becomes (12 - 16) / 2 = -2, which moves LED 0 to 146.
    indicator.setImageSize({12, 12});
    EXPECT_EQ(indicator.leds()[0]->frame(), (cg::Rect{0, 160 - 16 + 2, 12, 12}));
}

} // namespace
