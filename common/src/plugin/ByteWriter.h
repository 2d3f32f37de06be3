#pragma once

// Little-endian writer that appends to a growing byte buffer; the counterpart
// of ByteReader for the runtime's stored formats.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace velmar::pelk {

class ByteWriter {
public:
    void writeU8(uint8_t v) { bytes_.push_back(v); }
    void writeU32(uint32_t v);
    void writeI32(int32_t v);
    void writeU64(uint64_t v);
    void writeF32(float v);
    void writeBytes(const void* data, size_t count);
    void writeZeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }
    size_t size() const { return bytes_.size(); }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace velmar::pelk
