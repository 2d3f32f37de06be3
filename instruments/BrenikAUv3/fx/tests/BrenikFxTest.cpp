/*
 * Tests the effect rack as a whole: two effect slots, the mixes that feed channels 2 and 3 into
 * the main outputs, the parallel or series routing and the master level. BrenikFxTestRack renders
 * blocks of constant input, so settled outputs can be compared with plain sums of gains. Gains are
 * smoothed and type changes wait for a fade, so tests run blocks between setting something and
 * checking it. Reads of parameters show a new setting at once, while the audio side may still be
 * on the old one.
 */
#include "BrenikFxTestRack.h"
#include "fx/BrenikFxREVDsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// 511/512, the top of the mix gains; a mix pair's two gains add up to this, not to 1.
constexpr float kMax = 0.998046875f;

// Channels get 0.1, 0.2, 0.3 and 0.4, so a settled output value reveals which inputs reached it
// and at what gain.
float constantInput(int channel, long) {
    return 0.1f * float(channel + 1);
}

void selectType(BrenikFx& fx, int slot, int type) {
    fx.setParameter(slot, BrenikFxTestRack::Master(slot, type));
}

// Renders blocks until slot's current algorithm is the instance of `type`, at most `limit`.
int blocksUntilType(BrenikFxTestRack& rack, int slot, BrenikFxDsp* from, int limit) {
    // The test is by address: the wait ends when the slot no longer holds `from`, and the caller
    // checks which type has replaced it. The count starts at 1, and -1 means the limit ran out.
    for (int b = 1; b <= limit; ++b) {
        rack.Run(1, constantInput);
        if (rack.fx->CurrentFx(slot) != from)
            return b;
    }
    return -1;
}

} // namespace

TEST(BrenikFxTest, NewRackSettlesToParallelPassThroughWithMix3LeftAndMix4Right) {
    BrenikFxTestRack rack;
    float first[4] = {};
    float last[4] = {};
    rack.Run(400, constantInput, [&](long frame, const float* o) {
        if (frame == 0)
            std::memcpy(first, o, sizeof first);
        std::memcpy(last, o, sizeof last);
    });
    EXPECT_EQ(rack.fx->Routing(), 0);
    // Every gain ramps up from 0: the first sample is a small fraction of the settled one.
    EXPECT_LT(std::fabs(first[0]), 0.01f);
    // One smoothing step from 0 covers 0.005 of the way, so an input of 0.3 starts at 0.0015.
    EXPECT_NEAR(first[2], 0.3f * 0.005f, 1e-6f);
    // Mix3 sends channel 2 to the left and Mix4 sends channel 3 to the right: 0.1 + 0.2994 =
    // 0.3994 and 0.2 + 0.3992 = 0.5992. Outputs 2 and 3 carry their inputs unmixed.
    EXPECT_NEAR(last[0], 0.1f + kMax * 0.3f, 5e-5f);
    EXPECT_NEAR(last[1], 0.2f + kMax * 0.4f, 5e-5f);
    EXPECT_NEAR(last[2], 0.3f, 5e-5f);
    EXPECT_NEAR(last[3], 0.4f, 5e-5f);
    EXPECT_EQ(rack.fx->GetMasterLevel(), 1.0f);
    EXPECT_EQ(rack.fx->GetOutputGain(), 1.0f);
    char text[64];
    rack.fx->getParameterDisplay(4, text);
    EXPECT_STREQ(text, "LEFT");
    rack.fx->getParameterDisplay(8, text);
    EXPECT_STREQ(text, "RIGHT");
}

