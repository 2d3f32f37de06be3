// The pad editors' waveform renderer: jobs run off the main thread in order, results land on
// the main queue, and a renderer that goes away first waits for its jobs and drops their results;
// a display draws each sample once and answers from the cache after that.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "foundation/RunLoop.h"
#include "ui/PadWaveform.h"

namespace {

TEST(PadWaveformRenderer, RendersInOrderOffTheMainThreadAndHandsBackOnTheMainQueue) {
    fnd::RunLoop::main().reset();
    PadWaveformRenderer renderer("test.wavegenerator");
    const auto main = std::this_thread::get_id();
    std::vector<uint32_t> landed;
    std::atomic<int> offMain = 0;
    for (uint32_t i = 1; i <= 3; ++i)
        renderer.render(
            [i, main, &offMain] {
                offMain += std::this_thread::get_id() != main;
                PadWaveformEntry entry;
                entry.frames = i;
                return entry;
            },
            [&](const PadWaveformEntry& entry) {
                EXPECT_EQ(std::this_thread::get_id(), main);
                landed.push_back(entry.frames);
            });
    renderer.finish();
    EXPECT_EQ(landed, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(offMain.load(), 3);
    EXPECT_EQ(renderer.count(), 3);
}

TEST(PadWaveformRenderer, GoingAwayWaitsForQueuedJobsAndDropsTheirResults) {
    fnd::RunLoop::main().reset();
    std::atomic<bool> ran = false;
    bool handed = false;
    {
        PadWaveformRenderer renderer("test.wavegenerator");
        renderer.render(
            [&ran] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                ran = true;
                return PadWaveformEntry{};
            },
            [&handed](const PadWaveformEntry&) { handed = true; });
    }
    // The job had finished when the renderer was gone; its result never lands.
    EXPECT_TRUE(ran.load());
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(handed);
}

TEST(PadWaveformShow, DrawsASampleOnceThenAnswersFromTheCacheAtOnce) {
    fnd::RunLoop::main().reset();
    PadWaveformCache cache;
    PadWaveformRenderer renderer("test.wavegenerator");
    std::atomic<int> draws = 0;
    auto draw = [&draws](uint32_t frames) {
        return [&draws, frames] {
            ++draws;
            PadWaveformEntry entry;
            entry.frames = frames;
            return entry;
        };
    };
    std::vector<uint32_t> shown;
    auto apply = [&shown](const PadWaveformEntry& entry) { shown.push_back(entry.frames); };

    // Not cached: drawn on the queue, handed over on the main queue.
    padwaveform::show(cache, renderer, "Kick.wav", draw(100), apply);
    EXPECT_TRUE(shown.empty());
    renderer.finish();
    EXPECT_EQ(shown, (std::vector<uint32_t>{100}));

    // Cached: handed over during the call, not drawn again; another sample is drawn.
    padwaveform::show(cache, renderer, "Kick.wav", draw(999), apply);
    EXPECT_EQ(shown, (std::vector<uint32_t>{100, 100}));
    padwaveform::show(cache, renderer, "Snare.wav", draw(200), apply);
    renderer.finish();
    EXPECT_EQ(shown, (std::vector<uint32_t>{100, 100, 200}));
    EXPECT_EQ(draws.load(), 2);
    EXPECT_EQ(cache.count(), 2u);
}

TEST(PadWaveformBars, SpanEachColumnsMinimumToMaximum) {
    const std::vector<int16_t> stereo = {16384, 16384, -16384, -16384, 0, 0};
    const auto bars = padwaveform::bars(stereo, 3, 2, 1, 42);
    ASSERT_EQ(bars.size(), 1u);
    const double a = 42.0 / 2 - 1;
    EXPECT_DOUBLE_EQ(bars[0].y, 21 - a * 0.5);
    EXPECT_DOUBLE_EQ(bars[0].height, a);
    EXPECT_NE(padwaveform::image(stereo, 3, 2, {10, 42}, {0, 0, 0, 1}), nullptr);
    EXPECT_EQ(padwaveform::image(stereo, 3, 2, {0, 42}, {0, 0, 0, 1}), nullptr);
}

} // namespace
