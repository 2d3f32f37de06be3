/*
 * Streams samples from disk between a control side and one worker thread. The control side maps
 * waves and streams onto pool pages, writes read tasks with deadlines to the request ring and
 * publishes them. The worker moves them to a heap, runs the earliest first and passes them back on
 * the completion ring, where the control side calls finish() and recycles them. Pages, waves and
 * streams are reference-counted, and the last release returns the record to its free list. Sample
 * bytes cross threads through a page's loaded counter, stored after the bytes. During a render
 * block the worker pauses after its current task.
 */
#include "pcm/VirtualPCMEngine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>

#include "foundation/HostClock.h"
#include "foundation/ThreadName.h"
#include "pcm/SampleWordCoding.h"

namespace velmar::pellux::PCM::VirtualPCM {

namespace {
// The standard heap functions keep the greatest element in front, so comparing with > puts the
// earliest deadline there. A request with deadline 0 is therefore never passed over for a later
// one.
bool laterDeadline(const TaskEntry& a, const TaskEntry& b) {
    return a.deadline > b.deadline;
}
void pause10us() {
    std::this_thread::sleep_for(std::chrono::microseconds(10));
}
} // namespace

bool TaskRing::push(const TaskEntry& entry) noexcept {
    // The indices run freely and are reduced only on access. Their unsigned difference stays right
    // past the wrap, because 4096 divides 2^32: write_ = 5 and cachedRead_ = 4294967295 give 6
    // entries. A stale cached index can only make the ring look fuller than it is, so it is
    // reloaded before a push is refused.
    if (write_ - cachedRead_ >= kRingEntries) {
        cachedRead_ = publishedRead_.load(std::memory_order_acquire);
        if (write_ - cachedRead_ >= kRingEntries)
            return false;
    }
    entries_[write_ % kRingEntries] = entry;
    ++write_;
    return true;
}

bool TaskRing::pop(TaskEntry& entry) noexcept {
    if (read_ == cachedWrite_) {
        // The acquire load pairs with the release store in publishWrite, so the entry is complete
        // before it is copied. Its slot stays taken for the producer until the consumer calls
        // publishRead.
        cachedWrite_ = publishedWrite_.load(std::memory_order_acquire);
        if (read_ == cachedWrite_)
            return false;
    }
    entry = entries_[read_ % kRingEntries];
    ++read_;
    return true;
}

void WaveInitTask::run() {
    engine->readLoopWord_(*wave, *fileSlot);
}

// The task's own reference can be the last one: a wave released while this read was queued stays
// alive until here, and only then gives up its pages and record.
void WaveInitTask::finish() {
    if (--wave->refcount == 0)
        engine->dropWave_(*wave);
}

void PageInitTask::run() {
    engine->readBlocks_(*this);
}

// The page's bookkeeping is updated before the reference goes, because after releasePage the page
// may be queued for another wave. Clearing urgent lets a later late read queue a new request at
// deadline 0.
void PageInitTask::finish() {
    --page->pendingTasks;
    page->urgent = false;
    engine->releasePage(page);
}

// Both limits are raised to at least 1, since the tables are sized from them and the stream rings
// take indices modulo their size. The tables themselves wait for makeTables_, so the wave index
// starts with room for nothing.
VirtualPCMEngine::VirtualPCMEngine(int32_t maxWaves, int32_t maxStreams)
    : maxWaves_(std::max(maxWaves, 1)), maxStreams_(std::max(maxStreams, 1)), waveIndex_(0) {
    releaseTask = [this](Task* task) { releaseTask_(task); };
    for (int32_t i = 0; i < kFileSlots; ++i)
        fileSlots_[i].index = i;
    const auto timebase = fnd::hostTimebase();
    timebaseNumer_ = timebase.numer;
    timebaseDenom_ = timebase.denom;
    lateWaitBudget_ = fnd::secondsToHostTime(kLateBlockWaitMs / 1000.0);
}

bool VirtualPCMEngine::makeTables_() {
    if (tablesMade_)
        return true;
    try {
        // 12,288 pages of 4,096 bytes make 48 MiB of address space.
        memory_.reset(static_cast<uint8_t*>(std::calloc(size_t(kPoolPages) * kPageBytes, 1)));
        if (!memory_)
            return false;
        // Tasks, streams and page maps keep raw pointers into the page, wave and stream tables, so
        // these vectors must not be resized once they are in use.
        pages_ = std::vector<PCMPage>(kPoolPages);
        freeQueue_.assign(kPoolPages, nullptr);
        waves_ = std::vector<PCMWave>(size_t(2 * maxWaves_));
        waveIndex_ = FixedIntMap<int32_t>(size_t(2 * maxWaves_));
        streamPool_ = std::vector<PCMStream>(size_t(2 * maxStreams_));
        streams_.assign(size_t(maxStreams_), nullptr);
        freeStreams_.assign(size_t(maxStreams_), 0);
        deferred_.assign(size_t(maxStreams_), 0);
        waveTasks_ = std::vector<WaveInitTask>(kTaskPoolSize);
        pageTasks_ = std::vector<PageInitTask>(kTaskPoolSize);
        // The free lists are reserved for every record they can hold, so giving a record back
        // during a render block is a push_back that cannot allocate.
        freeWaves_.reserve(waves_.size());
        freeStreamRecords_.reserve(streamPool_.size());
        activeStreams_.reserve(size_t(maxStreams_));
        freeWaveTasks_.reserve(kTaskPoolSize);
        freePageTasks_.reserve(kTaskPoolSize);
    } catch (const std::bad_alloc&) {
        // tablesMade_ stays false, so the next addWave tries again. The free lists are filled only
        // after the last allocation that can fail, so a second attempt does not find old entries
        // in them.
        memory_.reset();
        return false;
    }
    for (int32_t i = 0; i < kPoolPages; ++i) {
        PCMPage& page = pages_[size_t(i)];
        page.id = i;
        page.data = memory_.get() + size_t(i) * kPageBytes;
        page.queuedFree = true;
        freeQueue_[size_t(i)] = &page;
    }
    freeCount_ = kPoolPages;
    // Filled from the highest index down, because records are taken from the back: record 0 is
    // handed out first.
    for (size_t i = waves_.size(); i-- > 0;)
        freeWaves_.push_back(int32_t(i));
    for (size_t i = streamPool_.size(); i-- > 0;)
        freeStreamRecords_.push_back(int32_t(i));
    for (int32_t i = 0; i < maxStreams_; ++i)
        freeStreams_[size_t(i)] = i;
    freeStreamCount_ = maxStreams_;
    for (int32_t i = kTaskPoolSize; i-- > 0;) {
        freeWaveTasks_.push_back(i);
        freePageTasks_.push_back(i);
    }
    tablesMade_ = true;
    return true;
}

VirtualPCMEngine::~VirtualPCMEngine() {
    // The flag is set before the wake-up, so a worker leaving its sleep finds it. Joining here,
    // before the members are destroyed, keeps the tables alive for a read still in progress.
    // Requests not yet begun are abandoned.
    stopRequested_ = true;
    wakeWorker_();
    if (worker_.joinable())
        worker_.join();
}

void VirtualPCMEngine::start() {
    // A task is in the heap at most once and comes from one of two pools of 8,192, so 16,384
    // entries are enough and the heap never grows while the worker runs.
    heap_.reserve(size_t(2 * kTaskPoolSize));
    if (!worker_.joinable())
        worker_ = std::thread([this] { workerLoop_(); });
}

// ---- worker ----

void VirtualPCMEngine::wakeWorker_() noexcept {
    wake_.fetch_add(1, std::memory_order_seq_cst);
    wake_.notify_all();
}

void VirtualPCMEngine::publishRequests_() noexcept {
    if (requests_.publishWrite())
        wakeWorker_();
}

template <typename Predicate> void VirtualPCMEngine::sleepWhile_(Predicate stillAsleep) {
    for (;;) {
        // The word is read before the condition, so a wake-up between the two is not lost.
        const uint32_t seen = wake_.load(std::memory_order_seq_cst);
        if (stopRequested_ || !stillAsleep())
            return;
        wake_.wait(seen, std::memory_order_seq_cst);
    }
}

void VirtualPCMEngine::workerLoop_() {
    fnd::setThreadName("Bastel VMT");
    auto collect = [this] {
        TaskEntry entry;
        while (requests_.pop(entry)) {
            heap_.push_back(entry);
            std::push_heap(heap_.begin(), heap_.end(), laterDeadline);
        }
    };
    while (!stopRequested_) {
        collect();
        while (!heap_.empty() && !stopRequested_) {
            // Requests are collected again before every read, so an urgent one published during
            // the last read overtakes everything already in the heap.
            collect();
            std::pop_heap(heap_.begin(), heap_.end(), laterDeadline);
            const TaskEntry entry = heap_.back();
            heap_.pop_back();
            if (const WorkerHook hook = workerHook_.load(std::memory_order_acquire))
                hook(workerHookContext_.load(std::memory_order_relaxed), *entry.task, entry.deadline);
            entry.task->run();
            // A full completion ring is published at once so that the control side can empty it.
            // The task must not be lost, since its finish() gives back the reference it holds, so
            // the worker retries until there is room or the engine stops.
            while (!completions_.push(entry)) {
                completions_.publishWrite();
                if (stopRequested_)
                    return;
                pause10us();
            }
            outstanding_.fetch_sub(1, std::memory_order_acq_rel);
            // Disk reading happens between render blocks: the end of the block, or a
            // render thread waiting for a late block, wakes the worker again.
            if (renderActive_) {
                requests_.publishRead();
                completions_.publishWrite();
                // The worker raises this flag and then checks renderActive_; endRenderBlock clears
                // renderActive_ and then checks this flag. With sequentially consistent atomics at
                // least one side sees the other's write, so the worker cannot stay asleep after
                // the block has ended. Changing the order on either side breaks that.
                waitsForRender_ = true;
                sleepWhile_([this] { return renderActive_.load(); });
                waitsForRender_ = false;
            }
        }
        requests_.publishRead();
        completions_.publishWrite();
        workerCycles_.fetch_add(1, std::memory_order_relaxed);
        // Nothing left to read: sleep until requests are published.
        sleepWhile_([this] { return requests_.emptyForReader(); });
    }
}

bool VirtualPCMEngine::fileRead_(PCMFileSlot& slot, uint64_t offset, void* out, size_t bytes) {
    // A short read leaves the stream in a failed state, in which later seeks and reads do nothing,
    // so the state is cleared before every read.
    slot.stream.clear();
    slot.stream.seekg(std::streamoff(offset));
    slot.stream.read(static_cast<char*>(out), std::streamsize(bytes));
    const auto got = size_t(std::max<std::streamsize>(slot.stream.gcount(), 0));
    // A short read at the end of the file leaves silence, never old data.
    if (got < bytes)
        std::memset(static_cast<uint8_t*>(out) + got, 0, bytes - got);
    return got == bytes;
}

// The word is stored first and the flag after it with release order, so whoever sees the flag set
// also sees the word. A second run for the same wave stores the same value again, which lets
// readBlocks_ call this when it gets there before the wave's own task.
void VirtualPCMEngine::readLoopWord_(PCMWave& wave, PCMFileSlot& slot) {
    uint8_t bytes[2] = {};
    const uint64_t offset = 2 * uint64_t(wave.loopStart);
    fileRead_(slot, offset, bytes, 2);
    descrambleWords(bytes, 1, offset);
    int16_t word = 0;
    std::memcpy(&word, bytes, 2);
    wave.loopWord.store(word, std::memory_order_relaxed);
    wave.loopWordRead.store(true, std::memory_order_release);
}

void VirtualPCMEngine::readBlocks_(PageInitTask& task) {
    PCMPage& page = *task.page;
    PCMWave& wave = *task.wave;
    // Starts from the first block not yet loaded. Several tasks may be queued for one page; those
    // that run after the page is complete end here at once.
    int32_t i = page.loaded.load(std::memory_order_acquire);
    // Reading stops as soon as the task is the page's only owner.
    while (i < kBlocksPerPage && page.refcount.load(std::memory_order_acquire) != 1) {
        const int64_t pageByte = int64_t(kPageBytes) * page.pageIndex;
        // e is the block's byte offset in the file and f the bytes left before the wave's end.
        // With start 1000, end 4500, page 1 and block 2, e = 2000 + 4096 + 2048 = 8144 and f =
        // 9000 - 8144 = 856, so 856 bytes are read and the other 168 are zeroed.
        const int64_t e = 2 * int64_t(wave.start) + pageByte + int64_t(kBlockBytes) * i;
        const int64_t f = 2 * int64_t(wave.end) - e;
        uint8_t* block = page.data + size_t(kBlockBytes) * size_t(i);
        if (f > 0) {
            const size_t bytes = size_t(std::min<int64_t>(f, kBlockBytes));
            fileRead_(*task.fileSlot, uint64_t(e), block, bytes);
            descrambleWords(block, bytes / 2, uint64_t(e));
            if (bytes < size_t(kBlockBytes))
                std::memset(block + bytes, 0, size_t(kBlockBytes) - bytes);
            blocksRead_.fetch_add(1, std::memory_order_relaxed);
        } else {
            std::memset(block, 0, size_t(kBlockBytes));
        }
        // The word after the last sample holds the loop-start sample, written before the
        // block is published.
        const int64_t endByte = 2 * int64_t(wave.end - wave.start) - pageByte;
        // In the same example endByte is 7000 - 4096 = 2904, which lies in block 2 (2048 to 3071),
        // right behind its 856 bytes. When the samples fill a block exactly, the word falls on the
        // first two bytes of the following block.
        if (endByte >= int64_t(kBlockBytes) * i && endByte < int64_t(kBlockBytes) * (i + 1)) {
            if (!wave.loopWordRead.load(std::memory_order_acquire))
                readLoopWord_(wave, *task.fileSlot);
            const int16_t word = wave.loopWord.load(std::memory_order_relaxed);
            std::memcpy(page.data + endByte, &word, 2);
        }
        // Release order makes the block's bytes visible to a thread that reads loaded with
        // acquire. Blocks are published strictly in order, so loaded = n means that blocks 0 to n
        // - 1 can be read.
        page.loaded.store(i + 1, std::memory_order_release);
        ++i;
    }
}

// ---- control side: tasks, pages ----

bool VirtualPCMEngine::pushRequest_(Task* task, uint64_t deadline) {
    // On a full ring the task is finished and recycled as if it had run, which gives back its
    // reference; the caller must not use the task after false. True means only that the entry is
    // written: the worker sees it after the next publish.
    if (!requests_.push({task, deadline})) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        task->finish();
        releaseTask(task);
        return false;
    }
    // Counted before the entry is published, so the worker cannot count it down first.
    outstanding_.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

PageInitTask* VirtualPCMEngine::takePageTask_(PCMWave& wave, PCMPage* page) {
    if (freePageTasks_.empty()) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return nullptr;
    }
    PageInitTask& task = pageTasks_[size_t(freePageTasks_.back())];
    freePageTasks_.pop_back();
    task.engine = this;
    task.fileSlot = &fileSlots_[wave.fileSlot];
    task.wave = &wave;
    task.page = page;
    // The task owns a reference of its own, so the page cannot be handed to another wave while a
    // read into its memory is queued or running.
    page->refcount.fetch_add(1, std::memory_order_acq_rel);
    ++page->pendingTasks;
    return &task;
}

