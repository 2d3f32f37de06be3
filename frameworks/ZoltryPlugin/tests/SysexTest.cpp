// SysEx dumps of both models: classification, the 7-bit packing, every form imported into
// the user banks, lengths that fit no form, and the record conversion, including the
// entries that point past what the banks hold.

#include <sys/stat.h>

#include <cstring>

#include "CountingAllocator.h"
#include "TempDir.h"
#include "app/CNqtFile.h"
#include "app/CQ9InitRecords.h"
#include "app/Q9NameText.h"
#include "app/Q9Sysex.h"
#include "tests/SysexDumpWriter.h"
#include "tests/ZoltryFileSupport.h"
#include "tests/ZoltryHostFixture.h"

namespace {

using namespace velmar::q9app;
using zoltry_test::AllDumpForms;
using zoltry_test::Bytes;
using zoltry_test::DumpForm;
using zoltry_test::ZoltryHostTest;

// Feeds made-up SysEx dumps to the host, as files and as single records, and compares the user
// banks, kits and global block with what the dump named. The fixture writes a dump to a temporary
// folder, imports it by path and logs the notices the host sends, so a test can check the answer,
// the stored data and the notice together. Banks takes a byte snapshot of what an import may
// change, for the cases where nothing should. The record tests skip the file and call the
// converters directly, where order matters: kits before drum programs, programs before
// combinations, because each holds copies of what it refers to.
struct SysexListener : zoltry_test::NoticeLog {
    void OnSysExImported(int type, int validateOnly) override { Add("sysex", type, validateOnly); }
};

class Sysex : public ZoltryHostTest {
protected:
    // The listener is a member and the host belongs to the base class, so the host outlives it.
    // The destructor has to take it off again before the member goes.
    Sysex() { host().AddListener(&sysexLog); }
    ~Sysex() override { host().RemoveListener(&sysexLog); }

    const DumpForm& Form(const std::string& name) {
        for (const DumpForm& f : AllDumpForms())
            if (name == f.name)
                return f;
        // An unknown name fails the test but still returns a valid form, since the result is a
        // reference and the caller goes on using it.
        ADD_FAILURE() << name;
        return AllDumpForms()[0];
    }
    std::string Write(const Bytes& dump, const std::string& name = "dump.syx") {
        const std::string path = folder.file(name);
        zoltry_test::WriteBytes(path, dump);
        return path;
    }
    // Goes through a real file, so reading and classifying are part of each import tested this
    // way.
    bool Import(const Bytes& dump, int* type = nullptr, bool validateOnly = false) {
        return host().ImportSyx(Write(dump), type, validateOnly);
    }
    // The user banks and kits and the global block, to see what an import changed (read
    // without making the banks' own copies).
    static Bytes Banks(CQ9Host& h) {
        // Static with a host argument, so tests that build their own host can use it too.
        // Snapshots are comparable because the order is fixed: programs and combinations by bank,
        // kits, then the global block.
        Bytes b;
        const auto add = [&](const void* p, size_t n) {
            const auto* c = static_cast<const uint8_t*>(p);
            b.insert(b.end(), c, c + n);
        };
        // Banks 22 to 25 are A to D with 50 slots each, so a dump's item i sits in bank 22 + i /
        // 50, slot i % 50.
        for (int bank = 22; bank <= 25; ++bank)
            for (int n = 0; n < 50; ++n) {
                add(h.ReadBankProgram(bank, n), sizeof(PROG));
                add(h.ReadBankCombination(bank, n), sizeof(COMBI));
            }
        // Drum kits fill only two banks of 20, which makes 40 user kits.
        for (int k = 0; k < 20; ++k) {
            add(h.ReadBankDrumKit(22, k), sizeof(DRUMKIT));
            add(h.ReadBankDrumKit(23, k), sizeof(DRUMKIT));
        }
        add(&h.GetGlobalParam(), sizeof(tagQ9GlobalParam));
        return b;
    }
    Bytes Banks() { return Banks(host()); }
    // Records carry ten name characters and the stored name shows twelve, so expected names end in
    // two more spaces.
    std::string ProgName(int bank, int n) { return fix_ascii<13ul>(host().GetBankProgram(bank, n)->name); }
    std::string CombiName(int bank, int n) {
        return fix_ascii<13ul>(host().GetBankCombination(bank, n)->name);
    }

