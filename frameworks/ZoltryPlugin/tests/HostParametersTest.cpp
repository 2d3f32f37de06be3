// The host's parameter families: program parameters with their base values and offsets,
// the tempo-synced MG rate, part parameters with windows, filters, mute and solo, global
// parameters, and the plug-in object's 121 parameters and program numbers. Last, edits
// from one thread while another renders.

#include <atomic>
#include <cstring>
#include <thread>

#include "app/CQ9InitRecords.h"
#include "tests/ZoltryHostFixture.h"

namespace {

using velmar::q9app::CQ9Host;
using velmar::q9app::PROG;
using zoltry_test::Notice;
using zoltry_test::ZoltryHostTest;

using HostParameters = ZoltryHostTest;

// Program parameter ids used below.
enum {
    kHold = 2,
    kInstKey = 9,
    kPitchMgSw = 20,
    kPitchMgTempoSync = 24,
    kPitchMgFrequency = 26,
    kVdaMgSw = 38,
    kVdf1Cutoff = 77,
    // Ids 78 and 79 address the same stored byte: the switch is bit 7, the amount is in the bits
    // below.
    kVdf1ResonanceSw = 78,
    kVdf1Resonance = 79,
    kVdf1PolarityAttack = 94,
};

TEST_F(HostParameters, OffsetAppliedProgramParametersKeepTheirBaseValue) {
    host().SetTrackParameter(0, 19, 0, -30, nullptr);
    // 120 is limited to 99 and kept as the base value, read with index 0. The value in use, read
    // with index 1, is 99 - 30 = 69, and that is what both the edit record and the tone generator
    // hold.
    host().SetProgramParameter(0, kVdf1Cutoff, 0, 120, nullptr);
    EXPECT_EQ(host().GetProgramParameter(0, kVdf1Cutoff, 0, nullptr), 99);
    EXPECT_EQ(host().GetProgramParameter(0, kVdf1Cutoff, 1, nullptr), 69);
    EXPECT_EQ(host().GetCombiEdit().prog[0].osc[0].vdf.cutoff, 69);
    EXPECT_EQ(host().GetTgData().prog[0].osc[0].vdf.cutoff, 69);
    // A new offset re-sends the base value.
    host().SetTrackParameter(0, 19, 0, 30, nullptr);
    // 99 + 30 would be 129 and is held at 99. With offset 0 the value in use equals the base
    // again.
    EXPECT_EQ(host().GetProgramParameter(0, kVdf1Cutoff, 1, nullptr), 99);
    host().SetTrackParameter(0, 19, 0, 0, nullptr);
    EXPECT_EQ(host().GetProgramParameter(0, kVdf1Cutoff, 1, nullptr), 99);
    EXPECT_EQ(host().GetProgramParameter(0, 102, 1, nullptr), 99); // VDF 2 cutoff, base 99
}

TEST_F(HostParameters, AnIdAbove168CallsNoSetterButRefreshesTheToneGeneratorCopy) {
    // Writing the record directly bypasses the setters, so the 7 can reach the tone generator only
    // if the call below copies the program. The unknown id is still remembered as the last one
    // used, reads back as 0 and sends no notice.
    host().GetCombiEdit().prog[1].osc2Detune = 7;
    log.notices.clear();
    host().SetProgramParameter(1, 200, 0, 5, nullptr);
    EXPECT_EQ(host().GetTgData().prog[1].osc2Detune, 7);
    EXPECT_EQ(host().GetLastProgParamId(), 200);
    EXPECT_EQ(host().GetProgramParameter(1, 200, 0, nullptr), 0);
    EXPECT_TRUE(log.notices.empty());
}

TEST_F(HostParameters, ResonanceKeepsItsSwitchAndTheSwitchSetsBit7InProgramAndBase) {
    host().SetProgramParameter(0, kVdf1ResonanceSw, 0, 1, nullptr);
    host().SetProgramParameter(0, kVdf1Resonance, 0, 40, nullptr);
    const PROG& prog = host().GetCombiEdit().prog[0];
    EXPECT_EQ(prog.osc[0].vdf.resonance, 40);
    EXPECT_EQ(host().GetProgramParameter(0, kVdf1ResonanceSw, 0, nullptr), 1);
    // Bit 7 is set when the switch is off, so off with amount 40 is stored as 0x80 + 40 = 168.
    // Reading the amount leaves bit 7 out, and writing 12 later keeps it, giving 140. The base
    // value carries the bit too, so it is not lost when the base is sent again.
    host().SetProgramParameter(0, kVdf1ResonanceSw, 0, 0, nullptr);
    EXPECT_EQ(prog.osc[0].vdf.resonance, 0x80 | 40);
    EXPECT_EQ(host().GetProgOrgParamPtr(0)->vdfResonance[0], 0x80 | 40);
    EXPECT_EQ(host().GetProgramParameter(0, kVdf1Resonance, 0, nullptr), 40);
    host().SetProgramParameter(0, kVdf1Resonance, 0, 12, nullptr);
    EXPECT_EQ(prog.osc[0].vdf.resonance, 0x80 | 12);
}

TEST_F(HostParameters, TogglesFlipOnEveryCallWhateverTheValue) {
    // The same value 1 is passed both times and the state flips both times. A caller that wants a
    // given state has to read the current one first.
    for (int id : {int(kHold), int(kPitchMgSw), 29, int(kVdaMgSw), 23}) {
        const int before = host().GetProgramParameter(0, id, 0, nullptr);
        host().SetProgramParameter(0, id, 0, 1, nullptr);
        EXPECT_NE(host().GetProgramParameter(0, id, 0, nullptr), before) << id;
        host().SetProgramParameter(0, id, 0, 1, nullptr);
        EXPECT_EQ(host().GetProgramParameter(0, id, 0, nullptr), before) << id;
    }
}

TEST_F(HostParameters, TempoSyncedFrequencyGoesToTheSyncMultiple) {
    host().SetProgramParameter(0, kPitchMgFrequency, 0, 42, nullptr);
    // The first call turns sync on and the last one turns it off, both with value 0. In between,
    // the frequency id writes the sync multiple, where 20 is limited to 15, and the free-running
    // 42 stays untouched. With sync off the same id reads 42 again.
    host().SetProgramParameter(0, kPitchMgTempoSync, 0, 0, nullptr);
    host().SetProgramParameter(0, kPitchMgFrequency, 0, 20, nullptr);
    const PROG& prog = host().GetCombiEdit().prog[0];
    EXPECT_EQ(prog.mg[0].syncMultiple, 15);
    EXPECT_EQ(prog.mg[0].frequency, 42);
    EXPECT_EQ(host().GetProgramParameter(0, kPitchMgFrequency, 0, nullptr), 15);
    host().SetProgramParameter(0, kPitchMgTempoSync, 0, 0, nullptr);
    EXPECT_EQ(host().GetProgramParameter(0, kPitchMgFrequency, 0, nullptr), 42);
}

TEST_F(HostParameters, DrumEntryIndexIsClampedAndTheEntryParametersWriteIt) {
    log.notices.clear();
    // The index is limited to 0 to 127, so 300 selects the last entry, and the entry parameters
    // that follow write to it. Bytes 1845 and 1846 of the program are that entry's key and flags;
    // the raw offsets also pin down the layout of the record.
    host().SetCurDrumSampleIndex(0, 300);
    EXPECT_EQ(host().GetCurDrumSampleIndex(0), 127);
    EXPECT_EQ(log.notices, (std::vector<Notice>{{"prog", 0, 8}}));
    host().SetProgramParameter(0, kInstKey, 0, 61, nullptr);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&host().GetCombiEdit().prog[0]);
    EXPECT_EQ(bytes[1845], 61);
    EXPECT_EQ(host().GetProgramParameter(0, kInstKey, 0, nullptr), 61);
    // Tune stops at -120 on the low side.
    host().SetProgramParameter(0, 10, 0, -300, nullptr); // tune
    EXPECT_EQ(host().GetProgramParameter(0, 10, 0, nullptr), -120);
    host().SetProgramParameter(0, 16, 0, 0, nullptr); // note-on flag off
    EXPECT_EQ(bytes[1846] & 2, 0);
}

