// The item files (all data, combination, multi, program): sizes and headers, byte-for-byte
// round trips, accepted identifiers, file names, the all-data notice, and files refused or
// not written with everything as it was.

#include <sys/stat.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "TempDir.h"
#include "app/CNqtFile.h"
#include "app/Q9ItemFiles.h"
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
// One item kind through its path forms.
struct Kind {
    const char* name;
    uint32_t code;
    size_t size;
    PMode mode; // the mode the item is saved and loaded in
    std::function<bool(CQ9Host&, const std::string&)> save, load;
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"all data", FourCC("q9a "), 3507068, 1,
         [](CQ9Host& h, const std::string& p) { return h.SaveQ9All(p); },
         [](CQ9Host& h, const std::string& p) { return h.LoadQ9All(p, false); }},
        {"combination", FourCC("q9c "), 15877, 0,
         [](CQ9Host& h, const std::string& p) { return h.SaveQ9Combi(p); },
         [](CQ9Host& h, const std::string& p) { return h.LoadQ9Combi(p, false); }},
        {"multi", FourCC("q9m "), 15850, 1, [](CQ9Host& h, const std::string& p) { return h.SaveQ9Multi(p); },
         [](CQ9Host& h, const std::string& p) { return h.LoadQ9Multi(p, false); }},
        {"program", FourCC("q9p "), 2030, 1, [](CQ9Host& h, const std::string& p) { return h.SaveQ9Prog(p); },
         [](CQ9Host& h, const std::string& p) { return h.LoadQ9Prog(p, false); }},
    };
    return kinds;
}

class ItemFiles : public ZoltryHostTest {
protected:
    // Edits in every mode, so every item carries something of its own.
    void Edit(CQ9Host& h) {
        h.SetMode(0, false);
        h.SetCurCombiNameString("Item Combi");
        h.SetTrackParameter(1, 0, 0, 44, nullptr);
        h.SetPage(3, false);
        h.SetMode(1, false);
        h.SetTrackParameter(2, 20, 0, -9, nullptr);
        h.SetProgramParameter(2, 77, 0, 101, nullptr);
        h.SetPage(6, false);
    }
    ::TempDir folder;
};

TEST_F(ItemFiles, HeadersAndSizes) {
    Edit(host());
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        const std::string path = folder.file("item");
        ASSERT_TRUE(k.save(host(), path));
        const Bytes file = ReadBytes(path);
        ASSERT_EQ(file.size(), k.size);
        EXPECT_EQ(GetBE32(file.data()), k.code);
        EXPECT_EQ(GetBE32(file.data() + 4), k.size - 8);
        EXPECT_EQ(GetBE32(file.data() + 8), 0x01070000u);
        EXPECT_EQ(GetBE32(file.data() + 12), 0u);
        EXPECT_EQ(std::memcmp(file.data() + 16, "VQQ9", 4), 0);
        EXPECT_EQ(GetBE32(file.data() + 20), 0x01070000u);
    }
    EXPECT_EQ(host().GetQ9CombiData(nullptr), 15877);
    EXPECT_EQ(host().GetQ9MultiData(nullptr), 15850);
    EXPECT_EQ(host().GetQ9ProgData(nullptr), 2030);
}

// Saved by one host, loaded into a fresh one (in the item's mode) and saved again: the
// same bytes.
TEST_F(ItemFiles, EveryKindRoundTripsByteForByte) {
    Edit(host());
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        host().SetMode(k.mode, false);
        const std::string first = folder.file("first"), second = folder.file("second");
        ASSERT_TRUE(k.save(host(), first));
        CQ9Vst other(nullptr);
        ASSERT_TRUE(other.Initialize());
        CQ9Host& h = *other.GetHost();
        h.SetMode(k.mode, false);
        ASSERT_TRUE(k.load(h, first));
        ASSERT_TRUE(k.save(h, second));
        EXPECT_TRUE(ReadBytes(second) == ReadBytes(first));
    }
}

TEST_F(ItemFiles, AMultiItemSoundsInMultiMode) {
    Edit(host());
    const std::string path = folder.file("a.q9m");
    ASSERT_TRUE(host().SaveQ9Multi(path));
    CQ9Vst other(nullptr);
    ASSERT_TRUE(other.Initialize());
    CQ9Host& h = *other.GetHost();
    h.SetMode(1, false);
    ASSERT_TRUE(h.LoadQ9Multi(path, false));
    EXPECT_EQ(h.GetTgData().prog[2].osc[0].vdf.cutoff, host().GetTgData().prog[2].osc[0].vdf.cutoff);
    EXPECT_EQ(h.GetPage(), 6);
    EXPECT_EQ(h.GetQ9MultiFileName(), path);
}

