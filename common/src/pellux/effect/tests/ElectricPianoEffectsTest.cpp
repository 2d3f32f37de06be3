/*
 * Exercises the electric piano phasers, chorus, panel and cabinet on their own, then the composite
 * that passes its parameters on to a panel and a cabinet. SetParameter takes an edit value from 0
 * to 127, and many checks read what it returns, which can be a table index or a step number
 * instead of that value. Audio runs in place through Process, so a test that compares with the
 * input builds a second copy of the signal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "EffectTestSupport.h"
#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/BastelFxEPChorus.h"
#include "pellux/effect/BastelFxEPEffect.h"
#include "pellux/effect/BastelFxEPOrangePhaser.h"
#include "pellux/effect/BastelFxEPSmallPhaser.h"

using namespace velmar::pellux::effect;
using velmar::pellux::effect::EPCabinetImpl::BastelFxEPCabinet;
using namespace effect_test;

TEST(ElectricPianoPhasers, SpeedSpreadsTheEditRangeOverTheSpeedTable) {
    BastelFxEPSmallPhaser small;
    BastelFxEPOrangePhaser orange;
    // The edit range is stretched over table indices 0 to 205: 127 gives 205, and 64 gives 64 x
    // 205 / 127 = 103.3, stored as 103.
    EXPECT_EQ(small.SetParameter(2, 127), 205);
    EXPECT_EQ(small.increment(), 973915);
    // The increment is the part of a 32-bit phase cycle covered in one frame, so increment x 44100
    // / 2^32 is the rate in Hz: 973915 gives 10 Hz, and 9739 at index 0 gives 0.1 Hz.
    EXPECT_NEAR(double(small.increment()) * 44100.0 / 4294967296.0, 10.0, 1e-4);
    EXPECT_EQ(orange.SetParameter(2, 64), 103);
    EXPECT_NEAR(double(orange.increment()) * 44100.0 / 4294967296.0, 2.40, 1e-4);
    EXPECT_EQ(dsp::EPSpeedIncrement(0), 9739);
    EXPECT_EQ(small.SetParameter(7, 55), 55);
}

TEST(ElectricPianoPhasers, OrangeResonanceZeroRemovesTheFeedback) {
    BastelFxEPOrangePhaser fx;
    fx.SetParameter(3, 0);
    EXPECT_EQ(fx.feedbackTarget(), 0.0f);
    fx.SetParameter(3, 127);
    EXPECT_NEAR(fx.feedbackTarget(), 0.698, 0.01);
}

TEST(ElectricPianoPhasers, ASequenceStartRestartsTheSweepAtTheTrianglesZero) {
    for (int which = 0; which < 2; ++which) {
        std::unique_ptr<BastelEffect> a, b;
        if (which == 0) a = std::make_unique<BastelFxEPSmallPhaser>(), b = std::make_unique<BastelFxEPSmallPhaser>();
        else a = std::make_unique<BastelFxEPOrangePhaser>(), b = std::make_unique<BastelFxEPOrangePhaser>();
        Stereo warm = Sine(5000, 300.0);
        a->Process(warm.io(), 5000);
        // The start message sits at frame 7, so from there the used effect must match a new one
        // fed with the same sine from its frame 7 on; 7 + 293 = 300 covers the rest of the block.
        // Equality is exact, so any state left from the 5000 warm-up frames would fail the test.
        std::vector<velmar::pelk::MidiMessage> ev = {SequenceStart(7)};
        a->SetEvents(ev);
        Stereo sa = Sine(300, 300.0), sb = Sine(293, 300.0, 0.5f, 7);
        a->Process(sa.io(), 300);
        b->Process(sb.io(), 293);
        for (size_t i = 0; i < 293; ++i) ASSERT_EQ(sa.left[i + 7], sb.left[i]) << which << " " << i;
    }
}

TEST(ElectricPianoChorus, DepthZeroIsAFixedDoublingAndTheDryShareIs1Point488) {
    SharedDelayMemory memory;
    BastelFxEPChorus fx(memory);
    fx.SetParameter(3, 0);
    memory.Allocate();
    fx.Reset();
    EXPECT_NEAR(fx.dryGain(), 1.488f, 1e-3f);
    Stereo s = Sine(3000, 440.0);
    fx.Process(s.io(), 3000);
    // With no depth the sweep stands still, and the two delays keep a ratio of 1.1: 242 x 1.1 =
    // 266.2 frames.
    EXPECT_FLOAT_EQ(fx.delay(0), 242.0f);
    EXPECT_FLOAT_EQ(fx.delay(1), 266.2f);

    // Before the wet path fills, the output is the dry share alone.
    BastelFxEPChorus fresh(memory);
    fresh.Reset();
    Stereo d(200, 0.5f, 0.5f);
    fresh.Process(d.io(), 200);
    EXPECT_NEAR(d.left[100], 0.5f * 1.488f, 1e-3f);
}

TEST(ElectricPianoPanel, CentredShelvesAreIdentitiesAndTremTypeHasThreeSteps) {
    BastelFxEPPanel panel;
    // A first-order shelf with b0 = 1 and b1 = a1 has the same numerator and denominator, so it
    // passes the signal unchanged.
    EXPECT_NEAR(panel.target(BastelFxEPPanel::kLowB0), 1.0f, 1e-6f);
    EXPECT_NEAR(panel.target(BastelFxEPPanel::kLowB1), panel.target(BastelFxEPPanel::kLowA1), 1e-6f);
    EXPECT_NEAR(panel.target(BastelFxEPPanel::kHighB0), 1.0f, 1e-6f);
    EXPECT_NEAR(panel.target(BastelFxEPPanel::kHighB1), panel.target(BastelFxEPPanel::kHighA1), 1e-6f);
    for (auto [value, type] : {std::pair{31, 0}, {32, 1}, {95, 1}, {96, 2}, {127, 2}}) {
        EXPECT_EQ(panel.SetParameter(5, value), type) << value;
    }
    EXPECT_EQ(panel.SetParameter(2, 63), 0);
    EXPECT_EQ(panel.SetParameter(2, 64), 1);
    EXPECT_EQ(panel.parameter(1), 100) << "no id reaches the preamp";
}

TEST(ElectricPianoPanel, SineTremoloAtDepthZeroIsUnityGain) {
    BastelFxEPPanel panel;
    // The input is a constant, which a low-cut would pull towards zero, so the cut has to be off
    // for the output to stay at 0.5.
    panel.SetParameter(2, 127); // no low-cut
    panel.SetParameter(5, 64);  // sine
    panel.SetParameter(6, 0);
    panel.Reset();
    Stereo s(5000, 0.5f, 0.5f);
    panel.Process(s.io(), 5000);
    for (size_t i = 0; i < 5000; ++i) ASSERT_NEAR(s.left[i], 0.5f, 1e-4f) << i;
}

TEST(ElectricPianoPanel, OpticalTremoloMovesTheChannelsInOpposition) {
    BastelFxEPPanel panel;
    panel.SetParameter(2, 127);
    panel.SetParameter(5, 127);
    panel.SetParameter(6, 127);
    panel.SetParameter(7, 127);
    panel.Reset();
    Stereo s(44100, 0.5f, 0.5f);
    panel.Process(s.io(), 44100);
    double correlation = 0.0;
    // The first half second is skipped as settling time. The means are taken off because a product
    // of two positive levels is positive even when one channel rises as the other falls.
    const double ml = std::accumulate(s.left.begin() + 22050, s.left.end(), 0.0) / 22050.0;
    const double mr = std::accumulate(s.right.begin() + 22050, s.right.end(), 0.0) / 22050.0;
    for (size_t i = 22050; i < 44100; ++i) correlation += (s.left[i] - ml) * (s.right[i] - mr);
    EXPECT_LT(correlation, 0.0);
}

TEST(ElectricPianoCabinet, DryWetZeroPassesAndTheSpeakerResponsesHaveTheirCharacter) {
    BastelFxEPCabinet cabinet;
    cabinet.SetParameter(4, 0);
    cabinet.Reset();
    Stereo s = Sine(2000, 300.0), in = Sine(2000, 300.0);
    cabinet.Process(s.io(), 2000);
    EXPECT_EQ(s.left, in.left);

    // Describes a speaker response by the index of its largest tap, that tap's signed value and
    // the sum of the taps, which is the gain at 0 Hz. Types 0 and 1 have negative sums, so they
    // invert the polarity there.
    struct Shape {
        int peak;
        float value, sum;
    };
    const Shape shapes[3] = {{27, -0.2534f, -0.564f}, {25, -0.3680f, -0.570f}, {16, 0.2316f, 0.443f}};
    for (int type = 0; type < 3; ++type) {
        const auto& r = BastelFxEPCabinet::SpeakerResponse(type);
        size_t peak = 0;
        for (size_t k = 0; k < r.size(); ++k)
            if (std::abs(r[k]) > std::abs(r[peak])) peak = k;
        EXPECT_EQ(int(peak), shapes[type].peak) << type;
        EXPECT_NEAR(r[peak], shapes[type].value, 5e-4f) << type;
        EXPECT_NEAR(std::accumulate(r.begin(), r.end(), 0.0f), shapes[type].sum, 2e-3f) << type;
        EXPECT_NEAR(std::abs(r.front()), 0.001f, 6e-4f) << type;
        EXPECT_NEAR(std::abs(r.back()), 0.001f, 6e-4f) << type;
    }
}

TEST(ElectricPianoCabinet, DriveBelow32LeavesThePostGainAtOne) {
    BastelFxEPCabinet cabinet;
    // At 31 the shape already follows the drive, 31 / 127 = 0.244, while the post gain is still
    // exactly 1.
    cabinet.SetParameter(3, 31);
    EXPECT_EQ(cabinet.postGainTarget(), 1.0f);
    EXPECT_FLOAT_EQ(cabinet.shapeTarget(), 31.0f / 127.0f);
    cabinet.SetParameter(3, 127);
    EXPECT_LT(cabinet.postGainTarget(), 1.0f);
    EXPECT_NEAR(20.0f * std::log10(cabinet.preGainTarget()), 15.0f, 1e-3f);
    for (auto [value, type] : {std::pair{31, 0}, {32, 1}, {96, 2}}) EXPECT_EQ(cabinet.SetParameter(2, value), type);
}

TEST(ElectricPianoEffect, RoutesItsParametersToThePanelAndTheCabinet) {
    BastelFxEPEffect ep;
    // One edit value picks the type in both children. The panel switch turns on at 64, so it
    // cannot have been given the edit value itself: 95 would already have switched it on.
    ep.SetParameter(2, 95);
    EXPECT_EQ(ep.panel().parameter(0), 0);
    EXPECT_EQ(ep.cabinet().parameter(0), 1);
    ep.SetParameter(2, 96);
    EXPECT_EQ(ep.panel().parameter(0), 1) << "the panel received 127";
    EXPECT_EQ(ep.cabinet().parameter(0), 2);
    // TremSpeed and TremDepth cross over to the panel's ids 7 and 6.
    ep.SetParameter(6, 20);
    ep.SetParameter(7, 90);
    EXPECT_EQ(ep.panel().parameter(5), 20);
    EXPECT_EQ(ep.panel().parameter(6), 90);
    EXPECT_EQ(ep.SetParameter(9, 40), 40);
    EXPECT_EQ(ep.cabinet().parameter(1), 40);
    EXPECT_EQ(ep.SetParameter(8, 0), 0);
    EXPECT_EQ(ep.cabinet().parameter(2), 0);
    EXPECT_EQ(ep.SetParameter(12, 3), 3);
}
