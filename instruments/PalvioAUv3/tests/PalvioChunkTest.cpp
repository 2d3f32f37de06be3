/*
 * Checks that a plugin instance can save its whole state as one block of bytes and that another
 * instance can load it back. A save yields a header followed by a deflated payload, or the plain
 * block if no compression buffer is to be had; loading accepts both forms. The tests edit raw
 * blocks at known offsets to imitate older data, damage and values out of range, then load them
 * into the second instance. They look at its live parameters as well as its in-memory block,
 * because the two have to agree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <zlib.h>

#include "PalvioAUv3/PalvioVst.h"
#include "plugin/CParameter.h"

namespace {

using velmar::sorvik::plugin::palvio::PalvioChunk;
using velmar::sorvik::plugin::palvio::PalvioVst;
using C = PalvioChunk;
using Bytes = std::vector<uint8_t>;

// getChunk hands back a pointer instead of filling a buffer of the caller's, so the bytes are
// copied out to be compared after later saves.
Bytes chunkOf(PalvioVst& vst) {
    void* data = nullptr;
    const int32_t size = vst.getChunk(&data, false);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return Bytes(bytes, bytes + size);
}

// The uncompressed block a deflated chunk holds.
Bytes inflateChunk(const Bytes& chunk) {
    // The header is copied as it stands, so the result still carries the size and compressed flag
    // of the deflated chunk; compare the payload alone with a plain block. EXPECT is used because
    // a fatal assertion cannot return from a function with a result.
    Bytes block(C::kBlockSize);
    std::memcpy(block.data(), chunk.data(), C::kHeaderSize);
    uLongf length = C::kPayloadSize;
    EXPECT_EQ(uncompress(block.data() + C::kHeaderSize, &length, chunk.data() + C::kHeaderSize,
                         uLong(chunk.size() - C::kHeaderSize)),
              Z_OK);
    EXPECT_EQ(length, C::kPayloadSize);
    return block;
}

// program is a byte offset into the block: a stored program, the edit buffer, the reference copy,
// or 0 for a chunk holding a single program.
float param(const uint8_t* block, size_t program, int index) {
    return C::ReadF32(block + program + C::kProgParams + 4 * size_t(index));
}

void setParam(uint8_t* block, size_t program, int index, float value) {
    C::WriteF32(block + program + C::kProgParams + 4 * size_t(index), value);
}

std::string text(const uint8_t* at) {
    return std::string(reinterpret_cast<const char*>(at));
}

// Each test starts with two fresh instances: a is the one that is edited and saved, b mostly the
// one that loads. Tests that skip editA see a with its default contents.
class PalvioChunkTest : public ::testing::Test {
protected:
    void SetUp() override {
        a = std::make_unique<PalvioVst>(nullptr);
        b = std::make_unique<PalvioVst>(nullptr);
    }

    // A edited away from its defaults: selection, edit buffer, a stored program, effects.
    void editA() {
        a->setProgram(6);
        a->setParameter(24, 0.25f);
        a->SetProgramName("Round Trip");
        // Everything set so far goes into the stored program, so parameter 24 and the name are in
        // both the bank and the edit buffer. Parameter 25 is changed afterwards and lives in the
        // edit buffer alone, which is what makes the state count as edited after loading.
        a->WriteProgram(0, 6);
        a->setParameter(25, 0.5f); // unsaved edit
        a->setParameter(109, 14.0f / 29.0f);
        a->setParameter(110, 1.0f);
        a->SetGlobalParameter(4, 1, 3);
    }

    std::unique_ptr<PalvioVst> a;
    std::unique_ptr<PalvioVst> b;
};

TEST_F(PalvioChunkTest, WrittenChunkHasItsHeaderAndEveryFieldAtItsOffset) {
    a->setParameter(24, 0.25f);
    const Bytes chunk = chunkOf(*a);
    // Fatal, because the header reads below would otherwise run past the end of a short chunk.
    ASSERT_GT(chunk.size(), C::kHeaderSize);
    EXPECT_LT(chunk.size(), C::kBlockSize);
    EXPECT_EQ(uint32_t(C::ReadI32(&chunk[0])), 0x66786220u);
    // The size field leaves out the first 8 bytes, its own and the magic before it. The field at
    // offset 12 is 1 for a deflated payload and 0 for a plain one.
    EXPECT_EQ(size_t(C::ReadI32(&chunk[4])), chunk.size() - 8);
    EXPECT_EQ(C::ReadI32(&chunk[8]), 1);
    EXPECT_EQ(C::ReadI32(&chunk[12]), 1);
    EXPECT_EQ(std::memcmp(&chunk[16], "VLAP", 4), 0); // "PALV", most significant byte first
    EXPECT_EQ(C::ReadI32(&chunk[20]), 1);

    // The block itself keeps the uncompressed header.
    EXPECT_EQ(C::ReadI32(a->AllData() + 4), int32_t(C::kBlockSize - 8));
    EXPECT_EQ(C::ReadI32(a->AllData() + 12), 0);

    const Bytes block = inflateChunk(chunk);
    const uint8_t* d = block.data();
    const size_t bank2 = C::ProgramOffset(2, 0);
    const size_t edit = C::kEditBuffer;
    struct IntField {
        size_t offset;
        int32_t expected;
    };
    const IntField ints[] = {
        {bank2 + 200, 13},                      {bank2 + 1380 + 4, 31},
        {C::kCurrentBank, 0},                   {C::kCurrentProgram, 0},
        {C::kEditedFlag, 1},                    {C::kEditedBank, 0},
        {C::kEditedProgram, 0},                 {C::kDataVersionOffset, 1539},
        {C::ProgramOffset(7, 127), 0},          {C::BankOffset(3), 0},
    };
    for (const IntField& f : ints)
        EXPECT_EQ(C::ReadI32(d + f.offset), f.expected) << f.offset;
    struct ByteField {
        size_t offset;
        int expected;
    };
    // The controller map is indexed by controller number and holds parameter numbers: 7 leads to
    // 94, read below as the output volume. Signed tunings are compared as unsigned bytes, so -30
    // is expected as 226; without the cast the comparison would fail.
    const ByteField bytes[] = {
        {C::kCCMap + 74, 24},         {C::kCCMap + 7, 94},           {C::kCCMap + 1, 0xFF},
        {C::kMicroTunes + 24 + 1, uint8_t(-30)}, {C::kMicroTunes + 36 + 1, 33},
        {C::kHostSettings, 1},        {C::kHostSettings + 2, 1},     {C::kHostSettings + 3, 0},
        {C::kEditorSettings + 1, 1},  {C::kEditorSettings + 2, 0},
        {bank2 + 224 + 60, 127},      {bank2 + 224 + 61, 0},         {edit + 224 + 67, 127},
    };
    for (const ByteField& f : bytes)
        EXPECT_EQ(d[f.offset], f.expected) << f.offset;
    EXPECT_EQ(text(d + bank2 + 32), "Init Program");
    EXPECT_EQ(text(d + C::kCategoryNames), "LEAD");
    EXPECT_EQ(text(d + C::kCategoryNames + 15 * 32), "USER CATEGORY 3");
    EXPECT_FLOAT_EQ(C::ReadF32(d + C::kGlobalParams), 0.5f); // "Master Tune" 440 Hz
    EXPECT_FLOAT_EQ(param(d, edit, 24), 0.25f);
    // The edit of parameter 24 reached the edit buffer but not the reference copy, which still
    // holds 1.
    EXPECT_FLOAT_EQ(param(d, C::kReference, 24), 1.0f);
    EXPECT_FLOAT_EQ(param(d, bank2, 94), 0.8f); // "Output Volume" 8 of 10

    void* program = nullptr;
    // The single-program form is not deflated: it has a fixed 1440 bytes, with 1440 - 8 = 1432 in
    // its size field, and its parameters sit where they do in a stored program. It carries the
    // edited 0.25.
    ASSERT_EQ(a->getChunk(&program, true), 1440);
    const auto* p = static_cast<const uint8_t*>(program);
    EXPECT_EQ(uint32_t(C::ReadI32(p)), 0x66787020u);
    EXPECT_EQ(C::ReadI32(p + 4), 1432);
    EXPECT_FLOAT_EQ(param(p, 0, 24), 0.25f);
}

TEST_F(PalvioChunkTest, DeflatedChunkRoundTripsByteForByte) {
    editA();
    const Bytes chunk = chunkOf(*a);
    ASSERT_TRUE(b->SetChunkAllData(chunk.data(), chunk.size()));
    EXPECT_EQ(b->GetCurrentProgram(), 6);
    EXPECT_FLOAT_EQ(b->getParameter(24), 0.25f);
    EXPECT_NEAR(b->getParameter(25), 0.5f, 1e-3f);
    EXPECT_TRUE(b->IsEdited());
    EXPECT_EQ(b->Effect(1).getStoredParameter(0), 14);
    EXPECT_EQ(b->GetGlobalParameter(4, 1), 3);
    char name[128] = {};
    b->GetProgramNameIndexed(0, 6, name, false);
    EXPECT_STREQ(name, "Round Trip");
    // Saving again from b must give identical bytes, which also covers fields that the checks
    // above do not name. This relies on equal input deflating to an equal stream.
    EXPECT_EQ(chunkOf(*b), chunk);
}

TEST_F(PalvioChunkTest, UncompressedBlockIsAcceptedAndUnusedBanksTravel) {
    editA();
    // Called for its effect on the in-memory block, which is read on the next line; the returned
    // copy is not needed.
    chunkOf(*a);
    Bytes block(a->AllData(), a->AllData() + C::kBlockSize);
    // Bank 5 lies beyond the banks that can be selected (a loaded bank 9 becomes 3), yet its
    // contents must survive loading and saving. The limit of 18 bytes includes the closing zero.
    std::snprintf(reinterpret_cast<char*>(&block[C::ProgramOffset(5, 3) + 32]), 18, "Bank Five");
    ASSERT_TRUE(b->SetChunkAllData(block.data(), block.size()));
    const Bytes written = inflateChunk(chunkOf(*b));
    EXPECT_EQ(text(&written[C::ProgramOffset(5, 3) + 32]), "Bank Five");
    // Only the payload is compared, as the headers differ in size and compressed flag.
    EXPECT_EQ(std::memcmp(written.data() + C::kHeaderSize, block.data() + C::kHeaderSize, C::kPayloadSize), 0);
}

TEST_F(PalvioChunkTest, OldBlocksAreMigratedFromTheirVersion) {
    chunkOf(*a);
    const size_t p = C::ProgramOffset(1, 7);
    const float oldVcfType = 0.0f;
    struct Case {
        int32_t version;
        float modType;     // "VCO Mod Type" after loading
        float vcfType;     // "VCF Type"
        float pitchBend;   // "Pitch Bend"
        float volume;      // "Output Volume"
        bool fxCleared;
    };
    // Versions 1281 and 1280 both get the new type positions, a pitch bend of 0.5 and cleared
    // effects; 1280 also has its volume scaled, 0.8 x 0.70710677 = 0.566. A block already at 1539
    // must come through untouched, since applying a step twice would spoil current data. That is
    // why its expected values are simply the raw ones written below.
    const Case cases[] = {
        {1281, CParameter::RegulateFromInt(2, 4, 0), CParameter::RegulateFromInt(1, 6, 0), 0.5f, 0.8f, true},
        {1280, CParameter::RegulateFromInt(2, 4, 0), CParameter::RegulateFromInt(1, 6, 0), 0.5f, 0.8f * 0.70710677f,
         true},
        {1539, 1.0f, oldVcfType, 0.2f, 0.8f, false},
    };
    for (const Case& c : cases) {
        Bytes block(a->AllData(), a->AllData() + C::kBlockSize);
        C::WriteI32(&block[C::kDataVersionOffset], c.version);
        setParam(block.data(), p, 37, 1.0f); // the third of three old types
        setParam(block.data(), p, 101, oldVcfType);
        setParam(block.data(), p, 105, 0.2f);
        setParam(block.data(), p, 1, 1.0f); // waveform steps apply only up to 1279
        // A nonzero fill over both slots makes clearing visible. The checks read a byte near the
        // start of the first slot and the last byte of the second, so a clear that stops after one
        // slot fails.
        std::memset(&block[p + C::kProgFxSlot], 0x11, 2 * C::kFxSlotSize);
        ASSERT_TRUE(b->SetChunkAllData(block.data(), block.size())) << c.version;
        const uint8_t* d = b->AllData();
        EXPECT_FLOAT_EQ(param(d, p, 37), c.modType) << c.version;
        EXPECT_FLOAT_EQ(param(d, p, 101), c.vcfType) << c.version;
        EXPECT_FLOAT_EQ(param(d, p, 105), c.pitchBend) << c.version;
        EXPECT_FLOAT_EQ(param(d, p, 94), c.volume) << c.version;
        EXPECT_FLOAT_EQ(param(d, p, 1), 1.0f) << c.version;
        EXPECT_EQ(d[p + C::kProgFxSlot + 5] == 0, c.fxCleared) << c.version;
        EXPECT_EQ(d[p + C::kProgFxSlot + 2 * C::kFxSlotSize - 1] == 0, c.fxCleared) << c.version;
    }
}

TEST_F(PalvioChunkTest, DamagedOrForeignChunksAreRefusedAndChangeNothing) {
    editA();
    const Bytes good = chunkOf(*a);
    // Gives b a value that differs from a's, so a load that got partly through would show. The
    // save after it brings the in-memory block up to date before the snapshot is taken.
    b->setParameter(24, 0.75f);
    chunkOf(*b);
    const Bytes before(b->AllData(), b->AllData() + C::kBlockSize);

    const Bytes raw(a->AllData(), a->AllData() + C::kBlockSize);
    // A deflated stream of a payload one byte short, under a correct header.
    Bytes shortStream(C::kHeaderSize + C::kCompBufSize);
    // On entry length is the room available; compress replaces it with the size of the stream.
    uLongf length = uLongf(C::kCompBufSize);
    compress(shortStream.data() + C::kHeaderSize, &length, raw.data() + C::kHeaderSize, C::kPayloadSize - 1);
    std::memcpy(shortStream.data(), good.data(), C::kHeaderSize);
    // The size field counts the header without its first 8 bytes plus the stream. The rest of the
    // header comes from a good chunk, so the refusal has to come from the length of the inflated
    // payload.
    C::WriteI32(&shortStream[4], int32_t(length + 24));
    shortStream.resize(C::kHeaderSize + length);

    struct Case {
        const char* what;
        Bytes chunk;
    };
    std::vector<Case> cases;
    cases.push_back({"cut stream", Bytes(good.begin(), good.end() - 100)});
    // The first cut chunk already disagrees with its size field. Here the field is corrected, so
    // the chunk gets past that check and the damage must be noticed while inflating.
    Bytes cutWithSize(good.begin(), good.end() - 100);
    C::WriteI32(&cutWithSize[4], int32_t(cutWithSize.size() - 8));
    cases.push_back({"cut stream, size field matching", cutWithSize});
    cases.push_back({"short inflate", shortStream});
    Bytes garbage = good;
    std::memset(&garbage[C::kHeaderSize + 10], 0xA5, 64);
    cases.push_back({"damaged stream", garbage});
    cases.push_back({"short block", Bytes(raw.begin(), raw.end() - 1)});
    Bytes magic = raw;
    C::WriteI32(&magic[0], int32_t(C::kMagicProgram));
    cases.push_back({"program magic", magic});
    Bytes code = good;
    C::WriteI32(&code[16], int32_t(velmar::sorvik::plugin::synth::ChunkCode("DALL")));
    cases.push_back({"other instrument", code});
    Bytes size = raw;
    C::WriteI32(&size[4], 1000);
    cases.push_back({"size field", size});
    cases.push_back({"header only", Bytes(good.begin(), good.begin() + 20)});

    for (const Case& c : cases) {
        EXPECT_FALSE(b->SetChunkAllData(c.chunk.data(), c.chunk.size())) << c.what;
        // No save is made first, so this compares the block just as the refused load left it. The
        // live parameter is checked separately, because the block alone would not show a change to
        // it.
        EXPECT_EQ(std::memcmp(b->AllData(), before.data(), C::kBlockSize), 0) << c.what;
        EXPECT_FLOAT_EQ(b->getParameter(24), 0.75f) << c.what;
    }
}

TEST_F(PalvioChunkTest, LoadedValuesOutOfRangeAreBroughtIntoRange) {
    chunkOf(*a);
    Bytes block(a->AllData(), a->AllData() + C::kBlockSize);
    C::WriteI32(&block[C::kCurrentBank], 9);
    C::WriteI32(&block[C::kCurrentProgram], -4);
    // NaN compares false with both limits, so a clamp made of comparisons alone would let it
    // through; it has to end up as 0. The 7.0 below takes the ordinary path and becomes 1.
    setParam(block.data(), C::kEditBuffer, 24, std::nanf(""));
    setParam(block.data(), C::kEditBuffer, 25, 7.0f);
    block[C::kMicroTunes + 5] = uint8_t(-128);
    ASSERT_TRUE(b->SetChunkAllData(block.data(), block.size()));
    EXPECT_EQ(b->GetCurrentBank(), 3);
    EXPECT_EQ(b->GetCurrentProgram(), 0);
    EXPECT_FLOAT_EQ(b->getParameter(24), 0.0f);
    EXPECT_FLOAT_EQ(b->getParameter(25), 1.0f);
    // Cast back to a signed byte, as the block stores -99 as 157. The loaded -128 is pulled up to
    // that lower limit.
    EXPECT_EQ(int8_t(b->AllData()[C::kMicroTunes + 5]), -99);
}

TEST_F(PalvioChunkTest, ChunkIsSavedUncompressedWhenItsBufferCannotGrow) {
    // With no room for the compressed stream, saving falls back to the plain block, with a
    // compressed flag of 0 and the size field of the full block. Such a save must load like any
    // other.
    a->Chunk().SetChunkBufferLimit(0);
    const Bytes chunk = chunkOf(*a);
    ASSERT_EQ(chunk.size(), C::kBlockSize);
    EXPECT_EQ(C::ReadI32(&chunk[4]), int32_t(C::kBlockSize - 8));
    EXPECT_EQ(C::ReadI32(&chunk[12]), 0);
    EXPECT_TRUE(b->SetChunkAllData(chunk.data(), chunk.size()));
}

TEST_F(PalvioChunkTest, TwoInstancesSaveAtTheSameTime) {
    editA();
    b->setParameter(30, 0.1f);
    const Bytes expectedA = chunkOf(*a);
    const Bytes expectedB = chunkOf(*b);
    // If both chunks were equal, a mix-up between the two instances could not be seen.
    ASSERT_NE(expectedA, expectedB);
    bool sameA = true;
    bool sameB = true;
    // Each thread works on its own instance and writes its own flag, so no lock is needed; the
    // flags are read after both joins. The expected chunks were made beforehand on one thread, so
    // state shared between instances while saving could show up as a difference.
    auto save = [](PalvioVst& vst, const Bytes& expected, bool& same) {
        for (int i = 0; i < 8; ++i)
            same = same && chunkOf(vst) == expected;
    };
    // std::thread copies its arguments, so the instance and the flag must be wrapped in std::ref
    // to reach the originals.
    std::thread first(save, std::ref(*a), std::cref(expectedA), std::ref(sameA));
    std::thread second(save, std::ref(*b), std::cref(expectedB), std::ref(sameB));
    first.join();
    second.join();
    EXPECT_TRUE(sameA);
    EXPECT_TRUE(sameB);
}

} // namespace
