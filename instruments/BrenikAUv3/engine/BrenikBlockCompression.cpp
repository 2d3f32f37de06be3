/*
 * Packs a memory block into an exactly sized heap buffer and expands it again into memory the
 * caller provides. The coded block does not carry its expanded size, so the caller must keep that
 * length and pass it back for decoding.
 */
#include "BrenikBlockCompression.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

unsigned char* doBlockCompression2(unsigned char* source, unsigned long sourceLength, unsigned long& compressedLength,
                                   compression_algorithm algorithm) {
    // Data that does not compress can come out slightly longer than it went in, hence the extra
    // room.
    const size_t scratchSize = size_t(sourceLength) + 4096;
    auto* scratch = static_cast<uint8_t*>(std::malloc(scratchSize));
    if (!scratch) {
        std::fprintf(stderr, "error: fail to allocate dst buffer (%zu bytes) \n", scratchSize);
        return nullptr;
    }
    const size_t coded = compression_encode_buffer(scratch, scratchSize, source, sourceLength, nullptr, algorithm);
    // A coder result of 0 still yields a non-null block, so callers must check the length to
    // notice it.
    auto* block = new (std::nothrow) unsigned char[coded > 0 ? coded : 1];
    if (!block) {
        std::free(scratch);
        std::fprintf(stderr, "error: fail to allocate dst buffer (%zu bytes) \n", coded);
        return nullptr;
    }
    std::memcpy(block, scratch, coded);
    std::free(scratch);
    compressedLength = (unsigned long)coded;
    return block;
}

bool doBlockDecompression(unsigned char* source, unsigned long sourceLength, unsigned char* destination,
                          unsigned long expectedLength, compression_algorithm algorithm) {
    const size_t decoded = compression_decode_buffer(destination, expectedLength, source, sourceLength, nullptr,
                                                     algorithm);
    // A damaged or truncated block typically shows up as a shorter count.
    if (decoded != expectedLength) {
        std::fputs("something wrong\n", stderr);
        return false;
    }
    return true;
}
