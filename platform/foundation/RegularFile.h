// A file opened for reading only when it is a regular file. Resources and user files are
// read through it, so a FIFO, device or folder where a file is expected is refused with a
// reason instead of blocking the reader: the open is non-blocking until fstat has shown
// that the descriptor is a regular file, so no check can race with a swap of the path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fnd {

class RegularFile {
public:
    // The open file, or null with the reason in `why` ("does not exist", "is a FIFO, not
    // a regular file", "Permission denied", ...).
    static std::optional<RegularFile> open(const std::string& path, std::string* why = nullptr);
    // The whole file when it is a regular file of at most `limit` bytes.
    static std::optional<std::vector<uint8_t>> read(const std::string& path, std::string* why = nullptr,
                                                    uint64_t limit = UINT64_MAX);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    int descriptor() const { return fd_; }
    const std::string& path() const { return path_; }
    // The size when opened.
    uint64_t size() const { return size_; }
    // Reads up to `length` bytes from `offset`; the count read, short only at the end of
    // the file or on a read error.
    size_t readAt(uint64_t offset, void* bytes, size_t length) const;

private:
    RegularFile(int fd, uint64_t size, std::string path) : fd_(fd), size_(size), path_(std::move(path)) {}

    int fd_ = -1;
    uint64_t size_ = 0;
    std::string path_;
};

} // namespace fnd
