/*
 * Checks how the effect base class converts blocks between 16-bit and float processing, and how an
 * adapter around an effect stops calling it once input and output have been silent for long
 * enough. Two small test effects log the length of the chunks they receive, so a test can see both
 * what came out and how the work was cut up. The adapter tests hand ownership of the effect to the
 * adapter but keep a plain pointer to it, then run blocks in place and compare the log with the
 * idle flag and the hold countdown.
 */
#include "effects/BasicEffect.h"
#include "effects/FastEffectAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using velmar::pelk::BasicEffect;
using velmar::pelk::FastEffectAdapter;

namespace {

// A float effect that halves its input and records what it was asked to do.
class HalvingFloatEffect : public BasicEffect {
public:
    // Called from this constructor body, where the overrides below are already in force and the
    // vectors are built, so the calls made by Setup land in parameterCalls.
    HalvingFloatEffect() { Setup(); }
    unsigned long GetParameterCount() const override { return 3; }
    void SetParameter(unsigned long index, float value) override {
        BasicEffect::SetParameter(index, value);
        // Logged whether or not the base class accepts the index, so the log shows calls made, not
        // values stored.
        parameterCalls.push_back(index);
    }
    void ProcessReplacingFloat(float** in, float** out, unsigned long frames) noexcept override {
        chunks.push_back(frames);
        for (int ch = 0; ch < 2; ++ch)
            for (unsigned long i = 0; i < frames; ++i)
                out[ch][i] = in[ch][i] * 0.5f + tail;
    }
    std::vector<unsigned long> chunks;
    std::vector<unsigned long> parameterCalls;
    float tail = 0.0f; // added to every output sample, to model a ringing effect
};

// A 16-bit effect that negates its input.
class NegatingIntegerEffect : public BasicEffect {
public:
    bool IsFloatProcessor() const override { return false; }
    // A float block gets here through the base class, since ProcessReplacingFloat is not
    // overridden. The conversion clamps to -32767..32767, so the negated value still fits a short.
    void ProcessReplacingInteger(short** in, short** out, unsigned long frames) noexcept override {
        chunks.push_back(frames);
        for (int ch = 0; ch < 2; ++ch)
            for (unsigned long i = 0; i < frames; ++i)
                out[ch][i] = static_cast<short>(-in[ch][i]);
    }
    std::vector<unsigned long> chunks;
};

struct Block16 {
    explicit Block16(size_t frames) : left(frames), right(frames) {}
    // Refills the pointers at each call, so they stay right even if the block was copied. The
    // returned array is part of the block and lives as long as it does.
    short** io() {
        ptrs[0] = left.data();
        ptrs[1] = right.data();
        return ptrs;
    }
    std::vector<short> left, right;
    short* ptrs[2] = {};
};

} // namespace

TEST(BasicEffectBridge, ConvertsSamplesWithClampAndTruncation) {
    // The scale is 32767 and the fraction is cut off towards zero: 0.5 gives 16383.5, hence 16383,
    // and -0.5 gives -16383. The range is symmetric, so -2.0 stops at -32767, and NaN is expected
    // at that lower bound too.
    const std::pair<float, short> cases[] = {
        {1.0f, 32767},  {1.5f, 32767},  {-1.0f, -32767}, {-2.0f, -32767},
        {0.5f, 16383},  {-0.5f, -16383}, {std::numeric_limits<float>::quiet_NaN(), -32767},
        {0.0f, 0},
    };
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(BasicEffect::FloatToSample(x), expected) << x;
    EXPECT_EQ(BasicEffect::SampleToFloat(32767), 1.0f);
    EXPECT_EQ(BasicEffect::SampleToFloat(-32767), -1.0f);
}

