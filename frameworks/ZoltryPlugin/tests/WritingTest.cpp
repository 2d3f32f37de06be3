// Writing edit data into the user and library banks, clearing and initialising parts,
// and the start-up state.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "ZoltryLoadFixture.h"
#include "app/PathResolver.h"
#include "fx/CQ9fx.h"

using namespace zoltry_test;

// WriteProgram takes a part, a bank slot and a number, copies that part's program from the edit
// buffer into the record and points the part's timbre at it. Slots 38, 22 and 23 hold programs, 5
// is a factory slot, and numbers 49 and 50 are the last one inside a bank and the first one past
// it.
TEST(ZoltryWriting, ProgramsGoIntoUserAndLibrarySlotsOnly) {
    CraftedHost f;
    CQ9Host& host = f.Make(kCombinationMode);
    host.GetCombiEdit().prog[2] = NamedProgram("Edited");
    host.WriteProgram(2, 38, 10);
    EXPECT_EQ(Name(host.GetBankProgram(38, 10)->name), "Edited");
    EXPECT_EQ(host.GetCombiEdit().timbre[2].programBank, 38);
    EXPECT_EQ(host.GetCombiEdit().timbre[2].programNumber, 10);
    // A factory slot and a number past the bank store nothing; the reference still moves.
    const PROG before = *host.GetBankProgram(22, 49);
    host.WriteProgram(2, 5, 10);
    EXPECT_EQ(host.GetCombiEdit().timbre[2].programBank, 5);
    host.WriteProgram(2, 22, 50);
    // Number 50 was refused, so record 49 must be byte for byte what it was. Clamping the number
    // to the end of the bank would overwrite it with the part's program.
    EXPECT_EQ(std::memcmp(host.GetBankProgram(22, 49), &before, sizeof before), 0);
    EXPECT_EQ(host.GetBankProgram(22, 50), nullptr);
    // The base record follows the written program.
    host.GetCombiEdit().prog[2].osc[0].vdf.cutoff = 42;
    // The cutoff of 42 was assigned straight into the edit buffer without a setter, so the base
    // record can take it over only through this write.
    host.WriteProgram(2, 23, 0);
    EXPECT_EQ(host.GetProgOrgParamPtr(2)->vdfCutoff[0], 42);
}

// The banks of every host start from the same initial records; what one host writes or
// clears stays in its own banks, and hosts made afterwards start from initial records.
TEST(ZoltryWriting, WrittenRecordsStayInTheBanksOfTheHostThatWroteThem) {
    CraftedHost f, g;
    CQ9Host& host = f.Make(kCombinationMode);
    CQ9Host& other = g.Make(kCombinationMode);
    host.GetCombiEdit().prog[0] = NamedProgram("Mine");
    // The kit travels inside the program record, so WriteDrumKit below takes this name from part
    // 0's program and needs no separate kit buffer.
    SetName(host.GetCombiEdit().prog[0].drumKit.name, "My Kit");
    host.WriteProgram(0, 22, 3);
    host.WriteProgram(0, 41, 49);
    SetName(host.GetCombiEdit().name, "My Combi");
    host.WriteCombination(37, 0);
    host.WriteDrumKit(0, 23, 19);
    EXPECT_EQ(Name(host.ReadBankProgram(22, 3)->name), "Mine");
    EXPECT_EQ(Name(host.ReadBankProgram(41, 49)->name), "Mine");
    EXPECT_EQ(Name(host.ReadBankCombination(37, 0)->name), "My Combi");
    EXPECT_EQ(Name(host.ReadBankDrumKit(23, 19)->name), "My Kit");
    CraftedHost later;
    // One host was made before the writes and one after them. The first would show banks shared
    // between live hosts, the second initial records that a write had altered.
    for (CQ9Host* h : {&other, &later.Make(kCombinationMode)}) {
        EXPECT_EQ(std::memcmp(h->ReadBankProgram(22, 3), &CQ9InitRecords::sm_mInitTgProgParam, sizeof(PROG)),
                  0);
        EXPECT_EQ(std::memcmp(h->ReadBankProgram(41, 49), &CQ9InitRecords::sm_mInitTgProgParam, sizeof(PROG)),
                  0);
        EXPECT_EQ(
            std::memcmp(h->ReadBankCombination(37, 0), &CQ9InitRecords::sm_mInitCombiParam, sizeof(COMBI)),
            0);
        EXPECT_EQ(
            std::memcmp(h->ReadBankDrumKit(23, 19), &CQ9InitRecords::sm_mInitTgDrumkitParam, sizeof(DRUMKIT)),
            0);
    }
    // Starting over gives the writer's user banks their initial records again; its libraries
    // keep what was written.
    host.SetPreLoadData();
    EXPECT_EQ(std::memcmp(host.ReadBankProgram(22, 3), &CQ9InitRecords::sm_mInitTgProgParam, sizeof(PROG)),
              0);
    EXPECT_EQ(Name(host.ReadBankProgram(41, 49)->name), "Mine");
}