TEST_F(HostParameters, PolarityValuesSetBothBitsOfTheSegment) {
    // The two bits sit in different halves of the byte. The order 0, 2, 1 takes them from 0x11
    // through 0x01 to 0x00, so a setter that only sets bits and never clears them would fail. The
    // mask leaves the bits outside this segment out of the check.
    for (const auto& [value, bits] : {std::pair{0, 0x11}, {2, 0x01}, {1, 0x00}}) {
        host().SetProgramParameter(0, kVdf1PolarityAttack, 0, value, nullptr);
        EXPECT_EQ(host().GetCombiEdit().prog[0].osc[0].vdfKeyTrackPolarity & 0x11, bits) << value;
        EXPECT_EQ(host().GetProgramParameter(0, kVdf1PolarityAttack, 0, nullptr), value);
    }
}

TEST_F(HostParameters, ProgramPreviewOnTheCurrentTrackIgnoresItsEdits) {
    // While the preview is on, an edit of the current track 0 is dropped and its detune stays 0;
    // the same edit of part 1 is stored.
    host().GetPreviewState().prog = 1;
    host().SetProgramParameter(0, 6, 0, 20, nullptr);
    host().SetProgramParameter(1, 6, 0, 20, nullptr);
    EXPECT_EQ(host().GetCombiEdit().prog[0].osc2Detune, 0);
    EXPECT_EQ(host().GetCombiEdit().prog[1].osc2Detune, 20);
}

