// MD5 digests (RFC 1321) of byte buffers; the first eight digest bytes serve elsewhere as
// 64-bit identifiers.
#pragma once

#include <string>

#include "foundation/Data.h"

// The 16 digest bytes.
fnd::Data MD5Digest(const fnd::Data& data);
// The digest as 32 lower-case hex digits, in digest order.
std::string MD5HexDigest(const fnd::Data& data);
