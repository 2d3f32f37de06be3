// MD5 digests through OpenSSL.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fnd {

using MD5Digest = std::array<uint8_t, 16>;

MD5Digest md5(const void* bytes, size_t length);
MD5Digest md5(std::string_view text);
std::string toHex(const uint8_t* bytes, size_t length);
std::string md5Hex(const void* bytes, size_t length);

class RegularFile;
// The digest of a whole file, read in pieces so a large file costs no more memory than one;
// false when it cannot be read to its end.
bool md5OfFile(const RegularFile& file, MD5Digest& digest);

} // namespace fnd
