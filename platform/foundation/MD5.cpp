#include "foundation/MD5.h"

#include <memory>

#include <openssl/evp.h>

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

} // namespace fnd
