// The long fixture streamed through the storage: every sample arrives in time when the
// worker has the time between blocks that a real-time host leaves it, and a stalled
// worker holds up the render thread no longer than its wait for late blocks, after which
// it counts what it could not read.
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "PCMTestSupport.h"
#include "StorageFixture.h"

namespace {

using namespace velmar::pellux::PCM;
using fixtures::kLongLoop;
using fixtures::kLongSamples;

class Streaming : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        writeBank(4, fixtures::streamingBank());
    }
    // The plain word the lane should see at index m of the long zone.
    static int32_t expectedAt(int64_t m) {
        const int64_t end = kLongSamples - 1;
        return int32_t(m < end ? fixtures::longSample(uint32_t(m)) : fixtures::longSample(kLongLoop));
    }
    // Renders blocks of 512 frames, giving the worker time to go idle after each, and
    // checks every output sample against the file's words.
    static void playAndCheck(Storage& storage, VoiceLane& lane, size_t blocks) {
        auto& engine = storage.engine();
        size_t mismatches = 0;
        for (size_t b = 0; b < blocks; ++b) {
            storage.beginRenderBlock();
            for (int i = 0; i < 512; ++i) {
                const int64_t m = lane.position >> 13;
                const int32_t fraction = int32_t(lane.position & 8191);
                const int32_t s0 = expectedAt(m), s1 = expectedAt(m + 1);
                const float expected = float(s0 + ((fraction * (s1 - s0)) >> 13)) / 32767.0f;
                bool reachedEnd = false;
                if (storage.readLaneSample(lane, reachedEnd) != expected)
                    ++mismatches;
            }
            storage.endRenderBlock();
            ASSERT_TRUE(pcmtest::pumpUntilIdle(engine));
        }
        EXPECT_EQ(mismatches, 0u);
    }
};

TEST_F(Streaming, LongMultisampleStreamsAtOneAndTwoAndAHalfTimesWithoutUnderrun) {
    auto storage = makeStorage();
    ASSERT_EQ(storage->multisampleCount(4), 1);
    storage->loadMultisample(4, 0, 3, true);
    ASSERT_EQ(storage->slotState(3), PCMStorage::kStreamed);
    EXPECT_EQ(storage->slotZones(3)[0].end, kLongSamples - 1);

    auto normal = startVoice(*storage, 3, 0, 60, 1.0);
    ASSERT_GE(normal.handle, PCMStorage::kHandleBase);
    playAndCheck(*storage, normal, 400);
    // From the start to past the end and round the loop.
    auto fast = startVoice(*storage, 3, 0, 75, 2.5);
    ASSERT_GE(fast.handle, PCMStorage::kHandleBase);
    playAndCheck(*storage, fast, size_t(kLongSamples / 2.5 / 512) + 200);
    EXPECT_EQ(storage->engine().underruns(), 0u);
    EXPECT_EQ(storage->engine().droppedRequests(), 0u);

    storage->beginRenderBlock();
    EXPECT_EQ(storage->endVoice(fast.handle, 3), 0);
    storage->endRenderBlock();
}

// Runs of reads cross the streamed pages as reads one by one do.
TEST_F(Streaming, RunsOfReadsCrossPagesAsReadsOneByOne) {
    auto storage = makeStorage();
    storage->loadMultisample(4, 0, 3, true);
    auto one = startVoice(*storage, 3, 0, 75, 2.5);
    auto run = startVoice(*storage, 3, 0, 75, 2.5);
    ASSERT_GE(run.handle, PCMStorage::kHandleBase);
    int32_t values[64];
    for (int block = 0; block < 300; ++block) {
        storage->beginRenderBlock();
        for (int at = 0; at < 512; at += 64) {
            bool ended = false;
            storage->readLaneValues(run, values, 1, 64, ended);
            for (int k = 0; k < 64; ++k)
                ASSERT_EQ(values[k], storage->readLaneValue(one, ended)) << block << " " << at + k;
        }
        storage->endRenderBlock();
        ASSERT_TRUE(pcmtest::pumpUntilIdle(storage->engine()));
    }
    EXPECT_EQ(run.position, one.position);
    EXPECT_EQ(storage->engine().underruns(), 0u);
}

TEST_F(Streaming, StalledWorkerHoldsTheRenderThreadOnlyForItsWaitThenPlaysSilence) {
    auto storage = makeStorage();
    storage->loadMultisample(4, 0, 3, true);
    std::atomic<bool> stalled{true};
    storage->engine().setWorkerHook(
        [](void* context, const VirtualPCM::Task&, uint64_t) {
            while (static_cast<std::atomic<bool>*>(context)->load())
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        },
        &stalled);
    auto lane = startVoice(*storage, 3, 0, 75, 2.5);
    // The pinned pages play; after them the stretch the worker could not read is silent.
    const auto out = render(*storage, lane, 512 * 40);
    EXPECT_FLOAT_EQ(out[100], float(fixtures::longSample(250)) / 32767.0f);
    EXPECT_EQ(out.back(), 0.0f);
    EXPECT_GT(storage->engine().underruns(), 0u);
    stalled = false;
}

TEST_F(Streaming, RefusedStreamsLeaveTheirVoicesSilent) {
    auto storage = makeStorage(1);
    storage->loadMultisample(4, 0, 3, true);
    auto first = startVoice(*storage, 3, 0, 60);
    auto second = startVoice(*storage, 3, 0, 60);
    EXPECT_GE(first.handle, PCMStorage::kHandleBase);
    EXPECT_EQ(second.handle, 0);
    for (float sample : render(*storage, second, 600))
        EXPECT_EQ(sample, 0.0f);
    storage->beginRenderBlock();
    EXPECT_EQ(storage->endVoice(second.handle, 3), 0);
    EXPECT_EQ(storage->engine().activeStreamCount(), 1);
    storage->endRenderBlock();
}

} // namespace