    TempDir folder;
    SysexListener sysexLog;
};

TEST_F(Sysex, DumpTypesComeFromTheFunctionCode) {
    // The low half of the third byte is the channel and may be anything, as 0x30, 0x3F and 0x35
    // show; its high half has to be 3. The function code alone then picks the type, for both
    // models.
    const struct {
        Bytes dump;
        int type;
    } cases[] = {
        {{0xF0, 0x42, 0x30, 0x19, 0x50, 0x00, 0xF7}, 0},
        {{0xF0, 0x42, 0x3F, 0x19, 0x4D, 0x00, 0xF7}, 1},
        {{0xF0, 0x42, 0x35, 0x26, 0x4C, 0x00, 0xF7}, 2},
        {{0xF0, 0x42, 0x30, 0x26, 0x49, 0xF7}, 3},
        {{0xF0, 0x42, 0x30, 0x19, 0x40, 0xF7}, 4},
        {{0xF0, 0x42, 0x30, 0x19, 0x51, 0x00, 0xF7}, 5},
        {{0xF0, 0x42, 0x30, 0x19, 0x41, 0xF7}, -1},       // another function
        {{0xF0, 0x42, 0x4F, 0x19, 0x50, 0x00, 0xF7}, -1}, // another format
        {{0xF0, 0x42, 0x30, 0x1A, 0x50, 0x00, 0xF7}, -1}, // another model
        {{0xF0, 0x41, 0x30, 0x19, 0x50, 0x00, 0xF7}, -1}, // another maker
        {{0xF0, 0x42, 0x30, 0x19, 0x50, 0x00, 0x00}, -1}, // no end byte
        {{0xF0, 0x42, 0x30, 0x19}, -1},
        {{}, -1},
    };
    for (const auto& c : cases) {
        // A copy, because GetQ9SyxType shortens the vector it is given.
        Bytes dump = c.dump;
        EXPECT_EQ(CQ9Host::GetQ9SyxType(dump), c.type) << ::testing::PrintToString(c.dump);
    }
    Bytes trailing = {0xF0, 0x42, 0x30, 0x19, 0x40, 0x01, 0xF7, 0xF7, 0x55};
    EXPECT_EQ(CQ9Host::GetQ9SyxType(trailing), 4);
    // Everything behind the first 0xF7 is gone: six bytes and the end byte remain of nine.
    EXPECT_EQ(trailing.size(), 7u);
}

TEST_F(Sysex, SevenBitGroupsCarryTheTopBitsFirst) {
    // Data 0x80 0x01 0xFF ... 0x7F: top bits 0, 2 of the first group set.
    const Bytes packed = {0x05, 0x00, 0x01, 0x7F, 0x10, 0x20, 0x30, 0x40, 0x01, 0x7F};
    uint8_t out[8] = {};
    ASSERT_TRUE(q9sysex::Unpack(packed.data(), packed.size(), 0, 8, out));
    // The lead byte 0x05 has bits 0 and 2 set, so 0x00 becomes 0x80 and 0x7F becomes 0xFF. The
    // second group holds one byte, and its lead 0x01 turns 0x7F into 0xFF.
    const uint8_t expected[8] = {0x80, 0x01, 0xFF, 0x10, 0x20, 0x30, 0x40, 0xFF};
    EXPECT_EQ(std::memcmp(out, expected, 8), 0);
    // One packed byte too few, and then a start so late that eight data bytes run past the end:
    // both are refused.
    EXPECT_FALSE(q9sysex::Unpack(packed.data(), packed.size() - 1, 0, 8, out));
    EXPECT_FALSE(q9sysex::Unpack(packed.data(), packed.size(), 3, 8, out));
    // One lead byte for every seven data bytes or part of seven: 861 + 123 = 984. For 26700 the
    // last group is short, so 3814.3 rounds up and gives 26700 + 3815 = 30515.
    EXPECT_EQ(q9sysex::PackedSize(861), 984u);
    EXPECT_EQ(q9sysex::PackedSize(26700), 30515u);

    Bytes data(300), repacked;
    // An odd step of 37 runs through all 256 byte values, and 300 bytes leave a last group of six,
    // so the round trip covers set top bits and a short group.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 37 + 11);
    zoltry_test::PackInto(data, repacked);
    ASSERT_EQ(repacked.size(), q9sysex::PackedSize(data.size()));
    Bytes back(data.size());
    ASSERT_TRUE(q9sysex::Unpack(repacked.data(), repacked.size(), 0, back.size(), back.data()));
    EXPECT_EQ(back, data);
}

// Every form of both models imports into the banks and kits it carries, and nothing else.
TEST_F(Sysex, EveryFormImportsIntoItsBanks) {
    for (const DumpForm& f : AllDumpForms()) {
        SCOPED_TRACE(f.name);
        // Each form gets a fresh host, otherwise slots filled by the form before would not hold
        // the initial records the checks below expect.
        CQ9Vst vst(nullptr);
        ASSERT_TRUE(vst.Initialize());
        CQ9Host& h = *vst.GetHost();
        const Bytes dump = zoltry_test::WriteDump(f);
        ASSERT_EQ(dump.size(), f.length);
        // A value no dump type has, so the check below proves that the import wrote it.
        int type = -2;
        ASSERT_TRUE(h.ImportSyx(Write(dump), &type, false));
        EXPECT_EQ(type, f.function == 0x50   ? 0
                        : f.function == 0x4D ? 1
                        : f.function == 0x4C ? 2
                        : f.function == 0x49 ? 3
                        : f.function == 0x40 ? 4
                                             : 5);
        // All 200 slots are looked at, not just those the form fills. A form with 50 programs has
        // to leave slots 50 to 199 byte for byte initial.
        for (int i = 0; i < 200; ++i) {
            const PROG& p = *h.GetBankProgram(22 + i / 50, i % 50);
            char expected[32];
            std::snprintf(expected, sizeof expected, "Dump P%-4d  ", i);
            if (i < f.programs)
                EXPECT_EQ(fix_ascii<13ul>(p.name), expected) << i;
            else
                EXPECT_EQ(std::memcmp(&p, &CQ9InitRecords::sm_mInitTgProgParam, sizeof p), 0) << i;
        }
        for (int i = 0; i < 200; ++i) {
            const COMBI& c = *h.GetBankCombination(22 + i / 50, i % 50);
            char expected[32];
            std::snprintf(expected, sizeof expected, "Dump C%-4d  ", i);
            if (i < f.combis)
                EXPECT_EQ(fix_ascii<13ul>(c.name), expected) << i;
            else
                EXPECT_EQ(std::memcmp(&c, &CQ9InitRecords::sm_mInitCombiParam, sizeof c), 0) << i;
        }
        for (int k = 0; k < 4; ++k) {
            const DRUMKIT& kit = *h.GetBankDrumKit(22, k);
            // Compares two truths: the kit has its import name exactly when the form carries a
            // global record.
            EXPECT_EQ(std::string(kit.name) == "Import Kit" + std::to_string(k + 1), f.global) << k;
        }
        // A dump holds four kits, so the fifth keeps its initial name for every form.
        EXPECT_EQ(std::string(h.GetBankDrumKit(22, 4)->name),
                  std::string(CQ9InitRecords::sm_mInitTgDrumkitParam.name));
    }
}

// The combinations of an all-data dump play the programs of the same dump; its drum
// programs the kits of the same dump.
TEST_F(Sysex, AnAllDataDumpConvertsGlobalThenProgramsThenCombinations) {
    const DumpForm& f = Form("Z7AllData");
    ASSERT_TRUE(Import(zoltry_test::WriteDump(f)));
    // Part k names program 57 + k, so part 0 plays bank 23 number 7 and part 7 plays program 64,
    // number 14 of that bank.
    const COMBI& c = *host().GetBankCombination(23, 7); // combination 57
    for (int k = 0; k < 8; ++k) {
        const int program = (57 + k) % 200;
        EXPECT_EQ(c.timbre[k].programBank, 22 + program / 50) << k;
        EXPECT_EQ(c.timbre[k].programNumber, program % 50) << k;
        // The combination keeps its own copy of each program. The names agree only if the programs
        // were converted first.
        EXPECT_EQ(fix_ascii<13ul>(c.prog[k].name), ProgName(22 + program / 50, program % 50)) << k;
    }
    // 137 % 25 is 12, which makes it a drum program, and 137 % 4 picks kit 1. Kit names count from
    // 1, hence Import Kit2 below, and that name shows that the kits were in place before the
    // programs copied them.
    const PROG& drum = *host().GetBankProgram(24, 37); // program 137, kit 1
    EXPECT_EQ(drum.oscMode, 2);
    EXPECT_EQ(drum.drumKitNumber, 1);
    EXPECT_EQ(drum.drumKitBank, 22);
    EXPECT_EQ(std::string(drum.drumKit.name), "Import Kit2");
    EXPECT_EQ(host().GetGlobalParam().keyTranspose, 3);
    EXPECT_EQ(host().GetGlobalParam().scaleType, 4);
    EXPECT_EQ(host().GetGlobalParam().rootKey, 2);
}

TEST_F(Sysex, TheFiftyItemAllDataFormFillsBankAOnly) {
    const DumpForm& f = Form("Q9AllData50");
    Bytes dump = zoltry_test::WriteDump(f);
    // The byte after the five header bytes marks the 50-item form.
    ASSERT_EQ(dump[5], 0x02);
    ASSERT_TRUE(Import(dump));
    EXPECT_EQ(ProgName(22, 49), "Dump P49    ");
    EXPECT_EQ(std::memcmp(host().GetBankProgram(23, 0), &CQ9InitRecords::sm_mInitTgProgParam, sizeof(PROG)),
              0);
    EXPECT_EQ(CombiName(22, 49), "Dump C49    ");
    EXPECT_EQ(
        std::memcmp(host().GetBankCombination(23, 0), &CQ9InitRecords::sm_mInitCombiParam, sizeof(COMBI)), 0);
}

// A fresh host's banks share the initial records; an import whose bank copies cannot be
// allocated answers false, sends no notice and leaves the banks and the global block as
// they were. The same dump imports once the copies can be made.
TEST_F(Sysex, AnImportThatCannotCopyItsBanksChangesNothing) {
    for (const DumpForm& f : AllDumpForms()) {
        SCOPED_TRACE(f.name);
        CQ9Vst vst(nullptr);
        ASSERT_TRUE(vst.Initialize());
        CQ9Host& h = *vst.GetHost();
        // This host is not the fixture's, so it needs a listener of its own, taken off at the end
        // of the loop body because notices is destroyed before vst.
        SysexListener notices;
        h.AddListener(&notices);
        const std::string path = Write(zoltry_test::WriteDump(f));
        // Taken with the reading calls, which do not make the bank copies. Otherwise the copies
        // would exist already and the import would have nothing left to allocate.
        const Bytes before = Banks(h);
        CNqtFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CNqtFile::kRead | CNqtFile::kBinary));
        // The file is open and the snapshot made before allocations start to fail, and they work
        // again before anything is checked, so the failure hits the import alone.
        sorvik_test::failNothrowAllocations(true);
        const bool imported = h.ImportSyx(&file, nullptr, false);
        sorvik_test::failNothrowAllocations(false);
        file.Close();
        EXPECT_FALSE(imported);
        EXPECT_EQ(notices.Count("sysex"), 0);
        EXPECT_TRUE(Banks(h) == before);
        EXPECT_TRUE(h.ImportSyx(path, nullptr, false));
        // One notice in total: the failed attempt sent none.
        EXPECT_EQ(notices.Count("sysex"), 1);
        EXPECT_FALSE(Banks(h) == before);
        h.RemoveListener(&notices);
    }
}

