// MD5 digests through OpenSSL.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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
// The digest in hex of the regular file at `path` (after links) of at most `largest` bytes;
// empty when it is none, is larger or cannot be read to its end.
std::string md5HexOfFile(const std::string& path, uint64_t largest);

// Digest lists, which generators write beside the factory files they make so a reader can tell
// a whole file from a damaged one: a line "<32 hex digits>  <name>" a file.
inline constexpr const char* kDigestListName = "factory.md5";
// Writes the list `list` into `folder` for the files `names` of that folder, after every file
// it names; false when one cannot be read or the list cannot be written.
bool writeDigestList(const std::string& folder, const std::vector<std::string>& names,
                     const std::string& list);
// The digests of the list at `path` by name; false with a reason naming the list when it cannot
// be read or a line is not of that form.
bool readDigestList(const std::string& path, std::map<std::string, std::string>& digests, std::string& error);

} // namespace fnd
