#include "foundation/MD5.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <openssl/evp.h>

#include "foundation/RegularFile.h"

namespace fnd {

MD5Digest md5(const void* bytes, size_t length) {
    MD5Digest digest{};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned int size = 0;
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
    std::vector<uint8_t> piece(size_t(1) << 20);
    for (uint64_t at = 0; at < file.size();) {
        const size_t length = size_t(std::min<uint64_t>(piece.size(), file.size() - at));
        if (file.readAt(at, piece.data(), length) != length ||
            EVP_DigestUpdate(context.get(), piece.data(), length) != 1)
            return false;
        at += length;
    }
    unsigned int size = 0;
    return EVP_DigestFinal_ex(context.get(), digest.data(), &size) == 1 && size == digest.size();
}

} // namespace fnd
