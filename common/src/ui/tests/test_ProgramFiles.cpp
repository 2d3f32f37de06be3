// The user bank file and the export file: their exact bytes, and imports that append
// the programs of a good file and refuse a bad one without touching the bank.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

#include "ProgramBankFixture.h"
#include "TempDir.h"
#include "plugin/ByteWriter.h"
#include "ui/AUv3ProgramFile.h"

using namespace program_test;

namespace {

// Both processors are named Tester, so a file written by one is accepted by the other. The
// initialiser holds one list of program names per bank: bank 0 has Init, bank 1 is empty and bank
// 2 is the user bank, hence the 2 passed to the file functions. The user programs of the two have
// different names, so a changed bank shows up in the list of names.
class ProgramFiles : public ::testing::Test {
protected:
    std::unique_ptr<Processor> exporter = makeProcessor("Tester", {{"Init"}, {}, {"Lead", "Bass", "Pad"}});
    std::unique_ptr<Processor> importer = makeProcessor("Tester", {{"Init"}, {}, {"Mine 1", "Mine 2"}});
    TempDir dir;
};

TEST_F(ProgramFiles, ExportFileIsTheWordTheZeroPaddedNameAndTheUserBlock) {
    const std::string path = dir.file("Tester_User.tester_programs");
    ASSERT_TRUE(writeExportFile(exporter.get(), path, 2));
    const std::vector<uint8_t> bytes = readFile(path);
    // The checks below form iterators up to offset 84, which is the 4-byte word, the 60-byte name
    // and the 20-byte block header. A shorter file has to end the test here.
    ASSERT_GT(bytes.size(), 84u);

    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0x00, 0x01, 0x00, 0x00}));
    std::vector<uint8_t> name(60, 0);
    std::copy_n("Tester", 6, name.begin());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 64), name);

    EXPECT_EQ(wordAt(bytes, 64), 0x400u);
    EXPECT_EQ(wordAt(bytes, 68), kParameters);
    // The size word counts the chunk alone: the whole file less the 64-byte head and the 20-byte
    // block header.
    EXPECT_EQ(wordAt(bytes, 72), bytes.size() - 64 - 20);
    EXPECT_EQ(wordAt(bytes, 76), 4u);
    EXPECT_EQ(wordAt(bytes, 80), 0u);
    auto* controller = exporter->getController();
    // writeProgramBlock fills the memory behind a bare pointer, so the buffer first gets the size
    // the controller reports for the same bank.
    std::vector<uint8_t> chunk(controller->getProgramChunkSize(2));
    controller->writeProgramBlock(2, chunk.data());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 84, bytes.end()), chunk);

    // The user bank file is the same program block alone.
    const std::string userFile = dir.file("user.bank");
    ASSERT_TRUE(saveUserBankFile(exporter.get(), userFile, 2));
    EXPECT_EQ(readFile(userFile), std::vector<uint8_t>(bytes.begin() + 64, bytes.end()));
    EXPECT_EQ(readFile(userFile), makeProgramBlock(*controller, 2));
}

// Of the 70 characters 60 are kept, and byte 64 already belongs to the block version. A reader
// therefore has to stop at the end of the field and can't rely on a zero byte.
TEST_F(ProgramFiles, ALongProcessorNameFillsTheNameFieldWithoutATerminator) {
    const std::string longName(70, 'n');
    auto processor = makeProcessor(longName, {{"Init"}, {}, {"One"}});
    const std::string path = dir.file("long");
    ASSERT_TRUE(writeExportFile(processor.get(), path, 2));
    const std::vector<uint8_t> bytes = readFile(path);
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 64), std::string(60, 'n'));
    EXPECT_EQ(wordAt(bytes, 64), 0x400u);
}

TEST_F(ProgramFiles, ImportAppendsTheFilesProgramsAfterTheUserPrograms) {
    const std::string path = dir.file("export");
    ASSERT_TRUE(writeExportFile(exporter.get(), path, 2));
    std::string error;
    ASSERT_TRUE(readImportFile(importer.get(), path, 2, &error)) << error;
    EXPECT_EQ(namesIn(*importer, 2), (std::vector<std::string>{"Mine 1", "Mine 2", "Lead", "Bass", "Pad"}));
}

