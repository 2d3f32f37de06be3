// The 42 bank slots and the record addresses inside the three factory preset images.

#include <gtest/gtest.h>

#include <vector>

#include "app/CQ9ResourceManager.h"
#include "app/Q9Preset.h"

using velmar::q9app::Q9Preset;

namespace {

// Checks how a bank slot and a record number turn into a byte offset inside one of three preset
// images, and how that offset turns into a pointer. The offset functions are static arithmetic and
// need no object; the pointer functions also need an image installed through SetImage, whose index
// 0 takes combinations, 1 programs and 2 drum kits. The remaining cases cover a refused image, the
// byte conversions for factory programs and a failed resource lookup.
void LoadImages(Q9Preset& preset) {
    std::vector<uint8_t> combi(Q9Preset::kCombinationImageSize), prog(Q9Preset::kProgramImageSize),
        kits(Q9Preset::kDrumKitImageSize);
    EXPECT_TRUE(preset.SetImage(0, combi.data(), combi.size()));
    EXPECT_TRUE(preset.SetImage(1, prog.data(), prog.size()));
    EXPECT_TRUE(preset.SetImage(2, kits.data(), kits.size()));
}

} // namespace

TEST(ZoltryPreset, SlotTypesAndCounts) {
    EXPECT_EQ(Q9Preset::GetBankType(-1), 0);
    EXPECT_EQ(Q9Preset::GetBankType(42), 0);
    EXPECT_EQ(Q9Preset::GetBankType(39), 6);
    EXPECT_EQ(Q9Preset::GetBankType(21), 3);
    EXPECT_EQ(Q9Preset::GetProgramCount(27), 20);
    EXPECT_EQ(Q9Preset::GetCombinationCount(29), 26);
}

TEST(ZoltryPreset, RecordOffsetsFollowTheImageLayouts) {
    // 428090 is 2405 * 178: slot 26 starts where slot 21 ends, at 240300 + 100 * 1869 = 427200,
    // and its records are the short ones of 178 bytes.
    EXPECT_EQ(Q9Preset::ProgramOffset(26, 5), 428090);
    // A number past the slot's end addresses its last record, here 49 for 60, 14 for kit 20 and 99
    // for program 150.
    EXPECT_EQ(Q9Preset::CombinationOffset(21, 60), 278100 + 49 * 15158);
    EXPECT_EQ(Q9Preset::DrumKitOffset(21, 20), 1689L * (84 + 14));
    EXPECT_EQ(Q9Preset::ProgramOffset(21, 150), 240300 + 99 * 1869);
    EXPECT_EQ(Q9Preset::ProgramOffset(36, 199), 178L * 4599);
    // 1036000 is the end of slot 21's fifty long records, 278100 + 50 * 15158; short records of
    // 206 bytes follow.
    EXPECT_EQ(Q9Preset::CombinationOffset(36, 19), 1036000 + 206 * 1019);
    EXPECT_EQ(Q9Preset::DrumKitOffset(36, 3), 1689L * 142);
    // The last records of each image end exactly at the image sizes.
    EXPECT_EQ(Q9Preset::ProgramOffset(36, 199) + 178, long(Q9Preset::kProgramImageSize));
    EXPECT_EQ(Q9Preset::CombinationOffset(36, 19) + 206, long(Q9Preset::kCombinationImageSize));
    EXPECT_EQ(Q9Preset::DrumKitOffset(36, 3) + 1689, long(Q9Preset::kDrumKitImageSize));
}

TEST(ZoltryPreset, PointersAreNullForUserSlotsAndMissingImages) {
    Q9Preset empty;
    EXPECT_FALSE(empty.IsLoaded());
    EXPECT_EQ(empty.GetProgramPointer(0, 0), nullptr);
    Q9Preset preset;
    LoadImages(preset);
    ASSERT_TRUE(preset.IsLoaded());
    EXPECT_EQ(preset.GetCombinationPointer(24, 0), nullptr);
    EXPECT_EQ(preset.GetProgramPointer(37, 0), nullptr);
    EXPECT_EQ(preset.GetDrumKitPointer(22, 0), nullptr);
    // Subtracting the pointer to the image's first record cancels the base address, leaving the
    // plain offset.
    EXPECT_EQ(preset.GetProgramPointer(26, 5) - preset.GetProgramPointer(0, 0), 428090);
}

// One byte too few is enough for a refusal, which shows only in the return value and the null
// pointer.
TEST(ZoltryPreset, ShortImageCountsAsMissing) {
    Q9Preset preset;
    std::vector<uint8_t> prog(Q9Preset::kProgramImageSize - 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(preset.SetImage(1, prog.data(), prog.size()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ""); // nothing reported
    EXPECT_EQ(preset.GetProgramPointer(0, 0), nullptr);
}

TEST(ZoltryPreset, FactoryConversions) {
    uint8_t prog[1869] = {};
    // A nonzero pan v becomes 102 - v with bit 7 set, so 1 gives 101 and 51 stays 51; 0 becomes 51
    // with bit 7 clear.
    const uint8_t pans[][2] = {{0, 51}, {1, 0x80 | 101}, {51, 0x80 | 51}, {101, 0x80 | 1}};
    for (const auto& [in, out] : pans) {
        prog[65] = in;
        prog[66] = in;
        Q9Preset::FixPresetFxPan(prog);
        EXPECT_EQ(prog[65], out);
        EXPECT_EQ(prog[66], out);
    }
    prog[59] = 33;
    prog[60] = 0;
    Q9Preset::FixPresetFxNumber(prog);
    EXPECT_EQ(prog[59], 0);
    EXPECT_EQ(prog[60], 1);
    Q9Preset::FixPresetResonance(prog);
    EXPECT_EQ(prog[93], 128);
    EXPECT_EQ(prog[134], 128);
}

TEST(ZoltryPreset, ResourceOfAnUnknownPairIsEmpty) {
    // Starts out filled, so an empty result proves that the failed lookup clears it.
    std::vector<uint8_t> out{1, 2, 3};
    velmar::q9app::CQ9ResourceManager::LoadResource("PROG", 400, out);
    EXPECT_TRUE(out.empty());
}
