// The Ismer program store, the global values and the state chunk with its older layout.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "IsmerPlugin.h"

using namespace velmar::sorvik::plugin::ismer;

namespace {

// The engine builds its chunk in a buffer that it reuses, so the bytes are copied out to stay
// comparable after later calls.
std::vector<uint8_t> chunkOf(IsmerPlugin& plugin) {
    void* data = nullptr;
    unsigned long size = 0;
    plugin.getChunk(&data, size);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

// Copying the bytes works at any alignment and reads the host's byte order, the same one the
// engine writes.
int32_t wordAt(const std::vector<uint8_t>& chunk, size_t offset) {
    int32_t v = 0;
    std::memcpy(&v, chunk.data() + offset, 4);
    return v;
}

void putWord(std::vector<uint8_t>& chunk, size_t offset, int32_t v) {
    std::memcpy(chunk.data() + offset, &v, 4);
}

// A record whose every word after the texts differs from its neighbours.
IsmerProgram markedProgram(int seed) {
    IsmerProgram p = IsmerDefaultProgram();
    std::snprintf(p.name.data(), p.name.size(), "Kit %d", seed);
    std::snprintf(p.text2.data(), p.text2.size(), "second %d", seed);
    for (int i = 0; i < 4; ++i)
        p.effect[size_t(i)] = seed + i + 1;
    // The voice words alternate between 0 and 1, so a record read one word off no longer matches.
    // Voice 2's pitch then carries the seed, which lets a test tell which record reached the
    // voices: seed 77 gives pitch 77.
    for (int v = 0; v < 4; ++v)
        for (int i = 0; i < kVoiceParameterCount; ++i)
            p.voices[size_t(v)][i] = (seed + v * 22 + i) % 2;
    p.voices[2][kPitch] = seed % 128;
    return p;
}

// The older layout of a chunk: records without their effect area.
std::vector<uint8_t> olderChunk(const IsmerProgram& edit, int32_t program, const std::vector<IsmerProgram>& records,
                                std::array<int32_t, 3> globals) {
    // The size is 4 bytes of version, a 748-byte edit record, 4 bytes of program number, 128
    // records of 748 bytes and three 4-byte globals: 96,512 in all.
    std::vector<uint8_t> chunk(96512, 0);
    putWord(chunk, 0, 2304);
    auto narrow = [&](const IsmerProgram& record, size_t at) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        // A current record has 764 bytes. The first 392 are kept, the 16 bytes of effect values at
        // 392..407 are skipped, and the 356 from 408 close up behind them, giving 748.
        std::memcpy(chunk.data() + at, bytes, 392);
        std::memcpy(chunk.data() + at + 392, bytes + 408, 356);
    };
    narrow(edit, 4);
    putWord(chunk, 752, program);
    // The records start behind version, edit record and program number at 4 + 748 + 4 = 756. After
    // 128 of them comes 96,500, where the globals begin.
    for (size_t i = 0; i < records.size(); ++i)
        narrow(records[i], 756 + 748 * i);
    for (size_t g = 0; g < 3; ++g)
        putWord(chunk, 96500 + 4 * g, globals[g]);
    return chunk;
}

} // namespace

TEST(IsmerChunk, AFreshChunkHoldsDefaultRecordsProgramZeroAndTheGlobals) {
    IsmerPlugin plugin;
    const std::vector<uint8_t> chunk = chunkOf(plugin);
    ASSERT_EQ(chunk.size(), 98576u);
    EXPECT_EQ(wordAt(chunk, 0), 2304);
    EXPECT_EQ(wordAt(chunk, 768), 0);
    const IsmerProgram defaults = IsmerDefaultProgram();
    // In the current layout the records start at 4 + 764 + 4 = 772, and 128 of them end at 98,564,
    // the first global.
    for (size_t i = 0; i < 128; ++i)
        EXPECT_EQ(std::memcmp(chunk.data() + 772 + 764 * i, &defaults, 764), 0) << i;
    EXPECT_EQ(wordAt(chunk, 98564), 127);
    EXPECT_EQ(wordAt(chunk, 98568), 26);
    EXPECT_EQ(wordAt(chunk, 98572), 1);
    // The comparison above would pass for any defaults, since both sides come from the same
    // source, so two values are pinned here.
    EXPECT_EQ(defaults.voices[0][kSubPitch], 0);
    EXPECT_EQ(defaults.voices[3][kLevel], 100);
}

