/*
 * Pins the fixed-point figures and the audible behaviour of the drive, distortion and decimator
 * effects, then runs a wider set of effects at full scale. Kernels are driven directly through
 * setParameter(0, ...) upwards and process, while slot effects take Edit1 and Edit2 as parameters
 * 2 and 3 and use Process. EffectAdapter gives a kernel the slot interface, which lets the closing
 * range test hold both kinds in one list. Rendering is in place, so DriveStereo holds the input
 * before a run and the output after it.
 */
#include "effects/CadrixFxDecimator.h"
#include "effects/CadrixFxGrainShifter.h"
#include "effects/CadrixFxMemoryManager.h"
#include "effects/CadrixFxTalkingModulator.h"
#include "effects/CadrixFxVellox.h"
#include "effects/EffectAdapter.h"
#include "effects/Q52600Autopan.h"
#include "effects/Q52600Distortion.h"
#include "effects/Q52600Drive.h"
#include "effects/Q52600Phaser.h"
#include "effects/Q52600Tremolo.h"
#include "effects/Ringmod.h"
#include "effects/Vellox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using namespace velmar::sorvik::plugin::cadrix::effects;
using velmar::pelk::SorvikDspEvent;

namespace {

// Two channels filled with one constant level, which tests overwrite when they need a waveform.
// run serves the slot interface and runKernel any kernel with a matching process method.
struct DriveStereo {
    std::vector<short> left, right;
    DriveStereo(size_t frames, short level) : left(frames, level), right(frames, level) {}
    void run(CadrixFx& fx) {
        short* io[2] = {left.data(), right.data()};
        fx.Process(io, static_cast<uint32_t>(left.size()));
    }
    template <class Kernel> void runKernel(Kernel& kernel) {
        short* io[2] = {left.data(), right.data()};
        kernel.process(io, static_cast<unsigned int>(left.size()));
    }
};

} // namespace

TEST(Distortion, CoefficientFigures) {
    Q52600Distortion distortion;
    const auto& c = distortion.liveCoefficients();
    EXPECT_EQ(c.post.b0, 411701568);
    EXPECT_EQ(c.post.x1, -308910432);
    EXPECT_EQ(c.post.x2, 327725504);
    EXPECT_EQ(c.post.y1, 308910432);
    EXPECT_EQ(c.post.y2, -202556144);
    EXPECT_EQ(c.highPassC, 32294);
    EXPECT_EQ(c.highPassA, 31820);
    EXPECT_EQ(c.shift, 6);
    EXPECT_NEAR(Q52600Distortion::rowFrequency(0), 20, 1e-9);
    EXPECT_NEAR(Q52600Distortion::rowFrequency(50), 8000, 1e-6);

    // With 0 as the second argument the filter reduces to a plain gain of 2^29 - 1. ORing the
    // other four gives 0 only if each of them is 0.
    const auto flat = Q52600Distortion::postFilterOf(50, 0, 40);
    EXPECT_EQ(flat.b0, 536870911);
    EXPECT_EQ(flat.x1 | flat.x2 | flat.y1 | flat.y2, 0);

    // The first two entries are swept from 0 to 127 while the other five stay fixed.
    int32_t p[7] = {0, 0, 21, 6, 50, -24, 40};
    auto lowest = Q52600Distortion::computeCoefficients(p);
    // 1489 / 32768 is 0.045, and the shift of 6 multiplies it by 64, giving 2.9. The highest
    // setting reaches about 64 the same way.
    EXPECT_EQ(lowest.preGain, 1489) << "still about 2.9 with the gain shift";
    EXPECT_EQ(lowest.level, 1279);
    p[0] = p[1] = 127;
    auto highest = Q52600Distortion::computeCoefficients(p);
    EXPECT_EQ(highest.preGain, 32767);
    EXPECT_EQ(highest.level, 32767);
}

