// The Rillet instrument class: its identity, its "RILL" chunk, its display texts and the
// wobble reaching the sound through the whole instrument.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LurvikAUv3/tests/FamilyTGTestSupport.h"
#include "RilletAUv3/RilletVst.h"

namespace {

using namespace familytest;
using velmar::sorvik::plugin::rillet::RilletVst;
using velmar::sorvik::plugin::synth::ChunkCode;
using C = velmar::sorvik::plugin::synth::SynthBankChunk;
using Bytes = std::vector<uint8_t>;

Bytes chunkOf(HespaVst& vst) {
    void* data = nullptr;
    const int32_t size = vst.getChunk(&data, false);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return Bytes(bytes, bytes + size);
}

TEST(RilletVst, IdentityDisplayTextsChunkRoundTripAndDamagedChunks) {
    RilletVst vst(nullptr);
    EXPECT_EQ(vst.getAeffect()->uniqueID, int32_t(ChunkCode("RILL")));
    char text[64] = {};
    EXPECT_TRUE(vst.getProductString(text));
    EXPECT_STREQ(text, "Brasko");
    // PCM selections hold 0; the audition transpose shows its sign apart.
    vst.SetProgParameter(0, 98, 50, false);
    EXPECT_EQ(vst.GetProgParameterDisplay(0, 98), "0");
    vst.SetProgParameter(3, 2, -3, false);
    EXPECT_EQ(vst.GetProgParameterDisplay(3, 2), "- 3");

    vst.setProgram(2);
    vst.setParameter(101, 1.0f); // "VQ40"
    vst.SetProgramName("Wobble");
    vst.WriteProgram(0, 2);
    vst.setParameter(46, 1.0f);
    const Bytes first = chunkOf(vst);
    EXPECT_EQ(uint32_t(C::ReadI32(&first[16])), ChunkCode("RILL"));
    EXPECT_EQ(chunkOf(vst), first);
    RilletVst other(nullptr);
    ASSERT_EQ(other.setChunk(const_cast<uint8_t*>(first.data()), int32_t(first.size()), false), 0);
    EXPECT_EQ(other.GetCurrentProgram(), 2);
    EXPECT_FLOAT_EQ(other.getParameter(46), 1.0f);
    EXPECT_EQ(C::ReadI32(other.AllData() + C::kDataVersionOffset), 1538);
    EXPECT_EQ(chunkOf(other), first);

    const Bytes before(other.AllData(), other.AllData() + C::kBlockSize);
    Bytes foreign = first;
    C::WriteI32(&foreign[16], int32_t(ChunkCode("PEND")));
    Bytes version = first; // a deflated block whose header promises more than it holds
    C::WriteI32(&version[4], 0x7FFFFFF0);
    EXPECT_FALSE(other.SetChunkAllData(foreign.data(), foreign.size()));
    EXPECT_FALSE(other.SetChunkAllData(first.data(), 100));
    EXPECT_FALSE(other.SetChunkAllData(version.data(), version.size()));
    EXPECT_EQ(std::memcmp(other.AllData(), before.data(), C::kBlockSize), 0);
}

// MG 1 synchronised to the host tempo on the cutoff: the level swells and falls once per
// beat at 120 BPM through the "VQ40" filter and the whole instrument.
TEST(RilletVst, WobbleFollowsTheHostTempo) {
    RilletVst vst(nullptr);
    vst.SetHostTempo(120.0f);
    vst.setParameter(101, 1.0f);          // "VQ40"
    vst.setParameter(24, 0.3f);           // cutoff low
    vst.setParameter(46, 1.0f);           // MG 1 tempo sync
    vst.setParameter(47, 3.0f / 9.0f);    // "1/4"
    vst.setParameter(48, 1.0f);           // "01"
    vst.setParameter(64, 88.0f / 159.0f); // patch 1: MG 1 (+-)
    vst.setParameter(72, 17.0f / 35.0f);  // onto the cutoff
    vst.setParameter(80, 0.8f);           // intensity +6
    render(vst, 256);
    send(vst, 0x90, 36, 100);
    const std::vector<float> x = render(vst, int(2.0 * kRate));
    // The level in 10 ms windows; its strongest period between 0.2 and 1 s is the wobble's.
    std::vector<double> env;
    for (size_t at = 0; at + 441 <= x.size(); at += 441)
        env.push_back(rms(x, at, at + 441));
    double mean = 0.0;
    for (double e : env)
        mean += e / double(env.size());
    int best = 0;
    double bestScore = -1e9;
    for (int lag = 20; lag <= 100; ++lag) {
        double score = 0.0;
        for (size_t i = 0; i + size_t(lag) < env.size(); ++i)
            score += (env[i] - mean) * (env[i + size_t(lag)] - mean);
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    EXPECT_NEAR(best, 50, 1); // 50 windows of 10 ms
}

} // namespace
