#include "plugin/DataMD5.h"

#include <cstdio>

#include <gtest/gtest.h>

TEST(DataMD5, DigestsMatchTheReferenceVectors) {
    struct Case {
        std::string text, hex;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    };
    for (const auto& c : cases) {
        fnd::Data data = fnd::Data::fromString(c.text);
        EXPECT_EQ(MD5HexDigest(data), c.hex) << c.text;
        fnd::Data digest = MD5Digest(data);
        ASSERT_EQ(digest.size(), 16u);
        // The raw digest and the hex text list the same bytes in the same order.
        char first[3];
        std::snprintf(first, sizeof first, "%02x", digest.bytes()[0]);
        EXPECT_EQ(c.hex.substr(0, 2), first);
    }
}