// A dump imports only in full: an exact form at its length, the others from at least it.
// Whatever fits no form imports nothing, answers false and sends no notice.
TEST_F(Sysex, LengthsThatFitNoFormImportNothing) {
    // One byte more spoils Q9AllPrograms but not Q9AllData or Z7AllPrograms, which take longer
    // dumps. Q9AllData less one byte still has 31507 bytes, more than the 16251 of the 50-item
    // form, and yet is not taken for one.
    const struct {
        const char* form;
        int change; // bytes added before the end byte (negative: removed)
        bool imports;
    } cases[] = {
        {"Q9AllPrograms", -1, false}, {"Q9AllPrograms", 1, false}, {"Q9Program", 1, false},
        {"Q9Global", -2, false},      {"Q9AllData", -1, false},    {"Q9AllData", 40, true},
        {"Z7AllPrograms", -1, false}, {"Z7AllPrograms", 9, true},  {"Z7Program", -1, false},
        {"Q9Combination", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + std::to_string(c.change));
        Bytes dump = zoltry_test::WriteDump(Form(c.form));
        // Bytes are removed or added just in front of the end byte, which stays last. The dump is
        // thus still classified, and its length alone decides. The filler 0x11 cannot be mistaken
        // for an end byte.
        if (c.change < 0)
            dump.erase(dump.end() - 1 + c.change, dump.end() - 1);
        else
            dump.insert(dump.end() - 1, size_t(c.change), uint8_t(0x11));
        // Taken anew for each case, since the cases that do import change the banks and the notice
        // count.
        const Bytes before = Banks();
        const int notices = sysexLog.Count("sysex");
        EXPECT_EQ(Import(dump), c.imports);
        EXPECT_EQ(sysexLog.Count("sysex"), notices + (c.imports ? 1 : 0));
        if (!c.imports) {
            EXPECT_TRUE(Banks() == before);
        }
    }
}