// The last number of a slot is used where the write must succeed, 41:49 for combinations and 23:19
// for kits, so a bank sized one record short would fail here.
TEST(ZoltryWriting, CombinationsAndKitsGoIntoTheirBanks) {
    CraftedHost f;
    CQ9Host& host = f.Make(kCombinationMode);
    SetName(host.GetCombiEdit().name, "My Combi");
    host.WriteCombination(41, 49);
    EXPECT_EQ(Name(host.GetBankCombination(41, 49)->name), "My Combi");
    host.WriteCombination(0, 0);
    EXPECT_EQ(host.GetBankCombination(0, 0), nullptr);
    SetName(host.GetCombiEdit().prog[1].drumKit.name, "My Kit");
    host.WriteDrumKit(1, 23, 19);
    EXPECT_EQ(Name(host.GetBankDrumKit(23, 19)->name), "My Kit");
    EXPECT_EQ(host.GetCombiEdit().prog[1].drumKitBank, 23);
    // Slot 24 holds no kits.
    host.WriteDrumKit(1, 24, 0);
    EXPECT_EQ(host.GetBankDrumKit(24, 0), nullptr);
    // As with programs, the part's reference moves to the slot asked for even though nothing was
    // stored there.
    EXPECT_EQ(host.GetCombiEdit().prog[1].drumKitBank, 24);
}

// A program written into a user slot while the render thread loads that slot on a program
// change: every load gets the record whole, as it was before or after a write, never part of
// each (ThreadSanitizer reports a write the render thread's loads are not serialised with).
TEST(ZoltryWriting, AProgramWrittenWhileTheRenderThreadLoadsItArrivesWhole) {
    CraftedHost f;
    CQ9Host& host = f.Make(kMultiMode);
    // Both parts would otherwise answer the program changes sent on channel 0. Part 2 holds the
    // edit data the main thread writes from, so a load into it would replace that data in
    // mid-test.
    host.SetTrackParameter(1, 11, 1, 0, nullptr); // part 2 off the channel the loads come on
    ASSERT_EQ(host.GetTrackParameter(1, 11), 1);
    PROG written[2] = {NamedProgram("First"), NamedProgram("Second")};
    SetName(written[0].drumKit.name, "First Kit");
    SetName(written[1].drumKit.name, "Second Kit");
    host.GetMultiEdit().prog[1] = written[0];
    // The slot is filled before the render thread starts. A first load of the initial record would
    // find a kit name that does not match the program name and count as torn.
    host.WriteProgram(1, 22, 3);
    std::atomic<bool> rendering{true};
    // A plain int is enough: only the render thread changes it, and the main thread reads it after
    // the join.
    int torn = 0;
    std::thread render([&] {
        std::vector<float> left(32), right(32);
        float* out[2] = {left.data(), right.data()};
        for (int i = 0; i < 300; ++i) {
            // Controller 32 chooses bank 22 and the program change that follows picks number 3 in
            // it. The order matters, because a bank select alone only leaves a bank pending until
            // a program change arrives.
            host.MidiInProc(0xB0, 32, 22, 0);
            host.MidiInProc(0xC0, 3, 0, 0);
            host.VstProcessReplacing(nullptr, out, 32);
            // The tone generator's data is read on the thread that loads it, so the check itself
            // does not race with the next load.
            const PROG& loaded = host.GetTgData().prog[0];
            const std::string name = Name(loaded.name), kit = Name(loaded.drumKit.name);
            // Program name and kit name are separate fields of one record, so a mix of two writes
            // shows as a mismatch: "First" with "First Kit" adds 0, "First" with "Second Kit" adds
            // 1.
            torn += kit != name + " Kit";
        }
        rendering = false;
    });
    // Counting from 1 makes the first pass write "Second" over the "First" stored above, so the
    // slot's content changes with every write until the render thread lowers the flag.
    for (int i = 1; rendering; ++i) {
        host.GetMultiEdit().prog[1] = written[i % 2];
        host.WriteProgram(1, 22, 3);
    }
    render.join();
    EXPECT_EQ(torn, 0);
    // The bank and number show that the program changes were really carried out, so the zero count
    // above is not just the result of nothing having been loaded.
    EXPECT_EQ(host.GetCurrentBank(0), 22);
    EXPECT_EQ(host.GetCurrentProgram(0), 3);
}

