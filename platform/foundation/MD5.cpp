/*
 * Computes MD5 digests of memory and files through OpenSSL and turns them into lowercase hex.
 * md5OfFile streams an open RegularFile through one context; md5HexOfFile adds opening, a size
 * limit and hex. writeDigestList calls that for each name, and readDigestList parses such a list
 * back into a map. The file functions report failure by false or an empty string, the in-memory
 * md5 by a zeroed digest.
 */
#include "foundation/MD5.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <openssl/evp.h>

#include "foundation/RegularFile.h"

namespace fnd {

MD5Digest md5(const void* bytes, size_t length) {
    MD5Digest digest{};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned int size = 0;
    // The length check keeps the null pointer of an empty view away from OpenSSL; the result is
    // then the digest of empty input.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        (length > 0 && EVP_DigestUpdate(context.get(), bytes, length) != 1) ||
        EVP_DigestFinal_ex(context.get(), digest.data(), &size) != 1 || size != digest.size())
        return MD5Digest{};
    return digest;
}

MD5Digest md5(std::string_view text) {
    return md5(text.data(), text.size());
}

std::string toHex(const uint8_t* bytes, size_t length) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        // The high half goes first, so the byte 0x3f becomes "3f".
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

std::string md5Hex(const void* bytes, size_t length) {
    const MD5Digest digest = md5(bytes, length);
    return toHex(digest.data(), digest.size());
}

bool md5OfFile(const RegularFile& file, MD5Digest& digest) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
        return false;
    // 64 KB pieces: a larger piece gains no speed and stays resident in the heap after the call.
    std::vector<uint8_t> piece(size_t(1) << 16);
    for (uint64_t at = 0; at < file.size();) {
        // The size is the one taken at opening: 70000 bytes are read as 65536 and then 4464, and a
        // file that has shrunk since gives a short read and false.
        const size_t length = size_t(std::min<uint64_t>(piece.size(), file.size() - at));
        if (file.readAt(at, piece.data(), length) != length ||
            EVP_DigestUpdate(context.get(), piece.data(), length) != 1)
            return false;
        at += length;
    }
    unsigned int size = 0;
    return EVP_DigestFinal_ex(context.get(), digest.data(), &size) == 1 && size == digest.size();
}

std::string md5HexOfFile(const std::string& path, uint64_t largest) {
    const auto file = RegularFile::open(path);
    MD5Digest digest{};
    if (!file || file->size() > largest || !md5OfFile(*file, digest))
        return {};
    return toHex(digest.data(), digest.size());
}

bool writeDigestList(const std::string& folder, const std::vector<std::string>& names,
                     const std::string& list) {
    std::string text;
    for (const std::string& name : names) {
        const std::string digest = md5HexOfFile(folder + "/" + name, ~uint64_t(0));
        if (digest.empty())
            return false;
        text += digest + "  " + name + "\n";
    }
    // Opened only after every digest has succeeded, so a named file that cannot be read leaves an
    // existing list untouched.
    std::ofstream out(folder + "/" + list, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out.flush());
}

// A list of digests names a few hundred files in short lines.
constexpr uint64_t kLargestDigestList = 256 << 10;

bool readDigestList(const std::string& path, std::map<std::string, std::string>& digests,
                    std::string& error) {
    std::string why;
    const auto bytes = RegularFile::read(path, &why, kLargestDigestList);
    if (!bytes) {
        error = "the factory digest list '" + path + "' cannot be read: " + why;
        return false;
    }
    std::istringstream lines(std::string(bytes->begin(), bytes->end()));
    for (std::string line; std::getline(lines, line);) {
        // The length test comes first because compare throws when its start lies past the end of
        // the line. With a space at position 32, the search gives exactly 32 when everything
        // before it is a hex digit. An empty line is refused too.
        const bool hex = line.size() > 34 && line.compare(32, 2, "  ") == 0 &&
                         line.find_first_not_of("0123456789abcdef") >= 32;
        if (!hex) {
            error = "the factory digest list '" + path + "' holds a line that is not a digest and a name";
            return false;
        }
        // A name listed twice keeps its last digest, and entries stored before a bad line stay in
        // the map.
        digests[line.substr(34)] = line.substr(0, 32);
    }
    return true;
}

} // namespace fnd
