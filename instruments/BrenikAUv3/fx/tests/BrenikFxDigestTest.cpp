// Output digests of every type through the rack, both slots set to the type, so that
// changes to the family code keep the output bit-identical. Set BRENIK_FX_DIGEST_PRINT to
// print the table after an intended change of sound.
#include "BrenikFxTestRack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

uint64_t typeDigest(int type, int blocks = 80) {
    BrenikFxTestRack rack(64);
    rack.fx->setParameter(0, BrenikFxTestRack::Master(0, type));
    rack.fx->setParameter(1, BrenikFxTestRack::Master(1, type));
    uint64_t h = 1469598103934665603ull;
    auto source = [](int channel, long frame) {
        // A decaying chord burst every 4096 frames with a little deterministic noise.
        const long t = frame % 4096;
        const float env = std::exp(-float(t) / 600.0f);
        const float tone = std::sin(0.031f * float(frame) * float(channel + 1)) +
                           0.5f * std::sin(0.0071f * float(frame) + float(channel));
        const uint32_t r = uint32_t(frame * 1103515245u + uint32_t(channel) * 12345u) >> 9;
        return 0.4f * env * tone + 1e-3f * (float(r % 2001u) / 1000.0f - 1.0f);
    };
    auto sink = [&](long, const float* o) {
        for (int c = 0; c < 4; ++c) {
            uint32_t bits;
            std::memcpy(&bits, &o[c], 4);
            h = (h ^ bits) * 1099511628211ull;
        }
    };
    rack.Run(blocks, source, sink);
    // Then full Dry/Wet and every own parameter one step below its default, mid-block.
    for (int slot = 0; slot < 2; ++slot) {
        rack.fx->SetParameter(slot, 3, 100, 17);
        for (int p = 20; p < 32; ++p)
            rack.fx->SetParameter(slot, p, rack.fx->GetFxDefaultParameter(type, p) - 1, 17);
    }
    rack.Run(blocks, source, sink);
    return h;
}

const uint64_t kDigests[BrenikFx::kNumTypes] = {
    0x1c7980aa4eefb8b2ull, // 0
    0x438f46059373abf2ull, // 1
    0xbe35df96e67df841ull, // 2
    0x1411d9fc779cac07ull, // 3
    0x82797d3fab9e1756ull, // 4
    0xda7654ab7d9341f3ull, // 5
    0x109922f109197790ull, // 6
    0x8fa243308411fda1ull, // 7
    0x69c35dbae4c50c85ull, // 8
    0xd8a568214d2f9f49ull, // 9
    0xc4dd7ddde9d4f7dbull, // 10
    0xf6eab419405d9806ull, // 11
    0x32d0be4f363916b5ull, // 12
    0x8985c4630b9f2ae7ull, // 13
    0x8985c4630b9f2ae7ull, // 14
    0x2fa3bc024c1edf45ull, // 15
    0x2fa3bc024c1edf45ull, // 16
    0x1481772a91952c68ull, // 17
    0x997f26e610550d30ull, // 18
    0x997f26e610550d30ull, // 19
    0x997f26e610550d30ull, // 20
    0x9fb1aba642cf7f3dull, // 21
    0x95d484b21a499b44ull, // 22
    0x6244dfd0cd634518ull, // 23
    0x474228fcaba82865ull, // 24
    0x942a6548f9e359d8ull, // 25
    0x4d4f1aef31c420b9ull, // 26
    0xbbeeec56b43db3c6ull, // 27
    0x2ee69dd9333ec317ull, // 28
    0xa8755fd41389480eull, // 29
    0x04f491fae8f1674cull, // 30
    0xcfe05e3f9bffb14aull, // 31
    0x6db665a1bf8197b4ull, // 32
    0xdf4f9c77fe03ce9aull, // 33
    0xfd5977d0c67c343dull, // 34
    0x0354423c62cc10f0ull, // 35
    0x179efbfa12576b47ull, // 36
    0xbd7bfab56bb8713full, // 37
    0x56bec79645dd0496ull, // 38
    0x5254c12bdb34c105ull, // 39
    0x5d66875659769b29ull, // 40
    0x764639ecf675da39ull, // 41
    0xaf7928fa02705f8bull, // 42
    0x8cd1c6d5e15be024ull, // 43
    0x85a44d7314b18cd5ull, // 44
    0x2f555da07533d9f7ull, // 45
    0x7952bef652db065aull, // 46
    0xd05c2efd4501177bull, // 47
    0xdbda364dcf19d889ull, // 48
    0xa3e24f323a32114aull, // 49
    0x5187051b2c38b21eull, // 50
    0xcc9164c917147088ull, // 51
    0x7bc823c79c7cb508ull, // 52
    0x4ad0f3960c5c7b57ull, // 53
    0x93fe3933e362148cull, // 54
    0xe6fc18d37cc5149dull, // 55
};

} // namespace

