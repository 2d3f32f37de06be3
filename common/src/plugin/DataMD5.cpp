/*
 * Hashes a whole buffer in one call and returns the digest either as raw bytes or as hex text.
 */
#include "plugin/DataMD5.h"

#include "foundation/MD5.h"

fnd::Data MD5Digest(const fnd::Data& data) {
    fnd::MD5Digest digest = fnd::md5(data.data(), data.size());
    return fnd::Data(digest.data(), digest.size());
}

std::string MD5HexDigest(const fnd::Data& data) {
    fnd::MD5Digest digest = fnd::md5(data.data(), data.size());
    return fnd::toHex(digest.data(), digest.size());
}