TEST(IsmerChunk, RestoresWhatItSavedByteForByte) {
    IsmerPlugin first;
    // The step of 9 marks 15 records from 0 to 126, among them 18, which is loaded below; the
    // records between keep their defaults.
    for (int p = 0; p < 128; p += 9) {
        const IsmerProgram record = markedProgram(p);
        first.store().write(&record, p);
    }
    first.setProgram(18);
    // This edit has to follow setProgram, which would overwrite it. It exists only in the edit
    // program, so finding 33 after the restore shows that the edit record was used and not stored
    // program 18.
    first.engine().setParameter(3, kDecay, 33);
    first.engine().globals().SetValue(1, 99);
    const std::vector<uint8_t> saved = chunkOf(first);
    IsmerPlugin second;
    second.setChunk(const_cast<uint8_t*>(saved.data()), saved.size());
    EXPECT_EQ(chunkOf(second), saved);
    EXPECT_EQ(second.getProgram(), 18);
    EXPECT_EQ(second.engine().getParameter(3, kDecay), 33);
    EXPECT_EQ(second.engine().getParameter(2, kPitch), 18);
}

TEST(IsmerChunk, TheOlderLayoutWidensWithAnEmptyEffectArea) {
    std::vector<IsmerProgram> records;
    for (int p = 0; p < 128; ++p)
        records.push_back(markedProgram(p));
    // The edit record differs on purpose from record 5, which the program number names. Pitch 77
    // after loading proves that the voices follow the edit record; record 5 would give 5.
    const IsmerProgram edit = markedProgram(77);
    std::vector<uint8_t> older = olderChunk(edit, 5, records, {100, 50, 0});
    IsmerPlugin plugin;
    plugin.setChunk(older.data(), older.size());
    EXPECT_EQ(plugin.getProgram(), 5);
    EXPECT_EQ(plugin.engine().getParameter(2, kPitch), 77);
    EXPECT_EQ(plugin.getProgramName(), "Kit 77");
    EXPECT_EQ(plugin.getProgramName(12), "Kit 12");
    const std::vector<uint8_t> chunk = chunkOf(plugin);
    ASSERT_EQ(chunk.size(), 98576u);
    // The source record held 78..81 in these words, but the older layout does not carry them, so
    // they come back as zero.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(wordAt(chunk, 4 + 392 + 4 * size_t(i)), 0);
    for (size_t p = 0; p < 128; ++p) {
        IsmerProgram expected = records[p];
        expected.effect = {};
        ASSERT_EQ(std::memcmp(chunk.data() + 772 + 764 * p, &expected, 764), 0) << p;
    }
    EXPECT_EQ(wordAt(chunk, 98564), 100);
    EXPECT_EQ(wordAt(chunk, 98568), 50);
    EXPECT_EQ(wordAt(chunk, 98572), 0);
}

// All three globals get the same raw value, which shows their separate limits: 300 becomes 127,
// 127 and 1. A program number of 200 ends at 127, the last one.
TEST(IsmerChunk, RestoredProgramNumberAndGlobalsAreClamped) {
    struct Row {
        int32_t program, global;
        int32_t programOut;
        std::array<int32_t, 3> globalsOut;
    };
    for (const Row row : {Row{200, 300, 127, {127, 127, 1}}, Row{-3, -5, 0, {0, 0, 0}}, Row{64, 1, 64, {1, 1, 1}}}) {
        IsmerPlugin source;
        // The chunk comes from a fresh plugin, so the patched words are the only thing out of the
        // ordinary in it.
        std::vector<uint8_t> chunk = chunkOf(source);
        putWord(chunk, 768, row.program);
        for (size_t g = 0; g < 3; ++g)
            putWord(chunk, 98564 + 4 * g, row.global);
        IsmerPlugin plugin;
        plugin.setChunk(chunk.data(), chunk.size());
        EXPECT_EQ(plugin.getProgram(), row.programOut) << row.program;
        for (int g = 0; g < 3; ++g)
            EXPECT_EQ(plugin.engine().globals().GetValue(g), row.globalsOut[size_t(g)]) << row.global << " " << g;
    }
}

TEST(IsmerChunk, AChunkOfAnyOtherSizeOrNoneIsRefusedAndTheStateStays) {
    IsmerPlugin plugin;
    plugin.engine().setParameter(1, kPitch, 11);
    const std::vector<uint8_t> before = chunkOf(plugin);
    // The filler differs from the saved state, so a chunk accepted by mistake would show in the
    // comparison below.
    std::vector<uint8_t> bytes(before);
    for (uint8_t& b : bytes)
        b = 0x5A;
    // The sizes include one byte either side of both accepted lengths. The last one claims a byte
    // more than the buffer holds, which works because the engine compares the size before it reads
    // anything.
    for (unsigned long size : {0ul, 4ul, 96511ul, 96513ul, 98575ul, 98577ul})
        plugin.setChunk(bytes.data(), size);
    plugin.setChunk(nullptr, 98576);
    EXPECT_EQ(chunkOf(plugin), before);
    EXPECT_EQ(plugin.engine().getParameter(1, kPitch), 11);
}

