// The second-generation bank chunk: save form, deflate round trip, the checks on chunks
// from outside and the migration of older blocks.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "plugin/CParameter.h"
#include "synth/SynthBankChunk.h"

namespace {

using velmar::sorvik::plugin::synth::ChunkCode;
using velmar::sorvik::plugin::synth::SynthBankChunk;
using C = SynthBankChunk;
using Bytes = std::vector<uint8_t>;

// `program` is the byte offset of a program record within the block, not a program number, so the
// same helper reads bank programs and the edit and second buffers.
float param(const Bytes& block, size_t program, int index) {
    return C::ReadF32(&block[program + C::kProgParams + 4 * size_t(index)]);
}

void setParam(Bytes& block, size_t program, int index, float value) {
    C::WriteF32(&block[program + C::kProgParams + 4 * size_t(index)], value);
}

// A block with a recognisable pattern in every area and the header of a saved bank.
Bytes patternBlock(const SynthBankChunk& chunk) {
    // The pattern repeats every 251 bytes, a prime length, so data moved by a few bytes no longer
    // matches. It is zero only at multiples of 251, which lets a zero elsewhere show that the save
    // cleared it. PrepareForSave comes last because it overwrites the header, the version and the
    // cleared areas.
    Bytes block(C::kBlockSize);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = uint8_t((i * 7) % 251);
    chunk.PrepareForSave(block.data());
    return block;
}

// The offsets are written out as plain numbers because they are the stored format: a constant that
// shifts would make existing chunks read from the wrong place, even if save and load still agreed
// with each other.
TEST(SynthBankChunk, AllDataLayoutOffsets) {
    EXPECT_EQ(C::kBlockSize, 1483744u);
    // The last bank must end exactly where the global area begins, with no gap or overlap.
    EXPECT_EQ(C::BankOffset(7) + C::kBankSize, C::kGlobalReserved);
    EXPECT_EQ(C::ProgramOffset(0, 0), 64u);
    EXPECT_EQ(C::ProgramOffset(1, 0) - C::ProgramOffset(0, 0), 184384u);
    EXPECT_EQ(C::kCCMap, 1475168u);
    EXPECT_EQ(C::kGlobalParams, 1477344u);
    EXPECT_EQ(C::kMicroTunes, 1477436u);
    EXPECT_EQ(C::kHostSettings, 1477628u);
    EXPECT_EQ(C::kEditorSettings, 1477636u);
    EXPECT_EQ(C::kEditBuffer, 1479328u);
    EXPECT_EQ(C::kSecondBuffer, C::kEditBuffer + C::kProgramSize);
    EXPECT_EQ(C::kCompareBuffer, C::kSecondBuffer + C::kProgramSize);
    EXPECT_EQ(C::kCurrentBank, 1483648u);
    EXPECT_EQ(C::kEditedFlag, 1483656u);
    EXPECT_EQ(C::kEditedBank, 1483660u);
    EXPECT_EQ(C::kGeneral, 1483680u);
    EXPECT_EQ(C::kDataVersionOffset, 1483712u);
    // Program record: name, chord memory, the two effect slots, parameters, misc integers.
    EXPECT_EQ(C::kProgFxSlot + 2 * C::kFxSlotSize, C::kProgParams);
    // Parameters are four-byte values, so the integers that follow start right after the last one;
    // adding a parameter would move them.
    EXPECT_EQ(C::kProgParams + 4 * size_t(C::kProgParamCount), C::kProgMisc);
    EXPECT_EQ(C::kFxSlotValues + 4 * size_t(C::kFxSlotValueCount), 108u);
}

TEST(SynthBankChunk, SaveFormHasItsHeaderVersionAndZeroedAreas) {
    SynthBankChunk chunk(ChunkCode("HESP"), "test");
    Bytes block = patternBlock(chunk);
    EXPECT_EQ(std::memcmp(block.data(), "\x20\x62\x78\x66", 4), 0); // "fxb " stored little-endian
    // The size field leaves out the first eight bytes, the magic and the field itself: 1483744 - 8
    // = 1483736.
    EXPECT_EQ(C::ReadI32(&block[4]), 1483736);
    EXPECT_EQ(C::ReadI32(&block[8]), 1);
    // Zero here marks an uncompressed block; Compress sets bit 0 of this word in the chunk it
    // makes.
    EXPECT_EQ(C::ReadI32(&block[12]), 0);
    EXPECT_EQ(uint32_t(C::ReadI32(&block[16])), ChunkCode("HESP"));
    EXPECT_EQ(C::ReadI32(&block[20]), 1);
    EXPECT_EQ(C::ReadI32(&block[C::kDataVersionOffset]), 1538);
    // Samples from the areas a save clears, including their edges. The raw pattern would leave 168
    // at offset 24 and 190 at offset 63, so a zero there comes from PrepareForSave. In the general
    // area bytes 3, 5 and 7 are cleared while byte 4, between them, keeps its value.
    for (size_t at : {size_t(24), size_t(63), C::ProgramOffset(3, 77), C::ProgramOffset(7, 127) + 31,
                      C::kGlobalReserved, C::kCCMap - 1, C::kGeneral + 3, C::kGeneral + 5, C::kGeneral + 7})
        EXPECT_EQ(block[at], 0) << at;
    // The state bytes a load keeps and the general switches beside the transient ones stay.
    EXPECT_EQ(block[C::kGeneral + 4], uint8_t(((C::kGeneral + 4) * 7) % 251));
    // Preparing a block that is already in save form must change nothing, so saving the same state
    // twice gives identical bytes.
    const Bytes again = [&] {
        Bytes b = block;
        chunk.PrepareForSave(b.data());
        return b;
    }();
    EXPECT_EQ(again, block);
}

TEST(SynthBankChunk, DeflatedChunkUnpacksToTheSameBlock) {
    SynthBankChunk writer(ChunkCode("HESP"), "test");
    SynthBankChunk reader(ChunkCode("HESP"), "test");
    const Bytes block = patternBlock(writer);
    ASSERT_TRUE(writer.Compress(block.data(), block.size()));
    const Bytes chunk(writer.ChunkData(), writer.ChunkData() + writer.ChunkSize());
    EXPECT_LT(chunk.size(), block.size());
    EXPECT_EQ(C::ReadI32(&chunk[12]) & 1, 1);
    // The same size rule holds for a deflated chunk, but counts its compressed length rather than
    // that of the block.
    EXPECT_EQ(size_t(C::ReadI32(&chunk[4])), chunk.size() - 8);
    const uint8_t* unpacked = reader.Unpack(chunk.data(), chunk.size());
    ASSERT_NE(unpacked, nullptr);
    EXPECT_EQ(std::memcmp(unpacked, block.data(), C::kBlockSize), 0);
    // An uncompressed block is taken as it is.
    EXPECT_EQ(reader.Unpack(block.data(), block.size()), block.data());
}

// The block-sized work buffer exists only between a load and its release: a save leaves
// none behind, and a load after a release makes it again.
TEST(SynthBankChunk, WorkBufferLivesOnlyForASaveOrALoad) {
    SynthBankChunk writer(ChunkCode("HESP"), "test");
    SynthBankChunk reader(ChunkCode("HESP"), "test");
    EXPECT_FALSE(writer.HasWorkBuffer());
    const Bytes block = patternBlock(writer);
    ASSERT_TRUE(writer.Compress(block.data(), block.size()));
    EXPECT_FALSE(writer.HasWorkBuffer());
    const Bytes chunk(writer.ChunkData(), writer.ChunkData() + writer.ChunkSize());
    // The second round starts from a released buffer and must unpack the same data again. The
    // comparison comes before the release because the unpacked pointer refers to the work buffer.
    for (int load = 0; load < 2; ++load) {
        const uint8_t* unpacked = reader.Unpack(chunk.data(), chunk.size());
        ASSERT_NE(unpacked, nullptr);
        EXPECT_TRUE(reader.HasWorkBuffer());
        EXPECT_EQ(std::memcmp(unpacked, block.data(), C::kBlockSize), 0);
        reader.ReleaseWorkBuffer();
        EXPECT_FALSE(reader.HasWorkBuffer());
    }
}

TEST(SynthBankChunk, ChunksFromOutsideAreRefusedWhenDamagedOrForeign) {
    SynthBankChunk chunk(ChunkCode("HESP"), "test");
    const Bytes block = patternBlock(chunk);
    ASSERT_TRUE(chunk.Compress(block.data(), block.size()));
    const Bytes good(chunk.ChunkData(), chunk.ChunkData() + chunk.ChunkSize());

    // A sound zlib stream that inflates to one byte less than the payload. It gets the good
    // chunk's header and a matching size field, so the inflated length is what is wrong with it.
    // The field is the stream length plus 24: the 32-byte header less the eight bytes the field
    // does not count.
    Bytes shortStream(C::kHeaderSize + C::kCompBufSize);
    uLongf length = uLongf(C::kCompBufSize);
    compress(shortStream.data() + C::kHeaderSize, &length, block.data() + C::kHeaderSize,
             C::kPayloadSize - 1);
    std::memcpy(shortStream.data(), good.data(), C::kHeaderSize);
    C::WriteI32(&shortStream[4], int32_t(length + 24));
    shortStream.resize(C::kHeaderSize + length);

    // The opposite case: a stream that inflates to 1000 bytes more than the payload, which must be
    // refused rather than cut to fit or written past the block.
    Bytes longStream(C::kHeaderSize + C::kCompBufSize + 4096);
    Bytes longPayload(C::kPayloadSize + 1000, 0);
    length = uLongf(longStream.size() - C::kHeaderSize);
    compress(longStream.data() + C::kHeaderSize, &length, longPayload.data(), uLong(longPayload.size()));
    std::memcpy(longStream.data(), good.data(), C::kHeaderSize);
    C::WriteI32(&longStream[4], int32_t(length + 24));
    longStream.resize(C::kHeaderSize + length);

    // Takes the chunk by value, so every case changes one header word of its own copy and the
    // shared good chunk and block stay intact.
    auto withWord = [](Bytes b, size_t at, uint32_t value) {
        C::WriteI32(&b[at], int32_t(value));
        return b;
    };
    // The damage begins ten bytes into the stream, past the two-byte zlib header, so the stream
    // still opens normally and the error lies in the data after it.
    Bytes damaged = good;
    std::memset(&damaged[C::kHeaderSize + 10], 0xA5, 64);
    const struct {
        const char* what;
        Bytes chunk;
    } cases[] = {
        {"shorter than a header", Bytes(good.begin(), good.begin() + 31)},
        {"empty", Bytes()},
        {"other instrument", withWord(good, 16, ChunkCode("VARN"))},
        {"program magic", withWord(block, 0, C::kMagicProgram)},
        {"format field", withWord(block, 8, 2)},
        {"version field", withWord(block, 20, 7)},
        {"short uncompressed block", Bytes(block.begin(), block.end() - 1)},
        {"size field of a block", withWord(block, 4, 1000)},
        {"cut stream", Bytes(good.begin(), good.end() - 100)},
        {"short inflate", shortStream},
        {"long inflate", longStream},
        {"damaged stream", damaged},
    };
    // One object takes all the cases in turn, so a refusal must not depend on a fresh object.
    for (const auto& c : cases)
        EXPECT_EQ(chunk.Unpack(c.chunk.data(), c.chunk.size()), nullptr) << c.what;
}

TEST(SynthBankChunk, ChunkBufferThatCannotGrowGivesNoCompressedChunk) {
    SynthBankChunk chunk(ChunkCode("HESP"), "test");
    // The limit of 100 bytes is far below what the block needs, so Compress has to report failure
    // instead of handing out a partial chunk.
    chunk.SetChunkBufferLimit(100);
    const Bytes block = patternBlock(chunk);
    EXPECT_FALSE(chunk.Compress(block.data(), block.size()));
}

// Each step of the migration by the stored data version.
TEST(SynthBankChunk, OlderBlocksAreMigratedStepByStep) {
    // The flags in the table form a staircase: a block runs every step newer than its stored
    // version. Version 1281, for example, skips the waveform and volume steps and runs the other
    // four, while 1538 is the current version and runs none.
    const size_t program = C::ProgramOffset(2, 5);
    const struct {
        int32_t version;
        bool waveforms; // 4 -> 5 steps
        bool volume;    // "Output Volume" x 0.70710677
        bool modType;   // 3 -> 4 steps
        bool fxCleared;
        bool filterShift; // 3 steps -> index + 1 of 6
        bool bendCentred;
    } cases[] = {
        {1279, true, true, true, true, true, true},       {1280, false, true, true, true, true, true},
        {1281, false, false, true, true, true, true},     {1535, false, false, false, true, true, true},
        {1536, false, false, false, false, true, true},   {1537, false, false, false, false, false, true},
        {1538, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        Bytes block(C::kBlockSize, 0);
        // The same old values go into a bank program, the edit buffer and the second buffer, since
        // the steps have to reach the images outside the banks too.
        for (size_t p : {program, C::kEditBuffer, C::kSecondBuffer}) {
            // A stepped parameter is stored as index / (steps - 1), so adding a step changes the
            // value of an unchanged choice: index 1 is 1/3 with four steps and 1/4 with five.
            setParam(block, p, 1, 1.0f / 3.0f); // index 1 of 4
            setParam(block, p, 94, -0.5f);
            setParam(block, p, 37, 0.5f);  // index 1 of 3
            setParam(block, p, 101, 0.5f); // index 1 of 3
            setParam(block, p, 105, 0.25f);
            block[p + C::kProgFxSlot + 50] = 9;
        }
        C::WriteI32(&block[C::kDataVersionOffset], c.version);
        // 1537 is the last version that needs work; the current 1538 must be left alone.
        ASSERT_EQ(C::NeedsMigration(block.data()), c.version <= 1537);
        if (C::NeedsMigration(block.data()))
            C::MigrateOldData(block.data());
        EXPECT_FLOAT_EQ(param(block, program, 1), c.waveforms ? 0.25f : 1.0f / 3.0f) << c.version;
        // The step drops the sign as well as scaling: -0.5 becomes 0.5 x 0.70710677, about 0.354.
        EXPECT_FLOAT_EQ(param(block, program, 94), c.volume ? 0.5f * 0.70710677f : -0.5f) << c.version;
        // The second program image keeps its volume.
        EXPECT_FLOAT_EQ(param(block, C::kSecondBuffer, 94), -0.5f) << c.version;
        EXPECT_FLOAT_EQ(param(block, C::kSecondBuffer, 1), c.waveforms ? 0.25f : 1.0f / 3.0f) << c.version;
        // Index 1 is kept while the steps grow from three to four, so 1/2 becomes 1/3.
        EXPECT_FLOAT_EQ(param(block, program, 37), c.modType ? 1.0f / 3.0f : 0.5f) << c.version;
        EXPECT_EQ(block[program + C::kProgFxSlot + 50] == 0, c.fxCleared) << c.version;
        // The old middle filter becomes HPF (index 2 of 6).
        EXPECT_FLOAT_EQ(param(block, program, 101), c.filterShift ? 0.4f : 0.5f) << c.version;
        EXPECT_FLOAT_EQ(param(block, C::kEditBuffer, 105), c.bendCentred ? 0.5f : 0.25f) << c.version;
        // Migration leaves the version word as it was; PrepareForSave is what writes 1538. The
        // stored version therefore does not tell whether a block in memory has already been
        // migrated.
        EXPECT_EQ(C::ReadI32(&block[C::kDataVersionOffset]), c.version);
    }
}

} // namespace
