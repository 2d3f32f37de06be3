/*
 * Opens a path read-only, accepts it only if the descriptor proves to be a regular file, and owns
 * that descriptor until destruction or a move. The static read builds on open and readAt to load a
 * whole file into memory. Failures come back as nullopt, with a reason phrased to follow the
 * file's name.
 */
#include "foundation/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fnd {
namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    if (S_ISFIFO(mode))
        return "is a FIFO, not a regular file";
    if (S_ISCHR(mode))
        return "is a character device, not a regular file";
    if (S_ISBLK(mode))
        return "is a block device, not a regular file";
    if (S_ISSOCK(mode))
        return "is a socket, not a regular file";
    return "is not a regular file";
}

} // namespace

std::optional<RegularFile> RegularFile::open(const std::string& path, std::string* why) {
    auto refuse = [&](const std::string& reason) -> std::optional<RegularFile> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (path.empty())
        return refuse("has no name");
    // O_NONBLOCK makes opening a FIFO without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return refuse(errno == ENOENT ? "does not exist" : std::strerror(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        ::close(fd);
        return refuse(std::strerror(error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return refuse(kindOf(status.st_mode));
    }
    // Regular files never block; reads go on as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return RegularFile(fd, uint64_t(status.st_size), path);
}

std::optional<std::vector<uint8_t>> RegularFile::read(const std::string& path, std::string* why,
                                                      uint64_t limit) {
    auto file = open(path, why);
    if (!file)
        return std::nullopt;
    // Checked before the buffer is allocated, so the limit also bounds the memory used.
    if (file->size() > limit) {
        if (why)
            *why = "is too large (" + std::to_string(file->size()) + " bytes)";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(size_t(file->size()));
    // An empty file passes, as 0 bytes read equal 0 wanted, and gives an empty vector rather than
    // nullopt.
    if (file->readAt(0, bytes.data(), bytes.size()) != bytes.size()) {
        if (why)
            *why = "cannot be read whole";
        return std::nullopt;
    }
    return bytes;
}

// The source is left with -1, which its destructor and readAt check, so the descriptor is closed
// only once.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0)), path_(std::move(other.path_)) {
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = std::exchange(other.size_, 0);
        path_ = std::move(other.path_);
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

size_t RegularFile::readAt(uint64_t offset, void* bytes, size_t length) const {
    size_t done = 0;
    auto* to = static_cast<char*>(bytes);
    while (done < length && fd_ >= 0) {
        // pread leaves the file position alone, so reads at different offsets do not disturb each
        // other. A partial read goes on where it stopped: if 60 of 100 bytes arrive, the next call
        // asks for 40 at offset + 60.
        const ssize_t got = ::pread(fd_, to + done, length - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += size_t(got);
    }
    return done;
}

} // namespace fnd