void VirtualPCMEngine::releaseTask_(Task* task) {
    if (!task)
        return;
    const auto* address = reinterpret_cast<const uint8_t*>(task);
    const auto* waveBegin = reinterpret_cast<const uint8_t*>(waveTasks_.data());
    const auto* waveEnd = reinterpret_cast<const uint8_t*>(waveTasks_.data() + waveTasks_.size());
    // The task's address tells which pool it belongs to, and with it which free list takes the
    // index.
    if (address >= waveBegin && address < waveEnd)
        freeWaveTasks_.push_back(int32_t(static_cast<WaveInitTask*>(task) - waveTasks_.data()));
    else
        freePageTasks_.push_back(int32_t(static_cast<PageInitTask*>(task) - pageTasks_.data()));
}

PCMPage* VirtualPCMEngine::freePage_() {
    while (freeCount_ > 0) {
        PCMPage* page = freeQueue_[freeHead_];
        freeHead_ = (freeHead_ + 1) % size_t(kPoolPages);
        --freeCount_;
        page->queuedFree = false;
        // A page keeps its contents while it waits in the queue, and requestPage may take it back
        // without removing it from there. Such a page has references again and is skipped; with
        // queuedFree cleared, its next last release queues it anew.
        if (page->refcount.load(std::memory_order_relaxed) == 0)
            return page;
    }
    return nullptr;
}

