// The bank parameter files as outside input: whole records only, link words checked
// against the file, oversized multisample files refused.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "KrevisBankWriter.h"
#include "pcm/ParameterReader.h"
#include "TempDir.h"

namespace {

using namespace velmar::pellux::PCM;

// Returns the path so that a file can be written inside the call that reads it.
std::string writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    KrevisBankWriter::writeFile(path, bytes);
    return path;
}

// Packs the word as MultisampleRecord unpacks it: link(3, 5) gives 0x00051203, so zoneCount() is 3
// and firstZone() 5. The filled middle byte would show up in the count if the mask were missing. A
// count must fit in eight bits.
MultisampleRecord link(uint32_t count, uint32_t first) {
    MultisampleRecord record;
    record.link = (first << 16) | 0x1200u | count; // bits 8-15 are not used
    return record;
}

TEST(ParameterReader, MultisampleFileGivesWholeRecords) {
    TempDir dir;
    // Starts with a leftover record, so a reader that appended instead of replacing would be
    // noticed.
    std::vector<MultisampleRecord> out{MultisampleRecord{}};
    // 30 bytes are two records of 12 and 6 bytes over, which are dropped.
    std::vector<uint8_t> bytes(30, 0);
    std::memcpy(bytes.data(), "Piano 1 ", 8);
    // Byte 8 is the lowest byte of the little-endian link word, the one that holds the zone count.
    bytes[8] = 4;
    ParameterReader::ReadFrom(writeBytes(dir / "a", bytes), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].nameString(), "Piano 1 ");
    EXPECT_EQ(out[0].zoneCount(), 4u);

    // The vector still holds two records here, so this shows that a refused path also clears it.
    ParameterReader::ReadFrom("", out);
    EXPECT_TRUE(out.empty());
    ParameterReader::ReadFrom(dir / "missing", out);
    EXPECT_TRUE(out.empty());

    testing::internal::CaptureStderr();
    ParameterReader::ReadFrom(writeBytes(dir / "big", std::vector<uint8_t>(10000, 1)), out);
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1);
    // One byte below the refused size: 9,999 / 12 gives 833 whole records, with 3 bytes left over.
    ParameterReader::ReadFrom(writeBytes(dir / "largest", std::vector<uint8_t>(9999, 1)), out);
    EXPECT_EQ(out.size(), 833u);
}

TEST(ParameterReader, ZoneRecordsFollowTheLinkWord) {
    TempDir dir;
    std::vector<uint8_t> zones(10 * ZoneRecord::kSize);
    for (size_t i = 0; i < zones.size(); ++i)
        zones[i] = uint8_t(i / ZoneRecord::kSize); // each record's bytes name its index
    const std::string path = writeBytes(dir / "zones", zones);
    std::vector<ZoneRecord> out;
    ParameterReader::ReadSampleParameters(path, link(3, 5), out);
    ASSERT_EQ(out.size(), 3u); // from byte 120
    EXPECT_EQ(out[0].topKey, 5);
    EXPECT_EQ(out[2].topKey, 7);

    // The vector enters the first case with three records, so it must be cleared. "Records past
    // the end" asks for records 8 to 10, which need 264 bytes of a 240-byte file; the two that
    // exist are not returned either.
    const struct {
        const char* what;
        std::string path;
        MultisampleRecord record;
    } empty[] = {
        {"count 0", path, link(0, 2)},
        {"empty path", "", link(3, 0)},
        {"records past the end", path, link(3, 8)},
        {"first index far out", path, link(255, 0xFFFF)},
        {"missing file", dir / "missing", link(1, 0)},
    };
    for (const auto& c : empty) {
        SCOPED_TRACE(c.what);
        // Captured only to keep the output quiet; the text is not checked here.
        testing::internal::CaptureStderr();
        ParameterReader::ReadSampleParameters(c.path, c.record, out);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(out.empty());
    }
}

} // namespace

// A parameter file that is a FIFO or a folder is refused with a line naming it, without
// waiting for a writer that never comes.
TEST(ParameterReader, AFileThatIsNoRegularFileIsRefusedByName) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder");
    for (const std::string name : {"fifo", "folder"}) {
        std::vector<MultisampleRecord> records{MultisampleRecord{}};
        testing::internal::CaptureStderr();
        ParameterReader::ReadFrom(dir / name, records);
        std::vector<ZoneRecord> zones;
        // The count must not be 0, as that gives an empty result even for a good file.
        ParameterReader::ReadSampleParameters(dir / name, link(3, 0), zones);
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(records.empty()) << name;
        EXPECT_TRUE(zones.empty()) << name;
        // Two lines, one from each reader.
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 2) << error;
        EXPECT_NE(error.find(dir / name), std::string::npos) << error;
    }
}
