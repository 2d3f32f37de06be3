// The Glenth instrument class: code "GLEN" and data version 1538 in its chunks, byte for
// byte round trips, refused chunks, the second generation's migration, and the PCM rows
// limited to the tone generator's multisounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GlenthAUv3/GlenthVst.h"
#include "GlenthTestFiles.h"
#include "foundation/Bundle.h"
#include "synth/SynthBankChunk.h"

namespace {

using velmar::sorvik::plugin::glenth::GlenthVst;
using velmar::sorvik::plugin::synth::ChunkCode;
using C = velmar::sorvik::plugin::synth::SynthBankChunk;

// Parameter index of the row that picks the multisound. Its 0..1 value spreads over the sources in
// the bundle: with five of them, 0.75 of 0..4 gives source 3 and 0.5 gives source 2.
constexpr int kVstPcmRow = 97;

// An instrument whose bundle holds 2 + `extraSources` multisounds.
struct Bundle {
    // The files are written before the body runs, so the main bundle is pointed at a filled
    // folder. Tests declare a Bundle ahead of their instruments, so its temporary folder outlives
    // them.
    explicit Bundle(int extraSources = 3) : files(extraSources, "Glenth") { fnd::Bundle::setMain(files.dir.path()); }
    glenth_test::Files files;
};

// Saves through the host entry point and copies the bytes, so that a chunk can be compared with
// later saves.
std::vector<uint8_t> chunkOf(GlenthVst& vst) {
    void* data = nullptr;
    const int32_t size = vst.getChunk(&data, false);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

// The uncompressed block of a chunk, with `edit` applied, as a chunk again.
std::vector<uint8_t> rewritten(GlenthVst& vst, void (*edit)(uint8_t* block)) {
    // The returned chunk is dropped: the save is needed only so that the block copied next holds
    // the current parameters.
    chunkOf(vst);
    std::vector<uint8_t> block(vst.AllData(), vst.AllData() + C::kBlockSize);
    edit(block.data());
    return block;
}

// Parameters lie as consecutive 4-byte floats, so index 105 is read 420 bytes past the start of
// the edit buffer's parameters.
float editValue(GlenthVst& vst, int index) {
    return C::ReadF32(vst.AllData() + C::kEditBuffer + C::kProgParams + 4 * size_t(index));
}

TEST(GlenthVstTest, ChunksCarryGlenAnd1538AndRoundTripByteForByte) {
    const Bundle bundle;
    auto a = std::make_unique<GlenthVst>();
    EXPECT_EQ(a->getAeffect()->uniqueID, int32_t(ChunkCode("GLEN")));
    EXPECT_EQ(a->TG().GetMultiSoundCount(), 5);
    a->setParameter(32, 0.3f);
    a->setParameter(60, 0.5f);
    a->setParameter(kVstPcmRow, 0.75f);
    a->setParameter(110, 0.6f);
    a->WriteProgram(1, 5);
    const std::vector<uint8_t> chunk = chunkOf(*a);
    ASSERT_GT(chunk.size(), C::kHeaderSize);
    EXPECT_EQ(C::ReadI32(chunk.data() + C::kHeaderCode), int32_t(ChunkCode("GLEN")));
    // The version is read from the instrument's uncompressed block, which the save above has
    // brought up to date, not from the chunk itself.
    EXPECT_EQ(C::ReadI32(a->AllData() + C::kDataVersionOffset), 1538);
    EXPECT_EQ(chunkOf(*a), chunk) << "saving twice gives the same chunk";

    auto b = std::make_unique<GlenthVst>();
    std::vector<uint8_t> copy = chunk;
    b->setChunk(copy.data(), int32_t(copy.size()), false);
    // Comparing b's own save covers the whole saved state; the next two checks show that the tone
    // generator and the display followed the load.
    EXPECT_EQ(chunkOf(*b), chunk);
    EXPECT_EQ(b->TG().CurrentSource(), 3);
    EXPECT_EQ(b->GetParameterDisplay(kVstPcmRow), "3");
}

TEST(GlenthVstTest, RefusedChunksLeaveTheStateAsItWas) {
    const Bundle bundle;
    auto source = std::make_unique<GlenthVst>();
    source->setParameter(24, 0.8f);
    const std::vector<uint8_t> good = chunkOf(*source);

    const struct {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
    } cases[] = {
        {"truncated", [](std::vector<uint8_t>& c) { c.resize(c.size() / 2); }},
        {"header only", [](std::vector<uint8_t>& c) { c.resize(C::kHeaderSize); }},
        {"another code", [](std::vector<uint8_t>& c) { C::WriteI32(c.data() + C::kHeaderCode, int32_t(ChunkCode("YORV"))); }},
        {"size field too large", [](std::vector<uint8_t>& c) { C::WriteI32(c.data() + C::kHeaderByteSize, 0x7FFFFFF0); }},
        {"corrupt payload", [](std::vector<uint8_t>& c) { for (size_t i = C::kHeaderSize; i < c.size(); i += 7) c[i] ^= 0x5A; }},
        {"short uncompressed block",
         [](std::vector<uint8_t>& c) {
             // With the flags at 0 the payload counts as uncompressed, and 4096 bytes are then too
             // few for a block.
             C::WriteI32(c.data() + C::kHeaderFlags, 0);
             c.resize(4096);
         }},
    };
    for (const auto& c : cases) {
        // Each case gets a new instrument, set up differently from the one that made `good`, so
        // that a load taking effect even in part would show.
        auto target = std::make_unique<GlenthVst>();
        target->setParameter(kVstPcmRow, 0.5f);
        target->setParameter(33, 0.42f);
        const std::vector<uint8_t> before = chunkOf(*target);
        std::vector<uint8_t> damaged = good;
        c.damage(damaged);
        EXPECT_FALSE(target->SetChunkAllData(damaged.data(), damaged.size())) << c.what;
        EXPECT_EQ(chunkOf(*target), before) << c.what;
        EXPECT_EQ(target->TG().CurrentSource(), 2) << c.what;
    }
}

TEST(GlenthVstTest, OlderBlocksMigrateAnd1538BlocksKeepTheirEffects) {
    const Bundle bundle;
    auto source = std::make_unique<GlenthVst>();
    source->setParameter(105, 0.9f); // "Pitch Bend" off centre
    source->setParameter(110, 0.7f); // an effect-slot value
    // Tells two migration steps apart: 1537 recentres the bend but keeps the effects, 1535 loses
    // both, and 1538 changes neither.
    const struct {
        int32_t version;
        bool bendCentred;
        bool effectsKept;
    } cases[] = {{1538, false, true}, {1537, true, true}, {1535, true, false}};
    for (const auto& c : cases) {
        // A lambda passed as a plain function pointer cannot capture, but it can use a static. The
        // assignment stands apart because a static's initializer would run only for the first
        // case.
        static int32_t version;
        version = c.version;
        std::vector<uint8_t> block =
            rewritten(*source, [](uint8_t* b) { C::WriteI32(b + C::kDataVersionOffset, version); });
        const auto fxAt = block.begin() + long(C::kEditBuffer + C::kProgFxSlot);
        const std::vector<uint8_t> fx(fxAt, fxAt + long(2 * C::kFxSlotSize));
        // With all-zero slots the 1535 case could not tell cleared effects from kept ones.
        ASSERT_TRUE(std::any_of(fx.begin(), fx.end(), [](uint8_t b) { return b != 0; }));
        auto target = std::make_unique<GlenthVst>();
        ASSERT_TRUE(target->SetChunkAllData(block.data(), block.size())) << c.version;
        EXPECT_EQ(editValue(*target, 105) == 0.5f, c.bendCentred) << c.version;
        const uint8_t* loaded = target->AllData() + C::kEditBuffer + C::kProgFxSlot;
        EXPECT_EQ(std::equal(fx.begin(), fx.end(), loaded), c.effectsKept) << c.version;
        // The next save writes the current version.
        chunkOf(*target);
        EXPECT_EQ(C::ReadI32(target->AllData() + C::kDataVersionOffset), 1538) << c.version;
    }
}

TEST(GlenthVstTest, PcmRowsAreLimitedToTheMultisoundsOnLoad) {
    const Bundle bundle(1); // three multisounds
    auto vst = std::make_unique<GlenthVst>();
    // The value goes straight into the block, so the limit has to come from the load and not from
    // setParameter. Source 90 lies past index 2, the last of three multisounds, and ends up there.
    std::vector<uint8_t> block = rewritten(*vst, [](uint8_t* b) {
        // "VCO 1 PCM" of the edit buffer at 0.9 of 0..100 (source 90 of a 101-step row).
        C::WriteF32(b + C::kEditBuffer + C::kProgParams + 4 * size_t(kVstPcmRow), 0.9f);
    });
    ASSERT_TRUE(vst->SetChunkAllData(block.data(), block.size()));
    EXPECT_EQ(vst->TG().CurrentSource(), 2);
    EXPECT_EQ(vst->GetParameterDisplay(kVstPcmRow), "2");
}

} // namespace
