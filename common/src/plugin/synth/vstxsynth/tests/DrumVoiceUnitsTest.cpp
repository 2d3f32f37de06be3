/*
 * Checks the per-voice units of the drum synth against exact fixed-point numbers, some alone on a
 * hand-filled VoiceParameterSOA and some inside a complete kit. Each field of that block is an
 * array with one entry per voice, four to a block, and the units read their settings from it and
 * keep their state in it, so a test can fill or inspect one stage without the others. Kit tests
 * set the lane parameters first, then strike a key, then render frames, because a start takes over
 * the values set before it. Sample positions carry 12 fraction bits, so 4096 is one frame.
 */
#include "DrumKitTestSupport.h"
#include "plugin/synth/vstxsynth/CadrixLowBoost.h"

#include <gtest/gtest.h>

using namespace drumtest;
using velmar::sorvik::plugin::cadrix::StereoDrumSynth::VoiceParameterSOA;
using Lane = velmar::sorvik::plugin::cadrix::Q53710DrumParameterInfo;

using VoiceHarness = KitHarness;

TEST(DrumVoiceUnits, TablesOfVelocityPanAndLowBoost) {
    using Amp = velmar::sorvik::plugin::cadrix::CadrixAmp::Processor4;
    using Pan = velmar::sorvik::plugin::cadrix::CadrixPanpot::Processor4;
    // Velocity 127 maps to the largest signed 24-bit value, 2^23 - 1, and velocity 0 to zero.
    // Velocity 1 already gives 460988, about 5.5 percent of full scale, so the curve jumps at its
    // bottom.
    EXPECT_EQ(Amp::velocityTable()[127], 8388607);
    EXPECT_EQ(Amp::velocityTable()[1], 460988);
    EXPECT_EQ(Amp::velocityTable()[0], 0);

    // Values 0 and 1 both give 0, which leaves 63 steps on either side of the centre, 64. The
    // centre is exactly half of 32768, while the upper end stops at 32767 to stay within a signed
    // 16-bit number.
    const std::pair<int32_t, int32_t> pans[] = {{127, 32767}, {64, 16384}, {2, 259}, {1, 0}, {0, 0}};
    for (auto [value, coefficient] : pans)
        EXPECT_EQ(Pan::Coefficient(value), coefficient) << value;

    VoiceHarness h;
    const auto& boost = h.kit.domainData().processor()->group(0).lowBoost();
    EXPECT_EQ(boost.K(), 26891);
    // The two ends fit a straight line with a slope of 99012 per step: 127 * 99012 - 4194303 =
    // 8380221.
    EXPECT_EQ(boost.table()[0], -4194303);
    EXPECT_EQ(boost.table()[127], 8380221);
}

// The low boost's steady gain for a constant input (the lowest frequencies) and for one
// that alternates every frame (the highest): "Low Boost" 0 lifts the highs (about 0.94 low,
// 2.8 high), near 42 the filter is flat, and 127 lifts the lows until the output clips.
TEST(DrumVoiceUnits, LowBoostLiftsTheHighsAtZeroIsFlatNear42AndLiftsTheLowsAt127) {
    using Boost = velmar::sorvik::plugin::cadrix::CadrixLowBoost::Processor4;
    VoiceParameterSOA block;
    // The boost works on the block it is given a pointer to, which is why the coefficients can be
    // written after construction and the states cleared between runs.
    Boost boost(&block, nullptr, 44100.0f);
    const int32_t values[4] = {0, 42, 127, 0};
    // Dropping 8 bits turns a 24-bit table value into the coefficient the filter uses, rounding
    // down: -4194303 becomes -16384. Setting 42 gives -35799 >> 8 = -140, close to zero, hence the
    // nearly flat response there.
    for (int e = 0; e < 4; ++e)
        block.boostCoef[e] = boost.table()[size_t(values[e])] >> 8;
    ASSERT_EQ(block.boostCoef[0], -16384);
    // The gain of the steady output's part at the input's frequency: for the alternating input
    // half the swing between two frames (the truncating shifts leave a small offset as well).
    const auto steadyGain = [&](bool alternating, int e) {
        // The filter states live in the block and survive a run, so without this the next signal
        // would start on the remains of the previous one.
        for (int side = 0; side < 4; ++side)
            block.boostStateL[side] = block.boostStateR[side] = 0;
        constexpr int32_t kIn = 2000;
        int32_t y = 0, before = 0;
        for (int f = 0; f < 20000; ++f) { // the pole at 127 lies near 1: a long settling
            // && binds before ?:, so odd frames turn negative for the alternating input alone:
            // 2000, -2000, 2000 and so on, which is half the sample rate.
            const int32_t x = alternating && f % 2 ? -kIn : kIn;
            int32_t frame[2][4];
            for (int side = 0; side < 4; ++side)
                frame[0][side] = frame[1][side] = x;
            boost.Process(frame);
            before = y;
            y = frame[0][e];
            EXPECT_EQ(frame[1][e], y) << "both sides alike";
        }
        // An output swinging between 5640 and -5640 gives 11280 / 2 / 2000 = 2.82, and a constant
        // offset cancels in the difference. For the constant input the last output alone is the
        // steady value.
        return (alternating ? std::abs(double(y) - before) / 2 : double(y)) / kIn;
    };
    EXPECT_NEAR(steadyGain(false, 0), 0.94, 0.005);
    EXPECT_NEAR(steadyGain(true, 0), 2.82, 0.01);
    EXPECT_NEAR(steadyGain(false, 1), 1.0, 0.01);
    EXPECT_NEAR(steadyGain(true, 1), 1.0, 0.01);
    // The clipped output rests on 32767, so this 16.38 is the ceiling for an input of 2000 and not
    // the filter's own gain.
    EXPECT_EQ(steadyGain(false, 2), 32767.0 / 2000) << "the lows clip";
    EXPECT_LT(steadyGain(true, 2), 0.1);
}

