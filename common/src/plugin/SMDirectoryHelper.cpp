#include "plugin/SMDirectoryHelper.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>

#include "plugin/SorvikPath.h"

namespace {

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool createWithIntermediates(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return isDirectory(path);
}

// Moves whatever stands at `path` to the first free name of "name - 1", "name - 2", ...
// in the same folder, keeping the name's extension.
bool moveAside(const std::string& path) {
    using namespace SorvikPath::Utility;
    std::string folder = RemoveLastPathComponent(path);
    std::string name = GetLastPathComponent(path);
    std::string extension = GetPathExtension(name);
    std::string stem = RemovePathExtension(name);
    for (int number = 1; number < 10000; ++number) {
        std::string candidate = stem + " - " + std::to_string(number);
        if (!extension.empty())
            candidate += "." + extension;
        std::string target = Join(folder, candidate);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        // File systems without the flag: check first, then rename.
        struct stat st {};
        if (::lstat(target.c_str(), &st) == 0)
            continue;
        return ::rename(path.c_str(), target.c_str()) == 0;
    }
    return false;
}

} // namespace

bool SMDirectoryHelper::ensureDirectory(const std::string& path, bool force) {
    if (path.empty())
        return false;
    if (isDirectory(path))
        return true;

    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return false;
        return createWithIntermediates(path);
    }
    // A file, or a link that does not lead to a folder, stands in the way.
    if (!force || !moveAside(path))
        return false;
    return createWithIntermediates(path);
}
