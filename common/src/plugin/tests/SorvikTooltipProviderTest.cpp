/*
 * Exercises the value store of SorvikTooltipProvider through a small subclass that exposes the
 * stored vector. The tests cover growth on access, captions and tooltips that depend on another
 * parameter, and out-of-range indexes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/SorvikTooltipProvider.h"

namespace {

// Phrases parameter 1 according to the switch stored for parameter 0.
class SwitchingProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    std::string getTooltip(unsigned long index) override {
        if (index != 1)
            return {};
        return getParameter(0) >= 0.5f ? "synced" : "free";
    }
    const std::vector<float>& stored() const { return values; }
};

TEST(SorvikTooltipProviderTest, ValuesGrowWithZerosOnDemand) {
    SwitchingProvider provider;
    // Even a read grows the store: index 10 needs 11 values, all zero.
    EXPECT_FLOAT_EQ(provider.getParameter(10), 0.0f);
    EXPECT_EQ(provider.stored(), std::vector<float>(11, 0.0f));

    SwitchingProvider other;
    other.setParameter(3, 0.75f);
    EXPECT_EQ(other.stored(), (std::vector<float>{0, 0, 0, 0.75f}));
    // Writing below the current size changes one value and leaves the length at 4.
    other.setParameter(1, 0.5f);
    EXPECT_EQ(other.stored().size(), 4u);
    EXPECT_FLOAT_EQ(other.getParameter(1), 0.5f);
}

TEST(SorvikTooltipProviderTest, BaseCaptionIsEmptyAndProvidersReadOtherValues) {
    SwitchingProvider provider;
    EXPECT_EQ(provider.getCaption(0), "");
    EXPECT_EQ(provider.getCaption(500), "");
    EXPECT_EQ(provider.getTooltip(1), "free");
    provider.setParameter(0, 1.0f);
    EXPECT_EQ(provider.getTooltip(1), "synced");
    EXPECT_EQ(provider.getTooltip(2), "");
}

TEST(SorvikTooltipProviderTest, AbsurdIndexesAreIgnoredInsteadOfAllocated) {
    SwitchingProvider provider;
    // The largest unsigned long: adding one to get a size would wrap to 0. Both write and read
    // must leave the store empty.
    provider.setParameter(~0ul, 0.5f);
    EXPECT_FLOAT_EQ(provider.getParameter(~0ul), 0.0f);
    EXPECT_TRUE(provider.stored().empty());
}

} // namespace