// A program item of multi mode carries the current track's program, its two records and
// its number and bank; loaded in program mode it becomes the program-mode part.
TEST_F(ItemFiles, AProgramItemCarriesTheCurrentTrack) {
    Edit(host());
    host().GetCurMultiParam().curTrack = 2;
    host().GetMultiEdit().timbre[2].programBank = 23;
    host().GetMultiEdit().timbre[2].programNumber = 31;
    void* block = nullptr;
    ASSERT_EQ(host().GetQ9ProgData(&block), 2030);
    const auto& item = *static_cast<const tagQ9ProgItem*>(block);
    EXPECT_EQ(std::memcmp(&item.prog, &host().GetMultiEdit().prog[2], sizeof(PROG)), 0);
    EXPECT_EQ(item.mainOffset[2], -9);
    EXPECT_EQ(item.programNumber, 31);
    EXPECT_EQ(item.programBank, 23);

    const std::string path = folder.file("a.q9p");
    ASSERT_TRUE(host().SaveQ9Prog(path));
    CQ9Vst other(nullptr);
    ASSERT_TRUE(other.Initialize());
    CQ9Host& h = *other.GetHost();
    h.SetMode(2, false);
    ASSERT_TRUE(h.LoadQ9Prog(path, false));
    EXPECT_EQ(std::memcmp(&h.GetProgModeEdit().prog, &item.prog, sizeof(PROG)), 0);
    EXPECT_EQ(std::memcmp(&h.GetTgData().prog[0], &item.prog, sizeof(PROG)), 0);
    EXPECT_EQ(h.GetProgModeEdit().timbre.programBank, 23);
    EXPECT_EQ(h.GetProgModeEdit().timbre.programNumber, 31);
    EXPECT_EQ(h.GetTgData().timbre[0].ifxSwitch, 1);
}

// Items of the legacy identifier load; any other identifier, code or size is refused.
TEST_F(ItemFiles, IdentifiersCodesAndSizes) {
    Edit(host());
    CQ9Vst other(nullptr);
    ASSERT_TRUE(other.Initialize());
    CQ9Host& h = *other.GetHost();
    h.SetMode(1, false);
    zoltry_test::NoticeLog log2;
    h.AddListener(&log2);
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        host().SetMode(k.mode, false);
        h.SetMode(k.mode, false);
        const std::string path = folder.file("item");
        ASSERT_TRUE(k.save(host(), path));
        const Bytes good = ReadBytes(path);
        const struct {
            const char* what;
            std::function<void(Bytes&)> edit;
            bool accepted;
        } cases[] = {
            {"legacy id", [](Bytes& b) { std::memcpy(b.data() + 16, "VQQL", 4); }, true},
            {"foreign id", [](Bytes& b) { std::memcpy(b.data() + 16, "VQQ8", 4); }, false},
            {"other code", [](Bytes& b) { std::memcpy(b.data(), "q9x ", 4); }, false},
            {"other size field", [](Bytes& b) { PutBE32(b.data() + 4, GetBE32(b.data() + 4) - 1); }, false},
            {"cut short", [](Bytes& b) { b.pop_back(); }, false},
            {"header only", [](Bytes& b) { b.resize(32); }, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            Bytes file = good;
            c.edit(file);
            WriteBytes(path, file);
            const Bytes before = Snapshot(h);
            const size_t notices = log2.notices.size();
            EXPECT_EQ(k.load(h, path), c.accepted);
            if (!c.accepted) {
                EXPECT_TRUE(Snapshot(h) == before);
                EXPECT_EQ(log2.notices.size(), notices);
            }
        }
    }
    h.RemoveListener(&log2);
}

TEST_F(ItemFiles, TheAllDataNoticeFollowsOnlyALoad) {
    const std::string path = folder.file("all.q9a");
    ASSERT_TRUE(host().SaveQ9All(path));
    EXPECT_TRUE(host().LoadQ9All(path, false));
    EXPECT_EQ(log.Count("allData"), 1);
    CNqtFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CNqtFile::kRead | CNqtFile::kBinary));
    EXPECT_TRUE(host().LoadQ9All(&f, 0, true));
    EXPECT_EQ(log.Count("allData"), 1);
    EXPECT_FALSE(host().LoadQ9All(path, true)); // the raw file is no bank file
    EXPECT_FALSE(host().LoadQ9All(folder.file("missing"), false));
    EXPECT_EQ(log.Count("allData"), 1);
}

