/*
 * Exercises a bank of programs as it is turned into a versioned byte chunk, read back, and edited
 * in place. The fixture's delegate holds the current state; addProgram fills it and has the
 * database copy it into a new program. Chunks then come from chunkOf or, for the older layouts,
 * are built by hand in legacyChunk, and go back in through loadExact. Tests compare either decoded
 * entries or whole chunks, so a changed byte anywhere in a bank shows. Refused loads must print a
 * diagnostic and leave the bank exactly as it was.
 */
#include "plugin/ByteWriter.h"
#include "plugin/MacroProgramDatabase.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

using velmar::pelk::ByteWriter;
using velmar::pelk::MacroProgram;
using velmar::pelk::MacroProgramDatabase;
using velmar::pelk::MacroProgramDatabaseDelegate;

namespace {

struct Entry {
    float value = 0.0f;
    uint64_t id = 0;
    bool operator==(const Entry&) const = default;
};

// The current state a database stores programs from.
class StateDelegate : public MacroProgramDatabaseDelegate {
public:
    // at() throws when the database asks for a parameter past the entries, so the database's
    // parameter count must not exceed entries.size() when a program is stored.
    float macroProgramDatabaseGetParameter(unsigned long i) override { return entries.at(i).value; }
    uint64_t macroProgramDatabaseGetIdParameter(unsigned long i) override { return entries.at(i).id; }
    std::string macroProgramDatabaseGetName() override { return name; }
    std::string macroProgramDatabaseGetCreator() override { return creator; }
    int64_t macroProgramDatabaseGetModifiedTime() override { return time; }

    std::string name;
    std::string creator;
    int64_t time = 0;
    std::vector<Entry> entries;
};

// Chunk integers are little-endian, so the loop starts at the highest byte: 00 04 00 00 gives
// 0x400. Reading past the end throws instead of returning garbage.
uint32_t readU32(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | bytes.at(at + i);
    return v;
}

// Decodes a program's block of 12-byte entries, a 4-byte float followed by an 8-byte id. The id
// starts at offset 4 and may be misaligned for a uint64_t, hence memcpy. An index out of range
// yields size 0, so the null block is never read and the result is empty.
std::vector<Entry> entriesOf(const MacroProgramDatabase& db, unsigned long index) {
    unsigned long size = 0;
    const uint8_t* block = db.getParamChunk(index, size);
    std::vector<Entry> out;
    for (unsigned long at = 0; at + 12 <= size; at += 12) {
        Entry e;
        std::memcpy(&e.value, block + at, 4);
        std::memcpy(&e.id, block + at + 4, 8);
        out.push_back(e);
    }
    return out;
}

// The buffer must have the size the database reports before writeBlock runs, because writeBlock is
// given no length.
std::vector<uint8_t> chunkOf(const MacroProgramDatabase& db) {
    std::vector<uint8_t> chunk(db.getProgramChunkSize());
    db.writeBlock(chunk.data());
    return chunk;
}

// Loads through an exact-size copy so any read past the end is caught.
bool loadExact(MacroProgramDatabase& db, const std::vector<uint8_t>& chunk, size_t length,
               unsigned long count, bool keep) {
    // length may run from 0 to chunk.size(); more would form an iterator past the end. At 0 the
    // copy is empty and its data pointer may be null, so load also gets tested with that.
    std::vector<uint8_t> copy(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(length));
    return db.load(copy.data(), copy.size(), count, keep);
}

// Builds a chunk in one of the stored layouts.
struct LegacyProgram {
    std::string name;
    std::string creator;
    int32_t time = 0;
    std::vector<float> values;
};

// Writes the header and then one record per program. count goes in as given, not taken from
// programs.size(), so a test can make the header disagree with the data. A 0x100 record is bare
// floats, 0x200 puts 208 bytes before them and 0x300 puts 224; with two parameters the records
// take 8, 216 and 232 bytes.
std::vector<uint8_t> legacyChunk(uint32_t version, int32_t count,
                                 const std::vector<LegacyProgram>& programs) {
    ByteWriter w;
    w.writeU32(version);
    w.writeI32(count);
    for (const auto& p : programs) {
        if (version >= 0x200) {
            w.writeU32(7);
            // Names and creators must fit in 96 bytes, since the copy is unchecked; up to 95
            // characters leave a terminating zero.
            char text[96] = {};
            std::memcpy(text, p.name.data(), p.name.size());
            w.writeBytes(text, sizeof text);
            // Without clearing, the tail of a name longer than the creator would stay in the
            // creator field.
            std::memset(text, 0, sizeof text);
            std::memcpy(text, p.creator.data(), p.creator.size());
            w.writeBytes(text, sizeof text);
            w.writeI32(p.time);
            // Brings the record to 4 + 96 + 96 + 4 + 8 = 208 bytes.
            w.writeZeros(8);
            if (version >= 0x300) {
                // Sixteen nonzero filler bytes at offset 208, the place where a 0x400 record has
                // its UUID. A reader that took them for parameter data would produce wrong values.
                for (int i = 0; i < 16; ++i)
                    w.writeU8(0xEE);
            }
        }
        for (float v : p.values)
            w.writeF32(v);
    }
    return w.take();
}

class ProgramDatabaseTest : public ::testing::Test {
protected:
    // The parameter count is set before the program is added, so that the stored block has one
    // entry per element of entries. The count belongs to the whole bank: adding a program with a
    // different number of entries resizes those already there.
    void addProgram(MacroProgramDatabase& db, std::string name, std::string creator, int64_t time,
                    std::vector<Entry> entries) {
        state.name = std::move(name);
        state.creator = std::move(creator);
        state.time = time;
        state.entries = std::move(entries);
        db.resetParameterCount(static_cast<unsigned long>(state.entries.size()));
        db.addProgramWithCurrentState();
    }