// The old block header has four words where the current one has five, so its chunk starts at 64 +
// 16 = 80 and not at 64 + 20 = 84. Versions 0x100 and 0x300 must both lead to that offset.
TEST_F(ProgramFiles, ABlockOfTheOldLayoutIsReadFromOffset80) {
    const std::vector<uint8_t> chunk = plugin_test::programChunk(kParameters, named({"Old"}));
    for (const uint32_t version : {0x100u, 0x300u}) {
        SCOPED_TRACE(version);
        velmar::pelk::ByteWriter w;
        w.writeU32(0x100);
        w.writeBytes("Tester", 6);
        w.writeZeros(54);
        w.writeU32(version);
        w.writeU32(kParameters);
        w.writeU32(uint32_t(chunk.size()));
        w.writeU32(0);
        w.writeBytes(chunk.data(), chunk.size());
        writeFile(dir.file("old"), w.bytes());
        // A new processor for each version keeps the program imported in the first pass out of the
        // second pass's list.
        auto processor = makeProcessor("Tester", {{"Init"}, {}, {"Mine"}});
        ASSERT_TRUE(readImportFile(processor.get(), dir.file("old"), 2));
        EXPECT_EQ(namesIn(*processor, 2), (std::vector<std::string>{"Mine", "Old"}));
    }
}

TEST_F(ProgramFiles, ABadFileIsRefusedWithAReasonAndTheBankStaysAsItWas) {
    const std::string good = dir.file("good");
    ASSERT_TRUE(writeExportFile(exporter.get(), good, 2));
    const std::vector<uint8_t> bytes = readFile(good);

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    // The name starts at offset 4, so b[10] is the first zero after the six letters of Tester and
    // turns it into Testerr. Offsets 84 and 88 are the first two words of the chunk. A chunk size
    // of 0xFFFFFFF0 plus 84 wraps to 68 in 32 bits, so a bounds check made in that width would let
    // it through.
    const Case cases[] = {
        {"cut by one byte", [](auto& b) { b.pop_back(); }},
        {"cut inside the block header", [](auto& b) { b.resize(70); }},
        {"only the head", [](auto& b) { b.resize(64); }},
        {"empty", [](auto& b) { b.clear(); }},
        {"garbage", [](auto& b) { for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i * 37 + 11); }},
        {"another word", [](auto& b) { putWord(b, 0, 0x101); }},
        {"another instrument", [](auto& b) { b[4] = 'X'; }},
        {"a longer name", [](auto& b) { b[10] = 'r'; }},
        {"chunk size past the end", [](auto& b) { putWord(b, 72, wordAt(b, 72) + 1); }},
        {"chunk size near 4 GB", [](auto& b) { putWord(b, 72, 0xFFFFFFF0u); }},
        {"huge parameter count", [](auto& b) { putWord(b, 68, 0xFFFFFFFFu); }},
        {"wrong parameter count", [](auto& b) { putWord(b, 68, 3); }},
        {"unknown chunk version", [](auto& b) { putWord(b, 84, 0x999); }},
        {"program count beyond the chunk", [](auto& b) { putWord(b, 88, 1000); }},
    };
    // One importer serves all the cases, so a program let in by one of them would also show in
    // those that follow.
    const std::vector<std::string> before = namesIn(*importer, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils its own copy; otherwise the damage would add up and a later refusal
        // could come from an earlier change.
        std::vector<uint8_t> spoilt = bytes;
        c.spoil(spoilt);
        writeFile(dir.file("bad"), spoilt);
        std::string error;
        EXPECT_FALSE(readImportFile(importer.get(), dir.file("bad"), 2, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(namesIn(*importer, 2), before);
    }
    std::string error;
    EXPECT_FALSE(readImportFile(importer.get(), dir.file("missing"), 2, &error));
    EXPECT_EQ(error, "The file does not exist.");
    EXPECT_FALSE(readImportFile(nullptr, good, 2));
    EXPECT_EQ(namesIn(*importer, 2), before);
}

TEST_F(ProgramFiles, AFailedWriteIsReportedAndKeepsThePreviousFile) {
    const std::string path = dir.file("user.bank");
    writeFile(path, {'o', 'l', 'd'});
    // A file-size limit makes the write fail part way, as a full disk would.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // The soft limit alone is lowered. The hard limit stays as it was, so an unprivileged process
    // can raise the soft one again afterwards.
    rlimit limited = old;
    limited.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The results are kept and checked once the limit is lifted, so that nothing the test
    // framework writes about a failure falls under it.
    const bool saved = saveUserBankFile(exporter.get(), path, 2);
    const bool exported = writeExportFile(exporter.get(), path, 2);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_FALSE(exported);
    // The old content survives both attempts, so a failed save must not have truncated or partly
    // overwritten the target.
    EXPECT_EQ(readFile(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_FALSE(saveUserBankFile(nullptr, path, 2));
}

} // namespace
