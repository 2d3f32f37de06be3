/*
 * Builds small sound bank files in a temporary directory and checks the way from file to playable
 * buffer. A master record's reference picks a run of zone records, whose byte offsets then pick
 * frames of the PCM file; loading those frames rewrites the offsets as frame positions in the
 * buffer. The writer is tested against the same readers, so both must agree on every byte. The
 * readers remember answers for files they have read, so a test that needs a fresh answer has to
 * use a new path or another reference.
 */
#include "plugin/MasterParameterReader.h"
#include "plugin/MultiSoundPathResolver.h"
#include "plugin/MultiSoundWriter.h"
#include "plugin/SampleDataReader.h"
#include "plugin/SampleParameterReader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include <gtest/gtest.h>

#include "foundation/Bundle.h"
#include "plugin/ByteWriter.h"

namespace fs = std::filesystem;
using namespace velmar::sorvik::plugin::multisound;
using Bytes = std::vector<uint8_t>;

namespace {

// GoogleTest makes a new fixture for each test, so each one starts with its own TempDir and cannot
// meet files or remembered paths of another.
class MultisoundFiles : public ::testing::Test {
protected:
    TempDir temp_;
    void SetUp() override {
        root_ = temp_.path();
    }

    std::string path(const std::string& name) const { return (fs::path(root_) / name).string(); }

    // Replaces any earlier file of that name and makes missing parent directories first, which
    // nested names such as "Bundle/Resources/..." need. The stream closes on return, so the bytes
    // are in the file before the caller hands the path to a reader.
    std::string write(const std::string& name, const Bytes& bytes) const {
        fs::create_directories(fs::path(path(name)).parent_path());
        std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path(name);
    }

    // Stream buffer iterators take every byte as it is, whitespace included. A file that cannot be
    // opened gives an empty result, which then fails the comparison with the expected bytes.
    Bytes read(const std::string& file) const {
        std::ifstream in(file, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    std::string root_;
};

// The name must have at least 8 characters, because exactly 8 are copied and no terminator is
// looked for; callers pad with spaces. In the reference the upper 16 bits are the first zone
// record and the lowest byte is the number of zones: 0x50003 means three zones from record 5.
MultiSoundInfo info(const char* name, uint32_t reference) {
    MultiSoundInfo result;
    std::copy(name, name + 8, result.name);
    result.sampleReference = reference;
    return result;
}

// The three positions are byte offsets into the PCM data, two bytes to a frame, and end is the
// offset of the last frame itself. Offsets 0 to 10 therefore cover six frames, 0 to 5.
SampleParameter zone(uint8_t topKey, uint32_t start, uint32_t loopStart, uint32_t end) {
    SampleParameter p;
    p.topKey = topKey;
    p.start = start;
    p.loopStart = loopStart;
    p.end = end;
    return p;
}

// Zone records whose top keys count 0, 1, 2, ... so a run can be recognised.
Bytes numberedZones(int count) {
    std::vector<SampleParameter> zones;
    // Offsets 0, 2, 2 form a valid sample of two frames, so when a run of these zones is refused
    // the cause is the run and not a zone in it.
    for (int i = 0; i < count; ++i)
        zones.push_back(zone(uint8_t(i), 0, 2, 2));
    return MultiSoundWriter::EncodeSampleParameters(zones);
}

// Widens the keys to int, so they compare with plain int lists and a failure prints numbers
// instead of characters.
std::vector<int> topKeys(const std::vector<SampleParameter>& zones) {
    std::vector<int> keys;
    for (const auto& z : zones)
        keys.push_back(z.topKey);
    return keys;
}

// Start, loopStart and end stay unset because the writer places the frames and works out the
// offsets. A loopFrame of -1 makes a zone that does not loop. The other parameters get values that
// differ from each other, so a swapped field shows up in a round trip.
MultiSoundWriter::Zone ramp(uint8_t topKey, int frames, int loopFrame) {
    MultiSoundWriter::Zone z;
    z.parameter.topKey = topKey;
    z.parameter.rootKey = 48;
    z.parameter.rootFine = 17;
    z.parameter.loopTune = -5;
    z.parameter.level = 0xC000;
    for (int i = 0; i < frames; ++i)
        z.frames.push_back(int16_t(i * 1000 - 20000));
    z.loopFrame = loopFrame;
    return z;
}

} // namespace

TEST_F(MultisoundFiles, WrittenBankReadsBackByteForByte) {
    MultiSoundWriter writer;
    // Covers a looped and an unlooped zone in one multisound, then a second multisound whose run
    // must start after them. "Single12" uses the full 8 characters and the lowest top key accepted
    // for a last zone, 120.
    ASSERT_TRUE(writer.addMultiSound("Ramp", {ramp(59, 8, 2), ramp(127, 5, -1)}));
    ASSERT_TRUE(writer.addMultiSound("Single12", {ramp(120, 4, 0)}));
    ASSERT_TRUE(writer.writeTo(root_, "Bank"));

    const std::string master = path("Bank_mspara.bin.mod");
    const std::string params = path("Bank_smplpara.bin.mod");
    const std::string pcm = path("Bank_smpldata.bin.mod");
    const auto records = MasterParameterReader::ReadFrom(master);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].displayName(), "Ramp    ");
    EXPECT_EQ(read(master), MultiSoundWriter::EncodeMaster(records));

