// Auditioning from the browser: previews play in the tone generator's buffer (part 8, or
// parts 0..7 for a combination) and leave the edit data alone; the restores and hiding the
// browser put the buffer back; the browser keeps each layer's status.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ZoltryLoadFixture.h"
#include "fx/CQ9fx.h"

using namespace zoltry_test;
using velmar::q9app::tagQ9BrowserStatus;

namespace {

// Plays browser previews on a crafted host and checks three things: what lands in the tone
// generator's buffer, which parts fall silent, and what the restore brings back. The edit record
// is copied as raw bytes before a preview and compared afterwards, so a stray write to a single
// byte shows up. A preview of one part goes to part 8 and mutes either the part it stands in for
// or, in solo, parts 0 to 7. The listener collects the host's notices in order, so the tests can
// also check when nothing is announced.
struct BrowserNotices : CQHSHostListener {
    std::vector<std::pair<int, int>> layers, dataTypes;
    std::vector<bool> solos;
    void OnBrowserLayerType(int part, int type) override { layers.push_back({part, type}); }
    void OnBrowserDataType(int part, int type) override { dataTypes.push_back({part, type}); }
    void OnPreviewSolo(bool solo) override { solos.push_back(solo); }
    std::vector<int> tracks;
    void OnCurrentTrackChanged(int track, int, int) override { tracks.push_back(track); }
};

bool BufferPartOff(CQ9Host& host, int part) {
    return host.GetTgData().timbre[part].IsOff();
}

// Returns a copy, not a view, so a snapshot taken before a call keeps the old contents while the
// host goes on writing to the record.
std::vector<uint8_t> RecordBytes(const void* record, size_t size) {
    const auto* p = static_cast<const uint8_t*>(record);
    return std::vector<uint8_t>(p, p + size);
}

} // namespace

// Solo fills a whole kit with the one browsed sound, so that each key of the preview part plays it
// at that key's own pitch position.
TEST(ZoltryPreview, SoloDrumSoundPlaysOnEveryKeyOfThePreviewPartAlone) {
    CraftedHost f;
    CQ9Host& host = f.Make(kMultiMode);
    const std::vector<uint8_t> edit = RecordBytes(&host.GetMultiEdit(), sizeof(velmar::q9app::MULTI));
    ASSERT_TRUE(host.GetPreviewSoloDrumSound());
    host.LoadPreviewDrumSound(0, 21, 300);
    const PROG& preview = host.GetTgData().prog[8];
    EXPECT_EQ(preview.oscMode, 2);
    for (int e = 0; e < 128; ++e) {
        const auto& key = preview.drumKit.keys[e];
        // Sound number 300 is split over two bytes, 1 * 256 + 44, and entry e refers to key e of
        // the sound.
        ASSERT_EQ((std::vector<int>{key.bank, key.numberHi, key.numberLo, key.key}), (std::vector<int>{21, 1, 44, e}))
            << "entry " << e;
    }
    for (int t = 0; t < 8; ++t)
        EXPECT_TRUE(BufferPartOff(host, t)) << t;
    EXPECT_FALSE(BufferPartOff(host, 8));
    EXPECT_EQ(host.GetPreviewState().drumSound, 1);
    EXPECT_EQ(RecordBytes(&host.GetMultiEdit(), sizeof(velmar::q9app::MULTI)), edit);

    host.RestoreDrumSound(0);
    EXPECT_EQ(host.GetPreviewState().drumSound, 0);
    EXPECT_TRUE(BufferPartOff(host, 8));
    // A nonzero GetTimbreOnOff means off, so after the restore the buffer follows the user's own
    // switches again.
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(BufferPartOff(host, t), host.GetTimbreOnOff(t) != 0) << t;
}

