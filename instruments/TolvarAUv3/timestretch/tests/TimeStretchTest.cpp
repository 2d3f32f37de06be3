#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "TolvarAUv3/timestretch/CpuFeatures.h"
#include "TolvarAUv3/timestretch/VerrickPro.h"
#include "TolvarAUv3/timestretch/VerrickProImpl.h"
#include "TolvarAUv3/timestretch/VerrickPro_StretcherBest.h"
#include "TolvarAUv3/timestretch/VerrickPro_TransientDetector.h"

using namespace verrickProTSM;

namespace {

// Feeds `input` (the same on both channels) in chunks of 1024 and returns every sample
// that comes out, left channel.
std::vector<float> stretch(VerrickPro& engine, const std::vector<float>& input) {
    std::vector<float> out;
    std::vector<float> left(8192), right(8192);
    for (size_t done = 0; done < input.size(); done += 1024) {
        const float* in[2] = {input.data() + done, input.data() + done};
        engine.Process(in, 1024);
        const uint32_t n = engine.Available();
        float* target[2] = {left.data(), right.data()};
        EXPECT_EQ(engine.Retrieve(target, uint16_t(n)), n);
        out.insert(out.end(), left.begin(), left.begin() + n);
    }
    return out;
}

// Feeds the two channels a hop at a time, as the pad does, and returns both channels of
// everything that comes out.
struct StereoOut {
    std::vector<float> channel[2];
};
StereoOut stretchByHops(VerrickPro& engine, const std::vector<float>& left, const std::vector<float>& right) {
    StereoOut out;
    std::vector<float> l(8192), r(8192);
    for (size_t done = 0;;) {
        const uint32_t n = engine.Available();
        float* target[2] = {l.data(), r.data()};
        engine.Retrieve(target, uint16_t(n));
        out.channel[0].insert(out.channel[0].end(), l.begin(), l.begin() + n);
        out.channel[1].insert(out.channel[1].end(), r.begin(), r.begin() + n);
        const uint32_t hop = engine.AnalysisHop();
        if (done + hop > left.size())
            return out;
        const float* in[2] = {left.data() + done, right.data() + done};
        engine.Process(in, uint16_t(hop));
        done += hop;
    }
}

std::unique_ptr<VerrickPro> primed(double speed, double pitch) {
    auto engine = std::make_unique<VerrickPro>(44100.0);
    engine->SetSpeed(speed);
    engine->SetPitch(pitch);
    engine->Reset();
    engine->ZeroPadInputBuffer();
    return engine;
}

std::vector<float> tones(size_t frames) {
    std::vector<float> x(frames);
    for (size_t i = 0; i < frames; ++i)
        x[i] = float(0.4 * std::sin(0.031 * double(i)) + 0.3 * std::sin(0.27 * double(i) + 1.0));
    return x;
}

} // namespace

TEST(TimeStretch, UnitSpeedAndPitchGiveTheInputTwoSamplesLate) {
    VerrickPro engine(44100.0);
    engine.Reset();
    engine.ZeroPadInputBuffer();
    const std::vector<float> input = tones(1024 * 40);
    const std::vector<float> out = stretch(engine, input);
    ASSERT_GE(out.size(), input.size() - 4096);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
    double worst = 0;
    for (size_t i = 0; i + 2 < out.size(); ++i)
        worst = std::max(worst, std::fabs(double(out[i + 2]) - input[i]));
    EXPECT_LT(worst, 0.7 * 3e-4);
}

TEST(TimeStretch, SteadyGainAtFactorOneAndTheResamplersGain) {
    const std::vector<float> dc(1024 * 24, 0.5f);
    VerrickPro unit(44100.0);
    unit.Reset();
    unit.ZeroPadInputBuffer();
    const std::vector<float> same = stretch(unit, dc);
    const double gain = same[same.size() - 10] / 0.5;
    EXPECT_GE(gain, 1.00018);
    EXPECT_LE(gain, 1.00028);

    // Any pitch but 1 goes through the resampler, whose DC gain is about 0.95.
    auto up = primed(0.5, 2.0);
    const std::vector<float> resampled = stretch(*up, dc);
    ASSERT_GT(resampled.size(), 2000u);
    EXPECT_NEAR(resampled[resampled.size() - 10] / 0.5, 0.95, 0.01);
}

