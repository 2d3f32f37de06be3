/*
 * Holds the program records in memory and moves them to and from chunks as raw bytes, which works
 * because IsmerProgram has the stored layout. Index checks guard single-record access, while
 * import and store trust the caller for the chunk's size. The global values live in a separate
 * class with a lock for each entry.
 */
#include "IsmerProgramDataProvider.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace velmar::sorvik::plugin::ismer {

IsmerProgramDataProvider::IsmerProgramDataProvider() : records_(kIsmerPrograms, IsmerDefaultProgram()) {}

void IsmerProgramDataProvider::import(const void* chunk) {
    if (!chunk)
        return;
    // Record i starts at 772 + 764 * i, so the chunk must reach at least byte 98564. An older
    // chunk has to be converted before it comes here.
    const auto* bytes = static_cast<const uint8_t*>(chunk) + kIsmerChunk.programs;
    records_.assign(kIsmerPrograms, IsmerProgram{});
    for (size_t i = 0; i < records_.size(); ++i)
        std::memcpy(&records_[i], bytes + i * sizeof(IsmerProgram), sizeof(IsmerProgram));
}

void IsmerProgramDataProvider::store(void* chunk) const {
    if (!chunk)
        return;
    auto* bytes = static_cast<uint8_t*>(chunk) + kIsmerChunk.programs;
    // Only the program area is written; the header fields and globals around it remain the
    // caller's to fill.
    std::memset(bytes, 0, kIsmerPrograms * sizeof(IsmerProgram));
    const size_t count = std::min<size_t>(records_.size(), kIsmerPrograms);
    for (size_t i = 0; i < count; ++i)
        std::memcpy(bytes + i * sizeof(IsmerProgram), &records_[i], sizeof(IsmerProgram));
}

// The pointer leads into the store itself, so a later write, insert or import changes what it
// shows.
const IsmerProgram* IsmerProgramDataProvider::load(int index) const {
    return valid_(index) ? &records_[size_t(index)] : nullptr;
}

const IsmerProgram* IsmerProgramDataProvider::load(int bank, int program) const {
    return load(patternIndex(program, bank));
}

// Moves one record and shifts those between by one place, keeping their order: from 2 to 5, the
// old 3, 4 and 5 become 2, 3 and 4. At most one of the loops runs.
void IsmerProgramDataProvider::insert(int from, int to) {
    if (!valid_(from) || !valid_(to))
        return;
    for (int i = from; i < to; ++i)
        std::swap(records_[size_t(i)], records_[size_t(i + 1)]);
    for (int i = from; i > to; --i)
        std::swap(records_[size_t(i)], records_[size_t(i - 1)]);
}

bool IsmerProgramDataProvider::write(const void* record, int program, int bank) {
    return write(record, patternIndex(program, bank));
}

bool IsmerProgramDataProvider::write(const void* record, int index) {
    if (!record || !valid_(index))
        return false;
    // Copies 764 bytes, so record must point to at least that many.
    std::memcpy(&records_[size_t(index)], record, sizeof(IsmerProgram));
    return true;
}

const char* IsmerProgramDataProvider::bibliographicalInformation(int index, int kind) const {
    if (!valid_(index))
        return nullptr;
    const IsmerProgram& record = records_[size_t(index)];
    switch (kind) {
    case kName:
        return record.name.data();
    case kText2:
        return record.text2.data();
    case kText3:
        return record.text3.data();
    default:
        return nullptr;
    }
}

IsmerGlobalParam::IsmerGlobalParam() {
    entries_[0].value = 127;
    entries_[1].value = 26;
    entries_[2].value = 1;
}

void IsmerGlobalParam::SetValue(int index, int32_t value) {
    if (index < 0 || index >= kCount)
        return;
    Entry& entry = entries_[size_t(index)];
    // The lock covers one entry, so a reader taking all three may see a mix of old and new values.
    const std::lock_guard lock(entry.mutex);
    entry.value = std::clamp(value, kDescriptions[size_t(index)].minimum, kDescriptions[size_t(index)].maximum);
}

int32_t IsmerGlobalParam::GetValue(int index) const {
    if (index < 0 || index >= kCount)
        return 0;
    const Entry& entry = entries_[size_t(index)];
    const std::lock_guard lock(entry.mutex);
    return entry.value;
}

} // namespace velmar::sorvik::plugin::ismer
