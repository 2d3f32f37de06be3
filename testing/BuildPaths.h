// Where a test program finds its build folder and source tree. The compiled code names no
// folder (so a build in another folder reuses what the compiler cache holds): the build
// gives each path relative to the build or the source folder (cmake/Sorvik.cmake,
// sorvik_relocate_path_definitions), and the folders are found here at run time, the build
// folder from the program's own place in it, the source folder from the build's cache file.
// Included before every file of a program whose definitions name such a path.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>

namespace sorvik::build_paths {

[[noreturn]] inline void missing(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The nearest folder above the running program that holds CMakeCache.txt.
inline const std::filesystem::path& buildFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        std::filesystem::path at = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
        for (; !ec && !at.empty(); at = at.parent_path()) {
            std::error_code absent;
            if (std::filesystem::is_regular_file(at / "CMakeCache.txt", absent))
                return at;
            if (at == at.root_path())
                break;
        }
        missing("this program is not inside the build folder it was built in (no CMakeCache.txt above it)");
    }();
    return folder;
}

// CMAKE_HOME_DIRECTORY of the build's cache file.
inline const std::filesystem::path& sourceFolder() {
    static const std::filesystem::path folder = [] {
        std::ifstream cache(buildFolder() / "CMakeCache.txt");
        const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
        for (std::string line; std::getline(cache, line);)
            if (line.compare(0, key.size(), key) == 0)
                return std::filesystem::path(line.substr(key.size()));
        missing("the build folder's CMakeCache.txt names no source folder");
    }();
    return folder;
}

// `relative` inside `base`, in storage that lives as long as the program.
inline const char* joined(const std::filesystem::path& base, const char* relative) {
    static std::mutex mutex;
    static std::set<std::string> paths;
    const std::string path = *relative ? (base / relative).lexically_normal().string() : base.string();
    std::lock_guard lock(mutex);
    return paths.insert(path).first->c_str();
}

inline const char* inBuild(const char* relative) {
    return joined(buildFolder(), relative);
}

inline const char* inSource(const char* relative) {
    return joined(sourceFolder(), relative);
}

} // namespace sorvik::build_paths
