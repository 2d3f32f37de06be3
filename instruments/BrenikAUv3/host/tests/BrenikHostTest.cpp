/*
 * Exercises BrenikHost through its public calls: the banks, the edit performance, parameters, wave
 * sequences, names, effect index maps and the library sink. Bank changes are staged by the Store
 * calls and take effect at Commit, while StoreEditPerformance and the parameter setters act on the
 * edit performance directly. Selecting a performance copies it from its bank to the edit
 * performance and derives the mix envelope there. The notification tests reach the host through a
 * BrenikCore, so that a recording listener sees what is sent; the others build a host alone or
 * call its static functions.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/BrenikCore.h"
#include "host/BrenikHost.h"

namespace {

// Records every notification the core passes on, in order.
struct RecordingListener : BrenikHostListener {
    // Each entry is one notification: a code that identifies the callback, then its arguments in
    // order. Tests compare whole entries, so changing a code here means changing the expected
    // vectors too.
    std::vector<std::vector<int>> calls;
    void HostDidRefresh() override { calls.push_back({0}); }
    void PerformanceDidChange(int a, int b) override { calls.push_back({1, a, b}); }
    void PatchDidLoad(int a, int b, int c) override { calls.push_back({2, a, b, c}); }
    void PartParameterDidChange(int a, int b) override { calls.push_back({6, a, b}); }
    void PatchParameterDidChange(int a, int b) override { calls.push_back({7, a, b}); }
    void WaveSeqParameterDidChange(int a, int b, int c) override { calls.push_back({9, a, b, c}); }
    // The state is folded into the code, giving 12 for state 0 and 13 for state 1. Codes from 14
    // up belong to the callbacks below.
    void HostStateDidChange(int s) override { calls.push_back({12 + s}); }
    void JoystickDestinationDidChange() override { calls.push_back({14}); }
    void PartMuteDidChange() override { calls.push_back({15}); }
};

// Joins a core, its host and a recorder. The core must be declared before the host reference,
// because members are initialised in declaration order and the reference is taken from the core.
// The listener is attached in SetUp, after construction, so anything sent while the core is being
// built is not recorded.
struct BrenikHostNotifications : ::testing::Test {
    std::unique_ptr<BrenikCore> core = std::make_unique<BrenikCore>(16);
    BrenikHost& host = core->Host();
    RecordingListener listener;
    void SetUp() override { core->SetHostListener(&listener); }
};

// A performance of bank 0 whose part 0 plays the placeholder patch, with a name.
std::unique_ptr<progbrenik> namedPerformance(const char* name) {
    auto perf = std::make_unique<progbrenik>();
    velmar::brenik::MakeInitStoredPerformance(*perf, velmar::brenik::PlaceholderPatch());
    // The initial name is cleared first, or its tail would show after a shorter one. A name of 16
    // characters fills the field and leaves no terminator.
    std::memset(perf->Name, 0, 16);
    std::memcpy(perf->Name, name, std::min<size_t>(16, std::strlen(name)));
    return perf;
}

// Builds an empty wave sequence that InsertWaveSeqStep can fill. The first link is 0, meaning no
// steps, and a next link of 0xFFFF marks a slot as free; left at 0, a slot would look like the
// last step of a chain.
tagmvblockbrenik freeBlock() {
    tagmvblockbrenik b{};
    for (auto& s : b.Steps) s.NextLink.set(0xFFFF);
    b.Header.StepRatio = 2;
    b.Header.LoopDirRepeats = 127;
    return b;
}

} // namespace

TEST(BrenikHostMemory, DefaultMemoryIsTheInitialContentsByteForByte) {
    BrenikHost host(nullptr, 16);
    auto expected = std::make_unique<progbrenik>();
    auto stored = std::make_unique<progbrenik>();
    for (int bank = 0; bank < 4; ++bank) {
        // Steps of 7 visit performances 0, 7, 14 and so on to 49, so both the first and the last
        // slot of the bank are compared.
        for (int p = 0; p < 50; p += 7) {
            velmar::brenik::MakeInitStoredPerformance(*expected, velmar::brenik::PlaceholderPatch());
            ASSERT_TRUE(host.ReadPerformance(bank, p, *stored));
            EXPECT_EQ(0, std::memcmp(expected.get(), stored.get(), sizeof(progbrenik))) << bank << " " << p;
        }
        for (int i = 0; i < 35; ++i)
            EXPECT_EQ(0, std::memcmp(&host.BankPatch(bank, i), &velmar::brenik::PlaceholderPatch(), sizeof(tagPATCH_BRENIK)));
    }
    for (int bank = 0; bank < 3; ++bank)
        EXPECT_EQ(0, std::memcmp(&host.BankWaveSeq(bank, 5), &velmar::brenik::InitWaveSeqBlock(), sizeof(tagmvblockbrenik)));
    // Bank 3's block comes from the step insertion: the same step of bank field 7.
    const tagmvblockbrenik& bank3 = host.BankWaveSeq(3, 0);
    // The low ten bits hold the wave and the bits above them the bank field: 7 << 10 | 32 is 7200.
    EXPECT_EQ((7 << 10) | 32, bank3.Steps[1].WaveBankNum.get());
    EXPECT_EQ(500, bank3.Header.TotalTime.get());
    EXPECT_EQ(1, bank3.Steps[1].LoopLink.get());
    // The returned name is 15 characters padded with spaces plus a terminator, so 16 bytes are
    // needed.
    char name[16];
    EXPECT_EQ(1, host.getPerfName(2, 49, name));
    EXPECT_STREQ("Init Program   ", name);
    // The edit performance is bank 0 performance 0 with its mix envelope derived.
    velmar::brenik::MakeInitStoredPerformance(*expected, velmar::brenik::PlaceholderPatch());
    // The envelope is derived when a performance becomes the edit performance, not when it is
    // stored. Without this step the expected bytes would match the bank copy but not the edit
    // copy.
    BrenikHost::UpdateMixEnvelope(expected->Patch[0]);
    EXPECT_EQ(0, std::memcmp(expected.get(), &host.EditPerformance(), sizeof(progbrenik)));
    // Entries 0 and 1 are the current bank and performance. A pair for each part follows, its
    // patch bank and then its patch number, so part 1 is at 4 and 5.
    EXPECT_EQ(0, host.LoadedState()[0]);
    EXPECT_EQ(0, host.LoadedState()[2]);  // part 0 bank
    EXPECT_EQ(0, host.LoadedState()[4]);  // part 1: code 0 with a valid mode is bank 0
    EXPECT_EQ(-1, host.LoadedState()[5]); // and patch 255 reads as -1
}

TEST(BrenikHostMemory, SelectionRefusesWhatIsOutOfRangeOrNotCurrent) {
    BrenikHost host(nullptr, 16);
    EXPECT_FALSE(host.setCurPerformance(4, 0));
    EXPECT_FALSE(host.setCurPerformance(0, 50));
    EXPECT_EQ(0, host.CurrentBank());
    // Bank 1 performance 3 exists, but bank 0 performance 0 is current, so the refusal comes from
    // that and not from the range.
    EXPECT_EQ(0, host.LoadPerformance(1, 3, 1));
    // Parts run from 0 to 7 and patches from 0 to 34, so 8 and 35 are the first values past each
    // end.
    EXPECT_FALSE(host.LoadPatch(8, 0, 0));
    EXPECT_FALSE(host.LoadPatch(0, 0, 35));
    EXPECT_TRUE(host.setCurPerformance(1, 3));
    EXPECT_EQ(1, host.LoadedState()[0]);
    EXPECT_EQ(3, host.LoadedState()[1]);
}

TEST(BrenikHostMemory, AStoredPerformanceLoadsAndABadBlockKeepsTheState) {
    BrenikHost host(nullptr, 16);
    ASSERT_TRUE(host.StorePerformance(0, 1, *namedPerformance("Stored One")));
    host.Commit();
    ASSERT_TRUE(host.setCurPerformance(0, 1));
    EXPECT_EQ(0, std::memcmp(host.EditPerformance().Name, "Stored One", 10));
    char name[16];
    host.getPerfName(0, 1, name);
    EXPECT_STREQ("Stored One     ", name);
    // A chain with a cycle is refused and the bank keeps its performance.
    auto bad = namedPerformance("Cyclic");
    bad->Patch[0].Osc[0].WaveSeq = velmar::brenik::InitWaveSeqBlock();
    // Step 1 now names itself as its successor, the shortest possible cycle. Code that walks the
    // chain until link 0 would never finish, which is why the store has to refuse it.
    bad->Patch[0].Osc[0].WaveSeq.Steps[1].NextLink.set(1);
    EXPECT_FALSE(host.StorePerformance(0, 1, *bad));
    host.getPerfName(0, 1, name);
    EXPECT_STREQ("Stored One     ", name);
}

TEST_F(BrenikHostNotifications, MuteAndSoloMasks) {
    host.setCurPerfPartSolo(0x05);
    // Soloing parts 0 and 2 mutes all the others: 0x05 inverted within eight bits is 0xFA.
    // Clearing the solo mask clears these mutes again.
    EXPECT_EQ(0xFA, host.PartMuteMask());
    host.setCurPerfPartSolo(0);
    EXPECT_EQ(0, host.PartMuteMask());
    EXPECT_EQ(0, host.PartSoloMask());
    host.setCurPerfPartSolo(0x0A);
    host.setCurPerfPartMute(0x02);
    // Muting a soloed part takes it out of the solo mask: 0x0A without 0x02 leaves 0x08, which is
    // part 3 alone.
    EXPECT_EQ(0x08, host.PartSoloMask());
    EXPECT_EQ((std::vector<int>{15}), listener.calls.back());
    listener.calls.clear();
    host.setCurPartOscMute(0x1F);
    // There are four oscillators, so the fifth bit of 0x1F is dropped. Unlike the part masks, this
    // one sends no notification.
    EXPECT_EQ(0x0F, host.OscMuteMask());
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(BrenikHostNotifications, MasterVolumeOutsideZeroToOneIsIgnored) {
    host.SetMasterVolume(0.25f);
    EXPECT_EQ((std::vector<int>{0}), listener.calls.back());
    listener.calls.clear();
    host.SetMasterVolume(1.5f);
    EXPECT_FLOAT_EQ(0.25f, host.GetMasterVolume());
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(BrenikHostNotifications, ParameterSetsSendTheirNotifications) {
    // Writing the value a parameter already has returns 0 and stays silent, so a return of 1 means
    // a real change.
    EXPECT_EQ(0, host.setPartParameter(0, 2, host.getPartParameter(0, 2)));
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(1, host.setPartParameter(0, 2, 50));
    EXPECT_EQ((std::vector<int>{6, 0, 2}), listener.calls.back());
    // Part 3 is inactive with patch 255: a patch number loads the patch and activates it.
    listener.calls.clear();
    EXPECT_EQ(1, host.setPartParameter(3, 1, 5));
    // The order matters to a listener: the patch load is reported first, with part, bank and
    // patch, and the part change follows. That second entry names parameter 17, not the parameter
    // 1 that was written.
    ASSERT_EQ(2u, listener.calls.size());
    EXPECT_EQ((std::vector<int>{2, 3, 0, 5}), listener.calls[0]);
    EXPECT_EQ((std::vector<int>{6, 3, 17}), listener.calls[1]);
    EXPECT_EQ(1, host.EditPerformance().Part[3].Activity);
    EXPECT_EQ(0, std::memcmp(host.EditPerformance().Patch[3].Name, host.BankPatch(0, 5).Name, 16));
    EXPECT_EQ(1, host.setPatchParameter(0, 24, 2));
    EXPECT_EQ((std::vector<int>{7, 0, 24}), listener.calls.back());
    EXPECT_EQ(1, host.setWaveSeqParameter(0, 0, 6, 20));
    EXPECT_EQ((std::vector<int>{9, 0, 0, 6}), listener.calls.back());
    host.setXAxisModDestination(3);
    EXPECT_EQ((std::vector<int>{14}), listener.calls.back());
    ASSERT_TRUE(host.setCurPerformance(0, 2));
    EXPECT_EQ((std::vector<int>{1, 0, 2}), listener.calls.back());
    // Getters answer 0xFFFF for a part, oscillator or parameter that does not exist, while setters
    // answer 0. Part 8 and oscillator 4 are each one past the end.
    EXPECT_EQ(0xFFFF, host.getPatchParameter(8, 0));
    EXPECT_EQ(0, host.setPatchParameter(0, 26, 1));
    EXPECT_EQ(0xFFFF, host.getOscParameter(0, 4, 0));
}

TEST(BrenikHostParameters, StepRatioAndOscillatorBankRules) {
    BrenikHost host(nullptr, 16);
    // The value 7 is taken, but the parameter then reads 1 and the header holds 2. What the
    // parameter reads is therefore not the stored StepRatio code, and the two must not be mixed
    // up.
    EXPECT_EQ(1, host.setWaveSeqParameter(0, 0, 8, 7));
    EXPECT_EQ(1, host.getWaveSeqParameter(0, 0, 8));
    EXPECT_EQ(2, host.EditPerformance().Patch[0].Osc[0].WaveSeq.Header.StepRatio);
    EXPECT_EQ(0, host.getWaveSeqParameter(0, 0, 7));
    EXPECT_EQ(0, host.setWaveSeqParameter(0, 0, 7, 3));
    EXPECT_EQ(0xFFFF, host.getWaveSeqParameter(1, 0, 0)); // part 1 has no patch
    EXPECT_EQ(0, host.getWaveSeqStepNum(1, 0));

    auto perf = namedPerformance("Banks");
    perf->Patch[0].Osc[1].WaveBank = 9;
    // Flags 0x22 set bit 1 and bit 5, the low and high bits of oscillator 1. Oscillator 2 gets
    // only its low bit below, 0x04, so the same WaveBank 9 reads as bank 2 for one and as 0xFFFF
    // for the other.
    perf->Patch[0].OscFlags = 0x22;
    perf->Patch[0].Osc[2].WaveBank = 9;
    perf->Patch[0].OscFlags |= 0x04;
    ASSERT_TRUE(host.StoreEditPerformance(*perf));
    EXPECT_EQ(2, host.getOscParameter(0, 1, 2));
    EXPECT_EQ(0xFFFF, host.getOscParameter(0, 2, 2));
    // A stored wave number of 500 reads as 396 plus the extension.
    perf->Patch[0].Osc[0].WaveNum.set(500);
    perf->Patch[0].Osc[0].WaveNumExt = 3;
    EXPECT_EQ(399, BrenikHost::getOscWaveNum(&perf->Patch[0].Osc[0]));
    // Bank 1 with wave 40: the number becomes 31 and block 31 of bank 1 is copied.
    tagPATCH_BRENIK patch = velmar::brenik::PlaceholderPatch();
    patch.Osc[0].WaveNum.set(40);
    patch.Osc[0].WaveNumExt = 0;
    // A wave sequence bank has 32 blocks, so 40 is limited to the last, 31. The bank is stored in
    // WaveBank as 8 and getOscRealWaveBank turns it back into 1. The patch is a local object; only
    // the wave sequence comes from the host.
    host.setOscWaveBank(&patch, 0, 1);
    EXPECT_EQ(31, patch.Osc[0].WaveNum.get());
    EXPECT_EQ(8, patch.Osc[0].WaveBank);
    EXPECT_EQ(1, host.getOscRealWaveBank(&patch, 0));
    EXPECT_EQ(0, std::memcmp(&patch.Osc[0].WaveSeq, &host.BankWaveSeq(1, 31), sizeof(tagmvblockbrenik)));
    EXPECT_EQ(-1, host.getOscRealWaveBank(nullptr, 0));
}

TEST(BrenikHostMixEnvelope, SlopesFollowRatesAndPoints) {
    BrenikHost host(nullptr, 16);
    // With X1 and X3 at 0 and X2 at 64, the mix rises and falls by the same 64, so the two slopes
    // differ only through their times and their sign.
    host.setPatchParameter(0, 5, 0);  // X1
    host.setPatchParameter(0, 7, 0);  // X3
    host.setPatchParameter(0, 1, 80); // MixRate2: time 81
    host.setPatchParameter(0, 2, 99); // MixRate3: time 700
    host.setPatchParameter(0, 6, 64); // X2
    const tagPATCH_BRENIK& patch = host.EditPerformance().Patch[0];
    // The slope is the distance times 2^24 divided by the time: 64 * 2^24 / 81 is 13256071.9. The
    // next one is -64 * 2^24 / 700, or -1533916.9. Both are cut towards zero; rounding down would
    // make the second -1533917.
    EXPECT_EQ(13256071, patch.MixXSlope[1].get());
    EXPECT_EQ(-1533916, patch.MixXSlope[2].get());
    const auto* bytes = reinterpret_cast<const uint8_t*>(&patch);
    // The times are stored high byte first, and in mirrored order: 81 at bytes 22 and 28 around
    // 700 at bytes 24 and 26.
    EXPECT_EQ(81, bytes[22] << 8 | bytes[23]);
    EXPECT_EQ(81, bytes[28] << 8 | bytes[29]);
    EXPECT_EQ(700, bytes[24] << 8 | bytes[25]);
    EXPECT_EQ(700, bytes[26] << 8 | bytes[27]);
}

TEST(BrenikHostWaveSequences, CountPassCutsCrossfadesAndTimesTheSequence) {
    tagmvblockbrenik b = freeBlock();
    ASSERT_EQ(1, BrenikHost::InsertWaveSeqStep(b.Header, b.Steps, 1, 3, 32, 100, 80, 99, 0, 0, 0));
    ASSERT_EQ(1, BrenikHost::InsertWaveSeqStep(b.Header, b.Steps, 2, 3, 33, 100, 150, 99, 0, 0, 0));
    // The requested 150 is cut to 120. Half of the 80 before it and half of 120 make 40 + 60,
    // exactly the step's 100. The total of 260 is both durations plus half of the last crossfade,
    // 100 + 100 + 60.
    EXPECT_EQ(120, b.Steps[2].WaveXFade.get());
    EXPECT_EQ(260, b.Header.TotalTime.get());
    EXPECT_EQ(0x80, b.Header.ModSrc & 0x80);

    tagmvblockbrenik one = freeBlock();
    ASSERT_EQ(1, BrenikHost::InsertWaveSeqStep(one.Header, one.Steps, 1, 3, 32, 500, 0, 99, 0, 0, 0));
    EXPECT_EQ(0, one.Header.StartTime.get());
    EXPECT_EQ(500, one.Header.TotalTime.get());
    EXPECT_EQ(0, one.Header.ModulatedLength.get());
    // Bit 0x80 of ModSrc is derived by the count pass: clear for this single step without a
    // crossfade, set for the crossfading pair above.
    EXPECT_EQ(0, one.Header.ModSrc & 0x80);
    EXPECT_EQ(1, one.Steps[1].LoopLink.get());
    // Code 8 doubles every scaled time of code 4.
    one.Header.StepRatio = 4;
    // The header times are derived values. Changing StepRatio by hand leaves them stale until the
    // count pass runs again, so it is called after each change.
    BrenikHost::UpdateMvCount(one.Header, one.Steps);
    const int at4 = one.Header.TotalTime.get();
    one.Header.StepRatio = 8;
    BrenikHost::UpdateMvCount(one.Header, one.Steps);
    EXPECT_EQ(2 * at4, one.Header.TotalTime.get());
}

TEST(BrenikHostWaveSequences, InsertionStoresHighWavesAndRefusesWhatDoesNotFit) {
    tagmvblockbrenik b = freeBlock();
    ASSERT_EQ(1, BrenikHost::InsertWaveSeqStep(b.Header, b.Steps, 1, 3, 400, 10, 0, 99, -24, 0, 0));
    // A high wave number is kept small by moving its range into the semitone field: 400 - 365 is
    // 35 and -24 + 72 is 48. Read such steps through StepWaveNum and StepWaveSemi, not from the
    // raw fields.
    EXPECT_EQ(35, b.Steps[1].WaveBankNum.get() & 0x3FF);
    EXPECT_EQ(48, b.Steps[1].WaveSemi);
    EXPECT_EQ(400, velmar::brenik::StepWaveNum(b.Steps[1]));
    EXPECT_EQ(-24, velmar::brenik::StepWaveSemi(b.Steps[1]));
    // Positions count from 1. With one step present, 1 inserts before it and 2 appends, while 3
    // would leave a gap.
    EXPECT_EQ(0, BrenikHost::InsertWaveSeqStep(b.Header, b.Steps, 3, 3, 32, 10, 0, 99, 0, 0, 0)); // n + 2
    for (int k = 2; k <= 127; ++k) ASSERT_EQ(1, BrenikHost::InsertWaveSeqStep(b.Header, b.Steps, k, 3, 32, 1, 0, 99, 0, 0, 0));
    // Position 1 is valid in itself, so this refusal can only come from the full block: slots 1 to
    // 127 are taken, and link 0 is kept as the end of the chain.
    EXPECT_EQ(0, BrenikHost::InsertWaveSeqStep(b.Header, b.Steps, 1, 3, 32, 1, 0, 99, 0, 0, 0)); // a 128th

    tagmvblockbrenik t = freeBlock();
    ASSERT_EQ(1, BrenikHost::InsertWaveSeqStep(t.Header, t.Steps, 1, 0, 0, 1, 0, 99, 0, 0, 0));
    EXPECT_EQ(1, t.Header.TotalTime.get());
    // The total would become 1 + 0x7FFF = 0x8000, one more than a signed 16-bit value can hold, so
    // the step is refused.
    EXPECT_EQ(0, BrenikHost::InsertWaveSeqStep(t.Header, t.Steps, 2, 0, 0, 0x7FFF, 0, 99, 0, 0, 0));
}

TEST(BrenikHostNames, WaveNamesAndTheirShortening) {
    BrenikHost host(nullptr, 16);
    char text[16];
    EXPECT_EQ(1, host.getWaveName(3, 31, text));
    EXPECT_STREQ("*Init Wav ", text);
    // The two failures differ: a bad number in a real bank gives the error text, a bank outside 0
    // to 3 gives an empty string. Both return 0, and both write to the buffer.
    EXPECT_EQ(0, host.getWaveName(1, 40, text));
    EXPECT_STREQ("--ERROR-- ", text);
    EXPECT_EQ(0, host.getWaveName(4, 0, text));
    EXPECT_STREQ("", text);
    // Spaces and punctuation go, digits stay and the words are abbreviated. As the second example
    // shows, the case of letters can change too: "EL" becomes "El".
    EXPECT_EQ("Nyl21", BrenikHost::ShortenWaveName("Nylon Gtr 2-P1"));
    EXPECT_EQ("SmElEs", BrenikHost::ShortenWaveName("Semi EL.ES"));
    EXPECT_EQ(0, host.getPerfName(0, 50, text));
    EXPECT_EQ(0, host.getPatchName(0, 35, text));
    EXPECT_EQ(0, host.getPatchName(0, 0, nullptr));
    EXPECT_EQ(1, host.getPatchName(0, 0, text));
    EXPECT_STREQ("MV EPiano      ", text);
}

TEST(BrenikHostFxMaps, IndexMapsOfTheEffectTypes) {
    EXPECT_EQ(26, BrenikHost::GetFxParamIndex(15, 13));
    EXPECT_EQ(-1, BrenikHost::GetFxParamIndex(15, 3));
    // The range is one wider than the valid k of 0 to 13 at both ends. Types 0 and 56 lie just
    // outside 1 to 55, so they must answer -1 whatever k is.
    for (int k = -1; k <= 14; ++k) {
        EXPECT_EQ(-1, BrenikHost::GetFxParamIndex(0, k));
        EXPECT_EQ(-1, BrenikHost::GetFxParamIndex(56, k));
    }
    EXPECT_EQ(-1, BrenikHost::GetFxParamIndex(1, 14));
    EXPECT_EQ(3, BrenikHost::GetFxParamIndex(47, 0));
    EXPECT_EQ(28, BrenikHost::GetFxParamIndex(55, 10));
    // Types 33 and 46 have the same index row, so they must agree for the same k.
    EXPECT_EQ(BrenikHost::GetFxParamIndex(33, 5), BrenikHost::GetFxParamIndex(46, 5));
}

// Every row of the map: the types it answers, the named map that answers them (none for the
// inline rows) and the multi-effect indices of k = 0..13.
TEST(BrenikHostFxMaps, EveryRowAnswersThroughItsNamedMap) {
    // Stands for a k with no parameter, which the maps report as -1. Such gaps can lie in the
    // middle of a row, so the first -1 does not mark its end.
    constexpr int X = -1;
    using Map = int (*)(int);
    // One row serves every type from first to last, both included. The named map takes only k,
    // because its answer is the same for all types of the row.
    struct Row {
        int first, last;
        Map named;
        std::array<int, 14> indices;
    };
    const Row rows[] = {
        {1, 9, nullptr, {3, 4, 5, 20, 22, 21, 23, X, X, X, X, 24, 25, X}},
        {10, 12, nullptr, {3, 4, 5, 20, 21, 22, 23, X, X, X, X, X, X, X}},
        {13, 14, BrenikHost::GetKeyedReverbParamIndex, {3, 22, 8, 23, 20, 21, X, X, X, X, X, X, X, X}},
        {15, 16, BrenikHost::GetStereoDelayParamIndex, {20, 8, 9, X, 16, 17, 23, 25, X, X, 12, 13, X, 26}},
        {17, 17, BrenikHost::GetDualMonoDelayParamIndex, {21, 23, 26, 22, 24, 27, X, X, X, X, X, X, X, X}},
        {18, 20, nullptr, {20, 8, 9, X, 12, 13, 21, 22, 23, 24, 25, X, X, X}},
        {21, 23, nullptr, {X, 21, X, 22, 24, 25, 8, 9, 26, 27, 29, 30, X, X}},
        {24, 24, nullptr, {X, 20, 21, 22, 23, 8, 9, 24, 12, 13, 25, X, X, X}},
        {25, 27, nullptr, {24, 21, X, 20, 22, 23, 8, 9, 25, 26, 27, X, X, X}},
        {28, 28, BrenikHost::GetStereoExciterParamIndex, {20, 21, 22, 23, 24, 25, 26, X, X, X, X, X, X, X}},
        {29, 30, BrenikHost::GetDistortionParamIndex, {20, 21, 22, 23, 8, 9, 24, 26, 27, 25, 12, 13, X, X}},
        {31, 32, BrenikHost::GetStereoPhaserParamIndex, {20, 21, 22, 23, 8, 9, 24, 12, 13, 25, X, X, X, X}},
        {33, 33, BrenikHost::GetRotarySpeakerParamIndex, {20, 21, 22, X, 23, 8, 24, 25, X, X, X, X, X, X}},
        {34, 35, BrenikHost::GetModPanParamIndex, {20, 8, 9, 21, 22, 12, 13, 23, 24, X, X, X, X, X}},
        {36, 36, BrenikHost::GetEqualizerParamIndex, {25, 26, 22, 8, 9, 23, 24, 20, 21, X, X, X, X, X}},
        {37, 38, BrenikHost::GetModDelayParamIndex, {20, 21, 22, 23, 24, 25, X, 26, 27, 28, 29, X, X, X}},
        {39, 40, BrenikHost::GetDelayReverbParamIndex, {20, 21, 22, 23, 24, 25, 26, X, X, X, X, X, X, X}},
        {41, 42, BrenikHost::GetDelayChorusParamIndex, {20, 22, 23, 24, 25, 26, 28, X, X, X, X, X, X, X}},
        {43, 44, BrenikHost::GetDelayDistortionParamIndex, {20, 21, 22, 23, 24, 25, 26, X, X, X, X, X, X, X}},
        {45, 45, BrenikHost::GetDelayPhaserParamIndex, {20, 21, 22, 23, 24, 25, 26, X, X, X, X, X, X, X}},
        {46, 46, BrenikHost::GetDelayRotaryParamIndex, {20, 21, 22, X, 23, 8, 24, 25, X, X, X, X, X, X}},
        {47, 47, BrenikHost::GetPitchShifterParamIndex, {3, 4, 5, 22, 20, 21, X, X, X, X, X, X, X, X}},
        {48,
         48,
         BrenikHost::GetModPitchShifterParamIndex,
         {20, 8, 9, 24, 25, 12, 13, 22, 21, 23, X, X, X, X}},
        {49, 49, BrenikHost::GetCompressorParamIndex, {20, 21, 22, 23, 24, 25, X, X, X, X, X, X, X, X}},
        {50, 53, nullptr, {20, 21, 22, 23, 24, 8, 9, X, X, X, X, X, X, X}},
        {54, 55, BrenikHost::GetVocoderDelayParamIndex, {20, 21, 22, 23, 24, 8, 9, 25, 26, 27, 28, X, X, X}},
    };
    int covered = 0;
    for (const Row& row : rows) {
        // The counter goes up once per type, not per row, so the final check notices a type left
        // out when rows are edited.
        for (int type = row.first; type <= row.last; ++type, ++covered) {
            SCOPED_TRACE(type);
            for (int k = 0; k < 14; ++k)
                EXPECT_EQ(BrenikHost::GetFxParamIndex(type, k), row.indices[size_t(k)]) << "k " << k;
        }
        if (!row.named)
            continue;
        for (int k = 0; k < 14; ++k)
            EXPECT_EQ(row.named(k), row.indices[size_t(k)]) << row.first << " k " << k;
        // The named maps can be called directly, so each has to guard the range of k itself and
        // not rely on GetFxParamIndex to do it.
        EXPECT_EQ(row.named(-1), -1);
        EXPECT_EQ(row.named(14), -1);
    }
    EXPECT_EQ(covered, 55); // types 1..55, each in one row
}

TEST(BrenikHostLibrary, ReadersStoreThroughTheCheckedSink) {
    BrenikHost host(nullptr, 16);
    // Calls go through the interface that library readers use, to show that it has the same checks
    // and staging as the host's own functions.
    BrenikLibrarySink& sink = host;
    EXPECT_TRUE(sink.StorePerformance(2, 49, *namedPerformance("From Cards")));
    tagmvblockbrenik seq = velmar::brenik::InitWaveSeqBlock();
    // Link 200 lies beyond the last slot, 127. The store refuses the block at once, and the later
    // Commit must leave sequence 3 of bank 1 at its initial contents.
    seq.Steps[1].NextLink.set(200);
    EXPECT_FALSE(sink.StoreWaveSequence(1, 3, seq));
    char name[16], before[16];
    host.getPerfName(2, 49, before);
    tagPATCH_BRENIK patch = velmar::brenik::PlaceholderPatch();
    patch.MixRate[0] = 42;
    EXPECT_TRUE(sink.StorePatch(0, 6, patch));
    // Nothing changes before the commit, which applies every store at once.
    host.getPerfName(2, 49, name);
    EXPECT_STREQ(before, name);
    EXPECT_NE(42, host.BankPatch(0, 6).MixRate[0]);
    sink.Commit();
    EXPECT_EQ(42, host.BankPatch(0, 6).MixRate[0]);
    host.getPerfName(2, 49, name);
    EXPECT_STREQ("From Cards     ", name);
    EXPECT_EQ(0, std::memcmp(&host.BankWaveSeq(1, 3), &velmar::brenik::InitWaveSeqBlock(), sizeof(tagmvblockbrenik)));
    EXPECT_FALSE(host.StorePatch(4, 0, velmar::brenik::PlaceholderPatch()));
    EXPECT_FALSE(host.StorePerformance(0, 50, *namedPerformance("Out")));
    // A discarded change is never applied.
    EXPECT_TRUE(sink.StorePerformance(2, 49, *namedPerformance("Dropped")));
    // Discard empties the staged changes, so the Commit after it has nothing to apply and the name
    // from the earlier commit stays.
    sink.Discard();
    sink.Commit();
    host.getPerfName(2, 49, name);
    EXPECT_STREQ("From Cards     ", name);
}

// Hosts that hold the same banks share one copy of them; a store gives the storing host a
// bank of its own and leaves every other host's as it was, and the same store in a second
// host shares again.
TEST(BrenikHostLibrary, EqualBanksAreSharedAndAStoreTouchesOnlyItsHost) {
    BrenikHost first(nullptr, 16), second(nullptr, 16);
    // Comparing addresses, not contents, is what proves the sharing: equal copies would pass a
    // memcmp as well.
    EXPECT_EQ(&first.BankPatch(1, 0), &second.BankPatch(1, 0));
    EXPECT_EQ(&first.BankWaveSeq(2, 0), &second.BankWaveSeq(2, 0));
    tagPATCH_BRENIK patch = velmar::brenik::PlaceholderPatch();
    patch.MixRate[0] = 42;
    tagmvblockbrenik seq = freeBlock();
    std::memcpy(seq.Name, "Shared", 6);
    for (BrenikHost* host : {&first, &second}) {
        // Taken by value, since the commit changes which bank the host refers to. In the first
        // round both hosts still share this patch, so the copy also tells what the second host
        // must keep.
        const tagPATCH_BRENIK untouched = first.BankPatch(1, 5);
        BrenikLibrarySink& sink = *host;
        ASSERT_TRUE(sink.StorePatch(1, 5, patch));
        ASSERT_TRUE(sink.StoreWaveSequence(2, 7, seq));
        sink.Commit();
        EXPECT_EQ(42, host->BankPatch(1, 5).MixRate[0]);
        EXPECT_EQ(0, std::memcmp(host->BankWaveSeq(2, 7).Name, "Shared", 6));
        // Only in the first round does one host have the change and the other not. After the
        // second round both have made the same store and must share again.
        if (host == &first) {
            EXPECT_EQ(0, std::memcmp(&second.BankPatch(1, 5), &untouched, sizeof untouched));
            EXPECT_NE(0, std::memcmp(second.BankWaveSeq(2, 7).Name, "Shared", 6));
        }
    }
    EXPECT_EQ(&first.BankPatch(1, 5), &second.BankPatch(1, 5));
    EXPECT_EQ(&first.BankWaveSeq(2, 7), &second.BankWaveSeq(2, 7));
    EXPECT_EQ(&first.BankPatch(0, 0), &second.BankPatch(0, 0));
}

TEST(BrenikHostMemory, APerformanceWithEveryPartOffRequestsNoWaves) {
    BrenikHost host(nullptr, 16);
    auto perf = std::make_unique<progbrenik>(velmar::brenik::InitProgramPerformance());
    perf->Patch[0].Osc[0].WaveSeq = velmar::brenik::InitWaveSeqBlock();
    // Flags 0x11 and the wave sequence make oscillator 0 look in use, so only the parts being off
    // can explain that no samples are loaded.
    perf->Patch[0].OscFlags = 0x11;
    perf->Patch[0].Osc[0].WaveBank = 10;
    ASSERT_TRUE(host.StorePerformance(0, 4, *perf));
    host.Commit();
    ASSERT_TRUE(host.setCurPerformance(0, 4));
    EXPECT_TRUE(host.TG().LoadedSamples().empty());
    // No mix envelope is derived for a part without a patch.
    EXPECT_EQ(0, host.EditPerformance().Patch[0].MixTime[0].get());
    for (int p = 0; p < 8; ++p) EXPECT_FALSE(host.isActivePart(p));
    // The sequence data is present in the edit performance, yet the query answers 0xFFFF because
    // the part is inactive.
    EXPECT_EQ(0xFFFF, host.getWaveSeqStepParameter(0, 0, 0, 4));
}

TEST(BrenikHostWaveSequences, StepQueriesFollowTheChain) {
    BrenikHost host(nullptr, 16);
    auto perf = namedPerformance("Steps");
    tagmvblockbrenik& seq = perf->Patch[0].Osc[0].WaveSeq;
    seq = freeBlock();
    BrenikHost::InsertWaveSeqStep(seq.Header, seq.Steps, 1, 3, 32, 100, 0, 99, 0, 0, 0);
    // This also goes in at position 1 and pushes the earlier step back, so the chain reads wave 33
    // for 200 and then wave 32 for 100. The block is a reference into the performance and has to
    // be filled before it is stored.
    BrenikHost::InsertWaveSeqStep(seq.Header, seq.Steps, 1, 3, 33, 200, 0, 99, 0, 0, 0);
    ASSERT_TRUE(host.StoreEditPerformance(*perf));
    EXPECT_EQ(2, host.getWaveSeqStepNum(0, 0));
    EXPECT_EQ(2, host.getWaveSeqStepNum(0, 9)); // other oscillators count oscillator 0
    // Step indices count from 0 here, not from 1 as for insertion. A negative index is taken as
    // the first step, while one past the last, 2 in this chain, gives 0xFFFF.
    EXPECT_EQ(200, host.getWaveSeqStepParameter(0, 0, -3, 4));
    EXPECT_EQ(33, host.getWaveSeqStepParameter(0, 0, 0, 1));
    EXPECT_EQ(100, host.getWaveSeqStepParameter(0, 0, 1, 4));
    EXPECT_EQ(0xFFFF, host.getWaveSeqStepParameter(0, 0, 2, 4));
    EXPECT_EQ(0xFFFF, host.getWaveSeqStepParameter(0, 0, 0, 9));
    float rate = -1.0f;
    EXPECT_FALSE(host.getWaveSeqStepWaveform(0, 0, 5, rate).samples);
    // When the step does not exist the samples pointer is null and the rate is left as the caller
    // set it, so test the pointer before using the rate.
    EXPECT_EQ(-1.0f, rate);
}
