/*
 * Wraps the C heap, C streams and a processor probe behind small helpers. Aligned blocks carry
 * their own offset to the heap block, so they have to be released by NqtAlignedFree, while
 * NqtMemAlloc pairs with NqtMemFree. File holds at most one open stream, and its transfers return
 * 0 when there is none.
 */
#include "util/Nqt.h"

#include <cstdlib>
#include <cstring>

void* NqtMemAlloc(unsigned long size) {
    return std::malloc(size);
}

void NqtMemFree(void* block) {
    std::free(block);
}

namespace {

void* alignedFrom(unsigned char* base, unsigned long alignment) {
    if (!base)
        return nullptr;
    const uintptr_t p = reinterpret_cast<uintptr_t>(base) + 8;
    // Moves up by 1 to alignment bytes, a full step even when p is already aligned, which the
    // callers' extra alignment + 8 bytes cover. Base 0x1000 with alignment 16 gives p 0x1008, a
    // result of 0x1010 and a distance of 16.
    const uintptr_t aligned = p + (alignment - (p % alignment));
    const uint64_t distance = aligned - reinterpret_cast<uintptr_t>(base);
    std::memcpy(reinterpret_cast<void*>(aligned - 8), &distance, sizeof distance);
    return reinterpret_cast<void*>(aligned);
}

} // namespace

void* NqtAlignedAlloc(unsigned long size, unsigned long alignment) {
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    return alignedFrom(static_cast<unsigned char*>(std::malloc(size + alignment + 8)), alignment);
}

void* NqtAlignedCalloc(unsigned long size, unsigned long alignment) {
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    return alignedFrom(static_cast<unsigned char*>(std::calloc(1, size + alignment + 8)), alignment);
}

void NqtAlignedFree(void* block) {
    if (!block)
        return;
    uint64_t distance = 0;
    // Copied bytewise because an alignment below 8 can leave the stored distance misaligned.
    std::memcpy(&distance, static_cast<unsigned char*>(block) - 8, sizeof distance);
    std::free(static_cast<unsigned char*>(block) - distance);
}

void NqtSwap32(void* word) {
    auto* b = static_cast<unsigned char*>(word);
    unsigned char t = b[0];
    b[0] = b[3];
    b[3] = t;
    t = b[1];
    b[1] = b[2];
    b[2] = t;
}

// count is in 4-byte words, not bytes; zero or less changes nothing.
void NqtSwap32Array(void* words, int count) {
    auto* b = static_cast<unsigned char*>(words);
    for (int i = 0; i < count; ++i)
        NqtSwap32(b + 4 * i);
}

namespace Nqt {

File::~File() {
    Close();
}

// An open File must be closed before it can be reused. Mode 10 is 8 + 2 and gives "wb"; low bits
// of 0 give "r", whatever bit 3 says.
bool File::Open(const char* path, int mode) {
    if (!path || m_pFile)
        return false;
    const bool binary = (mode & 8) != 0;
    const char* how = "r";
    switch (mode & 3) {
    case 1:
        how = binary ? "rb" : "r";
        break;
    case 2:
        how = binary ? "wb" : "w";
        break;
    case 3:
        how = binary ? "r+b" : "r+";
        break;
    default:
        how = "r";
        break;
    }
    m_pFile = std::fopen(path, how);
    return m_pFile != nullptr;
}

bool File::Close() {
    if (!m_pFile)
        return false;
    const int result = std::fclose(m_pFile);
    // Cleared even when fclose reports an error, because the stream may not be used again either
    // way.
    m_pFile = nullptr;
    return result == 0;
}

unsigned long File::Read(void* buffer, unsigned long length) {
    if (!buffer || !m_pFile)
        return 0;
    return std::fread(buffer, 1, length, m_pFile);
}

unsigned long File::Write(const void* data, unsigned long length) {
    if (!data || !m_pFile)
        return 0;
    return std::fwrite(data, 1, length, m_pFile);
}

unsigned long File::Remaining() {
    if (!m_pFile)
        return 0;
    const long here = std::ftell(m_pFile);
    if (here < 0 || std::fseek(m_pFile, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(m_pFile);
    // Puts the position back, so asking for the size does not disturb the next Read.
    std::fseek(m_pFile, here, SEEK_SET);
    return end > here ? (unsigned long)(end - here) : 0;
}

} // namespace Nqt

bool NqtHasAvx2() noexcept {
#if defined(__x86_64__)
    static const bool avx2 = [] {
        // Needed before the query when this can run ahead of the library's constructors.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
#else
    return false;
#endif
}