TEST(Distortion, MonoOutputNearHalfScale) {
    Q52600Distortion distortion;
    distortion.setParameter(0, 127);
    distortion.setParameter(1, 127);
    distortion.setFast(true);
    DriveStereo block(8192, 0);
    // Left and right get different pitches and levels, so equal outputs can only mean that the
    // sides were mixed together.
    for (size_t i = 0; i < block.left.size(); ++i) {
        block.left[i] = static_cast<short>(32767 * std::sin(2 * M_PI * 220 * i / 44100.0));
        block.right[i] = static_cast<short>(20000 * std::sin(2 * M_PI * 330 * i / 44100.0));
    }
    block.runKernel(distortion);
    EXPECT_EQ(block.left, block.right);
    // The first 64 frames are left out so that the start of the filters does not count as a peak.
    const auto [low, high] = std::minmax_element(block.left.begin() + 64, block.left.end());
    EXPECT_GT(*high, 8000);
    EXPECT_LT(*high, 24000) << "peaks near half of full scale";
    EXPECT_LT(*low, -8000);
}

TEST(Drive, KneeFigures) {
    struct Case {
        int drive;
        short input;
        short expected;
    };
    // Level at 127 (unity); the first frame after a reset has no emphasis or feedback.
    const Case cases[] = {
        {127, 32767, 6555},  // a full-scale sample comes out near a fifth
        {0, 15000, 14999},   // below the 0.6 threshold: unchanged
        {0, 32767, 28572},   // the excess above the threshold is bent down
        {0, -32767, -28573},
    };
    for (const auto& c : cases) {
        Q52600Drive drive;
        drive.setParameter(0, c.drive);
        drive.setParameter(1, 127);
        // A single frame is rendered, so the gains have to be at their targets before it; a glide
        // would change the expected figures.
        drive.setFast(true);
        drive.reset();
        DriveStereo block(1, c.input);
        block.runKernel(drive);
        EXPECT_EQ(block.left[0], c.expected) << "drive " << c.drive << " input " << c.input;
    }
    // 19660 is 0.6 of 32767. The argument is the scaled drive and not the edit value: 77 * 32767 /
    // 127 is 19866, where the threshold has come down to 0.
    EXPECT_EQ(Q52600Drive::thresholdOf(0), 19660);
    EXPECT_EQ(Q52600Drive::thresholdOf(19866), 0) << "Edit1 77";
}

TEST(Decimator, StepTableRows) {
    const std::pair<int, int> rows[] = {{127, 65535}, {126, 50000}, {125, 39000}, {124, 30000},
                                        {123, 23000}, {122, 18570}, {63, 6041},   {0, 1486}};
    for (const auto& [index, step] : rows)
        EXPECT_EQ(CadrixFxDecimator::stepAt(index), step) << index;
    // The steps must rise strictly, so that no two neighbouring settings share a hold rate.
    for (int i = 1; i < 128; ++i)
        EXPECT_LT(CadrixFxDecimator::stepAt(i - 1), CadrixFxDecimator::stepAt(i)) << i;
    // The low bits go one at a time: none up to 3, the first at 4, twelve at 111 and thirteen at
    // 112.
    EXPECT_EQ(CadrixFxDecimator::maskOf(0), 0xffff);
    EXPECT_EQ(CadrixFxDecimator::maskOf(3), 0xffff);
    EXPECT_EQ(CadrixFxDecimator::maskOf(4), 0xfffe);
    EXPECT_EQ(CadrixFxDecimator::maskOf(111), 0xf000);
    EXPECT_EQ(CadrixFxDecimator::maskOf(112), 0xe000);
}