    // The runs are joined in master order and compared with the whole parameter file, so a gap, an
    // overlap or a wrong order between multisounds would fail here.
    std::vector<SampleParameter> all;
    for (const auto& record : records) {
        const auto zones = SampleParameterReader::ReadFrom(params, record);
        ASSERT_EQ(int(zones.size()), record.sampleCount());
        all.insert(all.end(), zones.begin(), zones.end());
    }
    EXPECT_EQ(read(params), MultiSoundWriter::EncodeSampleParameters(all));
    EXPECT_EQ(read(pcm), MultiSoundWriter::EncodePCM(writer.pcm()));

    // The first multisound loads into a buffer with its loop wrap stored as a copy.
    auto zones = SampleParameterReader::ReadFrom(params, records[0]);
    // The fill value 7 cannot come from a ramp, whose frames are multiples of 1000, so a frame
    // that was not written stays recognisable.
    std::vector<int16_t> buffer(32, 7);
    ASSERT_TRUE(SampleDataReader::ReadFrom(pcm, zones, buffer));
    EXPECT_EQ(zones[0].start, 0u);
    EXPECT_EQ(zones[0].loopStart, 2u);
    EXPECT_EQ(zones[0].end, 7u);
    EXPECT_EQ(buffer[7], buffer[2]);
    // The first zone takes buffer frames 0 to 7, so the second one's five frames land at 8 to 12.
    EXPECT_EQ(zones[1].start, 8u);
    EXPECT_EQ(zones[1].end, 12u);
    EXPECT_FALSE(zones[1].loops());
    const std::vector<int16_t> expected(writer.pcm().begin(), writer.pcm().begin() + 13);
    EXPECT_EQ(std::vector<int16_t>(buffer.begin(), buffer.begin() + 13), expected);
    EXPECT_EQ(buffer[13], 7) << "frames past the multisound are left alone";
}

TEST_F(MultisoundFiles, FieldsTheReadersIgnoreSurviveARoundTrip) {
    // Each byte gets its own value with the top bit set, which exposes swapped bytes and wrong
    // signs: byte 1, 0x81, must read as -127, while bytes 6 and 7 give the level 0x8786, low byte
    // first. Bytes without a check of their own are covered by the final comparison. The offsets
    // are set separately, as the counting pattern is replaced there by a plain, ordered sample.
    Bytes raw(24);
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = uint8_t(0x80 + i);
    // Offsets that describe a consistent sample: start 0x10, loop start 0x20, end 0x30.
    raw[12] = 0x10, raw[13] = raw[14] = raw[15] = 0;
    raw[16] = 0x20, raw[17] = raw[18] = raw[19] = 0;
    raw[20] = 0x30, raw[21] = raw[22] = raw[23] = 0;
    const std::string params = write("p.bin", raw);
    // The reference is stored low byte first, so 0x01 is the zone count. The 0xAB after it must
    // not enter the count, yet has to come back when the record is encoded again.
    const Bytes masterBytes = {'N', 'a', 'm', 'e', ' ', ' ', ' ', ' ', 0x01, 0xAB, 0x00, 0x00};
    const std::string master = write("m.bin", masterBytes);

    const auto records = MasterParameterReader::ReadFrom(master);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(MultiSoundWriter::EncodeMaster(records), masterBytes);
    const auto zones = SampleParameterReader::ReadFrom(params, records[0]);
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0].loopTune, int8_t(0x81));
    EXPECT_EQ(zones[0].rootKey, 0x84);
    EXPECT_EQ(zones[0].rootFine, 0x85);
    EXPECT_EQ(zones[0].level, 0x8786);
    EXPECT_EQ(MultiSoundWriter::EncodeSampleParameters(zones), raw);
}

