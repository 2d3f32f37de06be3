// A file the host writes for the user (a WAV, a state, a picture), replaced whole or not
// at all. It is written under a short hidden temporary name beside its destination,
// tracked by TemporaryFiles so that a signal leaves nothing behind, and renamed onto the
// destination by commit(). A symbolic link is followed to its target, so the link stays a
// link; a folder or a special file (device, FIFO, socket) is refused, since a rename
// would replace the node and writing into it could block or reach a device.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <sys/types.h>

namespace host {

// Where an output path leads once its symbolic links are followed.
struct OutputTarget {
    std::string path; // the file written: the path given, or the end of its chain of links
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;

    // Whether two targets are the same file: the same inode when both exist, the same
    // place when neither does.
    bool sameFileAs(const OutputTarget& other) const;
    // Whether an existing input file is this target.
    bool isFile(const std::string& inputPath) const;
};

class OutputFile {
public:
    // Temporary names keep at most this many bytes of the destination's name, so that
    // names up to the system's limit can be written.
    static constexpr size_t kTemporaryNamePrefix = 32;

    // The target of `path`, or null with a one-line reason (a folder, a special file, a
    // missing folder, a loop of links).
    static std::optional<OutputTarget> resolve(const std::string& path, std::string& error);

    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile(); // an uncommitted file is removed

    // Resolves the path and creates the temporary file; false with a one-line reason.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return fd_ >= 0; }
    // The temporary file's descriptor while open.
    int descriptor() const { return fd_; }
    const std::string& path() const { return path_; }
    const OutputTarget& target() const { return target_; }

    bool write(const void* bytes, size_t size, std::string& error);
    // Flushes the file, gives it the permissions of the file it replaces (the usual ones
    // for a new file) and renames it onto the target.
    bool commit(std::string& error);
    void discard();

private:
    std::string path_;
    OutputTarget target_;
    std::string temporary_;
    int fd_ = -1;
};

} // namespace host
