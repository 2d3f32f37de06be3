// Loading combinations, programs, kits, multisounds and drum sounds into parts from the
// bank slots, with the card conversions and the bus conversion of combination parts.

#include <gtest/gtest.h>

#include <cstring>

#include "ZoltryLoadFixture.h"
#include "app/Q9NameTables.h"

using namespace zoltry_test;

namespace {

// The init part counts as off. The program reference, channel and buses set here turn it into a
// used part, so IsOff() is false for it after loading. Both bus fields start at 1, and a test that
// needs another bus overwrites the field afterwards.
TIMBRE UsedPart(int bank, int number) {
    TIMBRE t = CQ9InitRecords::sm_mInitCombiTimbreParam;
    t.programBank = uint8_t(bank), t.programNumber = uint8_t(number);
    t.channel = 0;
    t.busAB = 1, t.busCD = 1;
    return t;
}

// A card combination refers to its programs by bank and number, so the programs inside this zeroed
// record stay blank and a test supplies them as separate card records. Only parts that a test
// replaces with UsedPart are in use.
COMBI CardCombination(const char* name) {
    COMBI c{};
    SetName(c.name, name);
    for (TIMBRE& t : c.timbre)
        t = CQ9InitRecords::sm_mInitCombiTimbreParam; // every part off
    return c;
}

} // namespace

// Follows one used part through the whole card path. Combination 3:4 refers to program 5:7, and
// that program brings in kit 0 of its own bank 5, which the combination never names. The
// resonances, effect types and effect pans are chosen so that a plain copy of the card values
// would fail the checks.
TEST(ZoltryLoading, CardCombinationPartTakesItsConvertedProgramKitAndSends) {
    CraftedHost f;
    PROG program = NamedProgram("Five Seven");
    program.osc[0].vdf.resonance = 20, program.osc[1].vdf.resonance = 30;
    program.ifx.type[0] = 33, program.ifx.type[1] = 4;
    program.ifx.pan[0] = 0, program.ifx.pan[1] = 1;
    f.images.CardProgram(5, 7, program);
    DRUMKIT kit = NamedKit("Kit Five");
    kit.keys[36].pan = 103;
    kit.keys[37].pan = 40;
    f.images.Kit(5, 0, kit);
    COMBI combi = CardCombination("Layered");
    combi.mfx.slots.type[0] = 33, combi.mfx.slots.type[1] = 5;
    combi.mfx.slots.pan[0] = 0, combi.mfx.slots.pan[1] = 1;
    combi.timbre[2] = UsedPart(5, 7);
    f.images.CardCombination(3, 4, combi);
    CQ9Host& host = f.Make(kCombinationMode);
    // The count is taken after Make, so note-offs sent while the host is built do not enter the
    // 128 expected from the load itself.
    const int noteOffsBefore = f.listener.noteOffs;
    host.LoadCombination(3, 4);

    const auto& tg = host.GetTgData();
    const PROG& p = tg.prog[2];
    EXPECT_EQ(Name(p.name), "Five Seven");
    // The stored 20 and 30 do not survive, since both oscillators come out at 128.
    // ProgramsOfEverySlotKind uses the same value to tell an expanded card program from a copied
    // one.
    EXPECT_EQ(p.osc[0].vdf.resonance, 128);
    EXPECT_EQ(p.osc[1].vdf.resonance, 128);
    // Type 33 becomes 0, while 4 moves up by one to 5. The master block below treats its types
    // alike: 33 gives 0 and 5 gives 6.
    EXPECT_EQ(p.ifx.type[0], 0);
    EXPECT_EQ(p.ifx.type[1], 5);
    // In hexadecimal terms 129 is 0x80 | 1 and 229 is 0x80 | 101. The master block starts from the
    // same pans 0 and 1 but expects 51 for the first, so the two blocks need separate expected
    // values.
    EXPECT_EQ(p.ifx.pan[0], 129);
    EXPECT_EQ(p.ifx.pan[1], 229);
    EXPECT_EQ(Name(p.drumKit.name), "Kit Five");
    EXPECT_EQ(p.drumKitBank, 5);
    EXPECT_EQ(p.drumKitNumber, 0);
    // A kit pan of 103 is split into bus 1 and pan 100, while the 40 on the next key keeps its
    // value and gets bus 0.
    EXPECT_EQ(p.drumKit.keys[36].bus, 1);
    EXPECT_EQ(p.drumKit.keys[36].pan, 100);
    EXPECT_EQ(p.drumKit.keys[37].bus, 0);
    EXPECT_EQ(p.drumKit.keys[37].pan, 40);
    // A/B bus 1 becomes send 1 at full level to the first send bus.
    const TIMBRE& t = tg.timbre[2];
    EXPECT_EQ(t.busAB, 0);
    EXPECT_EQ(t.send[0], 99);
    EXPECT_EQ(t.send[1], 0);
    EXPECT_EQ(t.sendDestination[0], 0);
    EXPECT_EQ(t.sendDestination[1], 1);
    EXPECT_FALSE(t.IsOff());
    const TIMBRE& e = host.GetCombiEdit().timbre[2];
    // The edit copy keeps bus numbers where the sounding part has sends: its A/B bus is still 1,
    // and its C/D bus reads 2 although the card part was stored with 1.
    EXPECT_EQ(e.busAB, 1);
    EXPECT_EQ(e.busCD, 2);
    EXPECT_EQ(std::memcmp(&host.GetCombiEdit().prog[2], &p, sizeof p), 0);
    // The master block is converted in both places.
    EXPECT_EQ(tg.mfx.slots.type[0], 0);
    EXPECT_EQ(tg.mfx.slots.type[1], 6);
    // Card pan 0 becomes 51 without the high bit, and card pan 1 becomes 101 with it, which is 229
    // as a byte.
    EXPECT_EQ(tg.mfx.slots.pan[0], 51);
    EXPECT_EQ(tg.mfx.slots.pan[1], 0x80 | 101);
    EXPECT_EQ(host.GetCombiEdit().mfx.slots.pan[1], 0x80 | 101);
    // Unused parts are cleared quietly, with buses 1 and 2.
    EXPECT_TRUE(tg.timbre[0].IsOff());
    EXPECT_EQ(host.GetCombiEdit().timbre[0].busAB, 1);
    EXPECT_EQ(host.GetCombiEdit().timbre[0].busCD, 2);
    EXPECT_EQ(Name(host.GetCombiEdit().prog[0].name), "------------");
    // The listener hears of the combination once and gets no separate notice for the unused parts.
    EXPECT_TRUE(f.listener.clearedParts.empty());
    ASSERT_EQ(f.listener.loadedCombinations.size(), 1u);
    EXPECT_EQ(f.listener.loadedCombinations[0], (std::pair<int, int>{3, 4}));
    // The index is the number of the combination, 4, and not the 7 of the program in its used
    // part.
    EXPECT_EQ(host.GetProgramIndex(), 4);
    EXPECT_EQ(f.listener.noteOffs - noteOffsBefore, 128);
}