void VirtualPCMEngine::releasePage(PCMPage* page) {
    if (!page)
        return;
    // The queuedFree test keeps a page that was taken back and released again from entering the
    // queue twice. With one entry per page at most, the ring of kPoolPages entries cannot
    // overflow.
    if (page->refcount.fetch_sub(1, std::memory_order_acq_rel) == 1 && !page->queuedFree) {
        freeQueue_[(freeHead_ + freeCount_) % size_t(kPoolPages)] = page;
        ++freeCount_;
        page->queuedFree = true;
    }
}

PCMPage* VirtualPCMEngine::requestPage(PCMWave& wave, int32_t pageIndex, uint64_t deadline) {
    if (pageIndex < 0 || pageIndex >= wave.pageCount)
        return nullptr;
    PCMPage* page = wave.pages[size_t(pageIndex)];
    // The map entry may be out of date: an unreferenced page can have been given to another wave
    // or index since. The wave id and page index stored in the page decide whether it still holds
    // this data.
    if (page && page->waveId == wave.waveId && page->pageIndex == pageIndex) {
        page->refcount.fetch_add(1, std::memory_order_acq_rel);
        if (page->loaded.load(std::memory_order_acquire) == kBlocksPerPage)
            return page;
    } else {
        page = freePage_();
        if (!page) {
            dropped_.fetch_add(1, std::memory_order_relaxed);
            return nullptr;
        }
        wave.pages[size_t(pageIndex)] = page;
        // This first reference belongs to the caller, who gives it back with releasePage. Plain
        // stores are enough, because a page without references has no task that could be working
        // on it.
        page->refcount.store(1, std::memory_order_relaxed);
        page->loaded.store(0, std::memory_order_relaxed);
        page->waveId = wave.waveId;
        page->pageIndex = pageIndex;
        page->urgent = false;
        page->pendingTasks = 0;
    }
    // A failed request still returns the page, with its blocks missing. A later request for it,
    // wavePinned or a late read can ask for them again.
    if (PageInitTask* task = takePageTask_(wave, page))
        pushRequest_(task, deadline);
    return page;
}