TEST(ZoltryTempoSync, CoefficientsOfQuarterAndWholeNotes) {
    // At 120 beats a minute there are 2 quarter notes a second; 2 / 31250 * 65536 = 4.194304, one
    // full 16-bit phase per quarter note. The second case is 64 times slower: a whole note is 4
    // quarters, and multiple 0 stretches the cycle to 16 of them.
    EXPECT_FLOAT_EQ(CQ9Host::MgPhaseCoefficient(120.0f, 31250.0f, 3, 15), 4.194304f);
    EXPECT_FLOAT_EQ(CQ9Host::MgPhaseCoefficient(120.0f, 31250.0f, 0, 0), 0.065536f);
    // Stored base notes above 9 read entry 9; multiples above 15 one note.
    EXPECT_EQ(CQ9Host::MgPhaseCoefficient(120.0f, 31250.0f, 200, 15),
              CQ9Host::MgPhaseCoefficient(120.0f, 31250.0f, 9, 15));
    EXPECT_EQ(CQ9Host::MgPhaseCoefficient(120.0f, 31250.0f, 3, 255), 4.194304f);
}

// The tone generator's pitch-MG coefficient of each part is the one of its program at
// `tempo`, whatever changed the program or the mode.
void ExpectPitchMgAt(CQ9Host& host, float tempo, int parts) {
    for (int p = 0; p < parts; ++p) {
        const auto& mg = host.GetTgData().prog[p].mg[0];
        // The expected value is worked out from the program held by the tone generator itself, so
        // the helper serves any path. The cast drops the fraction, and the product must be formed
        // in the same way to match exactly.
        const float coef = CQ9Host::MgPhaseCoefficient(tempo, 31250.0f, mg.baseNote, mg.syncMultiple);
        EXPECT_EQ(host.GetToneGenerator().GetMgPhaseCoef(0, p), int(coef * 660.0f)) << "part " << p;
    }
}

