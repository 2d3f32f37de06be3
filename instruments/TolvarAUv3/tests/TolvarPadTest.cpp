#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "PadFixtures.h"
#include "TolvarAUv3/Tolvar.h"
#include "TolvarAUv3/TolvarPart.h"
#include "TolvarPlayer.h"
#include "samples/TolvarSample.h"
#include "samples/TolvarSampleCenter.h"

using velmar::tarnvex::Tolvar;
using velmar::tarnvex::TolvarPart;
using velmar::tarnvex::TolvarSample;
namespace pad = velmar::tarnvex::pad;
using Envelope = TolvarPart::Envelope;
using Points = TolvarPart::Points;

namespace {

void expectPoints(const Points& p, int64_t start, int64_t loopStart, int64_t end, int64_t fadeStart,
                  int64_t fadeEnd) {
    EXPECT_EQ(p.start, start);
    EXPECT_EQ(p.loopStart, loopStart);
    EXPECT_EQ(p.end, end);
    EXPECT_EQ(p.fadeStart, fadeStart);
    EXPECT_EQ(p.fadeEnd, fadeEnd);
}

// Steps until the state changes; returns the steps taken.
int stepsIn(Envelope& envelope) {
    const Envelope::State state = envelope.state;
    int steps = 0;
    float frame[2] = {1, 1};
    while (envelope.state == state && steps < 1000000) {
        envelope.process(frame);
        ++steps;
    }
    return steps;
}

} // namespace

TEST(TolvarPad, FramePointsOfTheRegionLoopAndFade) {
    // The loop start is a fraction of the played span, the fade a fraction of the loop.
    expectPoints(TolvarPart::framePoints(1000, 0.1f, 0.5f, 0.5f, 0.2f, nullptr), 99, 349, 599, 299, 549);
    // Fade 1 from loop start 0: head B's window is the whole loop, moved back to 0.
    expectPoints(TolvarPart::framePoints(1000, 0.0f, 1.0f, 0.0f, 1.0f, nullptr), 0, 0, 1000, 0, 999);
    // Fade 0: no crossfade, fade end is the end.
    expectPoints(TolvarPart::framePoints(1000, 0.0f, 0.5f, 0.2f, 0.0f, nullptr), 0, 100, 500, 100, 500);
    expectPoints(TolvarPart::framePoints(0, 0.5f, 0.5f, 0.5f, 0.5f, nullptr), 0, 0, 0, 0, 0);
}

TEST(TolvarPad, SnappingPicksTheNearerUpwardCrossing) {
    const std::vector<int64_t> list = {0, 100, 300, 999};
    // End 500 -> between 300 and 999: 300; loop start 150 -> 100 (nearer).
    expectPoints(TolvarPart::framePoints(1000, 0.0f, 0.5f, 0.3f, 0.0f, &list), 0, 100, 300, 100, 300);
    // Loop start 200 lies half way: the later crossing, which is the end: end - 1.
    expectPoints(TolvarPart::framePoints(1000, 0.0f, 0.5f, 0.4f, 0.0f, &list), 0, 299, 300, 299, 300);
    // No crossing at or past the loop start: the last frame, and then end - 1.
    expectPoints(TolvarPart::framePoints(1000, 0.9f, 1.0f, 0.5f, 0.0f, &list), 899, 998, 999, 998, 999);
}

TEST(TolvarPad, ZeroCrossingsOfTheFirstChannelAreListedAtLoad) {
    // Upward crossings at 0 (-2 -> 3), 3 (-1 -> 1, a tie: the earlier) and 5 (-5 -> 5).
    static const int pattern[8] = {-2, 3, 4, -1, 1, -5, 5, -4};
    const std::string path =
        pad_fixtures::writeRamp("crossings.wav", 16, [](uint32_t i) { return pattern[i % 8] * 100; });
    TolvarSample sample(path, 30.0f, false);
    EXPECT_EQ(sample.zeroCrossings(), (std::vector<int64_t>{0, 0, 3, 5, 8, 11, 13, 15}));
}