// Separates the reference a part ends up with from the sound it plays. The reference in the edit
// data is rewritten for slot 27, but the record is fetched by the numbers the card used, so part 0
// shows 26:75 and still sounds as record 27:45.
TEST(ZoltryLoading, ForeignProgramNumbersOfCardCombinationsAreConverted) {
    CraftedHost f;
    COMBI combi = CardCombination("Foreign");
    combi.timbre[0] = UsedPart(27, 45);
    combi.timbre[1] = UsedPart(27, 150);
    combi.timbre[2] = UsedPart(27, 5);
    combi.timbre[3] = UsedPart(4, 60); // a lower slot: the record at its first index + 60
    f.images.CardCombination(27, 0, combi);
    f.images.CardProgram(27, 45, NamedProgram("Card 45"));
    f.images.CardProgram(27, 150, NamedProgram("Card 150"));
    f.images.CardProgram(5, 10, NamedProgram("Slot 5 n 10")); // slot 4's first 350 + 60 = slot 5's 400 + 10
    CQ9Host& host = f.Make(kCombinationMode);
    host.LoadCombination(27, 0);
    const auto& parts = host.GetCombiEdit().timbre;
    // Parts 0 and 1 move to other slots, 27:5 maps to itself, and 4:60 keeps its reference even
    // though its record lies in slot 5.
    const std::pair<int, int> expected[] = {{26, 75}, {1, 50}, {27, 5}, {4, 60}};
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(parts[p].programBank, expected[p].first) << p;
        EXPECT_EQ(parts[p].programNumber, expected[p].second) << p;
    }
    // The sound is the card's own record; only the reference is converted.
    EXPECT_EQ(Name(host.GetTgData().prog[0].name), "Card 45");
    EXPECT_EQ(Name(host.GetTgData().prog[1].name), "Card 150");
    EXPECT_EQ(Name(host.GetTgData().prog[3].name), "Slot 5 n 10");
}