// Without solo, part 8 receives a copy of part 2's program with the browsed kit put in, and the
// other parts keep playing around it.
TEST(ZoltryPreview, KitPreviewWithoutSoloPlaysInThePartsOwnProgram) {
    CraftedHost f;
    f.images.Kit(0, 2, NamedKit("Browsed Kit"));
    CQ9Host& host = f.Make(kMultiMode);
    for (int t = 0; t < 8; ++t)
        host.SetTimbreOnOff(t, t == 5 ? 1 : 0, false); // part 5 switched off by the user
    PROG& own = host.GetTgData().prog[2];
    std::memcpy(own.name, "Part Two", 8);
    // Set to something other than 2, so that the 2 found in the preview must come from the kit
    // load, while part 2's own program is checked to keep its 0.
    own.oscMode = 0;
    host.SetPreviewSoloDrumKit(false);
    host.LoadPreviewDrumKitFromBrowser(2, 0, 2);

    const PROG& preview = host.GetTgData().prog[8];
    EXPECT_EQ(std::string(preview.name, 8), "Part Two");
    EXPECT_EQ(Name(preview.drumKit.name), "Browsed Kit");
    EXPECT_EQ(preview.oscMode, 2);
    EXPECT_EQ((std::vector<int>{preview.drumKitBank, preview.drumKitNumber}), (std::vector<int>{0, 2}));
    // Part 2 is muted because part 8 stands in for it; part 5 is off because the user switched it
    // off. The preview must not turn part 5 on.
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(BufferPartOff(host, t), t == 2 || t == 5) << t;
    EXPECT_FALSE(BufferPartOff(host, 8));
    EXPECT_EQ(host.GetTgData().prog[2].oscMode, 0);
}

TEST(ZoltryPreview, ProgramPreviewAndRestoreLeaveTheEditDataAlone) {
    CraftedHost f;
    PROG card = NamedProgram("Card Prog");
    card.oscMode = 0;
    f.images.CardProgram(3, 4, card);
    CQ9Host& host = f.Make(kCombinationMode);
    const std::vector<uint8_t> edit = RecordBytes(&host.GetCombiEdit(), sizeof(COMBI));
    host.LoadPreviewProgram(1, 3, 4);
    EXPECT_EQ(Name(host.GetTgData().prog[8].name), "Card Prog");
    // The preview part's timbre also records where the program came from, not only the program
    // data.
    EXPECT_EQ(host.GetTgData().timbre[8].programBank, 3);
    EXPECT_EQ(host.GetTgData().timbre[8].programNumber, 4);
    EXPECT_EQ(host.GetTgData().prog[8].ifx.pan[0], 129);
    EXPECT_TRUE(BufferPartOff(host, 1));
    EXPECT_FALSE(BufferPartOff(host, 8));
    EXPECT_EQ(host.GetPreviewState().prog, 1);

    // Whatever the previewed program used, the restore takes both effects of part 8 out.
    velmar::q9app::CQ9fx* section = host.GetFxSection(9);
    // Both effects are given nonzero types first; otherwise the zeros checked after the restore
    // could have been there from the start.
    section->SetParameter(2, 0, 4, 0);
    section->SetParameter(2, 1, 5, 0);
    host.RestoreProgram(1);
    EXPECT_EQ(section->GetParameter(2, 0), 0);
    EXPECT_EQ(section->GetParameter(2, 1), 0);
    EXPECT_TRUE(BufferPartOff(host, 8));
    EXPECT_EQ(BufferPartOff(host, 1), host.GetTimbreOnOff(1) != 0);
    EXPECT_EQ(host.GetPreviewState().prog, 0);
    EXPECT_EQ(RecordBytes(&host.GetCombiEdit(), sizeof(COMBI)), edit);
}

