#pragma once

// The small file wrapper under the engine's file formats. A file opened for reading must
// be a regular file (a FIFO or device is refused rather than blocking the reader); a file
// opened for writing collects its bytes and replaces the target only when it is closed,
// through a temporary file renamed over it, so a failed save leaves the old file whole.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/RegularFile.h"

namespace velmar::q9app {

class CNqtFile {
public:
    // Mode bits 0..1: 1 read, 2 write (create or replace), 3 update an existing regular
    // file (read and write at one position; the whole file is replaced when it is closed,
    // as a write is); bit 3 asks for untranslated bytes, the only form this system has.
    static constexpr int kRead = 1;
    static constexpr int kWrite = 2;
    static constexpr int kUpdate = 3;
    static constexpr int kBinary = 8;
    // The largest file an update takes in (the all-data image is 3.5 MB).
    static constexpr uint64_t kMaxUpdateSize = 64u << 20;

    CNqtFile() = default;
    // Does not close: users close the file, usually through ScopedNqtFile. An unclosed
    // write leaves the target as it was.
    virtual ~CNqtFile() = default;
    CNqtFile(const CNqtFile&) = delete;
    CNqtFile& operator=(const CNqtFile&) = delete;

    bool Open(const char* path, int mode);
    // True when the file was open and (for a write) its bytes reached the target.
    bool Close();
    // Bytes transferred; 0 without a buffer or an open file of that direction.
    size_t Read(void* buffer, size_t n);
    size_t Write(const void* buffer, size_t n);
    bool IsOpened() const noexcept { return m_bOpened; }
    // The length of a file open for reading (0 otherwise), for readers that check sizes
    // before they allocate.
    uint64_t GetSize() const noexcept {
        return m_bUpdating ? m_Pending.size() : (m_File ? m_File->size() : 0);
    }
    const std::string& GetPath() const noexcept { return m_sPath; }

private:
    std::optional<fnd::RegularFile> m_File;
    std::vector<uint8_t> m_Pending;
    std::string m_sPath;
    uint64_t m_nPosition = 0;
    bool m_bWriting = false;
    bool m_bUpdating = false;
    bool m_bOpened = false;
};

// A CNqtFile that closes itself when it goes out of scope.
class ScopedNqtFile : public CNqtFile {
public:
    ~ScopedNqtFile() override {
        if (IsOpened())
            Close();
    }
};

// Writes a file the user owns: `write` fills a file whose bytes replace `path` (through a
// temporary file renamed over it) only when it returns true and the bytes reached the disk;
// otherwise the old file stays and the result is false. A link is followed; a path naming
// something other than a regular file (a folder, FIFO or device) is refused.
bool WriteUserFile(const std::string& path, const std::function<bool(CNqtFile&)>& write);

} // namespace velmar::q9app