// A single frame after the key-on the gains must already stand on their targets; a start that let
// them glide would show a value partway there.
TEST(DrumVoiceUnits, AStartSetsAmpPanBoostAndPunchAtOnce) {
    struct Case {
        int32_t level, velocity, mute, pan, lowBoost, punch;
        int32_t ampGain, panCoef, boostCoef, punchAfterOneFrame;
    };
    // Level enters the gain as a square: (100 / 127)^2 is about 0.62, and 32194 * 0.62 is about
    // 19960. Mute makes the gain 0. Punch 127 starts at 32511 and punch 1 at 255, and one frame
    // scales them by 32696 / 32768 to 32439 and 254, while punch 0 shows the floor of 16.
    const Case cases[] = {
        {127, 127, 0, 127, 0, 0, 32194, 32767, -16384, 16},
        {100, 127, 0, 64, 127, 127, 19960, 16384, 32735, (32511 * 32696) >> 15},
        {100, 127, 1, 0, 42, 1, 0, 0, (42 * 99012 - 4194303) >> 8, (255 * 32696) >> 15},
    };
    for (const Case& c : cases) {
        VoiceHarness h;
        SetLane(h.kit, 0, Lane::kLevel, c.level);
        SetLane(h.kit, 0, Lane::kMute, c.mute);
        SetLane(h.kit, 0, Lane::kPan, c.pan);
        SetLane(h.kit, 0, Lane::kLowBoost, c.lowBoost);
        SetLane(h.kit, 0, Lane::kPunch, c.punch);
        h.kit.keyOn(36, c.velocity);
        h.frames(1);
        EXPECT_EQ(h.voices().ampGain[0], c.ampGain) << c.level;
        EXPECT_EQ(h.voices().panCoef[0], c.panCoef) << c.pan;
        EXPECT_EQ(h.voices().boostCoef[0], c.boostCoef) << c.lowBoost;
        EXPECT_EQ(h.voices().punchBoost[0], c.punchAfterOneFrame) << c.punch;
    }
}

TEST(DrumVoiceUnits, PitchSetsTheStepFromTheSampleRate) {
    struct Case {
        int32_t rate, pitch, fine, step;
    };
    // Pitch 24 with fine 100 plays a 44100 Hz sample at its own speed, one source frame per output
    // frame. Twelve pitch steps double or halve that. Fine 0 lies a semitone lower: 65536 *
    // 2^(-1/12) is 61857, and >> 4 makes it 3866. A sample recorded at 22050 Hz advances half as
    // fast.
    const Case cases[] = {
        {44100, 24, 100, 4096},
        {44100, 36, 100, 8192},
        {44100, 12, 100, 2048},
        {44100, 24, 0, int32_t(uint32_t(65536.0f * float(std::pow(2.0, -1.0 / 12.0))) >> 4)},
        {22050, 24, 100, 2048},
    };
    for (const Case& c : cases) {
        std::vector<Drum> drums = EightDrums();
        drums[0].sampleRate = c.rate;
        VoiceHarness h(drums);
        SetLane(h.kit, 0, Lane::kPitch, c.pitch);
        SetLane(h.kit, 0, Lane::kPitchFine, c.fine);
        h.kit.keyOn(36, 100);
        h.frames(2);
        EXPECT_EQ(h.voices().pcmStep[0], c.step) << c.rate << " " << c.pitch << " " << c.fine;
        // The voice starts at position 0 and each frame adds one whole step, so no rounding
        // gathers in the position.
        EXPECT_EQ(h.voices().pcmPosition[0], 2 * int64_t(c.step));
    }
}