TEST(BasicEffectBridge, IntegerBlocksReachAFloatEffectInChunksOf256) {
    HalvingFloatEffect effect;
    Block16 block(300);
    for (size_t i = 0; i < 300; ++i) {
        // The ramp peaks at 299 * 100 = 29900, inside the 16-bit range. Opposite signs in the two
        // channels make a swap visible.
        block.left[i] = static_cast<short>(i * 100);
        block.right[i] = static_cast<short>(-static_cast<int>(i) * 100);
    }
    effect.ProcessReplacingInteger(block.io(), block.io(), 300);
    EXPECT_EQ(effect.chunks, (std::vector<unsigned long>{256, 44}));
    for (size_t i = 0; i < 300; ++i) {
        EXPECT_NEAR(block.left[i], static_cast<int>(i) * 50, 1) << i;
        EXPECT_NEAR(block.right[i], -static_cast<int>(i) * 50, 1) << i;
    }
}

TEST(BasicEffectBridge, FloatBlocksReachAnIntegerEffectInChunksOf256) {
    NegatingIntegerEffect effect;
    std::vector<float> left(600, 0.25f), right(600, 2.0f);
    float* io[2] = {left.data(), right.data()};
    effect.ProcessReplacingFloat(io, io, 600);
    EXPECT_EQ(effect.chunks, (std::vector<unsigned long>{256, 256, 88}));
    // 0.25 * 32767 = 8191.75 is cut to 8191 before it is negated, and 2.0 is clamped to full scale
    // first. Frame 599 is the last one of the short 88-frame chunk.
    EXPECT_FLOAT_EQ(left[599], -8191.0f / 32767.0f);
    EXPECT_FLOAT_EQ(right[0], -1.0f);
}

TEST(BasicEffectBridge, SetupSetsEveryParameterOnceAndStoresIt) {
    HalvingFloatEffect effect;
    EXPECT_EQ(effect.parameterCalls, (std::vector<unsigned long>{0, 1, 2}));
    effect.SetParameter(1, 0.75f);
    // Index 7 is past the count of 3: the value is dropped and reads back as 0.
    effect.SetParameter(7, 0.5f);
    EXPECT_EQ(effect.GetParameter(1), 0.75f);
    EXPECT_EQ(effect.GetParameter(7), 0.0f);
    EXPECT_TRUE(effect.SetSampleRate(44100.0f));
    EXPECT_FALSE(effect.SetSampleRate(48000.0f));
    EXPECT_EQ(effect.GetSampleRate(), 44100.0f);
}

class FastEffectAdapterTest : public ::testing::Test {
protected:
    FastEffectAdapterTest() {
        auto effect = std::make_unique<HalvingFloatEffect>();
        // Must be taken before the move, which leaves the local pointer empty. It stays valid as
        // long as the adapter lives.
        wrapped = effect.get();
        adapter = std::make_unique<FastEffectAdapter>(std::move(effect));
    }
    void run(Block16& block) { adapter->ProcessReplacingInteger(block.io(), block.io(), block.left.size()); }

    HalvingFloatEffect* wrapped = nullptr;
    std::unique_ptr<FastEffectAdapter> adapter;
};

TEST_F(FastEffectAdapterTest, ForwardsSetupAndLifecycleButAnswersInactive) {
    // The first three calls come from the effect's own constructor, the other three from building
    // the adapter around it.
    EXPECT_EQ(wrapped->parameterCalls, (std::vector<unsigned long>{0, 1, 2, 0, 1, 2}));
    adapter->SetParameter(2, 0.4f);
    EXPECT_EQ(adapter->GetParameter(2), 0.4f);
    EXPECT_EQ(wrapped->GetParameter(2), 0.4f);
    adapter->Resume();
    EXPECT_TRUE(wrapped->IsActive());
    EXPECT_FALSE(adapter->IsActive());
}

TEST_F(FastEffectAdapterTest, SilenceIsCopiedWithoutCallingTheEffect) {
    Block16 block(512);
    run(block);
    EXPECT_TRUE(adapter->IsIdle());
    EXPECT_TRUE(wrapped->chunks.empty());
}

TEST_F(FastEffectAdapterTest, OneNonZeroSampleWakesTheEffectInThatBlock) {
    Block16 block(512);
    // Last frame, second channel: a scan that looked at the left channel alone or stopped early
    // would miss it. As no silent frame follows in the block, the countdown is still full.
    block.right[511] = 1000;
    run(block);
    EXPECT_FALSE(adapter->IsIdle());
    EXPECT_FALSE(wrapped->chunks.empty());
    EXPECT_EQ(block.right[511], 500);
    EXPECT_EQ(adapter->GetCountdown(), FastEffectAdapter::kHoldLength);
}

