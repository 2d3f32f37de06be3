/*
 * Keeps one process-wide set of decoded sample buffers, counted by instance, and hands out
 * pointers to them without a lock. AddInstance and RemoveInstance work under the store's mutex and
 * are where the slots are filled and freed. Get, Bind, Unbind and the counters touch atomics
 * alone, so they do not wait while a file is being read. A pointer from Get stays valid while at
 * least one instance is counted in.
 */
#include "FornelMultiSoundStore.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "FornelKeystream.h"
#include "plugin/SorvikPath.h"

namespace velmar::sorvik::plugin::fornel {

namespace {

struct Slot {
    std::unique_ptr<int16_t[]> data;
    std::atomic<const int16_t*> samples{nullptr};
    std::atomic<int32_t> count{0};
    std::atomic<int> uses{0};
    std::atomic<int> loads{0};
};

struct Store {
    std::mutex lock;
    int instances = 0;
    std::string folder;
    Slot slots[kFornelMultiSoundCount];
};

Store& store() {
    static Store s;
    return s;
}

std::string folderLocked(const Store& s) {
    if (!s.folder.empty())
        return s.folder;
    const std::string factory = SorvikPath::GetDirectoryForKey("kSorvikDirectory_FactorySample");
    if (factory.empty())
        return {};
    return SorvikPath::Utility::Join(SorvikPath::Utility::Join(factory, kFornelSampleFolder), kFornelMultiSoundFolder);
}

// Leaves the slot unpublished when the folder is empty or Decode fails, so samples stays null and
// the next AddInstance tries again. The read is counted even if the bytes turn out unusable.
void load(Slot& slot, const std::string& folder, int number) {
    if (folder.empty())
        return;
    const std::vector<uint8_t> bytes =
        SorvikPath::Utility::ReadAll(SorvikPath::Utility::Join(folder, kFornelMultiSounds[number].fileName));
    slot.loads.fetch_add(1, std::memory_order_relaxed);
    // One zeroed element follows the samples, so a voice standing on the last sample can still
    // read its neighbour for the interpolation.
    auto data = std::make_unique<int16_t[]>(bytes.size() / 2 + 1);
    int32_t count = 0;
    if (!FornelMultiSoundStore::Decode(bytes.data(), bytes.size(), data.get(), count))
        return;
    slot.data = std::move(data);
    // The count is written before the pointer's release store: a reader that acquires a non-null
    // pointer in Get then also sees the count belonging to it.
    slot.count.store(count, std::memory_order_relaxed);
    slot.samples.store(slot.data.get(), std::memory_order_release);
}

} // namespace

bool FornelMultiSoundStore::Decode(const uint8_t* bytes, size_t size, int16_t* out, int32_t& count) noexcept {
    count = 0;
    if (size < 4)
        return false;
    // An odd last byte is dropped: 5 bytes make 2 samples. Each pair is little-endian, so a
    // descrambled 0x34 0x12 becomes 0x1234.
    const size_t samples = std::min<size_t>(size / 2, 0x7FFFFFFF);
    std::vector<uint8_t> plain(bytes, bytes + samples * 2);
    FornelKeystream::Apply(plain.data(), plain.size());
    for (size_t i = 0; i < samples; ++i)
        out[i] = int16_t(uint16_t(plain[2 * i] | (plain[2 * i + 1] << 8)));
    count = int32_t(samples);
    return true;
}

void FornelMultiSoundStore::AddInstance() {
    Store& s = store();
    std::lock_guard guard(s.lock);
    ++s.instances;
    const std::string folder = folderLocked(s);
    for (int m = 0; m < kFornelMultiSoundCount; ++m)
        if (!s.slots[m].samples.load(std::memory_order_acquire))
            load(s.slots[m], folder, m);
}

void FornelMultiSoundStore::RemoveInstance() {
    Store& s = store();
    std::lock_guard guard(s.lock);
    // A surplus call finds the count at 0 and changes nothing. The pointer is withdrawn before its
    // memory goes.
    if (s.instances > 0 && --s.instances == 0)
        for (Slot& slot : s.slots) {
            slot.samples.store(nullptr, std::memory_order_release);
            slot.count.store(0, std::memory_order_relaxed);
            slot.data.reset();
        }
}

FornelMultiSoundStore::Buffer FornelMultiSoundStore::Get(int number) noexcept {
    if (number < 0 || number >= kFornelMultiSoundCount)
        return {};
    const Slot& slot = store().slots[number];
    Buffer b;
    b.samples = slot.samples.load(std::memory_order_acquire);
    b.count = b.samples ? slot.count.load(std::memory_order_relaxed) : 0;
    return b;
}

void FornelMultiSoundStore::Bind(int number) noexcept {
    if (number >= 0 && number < kFornelMultiSoundCount)
        store().slots[number].uses.fetch_add(1, std::memory_order_relaxed);
}

void FornelMultiSoundStore::Unbind(int number) noexcept {
    if (number < 0 || number >= kFornelMultiSoundCount)
        return;
    // The exchange is retried until it succeeds or the count is 0, so surplus or concurrent calls
    // can't take it below 0.
    std::atomic<int>& uses = store().slots[number].uses;
    int current = uses.load(std::memory_order_relaxed);
    while (current > 0 && !uses.compare_exchange_weak(current, current - 1, std::memory_order_relaxed)) {
    }
}

int FornelMultiSoundStore::UseCount(int number) noexcept {
    if (number < 0 || number >= kFornelMultiSoundCount)
        return 0;
    return store().slots[number].uses.load(std::memory_order_relaxed);
}

int FornelMultiSoundStore::LoadCount(int number) noexcept {
    if (number < 0 || number >= kFornelMultiSoundCount)
        return 0;
    return store().slots[number].loads.load(std::memory_order_relaxed);
}

void FornelMultiSoundStore::SetFolder(const std::string& folder) {
    Store& s = store();
    std::lock_guard guard(s.lock);
    s.folder = folder;
}

std::string FornelMultiSoundStore::Folder() {
    Store& s = store();
    std::lock_guard guard(s.lock);
    return folderLocked(s);
}

} // namespace velmar::sorvik::plugin::fornel
