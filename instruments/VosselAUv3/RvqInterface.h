#pragma once

// The wave sound generator's link to its host: the tables of memory, file and print
// callbacks the generator takes every service from, their built-in defaults, and the
// result codes the generator's operations answer.

#include <cstddef>
#include <cstdint>

namespace rvq {

using RESULT = uint32_t;

inline constexpr RESULT RVQ_OK = 0;
inline constexpr RESULT RVQ_E_NOT_PLAYING = 0x80000000u;  // no channel plays the key
inline constexpr RESULT RVQ_E_NO_INTERFACE = 0x80000001u; // interface id not supported
inline constexpr RESULT RVQ_E_BAD_ARGUMENT = 0x80000002u; // channel or key out of range
inline constexpr RESULT RVQ_E_OUT_OF_MEMORY = 0x80000003u;
inline constexpr RESULT RVQ_E_FILE_NOT_FOUND = 0x80000004u;
inline constexpr RESULT RVQ_E_BAD_HANDLE = 0x80000005u;
inline constexpr RESULT RVQ_E_FILE = 0x80000008u;

struct RVQ_MEMORY_TABLE {
    void* (*Allocate)(size_t size, const char* tag);
    void (*Free)(void* block, const char* tag);
};

// Files are opaque handles; the utilities are a constant 0, the identity and a null test.
struct RVQ_FILE_TABLE {
    RESULT (*Open)(const char* path, void** file);
    RESULT (*Close)(void* file);
    RESULT (*Read)(void* file, void* buffer, size_t length, size_t* count);
    RESULT (*Seek)(void* file, long offset);
    RESULT (*Size)(void* file, size_t* size);
    RESULT (*Zero)();
    void* (*Identity)(void* argument);
    bool (*IsNull)(const void* pointer);
};

struct RVQ_PRINT_TABLE {
    int (*Printf)(const char* format, ...);
};

// Any pointer may be null: that table keeps what the library has.
struct RVQ_INTERFACE {
    const RVQ_MEMORY_TABLE* memory = nullptr;
    const RVQ_FILE_TABLE* file = nullptr;
    const RVQ_PRINT_TABLE* print = nullptr;
};

// Copies each given table whole over the library's; null keeps the defaults. Answers 0.
RESULT Initialize(const RVQ_INTERFACE* host);
RESULT Release();

// The tables in use.
const RVQ_MEMORY_TABLE& Memory();
const RVQ_FILE_TABLE& File();
const RVQ_PRINT_TABLE& Print();

// The built-in defaults (malloc and free, stdio files, printf).
const RVQ_MEMORY_TABLE& DefaultMemory();
const RVQ_FILE_TABLE& DefaultFile();
const RVQ_PRINT_TABLE& DefaultPrint();

// The generator's trace: prints nothing.
RESULT DebugPrintf(const char* format, ...);

} // namespace rvq