PCMWave* VirtualPCMEngine::wave(int32_t waveId) {
    const int32_t* record = waveId >= 0 && tablesMade_ ? waveIndex_.find(waveId) : nullptr;
    return record ? &waves_[size_t(*record)] : nullptr;
}

int32_t VirtualPCMEngine::pageSequenceNext(const PCMWave& wave, int32_t pageIndex) const {
    if (pageIndex + 1 < wave.pageCount)
        return pageIndex + 1;
    // After the last page playback goes on at the page holding the loop start. With start 1000 and
    // loopStart 6000 that is 5000 / 2048 = page 2, so a wave of five pages runs 0, 1, 2, 3, 4, 2,
    // 3, 4 and so on.
    return std::clamp((wave.loopStart - wave.start) / kPageSamples, 0, wave.pageCount - 1);
}

void VirtualPCMEngine::finishCompletions_() {
    TaskEntry entry;
    while (completions_.pop(entry)) {
        // finish() reads the task's page or wave, so it has to run before the task goes back to
        // its pool, where it may be filled anew.
        entry.task->finish();
        releaseTask(entry.task);
    }
    completions_.publishRead();
}

void VirtualPCMEngine::flushCompletions() {
    // A half-full request ring is handed to the worker at once; nobody waits for it.
    if (requests_.unconsumed() >= kRingEntries / 2)
        publish();
    finishCompletions_();
}

