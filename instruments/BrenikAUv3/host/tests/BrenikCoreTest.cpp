/*
 * Drives the engine object through its plug-in interface: program and bank selection, MIDI,
 * parameters, and bank, preset, memory and SysEx files. A listener records the notifications and
 * MIDI in order, while the files live in a directory made for each test. Most file tests save with
 * one core and load into another, so that what is read back can only come from the file. Refusals
 * are judged by reading a program name or patch again and finding it unchanged.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "BrenikHostChunkFixtures.h"
#include "BrenikSysExMessages.h"
#include "engine/BrenikCore.h"
#include "host/BrenikCardRecords.h"
#include "host/BrenikHost.h"

namespace {

// Program and bank changes share one list, tagged 'p' and 'b', so their order relative to each
// other can be checked. Of a MIDI event only the status and the two data bytes are kept.
struct PluginListener : BrenikNqtAudioPluginListener {
    std::vector<std::pair<char, int>> calls;
    std::vector<std::vector<int>> midi;
    void OnNqtAudioPluginProgramIndexChanged(BrenikNqtAudioPlugin*, int i) override { calls.push_back({'p', i}); }
    void OnNqtAudioPluginBankIndexChanged(BrenikNqtAudioPlugin*, int b) override { calls.push_back({'b', b}); }
    void OnNqtAudioPluginMidiIn(BrenikNqtAudioPlugin*, int s, int d1, int d2, int, bool) override {
        midi.push_back({s, d1, d2});
    }
};

// The engine object whose host suspension is seen by the listener's MIDI record.
struct BrenikCoreFiles : ::testing::Test {
    std::unique_ptr<BrenikCore> core = std::make_unique<BrenikCore>(16);
    PluginListener listener;
    std::filesystem::path dir;
    void SetUp() override {
        core->AddListener(&listener);
        dir = std::filesystem::temp_directory_path() / ("brenik-core-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    // gtest runs this after a failed assertion too, so the directory does not outlive its test.
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
};

// A file that cannot be opened gives an empty vector, which the callers' size checks then report.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST_F(BrenikCoreFiles, ProgramIndexOutOfRangeIsSilentAndBankChangesAreReported) {
    core->SetProgramIndex(50, 0);
    core->SetProgramIndex(-1, 0);
    EXPECT_TRUE(listener.calls.empty());
    // The bank is only noted here: GetBankIndex still gives 0 until a program is chosen. Then the
    // bank is reported before the program, and a later choice within the same bank reports the
    // program alone.
    core->SetBankIndex(2, 0);
    EXPECT_EQ(0, core->GetBankIndex());
    core->SetProgramIndex(0, 0);
    EXPECT_EQ(2, core->GetBankIndex());
    EXPECT_EQ(0, core->GetProgramIndex());
    ASSERT_EQ(2u, listener.calls.size());
    EXPECT_EQ((std::pair<char, int>{'b', 2}), listener.calls[0]);
    EXPECT_EQ((std::pair<char, int>{'p', 0}), listener.calls[1]);
    listener.calls.clear();
    core->SetProgramIndex(4, 0);
    ASSERT_EQ(1u, listener.calls.size());
    EXPECT_EQ((std::pair<char, int>{'p', 4}), listener.calls[0]);
}

TEST_F(BrenikCoreFiles, HeldNoteCounts) {
    core->MidiIn(0x90, 60, 100, 0);
    core->MidiIn(0x90, 60, 90, 0);
    core->MidiIn(0x90, 62, 90, 0);
    EXPECT_EQ(2, core->NoteCount(60));
    EXPECT_EQ(3, core->HeldNotes());
    // One note-off clears both strikes of key 60, so the total falls from 3 to 1.
    core->MidiIn(0x80, 60, 0, 0);
    EXPECT_EQ(0, core->NoteCount(60));
    EXPECT_EQ(1, core->HeldNotes());
    core->MidiIn(0x90, 64, 1, 0);
    // A note-on with velocity 0 counts as a note-off.
    core->MidiIn(0x90, 64, 0, 0);
    EXPECT_EQ(0, core->NoteCount(64));
    // Controller 123, All Notes Off, clears what is still held, here key 62.
    core->MidiIn(0xB0, 123, 0, 0);
    EXPECT_EQ(0, core->NoteCount(62));
    EXPECT_EQ(0, core->HeldNotes());
}

TEST_F(BrenikCoreFiles, NrpnRowsAndPartMessages) {
    struct Row {
        int message, value, expected;
    };
    // The 128 values of message 4 are spread over the 99 steps from -49 to 49, so neighbours can
    // share a result: 0 and 1 both give -49, 63 and 64 both give 0.
    const Row rows[] = {{4, 0, -49}, {4, 1, -49}, {4, 2, -48}, {4, 63, 0},  {4, 64, 0},  {4, 126, 49}, {4, 127, 49},
                        {0, 127, 99}, {1, 127, 105}, {2, 0, -1},  {2, 127, 34}, {3, 127, 16}, {5, 0, -24},  {5, 127, 24}};
    for (const Row& r : rows) EXPECT_EQ(r.expected, BrenikCore::NrpnTableValue(r.message, r.value)) << r.message << " " << r.value;
    core->RecivePartParamMessage(0, 0, 64);
    EXPECT_EQ(50, core->Host().getPartParameter(0, 2));
    core->RecivePartParamMessage(4, 0, 127);
    EXPECT_EQ(49, core->Host().getPartParameter(0, 10));
    // Neither a first argument of 6, beyond the messages 0 to 5 tabled above, nor a second of 8
    // may touch the 50 set before.
    core->Host().ReciveNRPNMessage(6, 0, 10);
    core->Host().ReciveNRPNMessage(0, 8, 10);
    EXPECT_EQ(50, core->Host().getPartParameter(0, 2));
}

TEST_F(BrenikCoreFiles, ParametersDisplaysAndIdentity) {
    char text[32];
    core->GetParameterName(0, 0, text, 32);
    EXPECT_STREQ("MASTER VOLUME", text);
    core->GetParameterDisplay(0, text, 0.5f, 32);
    EXPECT_STREQ("50", text);
    core->GetParameterDisplay(1, text, 1.0f, 32);
    EXPECT_STREQ("100", text);
    EXPECT_EQ(17235968, core->GetVersion());
    EXPECT_EQ(0x56514D56, core->GetUniqueId());
    core->SetParameterFloat(0, 1, 1.0f, 0);
    // The float range 0 to 1 reaches the joystick as a MIDI value, so 1.0 arrives as 127.
    EXPECT_EQ(127, core->Host().GetJoyStickValue(true));
    EXPECT_EQ(3, core->GetNumParameters(0));
    EXPECT_EQ(0, core->GetNumParameters(1));
    // The program name honours the caller's length.
    char shortName[5];
    core->GetProgramName(shortName, 5);
    // Five bytes hold four characters and the terminator.
    EXPECT_STREQ("Init", shortName);
    core->GetFileName(text, 32, true);
    // The program name goes in padded with spaces to 15 characters, as GetProgramName gives it.
    EXPECT_STREQ("MORVANE_Init Program   ", text);
    const std::string longPath(3000, 'a');
    core->SetFileName(longPath.c_str(), false);
    std::vector<char> name(4000);
    core->GetFileName(name.data(), int(name.size()), false);
    // The 4,000-byte buffer could take the whole path, so the cut to 1,023 characters comes from
    // what the core keeps.
    EXPECT_EQ(1023u, std::strlen(name.data()));
}

TEST_F(BrenikCoreFiles, StopAudioSendsAllSoundOffBeforeSuspending) {
    core->StopAudio();
    ASSERT_FALSE(listener.midi.empty());
    // The first recorded message is checked, not just any, because All Sound Off has to come ahead
    // of whatever else stopping sends.
    EXPECT_EQ((std::vector<int>{0xB0, 120, 0}), listener.midi.front());
}

TEST_F(BrenikCoreFiles, BankFilesRoundTripAndForeignFilesAreRefused) {
    ASSERT_TRUE(core->Host().StorePerformance(1, 2, *brenik_chunk_fixtures::NamedPerformance("Bank File")));
    core->Host().Commit();
    ASSERT_TRUE(core->SaveChunk(path("bank.fxb").c_str(), false, true));
    const auto bytes = readFile(path("bank.fxb"));
    // A bank file is a 160-byte header followed by the all-data image. The tags tested below mark
    // a bank stored as one opaque chunk, and the four bytes at 16 name the plug-in it belongs to.
    ASSERT_EQ(size_t(160 + BrenikHost::kAllDataSize), bytes.size());
    EXPECT_EQ(0, std::memcmp(bytes.data(), "CcnK", 4));
    EXPECT_EQ(0, std::memcmp(bytes.data() + 8, "FBCh", 4));
    EXPECT_EQ(0, std::memcmp(bytes.data() + 16, "VQMV", 4));

    BrenikCore other(16);
    ASSERT_TRUE(other.LoadChunk(path("bank.fxb").c_str(), false));
    char name[16];
    other.GetProgramName(1, 2, name, 16);
    EXPECT_STREQ("Bank File      ", name);

    auto foreign = bytes;
    // Only the plug-in identifier changes; the rest is the file that loaded a moment ago, so the
    // refusal must come from it.
    std::memcpy(foreign.data() + 16, "ABCD", 4);
    std::ofstream(path("foreign.fxb"), std::ios::binary).write(reinterpret_cast<const char*>(foreign.data()), std::streamsize(foreign.size()));
    BrenikCore third(16);
    EXPECT_FALSE(third.LoadChunk(path("foreign.fxb").c_str(), false));
    // A chunk size beyond the file is refused before anything is read.
    auto truncated = std::vector<uint8_t>(bytes.begin(), bytes.begin() + 1000);
    std::ofstream(path("short.fxb"), std::ios::binary).write(reinterpret_cast<const char*>(truncated.data()), 1000);
    EXPECT_FALSE(third.LoadChunk(path("short.fxb").c_str(), false));
    // The same core has refused two files by now and must still hold its initial program.
    third.GetProgramName(1, 2, name, 16);
    EXPECT_STREQ("Init Program   ", name);

    ASSERT_TRUE(core->SaveChunk(path("preset.fxp").c_str(), true, false));
    const auto preset = readFile(path("preset.fxp"));
    // A preset file is this small because it carries no library data: loading it succeeds but
    // leaves the name of bank 1, program 2 as it was.
    ASSERT_EQ(60u, preset.size());
    EXPECT_EQ(0, std::memcmp(preset.data() + 8, "FPCh", 4));
    EXPECT_TRUE(third.LoadChunk(path("preset.fxp").c_str(), true));
    third.GetProgramName(1, 2, name, 16);
    EXPECT_STREQ("Init Program   ", name);
}

TEST_F(BrenikCoreFiles, ThePresetBankIsLookedForInTheCurrentDirectory) {
    ASSERT_TRUE(core->Host().StorePerformance(0, 9, *brenik_chunk_fixtures::NamedPerformance("From Cwd")));
    core->Host().Commit();
    ASSERT_TRUE(core->SaveChunk(path("MORVANE.fxb").c_str(), false, false));
    const auto previous = std::filesystem::current_path();
    BrenikCore other(16);
    // Holds only if the directory the tests are started from has no MORVANE.fxb of its own.
    EXPECT_FALSE(other.LoadPresetBank());
    std::filesystem::current_path(dir);
    EXPECT_TRUE(other.LoadPresetBank());
    // The current directory belongs to the whole process. It is restored before the remaining
    // check, and the load above is an EXPECT, so a failure there cannot skip this line.
    std::filesystem::current_path(previous);
    char name[16];
    other.GetProgramName(0, 9, name, 16);
    EXPECT_STREQ("From Cwd       ", name);
}

TEST_F(BrenikCoreFiles, BankDataWithANewerVersionIsRefused) {
    void* data = nullptr;
    const int size = core->GetBankData(&data);
    // Copied, so that the version bytes can be altered without touching the memory the first core
    // handed out.
    std::vector<uint8_t> image(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    BrenikCore other(16);
    ASSERT_TRUE(other.Host().StorePerformance(0, 0, *brenik_chunk_fixtures::NamedPerformance("Kept")));
    other.Host().Commit();
    // Overwrites the version field at bytes 8 to 11. The data is otherwise a good image with an
    // initial program at 0, so the name "Kept" would vanish if it were taken over.
    image[8] = 1, image[9] = 6, image[10] = 0xFF, image[11] = 0xFF;
    other.SetBankData(image.data(), size);
    char name[16];
    other.GetProgramName(0, 0, name, 16);
    EXPECT_STREQ("Kept           ", name);
    EXPECT_EQ(BrenikHost::kAllDataSize, other.GetBankDataSize());
}

TEST_F(BrenikCoreFiles, MemoryDataIsWrittenAndNeverReadBack) {
    ASSERT_TRUE(core->SaveRam(path("bank.mvra").c_str(), 1));
    const auto image = readFile(path("bank.mvra"));
    ASSERT_EQ(164044u, image.size());
    const uint8_t header[] = {0x4D, 0x56, 0x72, 0x61, 0x00, 0x02, 0x80, 0xCC, 0x01, 0x06, 0x00};
    EXPECT_EQ(0, std::memcmp(image.data(), header, sizeof header));
    // The bank number follows the names, at 164,040.
    EXPECT_EQ(1, image[164040]);
    EXPECT_FALSE(core->SaveRam(path("none.mvra").c_str(), 3));
    // The header is recognised, but memory data is not loaded: nothing changes.
    char before[16], after[16];
    core->GetProgramName(1, 0, before, 16);
    EXPECT_FALSE(core->LoadRam(path("bank.mvra").c_str(), 1));
    core->GetProgramName(1, 0, after, 16);
    EXPECT_STREQ(before, after);
    EXPECT_FALSE(core->LoadRam(path("missing.mvra").c_str(), 0));
}

TEST_F(BrenikCoreFiles, SysExPatchImportsThroughTheCore) {
    using velmar::brenik::testing::sysExMessage;
    tagPATCH_BRENIK patch = velmar::brenik::InitProgramPatch();
    std::memset(patch.Name, 0, sizeof patch.Name);
    std::memcpy(patch.Name, "Imported Pad", 12);
    std::vector<uint8_t> old(velmar::brenik::kOldPatchSize);
    // Goes from the engine's record to the hardware's 426-byte form, the reverse of what the
    // import does, so the name has to survive both conversions.
    velmar::brenik::WriteOldPatch(patch, old.data());
    const auto message = sysExMessage(0x40, old, 1, 5);
    std::ofstream(path("patch.syx"), std::ios::binary).write(reinterpret_cast<const char*>(message.data()), long(message.size()));
    EXPECT_EQ(kBrenikSysExPatch, core->CheckSyx(path("patch.syx").c_str()));
    // With -1 for all three, kind and target come from the message: bank 1, number 5.
    ASSERT_TRUE(core->ImportSyx(path("patch.syx").c_str(), -1, -1, -1));
    EXPECT_EQ(0, std::memcmp(core->Host().BankPatch(1, 5).Name, "Imported Pad", 12));
    // A target given by the caller wins over the message's own.
    ASSERT_TRUE(core->ImportSyx(path("patch.syx").c_str(), kBrenikSysExPatch, 2, 7));
    EXPECT_EQ(0, std::memcmp(core->Host().BankPatch(2, 7).Name, "Imported Pad", 12));

    // A bad checksum or a dump of another kind than asked for changes nothing.
    const tagPATCH_BRENIK kept = core->Host().BankPatch(0, 3);
    auto damaged = sysExMessage(0x40, old, 0, 3);
    // The checksum stands just before the closing 0xF7. Flipping its lowest bit keeps it a valid
    // 7-bit data byte, so the message is still well formed and fails on the sum alone.
    damaged[damaged.size() - 2] ^= 1;
    std::ofstream(path("bad.syx"), std::ios::binary).write(reinterpret_cast<const char*>(damaged.data()), long(damaged.size()));
    EXPECT_FALSE(core->ImportSyx(path("bad.syx").c_str(), -1, -1, -1));
    // The file is the good one from above; it is refused because a performance was asked for and
    // it holds a patch.
    EXPECT_FALSE(core->ImportSyx(path("patch.syx").c_str(), kBrenikSysExPerformance, 0, 3));
    EXPECT_EQ(0, std::memcmp(&kept, &core->Host().BankPatch(0, 3), sizeof kept));
    EXPECT_FALSE(core->ImportSyx(path("missing.syx").c_str(), -1, 0, 0));
}