TEST(TimeStretch, SpeedSetsTheDurationAndResetEmptiesTheOutput) {
    const std::vector<float> input = tones(1024 * 60);
    for (const double speed : {0.5, 2.0, 3.0}) {
        auto made = primed(speed, 1.0);
        VerrickPro& engine = *made;
        const size_t n = stretch(engine, input).size();
        EXPECT_NEAR(double(n) / double(input.size()), speed, 0.1 * speed) << speed;
        engine.Reset();
        EXPECT_EQ(engine.Available(), 0u);
        float left[4] = {1, 1, 1, 1}, right[4] = {1, 1, 1, 1};
        float* target[2] = {left, right};
        EXPECT_EQ(engine.Retrieve(target, 4), 0u);
        EXPECT_EQ(left[3], 0.0f);
        EXPECT_EQ(right[0], 0.0f);
    }
}

TEST(TimeStretch, LargeStretchWithPitchKeepsEveryFrame) {
    // Fed one analysis hop at a time, as the pads do, nothing is dropped even at 12 x.
    for (const double pitch : {0.5, 2.0}) {
        auto made = primed(12.0, pitch);
        VerrickPro& engine = *made;
        const std::vector<float> input = tones(1024 * 40);
        size_t out = 0;
        std::vector<float> left(8192), right(8192);
        float* target[2] = {left.data(), right.data()};
        for (size_t done = 0; done < input.size();) {
            const auto n = uint16_t(std::min<size_t>(engine.AnalysisHop(), input.size() - done));
            const float* in[2] = {input.data() + done, input.data() + done};
            engine.Process(in, n);
            done += n;
            ASSERT_LT(engine.Available(), 8190u);
            out += engine.Retrieve(target, uint16_t(engine.Available()));
        }
        // Less the latency skipped at the start (about two frames' worth of output).
        EXPECT_NEAR(double(out) / double(input.size()), 12.0, 0.8) << pitch;
    }
}

TEST(TimeStretch, ANoteStartsOnTimeAtEveryFactor) {
    // A click at the first input sample comes out within a few samples of the start.
    for (const double speed : {0.5, 2.0, 3.0}) {
        auto made = primed(speed, 1.0);
        std::vector<float> input(1024 * 16, 0.0f);
        for (int i = 0; i < 200; ++i)
            input[size_t(i)] = float(std::exp(-i / 40.0) * std::sin(i * 0.7));
        const std::vector<float> out = stretch(*made, input);
        size_t peak = 0;
        for (size_t i = 0; i < out.size(); ++i)
            if (std::fabs(out[i]) > std::fabs(out[peak]))
                peak = i;
        EXPECT_LT(peak, 64u) << speed;
    }
}

TEST(TimeStretch, HopsAndLockCoefficientFollowTheFactor) {
    struct Case {
        double factor;
        int ha, hs;
        float lock;
    };
    VerrickPro_StretcherBest stretcher(44100.0);
    for (const Case c : {Case{2.0, 512, 1024, 4.0f / 3.0f}, Case{0.5, 1024, 512, 5.0f / 6.0f},
                         Case{1.5, 682, 1023, 7.0f / 6.0f}, Case{1.7, 602, 1023, float(1.7 / 3 + 2.0 / 3)}}) {
        stretcher.SetStretchFactor(c.factor);
        EXPECT_EQ(stretcher.AnalysisHop(), c.ha) << c.factor;
        EXPECT_EQ(stretcher.SynthesisHop(), c.hs) << c.factor;
        EXPECT_FLOAT_EQ(stretcher.LockCoefficient(), c.lock) << c.factor;
    }
    // 1.7 gives an exact synthesis hop of 1023.4: the remainder carries into a 1024.
    VerrickPro_StretcherBest carried(44100.0);
    carried.SetStretchFactor(1.7);
    std::vector<float> left(4096), right(4096), outLeft(8192), outRight(8192);
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    std::vector<uint32_t> hops;
    for (int i = 0; i < 4; ++i)
        hops.push_back(carried.Process(in, out));
    EXPECT_EQ(hops, (std::vector<uint32_t>{1023, 1023, 1023, 1024}));
}

