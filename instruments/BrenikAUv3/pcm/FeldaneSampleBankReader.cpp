/*
 * Keeps the sample data of a bank's blocks in memory for as long as they are used. Pushes and
 * deletes only edit use counts, the load queue and the release list; passes, normally run on the
 * worker thread, do the disk reads and the freeing. ProcessCounter turns rendered frames into
 * requested passes and wakes the worker through a semaphore. Each loaded block has an owning
 * pointer in cache_, guarded by the structure lock, and a raw copy in published_ that is read
 * without a lock, so the two must change together. A bank has to be read before a push has any
 * effect.
 */
#include "FeldaneSampleBankReader.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "foundation/ThreadName.h"

namespace Clarent {

using namespace feldane;

const MultisampleRecord FeldaneSampleBankReader::dummyMultisampleFileRecord{};

// The thread starts in the constructor's body, when all the members it uses have been initialised.
FeldaneSampleBankReader::FeldaneSampleBankReader(bool, bool) {
    worker_ = std::thread([this] { run_(); });
}

// The flag must be cleared before the semaphore is posted, or the woken worker could find it still
// set and go back to waiting, and join would hang. A batch of passes already under way is finished
// first.
FeldaneSampleBankReader::~FeldaneSampleBankReader() {
    running_.store(false);
    signal_.release();
    worker_.join();
}

bool FeldaneSampleBankReader::ReadBank(const std::string& directory) {
    std::scoped_lock lock(structureLock_, queueLock_);
    // A reader that holds a bank keeps it: a second read is refused and changes nothing.
    if (stream_) return Read(directory);
    const bool ok = Read(directory);
    if (ok) directory_ = directory;
    // This runs after a failed read too: the block array is then empty, so the cache shrinks to
    // nothing and every block number is out of range.
    resetCache_();
    loaded_.store(ok, std::memory_order_release);
    return ok;
}

// Called with both locks held. It sizes cache_ and published_ alike, because one range check on a
// block number has to serve for either array.
void FeldaneSampleBankReader::resetCache_() {
    const size_t count = blocks.size();
    cache_.assign(count, nullptr);
    cache_.shrink_to_fit();
    published_.reset(new std::atomic<const SampleVector*>[count]);
    publishedCount_ = count;
    for (size_t i = 0; i < count; ++i) published_[i].store(nullptr, std::memory_order_relaxed);
    retired_.clear();
    loadQueue_.clear();
    releaseList_.clear();
    releaseCountdown_.clear();
    useCount_.clear();
}

bool FeldaneSampleBankReader::LoadPCMBlockWave(int index, SampleVector& out) const {
    const BlockRecord* record = index >= 0 ? block(size_t(index)) : nullptr;
    if (!record) return false;
    const uint32_t count = record->SampleCount();
    const uint8_t format = record->Format();
    // The format is checked here because BytesPerSample gives 2 for an unknown format instead of
    // failing.
    if (count < 1 || (format != kFormat16 && format != kFormat8 && format != kFormat24)) return false;
    const uint32_t width = record->BytesPerSample();
    const std::string path = directory_ + "/" + SampleFileName(record->FileNumber());
    std::error_code error;
    const uint64_t fileSize = std::filesystem::file_size(path, error);
    // The end is computed in 64 bits and may equal the file size. Five 16-bit samples at offset 0
    // start at byte 8 and need a file of at least 18 bytes.
    const uint64_t start = uint64_t(record->Offset()) + kSampleDataLead;
    if (error || start + uint64_t(count) * width > fileSize) return false;

    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    if (fseeko(file, off_t(start), SEEK_SET) != 0) {
        std::fclose(file);
        return false;
    }
    out.assign(count, 0);
    // Only whole samples go into a chunk: at 3 bytes each that is 682 samples or 2046 bytes, so no
    // sample is split between two reads.
    const uint32_t chunkSamples = 2048 / width;
    uint8_t chunk[2048];
    for (uint32_t done = 0; done < count;) {
        const uint32_t n = std::min(chunkSamples, count - done);
        if (std::fread(chunk, width, n, file) != n) {
            std::fclose(file);
            out.clear();
            return false;
        }
        int32_t* target = out.data() + done;
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t* p = chunk + size_t(i) * width;
            // The bytes are placed at the top of the word, so the sign bit of the stored sample
            // becomes the sign bit of the result and no sign extension is needed. The 16-bit bytes
            // 34 12 (hex) give 0x12340000, and the 8-bit byte 80 gives the lowest 32-bit value.
            uint32_t v = 0;
            if (width == 1)
                v = uint32_t(p[0]) << 24;
            else if (width == 2)
                v = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 24;
            else
                v = uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24;
            target[i] = int32_t(v);
        }
        done += n;
    }
    std::fclose(file);
    return true;
}