TEST(Decimator, HoldRateAndResetEvents) {
    auto ramp = [](size_t frames) {
        DriveStereo s(frames, 0);
        // A sawtooth from -16000 to 15992 in steps of 8. Neighbouring samples always differ, so a
        // new hold shows up as a changed value.
        for (size_t i = 0; i < frames; ++i)
            s.left[i] = s.right[i] = static_cast<short>(static_cast<int>(i % 4000) * 8 - 16000);
        return s;
    };
    auto holdChanges = [](const std::vector<short>& x, size_t from) {
        int changes = 0;
        for (size_t i = from + 1; i < x.size(); ++i)
            changes += x[i] != x[i - 1];
        return changes;
    };
    CadrixFxDecimator every;
    // Parameter 0 works against the table: 0 gives the fastest holds and 127 the slowest.
    every.setParameter(0, 0);
    every.setParameter(1, 127);
    auto in = ramp(4096);
    auto out = in;
    out.runKernel(every);
    for (size_t i = 1; i < out.left.size(); ++i)
        ASSERT_NEAR(out.left[i], in.left[i], 1) << "a new hold every frame, at " << i;

    CadrixFxDecimator slow;
    slow.setParameter(0, 127);
    slow.setParameter(1, 127);
    auto held = ramp(44100);
    held.runKernel(slow);
    // The slowest step is 1486, and 44100 * 1486 / 65536 is 1000 holds in this one second.
    EXPECT_NEAR(holdChanges(held.left, 0), 1000, 30) << "about 1 kHz";

    // A reset event clears the holds but keeps the rate: the wet path goes on.
    SorvikDspEvent reset{nullptr, SorvikDspEvent::kTypeReset, 100};
    slow.processEvents(&reset);
    auto after = ramp(4410);
    after.runKernel(slow);
    // Counting starts at 200, after the reset at frame 100. The remaining 4210 frames at 1 kHz
    // hold about 95 changes.
    EXPECT_NEAR(holdChanges(after.left, 200), 95, 10);

    CadrixFxDecimator crushed;
    crushed.setParameter(0, 0);
    crushed.setParameter(1, 127);
    crushed.setParameter(2, 127);
    auto coarse = ramp(2048);
    coarse.runKernel(crushed);
    // Values one below a multiple of 8192 are accepted too, since a gain of 32767 / 32768 turns
    // 8192 into 8191.
    for (size_t i = 64; i < coarse.left.size(); ++i)
        ASSERT_TRUE(coarse.left[i] % 8192 == 0 || (coarse.left[i] + 1) % 8192 == 0)
            << "13 low bits cleared, at " << i << ": " << coarse.left[i];
}

TEST(VelloxDrive, EditOneSetsTheDriveAndEditTwoNothing) {
    using velmar::sorvik::plugin::fxkit::Vellox;
    // The curve is asymmetric, levelling out at 0.755 above and -0.765 below. Its slope near zero
    // is 54.4, which is 0.755 * 72.
    EXPECT_NEAR(Vellox::Saturate(1.0f), 0.755f, 1e-6);
    EXPECT_NEAR(Vellox::Saturate(-1.0f), -0.765f, 1e-6);
    EXPECT_NEAR((Vellox::Saturate(1e-4f) / 1e-4f), 54.4f, 0.5f);

    auto render = [](int edit1, int edit2) {
        // A new effect for each call, so that two renders differ only by their edit values.
        CadrixFxVellox fx;
        fx.SetParameter(2, edit1);
        fx.SetParameter(3, edit2);
        fx.UpdateTimeConstants(true);
        DriveStereo block(1024, 0);
        for (size_t i = 0; i < block.left.size(); ++i)
            block.left[i] = block.right[i] = static_cast<short>(32767 * std::sin(2 * M_PI * i / 256.0));
        block.run(fx);
        return block;
    };
    const auto dry = render(0, 0);
    for (size_t i = 0; i < dry.left.size(); ++i)
        ASSERT_NEAR(dry.left[i], static_cast<short>(32767 * std::sin(2 * M_PI * i / 256.0)), 1) << i;
    const auto driven = render(127, 0);
    EXPECT_EQ(render(127, 127).left, driven.left);
    // Frame 64 is the crest of the 256-frame sine and frame 192 the trough. The exponent 18 is 72
    // * 0.25 at full input, which puts the crest at about 24739.
    EXPECT_NEAR(driven.left[64], 0.755 * (1 - std::exp(-18.0)) * 32767, 2) << "saturated alone";
    EXPECT_NEAR(driven.left[192], -0.765 * (1 - std::exp(-18.0)) * 32767, 2);
}