void VirtualPCMEngine::publish() {
    completions_.publishRead();
    publishRequests_();
}

// ---- files and waves ----

int32_t VirtualPCMEngine::openFile(const std::string& path) {
    if (path.empty())
        return -1;
    std::lock_guard lock(fileMutex_);
    for (auto& slot : fileSlots_) {
        // An empty path marks a free slot. Opening a path that already has a slot shares its
        // stream and only raises the count.
        if (!slot.path.empty() && slot.path == path) {
            ++slot.refcount;
            return slot.index;
        }
    }
    for (auto& slot : fileSlots_) {
        if (!slot.path.empty())
            continue;
        slot.stream.open(path, std::ios::binary);
        if (!slot.stream) {
            slot.stream.close();
            slot.stream.clear();
            return -1;
        }
        slot.stream.seekg(0, std::ios::end);
        const auto size = slot.stream.tellg();
        slot.size = size > 0 ? uint64_t(size) : 0;
        slot.path = path;
        slot.refcount = 1;
        return slot.index;
    }
    return -1;
}

int32_t VirtualPCMEngine::addWave(const std::string& path, int32_t start, int32_t loopStart, int32_t end,
                                  float rootFrequency) {
    const int32_t slot = openFile(path);
    return slot < 0 ? -1 : addWave(slot, start, loopStart, end, rootFrequency);
}

int32_t VirtualPCMEngine::addWave(int32_t fileSlot, int32_t start, int32_t loopStart, int32_t end,
                                  float rootFrequency) {
    // Finished tasks are taken in first, so that their pages and task records are available to the
    // requests below.
    flushCompletions();
    if (fileSlot < 0 || fileSlot >= kFileSlots)
        return -1;
    uint64_t fileSize = 0;
    {
        std::lock_guard lock(fileMutex_);
        if (fileSlots_[fileSlot].path.empty())
            return -1;
        fileSize = fileSlots_[fileSlot].size;
    }
    // Positions come from bank files: they must lie in order inside the data file.
    if (start < 0 || loopStart < start || end < loopStart || 2 * uint64_t(end) > fileSize)
        return -1;
    if (!makeTables_()) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return -1;
    }
    // An identical range of the same file shares one record and one set of pages. Each addWave
    // that returned its id needs a releaseWave of its own.
    for (auto& existing : waves_) {
        if (existing.alive && existing.fileSlot == fileSlot && existing.start == start &&
            existing.loopStart == loopStart && existing.end == end) {
            ++existing.refcount;
            return existing.waveId;
        }
    }
    if (freeWaves_.empty()) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return -1;
    }
    const int32_t record = freeWaves_.back();
    PCMWave& wave = waves_[size_t(record)];
    const uint64_t now = fnd::hostTime();
    wave.waveId = nextWaveId_++;
    // The record leaves the free list only after its id is in the index, so a failed insert costs
    // nothing but an id.
    if (!waveIndex_.insert(wave.waveId, record))
        return -1;
    freeWaves_.pop_back();
    wave.refcount = 1;
    wave.loopWord.store(0);
    wave.loopWordRead.store(false);
    wave.fileSlot = fileSlot;
    wave.start = start;
    wave.loopStart = loopStart;
    wave.end = end;
    wave.rootFrequency = rootFrequency > 0.0f && std::isfinite(rootFrequency) ? rootFrequency : 440.0f;
    // The count leaves room for the loop word behind the last sample: 2047 samples give (4094 +
    // 4097) / 4096 = 1 page, while 2048 fill a page completely and give 2.
    wave.pageCount = pageCount(start, end);
    wave.pages.assign(size_t(wave.pageCount), nullptr);
    wave.alive = true;
    std::fill(std::begin(wave.pinned), std::end(wave.pinned), nullptr);

    if (!freeWaveTasks_.empty()) {
        WaveInitTask& task = waveTasks_[size_t(freeWaveTasks_.back())];
        freeWaveTasks_.pop_back();
        task.engine = this;
        task.fileSlot = &fileSlots_[fileSlot];
        task.wave = &wave;
        // This reference is the task's. If the ring is full, pushRequest_ drops it again, and the
        // one set above keeps the wave alive.
        ++wave.refcount;
        pushRequest_(&task, fnd::hostTime());
    }
    int32_t sequence = 0;
    for (int32_t k = 0; k < kPinnedPages; ++k) {
        // Pins follow the playing order, not the plain page numbers, so a short looped wave can
        // pin a page several times, with one reference for each pin. dropWave_ releases them one
        // by one.
        wave.pinned[k] = requestPage(wave, sequence, now);
        if (wave.pinned[k])
            sequence = pageSequenceNext(wave, sequence);
    }
    return wave.waveId;
}