TEST_F(HostParameters, TempoSyncedMgsFollowTheHostTempoOnEveryPath) {
    enum Path { kTempoOnly, kMgEdit, kModeChange, kStateRestore, kItemRestore, kFxpRestore };
    for (const Path path : {kTempoOnly, kMgEdit, kModeChange, kStateRestore, kItemRestore, kFxpRestore}) {
        SCOPED_TRACE(int(path));
        // A new plug-in object for each path keeps one path's programs and tempo from hiding a
        // failure in the next.
        CQ9Vst vst(nullptr);
        ASSERT_TRUE(vst.Initialize());
        CQ9Host& h = *vst.GetHost();
        // Part 0 syncs its pitch MG to one quarter note.
        h.SetProgramParameter(0, kPitchMgTempoSync, 1, 1, nullptr);
        h.SetProgramParameter(0, 25, 3, 3, nullptr);
        h.SetProgramParameter(0, kPitchMgFrequency, 15, 15, nullptr);
        // The tempo is set before the path is taken, so a path that rewrites the program has to
        // apply the 90 beats again by itself.
        h.SetTempo(90.0f);
        std::vector<uint8_t> blob;
        void* block = nullptr;
        switch (path) {
        case kTempoOnly:
            break;
        case kMgEdit:
            // Changing the multiple from 15 to 14 after the tempo was set makes the old
            // coefficient wrong, so the edit must recompute it.
            h.SetProgramParameter(0, kPitchMgFrequency, 14, 14, nullptr);
            break;
        case kModeChange:
            h.SetMode(1, true);
            break;
        case kStateRestore:
            ASSERT_TRUE(h.GetQ9AllData(blob));
            ASSERT_TRUE(h.SetQ9AllData(blob));
            break;
        case kItemRestore:
            h.SetQ9ProgData(block, h.GetQ9ProgData(&block));
            break;
        case kFxpRestore:
            h.SetFxpData(static_cast<const velmar::q9app::tagQ9FxpData*>(block), h.GetFxpData(&block));
            break;
        }
        ExpectPitchMgAt(h, 90.0f, path == kTempoOnly ? 9 : 8);
        if (path == kTempoOnly) {
            // At 90 beats: 1.5 / 31250 * 65536 = 3.145728, times 660 is 2076.18, cut to 2076. This
            // fixed number also catches a mistake that the helper and the host would share.
            EXPECT_EQ(h.GetToneGenerator().GetMgPhaseCoef(0, 0), 2076);
        }
    }
}

TEST_F(HostParameters, KeyWindowEdgesDragEachOther) {
    host().SetTrackParameter(2, 8, 0, 40, nullptr);
    log.notices.clear();
    // Parameter 7 is the upper edge and 8 the lower. Moving the top to 30, below the bottom at 40,
    // pulls the bottom down to 30. The dragged edge is reported first, then the one that was set.
    host().SetTrackParameter(2, 7, 0, 30, nullptr);
    EXPECT_EQ(host().GetTrackParameter(2, 7), 30);
    EXPECT_EQ(host().GetTrackParameter(2, 8), 30);
    EXPECT_EQ(log.notices, (std::vector<Notice>{{"track", 2, 8}, {"track", 2, 7}}));
    host().SetTrackParameter(2, 9, 0, 90, nullptr);
    // Velocity works the other way round here: raising the bottom to 100 lifts the top from 90 to
    // 100.
    host().SetTrackParameter(2, 10, 0, 100, nullptr);
    EXPECT_EQ(host().GetTrackParameter(2, 9), 100);
    host().SetTrackParameter(2, 9, 0, 0, nullptr);
    EXPECT_EQ(host().GetTrackParameter(2, 9), 1); // velocity windows start at 1
    EXPECT_EQ(host().GetTrackParameter(2, 10), 1);
}

TEST_F(HostParameters, FiltersToggleBusesComeFromTheIndexSendsOnlyInMulti) {
    const int before = host().GetTrackParameter(0, 12);
    host().SetTrackParameter(0, 12, 0, 1, nullptr);
    EXPECT_NE(host().GetTrackParameter(0, 12), before);
    host().SetTrackParameter(0, 12, 0, 1, nullptr);
    EXPECT_EQ(host().GetTrackParameter(0, 12), before);
    // The bus is taken from the index argument, 5; the value argument 0 plays no part.
    host().SetTrackParameter(0, 2, 5, 0, nullptr);
    EXPECT_EQ(host().GetTrackParameter(0, 2), 5);
    // In combination mode the send edit is dropped: the parameter reads 0 and the record keeps 99.
    // The same call in multi mode stores 70.
    host().SetTrackParameter(0, 26, 0, 70, nullptr);
    EXPECT_EQ(host().GetCombiPartParameter(0, 26, 0, nullptr), 0);
    EXPECT_EQ(host().GetCombiEdit().timbre[0].send[0], 99);
    host().SetMode(1, false);
    host().SetTrackParameter(0, 26, 0, 70, nullptr);
    EXPECT_EQ(host().GetTrackParameter(0, 26), 70);
}

