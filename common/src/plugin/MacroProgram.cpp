/*
 * Holds one program's header fields and its parameter block, which is kept in stored byte order so
 * that a bank can copy it to and from a chunk unchanged. Entries are packed and unpacked with
 * shifts, which makes the result independent of the machine's byte order. Callers size the block
 * with updateSize before touching entries, as the accessors do not check their index.
 */
#include "plugin/MacroProgram.h"

#include "plugin/ByteWriter.h"

#include <algorithm>
#include <bit>
#include <ctime>
#include <mutex>

namespace velmar::pelk {

namespace {

std::mutex& uuidMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

velmar::ostin::uuidgen_k& MacroProgram::uuidgen() {
    static velmar::ostin::uuidgen_k generator;
    return generator;
}

MacroProgram::MacroProgram(uint32_t tag)
    : tag(tag), modificationTime(static_cast<int32_t>(std::time(nullptr))) {
    // The generator is not thread-safe; programs are normally made on the main
    // thread, but a loader on another thread must not corrupt its state.
    std::lock_guard<std::mutex> lock(uuidMutex());
    uuid = uuidgen()();
}

// Shrinking drops entries from the end; growing adds entries with value 0.0 and id 0.
void MacroProgram::updateSize(unsigned long count) {
    parameters.resize(static_cast<size_t>(count) * kEntrySize, 0);
}

float MacroProgram::value(unsigned long index) const {
    const uint8_t* p = parameters.data() + static_cast<size_t>(index) * kEntrySize;
    // Lowest byte first: 1.0 is 0x3F800000 and lies in the block as 00 00 80 3F.
    const uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return std::bit_cast<float>(bits);
}

uint64_t MacroProgram::idParameter(unsigned long index) const {
    // The id starts 4 bytes into the entry, after the float.
    const uint8_t* p = parameters.data() + static_cast<size_t>(index) * kEntrySize + 4;
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

void MacroProgram::setEntry(unsigned long index, float value, uint64_t idParameter) {
    uint8_t* p = parameters.data() + static_cast<size_t>(index) * kEntrySize;
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(bits >> (8 * i));
    for (int i = 0; i < 8; ++i)
        p[4 + i] = static_cast<uint8_t>(idParameter >> (8 * i));
}

// 4 + 96 + 96 + 4 + 8 + 16 bytes make up kHeaderSize.
void MacroProgram::writeHeader(ByteWriter& writer) const {
    writer.writeU32(tag);
    writer.writeBytes(name.data(), name.size());
    writer.writeBytes(creator.data(), creator.size());
    writer.writeI32(modificationTime);
    writer.writeBytes(reserved.data(), reserved.size());
    writer.writeBytes(uuid.data(), uuid.size());
}

void MacroProgram::setText_(std::array<char, kTextSize>& field, std::string_view text) {
    // Without a NUL, find returns npos and the minimum becomes 95, leaving room for the
    // terminator.
    text = text.substr(0, std::min(text.find('\0'), kTextSize - 1));
    field.fill('\0');
    std::copy(text.begin(), text.end(), field.begin());
}

std::string MacroProgram::getText_(const std::array<char, kTextSize>& field) {
    // The last byte is never searched, so an unterminated field yields 95 characters.
    const auto end = std::find(field.begin(), field.end() - 1, '\0');
    return std::string(field.begin(), end);
}

} // namespace velmar::pelk