TEST(ZoltryWriting, ClearingSilencesAPartAndTellsOnlyWhenAsked) {
    CraftedHost f;
    CQ9Host& host = f.Make(kMultiMode);
    host.LoadProgram(4, 0, 1, false);
    EXPECT_TRUE(host.IsClearable(4));
    host.ClearPart(4, false);
    EXPECT_TRUE(f.listener.clearedParts.empty());
    // A part that is already off has nothing left to clear, so clearing it turns IsClearable
    // false.
    EXPECT_FALSE(host.IsClearable(4));
    EXPECT_TRUE(host.GetTgData().timbre[4].IsOff());
    EXPECT_EQ(Name(host.GetMultiEdit().prog[4].name), "------------");
    EXPECT_EQ(host.GetMultiEdit().timbre[4].ifxSwitch, 0);
    host.ClearPart(4, true);
    // The list holds a single 4: the silent clear added nothing, and the second clear is announced
    // although the part was already off.
    EXPECT_EQ(f.listener.clearedParts, std::vector<int>{4});
    // The low four bits of the byte are the channel and the bits above them the part's state. 0x13
    // and 0x03 are both channel 3, and only the state bits decide whether the part counts as
    // clearable.
    host.GetMultiEdit().timbre[5].channel = 0x13;
    EXPECT_FALSE(host.IsClearable(5));
    host.GetMultiEdit().timbre[5].channel = 0x03;
    EXPECT_TRUE(host.IsClearable(5));
}

TEST(ZoltryWriting, InitialisingKeepsChannelAndBusesAndLoadsTheFirstKit) {
    CraftedHost f;
    f.images.Kit(0, 0, NamedKit("First Kit"));
    CQ9Host& host = f.Make(kMultiMode);
    // The reference stays bound to the edit buffer's entry, so the checks after InitializePart see
    // what it left there and not a copy taken earlier.
    TIMBRE& entry = host.GetMultiEdit().timbre[6];
    // 0x15 is channel 5 with a state bit set. Initialising must keep the 5 yet leave the part
    // switched on, so the byte can be neither kept whole nor reset whole.
    entry.channel = 0x15, entry.busAB = 3, entry.busCD = 4;
    host.GetMultiEdit().prog[6] = NamedProgram("Something");
    host.InitializePart(6);
    EXPECT_EQ(entry.channel & 15, 5);
    EXPECT_EQ(entry.busAB, 3);
    EXPECT_EQ(entry.busCD, 4);
    EXPECT_FALSE(host.GetTgData().timbre[6].IsOff());
    EXPECT_EQ(Name(host.GetTgData().prog[6].drumKit.name), "First Kit");
    host.InitializeAll();
    // Program names are compared with their padding to 12 characters, hence the two trailing
    // spaces.
    EXPECT_EQ(Name(host.GetMultiEdit().prog[0].name), "Init Piano  ");
    // InitializeAll acts on the edit buffer of the current mode, so the combination is reached
    // only after this switch.
    host.SetMode(kCombinationMode, true);
    host.InitializeAll();
    EXPECT_EQ(std::string(host.GetCombiEdit().name), "Init Combi");
    host.ClearProg(2);
    EXPECT_TRUE(host.GetTgData().timbre[2].IsOff());
}

