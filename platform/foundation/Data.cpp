/*
 * Moves bytes to and from files and base64 text. A write first resolves the target through its
 * symbolic links, then either overwrites it in place or fills a temporary file and renames that
 * over it. Base64 is encoded three bytes at a time and decoded through a small bit accumulator. A
 * failed write gives false, a failed read or decode nullopt.
 */
#include "foundation/Data.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "foundation/RegularFile.h"

namespace fnd {

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Takes the standard and the URL-safe alphabet alike; -1 marks a character of neither.
int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+' || c == '-')
        return 62;
    if (c == '/' || c == '_')
        return 63;
    return -1;
}

bool writeAll(std::FILE* file, const std::vector<uint8_t>& bytes) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        return false;
    // The flush brings out errors still hidden by buffering, and must come before fsync, which
    // sees only what has left the stdio buffer.
    return std::fflush(file) == 0;
}

} // namespace

Data::Data(const void* bytes, size_t length) {
    append(bytes, length);
}

Data Data::fromString(std::string_view text) {
    return Data(text.data(), text.size());
}

void Data::append(const void* bytes, size_t length) {
    if (length == 0 || bytes == nullptr)
        return;
    const auto* p = static_cast<const uint8_t*>(bytes);
    bytes_.insert(bytes_.end(), p, p + length);
}

std::optional<Data> Data::fromFile(const std::string& path) {
    auto bytes = RegularFile::read(path);
    if (!bytes)
        return std::nullopt;
    return Data(std::move(*bytes));
}

bool Data::writeToFile(const std::string& path, bool atomically) const {
    // A symbolic link is followed, so the link stays; anything but a regular file (a
    // folder, a device, a FIFO) is refused, since renaming over it would replace the node
    // and writing into it could block.
    std::filesystem::path target(path);
    // A target behind up to 40 links is accepted; the limit ends the walk when links form a cycle.
    for (int links = 0;; ++links) {
        struct stat status {};
        if (target.empty() || links > 40)
            return false;
        if (::lstat(target.c_str(), &status) != 0) {
            // A missing target is fine, since the write creates it; this also holds for a link
            // whose target does not exist yet.
            if (errno != ENOENT)
                return false;
            break;
        }
        if (!S_ISLNK(status.st_mode)) {
            if (!S_ISREG(status.st_mode))
                return false;
            break;
        }
        std::error_code ec;
        const std::filesystem::path link = std::filesystem::read_symlink(target, ec);
        if (ec)
            return false;
        // A relative link counts from the folder that holds it: /a/cur pointing to v2/x gives
        // /a/v2/x.
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    if (!atomically) {
        std::FILE* file = std::fopen(target.c_str(), "wb");
        if (!file)
            return false;
        const bool ok = writeAll(file, bytes_);
        // Closing comes first in the expression so that it also happens after a failed write.
        return std::fclose(file) == 0 && ok;
    }
    // Write beside the target and rename, so readers never see a half-written file. The
    // temporary name keeps a short part of the target's, so names up to the system's
    // limit can be written.
    std::string name = target.filename().string();
    size_t keep = std::min<size_t>(name.size(), 32);
    // Steps back over UTF-8 continuation bytes so no character is split. With 31 ASCII letters and
    // then a two-byte character, byte 32 is a continuation, so keep drops to 31.
    while (keep > 0 && keep < name.size() && (uint8_t(name[keep]) & 0xC0) == 0x80)
        --keep;
    // The same folder means the same file system, which rename needs.
    std::string temp = (target.parent_path() / ("." + name.substr(0, keep) + ".XXXXXX")).string();
    // Replaces the X characters inside temp, so the later calls use the name really created.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // Synced before the rename, so that after a crash the target's name does not lead to data that
    // never reached the disk.
    bool ok = writeAll(file, bytes_) && ::fsync(fd) == 0;
    // This closes fd too, which belongs to the stream since fdopen.
    ok = std::fclose(file) == 0 && ok;
    if (ok) {
        // mkstemp creates the file with mode 0600; give it the usual permissions.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(temp.c_str(), 0666 & ~mask);
        ok = std::rename(temp.c_str(), target.c_str()) == 0;
    }
    // A failure up to here has left the target untouched; only the temporary file has to go.
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

std::string Data::base64() const {
    std::string out;
    // Four characters for each group of three bytes, begun or full: 4 bytes give 6 / 3 * 4 = 8.
    out.reserve((bytes_.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes_.size(); i += 3) {
        const uint32_t v = (uint32_t(bytes_[i]) << 16) | (uint32_t(bytes_[i + 1]) << 8) | bytes_[i + 2];
        out += kBase64Alphabet[(v >> 18) & 63];
        out += kBase64Alphabet[(v >> 12) & 63];
        out += kBase64Alphabet[(v >> 6) & 63];
        out += kBase64Alphabet[v & 63];
    }
    const size_t rest = bytes_.size() - i;
    if (rest > 0) {
        // The missing low bits are zero: the single byte 0x4D gives the digits 19 and 16, so
        // "TQ==".
        uint32_t v = uint32_t(bytes_[i]) << 16;
        if (rest == 2)
            v |= uint32_t(bytes_[i + 1]) << 8;
        out += kBase64Alphabet[(v >> 18) & 63];
        out += kBase64Alphabet[(v >> 12) & 63];
        out += rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<Data> Data::fromBase64(std::string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t accumulator = 0;
    int bits = 0;
    bool padding = false;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        if (c == '=') {
            // Only digits after the padding are refused; its length is not checked, so "TQ" and
            // "TQ==" decode alike.
            padding = true;
            continue;
        }
        const int digit = base64Digit(c);
        if (digit < 0 || padding)
            return std::nullopt;
        // Old bits shift out at the top harmlessly, as at most 12 are pending. For "TQ" that is 19
        // * 64 + 16 = 1232, and shifting out the 4 spare bits gives 77, or 0x4D.
        accumulator = (accumulator << 6) | uint32_t(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(uint8_t((accumulator >> bits) & 0xFF));
        }
    }
    // Six or more bits left over cannot come from a whole number of bytes.
    if (bits >= 6)
        return std::nullopt;
    return Data(std::move(bytes));
}

} // namespace fnd