    // Databases keep using this through the pointer they are given; as a fixture member it
    // outlives the databases local to a test body.
    StateDelegate state;
};

TEST_F(ProgramDatabaseTest, Version400RoundTripsByteForByte) {
    MacroProgramDatabase source(&state);
    // 95 characters is the longest text a 96-byte field holds together with its terminating zero.
    const std::string longest(95, 'n');
    addProgram(source, longest, "Someone", 1700000000,
               {{0.25f, 0}, {1.0f, 42}, {-3.5f, 0xFFFFFFFFFFFFFFFFull}});
    // Both texts are too long, at 98 and 120 characters, and must be cut to 95. The negative time
    // checks the sign, and the id 1 << 40 needs more than 32 bits.
    addProgram(source, longest + "cut", std::string(120, 'c'), -5,
               {{0.0f, 7}, {0.5f, 0}, {0.75f, 1ull << 40}});

    const auto written = chunkOf(source);
    // An 8-byte header and two records of 224 + 36 bytes make 528.
    ASSERT_EQ(written.size(), 8u + 2 * (224 + 12 * 3));
    EXPECT_EQ(readU32(written, 0), 0x400u);
    EXPECT_EQ(readU32(written, 4), 2u);
    EXPECT_EQ(readU32(written, 8), MacroProgram::kTagCurrentState);

    MacroProgramDatabase copy(&state);
    ASSERT_TRUE(loadExact(copy, written, written.size(), 3, false));
    ASSERT_EQ(copy.numPrograms(), 2u);
    for (unsigned long i = 0; i < 2; ++i) {
        EXPECT_EQ(copy.getProgramName(i), source.getProgramName(i));
        EXPECT_EQ(copy.getProgramCreator(i), source.getProgramCreator(i));
        EXPECT_EQ(copy.getProgramModTime(i), source.getProgramModTime(i));
        EXPECT_EQ(entriesOf(copy, i), entriesOf(source, i));
    }
    EXPECT_EQ(copy.getProgramName(1), longest);
    EXPECT_EQ(copy.getProgramCreator(1), std::string(95, 'c'));
    EXPECT_EQ(copy.getProgramModTime(1), -5);

    // Rewritten, only the tag (programs made by a loader) and the fresh UUIDs differ.
    auto rewritten = chunkOf(copy);
    ASSERT_EQ(rewritten.size(), written.size());
    auto expected = written;
    // Records start at 8 and 268. In each, the tag is at offset 0 and the UUID at offset 208.
    for (size_t record = 8; record < written.size(); record += 224 + 36) {
        EXPECT_EQ(readU32(rewritten, record), MacroProgram::kTagLoaded);
        EXPECT_NE(std::memcmp(&rewritten[record + 208], &written[record + 208], 16), 0);
        // The high half of a UUID's byte 6 is its version; 4 marks a randomly generated one.
        EXPECT_EQ(rewritten[record + 208 + 6] & 0xF0, 0x40);
        // Carrying over the two fields allowed to differ lets the final comparison cover all
        // remaining bytes.
        std::memcpy(&expected[record], &rewritten[record], 4);
        std::memcpy(&expected[record + 208], &rewritten[record + 208], 16);
    }
    EXPECT_EQ(rewritten, expected);
}

TEST_F(ProgramDatabaseTest, ReadsOlderLayouts) {
    const std::vector<LegacyProgram> programs = {
        {"Bright", "Ann", 1000, {0.1f, 0.2f}},
        {"Dark", "Bo", -2, {0.3f, 0.4f}},
        {"Soft", "", 3, {0.5f, 0.6f}},
    };
    for (uint32_t version : {0x100u, 0x200u, 0x300u}) {
        SCOPED_TRACE(version);
        MacroProgramDatabase db(&state);
        const auto chunk = legacyChunk(version, 3, programs);
        ASSERT_TRUE(loadExact(db, chunk, chunk.size(), 2, false));
        ASSERT_EQ(db.numPrograms(), 3u);
        EXPECT_EQ(db.getParameterCount(), 2u);
        for (unsigned long i = 0; i < 3; ++i) {
            // A 0x100 chunk stores values only, so the loader has to supply names, here the index
            // as text, and a fixed creator.
            if (version == 0x100) {
                EXPECT_EQ(db.getProgramName(i), std::to_string(i));
                EXPECT_EQ(db.getProgramCreator(i), "VELMAR");
            } else {
                EXPECT_EQ(db.getProgramName(i), programs[i].name);
                EXPECT_EQ(db.getProgramCreator(i), programs[i].creator);
                EXPECT_EQ(db.getProgramModTime(i), programs[i].time);
            }
            // The older layouts have no room for ids, so every id reads back as 0.
            EXPECT_EQ(entriesOf(db, i),
                      (std::vector<Entry>{{programs[i].values[0], 0}, {programs[i].values[1], 0}}));
        }
        // Written back, the bank is a version-0x400 chunk of the same programs.
        const auto rewritten = chunkOf(db);
        EXPECT_EQ(readU32(rewritten, 0), 0x400u);
        EXPECT_EQ(rewritten.size(), 8u + 3 * (224 + 24));
    }
}

TEST_F(ProgramDatabaseTest, Version200TrustsItsSizeOverAShortCount) {
    // Each record takes 208 + 4 bytes, so the data after the header is 848 bytes, or exactly four
    // records, while the header says three. The load succeeds with four and only prints a notice;
    // a count larger than the data is refused in a later test.
    const std::vector<LegacyProgram> programs(4, LegacyProgram{"P", "C", 1, {0.5f}});
    MacroProgramDatabase db(&state);
    const auto chunk = legacyChunk(0x200, 3, programs);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(loadExact(db, chunk, chunk.size(), 1, false));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "program database : # num programs did not match the number we expected...\n");
    EXPECT_EQ(db.numPrograms(), 4u);
}