// A null pointer means the block is not in memory, while a pointer to an empty vector means that
// reading it failed. The shared pointer keeps the samples alive for its holder even after the
// cache lets go of them.
std::shared_ptr<const FeldaneSampleBankReader::SampleVector> FeldaneSampleBankReader::getSampleData(int block) const {
    std::lock_guard lock(structureLock_);
    if (block < 0 || size_t(block) >= cache_.size()) return {};
    return cache_[size_t(block)];
}

float FeldaneSampleBankReader::RetrievePCMBlockSampleInterpolated(int block, int index, float fraction) const noexcept {
    return InterpolateSample(PinnedBlock(block), index, fraction);
}

void FeldaneSampleBankReader::PushCurrentWave(int block, bool urgent) {
    std::scoped_lock lock(structureLock_, queueLock_);
    if (block < 0 || size_t(block) >= cache_.size()) return;
    releaseList_.remove(block);
    releaseCountdown_.erase(block);
    // A block with a use has already been queued or cached, so another push only raises the count.
    const auto use = useCount_.find(block);
    if (use != useCount_.end()) {
        ++use->second;
        return;
    }
    useCount_[block] = 1;
    if (cache_[size_t(block)]) return;
    if (urgent)
        loadQueue_.push_front(block);
    else
        loadQueue_.push_back(block);
    loadQueue_.unique();
    // The flag is set with the locks still held, and a pass recomputes it under the same locks, so
    // a pass that is just ending cannot clear it over this push.
    busy_.store(true, std::memory_order_release);
}

void FeldaneSampleBankReader::DeleteCurrentWave(int block) {
    std::scoped_lock lock(structureLock_, queueLock_);
    const auto use = useCount_.find(block);
    if (use == useCount_.end() || --use->second > 0) return;
    useCount_.erase(use);
    // If the worker is reading this block at the moment, the missing use count makes it drop the
    // result when it is done.
    loadQueue_.remove(block);
    releaseCountdown_[block] = kReleasePasses;
    releaseList_.push_back(block);
    releaseList_.unique();
    busy_.store(true, std::memory_order_release);
}

void FeldaneSampleBankReader::ProcessCounter(int frames) noexcept {
    if (frames <= 0) return;
    // The sum is 64-bit so that a large frame count cannot overflow. With the counter at 0, 1300
    // frames give 2 passes due and leave 276.
    const int64_t sum = int64_t(counter_.load(std::memory_order_relaxed)) + frames;
    const int64_t due = sum >> kCounterShift;
    // The counter comes back below 512, so a pass is due once per 512 rendered samples.
    counter_.store(int(sum & ((1 << kCounterShift) - 1)), std::memory_order_relaxed);
    if (due == 0) return;
    const uint64_t requested = requested_.fetch_add(uint64_t(due), std::memory_order_release) + uint64_t(due);
    // Nothing to load or release: the passes wait for the next batch, sparing the render
    // thread a wake-up every 512 samples.
    if (!busy_.load(std::memory_order_acquire) &&
        requested - handled_.load(std::memory_order_acquire) < kIdlePasses)
        return;
    if (!signalled_.exchange(true, std::memory_order_acq_rel)) signal_.release();
}