TEST(DrumVoiceUnits, AFullScaleFrameLeavesThePlayerAsAQuarter) {
    using Player = velmar::sorvik::plugin::cadrix::StereoPCMPlayer::Processor4;
    VoiceParameterSOA block;
    // Left and right are interleaved: two full-scale frames, then zeros. The length is set to 2,
    // yet a position inside the last frame blends towards the frame behind it, so the data has to
    // continue past the length.
    const int16_t frames[] = {32767, -32767, 32767, -32767, 0, 0, 0, 0};
    for (int e = 0; e < 4; ++e) {
        block.pcmSample[e] = frames;
        block.pcmLength[e] = 2;
    }
    block.pcmPosition[1] = 2048;        // halfway to the next frame, still full scale
    block.pcmPosition[2] = 4096 + 2048; // halfway into the zero frame after the end
    Player player(&block, nullptr, 44100.0f);
    int32_t x[2][4];
    player.Process(x);
    // The quarter is rounded down, not towards zero: 8191.75 becomes 8191, but -8191.75 becomes
    // -8192.
    EXPECT_EQ(x[0][0], 8191);
    EXPECT_EQ(x[1][0], -8192);
    EXPECT_EQ(x[0][1], 8191);
    // Halfway between 32767 and 0 is 16383, and a quarter of that, rounded down, is 4095.
    EXPECT_EQ(x[0][2], 4095);
}

TEST(DrumVoiceUnits, AForwardVoiceParksOnItsLastFrameAndFadesOut) {
    std::vector<Drum> drums = EightDrums();
    drums[0].left = Constant(1000, 20000);
    for (int reverse = 0; reverse < 2; ++reverse) {
        VoiceHarness h(drums);
        SetLane(h.kit, 0, Lane::kReverse, reverse);
        h.kit.keyOn(36, 127);
        h.frames(1);
        // A reversed voice begins on the last frame, 999, so one frame later it stands on 998.
        EXPECT_EQ(h.voices().pcmPosition[0], reverse ? 998 * 4096 : 4096);
        // The 1000th frame would carry a forward position to 1000 * 4096, beyond the sample, so it
        // is held on frame 999; a reversed one is held on frame 0. The voice no longer plays but
        // stays active with its release raised, since dropping a held value of 20000 to zero in
        // one frame would click.
        h.frames(999);
        EXPECT_EQ(h.voices().pcmPosition[0], reverse ? 0 : 999 * 4096) << reverse;
        EXPECT_EQ(h.voices().pcmRemaining[0], 0);
        EXPECT_EQ(h.voices().playing[0], 0);
        EXPECT_EQ(h.voices().releaseFlag[0], 1);
        EXPECT_EQ(h.voices().state[0], 1);
        h.frames(4000);
        EXPECT_EQ(h.voices().state[0], 0) << "the releaser has faded the voice";
        EXPECT_EQ(h.kit.laneManager().activeCount(), 0);
        EXPECT_EQ(h.left.back(), 0.0f);
    }
}

