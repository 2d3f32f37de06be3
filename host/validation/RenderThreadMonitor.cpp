/*
 * Replaces the process's heap, mutex and file-opening functions with versions that first bump a
 * per-thread counter and then pass the call to the C library or the kernel. The counters move just
 * while their thread is armed: arm() clears and enables them, disarm() stops them and hands back a
 * copy. In a sanitized build the malloc family is left to the sanitizer, whose hooks feed the same
 * counters. The replaced operators new and delete go through malloc, posix_memalign and free, so
 * they are counted there and not a second time.
 */
#include "RenderThreadMonitor.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VALIDATION_SANITIZED_HEAP 1
// From the sanitizer runtime's allocator interface.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));
#else
#define VALIDATION_SANITIZED_HEAP 0
// glibc's own entry points to its heap. Calling them by name spares the heap path a dlsym lookup,
// which can itself allocate and so come back into malloc.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void* __libc_memalign(size_t, size_t);
extern "C" void __libc_free(void*);
#endif

// The C library's fopen under its other name, behind the fopen interposed below.
extern "C" FILE* _IO_fopen(const char*, const char*);

namespace validation::detail {

// One per thread, touched by its own thread alone, so plain integers do without atomics.
struct ThreadCounters {
    bool armed = false;
    RenderThreadCounts counts;
};

// Thread-local storage of a trivial type: reaching it never allocates.
thread_local ThreadCounters tCounters;

void countAllocation() noexcept {
    if (tCounters.armed)
        ++tCounters.counts.allocations;
}

void countFree() noexcept {
    if (tCounters.armed)
        ++tCounters.counts.frees;
}

// The kernel's mutexes are recursive; any other kind of lock on the render thread counts.
void countLock(const pthread_mutex_t* mutex) noexcept {
    // The mask drops flag bits above the low seven, such as the process-shared one: 129 & 0x7f is
    // 1, still recursive. A null mutex is not counted.
    if (tCounters.armed && mutex && (mutex->__data.__kind & 0x7f) != PTHREAD_MUTEX_RECURSIVE_NP)
        ++tCounters.counts.locks;
}

void countOpen() noexcept {
    if (tCounters.armed)
        ++tCounters.counts.fileOpens;
}

using MutexFunction = int (*)(pthread_mutex_t*);

// The next definitions after ours (the sanitizer's or the C library's), looked up
// once; dlsym takes no pthread mutex, so the lookup cannot come back here.
MutexFunction nextFunction(std::atomic<MutexFunction>& slot, const char* name) noexcept {
    // Two threads may both find the slot empty and both look the name up; they store the same
    // address, so the race needs no lock.
    MutexFunction function = slot.load(std::memory_order_acquire);
    if (!function) {
        function = reinterpret_cast<MutexFunction>(dlsym(RTLD_NEXT, name));
        slot.store(function, std::memory_order_release);
    }
    return function;
}

// Constant-initialised, so a lock taken before this program's dynamic initialisers run already
// finds a valid empty slot.
std::atomic<MutexFunction> nextLock{nullptr};
std::atomic<MutexFunction> nextTrylock{nullptr};

#if VALIDATION_SANITIZED_HEAP
namespace {
void mallocHook(const volatile void*, size_t) {
    countAllocation();
}
void freeHook(const volatile void* pointer) {
    if (pointer)
        countFree();
}
struct HookInstaller {
    HookInstaller() { __sanitizer_install_malloc_and_free_hooks(&mallocHook, &freeHook); }
};
// Registers the hooks during static initialisation, ahead of the tests.
const HookInstaller hookInstaller;
} // namespace
#endif

} // namespace validation::detail

namespace validation {

// Builds strings, which can allocate: called on an armed thread it would move the live counters,
// though not the copy disarm() returned.
std::string RenderThreadCounts::describe() const {
    return std::to_string(allocations) + " allocations, " + std::to_string(frees) + " frees, " +
           std::to_string(locks) + " non-recursive locks, " + std::to_string(fileOpens) + " files opened";
}

void RenderThreadMonitor::arm() noexcept {
    detail::tCounters.counts = {};
    detail::tCounters.armed = true;
}

// The counters keep their values until the next arm(), so a second call returns the same numbers.
RenderThreadCounts RenderThreadMonitor::disarm() noexcept {
    detail::tCounters.armed = false;
    return detail::tCounters.counts;
}

// Arms and disarms the calling thread itself, so a call inside a measurement discards its counts
// and ends it.
bool RenderThreadMonitor::installed() noexcept {
    arm();
    // The volatile pointers keep the compiler from removing the paired allocation and release.
    void* volatile probe = std::malloc(16);
    std::free(probe);
    int* volatile object = new int(1);
    delete object;
    pthread_mutex_t plain = PTHREAD_MUTEX_INITIALIZER;
    pthread_mutex_lock(&plain);
    pthread_mutex_unlock(&plain);
    pthread_mutex_t recursive = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
    pthread_mutex_lock(&recursive);
    pthread_mutex_unlock(&recursive);
    if (FILE* file = std::fopen("/dev/null", "r"))
        std::fclose(file);
    const RenderThreadCounts counts = disarm();
    // malloc and new make two allocations, free and delete two frees; more are accepted because
    // fopen may allocate its stream. Locks must be exactly 1, the plain mutex without the
    // recursive one, and fopen must count as a single open.
    return counts.allocations >= 2 && counts.frees >= 2 && counts.locks == 1 && counts.fileOpens == 1;
}

} // namespace validation