void FeldaneSampleBankReader::RunLoadAndReleasePass() {
    // Load step: the first queued block is read from disk with no lock held, so pushes and
    // deletes never wait for the disk.
    int block = -1;
    bool wanted = false;
    {
        std::scoped_lock lock(structureLock_, queueLock_);
        if (!loadQueue_.empty()) {
            block = loadQueue_.front();
            wanted = !cache_[size_t(block)];
        }
    }
    if (block >= 0) {
        auto samples = std::make_shared<SampleVector>();
        if (wanted && !LoadPCMBlockWave(block, *samples)) samples->clear(); // a failed read stays empty
        // The queue may have changed during the read: an urgent push may have put another block in
        // front, or a delete may have removed this one. The entry is therefore looked up by its
        // number and not popped from the front.
        std::scoped_lock lock(structureLock_, queueLock_);
        for (auto it = loadQueue_.begin(); it != loadQueue_.end(); ++it)
            if (*it == block) {
                loadQueue_.erase(it);
                break;
            }
        // Kept only while someone still uses the block and no other pass stored it.
        if (wanted && !cache_[size_t(block)] && useCount_.count(block)) {
            // The raw pointer has to be taken before the move empties samples. The release store
            // pairs with the acquire load in PinnedBlock, so a reader that sees the pointer also
            // sees the decoded data.
            published_[size_t(block)].store(samples.get(), std::memory_order_release);
            cache_[size_t(block)] = std::move(samples);
        }
    }

    // Release step.
    {
        std::lock_guard lock(structureLock_);
        // What the previous pass retired is freed here, before this pass retires more, so a block
        // outlives its withdrawal from published_ until the next pass.
        retired_.clear();
        std::vector<int> done;
        for (int b : releaseList_) {
            const auto countdown = releaseCountdown_.find(b);
            // A countdown of 100 reaches 0 in the 100th pass, and the block is withdrawn in the
            // 101st.
            if (countdown != releaseCountdown_.end() && countdown->second > 0) {
                --countdown->second;
                continue;
            }
            published_[size_t(b)].store(nullptr, std::memory_order_release);
            if (cache_[size_t(b)]) retired_.push_back(std::move(cache_[size_t(b)]));
            done.push_back(b);
        }
        // The finished blocks are removed after the loop, because erasing from the list while
        // iterating over it would invalidate the loop's iterator.
        for (int b : done) {
            releaseCountdown_.erase(b);
            releaseList_.remove(b);
        }
    }
    {
        std::scoped_lock lock(structureLock_, queueLock_);
        // Retired samples count as work, otherwise they could stay in memory until an idle batch
        // came due.
        busy_.store(!loadQueue_.empty() || !releaseList_.empty() || !retired_.empty(),
                    std::memory_order_release);
    }
    // This counts passes called directly as well, whereas handled_ counts only those the worker
    // ran.
    passes_.fetch_add(1, std::memory_order_acq_rel);
}

void FeldaneSampleBankReader::run_() {
    fnd::setThreadName("Feldane reader");
    while (true) {
        signal_.acquire();
        // The flag is cleared before the target is read, so that a request arriving after that
        // read can post a new signal. In the opposite order it could find the flag still set and
        // post nothing.
        signalled_.store(false, std::memory_order_release);
        if (!running_.load()) break;
        const uint64_t target = requested_.load(std::memory_order_acquire);
        while (handled_.load(std::memory_order_relaxed) < target) {
            RunLoadAndReleasePass();
            handled_.fetch_add(1, std::memory_order_release);
        }
        // Taking the mutex before notifying keeps the wake-up from falling between a waiter's
        // check of its condition and its going to sleep.
        std::lock_guard lock(idleMutex_);
        idleCondition_.notify_all();
    }
    std::lock_guard lock(idleMutex_);
    idleCondition_.notify_all();
}

void FeldaneSampleBankReader::WaitUntilIdle() {
    // The target is fixed on entry, so passes requested during the wait do not prolong it. If
    // nothing is outstanding, the condition holds at once and no pass is run.
    const uint64_t target = requested_.load(std::memory_order_acquire);
    // Passes held back for their batch run now.
    if (!signalled_.exchange(true, std::memory_order_acq_rel))
        signal_.release();
    std::unique_lock lock(idleMutex_);
    idleCondition_.wait(lock, [&] { return handled_.load(std::memory_order_acquire) >= target || !running_.load(); });
}

int FeldaneSampleBankReader::UseCount(int block) const {
    std::lock_guard lock(structureLock_);
    const auto it = useCount_.find(block);
    return it == useCount_.end() ? 0 : it->second;
}

int FeldaneSampleBankReader::ReleaseCountdown(int block) const {
    std::lock_guard lock(structureLock_);
    const auto it = releaseCountdown_.find(block);
    return it == releaseCountdown_.end() ? -1 : it->second;
}

std::vector<int> FeldaneSampleBankReader::LoadQueue() const {
    std::lock_guard lock(queueLock_);
    return {loadQueue_.begin(), loadQueue_.end()};
}

} // namespace Clarent
