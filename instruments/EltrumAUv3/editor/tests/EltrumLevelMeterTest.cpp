// The lane level meter's scale and ballistics: which levels light how many blocks, how a
// peak falls on silent ticks of the 18 Hz timer, and how the mask over the unlit part moves.
#include <gtest/gtest.h>

#include <cmath>

#include "SVEltrumVerticalLevelMeter.h"

namespace {

// One tick of the editor's meter timer; at 120 dB per second the peak falls 6.67 dB in it.
constexpr double kTick = 1.0 / 18.0;

// The inverse of calcLevel, so that cases can be written in dB.
float gainOf(float db) { return std::pow(10.0f, db / 20.0f); }

// At a height of 134 the margins leave 130 points, which gives each of the ten blocks 13.
class LevelMeter : public ::testing::Test {
protected:
    SVEltrumVerticalLevelMeter meter{{0, 0, 10, 134}};
    SVEltrumVerticalLevelMeterIndicatorView& indicator() { return *meter.meter(); }
};

TEST_F(LevelMeter, BlocksLightFromTheBottomOfTheScale) {
    struct Case {
        float db;
        int blocks;
    };
    // The pairs around -6 dB and -60 dB pin the strict comparison: a level exactly on a block's
    // lower edge does not light that block.
    const Case cases[] = {{0.0f, 10}, {6.0f, 10}, {-5.99f, 10}, {-6.0f, 9}, {-50.0f, 2},
                          {-57.0f, 1}, {-60.0f, 0}, {-75.0f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(indicator().countBlock(c.db), c.blocks) << c.db << " dB";
    EXPECT_EQ(indicator().countBlock(-INFINITY), 0);
}

TEST_F(LevelMeter, FullScaleAndAboveLightEveryBlock) {
    for (const float gain : {1.0f, 2.0f, 4.0f}) {
        // Without the reset a gain equal to the held peak would count as a fall, not a rise.
        meter.reset();
        meter.setGain(gain, 0);
        EXPECT_EQ(indicator().level(), 0.0f) << gain;
        EXPECT_EQ(indicator().litBlocks(), 10) << gain;
        // The mask keeps only the margin above the top block.
        EXPECT_EQ(indicator().dummyView()->frame(), (cg::Rect{0, 0, 10, 2})) << gain;
    }
    meter.reset();
    EXPECT_FALSE(indicator().dummyView()->isHidden());
    EXPECT_EQ(indicator().dummyView()->frame(), indicator().bounds());
}

TEST_F(LevelMeter, SilentTicksLowerThePeakUntilDarkAfterHalfASecond) {
    meter.setGain(1.0f, 0);
    meter.setGain(0.0f, kTick);
    EXPECT_NEAR(indicator().level(), -6.67f, 0.01f);
    // Eight ticks reach -53.3 dB, which still lights two blocks; the ninth arrives at -60 dB, half
    // a second after the peak.
    for (int tick = 2; tick <= 8; ++tick)
        meter.setGain(0.0f, kTick);
    EXPECT_GT(indicator().litBlocks(), 0);
    meter.setGain(0.0f, kTick);
    EXPECT_EQ(indicator().litBlocks(), 0);
    EXPECT_EQ(indicator().level(), SVEltrumVerticalLevelMeterIndicatorView::kMinimum);
}

TEST_F(LevelMeter, APeakAboveFullScaleIsHeldUnclamped) {
    // Gain 2 is +6.02 dB, so one tick of 6.67 dB leaves -0.65 dB, still within the top block.
    meter.setGain(2.0f, 0);
    meter.setGain(0.0f, kTick);
    EXPECT_NEAR(indicator().level(), -0.65f, 0.01f);
    EXPECT_EQ(indicator().litBlocks(), 10);
}

TEST_F(LevelMeter, AFallingPeakPassesASlightlyLowerInputThenTakesIt) {
    meter.setGain(1.0f, 0);
    // The peak falls from 0 to -6.67 dB although the input is at -3 dB; the next equal input is
    // then the higher one and lifts it.
    meter.setGain(gainOf(-3.0f), kTick);
    EXPECT_NEAR(indicator().level(), -6.67f, 0.01f);
    meter.setGain(gainOf(-3.0f), kTick);
    EXPECT_NEAR(indicator().level(), -3.0f, 0.01f);
}

TEST_F(LevelMeter, TheMaskCoversTheUnlitBlocksAndFollowsTheSize) {
    meter.setGain(gainOf(-27.0f), 0); // 6 blocks of 13 points in the 130 inside
    EXPECT_EQ(indicator().litBlocks(), 6);
    EXPECT_NEAR(indicator().dummyView()->frame().height(), 132 - 6 * 13.0, 1e-9);
    // The doubled height leaves 264 points inside the margins, 26.4 a block, while the level and
    // its six blocks stay.
    meter.setFrame({0, 0, 10, 268});
    EXPECT_EQ(indicator().bounds().height(), 268);
    EXPECT_EQ(indicator().litBlocks(), 6);
    EXPECT_NEAR(indicator().dummyView()->frame().height(), 266 - 6 * 26.4, 1e-9);
    EXPECT_EQ(indicator().offView()->frame(), indicator().bounds());
}

} // namespace