// Snapshot of everything a refused load must leave alone.
struct BankSnapshot {
    // The chunk includes tags, times and UUIDs, so equality also rules out a program having been
    // rebuilt with the same contents.
    std::vector<uint8_t> chunk;
    // Kept separately because the chunk of an empty bank is the header alone and says nothing
    // about the parameter count.
    unsigned long parameterCount = 0;
    bool operator==(const BankSnapshot&) const = default;
};

BankSnapshot snapshot(const MacroProgramDatabase& db) {
    return {chunkOf(db), db.getParameterCount()};
}

TEST_F(ProgramDatabaseTest, TruncatedChunksAreRefusedAndLeaveTheBankAlone) {
    MacroProgramDatabase source(&state);
    addProgram(source, "One", "A", 1, {{0.1f, 1}, {0.2f, 2}, {0.3f, 0}});
    addProgram(source, "Two", "B", 2, {{0.4f, 0}, {0.5f, 5}, {0.6f, 0}});
    const std::vector<LegacyProgram> legacy(2, LegacyProgram{"L", "C", 9, {0.1f, 0.2f, 0.3f}});

    // All four chunks hold two programs of three parameters, with sizes of 528, 480, 448 and 32
    // bytes.
    const std::pair<uint32_t, std::vector<uint8_t>> chunks[] = {
        {0x400, chunkOf(source)},
        {0x300, legacyChunk(0x300, 2, legacy)},
        {0x200, legacyChunk(0x200, 2, legacy)},
        {0x100, legacyChunk(0x100, 2, legacy)},
    };

    MacroProgramDatabase bank(&state);
    // Two parameters, while the loads below ask for three: a load that resized the bank before
    // validating the chunk would show in the snapshot.
    addProgram(bank, "Keep me", "Owner", 77, {{0.9f, 9}, {0.8f, 0}});
    const BankSnapshot before = snapshot(bank);

    for (const auto& [version, chunk] : chunks) {
        // Covers cuts inside the header, inside a record and on a record boundary. A 0x100 chunk
        // cut to 20 bytes holds one whole record, but its count of 2 must still get it refused.
        for (size_t length = 0; length < chunk.size(); ++length) {
            for (bool keep : {false, true}) {
                ::testing::internal::CaptureStderr();
                const bool loaded = loadExact(bank, chunk, length, 3, keep);
                // Collected before the assertions, because a failing ASSERT leaves the test and
                // would otherwise leave stderr captured.
                const std::string diagnostic = ::testing::internal::GetCapturedStderr();
                ASSERT_FALSE(loaded) << "version " << std::hex << version << std::dec << " length " << length;
                ASSERT_NE(diagnostic.find("program database"), std::string::npos);
                ASSERT_EQ(snapshot(bank), before)
                    << "version " << std::hex << version << std::dec << " length " << length;
            }
        }
    }
}

