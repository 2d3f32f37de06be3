// Record layouts, the initial records, the parameter names and the name text helpers.

#include <gtest/gtest.h>

#include <cstring>

#include "app/CQ9InitRecords.h"
#include "app/Q9NameText.h"
#include "app/Q9Records.h"

using namespace velmar::q9app;

namespace {

// Compares the static initial records with expected values, partly through named fields and partly
// as raw bytes, because byte positions matter in records that are copied in and out of images.
// BytesOf gives the byte view that the offset checks index into. The remaining cases feed
// hand-made input to the parameter name table, the name text, the polarity bits and the bank 39
// references.
template <typename T> const uint8_t* BytesOf(const T& record) {
    return reinterpret_cast<const uint8_t*>(&record);
}

} // namespace

// Besides the listed values, the count of nonzero bytes is checked, so an unlisted byte that is
// not zero fails the test as well.
TEST(ZoltryRecords, InitialProgramHoldsItsListedDefaults) {
    const PROG& p = CQ9InitRecords::sm_mInitTgProgParam;
    const uint8_t* b = BytesOf(p);
    EXPECT_EQ(std::memcmp(b, "Init Prog   \0", 13), 0);
    const struct {
        int at, value;
    } set[] = {{65, 129}, {66, 229}, {67, 15},  {87, 49},  {92, 99},  {93, 128}, {102, 49}, {108, 99},
               {115, 99}, {116, 49}, {117, 99}, {119, 99}, {133, 99}, {134, 128}, {143, 49}, {149, 99},
               {156, 99}, {157, 49}, {158, 99}, {160, 99}, {128, 0}};
    int nonZero = 0;
    // Begins after the 13 name bytes and stops at 178, where the drum kit starts.
    for (int i = 13; i < 178; ++i)
        nonZero += b[i] != 0;
    for (const auto& [at, value] : set)
        EXPECT_EQ(b[at], value) << at;
    // The table has 21 entries, but the one at 128 expects 0 and so does not count.
    EXPECT_EQ(nonZero, 20);
    EXPECT_EQ(std::memcmp(&p.drumKit, &CQ9InitRecords::sm_mInitTgDrumkitParam, sizeof(DRUMKIT)), 0);
    // The two bytes after the kit: 178 + 1689 = 1867.
    EXPECT_EQ(b[1867], 0);
    EXPECT_EQ(b[1868], 0);
}

TEST(ZoltryRecords, InitialDrumKitHasNoSoundsNoteOnAndCentrePan) {
    const DRUMKIT& kit = CQ9InitRecords::sm_mInitTgDrumkitParam;
    EXPECT_EQ(fix_ascii<13>(kit.name), "Init Drumkit");
    for (const auto& key : kit.keys) {
        EXPECT_EQ(key.Number(), 0);
        EXPECT_EQ(key.noteFlags, 2);
        EXPECT_EQ(key.pan, 50);
    }
}

TEST(ZoltryRecords, InitialPerformancesCarryTheInitialProgramInEveryPart) {
    const COMBI& c = CQ9InitRecords::sm_mInitCombiParam;
    const MULTI& m = CQ9InitRecords::sm_mInitTgMultiParam;
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(std::memcmp(&c.prog[k], &CQ9InitRecords::sm_mInitTgProgParam, sizeof(PROG)), 0);
        EXPECT_EQ(std::memcmp(&m.prog[k], &CQ9InitRecords::sm_mInitTgProgParam, sizeof(PROG)), 0);
        // The two kinds of performance start from different timbres: a combination part has its
        // insert switch at 0 and sends at 99, a multi part has the switch at 1, the first send at
        // 0 and is off.
        EXPECT_EQ(c.timbre[k].ifxSwitch, 0);
        EXPECT_EQ(c.timbre[k].send[0], 99);
        EXPECT_EQ(c.timbre[k].send[1], 99);
        EXPECT_EQ(m.timbre[k].ifxSwitch, 1);
        EXPECT_EQ(m.timbre[k].send[0], 0);
        EXPECT_TRUE(m.timbre[k].IsOff());
    }
    // Given as raw bytes, so a field that moved within the timbre would fail here even if its
    // value were right.
    const uint8_t timbre[19] = {0, 0, 80, 0, 0, 1, 2, 50, 127, 0, 127, 1, 0x0F, 0x10, 1, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(&CQ9InitRecords::sm_mInitTimbreParam, timbre, 19), 0);
    EXPECT_EQ(fix_ascii<13>(c.name), "Init Combi  ");
    const uint8_t* mfx = BytesOf(CQ9InitRecords::sm_mInitMFxEffectParam);
    EXPECT_EQ(mfx[6], 129);
    EXPECT_EQ(mfx[7], 229);
    EXPECT_EQ(mfx[8], 31);
    EXPECT_EQ(mfx[25], 1);
    EXPECT_EQ(mfx[26], 2);
    EXPECT_EQ(mfx[27], 99);
    EXPECT_EQ(mfx[28], 99);
    const PROG_MODE& pm = CQ9InitRecords::sm_mInitTgProgModeParam;
    EXPECT_EQ(std::memcmp(&pm.prog, &CQ9InitRecords::sm_mInitTgProgParam, sizeof(PROG)), 0);
}

