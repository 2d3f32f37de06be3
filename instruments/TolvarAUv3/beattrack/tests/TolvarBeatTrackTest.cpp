#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BeatMaterial.h"
#include "FreshProcess.h"
#include "TolvarAUv3/beattrack/AubioLibrary.h"
#include "TolvarAUv3/beattrack/TolvarBeatTrack.h"

using velmar::sorvik::plugin::tolvar::TolvarBeatTrack;
using velmar::sorvik::plugin::tolvar::TolvarBeatTracker;

namespace {

// A tracker that reports fixed ticks and keeps the size of the signal it was given.
class ScriptedTracker : public TolvarBeatTracker {
public:
    ScriptedTracker(std::vector<float> ticks, size_t* signalSize) : ticks_(std::move(ticks)), signalSize_(signalSize) {}
    void reset() override {}
    void compute(const std::vector<float>& signal, std::vector<float>& ticks) override {
        *signalSize_ = signal.size();
        ticks.insert(ticks.end(), ticks_.begin(), ticks_.end());
    }

private:
    std::vector<float> ticks_;
    size_t* signalSize_;
};

float estimateOfTicks(std::vector<float> ticks) {
    TolvarBeatTrack track;
    track.m_ticks = std::move(ticks);
    EXPECT_TRUE(track.EstimateBPM());
    EXPECT_TRUE(track.m_ticks.empty());
    return track.m_BPM;
}

} // namespace

