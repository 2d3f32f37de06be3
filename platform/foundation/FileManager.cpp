/*
 * Wraps std::filesystem and POSIX calls so that failures come back as false, an empty list or no
 * value. The file operations use the error_code overloads in place of the throwing ones. Queries
 * such as fileExists and attributes follow symbolic links, while removing, moving and copying look
 * at the link itself. moveItem relies on copyItem when a plain rename does not succeed.
 */
#include "foundation/FileManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>

namespace fs = std::filesystem;

namespace fnd {

FileManager& FileManager::defaultManager() {
    static FileManager manager;
    return manager;
}

// A link whose target is missing counts as absent. The output flag is written on every call, false
// when nothing exists.
bool FileManager::fileExists(const std::string& path, bool* isDirectory) const {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    const bool exists = !path.empty() && !ec && fs::exists(status);
    if (isDirectory)
        *isDirectory = exists && fs::is_directory(status);
    return exists;
}

bool FileManager::createDirectory(const std::string& path, bool withIntermediates) const {
    if (path.empty())
        return false;
    std::error_code ec;
    if (withIntermediates) {
        fs::create_directories(path, ec);
        // create_directories returns false for a folder that was already there, so success is
        // judged by what is on disk afterwards.
        return !ec && fs::is_directory(path, ec);
    }
    return fs::create_directory(path, ec) && !ec;
}

std::vector<std::string> FileManager::contentsOfDirectory(const std::string& path) const {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec)
        return {};
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return {};
        names.push_back(it->path().filename().string());
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> FileManager::subpathsOfDirectory(const std::string& path) const {
    std::vector<std::string> paths;
    std::error_code ec;
    fs::recursive_directory_iterator it(path, ec);
    if (ec)
        return {};
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return {};
        // For the folder "/a", the entry "/a/b/c" is listed as "b/c". Links to folders are listed
        // but not entered.
        paths.push_back(it->path().lexically_relative(path).string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool FileManager::removeItem(const std::string& path) const {
    std::error_code ec;
    // Asking for the link's own status lets a dangling link be removed. remove_all treats a
    // missing path as no error, so absence has to be caught here.
    if (path.empty() || !fs::exists(fs::symlink_status(path, ec)))
        return false;
    fs::remove_all(path, ec);
    return !ec;
}

bool FileManager::moveItem(const std::string& from, const std::string& to) const {
    std::error_code ec;
    // The destination is tested first because rename would silently replace an existing file.
    if (from.empty() || to.empty() || !fs::exists(fs::symlink_status(from, ec)) ||
        fs::exists(fs::symlink_status(to, ec)))
        return false;
    fs::rename(from, to, ec);
    if (!ec)
        return true;
    // Across file systems rename fails; copy and remove instead.
    if (!copyItem(from, to))
        return false;
    // The source goes only after the copy has succeeded. If this removal fails, the result is
    // false although the copy exists.
    fs::remove_all(from, ec);
    return !ec;
}

bool FileManager::copyItem(const std::string& from, const std::string& to) const {
    std::error_code ec;
    if (from.empty() || to.empty() || !fs::exists(fs::symlink_status(from, ec)) ||
        fs::exists(fs::symlink_status(to, ec)))
        return false;
    // Links are recreated as links instead of having their targets copied.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        // Clears away a partial copy, which would otherwise make a retry fail on the existing
        // destination. This call overwrites ec, hence the fixed false below.
        fs::remove_all(to, ec);
        return false;
    }
    return true;
}

std::optional<FileAttributes> FileManager::attributes(const std::string& path) const {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    FileAttributes attributes;
    attributes.isDirectory = S_ISDIR(info.st_mode);
    attributes.size = attributes.isDirectory ? 0 : uint64_t(info.st_size);
    // Seconds and nanoseconds are joined: 10 s and 500000000 ns give 10.5.
    attributes.modificationTime = double(info.st_mtim.tv_sec) + double(info.st_mtim.tv_nsec) * 1e-9;
    return attributes;
}

namespace {
constexpr const char* kExcludedFromBackupAttribute = "user.excluded-from-backup";
}

std::optional<uint64_t> FileManager::volumeAvailableCapacity(const std::string& path) const {
    struct statvfs volume {};
    if (path.empty() || statvfs(path.c_str(), &volume) != 0)
        return std::nullopt;
    // Free blocks are counted in units of f_frsize: 1000 blocks of 4096 bytes give 4096000. Both
    // factors are widened before multiplying.
    return uint64_t(volume.f_bavail) * uint64_t(volume.f_frsize);
}

bool FileManager::setExcludedFromBackup(const std::string& path, bool excluded, std::string* error) const {
    const int result = excluded ? setxattr(path.c_str(), kExcludedFromBackupAttribute, "1", 1, 0)
                                : removexattr(path.c_str(), kExcludedFromBackupAttribute);
    // Clearing a mark that was never set is no failure.
    if (result == 0 || (!excluded && errno == ENODATA))
        return true;
    if (error)
        *error = std::strerror(errno);
    return false;
}

bool FileManager::isExcludedFromBackup(const std::string& path) const {
    char value = 0;
    // A missing attribute gives -1, and a value longer than the one-byte buffer is an error too,
    // so only the exact value "1" counts as marked.
    return getxattr(path.c_str(), kExcludedFromBackupAttribute, &value, 1) == 1 && value == '1';
}

} // namespace fnd
