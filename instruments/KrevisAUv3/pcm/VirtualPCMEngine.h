// Streams long multisamples from their sample data files into a fixed pool of 4,096-byte
// pages while they play. Each wave keeps its first four pages pinned; each playing voice
// (stream) keeps sixteen pages of look-ahead, which the worker thread "Bastel VMT" reads
// in deadline order. The worker sleeps on a futex word whenever it has nothing to read
// and is woken when requests are published; it never polls. A block that is not read yet
// when the render thread needs it is read first, and the render thread waits for it (up
// to kLateBlockWaitMs per render block; past that it reads silence and counts an
// underrun). A request that finds the request ring full is dropped and counted. The page
// pool and the tables of waves, streams and reads are made with the first wave (an engine
// that never streams has none); nothing on the render path allocates.
//
// All operations but the worker's run on one control thread at a time: the render
// thread during a block, or the loading thread under the PCM storage's lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pcm/FixedIntMap.h"

namespace velmar::pellux::PCM::VirtualPCM {

constexpr int32_t kPageBytes = 4096;
constexpr int32_t kPageSamples = 2048;
constexpr int32_t kBlockBytes = 1024;
constexpr int32_t kBlocksPerPage = 4;
constexpr int32_t kPoolPages = 12288;
constexpr uint32_t kRingEntries = 4096;
constexpr int32_t kTaskPoolSize = 8192;
constexpr int32_t kFileSlots = 16;
constexpr int32_t kLookAhead = 16;
constexpr int32_t kPinnedPages = 4;
constexpr double kNominalRate = 44100.0;
// The longest the render thread waits, summed over one render block, for blocks that
// were not read in time.
constexpr double kLateBlockWaitMs = 20.0;

class VirtualPCMEngine;
struct PCMWave;
struct PCMFileSlot;

struct PCMPage {
    std::atomic<int32_t> refcount{0}; // waves pinning it, streams holding it, queued tasks
    int32_t id = 0;
    std::atomic<int32_t> loaded{0}; // 1,024-byte blocks read, 0..4
    int32_t waveId = -1;
    int32_t pageIndex = -1;
    uint8_t* data = nullptr;
    bool queuedFree = false;  // its bit in the free-queue bitmap
    bool urgent = false;      // a waited-for read is queued
    int32_t pendingTasks = 0; // queued reads (control side)
};

class Task {
public:
    virtual ~Task() = default;
    virtual void run() = 0;    // on the worker
    virtual void finish() = 0; // on the control side, after completion
};

// What both reads work on: the engine, the wave's file and the wave.
class WaveTask : public Task {
public:
    VirtualPCMEngine* engine = nullptr;
    PCMFileSlot* fileSlot = nullptr;
    PCMWave* wave = nullptr;
};

// Reads the wave's loop word; holds a reference on the wave.
class WaveInitTask final : public WaveTask {
public:
    void run() override;
    void finish() override;
};

// Reads the missing blocks of a page; holds a reference on the page.
class PageInitTask final : public WaveTask {
public:
    void run() override;
    void finish() override;
    PCMPage* page = nullptr;
};

struct PCMFileSlot {
    int32_t refcount = 0; // opens; a slot stays open until closeUnusedFiles or the engine goes
    int32_t index = 0;
    std::string path;
    uint64_t size = 0;
    std::ifstream stream; // read by the worker only
};

struct PCMWave {
    int32_t refcount = 0;
    int32_t waveId = -1;
    int32_t fileSlot = -1;
    int32_t start = 0, loopStart = 0, end = 0; // samples in the file
    float rootFrequency = 440.0f;
    std::atomic<int16_t> loopWord{0};
    std::atomic<bool> loopWordRead{false};
    PCMPage* pinned[kPinnedPages] = {};
    int32_t pageCount = 0;
    std::vector<PCMPage*> pages; // the page map of the wave
    bool alive = false;
};

struct PageRef {
    PCMPage* page = nullptr;
    int32_t index = -1; // the page of the wave, also when no page could be had
};

struct PCMStream {
    int32_t refcount = 0;
    int32_t waveId = -1;
    int32_t waveStart = 0;
    PCMWave* wave = nullptr;
    uint64_t ticksPerPage = 0;
    float rate = 1.0f;
    PageRef current, next;
    PageRef ring[kLookAhead];
    uint32_t ringWrite = 0, ringRead = 0;
    bool deferred = false;
    bool inUse = false;
};

struct StreamWindow {
    const int16_t* data = nullptr; // none: not there (silence)
    int32_t count = 0;             // loaded samples from there to the end of the loaded part
};

// Entries of the two rings between the control side and the worker.
struct TaskEntry {
    Task* task = nullptr;
    uint64_t deadline = 0;
};

// A single-producer single-consumer ring with published indices and cached copies.
class TaskRing {
public:
    TaskRing() : entries_(kRingEntries) {}
    // Producer: false when the ring is full (after reloading the reader's index once).
    bool push(const TaskEntry& entry) noexcept;
    // Publishes the entries written; true when there were new ones since the last time.
    bool publishWrite() noexcept {
        if (publishedWrite_.load(std::memory_order_relaxed) == write_)
            return false;
        publishedWrite_.store(write_, std::memory_order_release);
        return true;
    }
    // Consumer: false when empty (after reloading the writer's index once).
    bool pop(TaskEntry& entry) noexcept;
    void publishRead() noexcept { publishedRead_.store(read_, std::memory_order_release); }
    // Entries written and not yet consumed, as the producer last saw it.
    uint32_t unconsumed() const noexcept { return write_ - cachedRead_; }
    bool emptyForReader() noexcept {
        cachedWrite_ = publishedWrite_.load(std::memory_order_acquire);
        return cachedWrite_ == read_;
    }

private:
    std::vector<TaskEntry> entries_;
    uint32_t write_ = 0, cachedRead_ = 0; // producer side
    uint32_t read_ = 0, cachedWrite_ = 0; // consumer side
    std::atomic<uint32_t> publishedWrite_{0}, publishedRead_{0};
};

class VirtualPCMEngine {
public:
    VirtualPCMEngine(int32_t maxWaves, int32_t maxStreams);
    ~VirtualPCMEngine();
    VirtualPCMEngine(const VirtualPCMEngine&) = delete;
    VirtualPCMEngine& operator=(const VirtualPCMEngine&) = delete;