TEST_F(FastEffectAdapterTest, SkipsAgainAfterTheHoldLengthOfSilentOutput) {
    Block16 sound(512);
    sound.left[0] = 20000;
    run(sound);
    // The hold counts from the last sounding frame, frame 0: 92 silent blocks end
    // on frame 47615, short of it; the 93rd reaches frame 48000.
    for (int b = 1; b <= 93; ++b) {
        Block16 silent(512);
        run(silent);
        EXPECT_EQ(adapter->IsIdle(), b == 93) << "silent block " << b;
    }
}

// Waking and going idle land on the same frames whatever the lengths of the calls:
// the effect runs from the sounding frame 300 through the hold to frame 48300, and
// again from frame 50000 to the end.
TEST(FastEffectAdapterFrames, WakesAndSleepsOnTheSameFramesWhateverTheCallLengths) {
    for (size_t call : {size_t{1}, size_t{3}, size_t{512}, size_t{4096}, size_t{60000}}) {
        auto effect = std::make_unique<HalvingFloatEffect>();
        HalvingFloatEffect* wrapped = effect.get();
        FastEffectAdapter adapter(std::move(effect));
        Block16 all(60000);
        all.left[300] = 20000;
        all.right[50000] = 8000;
        for (size_t start = 0; start < all.left.size(); start += call) {
            const size_t n = std::min(call, all.left.size() - start);
            short* io[2] = {all.left.data() + start, all.right.data() + start};
            adapter.ProcessReplacingInteger(io, io, n);
        }
        // Chunk lengths vary with the call length but their sum must not: frames 300 to 48300
        // inclusive make 48001, frames 50000 to 59999 make 10000.
        size_t processed = 0;
        for (unsigned long chunk : wrapped->chunks)
            processed += chunk;
        EXPECT_EQ(processed, 48001u + 10000u) << "calls of " << call;
        EXPECT_NEAR(all.left[300], 10000, 1);
        EXPECT_NEAR(all.right[50000], 4000, 1);
        EXPECT_FALSE(adapter.IsIdle());
        // Frame 50000 refills the countdown, and the 9999 silent frames after it take one off
        // each.
        EXPECT_EQ(adapter.GetCountdown(), FastEffectAdapter::kHoldLength - 9999) << "calls of " << call;
    }
}

TEST_F(FastEffectAdapterTest, ARingingTailKeepsTheHoldFull) {
    Block16 sound(512);
    sound.left[0] = 20000;
    run(sound);
    wrapped->tail = 1.0f / 32767.0f; // one step of output with a silent input
    // 200 blocks of 512 are 102400 frames, more than twice the 48000-frame hold, so a countdown
    // that watched the input alone would have run out.
    for (int b = 0; b < 200; ++b) {
        Block16 silent(512);
        run(silent);
        ASSERT_EQ(adapter->GetCountdown(), FastEffectAdapter::kHoldLength) << b;
    }
    EXPECT_FALSE(adapter->IsIdle());
}

TEST_F(FastEffectAdapterTest, FloatFormWakesAboveTheThresholdOnly) {
    // About a sixth of one 16-bit step (1/32767 is roughly 3.05e-5). The negative right channel
    // checks that the magnitude is compared, not the signed value.
    std::vector<float> left(256, 5.0e-6f), right(256, -5.0e-6f);
    float* io[2] = {left.data(), right.data()};
    adapter->ProcessReplacingFloat(io, io, 256);
    EXPECT_TRUE(adapter->IsIdle());
    EXPECT_EQ(left[0], 5.0e-6f);
    left[10] = 0.5f;
    // Comparisons with NaN are false, so a NaN right behind the sounding sample must not undo the
    // wake-up that sample caused.
    left[11] = std::numeric_limits<float>::quiet_NaN();
    adapter->ProcessReplacingFloat(io, io, 256);
    EXPECT_FALSE(adapter->IsIdle());
    EXPECT_EQ(left[10], 0.25f);
}