TEST(ZoltryRecords, InitialGlobalBlock) {
    const tagQ9GlobalParam& g = CQ9InitRecords::sm_mInitGlobalParam;
    const uint8_t* b = BytesOf(g);
    EXPECT_EQ(g.switches, 0x07);
    EXPECT_EQ(g.MaxVoices(), 128);
    EXPECT_EQ(g.MasterTune(), 44000);
    EXPECT_EQ(g.outputGain, 2);
    EXPECT_EQ(g.outputNumber, 7);
    // Rows of 12 signed bytes start at 15, so this is row 2, column 1, at byte 40; -30 is stored
    // as 226, hence the cast.
    EXPECT_EQ(b[15 + 12 * 2 + 1], uint8_t(-30));
    EXPECT_EQ(b[15 + 12 * 3 + 6], 31);
    // The first byte after sixteen rows: 15 + 16 * 12 = 207.
    EXPECT_EQ(b[207], 0xFF);
    EXPECT_EQ(b[208], 0);
    EXPECT_EQ(b[463], 0);
    EXPECT_EQ(b[464], 0);
    const ProgOrgParam& o = CQ9InitRecords::sm_mInitProgOrgParam;
    EXPECT_EQ(o.vdaLevel[0], 99);
    EXPECT_EQ(o.vdfResonance[1], 128);
    EXPECT_EQ(o.decay[3], 49);
    EXPECT_EQ(o.attack[0], 0);
}

// Index 0 is the master entry, then each of the 8 tracks has 15 names: track t starts at 1 + 15 *
// (t - 1). Track 7 starts at 91, so 97 is its seventh name, and track 8 ends at 120.
TEST(ZoltryRecords, ParameterNames) {
    const auto& names = CQ9InitRecords::sm_asParamName;
    EXPECT_EQ(names[0], "Master Volume");
    EXPECT_EQ(names[1], "Track1 Level");
    EXPECT_EQ(names[15], "Track1 Send2");
    EXPECT_EQ(names[16], "Track2 Level");
    EXPECT_EQ(names[97], "Track7 VDF Cutoff");
    EXPECT_EQ(names[118], "Track8 Dry/Wet Balance");
    EXPECT_EQ(names[120], "Track8 Send2");
}

TEST(ZoltryRecords, NameTextShowsTwelveCharactersWithControlBytesAsSpaces) {
    char full[13];
    // Fills all 13 bytes and leaves no terminator, so the helper has to stop by count; the
    // thirteenth character is dropped.
    std::memcpy(full, "ABCDEFGHIJKLM", 13);
    EXPECT_EQ(fix_ascii<13>(full), "ABCDEFGHIJKL");
    const char zeros[13] = {};
    EXPECT_EQ(fix_ascii<13>(zeros), "            ");
    // The byte 0xE9 turns into a space too, and the zeros after the text pad it to twelve
    // characters.
    char accented[13] = "Caf\xE9 Piano";
    EXPECT_EQ(fix_ascii<13>(accented), "Caf  Piano  ");
}

TEST(ZoltryRecords, PolarityBytesRoundTrip) {
    for (int segment = 0; segment < 4; ++segment)
        for (int value = 0; value < 3; ++value)
            EXPECT_EQ(GetPolarity(SetPolarity(0xA5, segment, value), segment), value);
    // Bit k clear with bit k + 4 set reads as 1, like both clear.
    EXPECT_EQ(GetPolarity(0x10, 0), 1);
}

TEST(ZoltryRecords, BestBankReferencesMapBack) {
    PROG p = CQ9InitRecords::sm_mInitTgProgParam;
    p.osc1Bank = 39;
    p.osc1Number = 40;
    p.osc2Bank = 39;
    p.osc2Number = 9;
    // Works in place on bank and number together: 39/40 becomes 15/23 while 39/9 becomes 7/10, so
    // the bank alone does not decide the target.
    fix_vrc_prog(&p);
    EXPECT_EQ(p.osc1Bank, 15);
    EXPECT_EQ(p.osc1Number, 23);
    EXPECT_EQ(p.osc2Bank, 7);
    EXPECT_EQ(p.osc2Number, 10);
    static COMBI c = CQ9InitRecords::sm_mInitCombiParam;
    c.timbre[3].programBank = 39;
    fix_vrc_combi(&c);
    EXPECT_EQ(c.timbre[3].programBank, 0);
}