TEST_F(Sysex, BytesAfterTheFirstEndByteAreCut) {
    Bytes dump = zoltry_test::WriteDump(Form("Q9Program"));
    // With the seven extra bytes the dump would be 177 long, and a single program has to be
    // exactly 170. It imports only because the second message is cut first.
    dump.insert(dump.end(), {0xF0, 0x42, 0x30, 0x19, 0x40, 0x12, 0xF7});
    ASSERT_TRUE(Import(dump));
    EXPECT_EQ(ProgName(22, 0), "Dump P0     ");
}

TEST_F(Sysex, OtherDumpsAreRefusedWithTheirType) {
    Bytes dump = zoltry_test::WriteDump(Form("Q9Program"));
    // The high half of the channel byte is now 4, another format. The type starts at 0, a valid
    // one, so -1 must come from the import.
    dump[2] = 0x4F;
    int type = 0;
    EXPECT_FALSE(Import(dump, &type));
    EXPECT_EQ(type, -1);
    EXPECT_EQ(sysexLog.Count("sysex"), 0);
    EXPECT_FALSE(host().ImportSyx(folder.file("missing.syx"), &type, false));
}

TEST_F(Sysex, ValidateOnlyChangesNoBankAndStillNotifies) {
    const Bytes before = Banks();
    int type = -1;
    EXPECT_TRUE(Import(zoltry_test::WriteDump(Form("Z7AllPrograms")), &type, true));
    EXPECT_EQ(type, 2);
    EXPECT_TRUE(Banks() == before);
    ASSERT_EQ(sysexLog.Count("sysex"), 1);
    // The last field is the validate flag; it is all that tells this notice from that of a real
    // import.
    EXPECT_EQ(sysexLog.notices.back(), (zoltry_test::Notice{"sysex", 2, 1}));
}

