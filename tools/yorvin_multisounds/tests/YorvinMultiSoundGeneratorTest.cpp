// The Yorvin multisounds fit the tone generator's buffer and play without clicks at
// their loop seams.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "YorvinMultiSoundGenerator.h"

namespace {

using velmar::sorvik::tools::YorvinMultiSoundGenerator;

TEST(YorvinMultiSoundGeneratorTest, EverySoundFitsAndLoopsWithoutASeam) {
    const auto sounds = YorvinMultiSoundGenerator::Generate();
    ASSERT_GE(sounds.size(), 20u);
    std::set<std::string> names;
    size_t total = 0;
    for (const auto& sound : sounds) {
        EXPECT_TRUE(names.insert(sound.name).second) << sound.name;
        size_t frames = 0;
        for (const auto& zone : sound.zones) {
            frames += zone.frames.size();
            if (zone.loopFrame < 0)
                continue;
            // The wrap from the last frame back to the loop start is no larger a step than
            // the largest one inside the loop.
            const auto& f = zone.frames;
            const size_t last = f.size() - 1;
            int inside = 0;
            for (size_t i = size_t(zone.loopFrame) + 1; i < last; ++i)
                inside = std::max(inside, std::abs(f[i] - f[i - 1]));
            EXPECT_EQ(f[last], f[size_t(zone.loopFrame)]) << sound.name;
            EXPECT_LE(std::abs(f[last] - f[last - 1]), inside + 2) << sound.name << " zone " << int(zone.parameter.topKey);
        }
        EXPECT_LE(frames, YorvinMultiSoundGenerator::kMaxFrames) << sound.name;
        total += frames;
    }
    // A few megabytes at most.
    EXPECT_LT(total * 2, size_t(6) << 20);

    std::vector<velmar::sorvik::plugin::multisound::MultiSoundInfo> master;
    std::vector<velmar::sorvik::plugin::multisound::SampleParameter> records;
    std::vector<int16_t> pcm;
    ASSERT_TRUE(YorvinMultiSoundGenerator::Pack(sounds, master, records, pcm));
    EXPECT_EQ(master.size(), sounds.size());
    EXPECT_EQ(pcm.size(), total);
}

} // namespace
