/*
 * Writes small WAV files with WavWriter and reads them back through libsndfile, so the writer is
 * checked by an independent reader. The first test follows the full order of open, write, close
 * and read for each sample format. The second covers a writer destroyed before close and one whose
 * open failed. Files go into a temporary folder made by each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include <sndfile.h>

#include "TemporaryFolder.h"
#include "host/WavWriter.h"

namespace host {
namespace {

struct ReadBack {
    SF_INFO info{};
    std::vector<float> samples; // interleaved
};

// On failure info stays zeroed and samples empty, so the format check in the caller fails first.
ReadBack readWav(const std::string& path) {
    ReadBack result;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &result.info);
    if (!file)
        return result;
    result.samples.resize(size_t(result.info.frames * result.info.channels));
    // Counts frames, not samples, hence the buffer of frames times channels.
    sf_readf_float(file, result.samples.data(), result.info.frames);
    sf_close(file);
    return result;
}

TEST(WavWriter, WritesEachFormatThatReadsBack) {
    struct Case {
        WavFormat format;
        int subtype;
        float tolerance;
        bool clips;
    };
    const Case cases[] = {
        {WavFormat::Float32, SF_FORMAT_FLOAT, 0.0f, false},
        {WavFormat::Int16, SF_FORMAT_PCM_16, 1.0f / 32767, true},
        {WavFormat::Int24, SF_FORMAT_PCM_24, 1.0f / 8388607, true},
    };
    // 1.5 and -2.0 lie beyond full scale: the integer formats must bring them back to 1 and -1,
    // while float keeps them as they are.
    const std::vector<float> left = {0.0f, 0.5f, -0.25f, 1.5f, -2.0f};
    const std::vector<float> right = {0.125f, -0.5f, 0.75f, -1.0f, 0.999f};
    test::TemporaryFolder folder;
    for (const auto& c : cases) {
        const std::string path = folder.file("out" + std::to_string(c.subtype) + ".wav");
        WavWriter writer;
        ASSERT_TRUE(writer.open(path, 48000, 2, c.format)) << writer.error();
        const float* channels[] = {left.data(), right.data()};
        // Two writes, so frames accumulate in order.
        ASSERT_TRUE(writer.write(channels, 2));
        // Both pointers move on two frames, so the second write supplies frames 2 to 4 and the
        // total is 5.
        const float* rest[] = {left.data() + 2, right.data() + 2};
        ASSERT_TRUE(writer.write(rest, 3));
        EXPECT_EQ(writer.framesWritten(), 5);
        ASSERT_TRUE(writer.close()) << writer.error();

        const auto back = readWav(path);
        EXPECT_EQ(back.info.format, SF_FORMAT_WAV | c.subtype);
        EXPECT_EQ(back.info.samplerate, 48000);
        ASSERT_EQ(back.info.channels, 2);
        ASSERT_EQ(back.info.frames, 5);
        for (size_t i = 0; i < 5; ++i) {
            const float l = c.clips ? std::clamp(left[i], -1.0f, 1.0f) : left[i];
            const float r = c.clips ? std::clamp(right[i], -1.0f, 1.0f) : right[i];
            // One and a half steps leave room for rounding and for scaling by 32767 or 32768. For
            // float the tolerance is zero, so the match must be exact.
            EXPECT_NEAR(back.samples[2 * i], l, c.tolerance * 1.5f) << c.subtype << " frame " << i;
            EXPECT_NEAR(back.samples[2 * i + 1], r, c.tolerance * 1.5f) << c.subtype << " frame " << i;
        }
    }
}

TEST(WavWriter, LeavesNothingBehindWhenNotFinished) {
    test::TemporaryFolder folder;
    const std::string path = folder.file("abandoned.wav");
    {
        WavWriter writer;
        ASSERT_TRUE(writer.open(path, 44100, 1));
        const float samples[] = {0.1f, 0.2f};
        ASSERT_TRUE(writer.writeInterleaved(samples, 2));
        const float* wrong[] = {samples, samples};
        // Only the array's length can tell write how many channels it gets.
        EXPECT_FALSE(writer.write(wrong, 2)); // two channels for a mono file
    }
    // The writer went out of scope without close, so neither the file nor a partial one may
    // remain.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    WavWriter writer;
    // The parent folders do not exist, and open must fail rather than create them.
    EXPECT_FALSE(writer.open(folder.file("missing/folder/out.wav"), 44100, 2));
    EXPECT_NE(writer.error().find("out.wav"), std::string::npos) << writer.error();
    EXPECT_FALSE(writer.close());
}

} // namespace
} // namespace host