// The preview state is still set when the slot has nothing to load, so a later restore has
// something to end, but not one byte of the buffer may change.
TEST(ZoltryPreview, CombinationPreviewOfASlotWithoutCombinationsKeepsTheBuffer) {
    CraftedHost f;
    CQ9Host& host = f.Make(kCombinationMode);
    const std::vector<uint8_t> buffer = RecordBytes(&host.GetTgData(), sizeof(velmar::q9app::COMBI_EX));
    host.LoadPreviewCombination(39, 5);
    EXPECT_EQ(host.GetPreviewState().combi, 1);
    EXPECT_EQ(host.GetPreviewState().prog, 0);
    // 0x1FF has the nine bits for parts 0 to 8 set: no part is masked out.
    EXPECT_EQ(host.GetAudiblePartsMask(), 0x1FF);
    EXPECT_EQ(RecordBytes(&host.GetTgData(), sizeof(velmar::q9app::COMBI_EX)), buffer);
    EXPECT_EQ(host.IsModeChanging(), 0);
}

TEST(ZoltryPreview, CombinationPreviewFromAUserSlotRestoresToTheEditBuffer) {
    CraftedHost f;
    CQ9Host& host = f.Make(kCombinationMode);
    // A reference into the host's own bank, so the writes below change the stored combination that
    // the preview then loads.
    COMBI& stored = *host.GetBankCombination(23, 4);
    SetName(stored.name, "User Combi");
    stored.prog[3] = NamedProgram("User Part 3");
    host.LoadPreviewCombination(23, 4);
    EXPECT_EQ(std::string(host.GetTgData().name, 10), "User Combi");
    EXPECT_EQ(Name(host.GetTgData().prog[3].name), "User Part 3");
    // The loaded name is in the buffer only; the edit record must not have picked it up.
    EXPECT_NE(Name(host.GetCombiEdit().name), "User Combi");
    // The restore refills the buffer from the edit record, which is why names are compared between
    // those two and not with a saved copy.
    host.RestoreCombination();
    EXPECT_EQ(host.GetPreviewState().combi, 0);
    EXPECT_EQ(Name(host.GetTgData().name), Name(host.GetCombiEdit().name));
    EXPECT_EQ(Name(host.GetTgData().prog[3].name), Name(host.GetCombiEdit().prog[3].name));
}

TEST(ZoltryPreview, BrowserStatusKeepsOnlyTheFieldsItsMaskNames) {
    CraftedHost f;
    CQ9Host& host = f.Make(kCombinationMode);
    BrowserNotices notices;
    host.AddListener(&notices);
    tagQ9BrowserStatus status{};
    status.validMask = 0x30;
    // Each field gets a nonzero value, so one copied without its mask bit would show. The mask
    // 0x30 covers only bank and number.
    status.category = 7, status.character = 8, status.dataType = 1, status.bank = 27, status.number = 12, status.card = 1;
    host.SaveBrowserStatus(0, &status);
    const tagQ9BrowserStatus& kept = host.GetBrowserStatus(0);
    EXPECT_EQ((std::vector<uint32_t>{kept.validMask, kept.category, kept.character, kept.dataType}),
              (std::vector<uint32_t>{0x30, 0, 0, 0}));
    EXPECT_EQ(kept.bank, 27);
    EXPECT_EQ(kept.number, 12);
    EXPECT_EQ(kept.card, 0);
    EXPECT_TRUE(notices.dataTypes.empty()); // no layer shown yet

    // A layer type past 8 is shown and announced but keeps no record.
    host.ShowBrowserLayer(9, nullptr);
    EXPECT_EQ(host.GetBrowserLayer(), 9);
    EXPECT_EQ(notices.layers, (std::vector<std::pair<int, int>>{{host.GetCurTrackNum(), 9}}));
    // Type 9 has no record to write to, so this call must leave the others alone; the checks on
    // record 0 below would catch a stray write.
    host.SaveBrowserStatus(9, &status);
    status.validMask = 0x04;
    host.SaveBrowserStatus(0, &status);
    // A second save adds to the mask, 0x30 | 0x04 = 0x34, and copies only the field named this
    // time, so bank and number from the first save still count as valid.
    EXPECT_EQ(host.GetBrowserStatus(0).validMask, 0x34u);
    EXPECT_EQ(host.GetBrowserStatus(0).dataType, 1);
    // Exactly one notice: with a layer now shown, the save that carries a data type is announced
    // for the current part, while the save to type 9 is not.
    EXPECT_EQ(notices.dataTypes, (std::vector<std::pair<int, int>>{{host.GetCurTrackNum(), 1}}));

    host.HideBrowserLayer();
    EXPECT_EQ(host.GetBrowserLayer(), -1);
    EXPECT_EQ(notices.layers.back(), std::make_pair(host.GetCurTrackNum(), -1));
    // The host holds a pointer to this local object, which is destroyed before the fixture, so it
    // has to be taken off the list first.
    host.RemoveListener(&notices);
}