TEST_F(MultisoundFiles, MasterFileOfTwentyFiveBytesHoldsTwoMultisounds) {
    Bytes bytes = MultiSoundWriter::EncodeMaster(
        std::vector{info("First   ", MultiSoundInfo::MakeReference(0, 2)), info("Second  ", 0x50003)});
    // Two records of 12 bytes make 24; the stray 25th byte is ignored and does not make the file
    // corrupt.
    bytes.push_back(0xEE);
    const auto records = MasterParameterReader::ReadFrom(write("m.bin", bytes));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].displayName(), "Second  ");
    EXPECT_EQ(records[1].firstSample(), 5);
    EXPECT_EQ(records[1].sampleCount(), 3);
}

TEST_F(MultisoundFiles, ReferenceSelectsItsRunOfZones) {
    const std::string params = write("p.bin", numberedZones(10));
    EXPECT_EQ(topKeys(SampleParameterReader::ReadFrom(params, info("x       ", 0x50003))),
              (std::vector<int>{5, 6, 7}));
    // A refusal also returns an empty list, so only the silent error stream shows that zero zones
    // is a valid request. The first record, 0xFFFF in the second call, is far past the ten in the
    // file and does not matter when the count is 0.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(SampleParameterReader::ReadFrom(params, info("x       ", 0x50000)).empty());
    EXPECT_TRUE(SampleParameterReader::ReadFrom(params, info("x       ", 0xFFFF0000)).empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "an empty multisound is not corrupt";
}

TEST_F(MultisoundFiles, ReadersServeRepeatedRequestsFromTheCache) {
    const std::string master =
        write("m.bin", MultiSoundWriter::EncodeMaster(std::vector{info("Old     ", 1)}));
    const std::string params = write("p.bin", numberedZones(4));
    ASSERT_EQ(MasterParameterReader::ReadFrom(master).size(), 1u);
    ASSERT_EQ(topKeys(SampleParameterReader::ReadFrom(params, info("a       ", 0x10002))),
              (std::vector<int>{1, 2}));

    // Changed files are not read again for requests already answered...
    write("m.bin", Bytes(36, ' '));
    Bytes changed = numberedZones(4);
    // Stepping by the record size touches only the first byte of each record, its top key, so keys
    // 0 to 3 become 100 to 103. A key of 100 or more thus proves that the file was read again.
    for (size_t i = 0; i < changed.size(); i += SampleParameter::kSize)
        changed[i] += 100;
    write("p.bin", changed);
    EXPECT_EQ(MasterParameterReader::ReadFrom(master)[0].displayName(), "Old     ");
    EXPECT_EQ(topKeys(SampleParameterReader::ReadFrom(params, info("a       ", 0x10002))),
              (std::vector<int>{1, 2}));
    // ...but another reference into the same file is a request of its own.
    EXPECT_EQ(topKeys(SampleParameterReader::ReadFrom(params, info("b       ", 0x20002))),
              (std::vector<int>{102, 103}));
}

// A failed read must leave nothing in the cache. If the empty answer were remembered, the files
// written afterwards would never be seen under the same paths.
TEST_F(MultisoundFiles, MissingFilesAreAskedForAgain) {
    const std::string master = path("m.bin");
    const std::string params = path("p.bin");
    EXPECT_TRUE(MasterParameterReader::ReadFrom(master).empty());
    EXPECT_TRUE(SampleParameterReader::ReadFrom(params, info("a       ", 1)).empty());
    write("m.bin", MultiSoundWriter::EncodeMaster(std::vector{info("Late    ", 1)}));
    write("p.bin", numberedZones(1));
    EXPECT_EQ(MasterParameterReader::ReadFrom(master).size(), 1u);
    EXPECT_EQ(SampleParameterReader::ReadFrom(params, info("a       ", 1)).size(), 1u);
}

TEST_F(MultisoundFiles, CorruptFilesAreRefusedWithADiagnostic) {
    struct Case {
        const char* what;
        Bytes master;     // read as a master file when not empty
        Bytes parameters; // otherwise read as sample parameters with `reference`
        uint32_t reference;
    };
    // Three records are 72 bytes; cutting 12 leaves two and a half, so a run of three ends inside
    // the last one.
    Bytes truncated = numberedZones(3);
    truncated.erase(truncated.end() - 12, truncated.end());
    std::vector<MultiSoundInfo> tooMany(101, info("Many    ", 1));
    // Each case breaks one rule just past its edge. Reference 0x30002 asks for records 3 and 4
    // where 3 is the last, and the file of 120 zones is long enough for 101, so that request can
    // fail only on the limit of zones.
    const Case cases[] = {
        {"records cut short", {}, truncated, 3},
        {"run beyond the end", {}, numberedZones(4), 0x30002},
        {"more zones than an oscillator holds", {}, numberedZones(120), 101},
        {"end before start",
         {},
         MultiSoundWriter::EncodeSampleParameters(std::vector{zone(127, 8, 9, 4)}),
         1},
        {"loop before start",
         {},
         MultiSoundWriter::EncodeSampleParameters(std::vector{zone(127, 8, 4, 20)}),
         1},
        {"more than 100 multisounds", MultiSoundWriter::EncodeMaster(tooMany), {}, 0},
        {"a multisound of 101 zones",
         MultiSoundWriter::EncodeMaster(std::vector{info("Big     ", 101)}),
         {},
         0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case has its own file name, so no answer remembered from an earlier case can stand
        // in for reading this one.
        const std::string file = path("case" + std::to_string(n++));
        testing::internal::CaptureStderr();
        if (!c.master.empty()) {
            write(fs::path(file).filename(), c.master);
            EXPECT_TRUE(MasterParameterReader::ReadFrom(file).empty());
        } else {
            write(fs::path(file).filename(), c.parameters);
            EXPECT_TRUE(SampleParameterReader::ReadFrom(file, info("Bad     ", c.reference)).empty());
        }
        // An empty result alone could also come from a missing file; the message shows that the
        // contents were turned down.
        EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
    }
}

// The first zone whose top key is at or above the note wins: note 48 passes the zone ending at 47
// and takes index 1. Notes above the last top key still play the last zone, notes below 0 the
// first, and only an empty list gives -1.
TEST(ZoneLookup, NotePlaysTheFirstZoneReachingIt) {
    const std::vector<SampleParameter> zones = {zone(47, 0, 1, 1), zone(71, 0, 1, 1), zone(127, 0, 1, 1)};
    const std::vector<SampleParameter> short_ = {zone(40, 0, 1, 1), zone(100, 0, 1, 1)};
    const struct {
        const std::vector<SampleParameter>* zones;
        int note;
        int expected;
    } cases[] = {
        {&zones, -3, 0},   {&zones, 0, 0},    {&zones, 47, 0},   {&zones, 48, 1},
        {&zones, 71, 1},   {&zones, 72, 2},   {&zones, 120, 2},  {&zones, 127, 2},
        {&short_, 100, 1}, {&short_, 101, 1}, {&short_, 500, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SampleParameter::FindZone(*c.zones, c.note), c.expected) << "note " << c.note;
    EXPECT_EQ(SampleParameter::FindZone({}, 60), -1);
}

TEST_F(MultisoundFiles, SampleDataSharesFramesOfZonesWithOneStart) {
    std::vector<int16_t> frames;
    for (int i = 0; i < 10; ++i)
        frames.push_back(int16_t(-100 * i));
    const std::string pcm = write("d.bin", MultiSoundWriter::EncodePCM(frames));
    // The first two zones share start 0, so their six frames are loaded once. The third covers
    // file frames 6 to 8, and its loop start of 30 lies past its end of 16.
    std::vector<SampleParameter> zones = {zone(40, 0, 4, 10), zone(80, 0, 4, 10), zone(127, 12, 30, 16)};
    std::vector<int16_t> buffer(12, 1);
    ASSERT_TRUE(SampleDataReader::ReadFrom(pcm, zones, buffer));
    // Frame 5 holds -200, the copy of loop frame 2, instead of the file's -500. Nine frames are
    // used, and the last three keep their fill value.
    EXPECT_EQ(buffer, (std::vector<int16_t>{0, -100, -200, -300, -400, -200, -600, -700, -800, 1, 1, 1}));
    // Each row is start, loop start and end in buffer frames. The third zone's loop start is
    // pulled back to its end, frame 8.
    const uint32_t expected[3][3] = {{0, 2, 5}, {0, 2, 5}, {6, 8, 8}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(zones[i].start, expected[i][0]) << i;
        EXPECT_EQ(zones[i].loopStart, expected[i][1]) << i;
        EXPECT_EQ(zones[i].end, expected[i][2]) << i;
    }
}

TEST_F(MultisoundFiles, SampleDataThatDoesNotFitLoadsNothing) {
    const std::string pcm = write("d.bin", MultiSoundWriter::EncodePCM(std::vector<int16_t>(10, 5)));
    // In the first case offset 20 means frame 10, while the file ends with frame 9. The second and
    // third start with a zone that fits by itself, so they show that one bad zone stops the whole
    // load: there five and five frames need ten places and the buffer has nine.
    const struct {
        const char* what;
        std::vector<SampleParameter> zones;
        size_t bufferFrames;
    } cases[] = {
        {"last frame beyond the file", {zone(127, 0, 0, 20)}, 64},
        {"start beyond the file", {zone(60, 0, 0, 4), zone(127, 40, 42, 42)}, 64},
        {"frames beyond the buffer", {zone(60, 0, 0, 8), zone(127, 10, 10, 18)}, 9},
        {"end before start", {zone(127, 8, 8, 2)}, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // ReadFrom converts the zones in place, so each case works on a copy and keeps the
        // original to compare with.
        auto zones = c.zones;
        std::vector<int16_t> buffer(c.bufferFrames, 3);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(SampleDataReader::ReadFrom(pcm, zones, buffer));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
        EXPECT_EQ(buffer, std::vector<int16_t>(c.bufferFrames, 3));
        // Comparing the encoded bytes checks all stored fields at once: after a refusal the zones
        // must still hold byte offsets, not half-converted positions.
        EXPECT_EQ(MultiSoundWriter::EncodeSampleParameters(zones),
                  MultiSoundWriter::EncodeSampleParameters(c.zones));
    }
    std::vector<SampleParameter> zones = {zone(127, 0, 0, 2)};
    std::vector<int16_t> buffer(4, 3);
    EXPECT_FALSE(SampleDataReader::ReadFrom(path("missing.bin"), zones, buffer));
    EXPECT_EQ(buffer, std::vector<int16_t>(4, 3));
}

TEST_F(MultisoundFiles, WriterRefusesBanksTheOscillatorsCannotPlay) {
    // Each entry goes one step over a limit or breaks one rule: 9 characters in the name, top key
    // 119 where the last zone has to reach 120, or a single frame more than the buffer holds.
    const struct {
        const char* what;
        std::string name;
        std::vector<MultiSoundWriter::Zone> zones;
    } cases[] = {
        {"name over 8 characters", "LongName9", {ramp(127, 4, 0)}},
        {"no zones", "Empty", {}},
        {"last zone below key 120", "Low", {ramp(119, 4, 0)}},
        {"descending zones", "Order", {ramp(80, 4, 0), ramp(60, 4, 0), ramp(127, 4, 0)}},
        {"frames beyond an oscillator buffer", "Huge", {ramp(127, int(kPCMBufferFrames) + 1, 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new writer for each case lets the checks below prove that a refused multisound leaves
        // neither a record nor any frames behind.
        MultiSoundWriter writer;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(writer.addMultiSound(c.name, c.zones));
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
        EXPECT_TRUE(writer.masterRecords().empty());
        EXPECT_TRUE(writer.pcm().empty());
    }
}

TEST_F(MultisoundFiles, ResolverFindsABanksFilesInTheMainBundle) {
    write("Bundle/Resources/Palvio_mspara.bin.mod", Bytes(12));
    write("Bundle/Resources/Palvio_smplpara.bin.mod", Bytes(24));
    // The resolver is given only a bank name, so the main bundle must be set before the first
    // lookup. The files are searched for in its Resources directory.
    fnd::Bundle::setMain(path("Bundle"));
    EXPECT_EQ(MultiSoundPathResolver::ResolveMasterFilePath("Palvio"),
              path("Bundle/Resources/Palvio_mspara.bin.mod"));
    EXPECT_EQ(MultiSoundPathResolver::ResolveParameterFilePath("Palvio"),
              path("Bundle/Resources/Palvio_smplpara.bin.mod"));
    // No PCM file was written for this bank, so the answer is an empty string and not the path
    // where the file would be; an unknown bank gives the same.
    EXPECT_EQ(MultiSoundPathResolver::ResolvePCMFilePath("Palvio"), "");
    EXPECT_EQ(MultiSoundPathResolver::ResolveMasterFilePath("Dallow"), "");
}