TEST(TolvarPad, CrossfadeIsEqualPowerAndTheEndFadeFallsToZero) {
    const double end = 0.8, fadeEnd = 0.6;
    for (double position = fadeEnd; position <= end; position += 0.01) {
        const auto [a, b] = TolvarPart::crossfadeGains(position, end, fadeEnd);
        EXPECT_NEAR(a * a + b * b, 1.0, 1e-12) << position;
    }
    EXPECT_NEAR(TolvarPart::crossfadeGains(fadeEnd, end, fadeEnd)[0], 1.0, 1e-12);
    EXPECT_NEAR(TolvarPart::crossfadeGains(end, end, fadeEnd)[1], 1.0, 1e-12);
    EXPECT_NEAR(TolvarPart::endFadeGain(0.9 - 0.04, 0.9, 0.04), 1.0, 1e-12);
    EXPECT_NEAR(TolvarPart::endFadeGain(0.9, 0.9, 0.04), 0.0, 1e-12);
    EXPECT_NEAR(TolvarPart::endFadeGain(0.88, 0.9, 0.04), std::sqrt(0.5), 1e-12);
}

// The heads read several frames at a time where they can: bit for bit what they read frame
// by frame, mono and stereo, forward and backward, looping across the crossfade and the wrap
// or played once into the end fade and past the end, from the first frame to the last.
TEST(TolvarPad, TheHeadsReadAsFrameByFrameInEveryKindOfRead) {
    constexpr int64_t kFrames = 3000;
    std::vector<int16_t> data(size_t(kFrames) * 2);
    uint32_t noise = 1;
    for (int16_t& x : data) {
        noise = noise * 1664525u + 1013904223u;
        x = int16_t(noise >> 16);
    }
    // Start, length, loop start and crossfade of the span.
    const float spans[][4] = {{0.0f, 1.0f, 0.0f, 0.0f}, {0.1f, 0.6f, 0.5f, 0.3f}, {0.5f, 0.5f, 0.9f, 1.0f}};
    const double endFade = 0.04 / (double(kFrames) / 44100.0),
                 tail = 44100.0 * 120.0 / (double(kFrames) * 1000.0);
    for (uint32_t channels = 1; channels <= 2; ++channels)
        for (int kind = 0; kind < 4; ++kind)
            for (const auto& span : spans) {
                const bool backward = kind & 1, loop = kind & 2;
                const Points points =
                    TolvarPart::framePoints(kFrames, span[0], span[1], span[2], span[3], nullptr);
                double heads[2][2];
                for (auto& h : heads)
                    h[0] = h[1] = double(points.start) / double(kFrames);
                bool playing[2] = {true, true};
                // Chunks of an odd length, so some frames of each are left to read one by one.
                for (int chunk = 0; chunk < 12; ++chunk) {
                    std::vector<float> out[2][2];
                    for (int way = 0; way < 2; ++way) {
                        out[way][0].assign(787, -1.0f);
                        out[way][1].assign(787, -1.0f);
                        if (playing[way])
                            playing[way] = TolvarPart::readForTest(
                                data.data(), kFrames, channels, points, backward, loop, tail, endFade,
                                heads[way][0], heads[way][1], 787, way == 1, out[way][0].data(),
                                out[way][1].data());
                    }
                    const auto what = [&] {
                        return ::testing::Message() << channels << " channels, kind " << kind
                                                    << ", span from " << span[0] << ", chunk " << chunk;
                    };
                    ASSERT_EQ(playing[0], playing[1]) << what();
                    EXPECT_TRUE(out[0][0] == out[1][0] && out[0][1] == out[1][1]) << what();
                    EXPECT_EQ(heads[0][0], heads[1][0]) << what();
                    EXPECT_EQ(heads[0][1], heads[1][1]) << what();
                }
                // A read played once has ended; a loop plays on.
                EXPECT_EQ(playing[0], loop) << channels << " " << kind;
            }
}

