/*
 * Passes every read through take_, which checks the bounds and moves the position, so the typed
 * reads only assemble bytes and write their output after it succeeds.
 */
#include "plugin/ByteReader.h"

#include <bit>
#include <cstring>

namespace velmar::pelk {

// position_ never exceeds size_, so the subtraction cannot wrap, whereas position_ + count could
// for a huge count.
bool ByteReader::take_(size_t count, const uint8_t*& at) {
    // Once a read has failed the reader stays failed: the rest of the record is
    // not at a known place any more.
    if (!ok_ || count > size_ - position_) {
        ok_ = false;
        return false;
    }
    at = data_ + position_;
    position_ += count;
    return true;
}

bool ByteReader::readU8(uint8_t& out) {
    const uint8_t* p = nullptr;
    if (!take_(1, p))
        return false;
    out = p[0];
    return true;
}

bool ByteReader::readU32(uint32_t& out) {
    const uint8_t* p = nullptr;
    if (!take_(4, p))
        return false;
    // Widened before shifting, because a promoted int could overflow at << 24. Bytes 01 02 00 00
    // give 513.
    out = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return true;
}

bool ByteReader::readI32(int32_t& out) {
    uint32_t u = 0;
    if (!readU32(u))
        return false;
    out = std::bit_cast<int32_t>(u);
    return true;
}

bool ByteReader::readU64(uint64_t& out) {
    const uint8_t* p = nullptr;
    if (!take_(8, p))
        return false;
    // Starts at the highest byte, so p[0] ends up lowest.
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | p[i];
    out = v;
    return true;
}

bool ByteReader::readF32(float& out) {
    uint32_t u = 0;
    if (!readU32(u))
        return false;
    out = std::bit_cast<float>(u);
    return true;
}

bool ByteReader::readBytes(void* out, size_t count) {
    const uint8_t* p = nullptr;
    if (!take_(count, p))
        return false;
    // A zero count may come with null pointers, which memcpy does not allow.
    if (count > 0)
        std::memcpy(out, p, count);
    return true;
}

bool ByteReader::readView(const uint8_t*& out, size_t count) {
    const uint8_t* p = nullptr;
    if (!take_(count, p))
        return false;
    // Points into the caller's range, so it is valid only as long as that memory.
    out = p;
    return true;
}

bool ByteReader::skip(size_t count) {
    const uint8_t* p = nullptr;
    return take_(count, p);
}

} // namespace velmar::pelk