TEST(TimeStretch, PeaksDivideTheSpectrumHalfWay) {
    PhaseLockData table[4] = {};
    table[0].peak = 10;
    table[1].peak = 21;
    VerrickPro_StretcherBest::PhaseLocking(2, 0, table, 5);
    EXPECT_EQ(table[0].start, 5);
    EXPECT_EQ(table[0].end, 16);
    EXPECT_EQ(table[1].start, 16);
    EXPECT_EQ(table[1].end, 2048);
    EXPECT_EQ(table[1].savedPeak, 21);
    // The next frame's peak at 18 continues the peak whose region holds it.
    table[0].peak = 18;
    VerrickPro_StretcherBest::PhaseLocking(1, 2, table, 5);
    EXPECT_EQ(table[0].previousPeak, 21);
    EXPECT_EQ(table[0].end, 2048);
}

TEST(TimeStretch, PitchLimits) {
    VerrickPro engine(44100.0);
    engine.SetPitch(0.125);
    engine.SetPitch(4.0);
    EXPECT_DEATH(engine.SetPitch(0.1), "rate>0 && rate <= UpSamplingRatio");
    EXPECT_DEATH(engine.SetSpeed(0.0), "speed > 0");
}

TEST(TransientDetector, BandsAndConstantsAtBothRates) {
    struct Band {
        int start, end;
    };
    const std::vector<Band> at44 = {{6, 19},    {19, 37},   {37, 59},   {59, 85},   {85, 118},  {118, 160},
                                    {160, 215}, {215, 293}, {293, 409}, {409, 594}, {594, 2048}};
    const std::vector<Band> at48 = {{5, 17},    {17, 34},   {34, 54},   {54, 79},   {79, 108},  {108, 147},
                                    {147, 198}, {198, 269}, {269, 375}, {375, 546}, {546, 2048}};
    for (const auto& [rate, bands, size, index] :
         {std::tuple{44100.0, at44, 3, 1}, std::tuple{48000.0, at48, 4, 2}}) {
        VerrickPro_TransientDetector detector(rate);
        for (int i = 0; i < VerrickPro_TransientDetector::kBands; ++i) {
            EXPECT_EQ(detector.band(i).start, bands[size_t(i)].start) << rate << " band " << i;
            EXPECT_EQ(detector.band(i).end, bands[size_t(i)].end) << rate << " band " << i;
            EXPECT_EQ(detector.band(i).median.size(), size);
            EXPECT_EQ(detector.band(i).median.index(), index);
        }
    }
    VerrickPro_TransientDetector detector(44100.0);
    EXPECT_EQ(detector.highBin(), 278);
    EXPECT_NEAR(detector.decay(), 0.98446, 1e-5);
}

TEST(TransientDetector, AClickAfterSilenceMarksBinsThatThenCountDown) {
    VerrickPro_TransientDetector detector(44100.0);
    std::vector<int16_t> countdown(2049, 0);
    const std::vector<float> silence(2049, 0.0f), flat(2049, 1.0f), zero(2049, 0.0f);
    for (int i = 0; i < 4; ++i)
        detector.Process(countdown.data(), silence.data(), silence.data(), zero.data(), zero.data(),
                         zero.data(), 1.0f);
    EXPECT_EQ(countdown[300], 0);
    detector.Process(countdown.data(), flat.data(), silence.data(), zero.data(), zero.data(), zero.data(),
                     2.0f);
    EXPECT_EQ(countdown[300], 2);
    EXPECT_EQ(countdown[2047], 2);
    EXPECT_EQ(countdown[2], 0);
    // Steady from here on: no votes, one step down per frame.
    detector.Process(countdown.data(), flat.data(), flat.data(), zero.data(), zero.data(), zero.data(), 2.0f);
    EXPECT_EQ(countdown[300], 1);
    detector.Process(countdown.data(), flat.data(), flat.data(), zero.data(), zero.data(), zero.data(), 2.0f);
    EXPECT_EQ(countdown[300], 0);
}

