// The Fornel editor as it stands, on the built extension's resources: the program section
// shows the program and steps through the bank; the tooltips give the parameters' texts.

#include <gtest/gtest.h>

#include "FornelTooltipProvider.h"

namespace {

TEST(FornelTooltips, TextsFollowTheControls) {
    FornelTooltipProvider tips;
    const struct {
        unsigned long index;
        float value;
        const char* text;
    } cases[] = {{1, 1.0f, "127"},  {4, 0.0f, "-2"},     {4, 2.0f / 3.0f, "0"}, {5, 1.0f, "+12"},
                 {6, 0.75f, "+0.50"}, {8, 0.6f, "On"},   {13, 1.0f, "12"},     {14, 0.0f, "-12.00"},
                 {16, 0.0f, "-99"}, {37, 0.5f, "Square"}, {46, 0.7f, "Mono"},   {27, 1.0f, "99"}};
    for (const auto& c : cases) {
        tips.setParameter(c.index, c.value);
        EXPECT_EQ(tips.getTooltip(c.index), c.text) << c.index;
    }
    // The delay time reads as a note value while its tempo sync is on.
    tips.setParameter(9, 0.0f);
    tips.setParameter(8, 0.0f);
    EXPECT_EQ(tips.getTooltip(9), "0");
    tips.setParameter(8, 1.0f);
    EXPECT_EQ(tips.getTooltip(9), "32T");
    tips.setParameter(39, 1.0f);
    tips.setParameter(40, 1.0f);
    EXPECT_EQ(tips.getTooltip(40), "1");
}

} // namespace
