// The readers' rate, channel and chunking rules, the ".crvo" format and its refusals, and
// samples loaded from them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SampleFixtures.h"
#include "TempDir.h"
#include "samples/CorvoCoreAudioReader.h"
#include "samples/CorvoCrvoAudioReader.h"
#include "samples/CorvoPCMSample.h"

namespace {

using namespace velmar::sorvik::plugin::corvo;
using namespace sample_fixtures;

// Records the size of every read the decoder is asked for.
class RecordingReader : public CorvoCoreAudioReader {
public:
    using CorvoCoreAudioReader::CorvoCoreAudioReader;
    // In call order, so a test can check the sequence of sizes as well as their sum.
    std::vector<uint32_t> reads;

protected:
    // Passes the base result back unchanged, so the load under test runs just as it would without
    // the recording.
    int64_t readChunk_(int16_t* destination, uint32_t frames) override {
        reads.push_back(frames);
        return CorvoCoreAudioReader::readChunk_(destination, frames);
    }
};

TEST(CorvoCoreAudioReader, ReadsInChunksOf2048Frames) {
    TempDir folder;
    writeAudio(folder / "a.wav", 44100, 1, 5000);
    RecordingReader reader(folder / "a.wav");
    reader.setup();
    ASSERT_EQ(reader.length(), 5000u);
    std::vector<int16_t> pcm(5000);
    reader.load(pcm.data(), 0, 5000);
    // 2048 + 2048 + 904 = 5000: the last request is cut to what is left and no empty read follows.
    EXPECT_EQ(reader.reads, (std::vector<uint32_t>{2048, 2048, 904}));
    // Checks the very last frame, which would be wrong if a chunk landed at the wrong offset. At
    // 441 Hz it lies 49.99 cycles in, so about -1029 is expected; the tolerance of 2 leaves room
    // for rounding.
    EXPECT_NEAR(pcm[4999], 0.5 * 32767 * std::sin(6.2831853 * 441.0 * 4999 / 44100), 2.0);
}

// One input file and what the reader must report for it; the name also labels a failed check.
struct RateCase {
    const char* name;
    const char* codec;
    int rate, channels, frames;
    uint32_t wantRate, wantChannels, wantFrames;
};

TEST(CorvoCoreAudioReader, CapsTheRateAndFoldsChannels) {
    // Rates above 44100 are brought down to it, lower ones stay, and more than two channels become
    // two. Lengths scale with the rate and round down: 10007 frames at 96000 Hz give 4596.97, so
    // 4596. The "ull" matters because 44100 * 96000 does not fit a 32-bit int.
    const RateCase cases[] = {
        {"hi.wav", "pcm_s16le", 96000, 2, 96000, 44100, 2, uint32_t(44100ull * 96000 / 96000)},
        {"odd.wav", "pcm_s24le", 96000, 2, 10007, 44100, 2, uint32_t(44100ull * 10007 / 96000)},
        {"lo.aiff", "pcm_s16be", 32000, 1, 8000, 32000, 1, 8000},
        {"quad.wav", "pcm_f32le", 44100, 4, 4410, 44100, 2, 4410},
        {"six.flac", "flac", 48000, 6, 4800, 44100, 2, 4410},
    };
    TempDir folder;
    for (const RateCase& c : cases) {
        writeAudio(folder / c.name, c.rate, c.channels, c.frames, c.codec);
        CorvoCoreAudioReader reader(folder / c.name);
        reader.setup();
        EXPECT_EQ(reader.rate(), c.wantRate) << c.name;
        EXPECT_EQ(reader.channel(), c.wantChannels) << c.name;
        EXPECT_EQ(reader.length(), c.wantFrames) << c.name;
    }
}

TEST(CorvoCoreAudioReader, DamagedFilesReportNothing) {
    TempDir folder;
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // reader opens the file.
    std::ofstream(folder / "bad.wav", std::ios::binary) << "RIFF....WAVEfmt garbage";
    // Covers a broken header, a file that is not there and an empty path; setup must return
    // normally for all three and leave zeros.
    for (const std::string& path : {folder / "bad.wav", folder / "missing.mp3", std::string()}) {
        CorvoCoreAudioReader reader(path);
        reader.setup();
        EXPECT_EQ(reader.channel(), 0u);
        EXPECT_EQ(reader.length(), 0u);
        EXPECT_EQ(reader.load(nullptr, 0, 0), 0);
    }
}

TEST(CorvoCrvoAudioReader, UnscramblesWhatTheWriterScrambled) {
    TempDir folder;
    std::vector<int16_t> pcm(3000 * 2);
    // Steps by 37 from -32768 and wraps near the top (index 1771 gives 32759, index 1772 gives
    // -32740), so both signs and nearly the full range are covered, and swapped channels or
    // shifted frames would show.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(int(i * 37 % 65536) - 32768);
    writeCrvo(folder / "Kick.crvo", pcm, 22050, 2);
    CorvoCrvoAudioReader reader(folder / "Kick.crvo");
    reader.setup();
    EXPECT_EQ(reader.rate(), 22050u);
    EXPECT_EQ(reader.channel(), 2u);
    ASSERT_EQ(reader.length(), 3000u);
    std::vector<int16_t> out(pcm.size());
    reader.load(out.data(), 0, 3000);
    // Exact equality is possible because 22050 Hz is below the cap and nothing is resampled.
    EXPECT_EQ(out, pcm);
}

TEST(CorvoCrvoAudioReader, RefusesHeadersItCannotTrust) {
    TempDir folder;
    const std::vector<int16_t> pcm(200, 1000);
    // Each row departs from an acceptable file in one respect: version, bits, channels, rate, a
    // length far beyond the 200 samples written, or the upper-case extension.
    struct Bad {
        const char* name;
        uint32_t version, bits, channels, rate, length;
    } bad[] = {
        {"v2.crvo", 2, 16, 1, 44100, 0},   {"b8.crvo", 1, 8, 1, 44100, 0},
        {"c3.crvo", 1, 16, 3, 44100, 0},   {"c0.crvo", 1, 16, 0, 44100, 0},
        {"r0.crvo", 1, 16, 1, 0, 0},       {"long.crvo", 1, 16, 1, 44100, 1000000},
        {"Kick.CRVO", 1, 16, 1, 44100, 0},
    };
    for (const Bad& b : bad) {
        writeCrvo(folder / b.name, pcm, b.rate, b.channels, b.version, b.bits, b.length);
        CorvoCrvoAudioReader reader(folder / b.name);
        reader.setup();
        EXPECT_EQ(reader.rate(), 0u) << b.name;
        EXPECT_EQ(reader.length(), 0u) << b.name;
        // The null destination makes any write fault at once, although 100 frames are asked for.
        reader.load(nullptr, 0, 100); // writes nothing
    }
    std::ofstream(folder / "short.crvo", std::ios::binary) << "\x01\0\0\0";
    // A file that ends inside its header must report no channels.
    CorvoCrvoAudioReader shortHeader(folder / "short.crvo");
    shortHeader.setup();
    EXPECT_EQ(shortHeader.channel(), 0u);
}

TEST(CorvoPCMSample, LoadsWithinItsSecondsAndChoosesTheReaderByExtension) {
    TempDir folder;
    writeAudio(folder / "long.wav", 44100, 2, 44100 * 12);
    // Passing false loads within the constructor, so the getters can be read straight away. Ten of
    // the twelve seconds are kept: 441000 frames, and twice as many values for two interleaved
    // channels.
    CorvoPCMSample tenSeconds(folder / "long.wav", 10.0f, false);
    EXPECT_TRUE(tenSeconds.loaded());
    EXPECT_EQ(tenSeconds.length(), 441000u);
    EXPECT_EQ(tenSeconds.channels(), 2u);
    EXPECT_EQ(tenSeconds.data().size(), 882000u);

    writeAudio(folder / "mono.wav", 22050, 1, 22050 * 6);
    CorvoPCMSample mono(folder / "mono.wav", 5.0f, false);
    EXPECT_EQ(mono.rate(), 22050.0f);
    // The limit counts frames at the file's own rate: 5 * 22050 = 110250.
    EXPECT_EQ(mono.length(), 110250u);

    writeAudio(folder / "w48.wav", 48000, 2, 4800);
    CorvoPCMSample resampled(folder / "w48.wav", 10.0f, true);
    // Read only once loaded: the loader thread writes what the getters return.
    resampled.waitUntilLoaded();
    // The reference count is checked below, so the background load must also have let go of its
    // own reference.
    CorvoPCMSample::waitForPendingLoads();
    EXPECT_EQ(resampled.rate(), 44100.0f);
    EXPECT_EQ(resampled.length(), 4410u);
    EXPECT_EQ(resampled.retainCount(), 0u);

    // A limit of zero seconds leaves the sample empty even though the file is readable.
    CorvoPCMSample none(folder / "w48.wav", 0.0f, false);
    EXPECT_EQ(none.length(), 0u);

    // The ".crvo" test is case-sensitive: this one goes to the decoder and fails.
    writeCrvo(folder / "KICK.CRVO", std::vector<int16_t>(100, 5), 44100, 1);
    CorvoPCMSample upper(folder / "KICK.CRVO", 10.0f, false);
    EXPECT_TRUE(upper.loaded());
    EXPECT_EQ(upper.length(), 0u);
    writeCrvo(folder / "kick.crvo", std::vector<int16_t>(100, 5), 44100, 1);
    CorvoPCMSample lower(folder / "kick.crvo", 10.0f, false);
    EXPECT_EQ(lower.length(), 100u);
    EXPECT_EQ(lower.data()[99], 5);

    // Nothing here retained this sample, so the extra release must leave the unsigned count at
    // zero and not wrap it round.
    lower.release();
    EXPECT_EQ(lower.retainCount(), 0u);
}

} // namespace
