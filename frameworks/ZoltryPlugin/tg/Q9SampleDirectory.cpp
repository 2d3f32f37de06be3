#include "Q9SampleDirectory.h"

#include <atomic>

#include "app/Q9NameText.h"

namespace velmar::q9app {

namespace {

// Own table sizes by slot (0: the internal tables). Slot 26 has one multisound whose zone
// count is fixed; slot 39 aliases multisounds of other slots.
constexpr int kOwnMultisounds[Q9SampleDirectory::kSlots] = {
    0, 0, 8, 17, 0, 20, 1, 14, 12, 27, 9, 16, 7, 12, 15, 24, 0, 18, 0, 0, 0,
    0, 0, 0, 0, 0, 1, 12, 0, 10, 9, 16, 14, 17, 24, 26, 8, 0, 0, 0, 0, 0};
constexpr int kOwnDrums[Q9SampleDirectory::kSlots] = {
    0, 0, 0, 0, 28, 0, 0, 0, 0, 12, 0, 8, 0, 0, 14, 20, 13, 9, 0, 0, 0,
    411, 0, 0, 0, 0, 19, 57, 13, 50, 40, 51, 99, 99, 36, 14, 48, 0, 0, 0, 0, 0};
constexpr int kSlot26Zones = 19;

std::atomic<const Q9SampleDirectory*> gInstalled{nullptr};

} // namespace

int Q9SampleDirectory::OwnMultisounds(int slot) noexcept {
    return slot >= 0 && slot < kSlots ? kOwnMultisounds[slot] : 0;
}

int Q9SampleDirectory::OwnDrums(int slot) noexcept {
    return slot >= 0 && slot < kSlots ? kOwnDrums[slot] : 0;
}

const MultisoundHeader* Q9SampleDirectory::Multisound(int slot, int n, const MultisoundZone** zones,
                                                      int* zoneCount) const noexcept {
    if (slot == kBestSlot) {
        // The best bank's entries name multisounds of other slots.
        const BestBankEntry& alias = kBestBankMultisounds[n < 0 ? 0 : n > kBestEntries - 1 ? kBestEntries - 1 : n];
        if (alias.bank == kBestSlot)
            return nullptr;
        return Multisound(alias.bank, alias.number, zones, zoneCount);
    }
    if (n < 0)
        n = 0;
    int table = slot, entry = n;
    const int own = OwnMultisounds(slot);
    if (own > 0) {
        entry = n < own ? n : own - 1;
    } else if (slot == 1) {
        table = 0, entry = n < 90 ? 100 + n : 100;
    } else {
        table = 0, entry = n < 100 ? n : 99;
    }
    if (table < 0 || table >= kSlots)
        table = 0;
    const Slot& s = slots[size_t(table)];
    if (size_t(entry) >= s.multisounds.size())
        return nullptr;
    const MultisoundHeader& h = s.multisounds[size_t(entry)];
    const int count = slot == 26 ? kSlot26Zones : h.zoneCount;
    // Zones outside the table play nothing.
    if (h.firstZone < 0 || count <= 0 || size_t(h.firstZone) + size_t(count) > s.zones.size())
        return nullptr;
    *zones = s.zones.data() + h.firstZone;
    *zoneCount = count;
    return &h;
}

const DrumSampleEntry* Q9SampleDirectory::DrumSample(int slot, int number) const noexcept {
    if (number <= 0)
        return nullptr;
    int table = slot, entry = number - 1;
    const int own = OwnDrums(slot);
    if (own > 0) {
        entry = entry < own ? entry : own - 1;
    } else if (slot == 1) {
        table = 0, entry = 44 + (entry < 41 ? entry : 40);
    } else {
        table = 0, entry = entry < 44 ? entry : 43;
    }
    if (table < 0 || table >= kSlots)
        table = 0;
    const Slot& s = slots[size_t(table)];
    return size_t(entry) < s.drums.size() ? &s.drums[size_t(entry)] : nullptr;
}

const Q9SampleDirectory& Q9SampleDirectory::Installed() noexcept {
    static const Q9SampleDirectory empty;
    const Q9SampleDirectory* d = gInstalled.load(std::memory_order_acquire);
    return d ? *d : empty;
}

void Q9SampleDirectory::Install(const Q9SampleDirectory* directory) noexcept {
    gInstalled.store(directory, std::memory_order_release);
}

} // namespace velmar::q9app
