#include "host/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/TemporaryFiles.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr int kMaximumLinks = 40;

std::string cannotWrite(const std::string& path, const std::string& why) {
    return "cannot write '" + path + "': " + why;
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISCHR(mode))
        return "it is a character device, not a regular file";
    if (S_ISBLK(mode))
        return "it is a block device, not a regular file";
    if (S_ISFIFO(mode))
        return "it is a FIFO, not a regular file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a regular file";
    return "it is not a regular file";
}

fs::path folderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// The first bytes of a name, never ending inside a UTF-8 sequence.
std::string prefixOf(const std::string& name, size_t limit) {
    if (name.size() <= limit)
        return name;
    size_t end = limit;
    while (end > 0 && (uint8_t(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

} // namespace

bool OutputTarget::sameFileAs(const OutputTarget& other) const {
    if (exists != other.exists)
        return false;
    if (exists)
        return device == other.device && inode == other.inode;
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(fs::absolute(path, ec), ec);
    const fs::path b = fs::weakly_canonical(fs::absolute(other.path, ec), ec);
    return a.lexically_normal() == b.lexically_normal();
}

bool OutputTarget::isFile(const std::string& inputPath) const {
    struct stat status {};
    return exists && ::stat(inputPath.c_str(), &status) == 0 && status.st_dev == device &&
           status.st_ino == inode;
}

std::optional<OutputTarget> OutputFile::resolve(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "no output file given";
        return std::nullopt;
    }
    fs::path current(path);
    for (int links = 0; links <= kMaximumLinks; ++links) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                error = cannotWrite(path, std::strerror(errno));
                return std::nullopt;
            }
            // A new file: its folder must be there.
            const fs::path folder = folderOf(current);
            struct stat folderStatus {};
            if (::stat(folder.c_str(), &folderStatus) != 0) {
                error = cannotWrite(path, "folder '" + folder.string() + "': " + std::strerror(errno));
                return std::nullopt;
            }
            if (!S_ISDIR(folderStatus.st_mode)) {
                error = cannotWrite(path, "'" + folder.string() + "' is not a folder");
                return std::nullopt;
            }
            OutputTarget target;
            target.path = current.string();
            return target;
        }
        if (S_ISLNK(status.st_mode)) {
            std::error_code ec;
            const fs::path link = fs::read_symlink(current, ec);
            if (ec) {
                error = cannotWrite(path, ec.message());
                return std::nullopt;
            }
            current = link.is_absolute() ? link : folderOf(current) / link;
            continue;
        }
        if (!S_ISREG(status.st_mode)) {
            error = cannotWrite(path, kindOf(status.st_mode));
            return std::nullopt;
        }
        OutputTarget target;
        target.path = current.string();
        target.exists = true;
        target.device = status.st_dev;
        target.inode = status.st_ino;
        return target;
    }
    error = cannotWrite(path, "too many levels of symbolic links");
    return std::nullopt;
}

OutputFile::~OutputFile() {
    discard();
}

bool OutputFile::open(const std::string& path, std::string& error) {
    discard();
    auto target = resolve(path, error);
    if (!target)
        return false;
    // A temporary file in the destination's folder, so the rename stays on one file system.
    const fs::path destination(target->path);
    std::string temporary =
        (folderOf(destination) /
         ("." + prefixOf(destination.filename().string(), kTemporaryNamePrefix) + ".XXXXXX"))
            .string();
    const int fd = TemporaryFiles::create(temporary);
    if (fd < 0) {
        error = cannotWrite(path, std::strerror(errno));
        return false;
    }
    path_ = path;
    target_ = std::move(*target);
    temporary_ = std::move(temporary);
    fd_ = fd;
    return true;
}

bool OutputFile::write(const void* bytes, size_t size, std::string& error) {
    if (fd_ < 0) {
        error = "no output file is open";
        return false;
    }
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = ::write(fd_, next, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            error = cannotWrite(path_, written < 0 ? std::strerror(errno) : "no bytes were written");
            return false;
        }
        next += written;
        size -= size_t(written);
    }
    return true;
}

bool OutputFile::commit(std::string& error) {
    if (fd_ < 0) {
        error = "no output file is open";
        return false;
    }
    // The replaced file's permissions, or those a new file gets.
    mode_t mode = 0;
    struct stat status {};
    if (target_.exists && ::stat(target_.path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        mode = status.st_mode & 07777;
    } else {
        mode = ::umask(0);
        ::umask(mode);
        mode = 0666 & ~mode;
    }
    bool ok = ::fchmod(fd_, mode) == 0 && ::fsync(fd_) == 0;
    int reason = ok ? 0 : errno;
    ok = ::close(fd_) == 0 && ok;
    if (!ok && reason == 0)
        reason = errno;
    fd_ = -1;
    if (ok && std::rename(temporary_.c_str(), target_.path.c_str()) != 0) {
        ok = false;
        reason = errno;
    }
    if (!ok) {
        error = cannotWrite(path_, std::strerror(reason));
        discard();
        return false;
    }
    TemporaryFiles::remove(temporary_);
    temporary_.clear();
    return true;
}

void OutputFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        TemporaryFiles::remove(temporary_);
        temporary_.clear();
    }
}

} // namespace host