TEST_F(HostParameters, WithAPartSoloedTheMuteButtonSolosOrUnsolos) {
    host().SetTrackParameter(3, 5, 0, 1, nullptr);
    // Bit 8 stays set while parts are soloed, so the mask is 0x108 here and 0x128 once part 5 is
    // soloed as well.
    EXPECT_EQ(host().GetAudiblePartsMask(), 0x100 | 1 << 3);
    EXPECT_EQ(host().GetTrackParameter(5, 4), 1); // reads muted while another part is soloed
    EXPECT_EQ(host().GetTrackParameter(3, 4), 0);
    // While another part is soloed, the mute parameter works through solo: part 5 becomes audible
    // by being soloed, and its own mute flag stays 0.
    host().SetTrackParameter(5, 4, 0, 0, nullptr); // un-muting part 5 solos it
    EXPECT_EQ(host().GetTrackParameter(5, 5), 1);
    EXPECT_EQ(host().GetCurCombiParam().perf.mute[5], 0);
    EXPECT_EQ(host().GetAudiblePartsMask(), 0x100 | 1 << 3 | 1 << 5);
    host().SetTrackParameter(3, 5, 0, 0, nullptr);
    host().SetTrackParameter(5, 5, 0, 0, nullptr);
    EXPECT_EQ(host().GetAudiblePartsMask(), 0x1FF);
    host().SetTrackParameter(6, 4, 0, 1, nullptr);
    EXPECT_EQ(host().GetAudiblePartsMask(), 0x1FF & ~(1 << 6));
    // A muted part that is soloed loses its solo.
    host().SetTrackParameter(6, 5, 0, 1, nullptr);
    host().SetTrackParameter(6, 4, 0, 1, nullptr);
    EXPECT_EQ(host().GetTrackParameter(6, 5), 0);
}

TEST_F(HostParameters, ProgramModeIgnoresMuteAndSoloButPassesThemToThePluginParameter) {
    host().SetMode(2, false);
    host().SetTrackParameter(0, 4, 0, 1, nullptr);
    EXPECT_EQ(host().GetCurProgModeParam().mute, 0);
    // The plug-in parameter runs from -50 to 50 around its middle, so 0.5 gives 0 and 1.0 gives
    // 50.
    host().SetParameter(6, 0.5f, 0);
    EXPECT_EQ(host().GetTrackParameter(0, 18), 0);
    host().SetParameter(6, 1.0f, 0);
    EXPECT_EQ(host().GetTrackParameter(0, 18), 50);
}