TEST_F(ItemFiles, TheBankFileIsTheOtherAllDataForm) {
    Edit(host());
    const std::string path = folder.file("all.fxb");
    ASSERT_TRUE(WriteUserFile(path, [&](CNqtFile& f) { return host().SaveQ9All(&f, 1, false); }));
    CQ9Vst other(nullptr);
    ASSERT_TRUE(other.Initialize());
    CQ9Host& h = *other.GetHost();
    zoltry_test::NoticeLog log2;
    h.AddListener(&log2);
    ASSERT_TRUE(h.LoadQ9All(path, true));
    EXPECT_EQ(log2.Count("allData"), 1);
    EXPECT_TRUE(Snapshot(h) == Snapshot(host()));
    h.RemoveListener(&log2);
    CNqtFile f;
    EXPECT_FALSE(host().LoadQ9All(&f, 2, false));
}

TEST_F(ItemFiles, TheStealthFormsRecordTheNameTheyAreGiven) {
    const std::string path = folder.file("real.q9a");
    ASSERT_TRUE(host().SaveQ9AllStealth("Shown Name", path, false));
    EXPECT_EQ(host().GetQ9AllFileName(), "Shown Name");
    ASSERT_TRUE(host().LoadQ9AllStealth("Other Name", path, false));
    EXPECT_EQ(host().GetQ9AllFileName(), "Other Name");
    EXPECT_FALSE(host().LoadQ9AllStealth("Not Kept", folder.file("missing"), false));
    EXPECT_EQ(host().GetQ9AllFileName(), "Other Name");
    ASSERT_TRUE(host().SaveQ9Combi(folder.file("c")));
    EXPECT_EQ(host().GetQ9CombiFileName(), folder.file("c"));
}