// A FIFO or folder in the dump's place is refused at once instead of blocking the reader.
TEST_F(Sysex, AFifoOrFolderIsNoDump) {
    // Nothing ever opens the FIFO for writing, so a plain blocking open for reading would hang the
    // test here instead of failing it.
    const std::string fifo = folder.file("fifo.syx");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(host().ImportSyx(fifo, nullptr, false));
    EXPECT_FALSE(host().ImportSyx(folder.path(), nullptr, false));
}

// ---- record conversion ----

Q9_PROG ProgRecord() {
    // Program 1 is no drum program; it brings effects 5 and 33 with pans 51 and 0, which the tests
    // below rely on.
    Q9_PROG p{};
    const Bytes b = zoltry_test::DumpProgram(1, false);
    std::memcpy(p.b, b.data(), sizeof p.b);
    return p;
}

TEST_F(Sysex, ProgramsConvertNamesEffectsAndPans) {
    Q9_PROG p = ProgRecord();
    // 0xC1 loses its top bit and becomes 0x41, the letter A. The zero bytes turn into spaces, and
    // the last three of the 13 stored bytes stay zero.
    const uint8_t name[10] = {'B', 'r', 'a', 's', 0xC1, 's', 0, 0, 0, 0};
    std::memcpy(p.b, name, 10);
    p.b[11] = 0x10 | 0x40 | 0x0F; // both card flags
    p.b[12] = 120;                // multisound 120: internal bank, number 20
    p.b[14] = 30;
    // The index counts through the banks: 77 is bank 23, slot 27.
    host().ConvertProgStruct(&p, 77);
    const PROG& t = *host().GetBankProgram(23, 27);
    EXPECT_EQ(std::memcmp(t.name, "BrasAs    \0\0\0", 13), 0);
    // The mask drops bits 2 and 3, so 0x5F is stored as 0x53.
    EXPECT_EQ(t.voiceFlags, 0x5F & 0x53);
    // Numbers from 100 up lose 100 and go to bank 0, while 30 stays 30 in bank 1. The card flags
    // set above do not alter this.
    EXPECT_EQ(t.osc1Bank, 0);
    EXPECT_EQ(t.osc1Number, 20);
    EXPECT_EQ(t.osc2Bank, 1);
    EXPECT_EQ(t.osc2Number, 30);
    EXPECT_EQ(t.ifx.type[0], 6);   // 5 -> 6
    EXPECT_EQ(t.ifx.type[1], 0);   // 33 -> 0
    EXPECT_EQ(t.ifx.pan[0], 0x81); // a program that is no drum program: the initial pans
    EXPECT_EQ(t.ifx.pan[1], 0xE5);
    EXPECT_EQ(t.osc[0].vdf.resonance, 0x80);
    EXPECT_EQ(t.osc[1].vdf.resonance, 0x80);
    EXPECT_EQ(t.drumKitBank, 22);
    EXPECT_EQ(t.drumKitNumber, 0);

    p.b[10] = 2; // drum program on kit 3: its converted pans, no multisounds
    p.b[12] = 3;
    host().ConvertProgStruct(&p, 0);
    const PROG& d = *host().GetBankProgram(22, 0);
    EXPECT_EQ(d.ifx.pan[0], 179); // 51 -> 179
    EXPECT_EQ(d.ifx.pan[1], 51);  // 0 -> 51
    EXPECT_EQ(d.osc1Bank + d.osc1Number + d.osc2Bank + d.osc2Number, 0);
    EXPECT_EQ(d.drumKitNumber, 3);
    // The whole kit is copied into the program, so a later change to kit 3 would not reach it.
    EXPECT_EQ(std::memcmp(&d.drumKit, host().GetBankDrumKit(22, 3), sizeof(DRUMKIT)), 0);
}