void VirtualPCMEngine::dropWave_(PCMWave& wave) {
    for (auto*& page : wave.pinned) {
        // Streams that hold pages of this wave also hold the wave, so what goes here are the pins.
        // A page with a queued read stays out of the free queue until its task has finished.
        releasePage(page);
        page = nullptr;
    }
    waveIndex_.erase(wave.waveId);
    wave.alive = false;
    wave.pages.clear(); // keeps its memory: a release on the render thread frees nothing
    freeWaves_.push_back(int32_t(&wave - waves_.data()));
}

void VirtualPCMEngine::releaseWave(int32_t waveId) {
    flushCompletions();
    PCMWave* found = wave(waveId);
    if (found && --found->refcount == 0)
        dropWave_(*found);
}

bool VirtualPCMEngine::closeUnusedFiles() {
    while (deferredCount_ > 0) {
        const int32_t oldest = deferred_[deferredHead_];
        deferredHead_ = (deferredHead_ + 1) % deferred_.size();
        --deferredCount_;
        // An entry can outlive its stream when the stream was released directly. The index is then
        // empty or belongs to a newer stream, whose deferred flag is not set, and the entry is
        // skipped.
        if (streams_[size_t(oldest)] && streams_[size_t(oldest)]->deferred)
            releaseStream(oldest);
    }
    publish();
    // A queued read may still use a file whose waves are gone.
    if (worker_.joinable() && !workerIdle())
        return false;
    finishCompletions_();
    std::lock_guard lock(fileMutex_);
    for (PCMFileSlot& slot : fileSlots_) {
        if (slot.path.empty())
            continue;
        const bool used = std::any_of(waves_.begin(), waves_.end(), [&slot](const PCMWave& wave) {
            return wave.alive && wave.fileSlot == slot.index;
        });
        if (used)
            continue;
        slot.stream.close();
        slot.stream.clear();
        slot.path.clear();
        slot.size = 0;
        slot.refcount = 0;
    }
    return true;
}

bool VirtualPCMEngine::wavePinned(int32_t waveId) {
    PCMWave* found = wave(waveId);
    if (!found)
        return true;
    bool ready = true;
    for (PCMPage* page : found->pinned) {
        if (!page || page->loaded.load(std::memory_order_acquire) == kBlocksPerPage)
            continue;
        ready = false;
        // A page with a read still pending is left alone, so repeated polling does not fill the
        // ring. The new request is only written here and reaches the worker with the next publish.
        if (page->pendingTasks == 0) {
            if (PageInitTask* task = takePageTask_(*found, page))
                pushRequest_(task, 0);
        }
    }
    return ready;
}

// ---- streams ----

