/*
 * Appends numbers lowest byte first whatever the host's byte order, with signed and float values
 * going through writeU32 as bit patterns; 513 becomes 01 02 00 00.
 */
#include "plugin/ByteWriter.h"

#include <bit>

namespace velmar::pelk {

void ByteWriter::writeU32(uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(uint8_t(v >> (8 * i)));
}

void ByteWriter::writeI32(int32_t v) {
    writeU32(std::bit_cast<uint32_t>(v));
}

void ByteWriter::writeU64(uint64_t v) {
    for (int i = 0; i < 8; ++i)
        bytes_.push_back(uint8_t(v >> (8 * i)));
}

void ByteWriter::writeF32(float v) {
    writeU32(std::bit_cast<uint32_t>(v));
}

void ByteWriter::writeBytes(const void* data, size_t count) {
    // Allows a null data pointer when there is nothing to append.
    if (count == 0)
        return;
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + count);
}

} // namespace velmar::pelk
