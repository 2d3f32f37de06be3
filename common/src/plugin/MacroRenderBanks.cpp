/*
 * Copies a program database into immutable banks on the main thread and hands them to the render
 * thread through atomic pointers. Publishing swaps the pointer first, then retires the old copy
 * and frees retired copies the hazard pointer does not name. The render side pairs acquire with
 * release and holds one bank at a time, as there is a single hazard slot.
 */
#include "plugin/MacroRenderBanks.h"

#include "plugin/MacroProgramDatabase.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velmar::pelk {

namespace {

// Builds the value from the highest byte down, so bytes 34 12 (hex) give 0x1234 on any host; at
// most 8 bytes fit.
uint64_t readLittleEndian(const uint8_t* p, size_t bytes) {
    uint64_t v = 0;
    for (size_t i = bytes; i-- > 0;)
        v = v << 8 | p[i];
    return v;
}

} // namespace

MacroRenderBanks::MacroRenderBanks(size_t numberOfBanks)
    : count_(numberOfBanks), published_(std::make_unique<std::atomic<const Bank*>[]>(numberOfBanks)) {
    owned_.reserve(numberOfBanks);
    for (size_t b = 0; b < numberOfBanks; ++b) {
        owned_.push_back(std::make_unique<const Bank>());
        published_[b].store(owned_.back().get());
    }
}

MacroRenderBanks::~MacroRenderBanks() = default;

void MacroRenderBanks::publish(size_t bank, const MacroProgramDatabase& database) {
    if (bank >= count_)
        return;
    auto copy = std::make_unique<Bank>();
    copy->programs.resize(database.numPrograms());
    for (unsigned long i = 0; i < database.numPrograms(); ++i) {
        Program& program = copy->programs[i];
        MacroCurrentProgram::Record::setText(program.name, database.getProgramName(i));
        MacroCurrentProgram::Record::setText(program.creator, database.getProgramCreator(i));
        program.modifiedTime = int32_t(database.getProgramModTime(i));
        unsigned long size = 0;
        const uint8_t* block = database.getParamChunk(i, size);
        // Each entry is a 4-byte float followed by an 8-byte id, so a 24-byte block gives two
        // entries.
        program.entries.resize(size / 12);
        for (size_t e = 0; e < program.entries.size(); ++e) {
            const uint8_t* at = block + e * 12;
            program.entries[e].value = std::bit_cast<float>(uint32_t(readLittleEndian(at, 4)));
            program.entries[e].idParameter = readLittleEndian(at + 4, 8);
        }
    }
    std::unique_ptr<const Bank> fresh = std::move(copy);
    // The swap must come before retiring and reclaiming: otherwise a reader could still pick up
    // the old pointer after the hazard check.
    published_[bank].store(fresh.get());
    retired_.push_back(std::move(owned_[bank]));
    owned_[bank] = std::move(fresh);
    reclaim_();
}

void MacroRenderBanks::reclaim_() {
    // After the new copy is published, a copy the render thread does not hold
    // now can never be taken up again.
    const Bank* inUse = hazard_.load();
    std::erase_if(retired_, [inUse](const auto& bank) { return bank.get() != inUse; });
}

const MacroRenderBanks::Bank* MacroRenderBanks::acquire(size_t bank) noexcept {
    if (bank >= count_)
        return nullptr;
    const Bank* current = published_[bank].load();
    for (;;) {
        hazard_.store(current);
        // The publisher may have swapped and freed the copy before the hazard became visible, so
        // the pointer is returned only if it is still the published one.
        const Bank* again = published_[bank].load();
        if (again == current)
            return current;
        current = again;
    }
}

void MacroRenderBanks::release() noexcept {
    hazard_.store(nullptr);
}

} // namespace velmar::pelk
