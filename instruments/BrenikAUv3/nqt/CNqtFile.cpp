/*
 * Wraps one stdio stream, with a null stream_ as the closed state. Each operation tests for it
 * first, so a call on a closed file fails through its result alone.
 */
#include "CNqtFile.h"

namespace velmar::brenik {

CNqtFile::~CNqtFile() {
    if (stream_) std::fclose(stream_);
}

bool CNqtFile::Open(const char* path, int mode) {
    // Comes before the path test, so even a null path leaves the previous file closed.
    if (stream_) Close();
    if (!path) return false;
    const bool binary = (mode & kBinary) != 0;
    const char* text = binary ? "rb" : "r";
    // The mask drops the binary bit: 10 gives 2, a write with "wb", while 9 and 8 give 1 and 0,
    // which both keep the default "rb".
    switch (mode & 3) {
    case kWrite:
        text = binary ? "wb" : "w";
        break;
    case kUpdate:
        // Update needs an existing file and keeps its contents.
        text = "r+"; // binary and text streams are the same here
        break;
    default:
        break;
    }
    stream_ = std::fopen(path, text);
    return stream_ != nullptr;
}

bool CNqtFile::Close() {
    if (!stream_) return false;
    const bool ok = std::fclose(stream_) == 0;
    // Cleared even when fclose reports an error, because the stream may not be used again after
    // it.
    stream_ = nullptr;
    return ok;
}

int CNqtFile::Read(void* buffer, int length) {
    if (!buffer || length <= 0 || !stream_) return 0;
    return int(std::fread(buffer, 1, size_t(length), stream_));
}

int CNqtFile::Write(void* buffer, int length) {
    if (!buffer || length <= 0 || !stream_) return 0;
    return int(std::fwrite(buffer, 1, size_t(length), stream_));
}

bool CNqtFile::SetPos(int offset, int origin) {
    if (!stream_) return false;
    // These origin numbers are not stdio's own. In a file of ten bytes, offset -3 with origin 1
    // lands on position 7.
    const int whence = origin == 2 ? SEEK_SET : origin == 1 ? SEEK_END : SEEK_CUR;
    return std::fseek(stream_, offset, whence) == 0;
}

long CNqtFile::Length() {
    if (!stream_) return -1;
    const long here = std::ftell(stream_);
    if (here < 0 || std::fseek(stream_, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(stream_);
    // If the old position cannot be restored the length is withheld too.
    return std::fseek(stream_, here, SEEK_SET) == 0 ? end : -1;
}

} // namespace velmar::brenik