// The pair is converted in place and the result tells whether the pair was accepted, not whether
// it changed: 26:50 and 27:5 return true with the same numbers. A false result, as for 26:200,
// leaves both numbers as they were.
TEST(ZoltryLoading, ConvertTsdProgNum) {
    const struct {
        int bank, number;
        bool converted;
        int toBank, toNumber;
    } cases[] = {
        {26, 50, true, 26, 50}, {26, 200, false, 26, 200}, {27, 45, true, 26, 75},
        {27, 150, true, 1, 50}, {27, 5, true, 27, 5},      {36, 20, true, 26, 0},
        {36, 99, true, 26, 90}, {25, 45, false, 25, 45},   {37, 150, false, 37, 150},
    };
    for (const auto& c : cases) {
        // The table is const and the conversion writes to its arguments, so each case works on
        // copies.
        int bank = c.bank, number = c.number;
        EXPECT_EQ(CQ9Host::ConvertTsdProgNum(bank, number), c.converted) << c.bank << ":" << c.number;
        EXPECT_EQ(bank, c.toBank) << c.bank << ":" << c.number;
        EXPECT_EQ(number, c.toNumber) << c.bank << ":" << c.number;
    }
}

// A full combination carries its programs inside the record. The references 3:3 and 0:9 given
// below are therefore not followed, and both parts must end with the embedded programs and the
// reference 21:255.
TEST(ZoltryLoading, FullCombinationsKeepTheirProgramsAndNameThemSlot21Number255) {
    CraftedHost f;
    COMBI combi = CQ9InitRecords::sm_mInitCombiParam;
    SetName(combi.name, "Full Combi");
    combi.timbre[0] = UsedPart(3, 3);
    combi.timbre[1] = UsedPart(0, 9);
    combi.timbre[1].busAB = 2;
    combi.prog[0] = NamedProgram("Inside 0");
    combi.prog[1] = NamedProgram("Inside 1");
    f.images.FullCombination(49, combi);
    CQ9Host& host = f.Make(kCombinationMode);
    host.LoadCombination(21, 60); // clamped to 49
    const COMBI& edit = host.GetCombiEdit();
    EXPECT_EQ(Name(edit.name), "Full Combi");
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(edit.timbre[p].programBank, 21);
        EXPECT_EQ(edit.timbre[p].programNumber, 255);
    }
    EXPECT_EQ(edit.timbre[2].programBank, 0); // unused part keeps its reference
    EXPECT_EQ(Name(host.GetTgData().prog[1].name), "Inside 1");
    // A/B bus 2 sends to the second send bus.
    EXPECT_EQ(host.GetTgData().timbre[1].send[1], 99);
    EXPECT_EQ(host.GetTgData().timbre[1].sendDestination[1], 1);
    // The listener gets the clamped number 49, not the 60 that was asked for.
    EXPECT_EQ(f.listener.loadedCombinations.back(), (std::pair<int, int>{21, 49}));
}

// The arguments of LoadProgram are part, bank and number, so the first load puts program 0:7 into
// part 3 and its number becomes the index.
TEST(ZoltryLoading, ProgramIndexFollowsMultiAndProgramModeLoadsOnly) {
    CraftedHost f;
    CQ9Host& host = f.Make(kMultiMode);
    host.LoadProgram(3, 0, 7, false);
    EXPECT_EQ(host.GetProgramIndex(), 7);
    EXPECT_EQ(f.owner.programIndexes.back(), 7);
    EXPECT_EQ(host.GetMultiEdit().timbre[3].programNumber, 7);
    // The mode change sets the index (the combination's number); a part load keeps it.
    host.SetMode(kCombinationMode, true);
    // The index is read after the mode change, because that change sets it and sends its own
    // notice to the owner. From here on, both the value and the number of notices must stay the
    // same.
    const int index = host.GetProgramIndex();
    const size_t told = f.owner.programIndexes.size();
    host.LoadProgram(2, 0, 9, false);
    EXPECT_EQ(host.GetProgramIndex(), index);
    EXPECT_EQ(f.owner.programIndexes.size(), told);
    EXPECT_EQ(host.GetCombiEdit().timbre[2].programNumber, 9);
    EXPECT_EQ(host.GetTgData().timbre[2].ifxSwitch, 1);
}

