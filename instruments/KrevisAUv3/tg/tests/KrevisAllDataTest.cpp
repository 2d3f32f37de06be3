/*
 * Checks how KrevisAllData saves, loads, migrates and resets its state. The usual path is to mark
 * an instance with edit(), take a chunk with chunkOf(), load it into another instance with
 * SetChunkAllData() and compare raw images. State sits at fixed byte offsets of one image, so the
 * tests read and write it directly through those offsets. Chunks in older layouts come from
 * LegacyImage() and Deflated(). A refused load must leave the image byte for byte as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "KrevisLegacyChunkWriter.h"
#include "tg/KrevisAllData.h"
#include "tg/KrevisParameters.h"

using namespace velmar::sorvik::plugin::krevis;
using krevis_test::Deflated;
using krevis_test::LegacyImage;
using C = KrevisAllData;

namespace {

// Returns a copy, so the chunk can be altered or loaded elsewhere without touching the instance it
// came from.
std::vector<uint8_t> chunkOf(KrevisAllData& data, bool isPreset = false) {
    const uint8_t* bytes = nullptr;
    const size_t size = data.GetChunk(&bytes, isPreset);
    return std::vector<uint8_t>(bytes, bytes + size);
}

// A state that differs from the defaults everywhere a load must restore.
void edit(KrevisAllData& data) {
    // Program 127 of bank 3 is the last record of its block, so a load that stops short there
    // loses this name.
    std::memcpy(data.Program(3, 127) + C::kProgName, "Last One", 8);
    C::WriteF32(data.Program(0, 7) + C::kProgTimbre2 + 4 * kFilterCutoff, 0.3f);
    C::WriteF32(data.Image() + C::kGlobalArea + C::kGlobalValues, 0.75f);
    C::WriteF32(data.EditBuffer() + C::kProgTimbre1 + 4 * kTranspose, 0.25f);
    // Written straight into the image, not through SetSelection(); a load has to pick the
    // selection up from these bytes.
    C::WriteI32(data.Image() + C::kCurrentBank, 2);
    C::WriteI32(data.Image() + C::kCurrentProgram, 9);
}

// Starts at -1 so that a selection callback that never came cannot pass for bank 0, program 0.
struct Listener : KrevisAllDataListener {
    int loads = 0, bank = -1, program = -1;
    void ProgramSelectedByLoad(int b, int p) override { bank = b, program = p; }
    void AllDataLoaded() override { ++loads; }
};

} // namespace

TEST(KrevisAllData, LayoutFigures) {
    static_assert(C::kProgramSize == 1956 && C::kImageSize == 2014700 && C::kBlockStride == 250432);
    static_assert(C::kGlobalArea == 2003488 && C::ProgramOffset(1, 2) == 64 + 250432 + 2 * 1956);
    // Blocks start 32 bytes into the image: 32 + 7 x 250432 = 1753056, and one more stride ends at
    // 2003488, where the global area begins. Moving any of these offsets changes the saved format.
    static_assert(C::BlockOffset(7) + C::kBlockStride == C::kGlobalArea);
    static_assert(C::kGlobalArea + C::kGlobalAreaSize == C::kEditBuffer);

    KrevisAllData data;
    const auto program = chunkOf(data, true);
    ASSERT_EQ(program.size(), 1956u);
    // The size word leaves out the first 8 bytes of the chunk: 1956 - 8 = 1948. The bank chunk and
    // the image follow the same rule.
    EXPECT_EQ(C::ReadI32(program.data() + 4), 1948);
    EXPECT_EQ(std::memcmp(program.data() + 16, " NRQ", 4), 0); // the product code, bytes reversed
    EXPECT_EQ(std::memcmp(program.data(), " pxf", 4), 0);

    const auto bank = chunkOf(data);
    EXPECT_EQ(C::ReadI32(bank.data() + 24), 1792);
    // Bit 0 of the word at offset 12 marks a body that is deflated behind the header.
    EXPECT_EQ(C::ReadI32(bank.data() + 12) & 1, 1);
    EXPECT_EQ(size_t(C::ReadI32(bank.data() + 4)), bank.size() - 8);
    // The default image is highly repetitive, so a chunk of a tenth of its size or more would mean
    // that it was not really compressed.
    EXPECT_LT(bank.size(), C::kImageSize / 10);
    EXPECT_EQ(C::ReadI32(data.Image() + C::kVersionCopy), 1792);
    EXPECT_EQ(C::ReadI32(data.Image() + 4), 2014692);
}

TEST(KrevisAllData, DefaultsOfProgramsAndGlobals) {
    KrevisAllData data;
    const uint8_t* p = data.Program(2, 40);
    // Parameters are kept as scaled floats: index 8 is stored as 8 / 255, about 0.0314.
    EXPECT_FLOAT_EQ(C::ReadF32(p + C::kProgTimbre1 + 4 * kPcmFileIndex), 8.0f / 255.0f);
    EXPECT_FLOAT_EQ(C::ReadF32(p + C::kProgTimbre2 + 4 * kKeyAssignMode), 1.0f);
    const float misc[] = {1.0f, 1.0f, 0.0f, 1.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(C::ReadF32(p + C::kProgMisc + 4 * size_t(i)), misc[i]);
    const uint8_t* g = data.Image() + C::kGlobalArea;
    EXPECT_FLOAT_EQ(data.GlobalValue(kMasterTune), 0.5f);
    EXPECT_STREQ(reinterpret_cast<const char*>(g + C::kCategoryNames), "LEAD");
    EXPECT_STREQ(reinterpret_cast<const char*>(g + C::kCategoryNames + 15 * 32), "USER CATEGORY 3");
    // Names take 32 bytes apiece and the sixteenth starts at 15 x 32 = 480, so this is the first
    // byte after them, which must be zero.
    EXPECT_EQ(g[C::kCategoryNames + 16 * 32], 0);
    const int8_t pureMajor[] = {0, -30, 4, 15, -14, -2, -32, 2, -28, -16, 17, -12};
    const int8_t pureMinor[] = {0, 33, 4, 16, -14, -2, 31, 2, 14, -16, 18, -12};
    // A tuning is 12 signed bytes, so offsets 24 and 36 hold the third and fourth.
    EXPECT_EQ(std::memcmp(g + C::kMicroTunes + 24, pureMajor, 12), 0);
    EXPECT_EQ(std::memcmp(g + C::kMicroTunes + 36, pureMinor, 12), 0);
    const uint8_t switches[] = {1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(g + C::kSwitches, switches, 16), 0);
}

TEST(KrevisAllData, BankChunkRoundTripsByteForByte) {
    KrevisAllData source;
    edit(source);
    const auto chunk = chunkOf(source);
    KrevisAllData restored;
    Listener listener;
    restored.SetListener(&listener);
    ASSERT_TRUE(restored.SetChunkAllData(chunk.data(), chunk.size()));
    // The two comparisons leave out the bytes from kCompareBackup up to kSelection; that stretch
    // is not held to the source.
    EXPECT_EQ(std::memcmp(restored.Image(), source.Image(), C::kCompareBackup), 0);
    EXPECT_EQ(std::memcmp(restored.Image() + C::kSelection, source.Image() + C::kSelection,
                          C::kImageSize - C::kSelection),
              0);
    // These are the values edit() put into the source image, so the listener hears the chunk's
    // selection and not the one the instance had before.
    EXPECT_EQ(listener.bank, 2);
    EXPECT_EQ(listener.program, 9);
    EXPECT_EQ(listener.loads, 1);
    // The selected program went to the compare buffer; the edit buffer kept its record.
    EXPECT_EQ(std::memcmp(restored.Image() + C::kCompareBuffer, restored.Program(2, 9), C::kProgramSize), 0);
    EXPECT_FLOAT_EQ(C::ReadF32(restored.EditBuffer() + C::kProgTimbre1 + 4 * kTranspose), 0.25f);

    // With the selection the instance already has, loading and saving again gives the
    // same chunk byte for byte.
    KrevisAllData same;
    edit(same);
    // edit() left 2 and 9 here, which would differ from the selection of a newly made instance.
    C::WriteI32(same.Image() + C::kCurrentBank, 0);
    C::WriteI32(same.Image() + C::kCurrentProgram, 0);
    const auto first = chunkOf(same);
    KrevisAllData reloaded;
    ASSERT_TRUE(reloaded.SetChunkAllData(first.data(), first.size()));
    EXPECT_EQ(chunkOf(reloaded), first);
}

TEST(KrevisAllData, PlainAndUncompressibleChunks) {
    KrevisAllData source;
    edit(source);
    chunkOf(source); // the image in its saved form
    // Taken after chunkOf(), because the header has to be in place for the bare image to load as a
    // chunk.
    std::vector<uint8_t> plain(source.Image(), source.Image() + C::kImageSize);
    KrevisAllData restored;
    ASSERT_TRUE(restored.SetChunkAllData(plain.data(), plain.size()));
    EXPECT_EQ(std::memcmp(restored.Image(), plain.data(), C::kCompareBackup), 0);

    // Without memory to deflate, the chunk is the plain image, never empty, and loads.
    KrevisAllData starved;
    edit(starved);
    starved.SetAllocationFails(true);
    const auto fallback = chunkOf(starved);
    // The exact size shows that the fallback path ran; a deflated chunk would be far smaller.
    ASSERT_EQ(fallback.size(), C::kImageSize);
    KrevisAllData again;
    ASSERT_TRUE(again.SetChunkAllData(fallback.data(), fallback.size()));
    EXPECT_EQ(std::memcmp(again.Program(3, 127) + C::kProgName, "Last One", 8), 0);
}

TEST(KrevisAllData, DamagedChunksAreRefusedWithTheStateIntact) {
    KrevisAllData source;
    edit(source);
    const auto good = chunkOf(source);
    std::vector<uint8_t> plain(source.Image(), source.Image() + C::kImageSize);

    std::vector<std::vector<uint8_t>> damaged;
    // The header is 32 bytes, so 31 is the longest input that cannot hold one.
    damaged.emplace_back(good.begin(), good.begin() + 31);                    // shorter than a header
    damaged.emplace_back(good.begin(), good.begin() + long(good.size() / 2)); // cut stream
    auto flipped = good;
    // Starts past the 32-byte header, so the header stays valid and the damage lies in the
    // deflated stream alone.
    for (size_t i = 40; i < flipped.size(); i += 97)
        flipped[i] ^= 0xA5;
    damaged.push_back(flipped);
    damaged.emplace_back(plain.begin(), plain.end() - 1000); // short plain image
    auto longer = plain;
    // A plain image must have exactly kImageSize bytes; one too many is refused just like 1000 too
    // few.
    longer.push_back(0);
    damaged.push_back(longer);
    // A whole stream of a shorter image: padding it would wipe the programs, so it is refused.
    std::vector<uint8_t> shortImage(plain.begin(), plain.end() - 5000);
    damaged.push_back(Deflated(shortImage));
    auto legacy = good;
    C::WriteI32(legacy.data() + 24, 0); // legacy version on a stream that is not a legacy image
    legacy.resize(200);
    damaged.push_back(legacy);
    auto plainLegacy = plain;
    // Any version below 1792 counts as legacy, and 1000 lies in that range.
    C::WriteI32(plainLegacy.data() + 24, 1000); // plain: a legacy chunk is always inflated
    C::WriteI32(plainLegacy.data() + 12, 0);
    damaged.push_back(plainLegacy);

    KrevisAllData target;
    edit(target);
    // Source and target got the same edits, so without this extra mark a load that wrongly went
    // through could leave the edit buffer looking unchanged.
    C::WriteF32(target.EditBuffer() + C::kProgTimbre1, 0.625f);
    const std::vector<uint8_t> before(target.Image(), target.Image() + C::kImageSize);
    // One target takes all the inputs in turn, so damage from an earlier refusal would also show
    // up in later rounds; the index printed on failure names the input.
    for (size_t i = 0; i < damaged.size(); ++i) {
        EXPECT_FALSE(target.SetChunkAllData(damaged[i].data(), damaged[i].size())) << i;
        EXPECT_EQ(std::memcmp(target.Image(), before.data(), C::kImageSize), 0) << i;
    }
    EXPECT_FALSE(target.SetChunkAllData(nullptr, 0));
}

TEST(KrevisAllData, LegacyLayoutsMigrate) {
    struct Case {
        const C::Layout* layout;
        int32_t version;
        // Version 0 uses the older layout; 1 and 1791 are the two ends of the range that uses the
        // newer one. Misc values survive from the newer layout, while version 0 gets the default
        // 1.0.
        bool keepsMisc;
    } cases[] = {{&C::k0603, 0, false}, {&C::k0605, 1, true}, {&C::k0605, 1791, true}};
    for (const auto& c : cases) {
        auto chunk = Deflated(LegacyImage(*c.layout, c.version));
        if (c.version == 0)
            C::WriteI32(chunk.data() + 12, 0); // version 0 inflates whatever its flag says
        KrevisAllData data;
        std::memcpy(data.EditBuffer() + C::kProgName, "Current", 7);
        std::memcpy(data.Program(1, 1) + C::kProgName, "Stored", 6);
        // The selection is held by the instance and also in the image, so both are set and both
        // are checked below. Bank 2, program 5 differs from the 1 and 7 that LegacyImage() plants
        // before its tail, so copying too many bytes would show.
        data.SetSelection(2, 5);
        C::WriteI32(data.Image() + C::kCurrentBank, 2);
        C::WriteI32(data.Image() + C::kCurrentProgram, 5);
        ASSERT_TRUE(data.SetChunkAllData(chunk.data(), chunk.size())) << c.version;
        // Only the last 64 bytes of the selection state come across: the bank and program
        // selected stay as they were.
        EXPECT_EQ(data.CurrentBank(), 2);
        EXPECT_EQ(data.CurrentProgram(), 5);
        EXPECT_EQ(C::ReadI32(data.Image() + C::kCurrentBank), 2);
        EXPECT_EQ(C::ReadI32(data.Image() + C::kCurrentProgram), 5);
        const uint8_t* edit = data.EditBuffer();
        // LegacyImage() stores i / 164 in value i, so value 100 must arrive as about 0.61. A shift
        // by one slot would give a different number.
        EXPECT_FLOAT_EQ(C::ReadF32(edit + C::kProgTimbre1 + 4 * 100), 100.0f / 164.0f);
        EXPECT_FLOAT_EQ(C::ReadF32(edit + C::kProgFxSlots + C::kFxSlotValues), 0.375f);
        EXPECT_FLOAT_EQ(C::ReadF32(edit + C::kProgMisc), c.keepsMisc ? 0.125f : 1.0f);
        // The writer gives global value i the number (i % 4 + 1) x 0.25, which is 0.5 for i = 1.
        EXPECT_FLOAT_EQ(data.GlobalValue(1), 0.5f);
        EXPECT_EQ(std::memcmp(data.Image() + C::kGlobalArea + C::kCategoryNames, "OLD CATEGORY", 12), 0);
        EXPECT_EQ(data.Image()[C::kImageSize - 1], 0x5A);
        EXPECT_EQ(data.Image()[C::kKeptState], 0); // the two kept state bytes stay
        // Names and stored banks are not taken from a legacy image.
        EXPECT_EQ(std::memcmp(edit + C::kProgName, "Current", 7), 0);
        // The bank area of the legacy image is zero, so copying it would wipe this name.
        EXPECT_EQ(std::memcmp(data.Program(1, 1) + C::kProgName, "Stored", 6), 0);
        // A migrated state saves in the present layout.
        const uint8_t* bytes = nullptr;
        data.GetChunk(&bytes, false);
        EXPECT_EQ(C::ReadI32(bytes + 24), 1792);
    }
}

TEST(KrevisAllData, ProgramChunkLeavesTheBankAlone) {
    KrevisAllData data;
    edit(data);
    const auto program = chunkOf(data, true);
    // A program chunk is taken from the edit buffer. The 656 bytes are 164 floats of 4 bytes,
    // starting at the first timbre.
    EXPECT_EQ(std::memcmp(program.data() + C::kProgTimbre1, data.EditBuffer() + C::kProgTimbre1, 656), 0);
    // Scratch bytes are saved as zero, so leftover working values do not make chunks of equal
    // programs differ.
    for (size_t i = C::kProgScratch; i < C::kProgScratch + C::kProgScratchSize; ++i)
        ASSERT_EQ(program[i], 0);
}

// Instances start from one default image and keep their writes to themselves; a load
// gives exactly the loaded blocks, also over pages the instance had written, and a reset
// gives the defaults back.
TEST(KrevisAllData, InstancesShareTheDefaultImageButNotTheirWrites) {
    KrevisAllData a, b;
    EXPECT_TRUE(a.SharesDefaultImage());
    // Taken from b before a is edited, so it serves as the reference for both instances and for
    // the reset.
    const std::vector<uint8_t> defaults(b.Image(), b.Image() + C::kImageSize);
    edit(a);
    EXPECT_EQ(std::memcmp(b.Image(), defaults.data(), C::kImageSize), 0);

    std::vector<uint8_t> loaded = defaults;
    std::memcpy(loaded.data() + C::ProgramOffset(2, 9) + C::kProgName, "Loaded", 6);
    std::memcpy(loaded.data() + C::ProgramOffset(0, 0) + C::kProgName, "First", 5);
    // No size is passed, so the buffer must hold a whole image.
    a.SetAllData(loaded.data());
    // Covers everything before the global area. The programs that edit() changed in a, such as
    // "Last One", must be gone, not just the two renamed ones present.
    EXPECT_EQ(std::memcmp(a.Image(), loaded.data(), C::kGlobalArea), 0);
    EXPECT_EQ(std::memcmp(b.Image(), defaults.data(), C::kImageSize), 0);

    a.InitializeAllParams();
    EXPECT_EQ(std::memcmp(a.Image(), defaults.data(), C::kImageSize), 0);
    // An instance made after all these writes shows that the shared default image itself was never
    // modified.
    KrevisAllData fresh;
    EXPECT_EQ(std::memcmp(fresh.Image(), defaults.data(), C::kImageSize), 0);
}
