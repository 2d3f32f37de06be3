// The engine's stdio file wrapper: one stream, opened by mode bits, closed on
// destruction. Failures show only in the results (false, 0).
#pragma once

#include <cstdio>

namespace velmar::brenik {

class CNqtFile {
public:
    // Mode bits: 1 read, 2 write, 3 update (low two bits); 8 binary.
    enum : int { kRead = 1, kWrite = 2, kUpdate = 3, kBinary = 8 };

    CNqtFile() = default;
    virtual ~CNqtFile();
    CNqtFile(const CNqtFile&) = delete;
    CNqtFile& operator=(const CNqtFile&) = delete;

    // Closes any open stream, then opens the path; true when it opened.
    bool Open(const char* path, int mode);
    // True when a stream was open and closed without error.
    virtual bool Close();
    // Bytes read or written; 0 without a buffer, for a length of 0 or less, or when closed.
    int Read(void* buffer, int length);
    int Write(void* buffer, int length);
    // Origin 2: from the start; 1: from the end; any other: from the current position.
    bool SetPos(int offset, int origin);
    bool IsOpened() const noexcept { return stream_ != nullptr; }
    // The stream's length in bytes, the position kept; -1 when closed or not seekable.
    long Length();

private:
    std::FILE* stream_ = nullptr;
};

} // namespace velmar::brenik