// Where AVX2 runs, the bands' scores and changes summed in its lanes are the portable sums
// bit for bit, and so are the onsets and countdowns they give, at several rates and over
// frames with attacks.
TEST(TransientDetector, TheAvx2SumsGiveThePortableSumsBitForBit) {
    if (!HasAvx2())
        GTEST_SKIP() << "no AVX2 here";
    for (const double rate : {22050.0, 44100.0, 48000.0, 96000.0}) {
        VerrickPro_TransientDetector detectors[2] = {VerrickPro_TransientDetector(rate),
                                                     VerrickPro_TransientDetector(rate)};
        std::vector<int16_t> countdowns[2] = {std::vector<int16_t>(2049, 0), std::vector<int16_t>(2049, 0)};
        std::vector<std::vector<float>> magnitudes(3, std::vector<float>(2049, 0.0f));
        std::vector<std::vector<float>> phases(3, std::vector<float>(2049, 0.0f));
        uint32_t seed = 11;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / 16777216.0f;
        };
        for (int frame = 0; frame < 40; ++frame) {
            // Every seventh frame an attack: ten times the level.
            const float level = frame % 7 == 6 ? 10.0f : 1.0f;
            for (size_t k = 0; k < 2049; ++k) {
                magnitudes[0][k] = level * next() / float(1 + k / 64);
                phases[0][k] = 6.0f * next() - 3.0f;
            }
            for (int wide = 0; wide < 2; ++wide) {
                UseAvx2ForTesting(wide == 1);
                detectors[wide].Process(countdowns[wide].data(), magnitudes[0].data(), magnitudes[1].data(),
                                        phases[0].data(), phases[1].data(), phases[2].data(), 2.0f);
            }
            UseAvx2ForTesting(true);
            EXPECT_TRUE(countdowns[0] == countdowns[1]) << rate << " " << frame;
            for (int i = 0; i < VerrickPro_TransientDetector::kBands; ++i) {
                const auto& a = detectors[0].band(i);
                const auto& b = detectors[1].band(i);
                EXPECT_EQ(std::memcmp(&a.change, &b.change, sizeof a.change), 0)
                    << rate << " " << frame << " " << i;
                EXPECT_EQ(std::memcmp(&a.peakEnvelope, &b.peakEnvelope, sizeof a.peakEnvelope), 0)
                    << rate << " " << frame << " " << i;
                EXPECT_EQ(a.onset, b.onset);
                EXPECT_EQ(a.rise, b.rise);
            }
            std::rotate(magnitudes.rbegin(), magnitudes.rbegin() + 1, magnitudes.rend());
            std::rotate(phases.rbegin(), phases.rbegin() + 1, phases.rend());
        }
    }
}

namespace {

// Each peak's previous peak by the plain search: the last previous region starting at or
// below it.
std::vector<uint16_t> previousPeaksSearched(const std::vector<PhaseLockData>& table, int count,
                                            int previousCount) {
    std::vector<uint16_t> out(size_t(count), 0);
    for (int j = 0; j < count; ++j)
        for (int e = previousCount - 1; e >= 0; --e)
            if (table[size_t(e)].start <= table[size_t(j)].peak) {
                out[size_t(j)] = table[size_t(e)].savedPeak;
                break;
            }
    return out;
}

} // namespace

// The one-pass search over rising peaks and starts finds what the plain search finds, for
// regions made by the frame before and for the starts a reset leaves at zero; tables in any
// other order take the plain search.
TEST(TimeStretch, EveryPeakContinuesThePreviousRegionHoldingIt) {
    uint32_t seed = 7;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int round = 0; round < 200; ++round) {
        const int previousCount = int(next(40)), count = 1 + int(next(40));
        std::vector<PhaseLockData> table(64);
        uint16_t peak = uint16_t(6 + next(5));
        for (int e = 0; e < previousCount; ++e) {
            table[size_t(e)].peak = table[size_t(e)].savedPeak = peak;
            peak = uint16_t(peak + 1 + next(60));
        }
        if (previousCount > 0 && round % 5 != 0)
            VerrickPro_StretcherBest::PhaseLocking(uint16_t(previousCount), 0, table.data(), 5);
        else if (round % 10 == 5)
            for (auto& entry : table)
                entry.start = uint16_t(next(2000)); // no order
        uint16_t at = uint16_t(6 + next(30));
        for (int j = 0; j < count; ++j) {
            table[size_t(j)].peak = at;
            at = uint16_t(std::min(2046, at + int(next(70))));
        }
        const std::vector<uint16_t> expected = previousPeaksSearched(table, count, previousCount);
        VerrickPro_StretcherBest::PhaseLocking(uint16_t(count), uint16_t(previousCount), table.data(), 5);
        for (int j = 0; j < count; ++j)
            ASSERT_EQ(table[size_t(j)].previousPeak, expected[size_t(j)]) << round << " " << j;
    }
}

