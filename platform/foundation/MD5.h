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

} // namespace fnd