int32_t VirtualPCMEngine::startStream(int32_t waveId, int32_t note) {
    flushCompletions();
    PCMWave* w = waveId == -1 ? nullptr : wave(waveId);
    if (!w)
        return -1;
    // Streams waiting for their deferred release are given up early, oldest first, but only until
    // one index is free.
    while (freeStreamCount_ == 0 && deferredCount_ > 0) {
        const int32_t oldest = deferred_[deferredHead_];
        deferredHead_ = (deferredHead_ + 1) % deferred_.size();
        --deferredCount_;
        if (streams_[size_t(oldest)] && streams_[size_t(oldest)]->deferred)
            releaseStream(oldest);
    }
    if (freeStreamCount_ == 0 || freeStreamRecords_.empty())
        return -1;
    const int32_t d = freeStreams_[freeStreamHead_];
    freeStreamHead_ = (freeStreamHead_ + 1) % freeStreams_.size();
    --freeStreamCount_;
    PCMStream& stream = streamPool_[size_t(freeStreamRecords_.back())];
    freeStreamRecords_.pop_back();
    streams_[size_t(d)] = &stream;
    stream.refcount = 1;
    stream.inUse = true;
    stream.deferred = false;
    // The stream keeps the wave alive, so a releaseWave during playback does not take its page map
    // away.
    ++w->refcount;
    stream.wave = w;
    stream.waveId = w->waveId;
    stream.waveStart = w->start;
    // The rate is the note's frequency over the root frequency: note 81 on a 440 Hz root gives 440
    // * 2 / 440 = 2. A page then lasts 2048 / 44100 / 2 seconds, about 23 ms, and the deadlines
    // are spaced by that time.
    const double rate = 440.0 * std::pow(2.0, (note - 69) / 12.0) / double(w->rootFrequency);
    stream.rate = float(std::clamp(rate, 1e-3, 1e3));
    stream.ticksPerPage = fnd::secondsToHostTime(kPageSamples / kNominalRate / stream.rate);
    const uint64_t now = fnd::hostTime();
    stream.current = {};
    // Page 0 goes into next while current stays empty. Its index of -1 matches no page, so the
    // first read is served from next without a rotation.
    stream.next = {requestPage(*w, 0, now), 0};
    stream.ringRead = stream.ringWrite = 0;
    int32_t index = 0;
    for (int32_t k = 1; k <= kLookAhead; ++k) {
        index = pageSequenceNext(*w, index);
        stream.ring[stream.ringWrite++ % kLookAhead] = {requestPage(*w, index, now + k * stream.ticksPerPage),
                                                        index};
    }
    activeStreams_.push_back(d);
    return d;
}

void VirtualPCMEngine::deferStreamRelease(int32_t stream) {
    if (stream < 0 || size_t(stream) >= streams_.size() || !streams_[size_t(stream)] ||
        streams_[size_t(stream)]->deferred)
        return;
    // The flag keeps a second call from queuing the same stream again.
    streams_[size_t(stream)]->deferred = true;
    deferred_[(deferredHead_ + deferredCount_) % deferred_.size()] = stream;
    ++deferredCount_;
}

void VirtualPCMEngine::releaseStream(int32_t d) {
    if (d < 0 || size_t(d) >= streams_.size() || !streams_[size_t(d)])
        return;
    PCMStream& stream = *streams_[size_t(d)];
    if (--stream.refcount > 0)
        return;
    streams_[size_t(d)] = nullptr;
    // The wave may go before the stream's pages do: dropWave_ releases only the pins, and the
    // stream's own references are given back separately below.
    if (--stream.wave->refcount == 0)
        dropWave_(*stream.wave);
    releasePage(stream.current.page);
    releasePage(stream.next.page);
    for (; stream.ringRead != stream.ringWrite; ++stream.ringRead)
        releasePage(stream.ring[stream.ringRead % kLookAhead].page);
    stream.current = stream.next = {};
    stream.wave = nullptr;
    stream.inUse = false;
    stream.deferred = false;
    freeStreamRecords_.push_back(int32_t(&stream - streamPool_.data()));
    // A released index goes to the tail of the ring and is reused after all the others that are
    // free.
    freeStreams_[(freeStreamHead_ + size_t(freeStreamCount_)) % freeStreams_.size()] = d;
    ++freeStreamCount_;
    // The last entry takes the place of the removed one, so the order of activeStreams_ is not
    // kept.
    const auto found = std::find(activeStreams_.begin(), activeStreams_.end(), d);
    if (found != activeStreams_.end()) {
        *found = activeStreams_.back();
        activeStreams_.pop_back();
    }
}

void VirtualPCMEngine::refill_(PCMStream& stream, uint64_t now) {
    const uint32_t unread = stream.ringWrite - stream.ringRead;
    int32_t index = stream.next.index;
    for (uint32_t j = 0; j < uint32_t(kLookAhead); ++j) {
        index = pageSequenceNext(*stream.wave, index);
        // Entries still in the ring are stepped over, but the index has to pass through them to
        // reach the right page. After one rotation 15 are unread, so a single page is requested,
        // 15 page times ahead.
        if (j < unread)
            continue;
        stream.ring[stream.ringWrite++ % kLookAhead] = {
            requestPage(*stream.wave, index, now + j * stream.ticksPerPage), index};
    }
}

