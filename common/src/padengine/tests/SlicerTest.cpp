// Slicing a sample into sixteen regions whose inner boundaries sit on quiet zero crossings.

#include <gtest/gtest.h>

#include <cmath>

#include "PadFixtures.h"
#include "audiofile/AudioFileEncoder.h"
#include "padengine/CorvoPCMSampleSlicer.h"

namespace {

using namespace velmar::sorvik::plugin::corvo;
using namespace pad_fixtures;
using Region = CorvoPCMSampleSlicer::SlicedRegion;

std::vector<Region> slice(const CorvoPCMSample& sample) {
    CorvoPCMSampleSlicer slicer;
    slicer.attachSample(&sample);
    std::vector<Region> regions;
    slicer.getSlicedRegion(regions);
    return regions;
}

TEST(CorvoPCMSampleSlicer, SilenceDividesEvenly) {
    auto sample = loadNow(writeConstant("silence.wav", 16000, 0));
    const std::vector<Region> regions = slice(*sample);
    ASSERT_EQ(regions.size(), 16u);
    for (uint32_t k = 0; k < 15; ++k)
        EXPECT_EQ(regions[k], (Region{1000 * k, 1000 * (k + 1)}));
    EXPECT_EQ(regions[15], (Region{15000, 15999}));

    auto tiny = loadNow(writeConstant("tiny.wav", 10, 0));
    EXPECT_TRUE(slice(*tiny).empty());
    CorvoPCMSampleSlicer slicer;
    slicer.attachSample(sample.get());
    slicer.attachSample(nullptr);
    std::vector<Region> none{{1, 2}};
    slicer.getSlicedRegion(none);
    EXPECT_TRUE(none.empty());
}

// A loud square wave whose sign changes on frames 1107 (near the first boundary) and
// 1500 (beyond the quarter-slice window): the first boundary moves to the crossing.
TEST(CorvoPCMSampleSlicer, BoundariesMoveToNearbyQuietCrossingsOnly) {
    std::vector<float> pcm(16000);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = (i < 1107 || (i >= 1500 && i < 2000)) ? 0.3f : -0.3f;
    pcm[1107] = 0.0f; // a quiet crossing
    const std::string path = documentsFolder() + "/square.wav";
    af::encodeAudioFile(path, "pcm_s16le", 44100, 1, pcm);
    auto sample = loadNow(path);
    const std::vector<Region> regions = slice(*sample);
    ASSERT_EQ(regions.size(), 16u);
    EXPECT_EQ(regions[0].end, 1107u);
    EXPECT_EQ(regions[1].start, 1107u);
    // Loud crossings (at 1500 and 2000, |9830| > 256) are not taken.
    EXPECT_EQ(regions[1].end, 2000u);
    for (uint32_t k = 0; k + 1 < regions.size(); ++k)
        EXPECT_EQ(regions[k].end, regions[k + 1].start);
}

// Stereo: only the channel average counts.
TEST(CorvoPCMSampleSlicer, StereoUsesTheChannelAverage) {
    std::vector<float> pcm(16000 * 2);
    for (size_t f = 0; f < 16000; ++f) {
        pcm[2 * f] = f < 3100 ? 0.4f : -0.4f;     // left crosses at 3100
        pcm[2 * f + 1] = f < 3100 ? -0.4f : 0.4f; // right the other way: the average stays 0
    }
    const std::string path = documentsFolder() + "/stereo.wav";
    af::encodeAudioFile(path, "pcm_s16le", 44100, 2, pcm);
    auto sample = loadNow(path);
    const std::vector<Region> regions = slice(*sample);
    ASSERT_EQ(regions.size(), 16u);
    // Silence on average everywhere: the first crossing candidate at each boundary is the target.
    EXPECT_EQ(regions[2].end, 3000u);
}

} // namespace
