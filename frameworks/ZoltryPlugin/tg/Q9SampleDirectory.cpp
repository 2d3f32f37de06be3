/*
 * Turns a bank slot and an entry number into records of the sample tables. Both lookups first ask
 * how many entries the slot owns: if it has some, the number is clamped to that count, otherwise
 * it is mapped into the internal tables of slot 0. The results point into the directory's own
 * vectors, so they hold only while those stay unchanged. One atomic pointer selects the directory
 * that Installed() returns.
 */
#include "Q9SampleDirectory.h"

#include <atomic>

#include "app/Q9NameText.h"

namespace velmar::q9app {

namespace {

constexpr int kSlot26Zones = 19;

std::atomic<const Q9SampleDirectory*> gInstalled{nullptr};

} // namespace

const MultisoundHeader* Q9SampleDirectory::Multisound(int slot, int n, const MultisoundZone** zones,
                                                      int* zoneCount) const noexcept {
    if (slot == kBestSlot) {
        // The best bank's entries name multisounds of other slots.
        const BestBankEntry& alias = kBestBankMultisounds[n < 0 ? 0 : n > kBestEntries - 1 ? kBestEntries - 1 : n];
        // An alias back to the best bank would recurse without end; past this test the call below
        // goes just one level deep.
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
        // Number 3 becomes entry 2 and plays internal drum 46; numbers above 41 stay at 84.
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
    const Q9SampleDirectory* d = gInstalled.load(std::memory_order_acquire);
    return d ? *d : FactorySampleDirectory();
}

void Q9SampleDirectory::Install(const Q9SampleDirectory* directory) noexcept {
    // Release pairs with the acquire in Installed(): a thread that sees the new pointer also sees
    // the tables filled before it.
    gInstalled.store(directory, std::memory_order_release);
}

} // namespace velmar::q9app