TEST(DrumVoiceUnits, EnvelopeTimesFollowEGTimeAndTheGate) {
    std::vector<Drum> drums = EightDrums();
    drums[0].left = Constant(12000, 8000);
    struct Case {
        int32_t mode, egTime;
        int keyOffAt;
        int finishedBy; // frames after which the envelope has finished (0: never while the sample lasts)
    };
    // EGTime 63: n = (64 * 64 / 8192 * 12000) * 3 / 4 = 4500 frames.
    const Case cases[] = {{0, 127, -1, 0}, {0, 63, -1, 4500}, {1, 63, 2000, 2000 + 4500}};
    // Mode 0 runs the envelope from the key-on, while mode 1 holds it at 127 until the key-off, so
    // a key-off at 2000 moves the end to frame 6500. A keyOffAt of -1 matches no frame.
    for (const Case& c : cases) {
        VoiceHarness h(drums);
        SetLane(h.kit, 0, Lane::kEGMode, c.mode);
        SetLane(h.kit, 0, Lane::kEGTime, c.egTime);
        h.kit.keyOn(36, 127);
        // The run stops 10 frames short of the 12000-frame sample, so a voice found free
        // afterwards was ended by its envelope and not by the sample's end.
        for (int f = 0; f < 11990; ++f) {
            if (f == c.keyOffAt)
                h.kit.keyOff(36, 0);
            h.frames(1);
            if (c.finishedBy == 0 || (c.keyOffAt >= 0 && f < c.keyOffAt)) {
                // ASSERT leaves the test at the first wrong frame, where EXPECT could repeat the
                // failure for thousands of frames.
                ASSERT_EQ(h.voices().egLevel[0], 127) << c.mode << " " << c.egTime << " at " << f;
            }
            if (f == 1600 && c.mode == 0 && c.egTime == 63) {
                // After f = 1600 there are 1601 frames done: 127 * 1601 / 4500 is 45 in integers,
                // so the level should be 82, give or take 1.
                EXPECT_NEAR(h.voices().egLevel[0], 127 - 127 * 1601 / 4500, 1);
            }
        }
        if (c.finishedBy) {
            EXPECT_EQ(h.voices().egFinished[0], 1);
            EXPECT_EQ(h.voices().state[0], 0) << "a finished envelope frees its voice";
        }
    }
}

TEST(DrumVoiceUnits, AKeyOnOnASoundingVoiceRestartsItAtTheNextFrame) {
    VoiceHarness h;
    SetLane(h.kit, 0, Lane::kLowBoost, 90);
    h.kit.keyOn(36, 127);
    h.frames(300);
    // The restart below is only worth testing on a voice whose filter is already running.
    ASSERT_NE(h.voices().boostStateL[0], 0);
    h.kit.keyOn(36, 64);
    struct Row {
        int32_t state, playing, releaseFlag, pendingStart;
    };
    // A second strike does not reset the voice on the spot. It stops the playing, raises the
    // release and leaves pendingStart set, and the next rendered frame carries out the start.
    const Row before{2, 0, 1, 1};
    EXPECT_EQ(h.voices().state[0], before.state);
    EXPECT_EQ(h.voices().playing[0], before.playing);
    EXPECT_EQ(h.voices().releaseFlag[0], before.releaseFlag);
    EXPECT_EQ(h.voices().pendingStart[0], before.pendingStart);
    EXPECT_EQ(h.kit.domainData().pool().retention(h.voices().releaseSlot[0]), -32511);
    h.frames(1);
    EXPECT_EQ(h.voices().state[0], 1);
    EXPECT_EQ(h.voices().playing[0], 1);
    EXPECT_EQ(h.voices().releaseFlag[0], 0);
    EXPECT_EQ(h.voices().pendingStart[0], 0);
    // One step from position 0 is 4096; a voice that had simply gone on would be 300 frames
    // further. The velocity below is the second strike's, 64 instead of 127.
    EXPECT_EQ(h.voices().pcmPosition[0], 4096) << "from the sample's beginning";
    EXPECT_EQ(h.voices().ampVelocity[0], 64);
    EXPECT_EQ(h.kit.laneManager().activeCount(), 1);
}

TEST(DrumVoiceUnits, RefreshGlidesLevelAndKeepsMuteAndVelocity) {
    VoiceHarness h;
    h.kit.keyOn(36, 127);
    h.frames(10);
    const int32_t before = h.voices().ampGain[0];
    // A fresh lane gives the same gain as level 100 at velocity 127 does in the start test, so
    // that is its default level.
    EXPECT_EQ(before, 19960);
    SetLane(h.kit, 0, Lane::kLevel, 127);
    // Mute is set together with the higher level on purpose: if the sounding voice took it over,
    // the gain would fall towards 0 instead of rising from 19960 to 32194.
    SetLane(h.kit, 0, Lane::kMute, 1);
    h.frames(2); // the refresh on the call's first frame, then the pool's first step
    EXPECT_GT(h.voices().ampGain[0], before);
    EXPECT_LT(h.voices().ampGain[0], 32194) << "the gain glides";
    h.frames(1000);
    EXPECT_EQ(h.voices().ampGain[0], 32194) << "mute acts only at the next start";
}

