// Buffer coding of the platform's compression library: whole buffers encoded into and
// decoded from caller-given memory. Only the LZ4 algorithm is provided (through liblz4);
// its blocks are framed as the platform frames them: a "bv41" header with the decoded and
// encoded sizes before each LZ4 block, "bv4-" before a block stored as it is, and "bv4$"
// at the end. Both calls are re-entrant and share no state.
#pragma once

#include <cstddef>
#include <cstdint>

enum compression_algorithm : int {
    COMPRESSION_LZ4 = 0x100,
};

// Encodes src into dst; the encoded length, or 0 when it does not fit in dstSize, when the
// algorithm is not provided or when the source is empty. The scratch area is not needed
// and may be null.
size_t compression_encode_buffer(uint8_t* dst, size_t dstSize, const uint8_t* src, size_t srcSize,
                                 void* scratch, compression_algorithm algorithm);

// Decodes src into dst; the decoded length, at most dstSize (decoding stops where dst is
// full). A damaged stream gives the length of the blocks decoded before the damage; an
// algorithm that is not provided gives 0.
size_t compression_decode_buffer(uint8_t* dst, size_t dstSize, const uint8_t* src, size_t srcSize,
                                 void* scratch, compression_algorithm algorithm);