TEST(VelloxDrive, ResetEventsLetTheDriveJump) {
    CadrixFxVellox fx;
    fx.SetParameter(2, 127);
    DriveStereo gliding(1, 20000);
    gliding.run(fx);
    EXPECT_NEAR(gliding.left[0], 20000, 200) << "the drive glides in from 0";
    // The offset of 500 lies beyond the one-frame block that follows, yet that frame must already
    // be fully driven: the event acts when it is handed over, not at its frame.
    SorvikDspEvent reset{nullptr, SorvikDspEvent::kTypeReset, 500};
    fx.ProcessEvents(&reset);
    DriveStereo jumped(1, 20000);
    jumped.run(fx);
    EXPECT_NEAR(jumped.left[0], 0.755 * (1 - std::exp(-72 * 0.25 * 20000 / 32767.0)) * 32767, 3);
}

// Every effect through its slot interface, over a grid of edit values, with a
// full-scale square plus noise and a reset event in each block: the output
// stays within -32767..32767 (the sanitizers catch overflow on the way).
TEST(SlotEffects, FullScaleSignalsStayInRange) {
    CadrixFxMemoryManager memory;
    std::vector<std::pair<const char*, std::unique_ptr<CadrixFx>>> effects;
    effects.emplace_back("Phaser", std::make_unique<EffectAdapter<Q52600Phaser>>());
    effects.emplace_back("Tremolo", std::make_unique<EffectAdapter<Q52600Tremolo>>());
    effects.emplace_back("Auto Pan", std::make_unique<EffectAdapter<Q52600Autopan>>());
    effects.emplace_back("Ring Mod", std::make_unique<EffectAdapter<Ringmod>>());
    effects.emplace_back("Distortion", std::make_unique<EffectAdapter<Q52600Distortion>>());
    effects.emplace_back("Drive", std::make_unique<EffectAdapter<Q52600Drive>>());
    effects.emplace_back("Decimator", std::make_unique<EffectAdapter<CadrixFxDecimator>>());
    effects.emplace_back("Vellox Drive", std::make_unique<CadrixFxVellox>());
    effects.emplace_back("Talking Mod", std::make_unique<CadrixFxTalkingModulator>());
    auto grain = std::make_unique<CadrixFxGrainShifter>();
    // Registration has to come before the move, after which grain is null. Moving the pointer
    // leaves the effect at the same address.
    memory.addMemoryUser(grain.get());
    effects.emplace_back("Grain Shifter", std::move(grain));

    // A fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-8000, 8000);
    for (auto& [name, fx] : effects) {
        fx->Resume();
        fx->Reset();
        // Tempo is in tenths, so this is 173.5 BPM.
        fx->SetTempo(1735);
        for (int edit1 : {0, 1, 64, 100, 127})
            for (int edit2 : {0, 64, 127}) {
                // The same instance runs through all 15 edit pairs without a restart, so each
                // block also covers the change from the previous setting.
                fx->SetParameter(2, edit1);
                fx->SetParameter(3, edit2);
                // Glides jump for the middle Edit2 value and run normally for the other two, which
                // covers both paths.
                fx->UpdateTimeConstants(edit2 == 64);
                SorvikDspEvent reset{nullptr, SorvikDspEvent::kTypeReset, 700};
                fx->ProcessEvents(&reset);
                DriveStereo block(1024, 0);
                for (size_t i = 0; i < block.left.size(); ++i) {
                    const int square = (i / 37) % 2 ? 32767 : -32768;
                    // The clamp lets -32768 into the input, while the output may not go below
                    // -32767, so an effect cannot just pass its input on.
                    block.left[i] = static_cast<short>(std::clamp(square + noise(random), -32768, 32767));
                    // The negation happens in int, so -32768 becomes 32768 and then 16384, which
                    // fits again. The right side is thus a half-level copy in opposite phase.
                    block.right[i] = static_cast<short>(-block.left[i] / 2);
                }
                block.run(*fx);
                for (size_t i = 0; i < block.left.size(); ++i) {
                    ASSERT_GE(block.left[i], -32767) << name << " Edit1 " << edit1 << " Edit2 " << edit2;
                    ASSERT_GE(block.right[i], -32767) << name << " Edit1 " << edit1 << " Edit2 " << edit2;
                }
            }
    }
}