StreamWindow VirtualPCMEngine::readStreamPage(int32_t d, int32_t position) {
    if (d < 0 || size_t(d) >= streams_.size() || !streams_[size_t(d)])
        return {};
    PCMStream& stream = *streams_[size_t(d)];
    const int64_t r = int64_t(position) - stream.waveStart;
    if (r < 0)
        return {};
    const int32_t wanted = int32_t(r / kPageSamples);
    PCMPage* page = nullptr;
    for (int32_t rotations = 0;; ++rotations) {
        // A page found in current or next is used without a rotation, so reads may go back and
        // forth across the boundary between the two. Only a page beyond both moves the stream
        // forward.
        if (stream.current.index == wanted && stream.current.page) {
            page = stream.current.page;
            break;
        }
        if (stream.next.index == wanted) {
            page = stream.next.page;
            break;
        }
        // The page sequence does not lead there within the look-ahead: silence.
        if (rotations > kLookAhead || stream.ringRead == stream.ringWrite)
            return {};
        releasePage(stream.current.page);
        stream.current = stream.next;
        stream.next = stream.ring[stream.ringRead++ % kLookAhead];
        refill_(stream, fnd::hostTime());
    }
    if (!page)
        return {}; // no page could be had: this page plays silence
    // For position 5000 in a wave starting at 0, the page is 2, byte is 10000 % 4096 = 1808 and
    // block is 1. With all four blocks loaded the window has (4096 - 1808) / 2 = 1144 samples;
    // with two it has (2048 - 1808) / 2 = 120.
    const int32_t byte = int32_t((2 * r) % kPageBytes);
    const int32_t block = byte / kBlockBytes;
    int32_t loaded = page->loaded.load(std::memory_order_acquire);
    if (loaded <= block) {
        // Not there yet: ask for it ahead of everything else and wait for it.
        if (!page->urgent) {
            if (PageInitTask* task = takePageTask_(*stream.wave, page)) {
                if (pushRequest_(task, 0))
                    page->urgent = true;
            }
        }
        // Published even when no new request was made, since the read for this page may still be
        // waiting unpublished in the ring.
        publishRequests_();
        if (!waitForBlock_(*page, block)) {
            underruns_.fetch_add(1, std::memory_order_relaxed);
            return {};
        }
        lateReads_.fetch_add(1, std::memory_order_relaxed);
        loaded = page->loaded.load(std::memory_order_acquire);
    }
    return {reinterpret_cast<const int16_t*>(page->data + byte), (kBlockBytes * loaded - byte) / 2};
}

bool VirtualPCMEngine::waitForBlock_(PCMPage& page, int32_t block) {
    // Nothing queued will read it (the request was dropped), or no worker runs.
    if (page.pendingTasks == 0 || !worker_.joinable() || waitedThisBlock_ >= lateWaitBudget_)
        return false;
    // The worker reads only while the render thread is not inside its block.
    const bool wasActive = renderActive_.exchange(false);
    // With renderActive_ now false, the worker runs task after task without pausing. The flag has
    // to be cleared before waitsForRender_ is checked, for the same reason as in endRenderBlock.
    completions_.publishRead();
    if (waitsForRender_)
        wakeWorker_();
    const uint64_t start = fnd::hostTime();
    bool arrived = true;
    while (page.loaded.load(std::memory_order_acquire) <= block) {
        if (waitedThisBlock_ + (fnd::hostTime() - start) >= lateWaitBudget_) {
            arrived = false;
            break;
        }
        // Takes finished reads off the completion ring, so a full ring never holds the
        // worker back from the block waited for.
        finishCompletions_();
        std::this_thread::yield();
    }
    // The time adds up over the render block. Once the budget is spent, further late reads in the
    // block give up at once instead of waiting again.
    waitedThisBlock_ += fnd::hostTime() - start;
    renderActive_ = wasActive;
    return arrived;
}

// ---- render block protocol ----

void VirtualPCMEngine::setIdleWait(bool idle) {
    // The worker sleeps whenever it has nothing to read, idle or not; the flag records the
    // render block protocol's state.
    idleWait_.exchange(idle);
}

void VirtualPCMEngine::beginRenderBlock() {
    if (idleWait_)
        setIdleWait(false);
    // The wait budget is counted from here, so every render block starts with the full amount.
    waitedThisBlock_ = 0;
    renderActive_ = true;
    flushCompletions();
}

void VirtualPCMEngine::endRenderBlock() {
    completions_.publishRead();
    // Requests are published before renderActive_ is cleared, so a worker woken by the end of the
    // block finds them when it collects.
    const bool published = requests_.publishWrite();
    renderActive_ = false;
    // Wakes the worker only when it paused for the block or has new requests.
    if (published || waitsForRender_)
        wakeWorker_();
    while (deferredCount_ > 0) {
        const int32_t oldest = deferred_[deferredHead_];
        deferredHead_ = (deferredHead_ + 1) % deferred_.size();
        --deferredCount_;
        if (streams_[size_t(oldest)] && streams_[size_t(oldest)]->deferred) {
            // At most one stream is released per block, which spreads the cost when many voices
            // end together. The others wait for later blocks, or for startStream or
            // closeUnusedFiles.
            releaseStream(oldest);
            break;
        }
    }
}

} // namespace velmar::pellux::PCM::VirtualPCM