// When no status is passed in, the layer's record is filled from what the part is using, here
// number 2 of bank 0 on the second oscillator.
TEST(ZoltryPreview, MultisoundBrowserWithoutStatusDescribesTheOscillator) {
    CraftedHost f;
    CQ9Host& host = f.Make(kProgramMode);
    host.LoadMultiSound(0, 1, 0, 2);
    host.ShowBrowserLayer(3, nullptr);
    const tagQ9BrowserStatus& own = host.GetBrowserStatus(3);
    // 0xF7 marks the low eight bits as valid except 0x08.
    EXPECT_EQ(own.validMask, 0xF7u);
    EXPECT_EQ(own.dataType, 2);
    EXPECT_EQ(own.bank, 0);
    EXPECT_EQ(own.number, 2);
    EXPECT_EQ(own.category, uint32_t(host.GetMultiSoundInst(0, 2)));
    // Without solo the browsed multisound goes to oscillator 2 of the part's program.
    host.SetPreviewSoloMultiSound(false);
    host.LoadPreviewMultiSound(0, 0, 5);
    EXPECT_EQ(host.GetTgData().prog[8].osc2Number, 5);
    // The preview changed only the copy in part 8; the edited program still names multisound 2.
    EXPECT_EQ(host.GetProgModeEdit().prog.osc2Number, 2);
}

TEST(ZoltryPreview, ANewCurrentPartTakesTheProgramPreviewAlong) {
    CraftedHost f;
    CQ9Host& host = f.Make(kMultiMode);
    BrowserNotices notices;
    host.AddListener(&notices);
    for (int t = 0; t < 8; ++t)
        host.SetTimbreOnOff(t, 0, false);
    // A number that stands out, so that the program index reported to the owner can be recognised
    // as part 2's.
    host.GetMultiEdit().timbre[2].programNumber = 17;
    *host.GetBankProgram(22, 3) = NamedProgram("Browsed");
    host.ShowBrowserLayer(1, nullptr);
    host.LoadPreviewProgram(0, 22, 3);
    // The starting point for the move: part 0 is muted in favour of part 8. Without it, the later
    // check that part 0 is on again would prove nothing.
    ASSERT_TRUE(BufferPartOff(host, 0));

    host.SetCurTrackNum(0); // the current part: nothing
    EXPECT_TRUE(notices.tracks.empty());
    host.SetCurTrackNum(2);
    EXPECT_EQ(host.GetCurTrackNum(), 2);
    EXPECT_EQ(notices.tracks, std::vector<int>{2});
    // The mute moves along with the current part: part 0 is heard again and part 2 falls silent,
    // while part 8 keeps the browsed program.
    EXPECT_FALSE(BufferPartOff(host, 0));
    EXPECT_TRUE(BufferPartOff(host, 2));
    EXPECT_EQ(Name(host.GetTgData().prog[8].name), "Browsed");
    EXPECT_EQ(host.GetPreviewState().prog, 1);
    // Stops the test here if nothing was reported, since back() on an empty vector is undefined.
    ASSERT_FALSE(f.owner.programIndexes.empty());
    EXPECT_EQ(f.owner.programIndexes.back(), 17);
    // A part past 7 only ends the preview.
    host.SetCurTrackNum(9);
    // The number 9 is not taken over, so the current part stays 2 although the preview has ended.
    EXPECT_EQ(host.GetCurTrackNum(), 2);
    EXPECT_EQ(host.GetPreviewState().prog, 0);
    host.RemoveListener(&notices);
}
