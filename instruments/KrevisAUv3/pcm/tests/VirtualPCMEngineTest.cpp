// The streaming engine on small data files: page counts and the loop word, deadline
// order, page reuse without reads, file and stream limits.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PCMTestSupport.h"
#include "TempDir.h"
#include "pcm/VirtualPCMEngine.h"

namespace {

using namespace velmar::pellux::PCM::VirtualPCM;

int16_t word(uint32_t i) {
    return int16_t(uint16_t(i * 7u + 3u));
}
// The root frequency at which note 60 plays at rate 1.
const float kMiddleC = float(440.0 * std::pow(2.0, -9.0 / 12.0));

struct Recorder {
    std::mutex mutex;
    std::vector<std::pair<int32_t, uint64_t>> pages; // page index, deadline
    static void hook(void* context, const Task& task, uint64_t deadline) {
        auto* self = static_cast<Recorder*>(context);
        if (const auto* page = dynamic_cast<const PageInitTask*>(&task)) {
            std::lock_guard lock(self->mutex);
            self->pages.emplace_back(page->page->pageIndex, deadline);
        }
    }
};

TEST(VirtualPCMEngine, PageCountAndTheLoopWordAfterTheLastSample) {
    EXPECT_EQ(VirtualPCMEngine::pageCount(0, 2047), 1);
    EXPECT_EQ(VirtualPCMEngine::pageCount(0, 2048), 2); // one more page, holding only the loop word
    EXPECT_EQ(VirtualPCMEngine::pageCount(100, 100 + 3 * 2048 - 1), 3);

    TempDir dir;
    const auto path = pcmtest::writeDataFile(dir / "data", 4096, word);
    VirtualPCMEngine engine(8, 4);
    engine.start();
    const int32_t waveId = engine.addWave(path, 0, 100, 2048, kMiddleC);
    ASSERT_GE(waveId, 0);
    ASSERT_EQ(engine.wave(waveId)->pageCount, 2);
    ASSERT_TRUE(pcmtest::pumpUntil(engine, [&] { return engine.wavePinned(waveId); }));
    const int32_t stream = engine.startStream(waveId, 60);
    ASSERT_GE(stream, 0);
    const auto last = engine.readStreamPage(stream, 2047);
    ASSERT_TRUE(last.data);
    EXPECT_EQ(last.data[0], word(2047));
    EXPECT_EQ(last.count, 1);
    const auto end = engine.readStreamPage(stream, 2048);
    ASSERT_TRUE(end.data);
    EXPECT_EQ(end.data[0], word(100)); // the loop-start sample, not the file's word 2048
    EXPECT_EQ(engine.underruns(), 0u);
}

TEST(VirtualPCMEngine, WaitedForBlockIsReadFirstThenByDeadline) {
    TempDir dir;
    const auto path = pcmtest::writeDataFile(dir / "data", 40 * 2048, word);
    VirtualPCMEngine engine(8, 4);
    Recorder recorder;
    engine.setWorkerHook(&Recorder::hook, &recorder);
    const int32_t waveId = engine.addWave(path, 0, 0, 40 * 2048 - 1, kMiddleC);
    const int32_t stream = engine.startStream(waveId, 60);
    ASSERT_GE(stream, 0);
    // Page 1 is not read yet and no worker runs: the read turns into a waited-for request
    // and reads silence.
    EXPECT_FALSE(engine.readStreamPage(stream, 2048 + 5).data);
    EXPECT_GT(engine.underruns(), 0u);
    engine.publish();
    engine.start();
    ASSERT_TRUE(pcmtest::pumpUntilIdle(engine));
    std::lock_guard lock(recorder.mutex);
    ASSERT_GT(recorder.pages.size(), 16u);
    EXPECT_EQ(recorder.pages.front(), std::make_pair(1, uint64_t(0)));
    EXPECT_TRUE(std::is_sorted(recorder.pages.begin(), recorder.pages.end(),
                               [](const auto& a, const auto& b) { return a.second < b.second; }));
    const auto now = engine.readStreamPage(stream, 2048 + 5);
    ASSERT_TRUE(now.data);
    EXPECT_EQ(now.data[0], word(2048 + 5));
}

TEST(VirtualPCMEngine, ReleasedPagesAreRevivedWithoutReadingAndDeadOnesNeverRead) {
    TempDir dir;
    const auto path = pcmtest::writeDataFile(dir / "data", 40 * 2048, word);
    VirtualPCMEngine engine(8, 4);
    const int32_t waveId = engine.addWave(path, 0, 0, 40 * 2048 - 1, kMiddleC);
    PCMWave& wave = *engine.wave(waveId);
    // Requested and released before the worker ran: nobody wants it, nothing is read.
    PCMPage* orphan = engine.requestPage(wave, 30, 0);
    ASSERT_TRUE(orphan);
    engine.releasePage(orphan);
    engine.start();
    ASSERT_TRUE(pcmtest::pumpUntilIdle(engine));
    EXPECT_EQ(orphan->loaded.load(), 0);

    PCMPage* page = engine.requestPage(wave, 10, 0);
    ASSERT_TRUE(pcmtest::pumpUntil(engine, [&] { return page->loaded.load() == 4 && engine.workerIdle(); }));
    engine.releasePage(page);
    const uint64_t blocks = engine.blocksRead();
    PCMPage* again = engine.requestPage(wave, 10, 0);
    EXPECT_EQ(again, page);
    EXPECT_EQ(again->loaded.load(), 4);
    ASSERT_TRUE(pcmtest::pumpUntilIdle(engine));
    EXPECT_EQ(engine.blocksRead(), blocks);
    engine.releasePage(again);
}

TEST(VirtualPCMEngine, WavesAreSharedByPositionAndFilesStayOpen) {
    TempDir dir;
    VirtualPCMEngine engine(64, 4);
    engine.start();
    std::vector<std::string> paths;
    for (int i = 0; i < 17; ++i)
        paths.push_back(pcmtest::writeDataFile(dir / ("f" + std::to_string(i)), 2048, word));
    const int32_t first = engine.addWave(paths[0], 0, 10, 1000, 200.0f);
    EXPECT_EQ(engine.addWave(paths[0], 0, 10, 1000, 300.0f), first);
    EXPECT_FLOAT_EQ(engine.wave(first)->rootFrequency, 200.0f);
    EXPECT_NE(engine.addWave(paths[0], 0, 10, 999, 200.0f), first);
    // Outside input: out of order or past the file's end is refused.
    EXPECT_EQ(engine.addWave(paths[0], 0, 1001, 1000, 200.0f), -1);
    EXPECT_EQ(engine.addWave(paths[0], 0, 0, 2049, 200.0f), -1);
    EXPECT_EQ(engine.addWave(dir / "missing", 0, 0, 10, 200.0f), -1);

    std::vector<int32_t> waves;
    for (int i = 1; i < 16; ++i)
        waves.push_back(engine.addWave(paths[size_t(i)], 0, 0, 100, 200.0f));
    EXPECT_TRUE(std::all_of(waves.begin(), waves.end(), [](int32_t id) { return id >= 0; }));
    for (const int32_t id : waves)
        engine.releaseWave(id);
    // Sixteen files stay open until the engine goes: a 17th is refused.
    EXPECT_EQ(engine.addWave(paths[16], 0, 0, 100, 200.0f), -1);
    EXPECT_GE(engine.addWave(paths[3], 0, 0, 100, 200.0f), 0);
}

TEST(VirtualPCMEngine, FilesNoWaveReadsAreClosedAndOpenedAfreshWhenReplaced) {
    TempDir dir;
    VirtualPCMEngine engine(8, 4);
    engine.start();
    const auto path = pcmtest::writeDataFile(dir / "data", 2048, word);
    const int32_t kept =
        engine.addWave(pcmtest::writeDataFile(dir / "kept", 2048, word), 0, 0, 100, kMiddleC);
    const int32_t first = engine.addWave(path, 0, 0, 100, kMiddleC);
    ASSERT_TRUE(pcmtest::pumpUntil(engine, [&] { return engine.wavePinned(first); }));
    const int32_t stream = engine.startStream(first, 60);
    ASSERT_GE(stream, 0);
    // The file replaced by a longer one with other words; an ended voice still holds its
    // wave until the engine releases its stream.
    const auto other = [](uint32_t i) { return int16_t(uint16_t(i * 11u + 5u)); };
    std::filesystem::rename(pcmtest::writeDataFile(dir / "new", 8192, other), path);
    engine.deferStreamRelease(stream);
    engine.releaseWave(first);
    EXPECT_EQ(engine.addWave(path, 0, 0, 4000, kMiddleC), -1); // the open file is the old one
    ASSERT_TRUE(pcmtest::pumpUntil(engine, [&] { return engine.closeUnusedFiles(); }));

    const int32_t second = engine.addWave(path, 0, 0, 4000, kMiddleC);
    ASSERT_GE(second, 0);
    ASSERT_TRUE(pcmtest::pumpUntil(engine, [&] { return engine.wavePinned(second); }));
    const int32_t replay = engine.startStream(second, 60);
    const auto window = engine.readStreamPage(replay, 7);
    ASSERT_TRUE(window.data);
    EXPECT_EQ(window.data[0], other(7));
    // A file a wave still reads stays open: a new wave on it needs no file on the disk.
    ASSERT_NE(engine.wave(kept), nullptr);
    std::filesystem::remove(dir / "kept");
    EXPECT_GE(engine.addWave(dir / "kept", 0, 0, 99, kMiddleC), 0);
}

TEST(VirtualPCMEngine, StartStreamReusesADeferredIndex) {
    TempDir dir;
    const auto path = pcmtest::writeDataFile(dir / "data", 8 * 2048, word);
    VirtualPCMEngine engine(8, 2);
    engine.start();
    const int32_t waveId = engine.addWave(path, 0, 0, 8 * 2048 - 1, kMiddleC);
    EXPECT_EQ(engine.startStream(-1, 60), -1);
    const int32_t a = engine.startStream(waveId, 60);
    const int32_t b = engine.startStream(waveId, 72);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(engine.startStream(waveId, 60), -1);
    engine.deferStreamRelease(b);
    EXPECT_EQ(engine.startStream(waveId, 64), b);
    EXPECT_EQ(engine.activeStreamCount(), 2);

    // At the end of a block one deferred stream goes.
    engine.deferStreamRelease(a);
    engine.beginRenderBlock();
    engine.endRenderBlock();
    EXPECT_EQ(engine.activeStreamCount(), 1);
    EXPECT_EQ(engine.freeStreamCount(), 1);
}

TEST(VirtualPCMEngine, PoolExhaustionPlaysSilence) {
    TempDir dir;
    const auto path = pcmtest::writeDataFile(dir / "data", 2048, word);
    VirtualPCMEngine engine(1, 1); // two wave records
    engine.start();
    EXPECT_GE(engine.addWave(path, 0, 0, 100, kMiddleC), 0);
    EXPECT_GE(engine.addWave(path, 0, 0, 200, kMiddleC), 0);
    EXPECT_EQ(engine.addWave(path, 0, 0, 300, kMiddleC), -1);
    EXPECT_GT(engine.droppedRequests(), 0u);
    EXPECT_FALSE(engine.readStreamPage(0, 0).data); // no such stream
}

// A block that is not read yet when the render thread reaches it is read first and waited
// for: it plays its samples, not silence.
TEST(VirtualPCMEngine, LateBlockIsWaitedForAndPlaysItsSamples) {
    TempDir dir;
    const auto path = pcmtest::writeDataFile(dir / "data", 40 * 2048, word);
    VirtualPCMEngine engine(8, 4);
    engine.setWorkerHook(
        [](void*, const Task&, uint64_t) { std::this_thread::sleep_for(std::chrono::microseconds(300)); },
        nullptr);
    engine.start();
    const int32_t waveId = engine.addWave(path, 0, 0, 40 * 2048 - 1, kMiddleC);
    ASSERT_TRUE(pcmtest::pumpUntil(engine, [&] { return engine.wavePinned(waveId) && engine.workerIdle(); }));
    const int32_t stream = engine.startStream(waveId, 60);
    ASSERT_GE(stream, 0);
    engine.beginRenderBlock();
    const auto late = engine.readStreamPage(stream, 9 * 2048 + 700);
    engine.endRenderBlock();
    ASSERT_TRUE(late.data);
    EXPECT_EQ(late.data[0], word(9 * 2048 + 700));
    EXPECT_GT(engine.lateReads(), 0u);
    EXPECT_EQ(engine.underruns(), 0u);
}

// With nothing asked for, the worker sleeps until a request arrives instead of polling:
// render blocks that ask for nothing do not wake it, and a request is served at once.
TEST(VirtualPCMEngine, WorkerSleepsUntilARequestArrives) {
    TempDir dir;
    const auto path = pcmtest::writeDataFile(dir / "data", 8 * 2048, word);
    VirtualPCMEngine engine(8, 4);
    engine.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const uint64_t before = engine.workerCycles();
    for (int block = 0; block < 100; ++block) {
        engine.beginRenderBlock();
        engine.endRenderBlock();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_LE(engine.workerCycles() - before, 2u);

    const int32_t waveId = engine.addWave(path, 0, 0, 8 * 2048 - 1, kMiddleC);
    engine.publish();
    ASSERT_TRUE(pcmtest::pumpUntil(engine, [&] { return engine.wavePinned(waveId) && engine.workerIdle(); }));
    EXPECT_GT(engine.workerCycles(), before);
    const uint64_t served = engine.workerCycles();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_LE(engine.workerCycles() - served, 1u) << "asleep again once the work is done";
}

} // namespace