namespace {

// Feeds `engine` from `input` at `done` one analysis hop at a time until it has output;
// `done` moves on by what it fed.
void feedUntilOutput(VerrickPro& engine, const std::vector<float>& input, size_t& done) {
    while (engine.Available() == 0) {
        const uint32_t n = engine.AnalysisHop();
        const float* in[2] = {input.data() + done, input.data() + done};
        engine.Process(in, uint16_t(n));
        done += n;
    }
}

} // namespace

// Frames analysed after a start from one synthesis hop fraction and added again from another
// leave the stretcher as a start from that other fraction would: fed on alike, both give the
// same output.
TEST(TimeStretch, FramesAddedAgainFromAnotherHopFractionRunAsThatStart) {
    const auto input = tones(30000);
    // Speed and pitch (a fifth up, and slower at pitch 1), the fraction the frames were run
    // from and the one they are added again from.
    const double fifth = std::pow(2.0, 7.0 / 12.0);
    const double cases[][4] = {{1.0, fifth, 0.1, 0.5},
                               {1.0, fifth, 0.95, 0.1},
                               {1.0, fifth, 0.4, 0.4},
                               {0.7, 1.0, 0.0, 0.99},
                               {0.7, 1.0, 0.6, 0.2}};
    auto log = std::make_unique<VerrickPro::FrameLog>();
    for (const auto& c : cases) {
        auto kept = primed(c[0], c[1]);
        auto fresh = primed(c[0], c[1]);
        StretchCarry from, to;
        from.synthesisRemainder = c[2];
        to.synthesisRemainder = c[3];
        kept->KeepFrames(log.get());
        kept->Reset();
        kept->ZeroPadInputBuffer();
        kept->LoadCarry(from);
        fresh->LoadCarry(to);
        size_t keptDone = 0, freshDone = 0;
        feedUntilOutput(*kept, input, keptDone);
        feedUntilOutput(*fresh, input, freshDone);
        ASSERT_EQ(keptDone, freshDone);
        ASSERT_TRUE(kept->ReplayWith(to)) << c[0] << " " << c[2] << " " << c[3];
        // Both on through the same input, all of their output taken.
        std::vector<float> outputs[2];
        VerrickPro* engines[2] = {kept.get(), fresh.get()};
        std::vector<float> left(8192), right(8192);
        for (int e = 0; e < 2; ++e)
            for (size_t done = keptDone;;) {
                const uint32_t n = engines[e]->Available();
                float* target[2] = {left.data(), right.data()};
                engines[e]->Retrieve(target, uint16_t(n));
                outputs[e].insert(outputs[e].end(), left.begin(), left.begin() + n);
                outputs[e].insert(outputs[e].end(), right.begin(), right.begin() + n);
                const uint32_t hop = engines[e]->AnalysisHop();
                if (done + hop > input.size())
                    break;
                const float* in[2] = {input.data() + done, input.data() + done};
                engines[e]->Process(in, uint16_t(hop));
                done += hop;
            }
        EXPECT_GT(outputs[0].size(), 20000u);
        EXPECT_TRUE(outputs[0] == outputs[1]) << c[0] << " " << c[2] << " " << c[3];
    }
    // Without every frame since the Reset kept, nothing is added again.
    auto unkept = primed(1.0, fifth);
    StretchCarry carry;
    EXPECT_FALSE(unkept->ReplayWith(carry));
}

// A mono source runs the left channel alone and gives it on both: bit for bit what the two
// channels fed the same signal give, at factor 1, stretched, resampled and through attacks
// (a countdown of 1 and, from a factor of 5/3, of 2).
TEST(TimeStretch, AMonoSourceGivesWhatBothChannelsFedAlikeGive) {
    std::vector<float> input = tones(40000);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] += float(std::exp(-double(i % 9000) / 200.0) * std::sin(0.9 * double(i)));
    const double cases[][2] = {{1.0, 1.0}, {1.3, 1.0}, {2.0, 1.0}, {1.0, 1.5}, {0.8, 0.75}};
    for (const auto& c : cases) {
        std::vector<float> outputs[2][2];
        for (int mono = 0; mono < 2; ++mono) {
            auto engine = std::make_unique<VerrickPro>(44100.0);
            engine->SetSpeed(c[0]);
            engine->SetPitch(c[1]);
            engine->SetMono(mono == 1);
            engine->Reset();
            engine->ZeroPadInputBuffer();
            StereoOut out = stretchByHops(*engine, input, input);
            outputs[mono][0] = std::move(out.channel[0]);
            outputs[mono][1] = std::move(out.channel[1]);
        }
        EXPECT_GT(outputs[0][0].size(), 20000u);
        EXPECT_TRUE(outputs[1][0] == outputs[0][0]) << c[0] << " " << c[1];
        EXPECT_TRUE(outputs[1][1] == outputs[0][1]) << c[0] << " " << c[1];
        EXPECT_TRUE(outputs[1][1] == outputs[1][0]) << c[0] << " " << c[1];
    }
}