TEST(DrumVoiceUnits, TheVectorChainEqualsTheScalarReference) {
    if (!velmar::sorvik::plugin::cadrix::StereoDrumSynth::Processor4::HasVectorKernel())
        GTEST_SKIP() << "no four-lane kernel on this target";
    std::vector<Drum> drums = EightDrums();
    drums[3].left = Constant(3000, 32767);
    drums[5].right = Tone(2600, 11.0, 32000.0);
    DrumBundle bundle(drums);
    // Each call builds a new kit on the shared ROM, so neither run inherits voices, filter states
    // or glides from the other.
    auto render = [&](bool vector) {
        SorvikDrumKit kit(44100.0f, bundle.rom(), 8, 264600);
        for (int g = 0; g < 2; ++g)
            kit.domainData().processor()->group(g).setVectorKernel(vector);
        SetMaster(kit, 120);
        // Every unit away from its default somewhere, clipping included.
        const int32_t settings[8][6] = {// Punch, Low Boost, Pan, Level, FX Send, Reverse
                                        {0, 0, 64, 100, 0, 0},   {127, 127, 0, 127, 1, 0},
                                        {40, 42, 127, 80, 0, 1}, {90, 110, 2, 127, 0, 0},
                                        {10, 5, 100, 60, 1, 1},  {127, 0, 30, 127, 0, 0},
                                        {0, 80, 64, 127, 1, 0},  {60, 127, 90, 20, 0, 1}};
        for (int lane = 0; lane < 8; ++lane) {
            const int index[6] = {Lane::kPunch, Lane::kLowBoost, Lane::kPan,
                                  Lane::kLevel, Lane::kFXSend,   Lane::kReverse};
            for (int i = 0; i < 6; ++i)
                SetLane(kit, lane, index[i], settings[lane][i]);
        }
        SetLane(kit, 6, Lane::kEGTime, 20);
        std::vector<float> all, l, r;
        for (int block = 0; block < 40; ++block) {
            // 3 and 8 have no common factor, so every eight blocks strike each lane once, in the
            // order 0, 3, 6, 1, 4, 7, 2, 5. The velocity climbs from 30 to 108.
            kit.keyOn(36 + (block * 3) % 8, 30 + block * 2);
            if (block % 5 == 0)
                SetLane(kit, block % 8, Lane::kPan, block * 3);
            // 40 blocks of 500 frames outlast the shorter samples, so voice ends and restarts take
            // part in the comparison as well.
            Render(kit, l, r, 500);
            all.insert(all.end(), l.begin(), l.end());
            all.insert(all.end(), r.begin(), r.end());
            for (int lane = 0; lane < 8; ++lane)
                all.push_back(float(kit.laneManager().getAudioLevel(lane, block % 2)));
        }
        return all;
    };
    const std::vector<float> scalar = render(false);
    // The floats are compared for exact equality: both kernels have to round and clip alike, not
    // just come close.
    EXPECT_EQ(render(true), scalar);
    EXPECT_GT(*std::max_element(scalar.begin(), scalar.end()), 0.5f);
}

TEST(DrumVoiceUnits, OnlyGroupsHoldingActiveVoicesAreComputedAndThePoolAlwaysRuns) {
    // No voice, a first group that is exactly full, and a fifth voice that opens the second group.
    for (int voices : {0, 4, 5}) {
        VoiceHarness h;
        for (int lane = 0; lane < voices; ++lane)
            h.kit.keyOn(36 + lane, 100);
        VoiceParameterSOA& second = h.kit.domainData().block(1);
        // A glide in progress on a voice of the second group.
        h.kit.domainData().pool().setTarget(second.panSlot[3], 1000);
        h.frames(1500); // the drums are still sounding
        // The glide arrives for all three counts, even where the second group is skipped, so
        // stepping the pool cannot be tied to a group being computed.
        EXPECT_EQ(second.panCoef[3], 1000) << voices;
        // An entry of a computed group decays its (unused) punch boost to the floor of 16.
        EXPECT_EQ(second.punchBoost[3], voices > 4 ? 16 : 0) << voices;
        EXPECT_EQ(h.kit.laneManager().activeCount(), voices);
        if (voices == 0) {
            EXPECT_TRUE(std::all_of(h.left.begin(), h.left.end(), [](float x) { return x == 0.0f; }));
        }
    }
}