TEST_F(HostParameters, GlobalParametersClampToggleAndIgnore) {
    auto& h = host();
    // For this id the value travels in the index argument. 9 is limited to 5, the choice that
    // stands for 256 voices.
    h.SetGlobalParameter(7, 9, 0, nullptr);
    EXPECT_EQ(h.GetGlobalParam().MaxVoices(), 256);
    EXPECT_EQ(h.GetGlobalParameter(7, 0, nullptr), 5);
    h.SetGlobalParameter(7, 0, 0, nullptr);
    EXPECT_EQ(h.GetGlobalParameter(7, 0, nullptr), 0);
    const int bend = h.GetGlobalParameter(0, 0, nullptr);
    // Two calls with the same value bring the toggle back to where it began.
    h.SetGlobalParameter(0, 0, 1, nullptr);
    h.SetGlobalParameter(0, 0, 1, nullptr);
    EXPECT_EQ(h.GetGlobalParameter(0, 0, nullptr), bend);
    h.SetGlobalParameter(8, 0, 41000, nullptr);
    EXPECT_EQ(h.GetGlobalParameter(8, 0, nullptr), 42000);
    // Id 21 takes its value from text, skipping the leading spaces and stopping at the unit. The
    // result is stored where id 8 reads it.
    h.SetGlobalParameter(21, 0, 0, const_cast<char*>("  45500 Hz"));
    EXPECT_EQ(h.GetGlobalParameter(8, 0, nullptr), 45500);
    h.SetGlobalParameter(13, 9, 0, nullptr);
    EXPECT_EQ(h.GetGlobalParameter(13, 0, nullptr), 4);
    EXPECT_EQ(h.GetOutputGain(), 4.0f);

    // Micro tuning writes only user scales.
    h.SetGlobalParameter(10, 2, 0, nullptr);
    h.SetGlobalParameter(11, 3, 50, nullptr);
    EXPECT_EQ(h.GetGlobalParam().microTuning[2][3], 15);
    h.SetGlobalParameter(10, 5, 0, nullptr);
    h.SetGlobalParameter(11, 3, 150, nullptr);
    // The tuning table starts at byte 15 with 12 notes to a scale, so note 3 of scale 5 is at 15 +
    // 60 + 3 = 78. The bytes are read as signed because tunings can be negative.
    EXPECT_EQ(reinterpret_cast<const int8_t*>(&h.GetGlobalParam())[15 + 60 + 3], 99);
    h.SetGlobalParameter(22, 4, 0, const_cast<char*>("-12"));
    EXPECT_EQ(h.GetGlobalParameter(11, 4, nullptr), -12);

    // Ids 5 and 20 are accepted and change nothing; ids above 22 are ignored.
    velmar::q9app::tagQ9GlobalParam before = h.GetGlobalParam();
    for (int id : {5, 20, 23, 200})
        h.SetGlobalParameter(id, 1, 1, nullptr);
    EXPECT_EQ(std::memcmp(&before, &h.GetGlobalParam(), sizeof before), 0);
    EXPECT_EQ(h.GetGlobalParameter(5, 0, nullptr), 0);
    EXPECT_EQ(h.GetGlobalParameter(21, 0, nullptr), 0);
}

TEST_F(HostParameters, GlobalChannelInGlobalModeFromProgramModeMovesEveryPart) {
    host().SetMode(2, false);
    // Global mode leaves the program-mode performance in place, so the new channel must go to all
    // nine parts sounding now and also to the program-mode record that is loaded later.
    host().SetMode(3, false);
    host().SetGlobalParameter(6, 5, 0, nullptr);
    for (int p = 0; p < 9; ++p)
        EXPECT_EQ(host().GetTgData().timbre[p].channel & 0x0F, 5) << p;
    EXPECT_EQ(host().GetProgModeEdit().timbre.channel & 0x0F, 5);
}

TEST_F(HostParameters, PluginParametersMapOntoTheCurrentModesTracks) {
    auto& h = host();
    // Parameter 0 belongs to no track: writing it has no effect and it reads 0.0.
    h.SetParameter(0, 0.3f, 0);
    EXPECT_EQ(h.GetParameter(0), 0.0f);
    h.SetParameter(14, 1.0f, 0);
    EXPECT_EQ(h.GetCombiEdit().timbre[0].send[0], 99); // unchanged initial send
    EXPECT_EQ(h.GetParameter(14), 0.0f);
    h.SetMode(1, false);
    h.SetParameter(14, 1.0f, 0);
    EXPECT_EQ(h.GetTrackParameter(0, 26), 99);
    h.SetParameter(14, 0.0f, 0);
    EXPECT_EQ(h.GetTrackParameter(0, 26), 0);

    // Pan is shown as the distance from 50: 70 becomes "R20" and 0 becomes "L50".
    for (const auto& [pan, text] : {std::pair{50, "CNT"}, {0, "L50"}, {100, "R50"}, {70, "R20"}}) {
        h.GetMultiEdit().timbre[0].pan = uint8_t(pan);
        EXPECT_EQ(h.GetParameterDisplay(2), text);
    }
    h.SetTrackParameter(0, 4, 0, 1, nullptr);
    EXPECT_EQ(h.GetParameterDisplay(3), "ON");
    EXPECT_EQ(h.GetParameterDisplay(4), "OFF");
    EXPECT_EQ(h.GetParameterDisplay(0), "");
    // After parameter 0 come 15 for each of the 8 tracks, 1 + 8 * 15 = 121 in all, so 120 is the
    // last one and 121 has no name.
    EXPECT_EQ(h.GetParameterName(120), "Track8 Send2");
    EXPECT_EQ(h.GetParameterName(121), "");
    EXPECT_EQ(CQ9Host::GetNumParametersStatic(), 121);
}