TEST(BrenikFxTest, Slot1TypeChangeFadesItsInputsDriesOutThenStartsTheNewTypeWithDefaults) {
    BrenikFxTestRack rack;
    selectType(*rack.fx, 1, 1);
    rack.Run(400, constantInput);
    BrenikFxDsp* reverb = rack.fx->CurrentFx(1);
    ASSERT_NE(dynamic_cast<BrenikFx001Dsp*>(reverb), nullptr);
    // The old effect must be clearly audible here, otherwise there would be no fade to observe
    // before the swap.
    ASSERT_GT(reverb->EffectLevel(), 0.15f); // Dry/Wet 30 of the type's defaults
    BrenikFxDsp* slot0 = rack.fx->CurrentFx(0);

    selectType(*rack.fx, 1, 2);
    EXPECT_TRUE(reverb->IsDryOutPending());
    EXPECT_EQ(rack.fx->CurrentFx(1), reverb);
    rack.Run(2, constantInput);
    // Slot 1 is fed by channels 2 and 3, so those two gains fall while slot 0's inputs stay at
    // full gain.
    EXPECT_LT(rack.fx->InputGain(2), 0.99f);
    EXPECT_LT(rack.fx->InputGain(3), 0.99f);
    EXPECT_NEAR(rack.fx->InputGain(0), 1.0f, 5e-5f);
    EXPECT_NEAR(rack.fx->InputGain(1), 1.0f, 5e-5f);

    const int blocks = blocksUntilType(rack, 1, reverb, 100);
    ASSERT_GT(blocks, 0);
    // The old instance is read after it has left the slot, so the rack has to keep it alive. Its
    // level shows that the swap waited for the effect to fade to 0.01 or less.
    EXPECT_LE(reverb->EffectLevel(), 0.01f);
    EXPECT_NE(dynamic_cast<BrenikFx002Dsp*>(rack.fx->CurrentFx(1)), nullptr);
    EXPECT_EQ(rack.fx->CurrentFx(0), slot0);
    for (int p : {3, 20, 21, 22, 23, 24, 25})
        EXPECT_EQ(rack.fx->GetParameter(1, p), rack.fx->GetFxDefaultParameter(2, p)) << p;
    // Type 1's default pre-delay is 55, so 65 proves that the new type's defaults replaced the old
    // values.
    EXPECT_EQ(rack.fx->GetParameter(1, 20), 65);
}

TEST(BrenikFxTest, ParametersSetWhileDryingOutApplyWhenTheNewTypeStarts) {
    BrenikFxTestRack rack;
    selectType(*rack.fx, 0, 1);
    rack.Run(400, constantInput);
    BrenikFxDsp* old = rack.fx->CurrentFx(0);
    const float oldPreDelay = old->GetParameter(20);
    selectType(*rack.fx, 0, 3);
    // The rack stores both values for the coming type and reports them at once, while the fading
    // effect keeps its own pre-delay. They must also survive the start of the new type, which
    // would otherwise load its defaults.
    rack.fx->SetParameter(0, 20, 100, 0);
    rack.fx->SetParameter(0, 3, 70, 0);
    EXPECT_EQ(old->GetParameter(20), oldPreDelay);
    EXPECT_EQ(rack.fx->GetParameter(0, 20), 100);
    ASSERT_GT(blocksUntilType(rack, 0, old, 100), 0);
    EXPECT_EQ(rack.fx->GetParameter(0, 20), 100);
    EXPECT_EQ(rack.fx->GetParameter(0, 3), 70);
}

TEST(BrenikFxTest, VocoderDelayTypesInSlot1AreNoEffect) {
    BrenikFxTestRack rack;
    for (int type : {54, 55}) {
        selectType(*rack.fx, 1, type);
        rack.Run(4, constantInput);
        // The slot still reports and displays the selected type; just the algorithm behind it is
        // the pass-through one.
        EXPECT_EQ(rack.fx->FxType(1), type);
        EXPECT_NE(dynamic_cast<BrenikFx000Dsp*>(rack.fx->CurrentFx(1)), nullptr);
        char text[64];
        rack.fx->getParameterDisplay(1, text);
        EXPECT_STREQ(text, BrenikFx::sm_aFxName[type]);
    }
}

TEST(BrenikFxTest, MasterLevelEventIsDroppedBeyondTheBlockAndAppliedAtItsOffsetInside) {
    {
        BrenikFxTestRack rack(64);
        rack.Run(200, constantInput);
        const float before = rack.fx->MasterTargetTerm();
        // Offset 100 lies outside a 64-frame block, so the audio side misses the event, yet the
        // getter returns the new level.
        rack.fx->SetMasterLevel(0.5f, 100);
        rack.Run(1, constantInput);
        EXPECT_EQ(rack.fx->MasterTargetTerm(), before);
        EXPECT_EQ(rack.fx->GetMasterLevel(), 0.5f);
    }
    {
        BrenikFxTestRack rack(128);
        rack.Run(100, constantInput);
        rack.fx->SetMasterLevel(0.5f, 100);
        std::vector<float> out0;
        rack.Run(1, constantInput, [&](long, const float* o) { out0.push_back(o[0]); });
        // Enough blocks have run for the gain to stand still, so sample 99 equals sample 0 exactly
        // and the fall starts at sample 100.
        EXPECT_EQ(out0[99], out0[0]);
        EXPECT_LT(out0[100], out0[99]);
        // The level is squared into a gain: 0.5 becomes 0.25, and the stored target is 0.005 x
        // 0.25 + 0.01 = 0.01125.
        EXPECT_NEAR(rack.fx->MasterTargetTerm(), (1.0f - 0.995f) * 0.25f + 0.01f, 1e-7f);
    }
}