TEST(IsmerChunk, HostileValuesInARestoredRecordReachTheVoicesClamped) {
    IsmerPlugin plugin;
    std::vector<uint8_t> chunk = chunkOf(plugin);
    // The range 412..763 covers 88 words, four voices of 22 values each, and leaves the texts and
    // effect values alone. Adding the offset makes each word different while all stay far below
    // zero.
    for (size_t at = 4 + 408; at < 4 + 760; at += 4)
        putWord(chunk, at, INT32_MIN + int32_t(at));
    plugin.setChunk(chunk.data(), chunk.size());
    for (int v = 0; v < 4; ++v)
        for (int i = 0; i < kVoiceParameterCount; ++i)
            EXPECT_EQ(plugin.engine().getParameter(v, i), 0);
    for (size_t at = 4 + 408; at < 4 + 760; at += 4)
        putWord(chunk, at, INT32_MAX);
    plugin.setChunk(chunk.data(), chunk.size());
    for (int i = 0; i < kVoiceParameterCount; ++i)
        EXPECT_EQ(plugin.engine().getParameter(3, i), kIsmerVoiceDescriptions[size_t(i)].maximum);
    // With every voice value at its maximum, both notes are handed in again for 20 blocks. The
    // buffers are reused, so the check reads the last block; a NaN would fail it as well, because
    // it compares false.
    std::vector<float> left(512), right(512);
    float* outputs[2] = {left.data(), right.data()};
    velmar::pelk::ProcessDataStructure<float> block;
    block.outputs = outputs;
    block.frames = 512;
    std::vector<velmar::pelk::MidiMessage> notes = {{0x90, 36, 127, 0}, {0x90, 39, 127, 3}};
    block.midiInEvents = &notes;
    for (int i = 0; i < 20; ++i)
        plugin.process2(block);
    for (float v : left)
        ASSERT_LE(std::fabs(v), 1.0f);
}

TEST(IsmerStore, IndicesTextsAndMovingRecords) {
    IsmerProgramDataProvider store;
    // The position comes first and the bank second: 5 + 1 x 128 = 133.
    EXPECT_EQ(store.patternIndex(5, 1), 133);
    EXPECT_EQ(store.allPatternSize(), 128);
    EXPECT_EQ(store.numberOfBanks(), 1);
    EXPECT_EQ(store.bankSize(3), 128);
    // Kinds 1 to 3 name the three texts of a record; the numbers on either side answer null.
    EXPECT_EQ(store.bibliographicalInformation(3, 4), nullptr);
    EXPECT_EQ(store.bibliographicalInformation(3, 0), nullptr);
    for (int p = 0; p < 8; ++p) {
        const IsmerProgram record = markedProgram(p);
        store.write(&record, p);
    }
    EXPECT_STREQ(store.bibliographicalInformation(3, 1), "Kit 3");
    EXPECT_STREQ(store.bibliographicalInformation(3, 2), "second 3");
    EXPECT_STREQ(store.bibliographicalInformation(3, 3), "");
    // Moving record 2 to place 5 shifts records 3, 4 and 5 down by one and leaves 6 where it was.
    // The call with swapped arguments below undoes it, so both directions are covered.
    store.insert(2, 5);
    const char* expected[] = {"Kit 0", "Kit 1", "Kit 3", "Kit 4", "Kit 5", "Kit 2", "Kit 6"};
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(store.bibliographicalInformation(i, 1), expected[i]) << i;
    store.insert(5, 2);
    EXPECT_STREQ(store.bibliographicalInformation(2, 1), "Kit 2");
    EXPECT_STREQ(store.bibliographicalInformation(5, 1), "Kit 5");
    EXPECT_EQ(store.load(128), nullptr);
    EXPECT_EQ(store.load(0, 3), store.load(3));
}

TEST(IsmerGlobals, ValuesAreClampedAndOutOfRangeIndicesIgnored) {
    IsmerGlobalParam globals;
    EXPECT_EQ(globals.GetValue(0), 127);
    EXPECT_EQ(globals.GetValue(1), 26);
    EXPECT_EQ(globals.GetValue(2), 1);
    globals.SetValue(2, 7);
    EXPECT_EQ(globals.GetValue(2), 1);
    globals.SetValue(0, -9);
    EXPECT_EQ(globals.GetValue(0), 0);
    // Index 3 is one past the last global: the write is ignored and the read answers 0.
    globals.SetValue(3, 5);
    EXPECT_EQ(globals.GetValue(3), 0);
}