TEST_F(Sysex, GlobalScaleOffsetsAndKits) {
    Q9_GLOBAL g{};
    g.settings[7] = 50;
    // Offsets are signed bytes, so -50 is stored as 206 and has to come back negative.
    g.settings[8] = uint8_t(-50);
    g.kit[1].entry[0][0] = 80; // drum sound 80: bank 1, number 6
    g.kit[1].entry[0][1] = 60;
    g.kit[1].entry[0][2] = 12;
    g.kit[1].entry[1][0] = 9;
    g.kit[1].entry[1][1] = 200; // key past 127: skipped
    // Set beforehand to show that the conversion leaves this setting alone.
    host().GetGlobalParam().outputGain = 3;
    host().ConvertGlobalStruct(&g);
    const tagQ9GlobalParam& gp = host().GetGlobalParam();
    EXPECT_EQ(gp.microTuning[4][0], 98);
    EXPECT_EQ(gp.microTuning[4][1], -98);
    EXPECT_EQ(gp.outputGain, 3);
    const DRUMKIT& kit = *host().GetBankDrumKit(22, 1);
    EXPECT_STREQ(kit.name, "Import Kit2");
    EXPECT_EQ(kit.keys[60].bank, 1);
    EXPECT_EQ(kit.keys[60].Number(), 6);
    EXPECT_EQ(kit.keys[60].bus, 1);
    EXPECT_EQ(kit.keys[60].pan, 50);
    // A key without an entry keeps its own key number and the default flags, and has sound number
    // 0.
    EXPECT_EQ(kit.keys[61].key, 61);
    EXPECT_EQ(kit.keys[61].noteFlags, 2);
    EXPECT_EQ(kit.keys[61].Number(), 0);
    // Entry 1 named no key: no other key (but key 0, which the empty entries name) sounds.
    for (int e = 1; e < 128; ++e)
        if (e != 60) {
            ASSERT_EQ(kit.keys[e].Number(), 0) << e;
        }

    Z7_GLOBAL z{};
    // The two models share the step from sound to bank 1: 80 - 74 = 6 above and 100 - 74 = 26
    // here. Sound 140 lands in bank 0 as number 10.
    z.kit[0].entry[0][0] = 140; // Z7 drum sound 140: bank 0, number 10
    z.kit[0].entry[0][1] = 40;
    z.kit[0].entry[1][0] = 100; // 100: bank 1, number 26
    z.kit[0].entry[1][1] = 41;
    host().ConvertZ7GlobalStruct(&z);
    const DRUMKIT& zk = *host().GetBankDrumKit(22, 0);
    EXPECT_EQ(zk.keys[40].bank, 0);
    EXPECT_EQ(zk.keys[40].Number(), 10);
    EXPECT_EQ(zk.keys[41].bank, 1);
    EXPECT_EQ(zk.keys[41].Number(), 26);
}