TEST(BrenikFxTest, MixLevelsDisplayAndSilence) {
    BrenikFxTestRack rack;
    char text[64];
    const struct {
        int step;
        const char* parallel;
        const char* series;
    } cases[] = {
        {0, "OFF", "OFF"}, {1, "LEFT", "DRY"}, {6, "5/5", "5/5"}, {2, "9/1", "9/1"}, {11, "RIGHT", "WET"}};
    // Step 0 is off, and steps 1 to 11 go from one end to the other in tenths. Routing changes
    // just the names of the two ends, LEFT and RIGHT in parallel against DRY and WET in series.
    for (const auto& c : cases) {
        rack.fx->setParameter(4, BrenikFxTestRack::Master(4, c.step));
        rack.fx->getParameterDisplay(4, text);
        EXPECT_STREQ(text, c.parallel) << c.step;
    }
    rack.fx->setParameter(4, BrenikFxTestRack::Master(4, 0));
    float last[4] = {};
    rack.Run(400, constantInput, [&](long, const float* o) { std::memcpy(last, o, sizeof last); });
    EXPECT_NEAR(last[0], 0.1f, 5e-5f); // channel 2 no longer reaches the left output
    EXPECT_NEAR(last[1], 0.2f + kMax * 0.4f, 5e-5f);

    rack.fx->setParameter(2, BrenikFxTestRack::Master(2, 1));
    for (const auto& c : cases) {
        rack.fx->setParameter(4, BrenikFxTestRack::Master(4, c.step));
        rack.fx->getParameterDisplay(4, text);
        EXPECT_STREQ(text, c.series) << c.step;
    }
}

TEST(BrenikFxTest, MixDModAmountFactorScalesTheSourceValue) {
    // Mix3 at level 1 in parallel: k1 = factor x 127/128 x source value.
    for (const auto& [amount, factor] :
         {std::pair{9, 0.625f}, std::pair{8, 0.5f}, std::pair{15, 1.0f}, std::pair{-15, -1.0f}}) {
        BrenikFxTestRack rack;
        rack.fx->SetParameter(2, 5, 1, 0); // WHEEL
        rack.fx->SetParameter(2, 6, amount, 0);
        rack.fx->SetDModValue(1, 1.0f, 0);
        rack.Run(400, constantInput);
        // A negative factor would push the gain below 0, so it is held there and the other gain
        // takes the full 511/512. For amount 9 the pair is 0.6201 and 0.3779.
        const float x = std::max(factor * 0.9921875f, 0.0f);
        EXPECT_NEAR(rack.fx->MixGain(1), x, 5e-5f) << amount;
        EXPECT_NEAR(rack.fx->MixGain(0), kMax - x, 5e-5f) << amount;
    }
}

TEST(BrenikFxTest, SeriesRoutingSendsChannels2And3ThroughFx2AndAroundIt) {
    BrenikFxTestRack rack;
    rack.fx->setParameter(2, BrenikFxTestRack::Master(2, 1));
    // The routing is checked after these blocks, not straight after the parameter is set.
    rack.Run(100, constantInput);
    EXPECT_EQ(rack.fx->Routing(), 1);
    char text[64];
    rack.fx->getParameterDisplay(2, text);
    EXPECT_STREQ(text, "SERIES");
    rack.fx->setParameter(4, BrenikFxTestRack::Master(4, 6)); // Mix3 5/5
    float last[4] = {};
    rack.Run(400, constantInput, [&](long, const float* o) { std::memcpy(last, o, sizeof last); });
    // Through both "No Effect" slots: in0 + k1 in2 + k0 in2 with k0 + k1 = 511/512; in1 + in3 (WET).
    EXPECT_NEAR(last[0], 0.1f + kMax * 0.3f, 5e-5f);
    EXPECT_NEAR(last[1], 0.2f + kMax * 0.4f, 5e-5f);
    EXPECT_NEAR(last[2], 0.3f, 5e-5f);
    EXPECT_NEAR(last[3], 0.4f, 5e-5f);
}

