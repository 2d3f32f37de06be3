/*
 * Builds hardware dumps byte by byte, runs them through the file-level entry points
 * ImportSyxBuffer and ImportSyx or through BrenikSysExImporter directly, and checks the calls and
 * data that reach a BrenikLibraryFake. The file-level calls end a successful import with Commit,
 * so their tests can read the stored slots; the importer's own calls leave committing to the test.
 * A refusal is expected to leave one line on stderr, which Capture collects. The builders at the
 * top give steps and patches recognisable values, so that a check can tell where an item came
 * from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "BrenikLibraryFake.h"
#include "BrenikSysExMessages.h"
#include "host/BrenikCardRecords.h"
#include "host/BrenikSysExFile.h"
#include "host/BrenikSysExImport.h"

using namespace velmar::brenik;
using namespace velmar::brenik::testing;

namespace {

// An old 426-byte patch: the head and four oscillator heads of `patch`.
Bytes oldPatch(const tagPATCH_BRENIK& patch) {
    Bytes old(kOldPatchSize);
    WriteOldPatch(patch, old.data());
    return old;
}

// A patch whose oscillator 0 plays wave sequence `wave` of `bank` and oscillator 1 PCM wave 33.
tagPATCH_BRENIK sequencePatch(const char* name, int bank, int wave) {
    tagPATCH_BRENIK patch = InitProgramPatch();
    // The clear supplies the terminator that copying strlen bytes leaves out, so name has to stay
    // under 16 characters.
    std::memset(patch.Name, 0, 16);
    std::memcpy(patch.Name, name, std::strlen(name));
    patch.OscFlags = 0x11;
    // Bank codes for wave sequences start at 7: banks 0 to 2 give 7 to 9, and a test below uses 10
    // for bank 3.
    patch.Osc[0].WaveBank = uint8_t(7 + bank);
    patch.Osc[0].WaveNum.set(uint16_t(wave));
    patch.Osc[1].WaveNum.set(33);
    return patch;
}

// A hardware wave-sequence bank whose sequence 0 chains the given step numbers.
Bytes hardwareBank(const std::vector<int>& steps, int loopStart = 0, int loopEnd = 0, int startStep = 0) {
    // Sized so that steps 0 to 483 fit: step 483 ends at 544 + 17 * 484 = 8772, while step 484
    // would end at 8789, past the 8784 bytes. Fields not written here stay zero, which leaves
    // sequences 1 to 31 empty.
    Bytes bank(8'784);
    // Two-byte values are stored high byte first: 300 becomes 0x01, 0x2C.
    auto put16 = [&bank](size_t at, int v) { bank[at] = uint8_t(v >> 8), bank[at + 1] = uint8_t(v); };
    if (!steps.empty())
        put16(0, steps[0]);
    bank[4] = uint8_t(loopStart), bank[5] = uint8_t(loopEnd), bank[7] = uint8_t(startStep), bank[16] = 2;
    for (size_t k = 0; k < steps.size(); ++k) {
        const size_t at = 544 + 17 * size_t(steps[k]);
        if (at + 17 > bank.size())
            continue; // a step the dump cannot carry
        // Each step links to the next by its number in the dump, and the last links to 0, the end
        // mark: {5, 300, 2} gives 5 to 300 to 2 to 0. Waves 32, 33, 34 and durations 100, 101, 102
        // then reveal a step's place in the chain after renumbering.
        put16(at, k + 1 < steps.size() ? steps[k + 1] : 0);
        put16(at + 6, 32 + int(k));   // wave
        put16(at + 12, 100 + int(k)); // duration
    }
    return bank;
}

// Capturing starts at construction and ends when lines() returns the text. GoogleTest allows one
// stderr capture at a time, so call lines() once per object and before making the next Capture.
struct Capture {
    Capture() { ::testing::internal::CaptureStderr(); }
    std::string lines() { return ::testing::internal::GetCapturedStderr(); }
};

int lineCount(const std::string& text) {
    // Counts line ends, so a last line without a newline is not included.
    return int(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST(BrenikSysExImport, FileMessagesImportInKindOrderAndCommitOnce) {
    BrenikLibraryFake fake;
    const Bytes file =
        sysExMessage(0x5C, {0, 0, 10, 11, 0, 3}) + sysExMessage(0x40, oldPatch(InitProgramPatch()), 1, 7);
    ASSERT_TRUE(ImportSyxBuffer(file.data(), file.size(), -1, -1, -1, false, fake));
    // The controller message comes first in the file, yet the patch is stored first: stores follow
    // the kind of message, and one commit closes them all.
    EXPECT_EQ(fake.log, (std::vector<std::string>{"patch 1:7", "globals", "commit"}));
    ASSERT_EQ(fake.globals.size(), 1u);
    EXPECT_EQ(fake.globals[0].joystickXController, 10);
    EXPECT_EQ(fake.globals[0].joystickYController, 11);
    EXPECT_EQ(fake.globals[0].transpose, 3);
    EXPECT_EQ(std::memcmp(fake.patch(1, 7).Name, "Init Program", 12), 0);
}

TEST(BrenikSysExImport, RequestedKindMustMatchTheFile) {
    const Bytes controller = sysExMessage(0x5C);
    const Bytes two = controller + sysExMessage(0x40);
    struct Case {
        const Bytes* file;
        int type;
        bool accepted;
    };
    // Type 7 is the controller kind and matches a file of just that; -1 takes whatever the file
    // holds. Type 16 accepts the file with two kinds, while 7 refuses it although one of its
    // messages is a controller message.
    for (const Case& c : {Case{&controller, 7, true}, Case{&controller, -1, true},
                          Case{&controller, 2, false}, Case{&two, 16, true}, Case{&two, 7, false}}) {
        BrenikLibraryFake fake;
        Capture capture;
        EXPECT_EQ(ImportSyxBuffer(c.file->data(), c.file->size(), c.type, -1, -1, false, fake), c.accepted)
            << c.type;
        const std::string lines = capture.lines();
        EXPECT_EQ(lineCount(lines), c.accepted ? 0 : 1) << lines;
        EXPECT_EQ(fake.commits, c.accepted ? 1 : 0);
        if (!c.accepted) {
            // An empty log also rules out a Discard: the refusal comes before the first call that
            // the fake logs.
            EXPECT_TRUE(fake.log.empty());
        }
    }
    BrenikLibraryFake fake;
    // With the sixth argument true the file is accepted, but nothing is stored or committed.
    EXPECT_TRUE(ImportSyxBuffer(two.data(), two.size(), -1, -1, -1, true, fake));
    EXPECT_TRUE(fake.log.empty());
}

TEST(BrenikSysExImport, BrokenFirstMessagesAndEmptyFilesAreNoDump) {
    Bytes bad = sysExMessage(0x5C);
    // The mask keeps the changed byte below 0x80, a legal SysEx data byte, so the message keeps
    // its framing and is refused for its content.
    bad[45] = uint8_t((bad[45] + 1) & 0x7F);
    Bytes channel16 = sysExMessage(0x5C, {0, 0, 20}, 0, 0, 0x0F);
    BrenikLibraryFake fake;
    Capture capture;
    EXPECT_FALSE(ImportSyxBuffer(bad.data(), bad.size(), -1, -1, -1, false, fake));
    EXPECT_FALSE(ImportSyxBuffer(nullptr, 0, -1, -1, -1, false, fake));
    EXPECT_EQ(lineCount(capture.lines()), 2);
    EXPECT_TRUE(fake.log.empty());
    EXPECT_TRUE(ImportSyxBuffer(channel16.data(), channel16.size(), -1, -1, -1, false, fake));
    EXPECT_EQ(fake.globals.at(0).joystickXController, 20);
}

TEST(BrenikSysExImport, ValidMessageBeforeGarbageImports) {
    BrenikLibraryFake fake;
    // The tail starts a message but has no closing F7. Trailing bytes that form no whole message
    // do not undo the import of the one before them.
    const Bytes file =
        sysExMessage(0x40, oldPatch(InitProgramPatch()), 0, 2) + Bytes{0xF0, 0x42, 0x30, 0x28, 0x40, 0, 0};
    EXPECT_TRUE(ImportSyxBuffer(file.data(), file.size(), -1, -1, -1, false, fake));
    EXPECT_EQ(fake.log, (std::vector<std::string>{"patch 0:2", "commit"}));
}

TEST(BrenikSysExImport, FilesAreReadUpToTheirLimitAndCheckedForKinds) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("brenik_syx_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    auto write = [&folder](const char* name, const Bytes& bytes) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is returned.
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return (folder / name).string();
    };
    const std::string empty = write("empty.syx", {});
    const std::string two = write("two.syx", sysExMessage(0x5C) + sysExMessage(0x51));
    std::vector<kBrenikSysExType> types;
    // An empty file passes the check with no kinds, yet ImportSyx below refuses it.
    EXPECT_TRUE(CheckSyx(empty, types));
    EXPECT_TRUE(types.empty());
    EXPECT_TRUE(CheckSyx(two, types));
    EXPECT_EQ(types, (std::vector<kBrenikSysExType>{kBrenikSysExController, kBrenikSysExGlobal}));
    BrenikLibraryFake fake;
    Capture capture;
    EXPECT_FALSE(CheckSyx((folder / "missing.syx").string(), types));
    EXPECT_FALSE(ImportSyx(empty, -1, fake));
    EXPECT_TRUE(ImportSyx(two, -1, fake));
    // Called to end the capture; the text itself is not checked.
    capture.lines();
    // The controller and the global message each produce their own StoreGlobals call, under one
    // commit.
    EXPECT_EQ(fake.log, (std::vector<std::string>{"globals", "globals", "commit"}));
    std::filesystem::remove_all(folder);
}

TEST(BrenikSysExImport, TargetsComeFromArgumentsOrTheMessage) {
    const Bytes patch = sysExMessage(0x40, oldPatch(InitProgramPatch()), 2, 34);
    struct Case {
        const Bytes message;
        int type, bank, number;
        const char* stored; // null: refused
    };
    // The patch message itself names 2:34. With type 2, arguments replace that target when both
    // bank and number are given, so bank 1 without a number still stores at 2:34; type 16 ignores
    // both. Bank dumps need just the bank argument, again except under type 16. Bank 3, patch 35
    // and performance 50 are the first values beyond the limits.
    const Case cases[] = {
        {patch, -1, -1, -1, "patch 2:34"},
        {patch, 2, 1, 5, "patch 1:5"},
        {patch, 2, 1, -1, "patch 2:34"},
        {patch, 16, 1, 5, "patch 2:34"},
        {patch, 2, 3, 5, nullptr},
        {patch, 2, 1, 35, nullptr},
        {patch, 4, -1, -1, nullptr},
        {sysExMessage(0x40, {}, 3, 0), -1, -1, -1, nullptr},
        {sysExMessage(0x49, {}, 1, 49), -1, -1, -1, "performance 1:49"},
        {sysExMessage(0x49, {}, 1, 50), -1, -1, -1, nullptr},
        {sysExMessage(0x4C, {}, 1), -1, 2, -1, "patch 2:34"},
        {sysExMessage(0x4C, {}, 1), 16, 2, -1, "patch 1:34"},
        {sysExMessage(0x4D, {}, 5), -1, -1, -1, nullptr},
        {sysExMessage(0x54, {}, 0), -1, 2, -1, "wave sequence 2:31"},
    };
    for (const Case& c : cases) {
        BrenikLibraryFake fake;
        BrenikSysExImporter importer(fake);
        Capture capture;
        // The importer stores but does not commit, so for a bank dump log.back() is the last slot
        // of the bank: patch 34 or wave sequence 31.
        const bool ok = importer.ImportSysEx(c.message.data(), c.message.size(), c.type, c.bank, c.number);
        const std::string lines = capture.lines();
        SCOPED_TRACE(std::to_string(c.message[4]) + " " + std::to_string(c.type) + " " +
                     std::to_string(c.bank) + " " + std::to_string(c.number));
        EXPECT_EQ(ok, c.stored != nullptr);
        if (c.stored) {
            ASSERT_FALSE(fake.log.empty());
            EXPECT_EQ(fake.log.back(), c.stored);
        } else {
            EXPECT_TRUE(fake.log.empty());
            EXPECT_EQ(lineCount(lines), 1) << lines;
            EXPECT_EQ(fake.refused.size(), 1u);
        }
    }
}

TEST(BrenikSysExImport, GlobalSettingsApplyOnlyInRange) {
    struct Case {
        int8_t tuningOffset;
        uint8_t bend, a, b;
        std::optional<float> tuning;
        bool bendKept, aKept, bKept;
    };
    // The tuning offset maps to 440 + offset * 20 / 99: 99 gives 460 and -99 gives 420, while 100
    // and -100 leave tuning unset. The bend range is kept up to 12 and controllers up to 95. Each
    // setting is judged alone, so a rejected one does not stop the rest.
    const Case cases[] = {{99, 12, 95, 0, 460.0f, true, true, true},
                          {-99, 13, 96, 1, 420.0f, false, false, true},
                          {0, 0, 1, 200, 440.0f, true, true, false},
                          {100, 2, 2, 2, std::nullopt, true, true, true},
                          {-100, 2, 2, 2, std::nullopt, true, true, true}};
    for (const Case& c : cases) {
        Bytes global(34);
        // A negative offset travels as its two's complement byte, -99 as 157, and has to be read
        // back as signed.
        global[2] = uint8_t(c.tuningOffset), global[4] = c.bend, global[11] = c.a, global[12] = c.b;
        global[19] = 1, global[32] = 5;
        BrenikLibraryFake fake;
        const Bytes m = sysExMessage(0x51, global);
        ASSERT_TRUE(ImportSyxBuffer(m.data(), m.size(), 6, -1, -1, false, fake));
        const BrenikLibraryGlobals& g = fake.globals.at(0);
        SCOPED_TRACE(int(c.tuningOffset));
        EXPECT_EQ(g.tuning.has_value(), c.tuning.has_value());
        if (c.tuning) {
            EXPECT_NEAR(*g.tuning, *c.tuning, 0.001);
        }
        EXPECT_EQ(g.bendRange.has_value(), c.bendKept);
        EXPECT_EQ(g.controllerA.has_value(), c.aKept);
        EXPECT_EQ(g.controllerB.has_value(), c.bKept);
        EXPECT_EQ(g.programChangeFilter, true);
        EXPECT_EQ(g.aftertouchFilter, false);
        EXPECT_EQ(g.tempoSync, true);
    }
}

TEST(BrenikSysExImport, ControllerAndTuningMessages) {
    BrenikLibraryFake fake;
    Bytes table(145);
    table[0] = 0xFF, table[143] = 50, table[144] = 99;
    // X controller 96 and transpose -25 are out of range and stay unset, while Y controller 95
    // beside them is kept.
    const Bytes file = sysExMessage(0x5C, {0, 0, 96, 95, 0, uint8_t(-25)}) + sysExMessage(0x5A, table) +
                       sysExMessage(0x61) + sysExMessage(0x62);
    ASSERT_TRUE(ImportSyxBuffer(file.data(), file.size(), -1, -1, -1, false, fake));
    // Two entries for four messages: 0x61 and 0x62 are accepted without storing any globals.
    ASSERT_EQ(fake.globals.size(), 2u);
    const BrenikLibraryGlobals& controller = fake.globals[0];
    EXPECT_FALSE(controller.joystickXController);
    EXPECT_EQ(controller.joystickYController, 95);
    EXPECT_FALSE(controller.transpose);
    const auto& values = fake.globals[1].tuningTable;
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[0], -1);
    EXPECT_EQ((*values)[143], 50);
}

TEST(BrenikSysExImport, PatchesTakeTheWaveSequencesTheirOscillatorsName) {
    BrenikLibraryFake fake;
    tagPATCH_BRENIK sequenced = sequencePatch("Seq Patch", 1, 40); // wave 40 of a bank 0..2 becomes 31
    sequenced.OscFlags |= 0x44;
    sequenced.Osc[2].WaveBank = 10; // bank 3: multisample 33 - 32
    sequenced.Osc[2].WaveNum.set(33);
    sequenced.OscFlags |= 0x88;
    sequenced.Osc[3].WaveBank = 10; // bank 3: beyond the multisample list
    sequenced.Osc[3].WaveNum.set(500);
    sequenced.Osc[3].WaveNumExt = 255; // 396 + 255 = 651
    const Bytes m = sysExMessage(0x40, oldPatch(sequenced), 1, 0);
    ASSERT_TRUE(ImportSyxBuffer(m.data(), m.size(), -1, -1, -1, false, fake));
    const tagPATCH_BRENIK& stored = fake.patch(1, 0);
    EXPECT_EQ(stored.Osc[0].WaveNum.get(), 31);
    EXPECT_EQ(BrenikLibraryFake::blockName(stored.Osc[0].WaveSeq), "B1S31");
    EXPECT_EQ(stored.Osc[1].WaveSeq.Header.FirstLink.get(), 0); // plays a multisample, no sequence
    EXPECT_EQ(BrenikLibraryFake::blockName(stored.Osc[2].WaveSeq), "MS1");
    // Past the fake's eight multisamples there is no block to copy, so the oscillator is left
    // without steps.
    EXPECT_EQ(stored.Osc[3].WaveSeq.Header.FirstLink.get(), 0);
    // The first 90 bytes arrive unchanged; the wave number corrected from 40 to 31 lies beyond
    // them.
    EXPECT_EQ(std::memcmp(&stored, &sequenced, 90), 0);
}

TEST(BrenikSysExImport, WaveSequencesEnterBeforeThePatchesThatPlayThem) {
    BrenikLibraryFake fake;
    Bytes patches;
    for (int i = 0; i < 35; ++i)
        patches = patches + oldPatch(sequencePatch("P", 2, 0));
    // The patch bank comes first in the file; the wave-sequence bank is imported first.
    const Bytes file = sysExMessage(0x4C, patches, 2) + sysExMessage(0x54, hardwareBank({5, 300, 2}), 2);
    ASSERT_TRUE(ImportSyxBuffer(file.data(), file.size(), -1, -1, -1, false, fake));
    EXPECT_EQ(fake.log.front(), "wave sequence 2:0");
    // The 32 sequences take log entries 0 to 31, so the first patch is entry 32.
    EXPECT_EQ(fake.log[32], "patch 2:0");
    const tagmvblockbrenik& played = fake.patch(2, 34).Osc[0].WaveSeq;
    // The fake shows stores to its Read methods only after Commit, so the patch must have received
    // this block from the import in progress. The fake's own block in that slot was named B2S0.
    EXPECT_EQ(BrenikLibraryFake::blockName(played), "Seq 01");
    EXPECT_EQ(played.Header.FirstLink.get(), 1);
    EXPECT_EQ(played.Steps[3].WaveDuration.get(), 102);
}

TEST(BrenikSysExImport, WaveSequenceChainsAreRenumberedInChainOrder) {
    BrenikLibraryFake fake;
    BrenikSysExImporter importer(fake);
    tagmvblockbrenik blocks[32];
    // Chain positions count from 0: the loop runs from position 1 to 2 and playing starts at 3.
    // Stored links count from 1, so position 3 becomes start link 4.
    const Bytes bank = hardwareBank({5, 300, 2, 483}, 1, 2, 3);
    ASSERT_TRUE(importer.ConvertWaveSeqData(bank.data(), blocks, nullptr));
    const tagmvblockbrenik& b = blocks[0];
    EXPECT_EQ(b.Header.FirstLink.get(), 1);
    EXPECT_EQ(b.Header.StartLink.get(), 4);
    EXPECT_EQ(b.Header.StartStep, 3);
    struct Slot {
        int next, prev, loop, wave;
    };
    // Link 0 ends the chain in both directions. The loop's last step, the third, points back to
    // link 2; the loop's first step holds 0xFFFE, and the two steps outside the loop hold 0xFFFF.
    const Slot slots[] = {{2, 0, 0xFFFF, 32}, {3, 1, 0xFFFE, 33}, {4, 2, 2, 34}, {0, 3, 0xFFFF, 35}};
    for (int k = 0; k < 4; ++k) {
        const BRENIK_WAVESTEP& s = b.Steps[k + 1];
        EXPECT_EQ(s.NextLink.get(), slots[k].next) << k;
        EXPECT_EQ(s.PrevLink.get(), slots[k].prev) << k;
        EXPECT_EQ(s.LoopLink.get(), slots[k].loop) << k;
        EXPECT_EQ(StepWaveNum(s), slots[k].wave) << k;
    }
    // Slots that carry no step, slot 0 among them, have next link 0xFFFF, which sets them apart
    // from the 0 that ends a chain.
    EXPECT_EQ(b.Steps[5].NextLink.get(), 0xFFFF);
    EXPECT_EQ(b.Steps[0].NextLink.get(), 0xFFFF);
    // The empty sequences: no steps, start link 1.
    EXPECT_EQ(blocks[1].Header.FirstLink.get(), 0);
    EXPECT_EQ(blocks[1].Header.StartLink.get(), 1);
    // One timing pass per sequence, the 31 empty ones included.
    EXPECT_EQ(fake.timingPasses, 32);
}

TEST(BrenikSysExImport, WaveSequenceChainsOutsideTheDumpOrInCyclesAreRefusedLongOnesCut) {
    BrenikLibraryFake fake;
    BrenikSysExImporter importer(fake);
    tagmvblockbrenik blocks[32];
    std::string why;
    // Step 484 is the first one beyond the dump: hardwareBank does not write it, but step 1 still
    // links to it.
    EXPECT_FALSE(importer.ConvertWaveSeqData(hardwareBank({1, 484}).data(), blocks, &why));
    EXPECT_NE(why.find("484"), std::string::npos);
    Bytes cycle = hardwareBank({1, 2, 3});
    // Setting the low byte is enough: step 3 ended the chain, so the high byte of its link is
    // already 0.
    cycle[544 + 17 * 3 + 1] = 1; // step 3 links back to step 1
    EXPECT_FALSE(importer.ConvertWaveSeqData(cycle.data(), blocks, &why));
    EXPECT_NE(why.find("cycle"), std::string::npos);

    std::vector<int> long_;
    for (int k = 1; k <= 130; ++k)
        long_.push_back(k);
    // A block keeps 127 of the 130 steps, so loop end 129 and start step 128 are both pulled back
    // to position 126, the last step kept. That step, in slot 127, then loops to link 1.
    ASSERT_TRUE(importer.ConvertWaveSeqData(hardwareBank(long_, 0, 129, 128).data(), blocks, &why));
    const tagmvblockbrenik& b = blocks[0];
    EXPECT_EQ(b.Steps[127].NextLink.get(), 0);
    EXPECT_EQ(b.Header.LoopEnd, 126);
    EXPECT_EQ(b.Header.StartStep, 126);
    EXPECT_EQ(b.Steps[127].LoopLink.get(), 1);

    // A refused wave-sequence dump stores nothing.
    Capture capture;
    const Bytes m = sysExMessage(0x54, cycle, 0);
    EXPECT_FALSE(importer.ImportSysEx(m.data(), m.size(), -1, -1, -1));
    EXPECT_EQ(lineCount(capture.lines()), 1);
    EXPECT_TRUE(fake.log.empty());
}

TEST(BrenikSysExImport, PerformancesCopyTheirPartsAndPatches) {
    BrenikLibraryFake fake;
    // Written straight into the committed table, so the importer can read it without a prior store
    // and commit.
    fake.patch(2, 9) = sequencePatch("Bank2 Patch9", 0, 0);
    Bytes old(181);
    std::memcpy(old.data(), "Imported Perf", 13);
    old[16] = 0x44; // effect block
    // The eight 18-byte parts start at byte 37 and fill the record: 37 + 18 * 8 = 181.
    auto part = [&old](int p) { return old.data() + 37 + 18 * p; };
    part(0)[0] = 9, part(0)[1] = 9, part(0)[2] = 99, part(0)[4] = 0xC0; // bank 2 patch 9
    part(1)[0] = 7, part(1)[1] = 35, part(1)[4] = 0xC0;                 // no patch 35
    part(3)[0] = 7, part(3)[1] = int8_t(0x80), part(3)[4] = 0xC0;       // off
    part(4)[0] = 9, part(4)[1] = 9, part(4)[4] = 0x36;                  // bank code not valid
    const Bytes m = sysExMessage(0x49, old, 0, 4);
    ASSERT_TRUE(ImportSyxBuffer(m.data(), m.size(), -1, -1, -1, false, fake));
    const progbrenik& p = fake.performance(0, 4);
    EXPECT_STREQ(p.Name, "Imported Perf");
    EXPECT_EQ(p.FxBlock[0], 0x44);
    EXPECT_EQ(p.Part[0].Activity, 1);
    // Part 1 stays active although patch 35 does not exist; the missing patch shows below as an
    // empty name.
    EXPECT_EQ(p.Part[1].Activity, 1);
    EXPECT_EQ(p.Part[3].Activity, 0);
    EXPECT_EQ(p.Part[0].Level, 99);
    EXPECT_STREQ(p.Patch[0].Name, "Bank2 Patch9");
    for (int slot : {1, 2, 3, 4})
        EXPECT_EQ(p.Patch[slot].Name[0], 0) << slot;
}

TEST(BrenikSysExImport, AllDataFillsBanksZeroAndOneThenImportsWhatFollows) {
    // The offsets below follow from the record sizes: 100 performances of 181 bytes from 1813
    // reach 19913, 70 patches of 426 bytes reach 49733, and two sequence banks of 8784 bytes end
    // at 67301. Bank 1 thus starts at 34823 for patches and at 58517 for sequences.
    Bytes data(67'301);
    data[2] = 10;    // tuning offset
    data[1'411] = 7; // tuning table value 0
    const Bytes seqs = hardwareBank({3, 4});
    std::memcpy(&data[58'517], seqs.data(), seqs.size()); // bank 1 wave sequences
    const Bytes patch = oldPatch(sequencePatch("AllData Patch", 1, 0));
    std::memcpy(&data[34'823 + 426 * 34], patch.data(), 426); // bank 1 patch 34
    uint8_t* perf = &data[1'813 + 181 * 49];                  // bank 0 performance 49
    std::memcpy(perf, "All Perf", 8);
    // Part 0 starts at byte 37, so 41 is its byte 4. The references under test run from
    // performance 0:49 to patch 1:34 to wave sequence 1:0, all carried by the same dump.
    perf[37] = 8, perf[38] = 34, perf[41] = 0xC0; // part 0: bank 1 patch 34
    const Bytes all = sysExMessage(0x50, data);

    BrenikLibraryFake fake;
    BrenikSysExImporter importer(fake);
    const Bytes withController = all + sysExMessage(0x5C, {0, 0, 5});
    ASSERT_TRUE(importer.ImportSysEx(withController.data(), withController.size(), -1, -1, -1));
    // Without this commit fake.performance would still return the initial contents.
    fake.Commit();
    // One globals store, 2 * 32 sequences, 2 * 35 patches, 2 * 50 performances, a second globals
    // store for the trailing controller message, and the commit: 237 entries. Sequences precede
    // patches and patches precede performances, so each item is stored after those it copies from.
    EXPECT_EQ(fake.log.size(), 1 + 64 + 70 + 100 + 1 + 1u);
    EXPECT_EQ(fake.log.front(), "globals");
    EXPECT_EQ(fake.log[1], "wave sequence 0:0");
    EXPECT_EQ(fake.log[65], "patch 0:0");
    EXPECT_EQ(fake.log[135], "performance 0:0");
    // 440 + 10 * 20 / 99 = 442.02.
    EXPECT_NEAR(*fake.globals.at(0).tuning, 442.02f, 0.001);
    EXPECT_EQ((*fake.globals.at(0).tuningTable)[0], 7);
    EXPECT_EQ(fake.globals.at(1).joystickXController, 5);
    const progbrenik& p = fake.performance(0, 49);
    EXPECT_STREQ(p.Name, "All Perf");
    EXPECT_STREQ(p.Patch[0].Name, "AllData Patch");
    EXPECT_EQ(p.Patch[0].Osc[0].WaveSeq.Header.FirstLink.get(), 1); // bank 1 sequence 0, imported
    EXPECT_EQ(StepWaveNum(p.Patch[0].Osc[0].WaveSeq.Steps[2]), 33);

    BrenikLibraryFake second;
    BrenikSysExImporter again(second);
    // A controller message may follow an all-data message, as above, but a second all-data message
    // makes the import fail.
    const Bytes twice = all + all;
    Capture capture;
    EXPECT_FALSE(again.ImportSysEx(twice.data(), twice.size(), -1, -1, -1));
    EXPECT_EQ(lineCount(capture.lines()), 1);
}
