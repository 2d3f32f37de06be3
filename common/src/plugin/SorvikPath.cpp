/*
 * Looks up registry locations, takes path strings apart, and copies, renames, lists, reads and
 * writes files. WriteAll and DuplicateFile work alike: temporaryPatternFor names a hidden sibling
 * of the target, the content is completed there, and a rename puts it in place. WriteAll's rename
 * replaces the target, while DuplicateFile goes through RenameNoReplace. Failures come back as
 * false or an empty result, and no state is kept between calls.
 */
#include "plugin/SorvikPath.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/RegularFile.h"
#include "plugin/SMSorvikPath.h"

namespace fs = std::filesystem;

namespace SorvikPath {

std::string GetDirectoryForKey(const std::string& key) {
    return SMSorvikPath::directoryForKey(key).value_or(std::string());
}

std::string GetPathForKey(const std::string& key, const std::string& name) {
    return SMSorvikPath::pathForKey(key, name).value_or(std::string());
}

namespace Utility {

namespace {

// Drops trailing separators but keeps a lone root "/".
std::string stripTrailingSlashes(const std::string& path) {
    size_t end = path.find_last_not_of('/');
    if (end == std::string::npos)
        return path.empty() ? path : "/";
    return path.substr(0, end + 1);
}

// Collapses runs of separators and drops a trailing one.
std::string collapseSlashes(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out.push_back(c);
    }
    return stripTrailingSlashes(out);
}

// Position of the dot that starts the last component's extension, or npos. A leading dot
// (a hidden file's name) and a trailing dot do not start an extension.
size_t extensionDot(const std::string& stripped) {
    size_t slash = stripped.rfind('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = stripped.rfind('.');
    // dot <= start rules out both a dot in a parent folder ("a.b/c": dot 1, start 4) and a leading
    // one (".kit": dot 0, start 0). "kit.tar.gz" gives 7, the last dot.
    if (dot == std::string::npos || dot <= start || dot + 1 == stripped.size())
        return std::string::npos;
    return dot;
}

struct Components {
    bool absolute = false;
    std::vector<std::string> names;
};

// Lexical standardisation; false when a ".." climbs above the start of the path.
bool standardize(const std::string& path, Components& out) {
    out.absolute = !path.empty() && path.front() == '/';
    size_t pos = 0;
    // A final slash yields one empty name, which is skipped; after the last piece pos is size + 1
    // and the loop ends. "/a/./b/../c" leaves the names a and c.
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos)
            next = path.size();
        std::string name = path.substr(pos, next - pos);
        pos = next + 1;
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            if (out.names.empty())
                return false;
            out.names.pop_back();
            continue;
        }
        out.names.push_back(std::move(name));
    }
    return true;
}

std::string folderOf(const std::string& path) {
    std::string folder = RemoveLastPathComponent(path);
    return folder.empty() ? std::string(".") : folder;
}

// mkstemp pattern for a hidden temporary file beside the given path.
std::string temporaryPatternFor(const std::string& path) {
    // For "kits/a.wav" the result is "kits/.a.wav.XXXXXX". Staying in the target's folder keeps
    // the later rename within one file system, where it is a single step.
    std::string name = ".";
    name += GetLastPathComponent(path);
    name += ".XXXXXX";
    return Join(folderOf(path), name);
}

// write may accept only part of the data, so each pass moves on by n bytes. Size 0 succeeds
// without touching bytes, which may then be null.
bool writeFully(int fd, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two codes can mean that the flag or the call is unsupported; others, such as EEXIST,
    // are final and stay in errno for the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the flag. A file is linked under the new name (which refuses an
    // existing one) and then unlinked; a folder is renamed onto an empty folder made for it,
    // which fails when anything else took the name first.
    struct stat st {};
    // lstat does not follow a symbolic link, so a link takes the linkat branch and is moved
    // itself, even when it points to a folder.
    if (::lstat(from.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode)) {
        if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) != 0)
            return false;
        ::unlink(from.c_str());
        return true;
    }
    if (::mkdir(to.c_str(), 0700) != 0)
        return false;
    if (::rename(from.c_str(), to.c_str()) != 0) {
        // rmdir can overwrite errno, so the rename's error is kept aside for the caller.
        const int error = errno;
        ::rmdir(to.c_str());
        errno = error;
        return false;
    }
    return true;
}

bool FileExistsAtPath(const std::string& path) {
    bool isDirectory = false;
    return FileExistsAtPath(path, isDirectory);
}

bool FileExistsAtPath(const std::string& path, bool& isDirectory) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return false;
    isDirectory = S_ISDIR(st.st_mode);
    return true;
}

// An absolute component does not restart the path: "/a" with "/b" gives "/a/b". An empty component
// returns directory untouched, without collapsing its slashes.
std::string Join(const std::string& directory, const std::string& component) {
    if (component.empty())
        return directory;
    if (directory.empty())
        return collapseSlashes(component);
    return collapseSlashes(directory + "/" + component);
}

std::string GetLastPathComponent(const std::string& path) {
    std::string stripped = stripTrailingSlashes(path);
    if (stripped == "/")
        return stripped;
    size_t slash = stripped.rfind('/');
    return slash == std::string::npos ? stripped : stripped.substr(slash + 1);
}