// A write that cannot complete returns false and leaves what was there; a FIFO or folder
// is neither written nor read.
TEST_F(ItemFiles, AFailedWriteKeepsTheOldFile) {
    const std::string path = folder.file("keep.q9c");
    WriteBytes(path, Bytes{1, 2, 3});
    EXPECT_FALSE(WriteUserFile(path, [](CNqtFile& f) { return f.Write("xx", 2) == 2 && false; }));
    EXPECT_TRUE(ReadBytes(path) == (Bytes{1, 2, 3}));
    EXPECT_FALSE(host().SaveQ9Combi(folder.file("no/such/folder/c.q9c")));
    EXPECT_FALSE(host().SaveQ9Prog(folder.path()));
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(host().SaveQ9Multi(fifo));
    EXPECT_FALSE(host().LoadQ9Multi(fifo, false));
    EXPECT_FALSE(host().LoadQ9All(folder.path(), false));
    // Through a link the file it names is replaced and the link stays.
    const std::string target = folder.file("target.q9c"), link = folder.file("link.q9c");
    WriteBytes(target, Bytes{9});
    std::filesystem::create_symlink(target, link);
    ASSERT_TRUE(host().SaveQ9Combi(link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(target).size(), 15877u);
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        entries += e.path().filename().string()[0] == '.';
    EXPECT_EQ(entries, 0) << "a temporary file was left behind";
}

// The legacy export writes best-bank multisound references as the multisounds they stand
// for; the ordinary save keeps them.
TEST_F(ItemFiles, TheLegacyExportRemapsTheBestBank) {
    PROG& p = *host().GetBankProgram(24, 3);
    p.osc1Bank = 39, p.osc1Number = 1;
    const std::string plain = folder.file("plain.q9a"), legacy = folder.file("legacy.q9a");
    ASSERT_TRUE(host().SaveQ9AllStealth("plain", plain, false));
    ASSERT_TRUE(host().SaveQ9AllStealth("legacy", legacy, true));
    const size_t at = offsetof(tagQ9AllData, prog) + (2 * 50 + 3) * sizeof(PROG) + offsetof(PROG, osc1Bank);
    const Bytes a = ReadBytes(plain), b = ReadBytes(legacy);
    ASSERT_EQ(b.size(), 3507068u);
    EXPECT_EQ(a[at], 39);
    EXPECT_EQ(b[at], 2);
    EXPECT_EQ(b[at + 1], 4);
}

// A program item in combination mode goes into the current track: the part is switched on,
// its selections cleared, its insert effects restarted.
TEST_F(ItemFiles, AProgramItemInCombinationModeTakesTheCurrentTrack) {
    Edit(host());
    host().SetMode(1, false);
    host().GetCurMultiParam().curTrack = 2;
    const std::string path = folder.file("a.q9p");
    ASSERT_TRUE(host().SaveQ9Prog(path));
    void* block = nullptr;
    host().GetQ9ProgData(&block);
    const tagQ9ProgItem item = *static_cast<const tagQ9ProgItem*>(block);

    host().SetMode(0, false);
    CQ9Host& h = host();
    h.GetCurCombiParam().perf.curTrack = 5;
    h.SetTimbreOnOff(5, 1, 0);
    h.GetCurCombiParam().perf.selector[5] = 3;
    h.GetCurCombiParam().perf.easyEditB[5] = 7;
    h.GetCurCombiParam().perf.selector[4] = 2;
    ASSERT_TRUE(h.LoadQ9Prog(path, false));
    EXPECT_EQ(std::memcmp(&h.GetCombiEdit().prog[5], &item.prog, sizeof(PROG)), 0);
    EXPECT_EQ(std::memcmp(&h.GetTgData().prog[5], &item.prog, sizeof(PROG)), 0);
    EXPECT_EQ(h.GetTimbreOnOff(5), 0);
    EXPECT_EQ(h.GetTgData().timbre[5].channel & 0x10, 0);
    EXPECT_EQ(h.GetCurCombiParam().perf.selector[5], 0);
    EXPECT_EQ(h.GetCurCombiParam().perf.easyEditB[5], 0);
    EXPECT_EQ(h.GetCurCombiParam().perf.selector[4], 2);
    EXPECT_EQ(h.GetCombiEdit().timbre[5].ifxSwitch, 0);
    EXPECT_EQ(h.GetTgData().timbre[5].ifxSwitch, 1);
}

// A combination item loaded while a program sounds does not replace what sounds; it waits
// in the combination edit buffer and sounds once combinations do.
TEST_F(ItemFiles, ACombinationItemWaitsForItsMode) {
    Edit(host());
    host().SetMode(0, false);
    const std::string path = folder.file("a.q9c");
    ASSERT_TRUE(host().SaveQ9Combi(path));
    CQ9Vst other(nullptr);
    ASSERT_TRUE(other.Initialize());
    CQ9Host& h = *other.GetHost();
    h.SetMode(2, false);
    const auto sounding = std::make_unique<COMBI_EX>(h.GetTgData());
    ASSERT_NE(sounding->timbre[1].level, 44);
    ASSERT_TRUE(h.LoadQ9Combi(path, false));
    EXPECT_EQ(std::memcmp(&h.GetTgData(), sounding.get(), sizeof(COMBI_EX)), 0);
    EXPECT_EQ(std::memcmp(&h.GetCombiEdit(), &host().GetCombiEdit(), sizeof(COMBI)), 0);
    h.SetMode(0, false);
    EXPECT_EQ(h.GetCurCombiName(), host().GetCurCombiName());
    EXPECT_EQ(h.GetTgData().timbre[1].level, 44);
}

} // namespace

TEST(ZoltryFileWrapper, UpdateModeReadsAndWritesAnExistingFileAtOnePosition) {
    ::TempDir folder;
    const std::string path = folder.file("update.bin");
    zoltry_test::WriteBytes(path, {'a', 'b', 'c', 'd', 'e', 'f'});
    CNqtFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CNqtFile::kUpdate | CNqtFile::kBinary));
    EXPECT_EQ(f.GetSize(), 6u);
    char two[2] = {};
    EXPECT_EQ(f.Read(two, 2), 2u);
    EXPECT_EQ(std::string(two, 2), "ab");
    EXPECT_EQ(f.Write("XY", 2), 2u);
    EXPECT_EQ(f.Read(two, 2), 2u);
    EXPECT_EQ(std::string(two, 2), "ef");
    EXPECT_EQ(f.Write("Z", 1), 1u); // past the end the file grows
    EXPECT_EQ(f.Read(two, 2), 0u);
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(zoltry_test::ReadBytes(path), (Bytes{'a', 'b', 'X', 'Y', 'e', 'f', 'Z'}));
    // Only an existing regular file is updated.
    EXPECT_FALSE(f.Open(folder.file("missing").c_str(), CNqtFile::kUpdate));
    EXPECT_FALSE(f.Open(folder.path().c_str(), CNqtFile::kUpdate));
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing")));
}
