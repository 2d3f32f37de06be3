/*
 * Exercises the buffer-based compression calls with LZ4: round trips, destinations that are too
 * small, cut or damaged input, and parallel use. The tests build repeatable input with mixedData
 * and code it with encode, then check the returned byte count and, where bytes are expected, the
 * content. A count of zero is how the calls report that nothing was produced.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "foundation/Compression.h"

namespace {

// Text-like data that compresses, over several coding blocks, with a noisy stretch that
// does not (stored as it is).
std::vector<uint8_t> mixedData(size_t size, uint32_t seed) {
    std::vector<uint8_t> data(size);
    std::mt19937 random(seed);
    // The pattern repeats every three stretches of 4096 bytes: text, noise, text. Bytes 4096 to
    // 8191 are the first noise, so shorter inputs are all text. The fixed seed makes every run
    // identical.
    for (size_t i = 0; i < size; ++i)
        data[i] = (i / 4096) % 3 == 1 ? uint8_t(random()) : uint8_t("wave sequence "[i % 14]);
    return data;
}

std::vector<uint8_t> encode(const std::vector<uint8_t>& source) {
    // The extra 4096 bytes leave room for input that does not shrink. The buffer is then cut to
    // the returned count, so a failed call yields an empty vector.
    std::vector<uint8_t> coded(source.size() + 4096);
    coded.resize(compression_encode_buffer(coded.data(), coded.size(), source.data(), source.size(), nullptr,
                                           COMPRESSION_LZ4));
    return coded;
}

} // namespace

TEST(Compression, LZ4RoundTripsDataOfSeveralBlocks) {
    // The sizes run from a single byte to several blocks: counted in blocks of 65536 bytes, 74141
    // needs two and 300000 needs five.
    for (size_t size : {size_t(1), size_t(17), size_t(74141), size_t(300000)}) {
        const auto source = mixedData(size, uint32_t(size));
        const auto coded = encode(source);
        ASSERT_GT(coded.size(), 0u) << size;
        // The filler differs from zero, so bytes the decoder failed to write are unlikely to pass
        // for decoded ones.
        std::vector<uint8_t> decoded(size, 0xEE);
        EXPECT_EQ(compression_decode_buffer(decoded.data(), decoded.size(), coded.data(), coded.size(), nullptr,
                                            COMPRESSION_LZ4),
                  size);
        EXPECT_EQ(decoded, source) << size;
    }
}

TEST(Compression, EncodeReportsZeroWhenTheResultDoesNotFit) {
    const auto source = mixedData(20000, 3);
    const auto coded = encode(source);
    // One byte less than the known coded size is the tightest case that must fail.
    std::vector<uint8_t> small(coded.size() - 1);
    EXPECT_EQ(compression_encode_buffer(small.data(), small.size(), source.data(), source.size(), nullptr,
                                        COMPRESSION_LZ4),
              0u);
    EXPECT_EQ(compression_encode_buffer(small.data(), small.size(), source.data(), source.size(), nullptr,
                                        compression_algorithm(0x101)),
              0u);
}

TEST(Compression, DecodeStopsAtTheCapacityAndAtDamage) {
    const auto source = mixedData(150000, 5);
    const auto coded = encode(source);

    // A smaller destination is filled with the first bytes.
    std::vector<uint8_t> part(70000);
    EXPECT_EQ(compression_decode_buffer(part.data(), part.size(), coded.data(), coded.size(), nullptr,
                                        COMPRESSION_LZ4),
              part.size());
    EXPECT_TRUE(std::equal(part.begin(), part.end(), source.begin()));

    // A larger one reports the true length.
    std::vector<uint8_t> large(source.size() + 1);
    EXPECT_EQ(compression_decode_buffer(large.data(), large.size(), coded.data(), coded.size(), nullptr,
                                        COMPRESSION_LZ4),
              source.size());

    // Cut streams and garbage decode only whole blocks before the damage, never past the buffer.
    for (size_t cut : {size_t(0), size_t(3), size_t(11), coded.size() / 2, coded.size() - 5}) {
        std::vector<uint8_t> out(source.size());
        const size_t got = compression_decode_buffer(out.data(), out.size(), coded.data(), cut, nullptr,
                                                     COMPRESSION_LZ4);
        // 150000 bytes are two full blocks and a rest of 18928, so together the two checks allow
        // only 0, 65536 or 131072.
        EXPECT_LT(got, source.size()) << cut;
        EXPECT_EQ(got % 65536, 0u) << cut;
    }
    std::vector<uint8_t> damaged = coded;
    damaged[8] ^= 0x40; // the first block's encoded size
    std::vector<uint8_t> out(source.size());
    // No whole block comes before the damage, so nothing may be reported as decoded.
    EXPECT_EQ(compression_decode_buffer(out.data(), out.size(), damaged.data(), damaged.size(), nullptr,
                                        COMPRESSION_LZ4),
              0u);
}

TEST(Compression, CallsOnSeveralThreadsDoNotInterfere) {
    std::vector<std::thread> threads;
    // Sized before the threads start and never resized; each thread writes only its own element,
    // so no lock is needed.
    std::vector<int> ok(6, 0);
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([t, &ok] {
            const auto source = mixedData(50000 + size_t(t) * 1000, uint32_t(t));
            for (int round = 0; round < 20; ++round) {
                const auto coded = encode(source);
                std::vector<uint8_t> decoded(source.size());
                compression_decode_buffer(decoded.data(), decoded.size(), coded.data(), coded.size(), nullptr,
                                          COMPRESSION_LZ4);
                // Adds 1 for each exact round trip, so a thread without errors ends at 20.
                ok[size_t(t)] += decoded == source;
            }
        });
    // All threads must have finished before their counts are read.
    for (auto& thread : threads) thread.join();
    for (int count : ok) EXPECT_EQ(count, 20);
}
