// The engine's PCM wave bank: the metadata is read once; the sample data comes in block
// by block on demand. The tone generator takes and drops uses of a block (PushCurrentWave,
// DeleteCurrentWave); a load-and-release pass on the reader's own thread reads at most one
// queued block from disk and frees blocks whose last use was dropped 100 passes ago. The
// render thread only counts frames and signals the reader thread when a pass is due
// (ProcessCounter), and reads samples of blocks it holds a use of, lock-free.
#pragma once

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <semaphore>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "FeldaneSampleBankMetaData.h"

namespace Clarent {

class FeldaneSampleBankReader : public FeldaneSampleBankMetaData {
public:
    using SampleVector = std::vector<int32_t>;

    static constexpr int kReleasePasses = 100;
    static constexpr int kCounterShift = 9; // one pass per 512 rendered samples

    // An empty reader with no bank; the flags are not used. Starts the reader thread.
    FeldaneSampleBankReader(bool = false, bool = false);
    ~FeldaneSampleBankReader() override;

    // Reads the bank's metadata from the folder; true and loaded on success, else unloaded.
    // A reader that already holds a bank refuses and keeps it.
    bool ReadBank(const std::string& directory);
    bool isLoaded() const noexcept { return loaded_.load(std::memory_order_acquire); }
    const std::string& directory() const noexcept { return directory_; }

    // Reads a block's samples from its sample file as 32-bit values aligned to the top.
    // False for a block outside the count, with no samples, of an unknown format, or
    // whose data does not lie inside its file.
    bool LoadPCMBlockWave(int block, SampleVector& out) const;

    // The samples of a loaded block (shared with the cache), or empty. Not for the render thread.
    std::shared_ptr<const SampleVector> getSampleData(int block) const;

    // Render thread: the samples of a loaded block, or an empty span. They stay valid while
    // the caller holds a use of the block (PushCurrentWave), so a voice pins its blocks once
    // and reads them directly.
    std::span<const int32_t> PinnedBlock(int block) const noexcept {
        if (block < 0 || size_t(block) >= publishedCount_)
            return {};
        const SampleVector* samples = published_[size_t(block)].load(std::memory_order_acquire);
        return samples ? std::span<const int32_t>(*samples) : std::span<const int32_t>();
    }
    // sample[index] + (sample[index + 1] - sample[index]) * fraction, truncated toward zero;
    // samples outside the block count as 0.
    static float InterpolateSample(std::span<const int32_t> samples, int index, float fraction) noexcept {
        if (index < 0)
            return 0.0f;
        const size_t i = size_t(index);
        const float a = i < samples.size() ? float(samples[i]) : 0.0f;
        const float c = i + 1 < samples.size() ? float(samples[i + 1]) : 0.0f;
        return std::trunc(a + (c - a) * fraction);
    }
    // The same on a block by its number; 0 when the block is outside the count or not loaded.
    float RetrievePCMBlockSampleInterpolated(int block, int index, float fraction) const noexcept;

    // Takes a use of a block; the first use of a block that is not in memory queues it for
    // loading (before the others when urgent). Cancels a pending release.
    void PushCurrentWave(int block, bool urgent);
    // Drops a use; at the last one the block counts down 100 passes before it is freed.
    void DeleteCurrentWave(int block);

    // Render thread: counts rendered frames and signals a pass every 512 of them. No
    // allocation, no lock; the signal is a flag and a semaphore post, given once until the
    // reader thread has taken it.
    void ProcessCounter(int frames) noexcept;

    // The load-and-release pass the reader thread runs; public so that tests run it in step.
    void RunLoadAndReleasePass();
    // Blocks until the reader thread has run every pass signalled so far.
    void WaitUntilIdle();

    // State for tests and the editor.
    int UseCount(int block) const;
    int ReleaseCountdown(int block) const; // -1 when the block is not counting down
    std::vector<int> LoadQueue() const;
    int Counter() const noexcept { return counter_.load(std::memory_order_relaxed); }
    uint64_t PassesRun() const noexcept { return passes_.load(std::memory_order_acquire); }

    // The record used in place of a multisample record when no bank is loaded.
    static const feldane::MultisampleRecord dummyMultisampleFileRecord;

private:
    void resetCache_();
    void run_();

    std::atomic<bool> loaded_{false};
    std::string directory_;

    // Cache: the owning pointers (under the structure lock) and what the render side reads.
    std::vector<std::shared_ptr<const SampleVector>> cache_;
    std::unique_ptr<std::atomic<const SampleVector*>[]> published_;
    size_t publishedCount_ = 0;
    // Freed blocks are kept for one more pass, so a reader that took the pointer just before
    // the release finishes with it.
    std::vector<std::shared_ptr<const SampleVector>> retired_;

    std::list<int> loadQueue_;
    std::list<int> releaseList_;
    std::map<int, int> releaseCountdown_;
    std::map<int, int> useCount_;
    mutable std::mutex queueLock_;
    mutable std::mutex structureLock_;

    std::atomic<int> counter_{0};
    std::atomic<uint64_t> requested_{0}; // passes signalled
    std::atomic<uint64_t> passes_{0};    // passes run
    std::atomic<uint64_t> handled_{0};   // signalled passes the reader thread has run
    std::atomic<bool> signalled_{false};
    // A load, a release or retired samples wait for a pass; without any, the passes due
    // are signalled in batches of kIdlePasses (or by WaitUntilIdle), not every 512 samples.
    std::atomic<bool> busy_{false};
    static constexpr uint64_t kIdlePasses = 64;
    std::atomic<bool> running_{true};
    std::counting_semaphore<> signal_{0};
    std::mutex idleMutex_;
    std::condition_variable idleCondition_;
    std::thread worker_;
};

} // namespace Clarent