TEST(ZoltryWriting, StartUpPlaysTheFirstBestProgramWhenTheBestBankIsThere) {
    // The pass without the best bank comes first because the loop never deletes the file it
    // writes. In the other order the file would still be there when the host must not find it.
    for (const bool withBest : {false, true}) {
        CraftedHost f;
        f.images.CardProgram(0, 0, NamedProgram("Factory 0"));
        f.images.Kit(0, 0, NamedKit("Factory Kit"));
        InstallPresetImages();
        if (withBest) {
            std::vector<PROG> best(100, NamedProgram("Best 0"));
            const std::string path = velmar::q9app::PathResolver::ResolveSharedPath("preset_best.cards");
            std::FILE* file = std::fopen(path.c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fwrite(best.data(), sizeof(PROG), best.size(), file);
            std::fclose(file);
        }
        // The host is built only after the preset images, and the best bank when wanted, are in
        // the container, as it looks for them there.
        f.host = std::make_unique<CQ9Host>(&f.owner);
        CQ9Host& host = *f.host;
        f.images.Install(*host.GetPreset());
        EXPECT_EQ(host.IsBestLoaded(), withBest);
        *host.GetBankProgram(22, 0) = NamedProgram("Left Over");
        host.SetPreLoadData();
        EXPECT_EQ(host.GetMode(), kProgramMode);
        // With the best bank loaded, start-up selects slot 39, otherwise slot 0. The names below
        // confirm that the sound came from the same place.
        EXPECT_EQ(host.GetCurrentBank(0), withBest ? 39 : 0);
        EXPECT_EQ(Name(host.GetTgData().prog[0].name), withBest ? "Best 0" : "Factory 0");
        EXPECT_FALSE(host.GetTgData().timbre[0].IsOff());
        EXPECT_EQ(host.GetTgData().timbre[0].busAB, 1);
        EXPECT_EQ(host.GetTgData().timbre[0].send[0], 0);
        // The multi's first part alone sounds; the user banks start over.
        EXPECT_FALSE(host.GetMultiEdit().timbre[0].IsOff());
        EXPECT_TRUE(host.GetMultiEdit().timbre[1].IsOff());
        // The multi's first part gets the factory program in both passes; the best bank changes
        // only what program mode plays.
        EXPECT_EQ(Name(host.GetMultiEdit().prog[0].name), "Factory 0");
        EXPECT_EQ(Name(host.GetMultiEdit().prog[0].drumKit.name), "Factory Kit");
        EXPECT_EQ(Name(host.GetBankProgram(22, 0)->name), "Init Prog   ");
    }
}

TEST(ZoltryWriting, StartUpMultiPartZeroOffsetsMoveFromItsOwnProgram) {
    GeneratedHost g;
    CQ9Host& host = *g.host;
    host.SetPreLoadData();
    host.SetMode(kMultiMode, true);
    // A copy is needed, since the setters below work on the edit buffer this is taken from.
    const PROG before = host.GetMultiEdit().prog[0];
    ASSERT_EQ(Name(before.name), "Grand Piano");
    ASSERT_LT(before.osc[0].vdf.cutoff, 99);
    // Offsets of 0 on level, cutoff, resonance, EG intensity and the EG times change nothing.
    for (const int id : {18, 19, 20, 21, 22, 23, 24})
        host.SetMultiPartParameter(0, id, 0, 0, nullptr);
    // The whole record is compared, so an offset of 0 must reproduce each stored value exactly. If
    // the offsets started from another program's base record, even 0 would pull the values over to
    // that program's.
    EXPECT_EQ(std::memcmp(&host.GetMultiEdit().prog[0], &before, sizeof before), 0);
    EXPECT_EQ(std::memcmp(&host.GetTgData().prog[0].osc, &before.osc, sizeof before.osc), 0);
    // A cutoff offset of +10 starts from the program's cutoff.
    host.SetMultiPartParameter(0, 19, 0, 10, nullptr);
    EXPECT_EQ(host.GetMultiEdit().prog[0].osc[0].vdf.cutoff, before.osc[0].vdf.cutoff + 10);
}

namespace {

// Keeps the notices as part and id pairs so that a test can look for one wherever it falls in the
// sequence.
struct TrackNotices : CQHSHostListener {
    std::vector<std::pair<int, int>> changed;
    void OnTrackParameterChanged(int part, int id) override { changed.push_back({part, id}); }
};

// A combination of slot 21 whose part 1 and master section run effects.
int CombinationWithEffects(CQ9Host& host) {
    // Each candidate is really loaded, and the search stops with the matching one still in the
    // host. Callers rely on that side effect; the number returned only tells them that the search
    // succeeded, with -1 for no match.
    for (int n = 0; n < Q9Preset::GetCombinationCount(21); ++n) {
        host.LoadCombination(21, n);
        const auto& tg = host.GetTgData();
        if (!tg.timbre[1].IsOff() && tg.prog[1].ifx.type[0] != 0 && tg.mfx.slots.type[0] != 0)
            return n;
    }
    return -1;
}

} // namespace

// A part's effect types live both in the tone generator's program and in the effect section that
// runs them. Each operation gets a new host with effects running, and afterwards the sections must
// agree with the data.
TEST(ZoltryWriting, ClearingAndInitialisingGiveTheEffectSectionsTheNewTypes) {
    enum Op { kClearPart, kClearAll, kInitializePart, kInitializeAll };
    for (const Op op : {kClearPart, kClearAll, kInitializePart, kInitializeAll}) {
        SCOPED_TRACE(int(op));
        GeneratedHost g;
        CQ9Host& host = *g.host;
        host.SetPreLoadData();
        host.SetMode(kCombinationMode, true);
        ASSERT_GE(CombinationWithEffects(host), 0);
        // Section 0 is the master section and section 1 + p belongs to part p, so section 2 is
        // part 1. Both must start with a nonzero type, or the zero expected later would prove
        // nothing.
        ASSERT_NE(host.GetFxSection(2)->GetParameter(2, 0), 0);
        ASSERT_NE(host.GetFxSection(0)->GetParameter(2, 0), 0);
        // Only the channel bits are replaced; the upper four bits hold the part's state and must
        // survive for the part to stay on.
        host.GetCombiEdit().timbre[1].channel = uint8_t((host.GetCombiEdit().timbre[1].channel & 0xF0) | 5);
        host.GetCombiEdit().timbre[1].busAB = 3;
        TrackNotices notices;
        // Attached after the combination search so that notices from those loads cannot satisfy
        // the checks below.
        host.AddListener(&notices);
        switch (op) {
        case kClearPart:
            host.ClearPart(1, false);
            break;
        case kClearAll:
            host.ClearAll();
            break;
        case kInitializePart:
            host.InitializePart(1);
            break;
        case kInitializeAll:
            host.InitializeAll();
            break;
        }
        host.RemoveListener(&notices);
        const auto& tg = host.GetTgData();
        const bool onePart = op == kClearPart || op == kInitializePart;
        // A single-part operation checks p = 1 alone, while the others check parts 0 to 7.
        for (int p = onePart ? 1 : 0; p < (onePart ? 2 : 8); ++p) {
            auto* section = host.GetFxSection(1 + p);
            EXPECT_EQ(section->GetParameter(2, 0), tg.prog[p].ifx.type[0]) << p;
            EXPECT_EQ(section->GetParameter(2, 1), tg.prog[p].ifx.type[1]) << p;
            EXPECT_EQ(section->GetParameter(2, 0), 0) << p;
        }
        if (op == kClearAll || op == kInitializeAll) {
            // The master types are compared with the tone generator's data and not with 0, so the
            // check holds whatever master effects the operation sets.
            EXPECT_EQ(host.GetFxSection(0)->GetParameter(2, 0), tg.mfx.slots.type[0]);
            EXPECT_EQ(host.GetFxSection(0)->GetParameter(2, 1), tg.mfx.slots.type[1]);
        }
        // Initialising keeps the part's channel and buses through the part setter, announced.
        if (op == kInitializePart || op == kInitializeAll) {
            EXPECT_EQ(host.GetCombiEdit().timbre[1].channel & 15, 5);
            EXPECT_EQ(host.GetCombiEdit().timbre[1].busAB, 3);
            // Id 11 is the channel, 2 and 3 are the buses. Finding them among the notices shows
            // that the values went through the setter and were not just left in the buffer.
            for (const int id : {11, 2, 3})
                EXPECT_NE(std::find(notices.changed.begin(), notices.changed.end(), std::pair{1, id}),
                          notices.changed.end())
                    << id;
        }
    }
}

// Each piece of session state is first moved away from its start value, so the second
// SetPreLoadData has something to undo in every check.
TEST(ZoltryWriting, StartingOverForgetsTheBrowserLearnPreviewsNotesAndFileNames) {
    GeneratedHost g;
    CQ9Host& host = *g.host;
    host.SetPreLoadData();
    velmar::q9app::tagQ9BrowserStatus status{};
    status.validMask = 0x34, status.dataType = 1, status.bank = 3, status.number = 7;
    host.ShowBrowserLayer(0, &status);
    host.LoadPreviewProgram(0, 0, 2);
    host.SetPreviewSolo(true, true);
    host.SetPreviewSoloDrumKit(false);
    host.SetLearn(0, 1, 19, 1);
    // A bank select with no program change after it, which leaves bank 5 pending for the channel.
    host.MidiInProc(0xB0, 32, 5, 0);
    host.MidiInProc(0x90, 60, 100, 0);
    // The note must be decoded before the held count can show it; the assertions below confirm
    // that both the note and the pending bank are in place.
    host.DecodeEvents();
    host.SetQ9AllFileName("old.q9a");
    ASSERT_EQ(host.GetNoteInfo(0).heldCount, 1);
    ASSERT_TRUE(host.IsPendingBankSet(0));

    host.SetPreLoadData();
    EXPECT_EQ(host.GetBrowserLayer(), -1);
    EXPECT_EQ(host.GetBrowserStatus(0).validMask, 0u);
    EXPECT_EQ(host.GetBrowserStatus(0).bank, 0);
    EXPECT_FALSE(host.IsLearnShown(0));
    EXPECT_EQ(host.GetLearnMode(), 0);
    EXPECT_EQ(host.GetLearnTarget(), 0);
    EXPECT_EQ(host.GetPreviewSolo(), 0);
    // This setting starts switched on, unlike the other preview values, which is why it was turned
    // off above.
    EXPECT_EQ(host.GetPreviewSoloDrumKit(), 1);
    EXPECT_EQ(host.GetPreviewState().prog, 0);
    EXPECT_EQ(host.GetNoteInfo(0).heldCount, 0);
    EXPECT_FALSE(host.IsPendingBankSet(0));
    EXPECT_EQ(host.GetPendingBank(0), -1);
    EXPECT_EQ(host.GetQ9AllFileName(), "");
}

namespace {

struct BrowserNotices : CQHSHostListener {
    std::vector<int> layers;
    void OnBrowserLayerType(int, int type) override { layers.push_back(type); }
};

} // namespace

TEST(ZoltryWriting, RestoringAStateOfAnotherModeClosesTheBrowserLayer) {
    GeneratedHost g;
    CQ9Host& host = *g.host;
    host.SetPreLoadData();
    void* image = nullptr;
    const int size = host.GetAllData(&image, false); // program mode
    ASSERT_GT(size, 0);
    // The image comes from the host, so it is copied before further calls can change it.
    const std::vector<uint8_t> saved(static_cast<uint8_t*>(image), static_cast<uint8_t*>(image) + size);
    host.SetMode(kCombinationMode, true);
    host.ShowBrowserLayer(0, nullptr);
    host.LoadPreviewProgram(0, 0, 2);
    ASSERT_EQ(host.GetBrowserLayer(), 0);
    BrowserNotices notices;
    // Attached once the layer is open, so the only notice expected is the single -1 that reports
    // its closing.
    host.AddListener(&notices);
    host.SetAllData(reinterpret_cast<const velmar::q9app::tagQ9AllData*>(saved.data()), size, true);
    host.RemoveListener(&notices);
    EXPECT_EQ(host.GetBrowserLayer(), -1);
    EXPECT_EQ(notices.layers, std::vector<int>{-1});
    EXPECT_EQ(host.GetPreviewState().prog, 0);
    // The state was saved in program mode, so restoring it also takes the host out of combination
    // mode.
    EXPECT_EQ(host.GetMode(), kProgramMode);
}
