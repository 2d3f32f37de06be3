// The Pendro instrument class: its identity, its "PEND" chunk, its stereo unison.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LurvikAUv3/tests/FamilyTGTestSupport.h"
#include "PendroAUv3/PendroVst.h"

namespace {

using namespace familytest;
using velmar::sorvik::plugin::pendro::PendroVst;
using velmar::sorvik::plugin::synth::ChunkCode;
using C = velmar::sorvik::plugin::synth::SynthBankChunk;
using Bytes = std::vector<uint8_t>;

// Returns a copy of the bytes, so an earlier chunk can still be compared after getChunk runs again
// on the same instrument.
Bytes chunkOf(HespaVst& vst) {
    void* data = nullptr;
    const int32_t size = vst.getChunk(&data, false);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return Bytes(bytes, bytes + size);
}

TEST(PendroVst, IdentityChunkRoundTripAndDamagedChunks) {
    PendroVst vst(nullptr);
    EXPECT_EQ(vst.getAeffect()->uniqueID, int32_t(ChunkCode("PEND")));
    EXPECT_EQ(vst.getAeffect()->numParams, 147);
    char text[64] = {};
    EXPECT_TRUE(vst.getEffectName(text));
    EXPECT_STREQ(text, "Brasko");
    EXPECT_TRUE(vst.getVendorString(text));
    EXPECT_STREQ(text, "VELMAR");
    EXPECT_EQ(vst.getVendorVersion(), 1);
    vst.setParameter(60, 1.0f);
    EXPECT_EQ(vst.GetProgParameterDisplay(0, 60), "FULL");

    vst.setProgram(9);
    vst.setParameter(91, 0.8f); // "Unison Spread"
    vst.SetProgramName("Wide Stack");
    vst.WriteProgram(0, 9);
    // Set after the program was written, so the later check on the second instrument shows that
    // the chunk carries an edit made since. With 15 steps above one voice, 3/15 selects four.
    vst.setParameter(89, 3.0f / 15.0f);
    const Bytes first = chunkOf(vst);
    // The four bytes at offset 16 are the plug-in ID in the header of a VST bank; the foreign
    // chunk below changes just these.
    EXPECT_EQ(uint32_t(C::ReadI32(&first[16])), ChunkCode("PEND"));
    EXPECT_EQ(chunkOf(vst), first);

    PendroVst other(nullptr);
    ASSERT_EQ(other.setChunk(const_cast<uint8_t*>(first.data()), int32_t(first.size()), false), 0);
    EXPECT_EQ(other.GetCurrentProgram(), 9);
    EXPECT_FLOAT_EQ(other.getParameter(89), 3.0f / 15.0f);
    EXPECT_EQ(C::ReadI32(other.AllData() + C::kDataVersionOffset), 1538);
    EXPECT_EQ(chunkOf(other), first);

    // Snapshot of the block, compared at the end: a chunk with another instrument's ID or one cut
    // to half its length must be refused without altering any stored byte.
    const Bytes before(other.AllData(), other.AllData() + C::kBlockSize);
    Bytes foreign = first;
    C::WriteI32(&foreign[16], int32_t(ChunkCode("LURV")));
    EXPECT_FALSE(other.SetChunkAllData(foreign.data(), foreign.size()));
    EXPECT_FALSE(other.SetChunkAllData(first.data(), first.size() / 2));
    EXPECT_EQ(std::memcmp(other.AllData(), before.data(), C::kBlockSize), 0);
}

// Through the whole instrument: two unison voices at full spread, one on each side.
TEST(PendroVst, UnisonSpreadWidensTheNote) {
    // Plays one note and returns the level of the left channel and of left minus right. Sound that
    // is equal on both sides cancels in that difference, so it measures width alone.
    auto play = [](float spread) {
        PendroVst vst(nullptr);
        vst.setParameter(89, 1.0f / 15.0f); // two unison voices
        // Two identical voices placed left and right would cancel in the difference too; the
        // detune keeps them distinct.
        vst.setParameter(90, 0.5f);         // the two voices detuned apart
        vst.setParameter(91, spread);
        render(vst, 256);
        send(vst, 0x90, 60, 100);
        std::vector<float> right;
        const std::vector<float> left = render(vst, int(0.4 * kRate), 512, &right);
        std::vector<float> side(left.size());
        for (size_t i = 0; i < left.size(); ++i)
            side[i] = left[i] - right[i];
        return std::pair{rms(left, 4410), rms(side, 4410)};
    };
    const auto [narrowLevel, narrowSide] = play(0.0f);
    const auto [wideLevel, wideSide] = play(1.0f);
    EXPECT_GT(narrowLevel, 0.005);
    EXPECT_LT(narrowSide, 1e-6);
    // Two unrelated voices of equal level give a difference of about 1.4 times either one, so half
    // leaves room for their beating.
    EXPECT_GT(wideSide, 0.5 * wideLevel);
}

} // namespace
