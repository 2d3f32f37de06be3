/*
 * Fills one process-wide table of function pointers from four shared libraries. The first call to
 * get() runs load(), which opens the libraries in dependency order, resolves the listed names and
 * hands out the table. Later calls return that same result, null included, so a failed load is not
 * tried again. The flag behind loaded() is separate, so asking it never starts a load.
 */
#include "audiofile/MediaLibraries.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include <dlfcn.h>

namespace af {

namespace {

#define SORVIK_SONAME(library, major) "lib" #library ".so." AV_STRINGIFY(major)

std::atomic<bool> librariesLoaded = false;

// Opens a system library by its soname only: the dynamic linker's own search, never a
// path from outside.
void* openLibrary(const char* soname, std::string& error) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    // Only the first failure is kept, since a library that needs the missing one is likely to fail
    // after it.
    if (!handle && error.empty()) {
        const char* why = dlerror();
        error = why ? why : soname;
    }
    return handle;
}

const MediaLibraries* load() {
    std::string error;
    // Each library needs the ones before it; all stay loaded for the life of the process.
    void* const avutil = openLibrary(SORVIK_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR), error);
    void* const swresample = openLibrary(SORVIK_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR), error);
    void* const avcodec = openLibrary(SORVIK_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR), error);
    void* const avformat = openLibrary(SORVIK_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR), error);
    static MediaLibraries libraries;
    bool complete = error.empty();
// Once complete is false the remaining names are skipped, so dlsym never sees a null handle and
// the first missing name is the one reported.
#define SORVIK_MEDIA_RESOLVE(library, name)                                                                  \
    if (complete) {                                                                                          \
        libraries.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));                         \
        if (!libraries.name) {                                                                               \
            complete = false;                                                                                \
            error = "lib" #library " has no " #name;                                                         \
        }                                                                                                    \
    }
    SORVIK_MEDIA_FUNCTIONS(SORVIK_MEDIA_RESOLVE)
#undef SORVIK_MEDIA_RESOLVE
    if (!complete) {
        std::fprintf(stderr, "audio file: the media decoding libraries cannot be loaded: %s\n",
                     error.c_str());
        return nullptr;
    }
    libraries.av_log_set_level(AV_LOG_QUIET);
    // Set after the table is filled; the release pairs with the acquire in loaded().
    librariesLoaded.store(true, std::memory_order_release);
    return &libraries;
}

} // namespace

const MediaLibraries* MediaLibraries::get() {
    // Initialisation of a local static runs once, and threads that arrive meanwhile wait for it.
    static const MediaLibraries* const libraries = load();
    return libraries;
}

bool MediaLibraries::loaded() {
    return librariesLoaded.load(std::memory_order_acquire);
}

} // namespace af