TEST(BrenikFxTest, FlatParametersAndTexts) {
    BrenikFxTestRack rack;
    char text[64] = "untouched";
    // An index past the end leaves the caller's text as it was, and a negative index reads as 0.
    rack.fx->getParameterName(80, text);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(rack.fx->getParameter(-1), 0.0f);
    rack.fx->getParameterName(12, text);
    EXPECT_STREQ(text, "Footswitch Status");
    rack.fx->getParameterDisplay(3, text);
    EXPECT_STREQ(text, "replacing");
    rack.fx->SetParameter(2, 7, 100, 0);
    rack.fx->getParameterDisplay(7, text);
    EXPECT_STREQ(text, "    100");
    selectType(*rack.fx, 0, 1);
    rack.Run(2, constantInput);
    // Slot 0's parameters start at flat index 16, so its parameter 20 is number 36.
    rack.fx->getParameterName(16 + 20, text);
    EXPECT_STREQ(text, "Pre Delay");
    rack.fx->getParameterLabel(16 + 20, text);
    EXPECT_STREQ(text, "mS");
    rack.fx->getParameterDisplay(16 + 20, text);
    EXPECT_STREQ(text, "     55");
    rack.fx->setParameter(16 + 3, 1.0f);
    EXPECT_EQ(rack.fx->GetParameter(0, 3), 100);
    EXPECT_EQ(rack.fx->GetFxDefaultParameter(4, 3), 45);
    EXPECT_EQ(rack.fx->GetFxDefaultParameter(56, 3), 0);
}

TEST(BrenikFxTest, ResetAppliesPendingEventsAndZeroesTheGains) {
    BrenikFxTestRack rack;
    rack.Run(100, constantInput);
    rack.fx->SetMasterLevel(0.5f, 10);
    // No block is rendered after the event, so Reset itself has to apply it. The target moves to
    // 0.01125 while the current gains drop to 0, and the next block would ramp up from silence.
    rack.fx->Reset();
    EXPECT_NEAR(rack.fx->MasterTargetTerm(), 0.005f * 0.25f + 0.01f, 1e-7f);
    EXPECT_EQ(rack.fx->MasterGain(), 0.0f);
    EXPECT_EQ(rack.fx->InputGain(0), 0.0f);
    EXPECT_EQ(rack.fx->MixGain(0), 0.0f);
}

TEST(BrenikFxTest, VocoderDelayInFx1LeavesChannels2And3OnlyTheAroundPathInSeries) {
    // Type 1 serves as the comparison: the same routing and mix steps must leave its through-path
    // gains open.
    for (int type : {1, 54, 55}) {
        SCOPED_TRACE(type);
        BrenikFxTestRack rack;
        rack.fx->setParameter(2, BrenikFxTestRack::Master(2, 1));
        rack.Run(100, constantInput);
        selectType(*rack.fx, 0, type);
        // These blocks let the type change finish before the mix is moved and its gains are
        // measured.
        rack.Run(100, constantInput);
        rack.fx->setParameter(4, BrenikFxTestRack::Master(4, 6)); // x = 0.5
        rack.Run(400, constantInput);
        const bool vocoder = type >= 54;
        EXPECT_NEAR(rack.fx->MixGain(0), kMax - 0.5f, 1e-4f);
        // With a vocoder type the through gain is forced to 0 and the around gain stays at 0.498;
        // it does not take over the lost half.
        EXPECT_NEAR(rack.fx->MixGain(1), vocoder ? 0.0f : 0.5f, 1e-4f);
        // Mix4 at 11 ("WET"): nothing around, and with a vocoder in FX1 nothing through FX2.
        EXPECT_NEAR(rack.fx->MixGain(2), 0.0f, 1e-4f);
        EXPECT_NEAR(rack.fx->MixGain(3), vocoder ? 0.0f : kMax, 1e-4f);
    }
}