TEST(ZoltryProgramNumbers, FlatNumbersToBankAndNumber) {
    struct Case {
        int flat, bank, number;
    };
    // Bank sizes vary: banks 0 to 2 hold 100 numbers, 3 to 17 hold 50, 18 to 21 hold 100 and 22 to
    // 25 hold 50. So 1049 is 300 + 14 * 50 + 49, number 49 of bank 17. Numbers from 1650 up all
    // give bank 25, number 99, and a negative one passes through unchanged in bank 0.
    for (const Case c : {Case{-5, 0, -5},
                         {99, 0, 99},
                         {100, 1, 0},
                         {299, 2, 99},
                         {300, 3, 0},
                         {1049, 17, 49},
                         {1050, 18, 0},
                         {1449, 21, 99},
                         {1450, 22, 0},
                         {1649, 25, 49},
                         {1650, 25, 99},
                         {99999, 25, 99}}) {
        // The start value -1 is no valid bank, so a call that fails to write the bank is noticed.
        int bank = -1;
        EXPECT_EQ(CQ9Host::ConvertProgNumToBankAndNum(c.flat, &bank), c.number) << c.flat;
        EXPECT_EQ(bank, c.bank) << c.flat;
    }
}

TEST_F(HostParameters, SetProgramLoadsOnlyAnotherNumber) {
    // Combination 0 is already current, so no load notice may appear. In program mode the same
    // call selects the program instead of a combination.
    host().SetProgram(0, 0);
    EXPECT_EQ(log.Count("combi"), 0);
    host().SetProgram(12, 0);
    EXPECT_EQ(host().GetCurrentCombiNumber(), 12);
    host().SetMode(2, false);
    host().SetProgram(3, 0);
    EXPECT_EQ(host().GetCurrentProgram(0), 3);
}

// Edits change the records the render thread reads; they are serialised with rendering.
TEST_F(HostParameters, EditsFromOneThreadWhileAnotherRenders) {
    // Both threads send notices; the fixture's log is not made to be written from two.
    host().RemoveListener(&log);
    host().GetTgData().timbre[0].channel &= uint8_t(~0x10);
    std::atomic<bool> stop{false};
    std::thread render([&] {
        // The buffers hold 32 samples for each channel, the same length that is passed to the
        // render call below.
        std::vector<float> l(32), r(32);
        float* out[2] = {l.data(), r.data()};
        int i = 0;
        while (!stop.load()) {
            host().MidiInProc(0x90, uint8_t(40 + i % 40), 100, 0);
            host().VstProcessReplacing(nullptr, out, 32);
            // This moves the cutoff offset of track 0 from the render thread while the loop below
            // edits the cutoff base, so both threads write the same program fields.
            host().SetParameter(7, float(i % 100) / 100.0f, 0);
            ++i;
        }
    });
    for (int i = 0; i < 400; ++i) {
        host().SetProgramParameter(i % 8, kVdf1Cutoff, 0, i % 100, nullptr);
        host().SetTrackParameter(i % 8, 0, 0, i % 100, nullptr);
        host().SetTrackParameter(i % 8, 5, 0, i % 2, nullptr);
        host().SetGlobalParameter(13, i % 5, 0, nullptr);
        host().MidiInFromGUI(0x90, uint8_t(i % 128), 90, 0);
        // The mode changes at i = 0, 100, 200 and 300, to 0, 1, 0 and 1. The run therefore ends in
        // multi mode, which is why the multi record is the one compared at the end.
        if (i % 100 == 0)
            host().SetMode(i % 200 ? 1 : 0, false);
    }
    // The render thread must have finished before the programs are compared, since it could still
    // be changing them. Afterwards the tone generator's copy must equal the edit record byte for
    // byte; an edit that reached just one of them would show here.
    stop = true;
    render.join();
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ(std::memcmp(&host().GetTgData().prog[p], &host().GetMultiEdit().prog[p], sizeof(PROG)), 0)
            << p;
}

} // namespace
