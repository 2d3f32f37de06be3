/*
 * Checks three small helpers: MD5 digests against known results, thread names cut to a byte limit,
 * and a host clock whose source can be swapped.
 */
#include <thread>

#include <gtest/gtest.h>

#include "foundation/HostClock.h"
#include "foundation/MD5.h"
#include "foundation/ThreadName.h"

TEST(MD5, MatchesKnownDigests) {
    const struct {
        std::string text, hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    // Both routes must agree: hex straight from a pointer and length, and the raw digest turned
    // into hex afterwards.
    for (const auto& c : cases) {
        EXPECT_EQ(fnd::md5Hex(c.text.data(), c.text.size()), c.hex);
        const auto digest = fnd::md5(c.text);
        EXPECT_EQ(fnd::toHex(digest.data(), digest.size()), c.hex);
    }
}

TEST(ThreadName, IsCutToFifteenBytesOnACharacterBoundary) {
    const struct {
        std::string name, expected;
    } cases[] = {
        {"render", "render"},
        {"exactly15bytes!", "exactly15bytes!"},
        {"com.example.loader.thread", "com.example.loa"},
        {"fourteen bytes\xC3\xA9", "fourteen bytes"}, // é would straddle the limit
    };
    for (const auto& c : cases) {
        std::string seen;
        // A short-lived thread is renamed so the test runner keeps its own name. join must come
        // before seen is read, or the two threads would race.
        std::thread([&] {
            EXPECT_TRUE(fnd::setThreadName(c.name));
            seen = fnd::threadName();
        }).join();
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(HostClock, IsMonotonicInNanosecondsAndReplaceable) {
    EXPECT_EQ(fnd::hostTimebase().numer, 1u);
    EXPECT_EQ(fnd::hostTimebase().denom, 1u);
    const uint64_t a = fnd::hostTime();
    const uint64_t b = fnd::hostTime();
    EXPECT_LE(a, b);

    uint64_t fake = 5000;
    // The lambda captures fake by reference, so changing the variable moves the clock.
    fnd::setHostTimeSource([&] { return fake; });
    EXPECT_EQ(fnd::hostTime(), 5000u);
    fake = 7000;
    EXPECT_EQ(fnd::hostTime(), 7000u);
    // A null source brings back the real clock, and must be set before fake goes out of scope.
    fnd::setHostTimeSource(nullptr);
    EXPECT_GE(fnd::hostTime(), b);

    EXPECT_DOUBLE_EQ(fnd::hostTimeToSeconds(1500000000), 1.5);
    EXPECT_EQ(fnd::secondsToHostTime(0.25), 250000000u);
    // Host time is unsigned, so negative seconds become 0 instead of wrapping.
    EXPECT_EQ(fnd::secondsToHostTime(-1.0), 0u);
}