TEST(TolvarBeatTrack, HistogramAveragesTheTempiAroundItsMode) {
    struct Case {
        std::vector<float> ticks;
        float bpm;
    };
    const Case cases[] = {
        {{0.0f, 0.5f, 1.0f, 1.5f, 2.0f}, 120.0f},
        // Intervals 0.48, 0.5, 0.5 (the first exact in single precision): candidates 62.5,
        // 60, 60, mode 60, so 120; 125 lies exactly 5 away and is left out.
        {{0.0f, 0.48f, 0.98f, 1.48f}, 120.0f},
        // 118 and 122 lie within 5 of the mode's 120 and are averaged with it.
        {{0.0f, 0.5f, 1.0f, 1.0f + 60.0f / 118.0f, 1.0f + 60.0f / 118.0f + 60.0f / 122.0f}, 120.0f},
        {{1.0f}, 0.0f},
        {{}, 0.0f},
        // Repeated and reversed ticks say nothing and leave the rest to decide.
        {{0.0f, 0.5f, 0.5f, 1.0f, 0.9f, 1.4f}, 120.0f},
        {{2.0f, 2.0f, 2.0f}, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(estimateOfTicks(c.ticks), c.bpm, 1e-3) << c.ticks.size();
}

TEST(TolvarBeatTrack, EmptyInputIsRefusedAndKeepsThePreviousEstimate) {
    size_t signalSize = 0;
    TolvarBeatTrack track(std::make_unique<ScriptedTracker>(std::vector<float>{0.0f, 0.5f, 1.0f}, &signalSize));
    const std::vector<float> samples(1000, 0.0f);
    EXPECT_TRUE(track.ComputeBPM(samples.data(), 1000, 44100.0));
    EXPECT_FLOAT_EQ(track.m_BPM, 120.0f);
    EXPECT_FALSE(track.ComputeBPM(samples.data(), 0, 44100.0));
    EXPECT_FLOAT_EQ(track.m_BPM, 120.0f);
}

TEST(TolvarBeatTrack, OtherRatesAreResampledTo44100) {
    for (const double rate : {48000.0, 22050.0, 96000.0}) {
        size_t signalSize = 0;
        TolvarBeatTrack track(std::make_unique<ScriptedTracker>(std::vector<float>{}, &signalSize));
        for (const uint32_t count : {1u, 1000u, 44100u, 100003u}) {
            const std::vector<float> samples(count, 0.25f);
            ASSERT_TRUE(track.ComputeBPM(samples.data(), count, rate));
            const float r = float(44100.0 / rate);
            EXPECT_EQ(signalSize, size_t(r * float(count) + 64.0f)) << rate << " " << count;
        }
        EXPECT_TRUE(track.m_input.empty());
    }
    size_t signalSize = 0;
    TolvarBeatTrack same(std::make_unique<ScriptedTracker>(std::vector<float>{}, &signalSize));
    const std::vector<float> samples(777, 0.1f);
    same.ComputeBPM(samples.data(), 777, 44100.0);
    EXPECT_EQ(signalSize, 777u);
}

TEST(TolvarBeatTrack, ResamplerKeepsASineAndItsLevel) {
    // A 1 kHz sine at 48 kHz comes out as a 1 kHz sine at 44.1 kHz at 0.95 of its level,
    // in step with the input (no delay).
    verrickProTSM::SingleChannelResampler_c resampler;
    const float r = float(44100.0 / 48000.0);
    resampler.SetPitchFactor(r);
    std::vector<float> in(48000), out;
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = float(std::sin(2 * M_PI * 1000.0 * double(i) / 48000.0));
    std::vector<float> chunk(2048);
    for (size_t at = 0; at < in.size(); at += 1024) {
        const auto n = uint32_t(std::min<size_t>(1024, in.size() - at));
        const uint32_t m = resampler.ResampleProcess(in.data() + at, n, chunk.data());
        out.insert(out.end(), chunk.begin(), chunk.begin() + m);
    }
    ASSERT_GT(out.size(), 43000u);
    double worst = 0.0;
    for (size_t k = 200; k < 43000; ++k) {
        const double expected = 0.95 * std::sin(2 * M_PI * 1000.0 * double(k) / 44100.0);
        worst = std::max(worst, std::fabs(double(out[k]) - expected));
    }
    EXPECT_LT(worst, 0.01);
}

TEST(TolvarBeatTrack, SilenceGivesNoTempoAndNoiseAFiniteOne) {
    TolvarBeatTrack track;
    const std::vector<float> silence(44100 * 5, 0.0f);
    EXPECT_TRUE(track.ComputeBPM(silence.data(), uint32_t(silence.size()), 44100.0));
    EXPECT_EQ(track.m_BPM, 0.0f);
    std::vector<float> noise(48000 * 8);
    uint32_t state = 99;
    for (float& v : noise) {
        state = state * 1664525u + 1013904223u;
        v = float(int32_t(state >> 8) - (1 << 23)) / float(1 << 23) * 0.5f;
    }
    EXPECT_TRUE(track.ComputeBPM(noise.data(), uint32_t(noise.size()), 48000.0));
    EXPECT_TRUE(std::isfinite(track.m_BPM));
    EXPECT_GE(track.m_BPM, 0.0f);
}

// aubio (and the FFmpeg libraries it links) is mapped on the first estimate, not before.
// Checked in a fresh process: another case of this program may have estimated first.
TEST(TolvarBeatTrack, AubioIsLoadedOnTheFirstEstimate) {
    checkInFreshProcess([] {
        auto mapped = [] {
            std::ifstream maps("/proc/self/maps");
            std::string line;
            while (std::getline(maps, line))
                if (line.find("libaubio") != std::string::npos)
                    return true;
            return false;
        };
        EXPECT_FALSE(velmar::sorvik::plugin::tolvar::AubioLibrary::loaded());
        EXPECT_FALSE(mapped());
        TolvarBeatTrack track;
        const std::vector<float> silence(44100, 0.0f);
        EXPECT_TRUE(track.ComputeBPM(silence.data(), uint32_t(silence.size()), 44100.0));
        EXPECT_TRUE(velmar::sorvik::plugin::tolvar::AubioLibrary::loaded());
        EXPECT_TRUE(mapped());
    });
}

// The acceptance suite: click tracks and drum loops at seven tempi, two bars to 30 s, at
// 44.1 and 48 kHz. Every estimate of eight bars or more lies within 1 BPM, shorter ones
// within 2, and no estimate is half or double the tempo.
class TolvarBeatAcceptance : public ::testing::TestWithParam<std::tuple<beat_material::Kind, double>> {};

TEST_P(TolvarBeatAcceptance, EstimatesLieNearTheTempo) {
    const auto [kind, rate] = GetParam();
    const double tempi[] = {70, 90, 100, 120, 128, 140, 174};
    int misses = 0, octaveErrors = 0, cases = 0;
    TolvarBeatTrack track;
    for (const double bpm : tempi) {
        const double lengths[] = {8, 16, 32, 64, 30.0 * bpm / 60.0}; // beats: 2, 4, 8, 16 bars and 30 s
        for (const double beats : lengths) {
            const auto signal = beat_material::make(kind, bpm, beats, rate);
            ASSERT_TRUE(track.ComputeBPM(signal.data(), uint32_t(signal.size()), rate));
            const double estimate = track.m_BPM;
            const double tolerance = beats >= 32 ? 1.0 : 2.0;
            const bool octave = std::fabs(estimate - bpm / 2) <= tolerance || std::fabs(estimate - bpm * 2) <= 2 * tolerance;
            ++cases;
            if (octave)
                ++octaveErrors;
            if (std::fabs(estimate - bpm) > tolerance) {
                ++misses;
                ADD_FAILURE() << bpm << " BPM, " << beats / 4 << " bars at " << rate << " Hz: " << estimate;
            }
        }
    }
    std::printf("%s at %.0f Hz: %d cases, %d misses, %d octave errors\n",
                kind == beat_material::Kind::kClicks ? "clicks" : "drums", rate, cases, misses, octaveErrors);
    EXPECT_EQ(octaveErrors, 0);
    EXPECT_EQ(misses, 0);
}

INSTANTIATE_TEST_SUITE_P(Material, TolvarBeatAcceptance,
                         ::testing::Combine(::testing::Values(beat_material::Kind::kClicks, beat_material::Kind::kDrums),
                                            ::testing::Values(44100.0, 48000.0)));