// For a program with oscillator mode 2, the first oscillator's number selects the kit: osc1Number
// 2 in slot 0 brings in kit 0:2.
TEST(ZoltryLoading, DrumCardProgramLoadsTheKitOfItsByte16) {
    CraftedHost f;
    PROG drums = NamedProgram("Card Drums");
    drums.oscMode = 2;
    drums.osc1Bank = 0, drums.osc1Number = 2, drums.osc2Bank = 3, drums.osc2Number = 4;
    drums.ifx.pan[0] = 101, drums.ifx.pan[1] = 1;
    f.images.CardProgram(0, 12, drums);
    f.images.Kit(0, 2, NamedKit("Kit Two"));
    CQ9Host& host = f.Make(kProgramMode);
    host.LoadProgram(0, 0, 12, false);
    const PROG& p = host.GetTgData().prog[0];
    EXPECT_EQ(Name(p.drumKit.name), "Kit Two");
    EXPECT_EQ(p.drumKitNumber, 2);
    // The card record held 0, 2, 3 and 4 in these fields. Once the kit has been taken from them
    // they are cleared, so the sum is 0.
    EXPECT_EQ(p.osc1Bank + p.osc1Number + p.osc2Bank + p.osc2Number, 0);
    // The effect pans of a drum program are converted, not replaced.
    EXPECT_EQ(p.ifx.pan[0], 0x80 | 1);
    EXPECT_EQ(p.ifx.pan[1], 0x80 | 101);
    EXPECT_EQ(std::memcmp(&host.GetProgModeEdit().prog, &p, sizeof p), 0);
    // The kit name reaches the listener padded with spaces to twelve characters.
    EXPECT_EQ(f.listener.kitNames.back(), "Kit Two     ");
}

// Each slot kind: card programs are expanded, full ones copied as they are.
TEST(ZoltryLoading, ProgramsOfEverySlotKind) {
    CraftedHost f;
    f.images.CardProgram(0, 3, NamedProgram("Card 0:3"));
    f.images.CardProgram(26, 42, NamedProgram("Card 26:42"));
    PROG full = NamedProgram("Full 21:7");
    // Expanding a card program would turn this into 128, so a 5 after loading shows that the full
    // program was copied.
    full.osc[0].vdf.resonance = 5;
    f.images.FullProgram(7, full);
    // Card and full records go into the images before the host is made. The user and library
    // records are written through pointers that the host hands out, so they have to come after it.
    CQ9Host& host = f.Make(kProgramMode);
    *host.GetBankProgram(22, 4) = NamedProgram("User 22:4");
    *host.GetBankProgram(38, 10) = NamedProgram("Lib 38:10");
    *host.GetBankProgram(39, 99) = NamedProgram("Best 39:99");
    const struct {
        int bank, number;
        const char* name;
        bool card;
    } cases[] = {{0, 3, "Card 0:3", true},    {26, 42, "Card 26:42", true}, {21, 7, "Full 21:7", false},
                 {22, 4, "User 22:4", false}, {38, 10, "Lib 38:10", false}, {39, 120, "Best 39:99", false}};
    for (const auto& c : cases) {
        host.LoadProgram(0, c.bank, c.number, false);
        const PROG& p = host.GetTgData().prog[0];
        EXPECT_EQ(Name(p.name), c.name);
        EXPECT_EQ(host.GetCurrentBank(0), c.bank);
        // Slot 21 is the one case that expects 5, because only its record was given a resonance of
        // its own.
        EXPECT_EQ(p.osc[0].vdf.resonance, c.card || c.bank != 21 ? 128 : 5) << c.name;
        EXPECT_EQ(std::memcmp(&host.GetProgModeEdit().prog, &p, sizeof p), 0) << c.name;
        EXPECT_FALSE(host.GetTgData().timbre[0].IsOff()) << c.name;
        EXPECT_EQ(f.listener.programNames.back(), c.name);
    }
    // The last case asked for number 120 in slot 39. It was clamped to 99, and the current program
    // number reports the clamped value.
    EXPECT_EQ(host.GetCurrentProgram(0), 99);
}