std::string RemoveLastPathComponent(const std::string& path) {
    std::string stripped = stripTrailingSlashes(path);
    if (stripped == "/")
        return stripped;
    size_t slash = stripped.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    if (slash == 0)
        return "/";
    // The cut can leave further slashes behind: "a//b" is cut to "a/" and then stripped to "a".
    return stripTrailingSlashes(stripped.substr(0, slash));
}

std::string GetPathExtension(const std::string& path) {
    std::string stripped = stripTrailingSlashes(path);
    size_t dot = extensionDot(stripped);
    return dot == std::string::npos ? std::string() : stripped.substr(dot + 1);
}

std::string RemovePathExtension(const std::string& path) {
    std::string stripped = stripTrailingSlashes(path);
    size_t dot = extensionDot(stripped);
    return dot == std::string::npos ? stripped : stripped.substr(0, dot);
}

bool IsSubpathOf(const std::string& directory, const std::string& path) {
    if (directory.empty() || path.empty())
        return false;
    Components dir, inner;
    if (!standardize(directory, dir) || !standardize(path, inner))
        return false;
    if (dir.absolute != inner.absolute || dir.names.size() > inner.names.size())
        return false;
    // Whole names are compared, so "/a/b" contains "/a/b/c" but not "/a/bc". The size check above
    // keeps the comparison inside inner.names.
    return std::equal(dir.names.begin(), dir.names.end(), inner.names.begin());
}

bool DuplicateFile(const std::string& source, const std::string& destination) {
    std::error_code ec;
    fs::file_status status = fs::status(source, ec);
    if (ec || !fs::exists(status) || destination.empty())
        return false;
    // symlink_status looks at the link itself, so a dangling link at the destination also counts
    // as existing.
    if (fs::exists(fs::symlink_status(destination, ec)))
        return false;
    // A folder copied into itself would keep growing.
    if (fs::is_directory(status)) {
        // Symbolic links are resolved first because IsSubpathOf compares text only;
        // weakly_canonical accepts the destination although it does not exist yet.
        fs::path from = fs::weakly_canonical(source, ec);
        fs::path to = ec ? fs::path() : fs::weakly_canonical(destination, ec);
        if (ec || IsSubpathOf(from.string(), to.string()))
            return false;
    }

    std::string pattern = temporaryPatternFor(destination);
    // mkdtemp and mkstemp write the chosen name into the buffer, hence the mutable,
    // null-terminated copy, and create the entry at once so the name is reserved.
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    if (fs::is_directory(status)) {
        if (::mkdtemp(temp.data()) == nullptr)
            return false;
    } else {
        int fd = ::mkstemp(temp.data());
        if (fd < 0)
            return false;
        ::close(fd);
    }
    fs::path tempPath(temp.data());

    bool copied = false;
    if (fs::is_directory(status)) {
        fs::copy(source, tempPath, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
        copied = !ec;
    } else {
        // mkstemp has already created the empty file, so the copy has to be allowed to overwrite
        // it.
        copied = fs::copy_file(source, tempPath, fs::copy_options::overwrite_existing, ec) && !ec;
    }
    if (copied) {
        // The temporary entry was created with owner-only access, so the source's permissions are
        // set before it appears under its final name.
        fs::permissions(tempPath, status.permissions(), ec);
        copied = !ec && RenameNoReplace(tempPath.string(), destination);
    }
    if (!copied)
        fs::remove_all(tempPath, ec);
    return copied;
}

std::vector<std::string> GetDirectoryContents(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(directory, ec);
    if (ec)
        return names;
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return {};
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> GetDirectorySubpaths(const std::string& directory) {
    std::vector<std::string> paths;
    if (directory.empty())
        return paths;
    std::error_code ec;
    fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, ec);
    if (ec)
        return paths;
    // Entries come back as the folder's own spelling followed by "/" and the relative part.
    size_t prefix = directory.size() + (directory.back() == '/' ? 0 : 1);
    for (fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return {};
        // With directory "/kits" prefix is 6, so "/kits/a/b.wav" becomes "a/b.wav".
        paths.push_back(it->path().string().substr(prefix));
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    // Only a regular file, opened without waiting on a FIFO put in its place.
    std::optional<std::vector<uint8_t>> bytes = fnd::RegularFile::read(path);
    return bytes ? std::move(*bytes) : std::vector<uint8_t>();
}

bool WriteAll(const std::string& path, const void* data, size_t size) {
    if (path.empty() || (data == nullptr && size > 0))
        return false;
    std::string folder = folderOf(path);
    std::string pattern = temporaryPatternFor(path);
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;

    // A replaced file keeps its permissions; a new one gets the usual rw-r--r--.
    struct stat st {};
    mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    // fchmod is not narrowed by the umask, so the mode is exact. Without the fsync, a crash after
    // the rename could leave the new name on incomplete content.
    bool ok = ::fchmod(fd, mode) == 0 && writeFully(fd, static_cast<const uint8_t*>(data), size) &&
              ::fsync(fd) == 0;
    // close comes first in the expression so the descriptor is released even after an earlier
    // failure; its own error counts too.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.data(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.data());
        return false;
    }
    // Syncing the folder is what makes the rename itself durable. The new file is already in
    // place, so a failure here does not change the result.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace Utility
} // namespace SorvikPath
