// The Glenth multisound generator: every multisound packs within the loader's limits,
// looped zones join without a step at the loop point, and every zone's recorded pitch is
// the pitch its loop really has.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "GlenthMultiSoundGenerator.h"

namespace {

using velmar::sorvik::tools::GlenthMultiSoundGenerator;
using Generator = GlenthMultiSoundGenerator;

TEST(GlenthMultiSoundGeneratorTest, PacksEveryMultisoundWithinTheLimitsInAFewMegabytes) {
    const auto sounds = Generator::Generate();
    std::vector<velmar::sorvik::plugin::multisound::MultiSoundInfo> master;
    std::vector<velmar::sorvik::plugin::multisound::SampleParameter> records;
    std::vector<int16_t> pcm;
    ASSERT_TRUE(Generator::Pack(sounds, master, records, pcm));
    EXPECT_GE(master.size(), 30u);
    EXPECT_LE(master.size(), 120u);
    EXPECT_LT(pcm.size() * 2, size_t(6) << 20);
    for (const auto& r : records) {
        EXPECT_LE(r.start, r.end);
        EXPECT_TRUE(r.loopStart == r.end || (r.loopStart >= r.start && r.loopStart < r.end));
    }
}

TEST(GlenthMultiSoundGeneratorTest, LoopsJoinSmoothlyAndRecordTheirPitch) {
    for (const auto& sound : Generator::Generate()) {
        for (const auto& zone : sound.zones) {
            if (zone.loopFrame < 0)
                continue;
            const auto& f = zone.frames;
            const size_t loop = size_t(zone.loopFrame);
            const size_t end = f.size() - 1;
            ASSERT_LT(loop, end) << sound.name;
            // The step across the loop point (end-1 -> loop start) is no larger than the
            // largest step inside the loop, give or take a little.
            int largest = 0;
            for (size_t i = loop + 1; i <= end; ++i)
                largest = std::max(largest, std::abs(f[i] - f[i - 1]));
            const int seam = std::abs(f[loop] - f[end - 1]);
            EXPECT_LE(seam, largest + 400) << sound.name << " zone to key " << int(zone.parameter.topKey);

            // Pitch: the loop's length holds a whole number of cycles of the recorded pitch
            // (noise and drums are not pitched).
            if (sound.name == "Noise")
                continue;
            const double pitch = zone.parameter.rootKey + zone.parameter.rootFine / 256.0;
            const double cycles = double(end - loop) * 440.0 * std::exp2((pitch - 69.0) / 12.0) / 44100.0;
            EXPECT_NEAR(cycles, std::round(cycles), 0.03 * std::max(1.0, cycles / 20.0))
                << sound.name << " zone to key " << int(zone.parameter.topKey);
        }
    }
}

} // namespace
