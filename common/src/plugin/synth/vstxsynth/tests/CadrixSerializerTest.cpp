// The program store: chunk layout and defaults, round trip, migration of the earlier layout,
// refused chunks and the program operations.

#include "plugin/synth/vstxsynth/CadrixSerializer.h"
#include "DrumKitTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace drumtest {
namespace {

using S = CadrixSerializer;

// Reads a 32-bit value in the machine's own byte order. The copy avoids any need for alignment;
// the offset is not checked, so offset + 4 must lie within the chunk.
int32_t At(const std::vector<uint8_t>& chunk, size_t offset) {
    int32_t v;
    std::memcpy(&v, chunk.data() + offset, 4);
    return v;
}

void Put(std::vector<uint8_t>& chunk, size_t offset, int32_t v) {
    std::memcpy(chunk.data() + offset, &v, 4);
}

// Offset of record k (-1 the edit record) in the current layout.
size_t Record(int k) {
    // The edit record comes first, so k = -1 gives kEditOffset itself and program 0 lies one
    // record further on.
    return size_t(S::kEditOffset) + size_t(k + 1) * S::kRecordSize;
}

// The offset counts from the start of a record, so callers add Record(k). All values of one part
// lie together, four bytes each.
size_t LaneValue(int part, int index) {
    return size_t(S::kLaneOffset + 4 * (S::kLaneValues * part + index));
}

// Returns a copy, so a chunk taken earlier can be compared after the kit has changed.
std::vector<uint8_t> Chunk(SorvikDrumKit& kit) {
    void* data = nullptr;
    const int32_t size = kit.getChunk(&data, false);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

// The bundle is declared first because the kit is built on its ROM, and it is destroyed last, so
// the ROM outlives the kit.
struct Store {
    explicit Store(int lanes = 8) : bundle(EightDrums()), kit(44100.0f, bundle.rom(), lanes, 4096) {}
    DrumBundle bundle;
    SorvikDrumKit kit;
};

TEST(CadrixSerializer, FreshChunkHoldsTheEngineDefaultsInEveryRecord) {
    Store s;
    const std::vector<uint8_t> chunk = Chunk(s.kit);
    ASSERT_EQ(chunk.size(), 158964u);
    // The two sizes differ by 158964 - 158448 = 516 bytes: four bytes of master level in each of
    // 129 records, 128 programs and the edit record.
    EXPECT_EQ(S::kEarlierChunkSize, 158448);
    EXPECT_EQ(At(chunk, 0), 1);
    for (int k = -1; k < S::kPrograms; ++k) {
        const size_t r = Record(k);
        EXPECT_EQ(At(chunk, r), 1) << k;
        EXPECT_EQ(At(chunk, r + S::kMasterOffset), 100) << k;
        for (int l = 0; l < 8; ++l) {
            EXPECT_EQ(At(chunk, r + LaneValue(l, Q53710DrumParameterInfo::kWave)), l);
            EXPECT_EQ(At(chunk, r + LaneValue(l, Q53710DrumParameterInfo::kExAssign)), l);
            EXPECT_EQ(At(chunk, r + LaneValue(l, Q53710DrumParameterInfo::kLevel)), 100);
            EXPECT_EQ(At(chunk, r + LaneValue(l, Q53710DrumParameterInfo::kPitchFine)), 100);
        }
        for (int i = 4; i < 10; ++i)
            EXPECT_EQ(At(chunk, r + S::kEffectOffset + 4 * i), 0);
        // Comparing whole records also covers the bytes that the checks above do not name.
        EXPECT_EQ(0, std::memcmp(chunk.data() + r, chunk.data() + Record(-1), S::kRecordSize)) << k;
    }
}

// Program records are kept as raw bytes, while the edit record is applied to the kit and read back
// from it. That is why the level of 500 in program 3 survives and the pan of 900 in the edit
// record does not.
TEST(CadrixSerializer, CurrentChunkComesBackByteForByteWithTheEditRecordRecaptured) {
    Store s;
    std::vector<uint8_t> in = Chunk(s.kit);
    // Each header byte gets its own value, so a shifted or partly copied header would show.
    for (int i = 0; i < S::kHeaderSize; ++i)
        in[4 + size_t(i)] = uint8_t(0xA0 + i);
    // Eleven bytes are the ten letters and the closing NUL.
    std::memcpy(in.data() + Record(5) + S::kNameOffset, "Heavy Rock", 11);
    Put(in, Record(3) + LaneValue(0, Q53710DrumParameterInfo::kLevel), 500); // stored as loaded
    Put(in, Record(-1) + LaneValue(2, Q53710DrumParameterInfo::kLevel), 40);
    Put(in, Record(-1) + LaneValue(1, Q53710DrumParameterInfo::kPan), 900); // clamped to 127
    Put(in, Record(-1) + S::kEffectOffset + 4 * 6, 77);                     // reserved: comes back 0
    Put(in, Record(-1) + S::kMasterOffset, 90);

    ASSERT_EQ(s.kit.setChunk(in.data(), int32_t(in.size()), false), int32_t(in.size()));
    const std::vector<uint8_t> out = Chunk(s.kit);
    ASSERT_EQ(out.size(), in.size());
    EXPECT_EQ(0, std::memcmp(out.data(), in.data(), Record(-1))) << "version and header";
    // The comparison starts at program 0, because the edit record before it is expected to differ.
    EXPECT_EQ(0, std::memcmp(out.data() + Record(0), in.data() + Record(0), 128u * S::kRecordSize));
    EXPECT_EQ(At(out, Record(-1) + LaneValue(2, Q53710DrumParameterInfo::kLevel)), 40);
    EXPECT_EQ(At(out, Record(-1) + LaneValue(1, Q53710DrumParameterInfo::kPan)), 127);
    EXPECT_EQ(At(out, Record(-1) + S::kEffectOffset + 4 * 6), 0);
    EXPECT_EQ(At(out, Record(-1) + S::kMasterOffset), 90);
    EXPECT_EQ(s.kit.parameterTable(2)->getParameter(Q53710DrumParameterInfo::kLevel), 40) << "applied";
    EXPECT_EQ(s.kit.getProgramName(5), "Heavy Rock");
}

TEST(CadrixSerializer, EarlierLayoutIsMigrated) {
    Store s;
    const std::vector<uint8_t> current = Chunk(s.kit);
    // The earlier chunk: the same records without their master level, version 1.
    std::vector<uint8_t> earlier(size_t(S::kEarlierChunkSize), 0);
    Put(earlier, 0, 1);
    std::memset(earlier.data() + 4, 0x5A, S::kHeaderSize);
    for (int k = -1; k < S::kPrograms; ++k) {
        uint8_t* r = earlier.data() + S::kEditOffset + size_t(k + 1) * S::kEarlierRecordSize;
        // The master level is the last field of a current record, so copying only the earlier size
        // cuts it off and leaves the other offsets as they are.
        std::memcpy(r, current.data() + Record(k), S::kEarlierRecordSize);
        // Each record gets a different level, from 10 in the edit record to 138 in program 127, so
        // a record moved with the wrong stride is noticed.
        int32_t level = 10 + k + 1;
        std::memcpy(r + LaneValue(0, Q53710DrumParameterInfo::kLevel), &level, 4);
        std::memset(r + S::kNameOffset, 0, S::kNameSize);
        std::memcpy(r + S::kNameOffset, "Old", 3);
        // The first field is cleared here; migration has to set it to 1 in every record.
        int32_t used = 0;
        std::memcpy(r, &used, 4);
    }
    // The answer is the size of the chunk that was passed in, although the kit writes the larger
    // current layout from then on.
    ASSERT_EQ(s.kit.setChunk(earlier.data(), int32_t(earlier.size()), false), S::kEarlierChunkSize);
    const std::vector<uint8_t> out = Chunk(s.kit);
    ASSERT_EQ(out.size(), 158964u);
    EXPECT_EQ(At(out, 0), 1);
    EXPECT_EQ(out[4], 0x5A);
    for (int k = -1; k < S::kPrograms; ++k) {
        EXPECT_EQ(At(out, Record(k)), 1) << k;
        EXPECT_EQ(At(out, Record(k) + S::kMasterOffset), 100) << k;
        EXPECT_EQ(At(out, Record(k) + LaneValue(0, Q53710DrumParameterInfo::kLevel)), 10 + k + 1) << k;
    }
    EXPECT_EQ(s.kit.getProgramName(), "Old");

    // A current-size chunk whose version is 0 or below is read the earlier way.
    std::vector<uint8_t> zeroVersion(size_t(S::kChunkSize), 0);
    std::memcpy(zeroVersion.data(), earlier.data(), earlier.size());
    Put(zeroVersion, 0, 0);
    // The edit record starts at the same offset in both layouts; the records after it do not.
    Put(zeroVersion, S::kEditOffset + LaneValue(0, Q53710DrumParameterInfo::kLevel), 66);
    ASSERT_EQ(s.kit.setChunk(zeroVersion.data(), S::kChunkSize, false), S::kChunkSize);
    EXPECT_EQ(s.kit.parameterTable(0)->getParameter(Q53710DrumParameterInfo::kLevel), 66);
    EXPECT_EQ(At(Chunk(s.kit), 0), 1);
}

// A refused chunk must leave no trace, so the whole chunk is compared after each attempt and not
// just the answer.
TEST(CadrixSerializer, DamagedChunksAreRefusedAndTheStateStays) {
    Store s;
    s.kit.setProgramName("Mine");
    int32_t level = 33;
    s.kit.parameterTable(1)->setParameter(Q53710DrumParameterInfo::kLevel, level);
    const std::vector<uint8_t> before = Chunk(s.kit);
    std::vector<uint8_t> big(200000, 0);
    // The version is valid, so the size alone is the reason for refusal. The list holds the
    // neighbours of both accepted sizes, 158448 and 158964.
    Put(big, 0, 1);
    for (int32_t size : {0, 1, 4, 36, 158447, 158449, 158963, 158965, 200000}) {
        EXPECT_EQ(s.kit.setChunk(big.data(), size, false), -1) << size;
        EXPECT_EQ(Chunk(s.kit), before) << size;
    }
    EXPECT_EQ(s.kit.setChunk(nullptr, S::kChunkSize, false), -1);
    std::vector<uint8_t> newer = before;
    Put(newer, 0, 2);
    // Size and layout are right here and only version 2 is unknown. The level of 99 would show up
    // if the edit record were applied before the version is looked at.
    Put(newer, Record(-1) + LaneValue(1, Q53710DrumParameterInfo::kLevel), 99);
    EXPECT_EQ(s.kit.setChunk(newer.data(), int32_t(newer.size()), false), -1);
    EXPECT_EQ(Chunk(s.kit), before);
    EXPECT_EQ(s.kit.parameterTable(1)->getParameter(Q53710DrumParameterInfo::kLevel), 33)
        << "the edit survives";
    EXPECT_EQ(s.kit.getProgramName(), "Mine");
}

TEST(CadrixSerializer, ProgramSelectionClampsAndKeepsTheEditOfTheCurrentProgram) {
    Store s;
    int32_t level = 20;
    s.kit.parameterTable(0)->setParameter(Q53710DrumParameterInfo::kLevel, level);
    // Program 7 now holds level 20; the later edit to 55 is never written to a program.
    s.kit.writeProgram(7);
    level = 55;
    s.kit.parameterTable(0)->setParameter(Q53710DrumParameterInfo::kLevel, level);
    s.kit.setProgramName("Edited");
    s.kit.setProgram(0);
    EXPECT_EQ(s.kit.getProgramName(), "Edited") << "the current number does not reload";
    struct Case {
        int32_t asked, selected, level;
    };
    // The cases run in this order: 200 leaves program 0 and drops the unsaved 55, so -5, clamped
    // to 0, reloads the stored default of 100. Program 7 gives back the 20 written above.
    for (const Case c : {Case{200, 127, 100}, Case{-5, 0, 100}, Case{7, 7, 20}}) {
        s.kit.setProgram(c.asked);
        EXPECT_EQ(s.kit.getProgram(), c.selected) << c.asked;
        EXPECT_EQ(s.kit.parameterTable(0)->getParameter(Q53710DrumParameterInfo::kLevel), c.level) << c.asked;
    }
    s.kit.swapProgram(7, 9);
    // Only the first byte of the stored value is read, which holds the 20 on a little-endian
    // machine.
    EXPECT_EQ(Chunk(s.kit)[Record(9) + LaneValue(0, Q53710DrumParameterInfo::kLevel)], 20);

    // Setting a name keeps 31 characters, which leaves room for a NUL in the 32-byte field.
    s.kit.setProgramName(std::string(40, 'x'));
    EXPECT_EQ(s.kit.getProgramName(), std::string(31, 'x'));
    // A name with no NUL in its 32 bytes is read within them.
    std::vector<uint8_t> chunk = Chunk(s.kit);
    // The fill runs eight bytes beyond the name, so a read that does not stop at the field's end
    // would return more than 32 letters.
    std::memset(chunk.data() + Record(2) + S::kNameOffset, 'n', S::kNameSize + 8);
    ASSERT_GT(s.kit.setChunk(chunk.data(), int32_t(chunk.size()), false), 0);
    EXPECT_EQ(s.kit.getProgramName(2), std::string(32, 'n'));
}

TEST(CadrixSerializer, LanesBeyondTheKitAreWrittenZeroAndIgnored) {
    Store s(4);
    std::vector<uint8_t> chunk = Chunk(s.kit);
    for (int p = 4; p < 16; ++p)
        for (int i = 0; i < S::kLaneValues; ++i)
            EXPECT_EQ(At(chunk, Record(-1) + LaneValue(p, i)), 0) << p << " " << i;
    // Lane 3 is the last one this kit has, so the zeros must begin right after it.
    EXPECT_EQ(At(chunk, Record(-1) + LaneValue(3, Q53710DrumParameterInfo::kLevel)), 100);
    Put(chunk, Record(-1) + LaneValue(6, Q53710DrumParameterInfo::kLevel), 12);
    ASSERT_GT(s.kit.setChunk(chunk.data(), int32_t(chunk.size()), false), 0);
    // The value 12 is gone because the edit record is captured again from the kit, which has no
    // lane 6.
    EXPECT_EQ(At(Chunk(s.kit), Record(-1) + LaneValue(6, Q53710DrumParameterInfo::kLevel)), 0);
}

} // namespace
} // namespace drumtest
