// The Lurvik instrument class: its identity, its "LURV" chunk and its sound through the
// whole instrument (limiter, effect slots, output stage).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FamilyTGTestSupport.h"
#include "LurvikAUv3/LurvikVst.h"

namespace {

using namespace familytest;
using velmar::sorvik::plugin::lurvik::LurvikVst;
using velmar::sorvik::plugin::synth::ChunkCode;
using C = velmar::sorvik::plugin::synth::SynthBankChunk;
using Bytes = std::vector<uint8_t>;

// Asks for the whole bank (false, not a single program) and copies it out, so a result can still
// be compared after later calls on the same instrument.
Bytes chunkOf(HespaVst& vst) {
    void* data = nullptr;
    const int32_t size = vst.getChunk(&data, false);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return Bytes(bytes, bytes + size);
}

TEST(LurvikVst, IdentityAndParameterLayout) {
    LurvikVst vst(nullptr);
    EXPECT_EQ(vst.getAeffect()->uniqueID, int32_t(ChunkCode("LURV")));
    EXPECT_EQ(vst.getAeffect()->numParams, 147);
    EXPECT_EQ(vst.getAeffect()->numPrograms, 128);
    char text[64] = {};
    EXPECT_TRUE(vst.getEffectName(text));
    EXPECT_STREQ(text, "Brasko");
    EXPECT_TRUE(vst.getProductString(text));
    EXPECT_STREQ(text, "Brasko");
    EXPECT_TRUE(vst.getVendorString(text));
    EXPECT_STREQ(text, "VELMAR");
    EXPECT_EQ(vst.getVendorVersion(), 1);
    // "Arp Range" has three values; the PCM rows hold 0.
    for (const auto& [value, shown] :
         {std::pair{0.0f, "1 OCTAVE"}, std::pair{0.5f, "2 OCTAVE"}, std::pair{1.0f, "FULL"}}) {
        vst.setParameter(60, value);
        EXPECT_EQ(vst.GetProgParameterDisplay(0, 60), shown);
    }
    // A direct write of 50 to PCM row 98 must leave no trace, neither in the display nor in the
    // normalised value.
    vst.SetProgParameter(0, 98, 50, false);
    EXPECT_EQ(vst.GetProgParameterDisplay(0, 98), "0");
    EXPECT_EQ(vst.getParameter(98), 0.0f);
}

TEST(LurvikVst, ChunkRoundTripsByteForByteAndADamagedOneChangesNothing) {
    LurvikVst vst(nullptr);
    vst.setProgram(5);
    vst.setParameter(39, 0.7f); // "VCO Mod X-Mod Intensity"
    vst.SetProgramName("Cross Bite");
    vst.WriteProgram(0, 5);
    // Set after WriteProgram, so the chunk has to carry edits that were not part of that write.
    vst.setParameter(24, 0.3f);
    vst.setParameter(126, 14.0f / 22.0f);
    const Bytes first = chunkOf(vst);
    ASSERT_GT(first.size(), 32u);
    EXPECT_EQ(uint32_t(C::ReadI32(&first[16])), ChunkCode("LURV"));
    // Saving twice gives equal bytes, so a save may not alter the state it saves.
    EXPECT_EQ(chunkOf(vst), first);

    LurvikVst other(nullptr);
    ASSERT_EQ(other.setChunk(const_cast<uint8_t*>(first.data()), int32_t(first.size()), false), 0);
    EXPECT_EQ(other.GetCurrentProgram(), 5);
    EXPECT_FLOAT_EQ(other.getParameter(24), 0.3f);
    EXPECT_FLOAT_EQ(other.getParameter(126), 14.0f / 22.0f);
    EXPECT_EQ(C::ReadI32(other.AllData() + C::kDataVersionOffset), 1538);
    EXPECT_EQ(chunkOf(other), first);

    // Damaged chunks: another instrument's code, a truncated block, a broken deflate stream.
    other.setParameter(30, 0.3f);
    // Taken after the edit of row 30, so the closing memcmp also shows that a refused load leaves
    // later edits alone.
    const Bytes before(other.AllData(), other.AllData() + C::kBlockSize);
    Bytes foreign = first;
    C::WriteI32(&foreign[16], int32_t(ChunkCode("HESP")));
    Bytes broken = first;
    // Starts at byte 40, which keeps the code at offset 16 intact: this chunk must fail on its
    // contents, not on its identity. XOR with a non-zero value changes each byte it touches.
    for (size_t i = 40; i < broken.size(); i += 7)
        broken[i] ^= 0x5A;
    EXPECT_FALSE(other.SetChunkAllData(foreign.data(), foreign.size()));
    EXPECT_FALSE(other.SetChunkAllData(first.data(), 31));
    EXPECT_FALSE(other.SetChunkAllData(broken.data(), broken.size()));
    EXPECT_EQ(std::memcmp(other.AllData(), before.data(), C::kBlockSize), 0);
}

TEST(LurvikVst, OlderBlockIsMigratedOnLoad) {
    LurvikVst vst(nullptr);
    vst.Chunk().SetChunkBufferLimit(0); // uncompressed, easy to edit
    Bytes block = chunkOf(vst);
    // Only at exactly this size do the block offsets used below index the chunk directly.
    ASSERT_EQ(block.size(), C::kBlockSize);
    C::WriteI32(&block[C::kDataVersionOffset], 1536);
    // Parameters are 4-byte floats, so row 101 lies 404 bytes into the program's parameters.
    C::WriteF32(&block[C::kEditBuffer + C::kProgParams + 4 * 101], 0.5f);
    C::WriteF32(&block[C::kEditBuffer + C::kProgParams + 4 * 105], 0.0f);
    LurvikVst other(nullptr);
    ASSERT_TRUE(other.SetChunkAllData(block.data(), block.size()));
    // The filter type is stored as step / 5, so the migrated 0.4 is step 2.
    EXPECT_FLOAT_EQ(other.getParameter(101), 0.4f); // HPF
    EXPECT_FLOAT_EQ(other.getParameter(105), 0.5f); // bend centred
}

// The bender moves the pitch by "Bend Range", the damper holds the note.
TEST(LurvikVst, PitchBendAndDamperReachTheToneGenerator) {
    LurvikVst vst(nullptr);
    // Silences VCOs 2-4, so the pitch measured is that of VCO 1 alone.
    for (int row : {7, 11, 15})
        vst.setParameter(row, 0.0f);
    vst.setParameter(17, 0.0f);
    render(vst, 256);
    // Both data bytes at 127 give 16383, the top of the bend range, sent before the note so it
    // starts bent.
    send(vst, 0xE0, 0x7F, 0x7F);
    send(vst, 0x90, 69, 100);
    const double up = 440.0 * std::exp2(2.0 / 12.0);
    // The estimate wraps beyond about 2.7 Hz (44,100 / 16,384) either side of its centre, hence
    // the bent pitch, about 493.9 Hz, as the centre. It reads two windows of 8,192 samples from
    // 0.2 s, up to sample 25,204, so the 26,460 frames rendered here must not be shortened much.
    EXPECT_NEAR(measuredFrequency(render(vst, int(0.6 * kRate)), up), up, 0.5);
    // The damper goes down before the note-off; the voice must then outlast 0.3 s and end only
    // once the pedal is up.
    send(vst, 0xB0, 64, 127);
    send(vst, 0x80, 69, 0);
    render(vst, int(0.3 * kRate));
    EXPECT_EQ(vst.TG().PlayingVoices().count(), 1);
    send(vst, 0xB0, 64, 0);
    render(vst, int(0.5 * kRate));
    EXPECT_EQ(vst.TG().PlayingVoices().count(), 0);
}

// Note 69 through the whole instrument at 440 Hz with every filter type, in pieces above
// 2,048 frames and in 1-3 frame calls.
class LurvikVstFilterTypeTest : public testing::TestWithParam<int> {};

TEST_P(LurvikVstFilterTypeTest, Note69PlaysAt440Hz) {
    for (int block : {3000, 3}) {
        LurvikVst vst(nullptr);
        vst.setParameter(101, float(GetParam()) / 5.0f);
        for (int row : {7, 11, 15})
            vst.setParameter(row, 0.0f);
        // Cutoffs 3 and 5.5 on the 0..10 scale, the same settings the tone generator test uses for
        // HPF and BPF.
        if (GetParam() == 2)
            vst.setParameter(24, 0.3f);
        else if (GetParam() == 3)
            vst.setParameter(24, 0.55f);
        render(vst, 256);
        send(vst, 0x90, 69, 100);
        const std::vector<float> x = render(vst, int(0.6 * kRate), block);
        float peak = 0.0f;
        for (float v : x) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        // Type 5, VQ40, is given a lower floor than the others.
        EXPECT_GT(rms(x), GetParam() == 5 ? 0.001 : 0.005) << block;
        EXPECT_LE(peak, 1.0f);
        EXPECT_NEAR(measuredFrequency(x, 440.0), 440.0, 0.5) << block;
    }
}

INSTANTIATE_TEST_SUITE_P(Types, LurvikVstFilterTypeTest, testing::Values(0, 1, 2, 3, 4, 5));

} // namespace