// Kit 20 of slot 21 is clamped to 14, the last one there. A loaded kit must reach both the
// sounding part and the edit data.
TEST(ZoltryLoading, KitsOfEverySlotKindAndOfSlotsWithoutKits) {
    CraftedHost f;
    f.images.Kit(21, 14, NamedKit("Last of 21"));
    CQ9Host& host = f.Make(kProgramMode);
    *host.GetBankDrumKit(22, 3) = NamedKit("User Kit");
    *host.GetBankDrumKit(40, 1) = NamedKit("Lib Kit");
    const struct {
        int bank, kit;
        const char* name;
    } cases[] = {{21, 20, "Last of 21"}, {22, 3, "User Kit"}, {40, 1, "Lib Kit"}};
    for (const auto& c : cases) {
        host.LoadDrumKit(0, c.bank, c.kit);
        EXPECT_EQ(Name(host.GetTgData().prog[0].drumKit.name), c.name);
        EXPECT_EQ(Name(host.GetProgModeEdit().prog.drumKit.name), c.name);
    }
    // Slot 24 holds no kits: the part keeps its kit and the reference names kit 255.
    host.LoadDrumKit(0, 24, 0);
    EXPECT_EQ(Name(host.GetTgData().prog[0].drumKit.name), "Lib Kit");
    EXPECT_EQ(host.GetProgModeEdit().prog.drumKitBank, 24);
    EXPECT_EQ(host.GetProgModeEdit().prog.drumKitNumber, 255);
    EXPECT_EQ(f.listener.kitNames.back(), "");
}

// The second argument of LoadMultiSound picks the oscillator: 1 fills the osc2 fields and 0 the
// osc1 fields. Number 30 in slot 39 is clamped to 23, and its name is the one listed under bank
// 15.
TEST(ZoltryLoading, MultisoundsAndDrumSoundsGoWhereTheyAreAsked) {
    CraftedHost f;
    CQ9Host& host = f.Make(kProgramMode);
    host.LoadMultiSound(0, 1, 39, 30);
    EXPECT_EQ(host.GetTgData().prog[0].osc2Bank, 39);
    EXPECT_EQ(host.GetTgData().prog[0].osc2Number, 23);
    EXPECT_EQ(host.GetProgModeEdit().prog.osc2Number, 23);
    EXPECT_EQ(f.listener.multisoundNames.back(), CQ9Host::GetMultiSampleNameInBank(15, 23));
    host.LoadMultiSound(0, 0, 9, 3);
    EXPECT_EQ(host.GetTgData().prog[0].osc1Bank, 9);
    EXPECT_EQ(host.GetTgData().prog[0].osc1Number, 3);
    // LoadDrumSound takes no key. It writes to the key selected here, so the selection must come
    // first.
    host.SetCurDrumSampleIndex(0, 38);
    host.LoadDrumSound(0, 4, 500); // slot 4 has 28 sounds and "No Assign"
    const auto& key = host.GetTgData().prog[0].drumKit.keys[38];
    EXPECT_EQ(key.bank, 4);
    EXPECT_EQ(key.Number(), 28);
    EXPECT_EQ(host.GetProgModeEdit().prog.drumKit.keys[38].Number(), 28);
    // The listener gets one running index over the banks: the offset of bank 4 plus the clamped
    // number 28.
    EXPECT_EQ(f.listener.drumSoundIndexes.back(), velmar::q9app::kDrumSampleOffset[4] + 28);
    host.LoadDrumSound(0, 21, 300); // numbers above 255 take the high byte
    // 300 is 1 * 256 + 44, so the high byte holds 1 and Number() joins the two bytes again.
    EXPECT_EQ(host.GetTgData().prog[0].drumKit.keys[38].numberHi, 1);
    EXPECT_EQ(host.GetTgData().prog[0].drumKit.keys[38].Number(), 300);
}

// Covers two separate reasons for a load to be ignored: a host without factory images, and a
// combination load while a host with images is in program mode.
TEST(ZoltryLoading, NothingLoadsWithoutTheFactoryImagesOrOutsideCombinationMode) {
    UseOwnContainer();
    CQ9Host host(nullptr);
    ASSERT_FALSE(host.GetPreset()->IsLoaded());
    // This is a copy and not a reference, because it has to keep the state from before the loads
    // for the byte comparison.
    const PROG before = host.GetTgData().prog[0];
    host.LoadProgram(0, 0, 3, false);
    host.LoadCombination(0, 1);
    EXPECT_EQ(std::memcmp(&host.GetTgData().prog[0], &before, sizeof before), 0);
    CraftedHost f;
    f.images.CardCombination(0, 1, CardCombination("Not Now"));
    CQ9Host& loaded = f.Make(kProgramMode);
    loaded.LoadCombination(0, 1);
    EXPECT_NE(Name(loaded.GetCombiEdit().name), "Not Now");
    EXPECT_TRUE(f.listener.loadedCombinations.empty());
}
