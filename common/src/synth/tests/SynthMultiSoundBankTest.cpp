/*
 * Writes two small multisounds to disk and loads them back through the parameter, sample and PCM
 * files, checking frame positions, loops, key lookup and what remains when a file is absent.
 */
#include "TempDir.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "plugin/MultiSoundWriter.h"
#include "synth/SynthMultiSoundBank.h"

using namespace velmar::sorvik::plugin;
using velmar::sorvik::plugin::synth::SynthMultiSoundBank;

namespace {

// A loopFrame of -1 makes the zone play once; otherwise it is the frame the loop returns to,
// counted from the zone's first frame.
multisound::MultiSoundWriter::Zone zone(int topKey, std::vector<int16_t> frames, int loopFrame) {
    multisound::MultiSoundWriter::Zone z;
    z.parameter.topKey = uint8_t(topKey);
    z.parameter.rootKey = 60;
    z.parameter.level = 65535;
    z.frames = std::move(frames);
    z.loopFrame = loopFrame;
    return z;
}

class SynthMultiSoundBankTest : public ::testing::Test {
protected:
    TempDir temp_;
    void SetUp() override {
        folder_ = temp_.path();
        multisound::MultiSoundWriter writer;
        // The looped zone ends on a repeat of its loop start (100 at frames 1 and 4), so
        // interpolation across the loop point reads the right neighbour.
        ASSERT_TRUE(writer.addMultiSound("Two", {zone(60, {0, 100, 200, 300, 100}, 1), zone(127, {5, 6, 7}, -1)}));
        ASSERT_TRUE(writer.addMultiSound("One", {zone(120, {1000, 2000, 3000, 1000}, 0)}));
        ASSERT_TRUE(writer.writeTo(folder_, "Test"));
    }
    std::string path(const char* suffix) const { return folder_ + "/Test" + suffix; }

    std::string folder_;
};

} // namespace

TEST_F(SynthMultiSoundBankTest, LoadsEveryMultisoundAsFramePositions) {
    const SynthMultiSoundBank bank =
        SynthMultiSoundBank::Load(path("_mspara.bin.mod"), path("_smplpara.bin.mod"), path("_smpldata.bin.mod"));
    ASSERT_EQ(bank.count(), 2);
    const synth::SynthMultiSound* two = bank.sound(0);
    ASSERT_TRUE(two != nullptr && two->playable());
    ASSERT_EQ(two->zoneCount, 2);
    const multisound::SampleParameter& looped = two->zones[0];
    EXPECT_EQ(looped.start, 0u);
    EXPECT_EQ(looped.loopStart, 1u);
    // `end` is the index of the last frame, not one past it: five frames give 4.
    EXPECT_EQ(looped.end, 4u);
    EXPECT_EQ(two->pcm[looped.end], two->pcm[looped.loopStart]) << "guard frame for the loop";
    const multisound::SampleParameter& once = two->zones[1];
    EXPECT_EQ(two->pcm[once.start], 5);
    EXPECT_EQ(once.loopStart, once.end) << "an unlooped zone holds its end";
    EXPECT_EQ(two->pcm.back(), 0) << "silent frame after the last";
    // A zone covers keys up to and including its topKey: 40 falls under 60, while 61 goes on to
    // the zone ending at 127.
    EXPECT_EQ(two->FindZone(40), 0);
    EXPECT_EQ(two->FindZone(61), 1);
    EXPECT_EQ(two->FindZone(500), 1) << "keys are limited to 120";
    EXPECT_EQ(two->zones[2].topKey, 60) << "records past the count keep their defaults";

    const synth::SynthMultiSound* one = bank.sound(1);
    ASSERT_TRUE(one != nullptr && one->playable());
    EXPECT_EQ(one->pcm[one->zones[0].start], 1000);
    // An index outside the bank gives null on either side, so callers must test the pointer before
    // playable().
    EXPECT_EQ(bank.sound(2), nullptr);
    EXPECT_EQ(bank.sound(-1), nullptr);
}

TEST_F(SynthMultiSoundBankTest, MissingFilesLeaveNothingPlayable) {
    const SynthMultiSoundBank noPcm =
        SynthMultiSoundBank::Load(path("_mspara.bin.mod"), path("_smplpara.bin.mod"), folder_ + "/absent.mod");
    // Without PCM the sounds still exist and are counted but cannot play; without the first
    // parameter file there are none.
    ASSERT_EQ(noPcm.count(), 2);
    EXPECT_FALSE(noPcm.sound(0)->playable());
    EXPECT_EQ(SynthMultiSoundBank::Load("", "", "").count(), 0);
    EXPECT_EQ(SynthMultiSoundBank::Load(folder_ + "/absent", "", "").count(), 0);
}