TEST(BrenikFxDigestTest, EveryTypeRendersTheSameOutputThroughTheRack) {
    const bool print = std::getenv("BRENIK_FX_DIGEST_PRINT") != nullptr;
    for (int type = 0; type < BrenikFx::kNumTypes; ++type) {
        const uint64_t d = typeDigest(type);
        if (print)
            std::printf("    0x%016llxull, // %d\n", static_cast<unsigned long long>(d), type);
        else
            EXPECT_EQ(d, kDigests[type]) << "type " << type;
    }
}

// Pairs of types alike but for their default delays or tap routing: the table's run is
// shorter than those delays, so they only part once the taps are heard. (The gated types
// 13 and 14 stay alike here: nothing opens their gates.)
TEST(BrenikFxDigestTest, TypesAlikeButForLongDelaysDifferOnceTheDelaysAreHeard) {
    for (const auto& [a, b] : {std::pair{15, 16}, std::pair{18, 19}}) {
        EXPECT_EQ(kDigests[a], kDigests[b]);
        EXPECT_NE(typeDigest(a, 400), typeDigest(b, 400)) << a << " and " << b;
    }
}

namespace {

// A type in both slots, settled over silence in calls of 64 frames, then a signal in calls
// of `call` frames with Dry/Wet full and every own parameter at its minimum from frame 1297
// (the shortest delays, so reads reach back only a few frames). The digest of the output,
// written or added to what the output buffers held.
uint64_t callDigest(int type, int routing, int call, bool adding) {
    BrenikFxTestRack rack(64);
    rack.fx->setParameter(2, BrenikFxTestRack::Master(2, routing));
    rack.fx->setParameter(0, BrenikFxTestRack::Master(0, type));
    rack.fx->setParameter(1, BrenikFxTestRack::Master(1, type));
    rack.Run(40, nullptr);
    uint64_t h = 1469598103934665603ull;
    constexpr long kFrames = 2600, kChange = 1297;
    for (long start = 0; start < kFrames; start += call) {
        const int n = int(std::min<long>(call, kFrames - start));
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 4; ++c) {
                const long frame = start + i;
                rack.in[c][i] = 0.3f * std::sin(0.013f * float(frame) * float(c + 1)) +
                                0.1f * std::sin(0.0007f * float(frame * frame % 100003));
            }
        if (start <= kChange && kChange < start + n)
            for (int slot = 0; slot < 2; ++slot) {
                const int offset = int(kChange - start);
                rack.fx->SetParameter(slot, 3, 100, offset);
                for (int p = 20; p < 32; ++p)
                    rack.fx->SetParameter(slot, p, -1000, offset);
            }
        if (adding) {
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < 4; ++c)
                    rack.out[c][i] = 0.01f * float((start + i + c) % 7) - 0.03f;
            rack.fx->process(rack.in.data(), rack.out.data(), n);
        } else {
            rack.fx->processReplacing(rack.in.data(), rack.out.data(), n);
        }
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 4; ++c) {
                uint32_t bits;
                std::memcpy(&bits, &rack.out[c][i], 4);
                h = (h ^ bits) * 1099511628211ull;
            }
    }
    return h;
}

} // namespace

// The types render frames four at a time where a call allows it and one by one elsewhere:
// whatever the length of the calls, the output is the same.
TEST(BrenikFxDigestTest, EveryTypeRendersTheSameWhateverTheCallLength) {
    for (const bool adding : {false, true})
        for (int routing = 0; routing < 2; ++routing)
            for (int type = 0; type < BrenikFx::kNumTypes; ++type) {
                const uint64_t whole = callDigest(type, routing, 64, adding);
                for (const int call : {1, 3, 61})
                    EXPECT_EQ(callDigest(type, routing, call, adding), whole)
                        << "type " << type << ", routing " << routing << ", calls of " << call
                        << (adding ? ", adding" : "");
            }
}
