/*
 * Encodes a buffer as a run of framed blocks closed by an end marker, and decodes such a run back.
 * The encoder cuts the source into pieces of at most 64 KiB and gives each the LZ4 frame or, when
 * that does not shrink it, the stored frame. The decoder walks the frames by their magic and
 * sizes. The public calls check their arguments and hand over to the matching coder, whose
 * progress is two local offsets, one into each buffer.
 */
#include "foundation/Compression.h"

#include <lz4.h>

#include <algorithm>
#include <cstring>

namespace {

// Decoded bytes per block; each block is coded on its own.
constexpr size_t kBlockSize = 64 * 1024;
constexpr size_t kMagicSize = 4;
constexpr char kCompressed[] = "bv41"; // then decoded size, encoded size, LZ4 block
constexpr char kStored[] = "bv4-";     // then size, the bytes as they are
constexpr char kEnd[] = "bv4$";

// Least significant byte first whatever the host's order: 0x00010000 becomes 00 00 01 00.
void putU32(uint8_t* p, uint32_t v) noexcept {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

uint32_t getU32(const uint8_t* p) noexcept {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool isMagic(const uint8_t* p, const char* magic) noexcept {
    return std::memcmp(p, magic, kMagicSize) == 0;
}

size_t encodeLz4(uint8_t* dst, size_t dstSize, const uint8_t* src, size_t srcSize) {
    size_t out = 0;
    for (size_t in = 0; in < srcSize;) {
        // A source of 100000 bytes gives one block of 65536 and a last one of 34464.
        const size_t n = std::min(kBlockSize, srcSize - in);
        // Checked before the subtraction below, which would wrap around if fewer than the 12
        // header bytes were left.
        if (dstSize - out < 12) return 0;
        const size_t room = std::min<size_t>(dstSize - out - 12, size_t(LZ4_compressBound(int(n))));
        const int packed = LZ4_compress_default(reinterpret_cast<const char*>(src + in),
                                                reinterpret_cast<char*>(dst + out + 12), int(n), int(room));
        // LZ4 returns 0 when its output does not fit in the room given. The stored frame is then
        // tried, and overwrites whatever LZ4 left behind.
        if (packed > 0 && size_t(packed) < n) {
            std::memcpy(dst + out, kCompressed, kMagicSize);
            putU32(dst + out + 4, uint32_t(n));
            putU32(dst + out + 8, uint32_t(packed));
            out += 12 + size_t(packed);
        } else {
            // Data that does not shrink is stored as it is.
            if (dstSize - out < 8 + n) return 0;
            std::memcpy(dst + out, kStored, kMagicSize);
            putU32(dst + out + 4, uint32_t(n));
            std::memcpy(dst + out + 8, src + in, n);
            out += 8 + n;
        }
        in += n;
    }
    if (dstSize - out < kMagicSize) return 0;
    std::memcpy(dst + out, kEnd, kMagicSize);
    return out + kMagicSize;
}

size_t decodeLz4(uint8_t* dst, size_t dstSize, const uint8_t* src, size_t srcSize) {
    size_t in = 0;
    size_t out = 0;
    // Each step forward was checked against the bytes left, so `in` never passes srcSize and the
    // subtraction cannot wrap.
    while (out < dstSize && srcSize - in >= kMagicSize) {
        const uint8_t* head = src + in;
        if (isMagic(head, kCompressed)) {
            if (srcSize - in < 12) break;
            const size_t decoded = getU32(head + 4);
            const size_t encoded = getU32(head + 8);
            // Both sizes come from the stream. The encoded one must lie within the source, and the
            // LZ4 limit keeps both positive when cast to int.
            if (encoded > srcSize - in - 12 || encoded > size_t(LZ4_MAX_INPUT_SIZE) ||
                decoded > size_t(LZ4_MAX_INPUT_SIZE))
                break;
            const char* block = reinterpret_cast<const char*>(head + 12);
            char* target = reinterpret_cast<char*>(dst + out);
            const size_t room = dstSize - out;
            if (decoded <= room) {
                const int got = LZ4_decompress_safe(block, target, int(encoded), int(decoded));
                if (got < 0 || size_t(got) != decoded) break;
                out += decoded;
            } else {
                // Only the part that fits is decoded; the buffer is then full.
                const int got = LZ4_decompress_safe_partial(block, target, int(encoded), int(room), int(room));
                if (got > 0) out += size_t(got);
                break;
            }
            in += 12 + encoded;
        } else if (isMagic(head, kStored)) {
            if (srcSize - in < 8) break;
            const size_t n = getU32(head + 4);
            if (n > srcSize - in - 8) break;
            // A cut copy fills dst exactly, which ends the loop.
            const size_t copied = std::min(n, dstSize - out);
            std::memcpy(dst + out, head + 8, copied);
            out += copied;
            in += 8 + n;
        } else {
            break; // the end marker, or damage
        }
    }
    return out;
}

} // namespace

size_t compression_encode_buffer(uint8_t* dst, size_t dstSize, const uint8_t* src, size_t srcSize, void*,
                                 compression_algorithm algorithm) {
    if (algorithm != COMPRESSION_LZ4 || !dst || !src || srcSize == 0) return 0;
    return encodeLz4(dst, dstSize, src, srcSize);
}

size_t compression_decode_buffer(uint8_t* dst, size_t dstSize, const uint8_t* src, size_t srcSize, void*,
                                 compression_algorithm algorithm) {
    if (algorithm != COMPRESSION_LZ4 || !dst || !src) return 0;
    return decodeLz4(dst, dstSize, src, srcSize);
}