TEST(TolvarPad, EnvelopeStatesAndTheRetriggerFade) {
    Envelope envelope;
    envelope.setSampleRate(44100.0f);
    envelope.rate[Envelope::Attack] = 1.0 / 100.0;
    envelope.rate[Envelope::Release] = 1.0 / 200.0;
    envelope.trigger();
    ASSERT_EQ(envelope.state, Envelope::Attack);
    float frame[2] = {1, 1};
    for (int i = 0; i < 50; ++i)
        envelope.process(frame);
    EXPECT_NEAR(envelope.level, 0.5, 0.011); // linear rise
    EXPECT_NEAR(stepsIn(envelope), 51, 1);
    EXPECT_EQ(envelope.state, Envelope::Sustain);
    for (int i = 0; i < 1000; ++i)
        envelope.process(frame);
    EXPECT_EQ(envelope.level, 1.0);
    frame[0] = 0.5f;
    envelope.process(frame);
    EXPECT_FLOAT_EQ(frame[0], 0.5f);

    envelope.release();
    ASSERT_EQ(envelope.state, Envelope::Release);
    for (int i = 0; i < 100; ++i)
        envelope.process(frame);
    EXPECT_NEAR(envelope.level, 0.25, 0.01); // falls with the square of the phase
    stepsIn(envelope);
    EXPECT_EQ(envelope.state, Envelope::Idle);
    EXPECT_EQ(envelope.level, 0.0);

    // A retrigger while sounding fades out in 0.5 ms (22 frames at 44.1 kHz), then attacks.
    envelope.trigger();
    for (int i = 0; i < 200; ++i)
        envelope.process(frame);
    envelope.trigger();
    ASSERT_EQ(envelope.state, Envelope::FadeToAttack);
    EXPECT_EQ(stepsIn(envelope), 23);
    EXPECT_EQ(envelope.state, Envelope::Attack);
    EXPECT_EQ(envelope.startLevel, 0.0);
    // A release during that fade leaves only the fade, to idle.
    envelope.trigger();
    envelope.process(frame);
    envelope.trigger();
    envelope.release();
    EXPECT_EQ(envelope.state, Envelope::FadeToIdle);
}

TEST(TolvarPad, TwoPadsShareOneSampleAndUnloadingOneKeepsIt) {
    const uint64_t id = tolvar_tests::writeSample("shared.wav", tolvar_tests::sine(4410, 441.0));
    tolvar_tests::Player player;
    auto& plugin = player.plugin();
    plugin.setIdParameter(0, id);
    plugin.setIdParameter(18, id);
    player.render(64, 64);
    const auto& engine = plugin.engine();
    ASSERT_NE(engine.pad(0).sample(), nullptr);
    EXPECT_EQ(engine.pad(0).sample(), engine.pad(1).sample());
    EXPECT_EQ(plugin.getIdParameter(18), id);

    plugin.setIdParameter(0, 0);
    player.render(64, 64);
    plugin.engine().waitForSamples();
    TolvarSample::waitForPendingLoads();
    EXPECT_EQ(engine.pad(0).sample(), nullptr);
    ASSERT_NE(engine.pad(1).sample(), nullptr);
    EXPECT_EQ(engine.pad(1).sample()->length(), 4410u);
    EXPECT_EQ(velmar::tarnvex::TolvarSampleCenter::shared().cachedSamples(), 1u);
    // The pad that kept it still plays it.
    const auto out = player.render(4096, 512, {{0, 0x90, 37, 100}});
    EXPECT_GT(tolvar_tests::soundingFrames(out.left, 0.01f), 1000u);
}

// The stretchers are most of a pad's memory: a pad holds none until its first sample has
// loaded, takes them with it, and keeps them when its sample goes.
TEST(TolvarPad, APadHoldsNoStretchersUntilItsFirstSampleLoads) {
    const uint64_t id = tolvar_tests::writeSample("first.wav", tolvar_tests::sine(4410, 441.0));
    tolvar_tests::Player player;
    auto& plugin = player.plugin();
    player.render(64, 64);
    const auto& engine = plugin.engine();
    for (int p = 0; p < pad::kPads; ++p)
        EXPECT_FALSE(engine.pad(p).hasWork()) << p;

    plugin.setIdParameter(2 * pad::kParameters, id);
    player.render(64, 64);
    for (int p = 0; p < pad::kPads; ++p)
        EXPECT_EQ(engine.pad(p).hasWork(), p == 2) << p;
    const auto out = player.render(4096, 512, {{0, 0x90, 38, 100}});
    EXPECT_GT(tolvar_tests::soundingFrames(out.left, 0.01f), 1000u);

    plugin.setIdParameter(2 * pad::kParameters, 0);
    player.render(64, 64);
    EXPECT_EQ(engine.pad(2).sample(), nullptr);
    EXPECT_TRUE(engine.pad(2).hasWork());
}

