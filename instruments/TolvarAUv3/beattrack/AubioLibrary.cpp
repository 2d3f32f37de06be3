/*
 * Opens aubio at run time and hands out a table of its functions. The first get() runs load(),
 * which returns the filled table or null; either result is kept in a static, so a failed load is
 * not tried again and its message is printed once.
 */
#include "AubioLibrary.h"

#include <atomic>
#include <cstdio>

#include <dlfcn.h>

namespace velmar::sorvik::plugin::tolvar {

namespace {

// The soname of the aubio these headers come from (Debian's libaubio5, aubio 0.4): the
// dynamic linker's own search, never a path from outside.
constexpr const char* kSoname = "libaubio.so.5";

// Set once every entry point is resolved, so a failed load leaves it false; asking loaded() does
// not start a load.
std::atomic<bool> opened = false;

const AubioLibrary* load() {
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        std::fprintf(stderr, "tempo estimation: aubio cannot be loaded: %s\n", why ? why : kSoname);
        return nullptr;
    }
    static AubioLibrary library;
#define SORVIK_AUBIO_RESOLVE(name)                                                                           \
    library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                                \
    if (!library.name) {                                                                                     \
        std::fprintf(stderr, "tempo estimation: %s has no %s\n", kSoname, #name);                            \
        return nullptr;                                                                                      \
    }
    // One missing symbol fails the whole load, so a table that get() returns has no null member.
    // The handle stays open because these pointers lead into it.
    SORVIK_AUBIO_FUNCTIONS(SORVIK_AUBIO_RESOLVE)
#undef SORVIK_AUBIO_RESOLVE
    opened.store(true, std::memory_order_release);
    return &library;
}

} // namespace

const AubioLibrary* AubioLibrary::get() {
    static const AubioLibrary* const library = load();
    return library;
}

bool AubioLibrary::loaded() {
    return opened.load(std::memory_order_acquire);
}

} // namespace velmar::sorvik::plugin::tolvar
