// The display strip's drawings: waveform bars, envelope spans and the path cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NorrowWaveformDrawing.h"

namespace {

using namespace NorrowDrawing;

TEST(NorrowWaveformBars, SpanMinToMaxOfEachColumn) {
    // Mono, four frames over two columns: column 0 covers frame 0, column 1 frames 1 and 2.
    const std::vector<int16_t> mono = {16384, -16384, 0, 0};
    const auto bars = waveformBars(mono, 4, 1, 2, 42);
    ASSERT_EQ(bars.size(), 2u);
    const double a = 42.0 / 2 - 1;
    // A single-valued column still gets a bar one point high at its value.
    EXPECT_DOUBLE_EQ(bars[0].y, 21 - a * 0.5);
    EXPECT_DOUBLE_EQ(bars[0].height, 1.0);
    // The bar spans exactly from the column's max (0) down to its min (-16384).
    EXPECT_DOUBLE_EQ(bars[1].y, 21);
    EXPECT_DOUBLE_EQ(bars[1].height, a * 0.5);

    // Stereo frames are summed and halved.
    const std::vector<int16_t> stereo = {8192, 8192, 8192, 8192, 0, 0};
    const auto stereoBars = waveformBars(stereo, 3, 2, 1, 42);
    ASSERT_EQ(stereoBars.size(), 1u);
    EXPECT_DOUBLE_EQ(stereoBars[0].y, 21 - a * 8192 / 32768.0);

    // Fewer than two frames or no channels: nothing drawn, but an image of the size.
    EXPECT_TRUE(waveformBars(mono, 1, 1, 10, 42).empty());
    EXPECT_TRUE(waveformBars(mono, 4, 0, 10, 42).empty());
    EXPECT_NE(waveformImage(mono, 1, 1, {266, 42}), nullptr);
}

TEST(NorrowEnvelope, HoldAndDecayAreFourthPowerTimesFiveSeconds) {
    EXPECT_FLOAT_EQ(envelopeSeconds(0.5f), 0.3125f);
    EXPECT_FLOAT_EQ(envelopeSeconds(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(envelopeSeconds(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(pitchRatio(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(pitchRatio(0.75f), 2.0f);
    EXPECT_FLOAT_EQ(pitchRatio(0.25f), 0.5f);

    // One second of sample at 1000 Hz drawn 1000 points wide: one point per frame.
    EnvelopeValues values;
    values.hold = 0.5f;   // 312.5 ms
    values.decay = 0.5f;  // 312.5 ms
    values.start = 0.0f;
    EnvelopeSpan span = envelopeSpan(values, 1000, 1000, 1000);
    EXPECT_DOUBLE_EQ(span.start, 0);
    EXPECT_DOUBLE_EQ(span.holdEnd, 312);
    EXPECT_DOUBLE_EQ(span.end, 625);

    // An octave up consumes the sample twice as fast: twice the width in frames.
    values.pitch = 0.75f;
    span = envelopeSpan(values, 1000, 1000, 1000);
    EXPECT_DOUBLE_EQ(span.holdEnd, 625);
    EXPECT_DOUBLE_EQ(span.end, 1250);

    // Hold and decay 0 from the start point: a zero-width shape there.
    values = {};
    values.start = 0.5f;
    span = envelopeSpan(values, 1001, 1000, 1001);
    EXPECT_DOUBLE_EQ(span.start, 500);
    EXPECT_DOUBLE_EQ(span.holdEnd, 500);
    EXPECT_DOUBLE_EQ(span.end, 500);

    EXPECT_EQ(envelopeImage(values, 0, 44100, {266, 42}), nullptr);
    EXPECT_NE(envelopeImage(values, 1000, 44100, {266, 42}), nullptr);
}

TEST(NorrowWaveformCache, KeepsSixtyFourPathsDroppingTheLeastRecentlyUsed) {
    NorrowWaveformCache cache;
    for (int i = 0; i < 64; ++i)
        cache.cacheWaveform({nullptr, uint32_t(i), 44100}, "/s/" + std::to_string(i));
    EXPECT_EQ(cache.count(), 64u);
    // Touching the oldest keeps it; the next oldest goes when a 65th arrives.
    ASSERT_TRUE(cache.retrieveCachedWaveform("/s/0"));
    cache.cacheWaveform({nullptr, 64, 22050}, "/s/64");
    EXPECT_EQ(cache.count(), 64u);
    EXPECT_TRUE(cache.retrieveCachedWaveform("/s/0"));
    EXPECT_FALSE(cache.retrieveCachedWaveform("/s/1"));
    const auto entry = cache.retrieveCachedWaveform("/s/64");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->frames, 64u);
    EXPECT_FLOAT_EQ(entry->rate, 22050);
    // The same path again replaces its entry.
    cache.cacheWaveform({nullptr, 7, 8000}, "/s/64");
    EXPECT_EQ(cache.count(), 64u);
    EXPECT_EQ(cache.retrieveCachedWaveform("/s/64")->frames, 7u);
}

} // namespace