namespace {

// Renders `frames` of a pad into `out`; when asked, every 64 frames, a few steps of the
// analysis its stretcher left waiting and of readying its next strike.
void renderStrikePad(TolvarPart& part, std::vector<float>& out, int frames, bool prepare) {
    for (int i = 0; i < frames; ++i) {
        if (prepare && out.size() / 2 % 64 == 0) {
            for (int step = 0; step < 4 && part.advanceAnalysis(); ++step) {
            }
            for (int step = 0; step < 8 && part.prepareStrike(0.1f, 0.8f, 0.25f, 0.3f, true, false, true);
                 ++step) {
            }
        }
        float frame[2] = {0.0f, 0.0f};
        part.process(0, frame);
        out.push_back(frame[0]);
        out.push_back(frame[1]);
    }
}

// The twin readied ahead and the one that was not rendered the same samples, bit for bit,
// and were heard.
void expectTwinsAlikeAndHeard(const std::vector<float> (&outputs)[2]) {
    ASSERT_EQ(outputs[0].size(), outputs[1].size());
    size_t differing = 0;
    for (size_t i = 0; i < outputs[0].size(); ++i)
        differing += outputs[0][i] != outputs[1][i];
    EXPECT_EQ(differing, 0u);
    float peak = 0.0f;
    for (float x : outputs[0])
        peak = std::max(peak, std::fabs(x));
    EXPECT_GT(peak, 0.05f);
}

} // namespace

// A strike that takes the stretcher readied ahead sounds exactly as one that starts its own:
// after notes at other factors (whose hop fractions outlive a strike) and on through a
// factor change in the middle of the note.
TEST(TolvarPad, AStrikeReadiedAheadSoundsAsOneStartedInItsBlock) {
    std::vector<float> mono(30000);
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = float(0.3 * std::sin(0.031 * double(i)) +
                        0.2 * std::sin(0.47 * double(i) + 0.001 * double(i % 997)));
    const uint64_t id = tolvar_tests::writeSample("readied.wav", mono);
    tolvar_tests::Player player;
    player.plugin().setIdParameter(0, id);
    player.render(64, 64);
    TolvarSample* sample = player.plugin().engine().pad(0).sample();
    ASSERT_NE(sample, nullptr);

    std::vector<float> outputs[2];
    for (int twin = 0; twin < 2; ++twin) {
        const bool prepare = twin == 0;
        TolvarPart part(44100.0f, 30.0f);
        part.setSample(sample);
        part.setRegion(0.1f, 0.8f, 0.25f, 0.3f);
        part.setModes(TolvarPart::EgMode::Gate, true, false, true);
        std::vector<float>& out = outputs[twin];
        // Speed, pitch, and whether the strike takes the spare (-1: either): at factor 1, and
        // wherever the peaks of the note playing through the preparation cannot reach the
        // new note (below 1.6666), whether that note keeps its hop fraction (a whole
        // synthesis hop of 1023 at 1.5) or moves it on with every frame (1.37, a fifth up,
        // 0.7, where the strike adds the spare's frames again from its own fraction); at 2
        // the peaks count.
        const double fifth = std::pow(2.0, 7.0 / 12.0);
        const double steps[][3] = {{1.0, 1.0, 1},  {1.37, 1.0, 1},  {0.8, 1.25, 1},  {1.5, 1.0, 1},
                                   {1.5, 1.0, 1},  {1.0, fifth, 1}, {1.0, fifth, 1}, {0.7, 1.0, 1},
                                   {2.0, 1.0, -1}, {1.0, 1.0, 1},   {1.0, 1.0, 1}};
        for (const auto& step : steps) {
            part.setStretch(step[0], step[1]);
            renderStrikePad(part, out, 1280, prepare);
            if (prepare) {
                EXPECT_TRUE(part.strikePrepared()) << step[0] << " x " << step[1];
            }
            part.triggerOn(0, 100);
            renderStrikePad(part, out, 1, false);
            if (prepare && step[2] >= 0) {
                EXPECT_EQ(!part.strikePrepared(), step[2] != 0) << step[0] << " x " << step[1];
            }
            renderStrikePad(part, out, 5999, prepare);
        }
        // A factor change in the middle of the last note.
        part.setStretch(1.3, 1.0);
        renderStrikePad(part, out, 12000, prepare);
        part.setSample(nullptr);
    }
    expectTwinsAlikeAndHeard(outputs);
}