TEST_F(ProgramDatabaseTest, OversizeCountsAndUnknownVersionsAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> chunk;
        unsigned long parameterCount;
    };
    const std::vector<LegacyProgram> one(1, LegacyProgram{"X", "Y", 1, {0.5f}});
    // Works on its own copy of the chunk and overwrites bytes 4 to 7, the count, so chunk400 can
    // serve several cases.
    auto withCount = [](std::vector<uint8_t> chunk, int32_t count) {
        std::memcpy(&chunk[4], &count, 4);
        return chunk;
    };
    MacroProgramDatabase source(&state);
    addProgram(source, "Only", "Me", 3, {{0.5f, 0}});
    const auto chunk400 = chunkOf(source);

    // Two cases defeat a simple size check. With ULONG_MAX / 4 parameters, 12 bytes each wrap
    // round to -12, so an unchecked record size would be 224 - 12 = 212, small enough to fit the
    // 236 bytes present. With no parameters a 0x100 record takes 0 bytes, so any count would fit
    // in an empty body.
    const Case cases[] = {
        {"0x400 count beyond its size", withCount(chunk400, INT32_MAX), 1},
        {"0x400 negative count", withCount(chunk400, -1), 1},
        {"0x400 count 0 with data", withCount(chunk400, 0), 1},
        {"0x400 loaded with another parameter count", chunk400, 2},
        {"0x400 parameter count overflowing the record size", chunk400, ULONG_MAX / 4},
        {"0x300 count beyond its size", legacyChunk(0x300, INT32_MAX, one), 1},
        {"0x300 negative count", legacyChunk(0x300, INT32_MIN, one), 1},
        {"0x200 count beyond its size", legacyChunk(0x200, 2, one), 1},
        {"0x100 count beyond its size", legacyChunk(0x100, 1000000, one), 1},
        {"0x100 records of no parameters", legacyChunk(0x100, INT32_MAX, {}), 0},
        {"unknown version", withCount(legacyChunk(0x500, 1, one), 1), 1},
    };

    MacroProgramDatabase bank(&state);
    addProgram(bank, "Keep me", "Owner", 77, {{0.9f, 9}, {0.8f, 0}});
    const BankSnapshot before = snapshot(bank);
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(bank.load(c.chunk.data(), c.chunk.size(), c.parameterCount, false)) << c.what;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("refused"), std::string::npos) << c.what;
        EXPECT_EQ(snapshot(bank), before) << c.what;
    }
}

