/*
 * Loads pool files into host-order words and keeps one copy per path for as long as someone holds
 * it.
 */
#include "plugin/synth/vstxsynth/DrumPCMPool.h"

#include <map>
#include <mutex>

#include "foundation/RegularFile.h"

namespace velmar::sorvik::plugin::cadrix {

std::shared_ptr<const DrumPCMPool> DrumPCMPool::read(const std::string& path) {
    auto bytes = fnd::RegularFile::read(path, nullptr, kMaximumBytes);
    if (!bytes)
        return nullptr;
    auto pool = std::make_shared<DrumPCMPool>();
    pool->words_.resize(bytes->size() / 2);
    // High byte first: the bytes FF FE become -2 on any host.
    for (size_t i = 0; i < pool->words_.size(); ++i)
        pool->words_[i] = int16_t(uint16_t((*bytes)[2 * i] << 8 | (*bytes)[2 * i + 1]));
    return pool;
}

std::shared_ptr<const DrumPCMPool> DrumPCMPool::shared(const std::string& path) {
    // Instruments are created on the main thread, but nothing stops two hosts' threads.
    static std::mutex mutex;
    // The entries are weak, so the last holder frees the pool; a failed read leaves its entry
    // empty and the next call tries the file again.
    static std::map<std::string, std::weak_ptr<const DrumPCMPool>> pools;
    // Held across the read too, so a second caller of the same path waits instead of loading it
    // again alongside.
    std::lock_guard lock(mutex);
    auto& slot = pools[path];
    if (auto pool = slot.lock())
        return pool;
    auto pool = read(path);
    slot = pool;
    return pool;
}

} // namespace velmar::sorvik::plugin::cadrix