// A silent pad readies its next strike in its own stretcher, and one that sounds without a
// spare starts its stretcher in the strike's block: both sound exactly as strikes that start
// their own. Strikes after a release has ended the note, after a stop, after the speed
// changed once the strike was readied, and while the note still sounds, at several factors.
TEST(TolvarPad, ASilentPadReadiesItsOwnStretcherAndSoundsTheSame) {
    std::vector<float> mono(30000);
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = float(0.3 * std::sin(0.029 * double(i)) +
                        0.2 * std::sin(0.43 * double(i) + 0.001 * double(i % 991)));
    const uint64_t id = tolvar_tests::writeSample("silent.wav", mono);
    tolvar_tests::Player player;
    player.plugin().setIdParameter(0, id);
    player.render(64, 64);
    TolvarSample* sample = player.plugin().engine().pad(0).sample();
    ASSERT_NE(sample, nullptr);

    enum Before { Released, Stopped, SpeedChanged, Sounding };
    struct Step {
        double ratio, pitch;
        Before before;
    };
    const double fifth = std::pow(2.0, 7.0 / 12.0);
    const Step steps[] = {{1.0, 1.0, Released},      {1.37, 1.0, Released}, {1.5, 1.0, Stopped},
                          {0.8, 1.25, SpeedChanged}, {1.0, 1.0, Sounding},  {2.0, 1.0, Released},
                          {1.0, fifth, Sounding},    {0.7, 1.0, Stopped},   {1.0, 1.0, Released}};
    std::vector<float> outputs[2];
    for (int twin = 0; twin < 2; ++twin) {
        const bool prepare = twin == 0;
        TolvarPart part(44100.0f, 30.0f);
        // Without a spare: only silence lets the pad ready a strike.
        TolvarPart::Spare spare;
        ASSERT_TRUE(part.releaseSpare(spare));
        EXPECT_FALSE(part.hasSpare());
        part.setSample(sample);
        part.setRegion(0.1f, 0.8f, 0.25f, 0.3f);
        part.setModes(TolvarPart::EgMode::Gate, true, false, true);
        std::vector<float>& out = outputs[twin];
        for (const Step& step : steps) {
            part.setStretch(step.ratio, step.pitch);
            if (step.before == Sounding) {
                renderStrikePad(part, out, 1280, prepare);
                EXPECT_FALSE(part.strikePrepared()) << step.ratio;
            } else {
                // The release of 100 ms ends the note.
                part.noteOff();
                renderStrikePad(part, out, 6400, prepare);
                EXPECT_FALSE(part.playing());
                if (step.before == Stopped)
                    part.stop();
                if (step.before == SpeedChanged)
                    part.setStretch(step.ratio * 1.1, step.pitch);
                if (step.before != Sounding)
                    renderStrikePad(part, out, 1280, prepare);
                if (step.before == SpeedChanged) {
                    part.setStretch(step.ratio, step.pitch);
                    renderStrikePad(part, out, 1280, prepare);
                }
                EXPECT_EQ(part.strikePrepared(), prepare) << step.ratio;
            }
            part.triggerOn(0, 100);
            renderStrikePad(part, out, 1, false);
            EXPECT_FALSE(part.strikePrepared());
            renderStrikePad(part, out, 5999, prepare);
        }
        part.setStretch(1.3, 1.0);
        renderStrikePad(part, out, 12000, prepare);
        part.setSample(nullptr);
    }
    expectTwinsAlikeAndHeard(outputs);
}