TEST_F(ProgramDatabaseTest, EmptyBankWritesTheHeaderAloneAndLoadsAsEmpty) {
    MacroProgramDatabase empty(&state);
    const auto chunk = chunkOf(empty);
    // Version 0x400 in little-endian order, followed by a count of 0.
    EXPECT_EQ(chunk, (std::vector<uint8_t>{0x00, 0x04, 0, 0, 0, 0, 0, 0}));

    MacroProgramDatabase bank(&state);
    addProgram(bank, "A", "", 0, {{0.1f, 0}});
    // The keeping load must come first: it adds nothing and leaves the program, whereas the
    // replacing load succeeds too and empties the bank.
    EXPECT_TRUE(loadExact(bank, chunk, chunk.size(), 1, true));
    EXPECT_EQ(bank.numPrograms(), 1u);
    EXPECT_TRUE(loadExact(bank, chunk, chunk.size(), 1, false));
    EXPECT_EQ(bank.numPrograms(), 0u);
}

TEST_F(ProgramDatabaseTest, KeepAppendsAndResizesTheKeptPrograms) {
    MacroProgramDatabase source(&state);
    addProgram(source, "New", "", 0, {{0.1f, 1}, {0.2f, 2}, {0.3f, 3}});
    const auto chunk = chunkOf(source);

    MacroProgramDatabase bank(&state);
    addProgram(bank, "Old", "", 0, {{0.7f, 7}});
    // The bank had one parameter and the chunk is read with three, so the program already there
    // has to grow to the new count.
    ASSERT_TRUE(loadExact(bank, chunk, chunk.size(), 3, true));
    ASSERT_EQ(bank.numPrograms(), 2u);
    EXPECT_EQ(bank.getProgramName(0), "Old");
    EXPECT_EQ(entriesOf(bank, 0), (std::vector<Entry>{{0.7f, 7}, {0.0f, 0}, {0.0f, 0}}));
    EXPECT_EQ(entriesOf(bank, 1), entriesOf(source, 0));
    EXPECT_EQ(chunkOf(bank).size(), 8u + 2 * (224 + 36));
}