    void start();

    // Finds or opens the file slot of a path (its own lock: the loading thread calls it
    // without holding the storage's lock). -1 when all 16 are taken or it cannot be read.
    int32_t openFile(const std::string& path);
    int32_t addWave(const std::string& path, int32_t start, int32_t loopStart, int32_t end,
                    float rootFrequency);
    int32_t addWave(int32_t fileSlot, int32_t start, int32_t loopStart, int32_t end, float rootFrequency);
    void releaseWave(int32_t waveId);
    // Releases the streams of ended voices and, when the worker has run every request,
    // closes the files no wave reads any more: the next wave on such a path opens it
    // afresh (its file may have been replaced). False, nothing closed, while the worker
    // still has requests to run.
    bool closeUnusedFiles();
    // Whether the wave's pinned pages are read (pages that could not be had count as read);
    // missing reads whose request was dropped are asked for again.
    bool wavePinned(int32_t waveId);

    int32_t startStream(int32_t waveId, int32_t note);
    void deferStreamRelease(int32_t stream);
    void releaseStream(int32_t stream);
    StreamWindow readStreamPage(int32_t stream, int32_t position);
    void flushCompletions();

    // Render block protocol.
    void beginRenderBlock();
    void endRenderBlock();
    void setIdleWait(bool idle);
    bool idleWait() const { return idleWait_.load(); }
    // Publishes what the control side queued and wakes an idle worker.
    void publish();

    // Page access of the control side.
    PCMPage* requestPage(PCMWave& wave, int32_t pageIndex, uint64_t deadline);
    void releasePage(PCMPage* page);
    PCMWave* wave(int32_t waveId);

    static int32_t pageCount(int32_t start, int32_t end) {
        return int32_t((2 * int64_t(end - start) + 4097) / 4096);
    }
    int32_t pageSequenceNext(const PCMWave& wave, int32_t pageIndex) const;

    // Counters: sample reads that found their block not read yet and gave up waiting,
    // reads that waited for their block, requests dropped on a full ring or an empty pool,
    // 1,024-byte blocks read from files, and the worker's cycles (each ends in a sleep).
    uint64_t underruns() const { return underruns_.load(std::memory_order_relaxed); }
    uint64_t lateReads() const { return lateReads_.load(std::memory_order_relaxed); }
    uint64_t workerCycles() const { return workerCycles_.load(std::memory_order_relaxed); }
    uint64_t droppedRequests() const { return dropped_.load(std::memory_order_relaxed); }
    uint64_t blocksRead() const { return blocksRead_.load(std::memory_order_relaxed); }
    int32_t freeStreamCount() const { return tablesMade_ ? freeStreamCount_ : maxStreams_; }
    int32_t activeStreamCount() const { return int32_t(activeStreams_.size()); }
    // True when every published request has been run by the worker.
    bool workerIdle() const { return outstanding_.load(std::memory_order_acquire) == 0; }
    // Called by the worker before each task it runs, with the task's deadline (tests slow
    // the worker down or record the order). May be set while the worker runs.
    using WorkerHook = void (*)(void* context, const Task& task, uint64_t deadline);
    void setWorkerHook(WorkerHook hook, void* context) {
        workerHookContext_.store(context, std::memory_order_relaxed);
        workerHook_.store(hook, std::memory_order_release);
    }

private:
    friend class WaveInitTask;
    friend class PageInitTask;