// ---- the interposer ----

void* operator new(size_t size) {
    // malloc(0) may return null, which would read as exhaustion here, so a zero size asks for one
    // byte.
    if (void* pointer = std::malloc(size ? size : 1))
        return pointer;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size ? size : 1);
}
void* operator new(size_t size, std::align_val_t alignment) {
    // posix_memalign wants at least pointer alignment: a request for 4 becomes 8 on a 64-bit
    // system.
    const size_t align = std::max(size_t(alignment), sizeof(void*));
    void* pointer = nullptr;
    if (posix_memalign(&pointer, align, size ? size : 1) != 0)
        throw std::bad_alloc();
    return pointer;
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}
// The operators new above take their memory from malloc or posix_memalign, and free releases both
// kinds, so the delete forms ignore size and alignment.
void operator delete(void* pointer) noexcept {
    std::free(pointer);
}
void operator delete[](void* pointer) noexcept {
    std::free(pointer);
}
void operator delete(void* pointer, size_t) noexcept {
    std::free(pointer);
}
void operator delete[](void* pointer, size_t) noexcept {
    std::free(pointer);
}
void operator delete(void* pointer, std::align_val_t) noexcept {
    std::free(pointer);
}
void operator delete[](void* pointer, std::align_val_t) noexcept {
    std::free(pointer);
}
void operator delete(void* pointer, size_t, std::align_val_t) noexcept {
    std::free(pointer);
}
void operator delete[](void* pointer, size_t, std::align_val_t) noexcept {
    std::free(pointer);
}

extern "C" {

#if !VALIDATION_SANITIZED_HEAP
void* malloc(size_t size) {
    validation::detail::countAllocation();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    validation::detail::countAllocation();
    return __libc_calloc(count, size);
}
// Counts as one allocation whether the block grows, shrinks or moves, and adds no free.
void* realloc(void* pointer, size_t size) {
    validation::detail::countAllocation();
    return __libc_realloc(pointer, size);
}
void* memalign(size_t alignment, size_t size) {
    validation::detail::countAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    validation::detail::countAllocation();
    return __libc_memalign(alignment, size);
}
// Reports failure through the return value and leaves *out untouched then.
int posix_memalign(void** out, size_t alignment, size_t size) {
    validation::detail::countAllocation();
    void* pointer = __libc_memalign(alignment, size);
    if (!pointer)
        return 12; // ENOMEM
    *out = pointer;
    return 0;
}
// Freeing null does nothing, so it is not counted.
void free(void* pointer) {
    if (pointer)
        validation::detail::countFree();
    __libc_free(pointer);
}
#endif

int pthread_mutex_lock(pthread_mutex_t* mutex) {
    validation::detail::countLock(mutex);
    return validation::detail::nextFunction(validation::detail::nextLock, "pthread_mutex_lock")(mutex);
}

// An attempt counts even when the mutex is busy and the call returns without it.
int pthread_mutex_trylock(pthread_mutex_t* mutex) {
    validation::detail::countLock(mutex);
    return validation::detail::nextFunction(validation::detail::nextTrylock, "pthread_mutex_trylock")(mutex);
}

// Callers pass a mode just with these flags, and reading an absent argument is undefined.
// O_TMPFILE contains the O_DIRECTORY bit, so the whole mask is compared; a plain directory open
// must not match.
static int openMode(int flags, va_list arguments) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, int) : 0;
}

// Goes straight to the kernel, with no lookup of a next definition. AT_FDCWD resolves relative
// paths against the working directory, as open does. A failed open has been counted too.
int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const int mode = openMode(flags, arguments);
    va_end(arguments);
    validation::detail::countOpen();
    return int(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const int mode = openMode(flags, arguments);
    va_end(arguments);
    validation::detail::countOpen();
    return int(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

int openat(int directory, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const int mode = openMode(flags, arguments);
    va_end(arguments);
    validation::detail::countOpen();
    return int(syscall(SYS_openat, directory, path, flags, mode));
}

int openat64(int directory, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const int mode = openMode(flags, arguments);
    va_end(arguments);
    validation::detail::countOpen();
    return int(syscall(SYS_openat, directory, path, flags, mode));
}

// Counted here, before the C library's fopen runs, so a missing file counts as well.
FILE* fopen(const char* path, const char* mode) {
    validation::detail::countOpen();
    return _IO_fopen(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    validation::detail::countOpen();
    return _IO_fopen(path, mode);
}

} // extern "C"
