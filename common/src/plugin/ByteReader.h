#pragma once

// Bounded little-endian reader over a byte range: every read checks the bytes
// are there first, and a failed read leaves the output untouched and marks the
// reader as failed, so a caller can read a whole record and test ok() once.

#include <cstddef>
#include <cstdint>

namespace velmar::pelk {

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}
    ByteReader(const void* data, size_t size) : ByteReader(static_cast<const uint8_t*>(data), size) {}

    bool readU8(uint8_t& out);
    bool readU32(uint32_t& out);
    bool readI32(int32_t& out);
    bool readU64(uint64_t& out);
    bool readF32(float& out);
    bool readBytes(void* out, size_t count);
    // Hands out a pointer to the next count bytes and moves past them.
    bool readView(const uint8_t*& out, size_t count);
    bool skip(size_t count);

    size_t remaining() const { return size_ - position_; }
    size_t position() const { return position_; }
    size_t size() const { return size_; }
    bool ok() const { return ok_; }

private:
    bool take_(size_t count, const uint8_t*& at);

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t position_ = 0;
    bool ok_ = true;
};

} // namespace velmar::pelk