// Combination 0 has part k on program k, channel k and output position k, so a test changes only
// the bytes it is about.
Q9_COMBI CombiRecord() {
    Q9_COMBI c{};
    const Bytes b = zoltry_test::DumpCombination(0, false);
    std::memcpy(c.b, b.data(), sizeof c.b);
    return c;
}

TEST_F(Sysex, CombinationPartsPlayTheUserProgramsTheyName) {
    Q9_PROG p = ProgRecord();
    // Converted first, because the combination copies the program as it is at that moment.
    host().ConvertProgStruct(&p, 60); // bank B, slot 10
    Q9_COMBI c = CombiRecord();
    c.b[17] = 51;
    // The eight parts start at byte 36 and take 11 bytes each.
    uint8_t* part0 = c.b + 36;
    part0[0] = 160;       // 160 - 100 = 60: bank 23, number 10
    part0[4] = 0x80 | 12; // flag: buses 1 and 2
    uint8_t* part1 = c.b + 36 + 11;
    part1[10] = 16; // channel byte 16: the part is off
    uint8_t* part2 = c.b + 36 + 22;
    part2[0] = 250; // 250 - 100 - 50 = 100: past bank B
    host().ConvertCombiStruct(&c, 99);
    const COMBI& t = *host().GetBankCombination(23, 49);
    // Effect numbers move up by one, so 2 becomes 3, and 33 becomes 0, as for programs. Pan 51
    // also gives 179 here.
    EXPECT_EQ(t.mfx.slots.type[0], 3);
    EXPECT_EQ(t.mfx.slots.type[1], 0);
    EXPECT_EQ(t.mfx.slots.pan[0], 179);
    EXPECT_EQ(t.mfx.bus[0], 1);
    EXPECT_EQ(t.mfx.level[1], 99);
    EXPECT_EQ(t.timbre[0].programBank, 23);
    EXPECT_EQ(t.timbre[0].programNumber, 10);
    EXPECT_EQ(t.timbre[0].busAB, 1);
    EXPECT_EQ(t.timbre[0].busCD, 2);
    EXPECT_EQ(t.timbre[0].pan, 0x80 | 50);
    EXPECT_EQ(t.timbre[0].send[0], 0);
    EXPECT_EQ(std::memcmp(&t.prog[0], host().GetBankProgram(23, 10), sizeof(PROG)), 0);
    for (int k : {1, 2}) {
        // Both a part that is off and one that names a program past the banks fall back to the
        // initial part, with a program name of twelve dashes.
        EXPECT_EQ(std::memcmp(&t.timbre[k], &CQ9InitRecords::sm_mInitCombiTimbreParam, sizeof(TIMBRE)), 0)
            << k;
        EXPECT_EQ(std::memcmp(t.prog[k].name, "------------", 13), 0) << k;
    }
    EXPECT_EQ(t.timbre[3].pan, 37); // output position 3
    EXPECT_EQ(t.timbre[3].busCD, 2);

    // A Z7 combination: no part is off; program 160 is bank D number 10; 200 is past D.
    Q9_COMBI z = CombiRecord();
    // The same byte that meant program 60 above is taken as it stands here: 160 = 3 * 50 + 10,
    // bank 25. The four banks end at 199, so 200 is the first number past them.
    z.b[36] = 160;
    z.b[36 + 11 + 10] = 16;
    z.b[36 + 22] = 200;
    host().ConvertZ7CombiStruct(&z, 0);
    const COMBI& zt = *host().GetBankCombination(22, 0);
    EXPECT_EQ(zt.timbre[0].programBank, 25);
    EXPECT_EQ(zt.timbre[0].programNumber, 10);
    // Channel byte 16 comes out as channel 0 and the part still plays program 1.
    EXPECT_EQ(zt.timbre[1].channel, 0);
    EXPECT_EQ(fix_ascii<13ul>(zt.prog[1].name), ProgName(22, 1));
    EXPECT_EQ(std::memcmp(&zt.timbre[2], &CQ9InitRecords::sm_mInitCombiTimbreParam, sizeof(TIMBRE)), 0);
}

// A drum program on a kit past the 40 user kits is skipped: its slot keeps what it held.
TEST_F(Sysex, ADrumProgramPastTheUserKitsIsSkipped) {
    Q9_PROG p = ProgRecord();
    p.b[10] = 2;
    p.b[12] = 40;
    // A copy by value, as the slot itself is what the conversion might overwrite.
    const PROG before = *host().GetBankProgram(22, 5);
    host().ConvertProgStruct(&p, 5);
    EXPECT_EQ(std::memcmp(host().GetBankProgram(22, 5), &before, sizeof(PROG)), 0);
    p.b[12] = 39;
    host().ConvertProgStruct(&p, 5);
    // Kit 39 is the last that exists, and the field holds the number counted over both kit banks,
    // not 19 within the second.
    EXPECT_EQ(host().GetBankProgram(22, 5)->drumKitNumber, 39);
}

} // namespace