// A Reset clears only slot 0 of the input and output rings: a stretcher that played a note
// and was reset plays the next exactly as a new one given the carry it left, its rings full
// of the last note's samples (at factor 1, stretched, resampled two octaves down and up, at
// a fractional hop, mono and stereo).
TEST(TimeStretch, AStretcherResetAfterANotePlaysTheNextAsANewOne) {
    const std::vector<float> first = tones(1024 * 30);
    std::vector<float> second(1024 * 26);
    for (size_t i = 0; i < second.size(); ++i)
        second[i] = float(0.5 * std::sin(0.013 * double(i)) * std::exp(-double(i % 7000) / 900.0));
    const double cases[][2] = {{1.0, 1.0}, {1.5, 1.0}, {0.7, 1.4983}, {4.0, 0.25}, {0.5, 2.0}};
    for (const auto& c : cases)
        for (const bool mono : {false, true}) {
            auto run = [&](VerrickPro& engine, const std::vector<float>& input, const StretchCarry* carry) {
                engine.SetSpeed(c[0]);
                engine.SetPitch(c[1]);
                engine.SetMono(mono);
                engine.Reset();
                if (carry)
                    engine.LoadCarry(*carry);
                engine.ZeroPadInputBuffer();
                return stretch(engine, input);
            };
            VerrickPro used(44100.0), fresh(44100.0);
            ASSERT_GT(run(used, first, nullptr).size(), 4096u);
            StretchCarry carry;
            used.SaveCarry(carry);
            const std::vector<float> again = run(used, second, nullptr);
            EXPECT_GT(again.size(), 4096u);
            EXPECT_TRUE(again == run(fresh, second, &carry)) << c[0] << " " << c[1] << " mono " << mono;
        }
}

// Where AVX2 runs, its eight-lane paths give what the portable paths give, bit for bit: two
// channels apart, a mono sample on both and a mono source, at factor 1, stretched both ways,
// resampled and through attacks.
TEST(TimeStretch, TheAvx2PathsGiveThePortablePathsOutputBitForBit) {
    if (!HasAvx2())
        GTEST_SKIP() << "no AVX2 here";
    std::vector<float> left = tones(30000), right(left.size());
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] += float(std::exp(-double(i % 7000) / 150.0) * std::sin(0.9 * double(i)));
        right[i] = float(0.5 * std::sin(0.043 * double(i)) + 0.2 * std::sin(0.61 * double(i) + 2.0)) +
                   float(std::exp(-double((i + 3000) % 7000) / 90.0) * std::sin(1.3 * double(i)));
    }
    enum Source { Apart, Alike, Mono };
    const double cases[][2] = {{1.0, 1.0}, {1.3, 1.0}, {2.0, 1.0}, {0.6, 1.0}, {1.0, 1.5}, {0.8, 0.75}};
    for (const Source source : {Apart, Alike, Mono}) {
        for (const auto& c : cases) {
            std::vector<float> outputs[2][2];
            for (int wide = 0; wide < 2; ++wide) {
                UseAvx2ForTesting(wide == 1);
                auto engine = std::make_unique<VerrickPro>(44100.0);
                engine->SetSpeed(c[0]);
                engine->SetPitch(c[1]);
                engine->SetMono(source == Mono);
                engine->Reset();
                engine->ZeroPadInputBuffer();
                StereoOut out = stretchByHops(*engine, left, source == Apart ? right : left);
                outputs[wide][0] = std::move(out.channel[0]);
                outputs[wide][1] = std::move(out.channel[1]);
            }
            UseAvx2ForTesting(true);
            const auto same = [](const std::vector<float>& a, const std::vector<float>& b) {
                return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
            };
            EXPECT_GT(outputs[0][0].size(), 15000u);
            EXPECT_TRUE(same(outputs[1][0], outputs[0][0])) << source << " " << c[0] << " " << c[1];
            EXPECT_TRUE(same(outputs[1][1], outputs[0][1])) << source << " " << c[0] << " " << c[1];
        }
    }
}