TEST_F(ProgramDatabaseTest, ParameterCountChangesKeepEntriesAndZeroNewOnes) {
    MacroProgramDatabase bank(&state);
    addProgram(bank, "A", "", 0, {{0.1f, 1}, {0.2f, 2}});
    addProgram(bank, "B", "", 0, {{0.3f, 3}, {0.4f, 4}});

    bank.resetParameterCount(3);
    EXPECT_EQ(entriesOf(bank, 1), (std::vector<Entry>{{0.3f, 3}, {0.4f, 4}, {0.0f, 0}}));
    // Takes no program index. The new value comes with id 0, as the next check shows.
    bank.resetProgramParameter(2, 0.65f);
    // Index 3 is one past the last of three parameters, so nothing may change.
    bank.resetProgramParameter(3, 0.99f);
    EXPECT_EQ(entriesOf(bank, 0), (std::vector<Entry>{{0.1f, 1}, {0.2f, 2}, {0.65f, 0}}));
    bank.resetParameterCount(1);
    EXPECT_EQ(entriesOf(bank, 1), (std::vector<Entry>{{0.3f, 3}}));
}

TEST_F(ProgramDatabaseTest, EditsByIndexIgnoreIndicesOutOfRange) {
    MacroProgramDatabase bank(&state);
    for (const char* name : {"A", "B", "C", "D"})
        addProgram(bank, name, "", 0, {{0.0f, 0}});
    auto names = [&bank] {
        std::string all;
        for (unsigned long i = 0; i < bank.numPrograms(); ++i)
            all += bank.getProgramName(i);
        return all;
    };

    // Each move starts from the order the one before left. Taking A out of ABCD gives BCD, and
    // inserting it at 2 gives BCAD; then D moves from 3 to 1, giving BDCA. A target of 4 equals
    // the count and is ignored, not clamped to the end.
    const struct {
        unsigned long from, to;
        const char* expected;
    } moves[] = {{0, 2, "BCAD"}, {3, 1, "BDCA"}, {1, 1, "BDCA"}, {0, 4, "BDCA"}, {9, 0, "BDCA"}};
    for (const auto& m : moves) {
        bank.reorderProgram(m.from, m.to);
        EXPECT_EQ(names(), m.expected) << m.from << " -> " << m.to;
    }

    bank.removeProgram(4);
    EXPECT_EQ(names(), "BDCA");
    bank.removeProgram(1);
    EXPECT_EQ(names(), "BCA");

    EXPECT_EQ(bank.getProgramName(3), "");
    EXPECT_EQ(bank.getProgramCreator(3), "");
    EXPECT_EQ(bank.getProgramModTime(3), 0);
    // Starts nonzero, so the 0 checked below must have been written by the call.
    unsigned long size = 99;
    EXPECT_EQ(bank.getParamChunk(3, size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(ProgramDatabaseTest, UpdateRewritesStateButKeepsIdentity) {
    MacroProgramDatabase bank(&state);
    addProgram(bank, "Before", "X", 1, {{0.1f, 0}});
    const auto before = chunkOf(bank);

    // The state is changed directly, since addProgram would add a second program instead of
    // rewriting the first.
    state.name = "After";
    state.creator = "Y";
    state.time = 0x1FFFFFFFFll; // only the low 32 bits are kept
    state.entries = {{0.9f, 5}};
    bank.updateProgramWithCurrentState(0);
    bank.updateProgramWithCurrentState(1);

    const auto after = chunkOf(bank);
    EXPECT_EQ(bank.getProgramName(0), "After");
    EXPECT_EQ(bank.getProgramCreator(0), "Y");
    // The low 32 bits are 0xFFFFFFFF, which is -1 as a signed 32-bit number.
    EXPECT_EQ(bank.getProgramModTime(0), -1);
    EXPECT_EQ(entriesOf(bank, 0), (std::vector<Entry>{{0.9f, 5}}));
    EXPECT_EQ(readU32(after, 8), MacroProgram::kTagCurrentState);
    // The UUID at offset 208 of the first record is what identifies the program across updates.
    EXPECT_EQ(std::memcmp(&after[8 + 208], &before[8 + 208], 16), 0);
}

} // namespace
