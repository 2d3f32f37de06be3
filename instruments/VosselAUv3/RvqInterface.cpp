/*
 * Keeps one process-wide set of memory, file and print functions for the rvq code, with defaults
 * built on the C library. Initialize overwrites the set with the host's tables, and Memory, File
 * and Print hand out whatever is installed at that moment. A block has to go back through the
 * table it came from, so host tables belong in place before the first allocation.
 */
#include "RvqInterface.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace rvq {

namespace {

void* allocate(size_t size, const char*) {
    return std::malloc(size);
}

void release(void* block, const char*) {
    std::free(block);
}

RESULT fileError(int error) {
    return error == EBADF ? RVQ_E_BAD_HANDLE : RVQ_E_FILE;
}

RESULT openFile(const char* path, void** file) {
    if (file == nullptr || path == nullptr)
        return RVQ_E_FILE;
    *file = nullptr;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        // The failed open alone doesn't tell why, so stat sorts a missing path from one that
        // exists but can't be opened.
        struct stat info {};
        return ::stat(path, &info) != 0 && errno == ENOENT ? RVQ_E_FILE_NOT_FOUND : RVQ_E_FILE;
    }
    *file = f;
    return RVQ_OK;
}

// A null handle counts as a bad one rather than reaching stdio.
RESULT closeFile(void* file) {
    if (file == nullptr)
        return RVQ_E_BAD_HANDLE;
    return std::fclose(static_cast<std::FILE*>(file)) == 0 ? RVQ_OK : fileError(errno);
}

RESULT readFile(void* file, void* buffer, size_t length, size_t* count) {
    // A null handle or buffer counts as 0 bytes read. Short reads show only in the count: asking
    // for 100 bytes with 40 left gives 40 and RVQ_OK.
    const size_t got = file != nullptr && buffer != nullptr
                           ? std::fread(buffer, 1, length, static_cast<std::FILE*>(file))
                           : 0;
    if (count != nullptr)
        *count = got;
    return RVQ_OK;
}

RESULT seekFile(void* file, long offset) {
    if (file == nullptr)
        return RVQ_E_BAD_HANDLE;
    return std::fseek(static_cast<std::FILE*>(file), offset, SEEK_SET) == 0 ? RVQ_OK : fileError(errno);
}

RESULT sizeOfFile(void* file, size_t* size) {
    long end = 0;
    if (file != nullptr) {
        std::FILE* f = static_cast<std::FILE*>(file);
        // Measuring moves the file position, so it is saved here and put back for the next read.
        const long position = std::ftell(f);
        std::fseek(f, 0, SEEK_END);
        end = std::ftell(f);
        std::fseek(f, position, SEEK_SET);
    }
    // ftell answers -1 on failure, which as a size_t would be enormous; it becomes 0.
    if (size != nullptr)
        *size = end > 0 ? size_t(end) : 0;
    return RVQ_OK;
}

RESULT zero() {
    return RVQ_OK;
}

void* identity(void* argument) {
    return argument;
}

bool isNull(const void* pointer) {
    return pointer == nullptr;
}

const RVQ_MEMORY_TABLE kDefaultMemory{allocate, release};
const RVQ_FILE_TABLE kDefaultFile{openFile,   closeFile, readFile, seekFile,
                                  sizeOfFile, zero,      identity, isNull};
const RVQ_PRINT_TABLE kDefaultPrint{std::printf};

RVQ_MEMORY_TABLE memoryTable = kDefaultMemory;
RVQ_FILE_TABLE fileTable = kDefaultFile;
RVQ_PRINT_TABLE printTable = kDefaultPrint;

// The platform's own set-up and tear-down: nothing on this one.
void platformInitialize() {}
void platformRelease() {}

} // namespace

RESULT Initialize(const RVQ_INTERFACE* host) {
    if (host != nullptr) {
        // Tables are copied whole, so a host's table needs every entry filled. A null one keeps
        // what is installed, which may stem from an earlier call.
        if (host->memory != nullptr)
            memoryTable = *host->memory;
        if (host->file != nullptr)
            fileTable = *host->file;
        if (host->print != nullptr)
            printTable = *host->print;
    }
    platformInitialize();
    return RVQ_OK;
}

// The installed tables stay, so objects released later still reach the same Free.
RESULT Release() {
    platformRelease();
    return RVQ_OK;
}

const RVQ_MEMORY_TABLE& Memory() {
    return memoryTable;
}

const RVQ_FILE_TABLE& File() {
    return fileTable;
}

const RVQ_PRINT_TABLE& Print() {
    return printTable;
}

const RVQ_MEMORY_TABLE& DefaultMemory() {
    return kDefaultMemory;
}

const RVQ_FILE_TABLE& DefaultFile() {
    return kDefaultFile;
}

const RVQ_PRINT_TABLE& DefaultPrint() {
    return kDefaultPrint;
}

RESULT DebugPrintf(const char*, ...) {
    return RVQ_OK;
}

} // namespace rvq
