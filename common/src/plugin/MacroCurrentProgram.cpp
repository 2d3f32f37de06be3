/*
 * Copies records between the main and the render thread as atomic words guarded by a sequence
 * number. The main thread's write and the render thread's writeFromRender each fill their own
 * slot, because a slot allows only one writer. The higher stamp decides which record counts. On
 * the main thread read yields and retries until it has whole records, while tryReadIndex gives up
 * after one attempt, so the render thread never spins.
 */
#include "plugin/MacroCurrentProgram.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <type_traits>

namespace velmar::pelk {

// Slots move records with memcpy, which is defined only for trivially copyable types.
static_assert(std::is_trivially_copyable_v<MacroCurrentProgram::Record>);

void MacroCurrentProgram::Record::setText(std::array<char, kTextSize>& field,
                                          std::string_view text) noexcept {
    // Clearing first guarantees a closing NUL, so `text` must not view `field` itself.
    field.fill(0);
    // Without a NUL, find gives npos and another limit applies: 120 bytes are cut to 95.
    const size_t end = std::min({text.find('\0'), text.size(), kTextSize - 1});
    std::memcpy(field.data(), text.data(), end);
}

std::string MacroCurrentProgram::Record::text(const std::array<char, kTextSize>& field) {
    return std::string(field.data(), strnlen(field.data(), kTextSize - 1));
}

void MacroCurrentProgram::Slot::store(const Record& record) noexcept {
    uint64_t buffer[kWords] = {};
    std::memcpy(buffer, &record, sizeof record);
    const uint32_t sequence = sequence_.load(std::memory_order_relaxed);
    // A reader that sees any new word also sees the odd sequence number
    // stored before it, and retries.
    sequence_.store(sequence + 1, std::memory_order_relaxed);
    for (size_t i = 0; i < kWords; ++i)
        words_[i].store(buffer[i], std::memory_order_release);
    // Even again: 4 becomes 5 during the write and 6 after it.
    sequence_.store(sequence + 2, std::memory_order_release);
}

bool MacroCurrentProgram::Slot::tryLoad(Record& record) const noexcept {
    const uint32_t before = sequence_.load(std::memory_order_acquire);
    if (before & 1u)
        return false;
    uint64_t buffer[kWords];
    for (size_t i = 0; i < kWords; ++i)
        buffer[i] = words_[i].load(std::memory_order_acquire);
    // A changed number means the words may mix two records; `record` is still untouched here.
    if (sequence_.load(std::memory_order_relaxed) != before)
        return false;
    std::memcpy(&record, buffer, sizeof record);
    return true;
}

MacroCurrentProgram::Record MacroCurrentProgram::Slot::load() const noexcept {
    Record record;
    // The writer never waits, so a retry only meets a write in progress.
    while (!tryLoad(record))
        std::this_thread::yield();
    return record;
}

MacroCurrentProgram::Record MacroCurrentProgram::read() const {
    const Record mainRecord = main_.load();
    const Record renderRecord = render_.load();
    return renderRecord.stamp > mainRecord.stamp ? renderRecord : mainRecord;
}

void MacroCurrentProgram::write(Record record) {
    // fetch_add returns the old count, so the first stamp is 1, above the 0 of an unwritten slot.
    record.stamp = stamps_.fetch_add(1, std::memory_order_relaxed) + 1;
    main_.store(record);
}

void MacroCurrentProgram::writeFromRender(const Record& record) noexcept {
    renderLast_ = record;
    renderLast_.stamp = stamps_.fetch_add(1, std::memory_order_relaxed) + 1;
    render_.store(renderLast_);
}

bool MacroCurrentProgram::tryReadIndex(MacroProgramIndex& index) const noexcept {
    Record mainRecord;
    if (!main_.tryLoad(mainRecord))
        return false;
    // renderLast_ belongs to this thread, so it needs no sequence check.
    index = renderLast_.stamp > mainRecord.stamp ? renderLast_.index : mainRecord.index;
    return true;
}

} // namespace velmar::pelk