    // Makes the page pool and the tables, once (control side, never the render thread,
    // which starts no stream before a wave exists); false when there is no memory for them.
    bool makeTables_();
    PCMPage* freePage_();
    bool pushRequest_(Task* task, uint64_t deadline);
    PageInitTask* takePageTask_(PCMWave& wave, PCMPage* page);
    void releaseTask_(Task* task);
    void finishCompletions_();
    void dropWave_(PCMWave& wave);
    void refill_(PCMStream& stream, uint64_t now);
    void workerLoop_();
    // Publishes the requests written; wakes the worker when there are new ones.
    void publishRequests_() noexcept;
    void wakeWorker_() noexcept;
    // The worker sleeps until woken (or stopped) while `stillAsleep` holds.
    template <typename Predicate> void sleepWhile_(Predicate stillAsleep);
    bool waitForBlock_(PCMPage& page, int32_t block);
    void readBlocks_(PageInitTask& task);
    void readLoopWord_(PCMWave& wave, PCMFileSlot& slot);
    bool fileRead_(PCMFileSlot& slot, uint64_t offset, void* out, size_t bytes);

    int32_t maxWaves_, maxStreams_;
    bool tablesMade_ = false;
    // The pool's pages, zeroed. From calloc, which takes a block this large straight from
    // the system as zero pages: only the pages that are used are ever touched.
    struct FreeMemory {
        void operator()(uint8_t* memory) const noexcept { std::free(memory); }
    };
    std::unique_ptr<uint8_t[], FreeMemory> memory_;
    std::vector<PCMPage> pages_;
    std::vector<PCMPage*> freeQueue_; // ring of kPoolPages entries
    size_t freeHead_ = 0, freeCount_ = 0;

    std::vector<PCMWave> waves_;
    std::vector<int32_t> freeWaves_;
    FixedIntMap<int32_t> waveIndex_; // wave id → record
    int32_t nextWaveId_ = 0;

    std::vector<PCMStream> streamPool_;
    std::vector<int32_t> freeStreamRecords_;
    std::vector<PCMStream*> streams_;
    std::vector<int32_t> freeStreams_; // FIFO ring of stream indices
    size_t freeStreamHead_ = 0;
    int32_t freeStreamCount_ = 0;
    std::vector<int32_t> deferred_; // FIFO ring
    size_t deferredHead_ = 0, deferredCount_ = 0;
    std::vector<int32_t> activeStreams_;

    std::vector<WaveInitTask> waveTasks_;
    std::vector<PageInitTask> pageTasks_;
    std::vector<int32_t> freeWaveTasks_, freePageTasks_;
    std::function<void(Task*)> releaseTask;

    std::mutex fileMutex_;
    PCMFileSlot fileSlots_[kFileSlots];

    TaskRing requests_, completions_;
    std::vector<TaskEntry> heap_; // worker side
    std::atomic<WorkerHook> workerHook_{nullptr};
    std::atomic<void*> workerHookContext_{nullptr};

    uint32_t timebaseNumer_ = 1, timebaseDenom_ = 1;
    std::atomic<bool> stopRequested_{false}, renderActive_{false}, idleWait_{false};
    // The worker's sleep word: every wake-up changes it.
    std::atomic<uint32_t> wake_{0};
    std::atomic<bool> waitsForRender_{false}; // the worker sleeps until the block ends
    std::thread worker_;
    // Time the render thread has waited for late blocks in this render block (host ticks).
    uint64_t waitedThisBlock_ = 0, lateWaitBudget_ = 0;

    std::atomic<int32_t> outstanding_{0};
    std::atomic<uint64_t> underruns_{0}, lateReads_{0}, dropped_{0}, blocksRead_{0}, workerCycles_{0};
};

} // namespace velmar::pellux::PCM::VirtualPCM
