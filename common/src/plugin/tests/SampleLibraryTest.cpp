/*
 * Checks the list of sounds that a library builds from imported files. The fixture encodes records
 * into a real file, the library reads it back by path, and the entries are then asked for by
 * position. Two import rules are covered, and they treat a missing file differently: the default
 * rule reports success with nothing listed, while the raw-record rule reports failure. Imports add
 * to what a library already holds, so tests that count entries per file start each one with a new
 * library.
 */
#include "plugin/CSR4SampleLibrary.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include <gtest/gtest.h>

#include "plugin/MultiSoundWriter.h"

namespace fs = std::filesystem;
using velmar::pelk::CSR4SampleLibrary;
using namespace velmar::sorvik::plugin::multisound;

namespace {

class MultisoundList : public ::testing::Test {
protected:
    TempDir temp_;
    void SetUp() override {
        root_ = temp_.path();
    }

    std::string masterFile(const std::string& name, const std::vector<const char*>& names) const {
        std::vector<MultiSoundInfo> records;
        for (const char* n : names) {
            MultiSoundInfo info;
            // Copies exactly eight characters and no terminator, so each name passed in must be at
            // least that long. This is why short names are padded with blanks.
            std::copy(n, n + 8, info.name);
            info.sampleReference = 1;
            records.push_back(info);
        }
        const auto bytes = MultiSoundWriter::EncodeMaster(records);
        const std::string path = (fs::path(root_) / name).string();
        // Binary mode keeps the bytes as encoded, and the temporary stream closes with the
        // statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    std::string root_;
};

} // namespace

TEST_F(MultisoundList, ListsMultisoundsInFileOrderAsOneSection) {
    CSR4SampleLibrary library;
    EXPECT_TRUE(library.import(masterFile("Synth_mspara.bin.mod", {"Sine    ", "Saw Bass", "Pluck   "})));
    EXPECT_EQ(library.numberOfSampleCategories(), 1);
    EXPECT_EQ(library.numberOfSamples(), 3);
    EXPECT_EQ(library.numberOfSamples(0), 3);
    const char* expected[] = {"Sine    ", "Saw Bass", "Pluck   "};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(library.getSampleName(i), expected[i]) << "trailing blanks are part of the name";
        EXPECT_EQ(library.getSampleCategory(i), 0);
        // With a single section that starts at 0, the number within the section and the overall
        // index are the same.
        EXPECT_EQ(library.getSampleNumber(i), i);
        EXPECT_EQ(library.getIndexForSample(i), i);
        EXPECT_EQ(library.getSampleInfo(i, 0), "");
    }
    // 3 is one past the last entry and -1 lies before the first, so both ends of the range are
    // tried.
    EXPECT_EQ(library.getSampleName(3), "");
    EXPECT_EQ(library.getSampleName(-1), "");
}

TEST_F(MultisoundList, SecondImportAppends) {
    CSR4SampleLibrary library;
    const std::string path = masterFile("a.mod", {"One     ", "Two     "});
    library.import(path);
    library.import(path);
    // The same file imported twice is not recognised as a duplicate: entries 0 and 1 come from the
    // first import, 2 and 3 from the second.
    EXPECT_EQ(library.numberOfSamples(), 4);
    EXPECT_EQ(library.getSampleName(2), "One     ");
}

TEST_F(MultisoundList, ImportOutcomes) {
    // One file with 101 records is refused as a whole; the count of 0 below shows that no part of
    // it is kept.
    std::vector<const char*> tooMany(101, "Many    ");
    const struct {
        const char* what;
        std::string path;
        bool result;
    } cases[] = {
        {"missing file", (fs::path(root_) / "missing.mod").string(), true},
        {"empty file", masterFile("empty.mod", {}), true},
        {"refused file", masterFile("many.mod", tooMany), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSR4SampleLibrary library;
        // GoogleTest allows one capture of stderr at a time, so each row has to take its capture
        // back before the next begins. The text itself is not checked.
        testing::internal::CaptureStderr();
        EXPECT_EQ(library.import(c.path), c.result);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(library.numberOfSamples(), 0);
    }
}

// The keyboard's rule reads the raw records: whole twelve-byte records only, names of
// all eight bytes, and false only for a file that cannot be read.
TEST_F(MultisoundList, RawRecordRuleTakesEveryWholeRecord) {
    // Writes the bytes as given, without the encoder, so that files with cut-off records can be
    // made.
    const auto write = [&](const std::string& name, const std::string& bytes) {
        const std::string path = (fs::path(root_) / name).string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path;
    };
    // The length is passed because the literal contains zero bytes; without it the string would
    // end after "Pad". Three letters, five zeros and the four bytes of LINK make 12.
    std::string record("Pad\0\0\0\0\0LINK", 12);
    // 23 bytes are one whole record and 11 left over, which gives one entry. 11 bytes hold no
    // whole record, yet the file was readable, so the import still succeeds.
    const struct {
        const char* what;
        std::string path;
        bool result;
        int entries;
    } cases[] = {
        {"23 bytes", write("23.mod", record + std::string(11, 'x')), true, 1},
        {"11 bytes", write("11.mod", std::string(11, 'x')), true, 0},
        {"missing file", (fs::path(root_) / "missing.mod").string(), false, 0},
        {"a folder", root_, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSR4SampleLibrary library(CSR4SampleLibrary::ImportRule::RawRecords);
        EXPECT_EQ(library.import(c.path), c.result);
        EXPECT_EQ(library.numberOfSamples(), c.entries);
    }
    CSR4SampleLibrary library(CSR4SampleLibrary::ImportRule::RawRecords);
    ASSERT_TRUE(library.import(write("two.mod", record + record)));
    // The expected name is built with a length as well, so the comparison covers the five zero
    // bytes; LINK after them is not part of the name.
    EXPECT_EQ(library.getSampleName(1), std::string("Pad\0\0\0\0\0", 8));
    EXPECT_EQ(library.numberOfSampleCategories(), 1);
}