// An engine's spare stretchers go only to pads that sound: none before a strike, one for each
// pad that sounds, given back when it falls silent and lent again to the next that sounds.
TEST(TolvarPad, TheEngineLendsSpareStretchersOnlyToPadsThatSound) {
    const uint64_t id = tolvar_tests::writeSample("lent.wav", tolvar_tests::sine(44100, 441.0));
    tolvar_tests::Player player;
    for (int p = 0; p < 3; ++p) {
        player.defaults(p);
        player.plugin().setIdParameter(p * pad::kParameters, id);
        player.set(p, pad::kEgMode, 0.0f);
        player.set(p, pad::kLoopOn, 1.0f);
    }
    player.render(64, 64);
    Tolvar& engine = player.plugin().engine();
    const auto holding = [&engine] {
        std::array<bool, 3> held{};
        for (int p = 0; p < 3; ++p)
            held[size_t(p)] = engine.pad(p).hasSpare();
        return held;
    };
    // Lent at the next block once made.
    const auto settle = [&] {
        player.render(64, 64);
        engine.waitForSamples();
        player.render(128, 64);
    };
    EXPECT_EQ(holding(), (std::array<bool, 3>{false, false, false}));
    player.render(64, 64, {{0, 0x90, 36, 100}, {0, 0x90, 37, 100}});
    settle();
    EXPECT_EQ(holding(), (std::array<bool, 3>{true, true, false}));
    // The release of 100 ms ends pad 0's note.
    player.render(8192, 64, {{0, 0x80, 36, 0}});
    EXPECT_FALSE(engine.pad(0).playing());
    EXPECT_EQ(holding(), (std::array<bool, 3>{false, true, false}));
    player.render(64, 64, {{0, 0x90, 38, 100}});
    settle();
    EXPECT_EQ(holding(), (std::array<bool, 3>{false, true, true}));
}

// Six pads struck together away from factor 1, four times a second in blocks of 64, run
// their stretchers' frames ahead of need, spread over the blocks: no block runs more frames
// than the pads' first outputs leave room for. Pads whose first outputs last a few blocks
// (factors below 1, as the tempo-synced loops of Init have) and pads that all run out in
// the same block.
TEST(TolvarPad, PadsStruckTogetherRunTheirFramesInBlocksOfTheirOwn) {
    std::vector<float> mono(44100);
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = float(0.4 * std::sin(0.05 * double(i)) + 0.2 * std::sin(0.0131 * double(i)));
    const uint64_t id = tolvar_tests::writeSample("together.wav", mono);
    struct Case {
        std::array<float, 6> bpm;
        float pitch;
        int most;
    };
    // At a host tempo of 120 the factor is bpm / 120.
    const Case cases[] = {{{92, 92, 80, 120, 90, 110}, 0.0f, 1},
                          {{90, 90, 90, 90, 90, 90}, 0.0f, 2},
                          {{180, 180, 180, 180, 180, 180}, 0.0f, 1},
                          {{120, 120, 120, 120, 120, 120}, 7.0f, 1}};
    for (const Case& c : cases) {
        tolvar_tests::Player player;
        player.plugin().setTempo(120.0f);
        for (int p = 0; p < 6; ++p) {
            player.defaults(p);
            player.plugin().setIdParameter(p * pad::kParameters, id);
            player.set(p, pad::kEgMode, 0.0f);
            player.set(p, pad::kLoopOn, 1.0f);
            player.set(p, pad::kBpmSync, 1.0f);
            player.set(p, pad::kBpm, c.bpm[size_t(p)]);
            player.set(p, pad::kPitch, c.pitch);
        }
        player.render(64, 64);
        const Tolvar& engine = player.plugin().engine();
        const auto wholeFrames = [&engine] {
            uint64_t sum = 0;
            for (int p = 0; p < 6; ++p)
                sum += engine.pad(p).wholeFramesRun();
            return sum;
        };
        std::vector<tolvar_tests::TimedMidi> strike;
        for (uint8_t note = 36; note <= 41; ++note)
            strike.push_back({0, 0x90, note, 100});
        // Strikes every 172 blocks (a quarter second); the blocks counted start after the
        // third, once each pad has had the time to ready its spare stretcher.
        uint64_t most = 0, strikes = 0;
        for (int block = 0; block < 3 * 689; ++block) {
            const bool struck = block % 172 == 0 && block >= 689 - 172;
            const uint64_t before = wholeFrames();
            player.render(64, 64, struck ? strike : std::vector<tolvar_tests::TimedMidi>{});
            strikes += struck && block >= 689;
            if (block >= 689)
                most = std::max(most, wholeFrames() - before);
        }
        EXPECT_EQ(strikes, 8u);
        EXPECT_LE(most, uint64_t(c.most)) << c.bpm[0] << " bpm, pitch " << c.pitch;
        for (int p = 0; p < 6; ++p)
            EXPECT_TRUE(engine.pad(p).playing());
    }
}
