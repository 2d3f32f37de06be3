/*
 * Builds small binary sample lists, imports them and checks the order and lookups that result.
 * encode() lays out the records, write() puts them in a temporary folder, and entries() reads the
 * imported list back in its own order. A sample has an index in the sorted list and also a number,
 * which is its record's position in the file from 0. Categories are counted from 1 in the file but
 * from 0 in the queries.
 */
#include "plugin/CadrixSampleLibrary.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include <gtest/gtest.h>

using velmar::pelk::CadrixSampleLibrary;

namespace {

struct Record {
    int32_t category; // counted from 1, as stored
    std::string name;
};

// A record takes 24 bytes: the category in 4 bytes with the low byte first, the name in 12 bytes
// padded with zeros, and 8 bytes of filler.
std::vector<uint8_t> encode(const std::vector<Record>& records) {
    std::vector<uint8_t> bytes;
    for (const Record& r : records) {
        uint8_t record[24] = {};
        // The cast keeps the bit pattern of a negative category, so -5 is written as FB FF FF FF.
        const uint32_t category = uint32_t(r.category);
        for (int i = 0; i < 4; ++i)
            record[i] = uint8_t(category >> (8 * i));
        std::memcpy(record + 4, r.name.data(), std::min<size_t>(r.name.size(), 12));
        // Non-zero filler follows the name, so a 12-character name has no terminating zero and a
        // reader that runs past the field would pick up 0xAB.
        std::memset(record + 16, 0xAB, 8);
        bytes.insert(bytes.end(), record, record + 24);
    }
    return bytes;
}

std::string write(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir.file(name);
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

std::vector<std::pair<int, std::string>> entries(CadrixSampleLibrary& list) {
    std::vector<std::pair<int, std::string>> out;
    for (int i = 0; i < list.numberOfSamples(); ++i)
        out.push_back({list.getSampleNumber(i), list.getSampleName(i)});
    return out;
}

} // namespace

TEST(CadrixSampleLibrary, OrdersRecordsByCategoryKeepingFileOrderWithin) {
    TempDir dir;
    CadrixSampleLibrary list;
    ASSERT_TRUE(list.import(
        write(dir, "drumparam_category.bin",
              encode({{3, "Ride"}, {1, "Kick A"}, {3, "Crash"}, {1, "Kick B"}, {1, "TwelveCharsX"}}))));
    // Ride is record 0 but has category 3, so it comes after the three records of category 1.
    EXPECT_EQ(entries(list),
              (std::vector<std::pair<int, std::string>>{
                  {1, "Kick A"}, {3, "Kick B"}, {4, "TwelveCharsX"}, {0, "Ride"}, {2, "Crash"}}));
    EXPECT_EQ(list.numberOfSampleCategories(), 3);
    EXPECT_EQ(list.numberOfSamples(0), 3);
    EXPECT_EQ(list.numberOfSamples(1), 0) << "a category without records still makes a section";
    EXPECT_EQ(list.numberOfSamples(2), 2);
    EXPECT_EQ(list.getSampleCategory(3), 2);
    EXPECT_EQ(list.getIndexForSample(2), 4);
    EXPECT_EQ(list.getIndexForSample(0), 3);
    // 0 is also the index of the first entry, so the result alone does not tell an unknown number
    // from a match.
    EXPECT_EQ(list.getIndexForSample(9), 0) << "a number no record has";
    EXPECT_EQ(list.getSampleName(5), "");
    EXPECT_EQ(list.getSampleNumber(-1), 0);
    EXPECT_EQ(list.getSampleInfo(0, 0), "");
}

// Two categories stored as 2, 1, 2, 1: the second category's records come after the first's.
TEST(CadrixSampleLibrary, AlternatingCategoriesGroupIntoTwoSections) {
    TempDir dir;
    CadrixSampleLibrary list;
    ASSERT_TRUE(list.import(write(dir, "alternating.bin", encode({{2, "A"}, {1, "B"}, {2, "C"}, {1, "D"}}))));
    EXPECT_EQ(entries(list),
              (std::vector<std::pair<int, std::string>>{{1, "B"}, {3, "D"}, {0, "A"}, {2, "C"}}));
    EXPECT_EQ(list.numberOfSampleCategories(), 2);
    EXPECT_EQ(list.numberOfSamples(0), 2);
    EXPECT_EQ(list.numberOfSamples(1), 2);
    EXPECT_EQ(list.getIndexForSample(2), 3);
    EXPECT_EQ(list.getSampleNumber(0), 1);
}

TEST(CadrixSampleLibrary, ReportsWhetherTheFileHeldAnyByte) {
    TempDir dir;
    CadrixSampleLibrary list;
    ASSERT_TRUE(list.import(write(dir, "a.bin", encode({{1, "Kick"}, {2, "Snare"}}))));

    EXPECT_FALSE(list.import(dir.file("missing.bin")));
    EXPECT_FALSE(list.import(write(dir, "empty.bin", {})));
    EXPECT_EQ(list.numberOfSamples(), 2) << "an unreadable or empty file keeps the list";

    // A partial record at the end is not a record.
    std::vector<uint8_t> bytes = encode({{2, "Snare"}});
    // 24 + 10 = 34 bytes: one whole record and 10 bytes that are dropped.
    bytes.resize(bytes.size() + 10, 1);
    EXPECT_TRUE(list.import(write(dir, "tail.bin", bytes)));
    EXPECT_EQ(entries(list), (std::vector<std::pair<int, std::string>>{{0, "Snare"}}));
    EXPECT_EQ(list.numberOfSampleCategories(), 2);

    // A file of 1 to 23 bytes holds no record: no entries, and one category of none.
    for (size_t size : {1u, 10u, 23u}) {
        EXPECT_TRUE(list.import(write(dir, "short.bin", std::vector<uint8_t>(size, 1)))) << size;
        EXPECT_EQ(list.numberOfSamples(), 0) << size;
        EXPECT_EQ(list.numberOfSampleCategories(), 1) << size;
        EXPECT_EQ(list.numberOfSamples(0), 0) << size;
    }
}

TEST(CadrixSampleLibrary, SkipsRecordsWhoseCategoryIsOutOfRange) {
    TempDir dir;
    CadrixSampleLibrary list;
    ASSERT_TRUE(list.import(write(dir, "bad.bin",
                                  encode({{0, "Zero"},
                                          {2, "Snare"},
                                          {-5, "Minus"},
                                          {0x7FFFFFFF, "Huge"},
                                          {CadrixSampleLibrary::kMaximumCategories, "Last"}}))));
    // Skipped records still use up a number: Snare keeps 1 and Last keeps 4. The maximum itself is
    // a valid category.
    EXPECT_EQ(entries(list), (std::vector<std::pair<int, std::string>>{{1, "Snare"}, {4, "Last"}}));
    EXPECT_EQ(list.numberOfSampleCategories(), CadrixSampleLibrary::kMaximumCategories);
}
