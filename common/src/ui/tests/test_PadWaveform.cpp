// The pad editors' waveform renderer: jobs run off the main thread in order, results land on
// the main queue, and a renderer that goes away first waits for its jobs and drops their results.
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
