#pragma once

// The stdio file wrapper under the workstation's file formats, and the way every file the
// user owns is written: into a temporary file beside it that then replaces it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace velmar::q9app {

class CNqtFile {
public:
    // Mode bits 0..1: 1 read, 2 write (create or truncate), 3 update; bit 3 untranslated.
    enum : int { kRead = 1, kWrite = 2, kUpdate = 3, kBinary = 8 };

    CNqtFile() = default;
    // Closes a stream still open, so no path leaks one.
    virtual ~CNqtFile();
    CNqtFile(const CNqtFile&) = delete;
    CNqtFile& operator=(const CNqtFile&) = delete;

    // Closes any open stream first. Reading opens only a regular file, without blocking on
    // a FIFO or device in its place.
    bool Open(const char* path, int mode);
    // True when a stream was open and closed (flushed) without error.
    bool Close();
    // Bytes transferred; 0 without a buffer or an open stream.
    size_t Read(void* buffer, size_t n);
    size_t Write(const void* buffer, size_t n);
    bool IsOpened() const noexcept { return m_pStream != nullptr; }

private:
    friend bool WriteUserFile(const std::string&, const std::function<bool(CNqtFile&)>&);
    std::FILE* m_pStream = nullptr;
};

// A file that closes itself when it goes out of scope.
using ScopedNqtFile = CNqtFile;

// Writes a file the user owns: `write` fills a temporary file beside `path`, which is
// flushed to disk and renamed over it. On any failure the temporary file is removed, the
// old file stays and the result is false. A link is followed; a path naming something
// other than a regular file (a folder, FIFO or device) is refused.
bool WriteUserFile(const std::string& path, const std::function<bool(CNqtFile&)>& write);

} // namespace velmar::q9app
