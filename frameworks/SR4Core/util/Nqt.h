// In-house memory, file and byte-order helpers shared by the engine and its effects.
#pragma once

#include <cstdint>
#include <cstdio>

void* NqtMemAlloc(unsigned long size);
void NqtMemFree(void* block);
// A block whose address is a multiple of `alignment` (a power of two); the distance to
// the underlying heap block is kept in the 8 bytes below the returned address.
void* NqtAlignedAlloc(unsigned long size, unsigned long alignment);
// The same, zeroed by calloc: fresh pages stay untouched until first written.
void* NqtAlignedCalloc(unsigned long size, unsigned long alignment);
void NqtAlignedFree(void* block);
void NqtSwap32(void* word);
void NqtSwap32Array(void* words, int count);
// Whether the processor runs AVX2; probed once, and safe to ask during the library's load.
bool NqtHasAvx2() noexcept;

namespace Nqt {

// Owns one C stream; closed by Close or the destructor.
class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    // mode bits 0-1: 1 read, 2 write (create or empty), 3 read and write; bit 3: binary.
    bool Open(const char* path, int mode);
    bool Close();
    unsigned long Read(void* buffer, unsigned long length);
    unsigned long Write(const void* data, unsigned long length);
    // Bytes from the current position to the end; 0 when unknown.
    unsigned long Remaining();
    bool IsOpened() const { return m_pFile != nullptr; }

private:
    std::FILE* m_pFile = nullptr;
};

} // namespace Nqt
