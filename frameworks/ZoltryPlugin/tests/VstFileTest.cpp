// VST program and bank files: their headers, byte-for-byte round trips between hosts, the
// uncompressed bank chunk, and crafted files refused with the engine as it was.

#include <cstring>

#include "TempDir.h"
#include "app/CNqtFile.h"
#include "app/Q9VstFiles.h"
#include "tests/ZoltryFileSupport.h"
#include "tests/ZoltryHostFixture.h"

namespace {

using namespace velmar::q9app;
using namespace velmar::q9app::q9data;
using zoltry_test::ZoltryHostTest;

using zoltry_test::Bytes;
using zoltry_test::ReadBytes;
using zoltry_test::Snapshot;
using zoltry_test::WriteBytes;
// Saves and loads VST program and bank files through real files in a temporary folder and compares
// the bytes or the resulting host state. The constructor gives the host distinctive values, which
// later tests look for in the chunk or in a second host. Save and Load wrap SaveChunk and
// LoadChunk, while Snapshot supplies the full image that shows whether a load changed anything.
// Header fields are big-endian, whereas the page numbers inside a program chunk are little-endian.
class VstFiles : public ZoltryHostTest {
protected:
    VstFiles() {
        host().SetMode(1, false);
        host().SetPage(7, false);
        // Read back after a round trip as level 55 of timbre 2.
        host().SetTrackParameter(2, 0, 0, 55, nullptr);
        host().SetProgramParameter(3, 77, 0, 110, nullptr);
        host().GetCurCombiParam().bank = 23;
        // Bank 23 and number 17 travel in the program chunk and determine the program index a
        // loading host ends up with.
        host().GetCurCombiParam().number = 17;
    }
    Bytes Save(CQ9Host& h, bool program, const std::string& name) {
        const std::string path = folder.file(name);
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(WriteUserFile(path, [&](CNqtFile& f) { return h.SaveChunk(&f, program); }));
        return ReadBytes(path);
    }
    // Returns the verdict of LoadChunk itself, so callers can test refusals too. Each call
    // overwrites load.bin; with validateOnly the file is checked but not applied.
    bool Load(CQ9Host& h, const Bytes& file, bool program, bool validateOnly = false) {
        const std::string path = folder.file("load.bin");
        WriteBytes(path, file);
        CNqtFile f;
        EXPECT_TRUE(f.Open(path.c_str(), CNqtFile::kRead | CNqtFile::kBinary));
        return h.LoadChunk(&f, program, validateOnly);
    }
    TempDir folder;
};

TEST_F(VstFiles, ProgramFileHeaderAndChunk) {
    const Bytes fxp = Save(host(), true, "a.fxp");
    // 60 bytes of file header, whose last four hold the chunk size, then a chunk of fixed length.
    ASSERT_EQ(fxp.size(), 60u + 34106u);
    EXPECT_EQ(std::memcmp(fxp.data(), "CcnK", 4), 0);
    EXPECT_EQ(GetBE32(fxp.data() + 4), 0u);
    EXPECT_EQ(std::memcmp(fxp.data() + 8, "FPCh", 4), 0);
    EXPECT_EQ(GetBE32(fxp.data() + 12), 1u);
    EXPECT_EQ(std::memcmp(fxp.data() + 16, "VQQ9", 4), 0);
    EXPECT_EQ(GetBE32(fxp.data() + 20), 1u);
    EXPECT_EQ(GetBE32(fxp.data() + 24), 121u);
    for (int i = 28; i < 56; ++i)
        ASSERT_EQ(fxp[size_t(i)], 0) << i;
    EXPECT_EQ(GetBE32(fxp.data() + 56), 34106u);
    const uint8_t* chunk = fxp.data() + 60;
    EXPECT_EQ(std::memcmp(chunk, "fxp ", 4), 0);
    // The inner size leaves out its own tag and size field: 34106 - 8 = 34098.
    EXPECT_EQ(GetBE32(chunk + 4), 34098u);
    EXPECT_EQ(GetBE32(chunk + 8), 0x01070000u);
    EXPECT_EQ(GetBE32(chunk + 12), 0u);
    EXPECT_EQ(std::memcmp(chunk + 16, "VQQ9", 4), 0);
    EXPECT_EQ(std::memcmp(chunk + 32, &host().GetCombiEdit(), sizeof(COMBI)), 0);
    EXPECT_EQ(std::memcmp(chunk + 30323, &host().GetProgModeEdit(), sizeof(PROG_MODE)), 0);
    EXPECT_EQ(std::memcmp(chunk + 32211, &host().GetCurCombiParam(), 95), 0);
    // The page set in mode 1 by the constructor; mode 0 has its own slot at 32310.
    EXPECT_EQ(GetLE32(chunk + 32411), 7u); // multi page
    // The last 559 bytes have to be zero, as stray memory there would make two saves of one state
    // differ.
    for (size_t i = 33547; i < 34106; ++i)
        ASSERT_EQ(chunk[i], 0) << i;
}

TEST_F(VstFiles, BankFileHeaderAndCompressedImage) {
    const Bytes fxb = Save(host(), false, "a.fxb");
    ASSERT_GT(fxb.size(), 160u + 32u);
    EXPECT_EQ(std::memcmp(fxb.data() + 8, "FBCh", 4), 0);
    EXPECT_EQ(GetBE32(fxb.data() + 24), 100u);
    for (int i = 28; i < 156; ++i)
        ASSERT_EQ(fxb[size_t(i)], 0) << i;
    // The size field covers everything after the 160-byte header.
    EXPECT_EQ(GetBE32(fxb.data() + 156), fxb.size() - 160);
    EXPECT_EQ(std::memcmp(fxb.data() + 160, "q9a ", 4), 0);
    // This word sits at chunk offset 12. It is zero in a program file; here bit 0 is set because
    // the body is compressed.
    EXPECT_EQ(GetBE32(fxb.data() + 172) & 1, 1u);
}

// A file saved by one host, loaded into another and saved again is the same file; the
// restored host holds the same state.
TEST_F(VstFiles, BothKindsRoundTripByteForByte) {
    for (const bool program : {true, false}) {
        SCOPED_TRACE(program ? "fxp" : "fxb");
        const Bytes first = Save(host(), program, "first");
        CQ9Vst other(nullptr);
        ASSERT_TRUE(other.Initialize());
        ASSERT_TRUE(Load(*other.GetHost(), first, program));
        EXPECT_TRUE(Save(*other.GetHost(), program, "second") == first);
        EXPECT_EQ(other.GetHost()->GetMultiEdit().timbre[2].level, 55);
        // Only the bank is compared as a whole state; a program chunk of 34106 bytes is far
        // smaller than the full image.
        if (!program) {
            EXPECT_TRUE(Snapshot(*other.GetHost()) == Snapshot(host()));
        }
    }
}

TEST_F(VstFiles, AProgramFileKeepsTheModeAndTakesTheIndexOfTheCombination) {
    host().SetMode(2, false);
    const Bytes fxp = Save(host(), true, "a.fxp");
    CQ9Vst other(nullptr);
    ASSERT_TRUE(other.Initialize());
    other.GetHost()->SetMode(2, false);
    ASSERT_TRUE(Load(*other.GetHost(), fxp, true));
    EXPECT_EQ(other.GetHost()->GetMode(), 2);
    // 17 is the combination number from the constructor, so the loading host took its index from
    // the chunk: 1467.
    EXPECT_EQ(other.GetHost()->GetProgramIndex(), 1450 + 17);
}

TEST_F(VstFiles, AnUncompressedBankChunkIsApplied) {
    host().SetMode(0, false);
    Bytes image = Snapshot(host());
    // Starts from the host's own header template, then fills in the id and the chunk size before
    // the raw image is appended.
    Bytes fxb(CQ9Host::sm_aiVstFxbHeader, CQ9Host::sm_aiVstFxbHeader + 160);
    std::memcpy(fxb.data() + 16, "VQQ9", 4);
    PutBE32(fxb.data() + 156, uint32_t(image.size()));
    fxb.insert(fxb.end(), image.begin(), image.end());
    CQ9Vst other(nullptr);
    ASSERT_TRUE(other.Initialize());
    ASSERT_TRUE(Load(*other.GetHost(), fxb, false));
    EXPECT_TRUE(Snapshot(*other.GetHost()) == image);
}

// Every crafted file is refused before anything is applied: the engine keeps its state.
TEST_F(VstFiles, CraftedFilesAreRefusedWithTheStateIntact) {
    const Bytes fxp = Save(host(), true, "good.fxp");
    const Bytes fxb = Save(host(), false, "good.fxb");
    // A valid uncompressed bank, so that the raw cases below fail through their one edit alone.
    Bytes raw(CQ9Host::sm_aiVstFxbHeader, CQ9Host::sm_aiVstFxbHeader + 160);
    std::memcpy(raw.data() + 16, "VQQ9", 4);
    const Bytes image = Snapshot(host());
    PutBE32(raw.data() + 156, uint32_t(image.size()));
    raw.insert(raw.end(), image.begin(), image.end());
    using Edit = void (*)(Bytes&);
    const struct {
        const char* what;
        bool program;
        const Bytes* file;
        Edit edit;
    } cases[] = {
        {"short header", true, &fxp, [](Bytes& b) { b.resize(59); }},
        {"not a chunk file", true, &fxp, [](Bytes& b) { b[0] = 'X'; }},
        {"bank magic in a program file", true, &fxp, [](Bytes& b) { std::memcpy(b.data() + 8, "FBCh", 4); }},
        {"foreign program id", true, &fxp, [](Bytes& b) { std::memcpy(b.data() + 16, "VQQL", 4); }},
        {"foreign bank id", false, &fxb, [](Bytes& b) { std::memcpy(b.data() + 16, "ABCD", 4); }},
        {"zero chunk", true, &fxp, [](Bytes& b) { PutBE32(b.data() + 56, 0); }},
        {"short program chunk", true, &fxp, [](Bytes& b) { PutBE32(b.data() + 56, 34105); }},
        {"long program chunk", true, &fxp,
         [](Bytes& b) {
             // The size field and the file grow together, so the refusal comes from the wrong
             // chunk length and not from a mismatch with the file size.
             PutBE32(b.data() + 56, 34107);
             b.push_back(0);
         }},
        {"huge chunk", false, &fxb, [](Bytes& b) { PutBE32(b.data() + 156, 0xFFFFFFF0u); }},
        {"cut program file", true, &fxp, [](Bytes& b) { b.pop_back(); }},
        {"cut bank file", false, &fxb, [](Bytes& b) { b.erase(b.end() - 10, b.end()); }},
        {"program chunk of another kind", true, &fxp,
         [](Bytes& b) { std::memcpy(b.data() + 60, "q9p ", 4); }},
        {"damaged compressed body", false, &fxb,
         [](Bytes& b) {
             // The chunk's 32-byte header ends at 192, so these two bytes lie in the compressed
             // body and all header fields stay valid.
             b[200] ^= 0xFF;
             b[201] ^= 0x55;
         }},
        {"raw image of another kind", false, &raw, [](Bytes& b) { std::memcpy(b.data() + 160, "q9c ", 4); }},
        {"raw image of another size", false, &raw, [](Bytes& b) { PutBE32(b.data() + 164, 3507059); }},
        {"raw image of a foreign id", false, &raw, [](Bytes& b) { std::memcpy(b.data() + 176, "ABCD", 4); }},
        {"short raw image", false, &raw,
         [](Bytes& b) {
             // The full image is 3507068 bytes. Field and file both shrink by one, which leaves
             // them agreeing with each other but not with the length an image must have.
             PutBE32(b.data() + 156, 3507067);
             b.pop_back();
         }},
    };
    CQ9Vst other(nullptr);
    ASSERT_TRUE(other.Initialize());
    CQ9Host& h = *other.GetHost();
    zoltry_test::NoticeLog log2;
    h.AddListener(&log2);
    const Bytes before = Snapshot(h);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case edits a fresh copy, so the damage of one doesn't carry over to the next.
        Bytes file = *c.file;
        c.edit(file);
        EXPECT_FALSE(Load(h, file, c.program));
        EXPECT_FALSE(Load(h, file, c.program, true));
        // Stops at the first change, since later cases would be compared with a state that is
        // already wrong.
        ASSERT_TRUE(Snapshot(h) == before);
    }
    // A refused load must not send listeners any notice either.
    EXPECT_EQ(log2.notices.size(), 0u);
    // The log is destroyed before the host it listens to, so it has to be detached first.
    h.RemoveListener(&log2);
    // Validating a good file changes nothing either.
    EXPECT_TRUE(Load(h, fxb, false, true));
    EXPECT_TRUE(Snapshot(h) == before);
}

TEST_F(VstFiles, APageOutsideOneToTenKeepsTheSlotOfTheChunk) {
    host().SetMode(0, false);
    host().SetPage(5, false);
    void* block = nullptr;
    // This first call writes page 5 into the chunk, which the host keeps between calls.
    ASSERT_EQ(host().GetFxpData(&block), 34106);
    host().SetPage(0, false);
    ASSERT_EQ(host().GetFxpData(&block), 34106);
    // Page 0 is out of range, so the second call leaves the slot alone and the 5 from the first
    // call is still there.
    EXPECT_EQ(GetLE32(static_cast<const uint8_t*>(block) + 32310), 5u);
}

} // namespace
