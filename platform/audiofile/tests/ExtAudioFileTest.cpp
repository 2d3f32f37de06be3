// Every supported format, written by the libraries' own encoders, decodes back to the
// signal it holds; damaged files are refused without a crash.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "audiofile/AudioFileEncoder.h"
#include "audiofile/ExtAudioFile.h"

namespace {

// Interleaved samples at half of full scale. Each channel is shifted by one radian from the one
// before it, so swapped or duplicated channels do not match the signal.
std::vector<float> sine(int rate, int channels, int frames, float hz) {
    std::vector<float> out(size_t(frames) * size_t(channels));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            out[size_t(f * channels + c)] =
                0.5f * std::sin(6.2831853f * hz * float(f) / float(rate) + float(c));
    return out;
}

// Needs setClientFormat() to have been called with the same channel count, which sizes the buffer.
// The end of the file and a decoding error both end the loop, so callers judge the outcome by how
// much came back.
std::vector<int16_t> readAll(af::ExtAudioFile& file, uint32_t channels) {
    std::vector<int16_t> out;
    std::vector<int16_t> chunk(4096 * channels);
    for (;;) {
        const int64_t n = file.read(chunk.data(), 4096);
        if (n <= 0)
            break;
        // read() counts frames, while the vectors count samples, hence the multiplication.
        out.insert(out.end(), chunk.begin(), chunk.begin() + n * channels);
    }
    return out;
}

// One row of the format table; name serves both as the file name and, with its dots replaced, as
// the name of the test.
struct FormatCase {
    const char* name;
    const char* codec;
    bool exact; // lossless: same frame count and samples within one step
};

class EncodedFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(EncodedFormat, DecodesToTheSignalItHolds) {
    const FormatCase& format = GetParam();
    // An encoder may be absent from the installed libraries; the macro returns from the test,
    // which is then reported as skipped and not failed.
    if (!af::hasEncoder(format.codec))
        GTEST_SKIP() << format.codec << " is not in this build of the libraries";
    TempDir folder;
    const std::string path = folder / format.name;
    const int frames = 22050;
    // 441 Hz at 44100 Hz gives exactly 100 frames a cycle, and the file lasts half a second.
    const std::vector<float> signal = sine(44100, 2, frames, 441.0f);
    ASSERT_TRUE(af::encodeAudioFile(path, format.codec, 44100, 2, signal));

    auto file = af::ExtAudioFile::open(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->fileDataFormat().sampleRate, 44100.0);
    EXPECT_EQ(file->fileDataFormat().channels, 2u);
    // The client format equals the file's own, so the comparison below is not blurred by a rate
    // conversion or channel mixing.
    ASSERT_TRUE(file->setClientFormat(44100, 2));
    const std::vector<int16_t> pcm = readAll(*file, 2);
    if (format.exact) {
        EXPECT_EQ(file->fileLengthFrames(), frames);
        ASSERT_EQ(pcm.size(), signal.size());
        // The odd step lands on left and right samples in turn. The tolerance covers rounding and
        // a full scale of 32768 instead of 32767, which at this amplitude differ by half a step.
        for (size_t i = 0; i < pcm.size(); i += 97)
            EXPECT_NEAR(pcm[i], signal[i] * 32767.0f, 1.5) << i;
    } else {
        // Lossy codecs add priming and padding; the middle of the tone must be there.
        EXPECT_NEAR(double(file->fileLengthFrames()), frames, 3000.0);
        ASSERT_GT(pcm.size(), size_t(frames));
        double energy = 0;
        // Samples 8000 to 29999 are frames 4000 to 14999 of both channels, or 110 whole cycles,
        // away from the padding at either end. Whole cycles make the RMS independent of the
        // codec's delay.
        for (size_t i = 8000; i < 30000; ++i)
            energy += double(pcm[i]) * pcm[i];
        const double rms = std::sqrt(energy / 22000.0) / 32767.0;
        // A sine of amplitude 0.5 has an RMS of about 0.354. Comparing energy instead of samples
        // tolerates the shift and the small errors of a lossy codec.
        EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.05);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, EncodedFormat,
    testing::Values(FormatCase{"s16.wav", "pcm_s16le", true}, FormatCase{"s24.wav", "pcm_s24le", true},
                    FormatCase{"s32.wav", "pcm_s32le", true}, FormatCase{"float.wav", "pcm_f32le", true},
                    FormatCase{"tone.aiff", "pcm_s16be", true}, FormatCase{"tone.flac", "flac", true},
                    FormatCase{"tone.m4a", "aac", false}, FormatCase{"tone.mp3", "libmp3lame", false}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so s16.wav becomes s16_wav.
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '.')
                c = '_';
        return name;
    });

TEST(ExtAudioFile, ConvertsRateAndFoldsChannels) {
    TempDir folder;
    const std::string path = folder / "quad.wav";
    ASSERT_TRUE(af::encodeAudioFile(path, "pcm_s16le", 96000, 4, sine(96000, 4, 9600, 1000.0f)));
    auto file = af::ExtAudioFile::open(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->fileDataFormat().channels, 4u);
    ASSERT_TRUE(file->setClientFormat(44100, 2));
    const std::vector<int16_t> pcm = readAll(*file, 2);
    // 9600 frames at 96000 Hz last 0.1 s, which is 4410 frames at 44100 Hz. A converter that kept
    // back more than a couple of frames at the end would fall short here.
    EXPECT_NEAR(double(pcm.size() / 2), 4410.0, 2.0);
}

TEST(ExtAudioFile, RefusesFilesThatAreNotAudio) {
    TempDir folder;
    const std::string garbage = folder / "garbage.wav";
    std::ofstream(garbage, std::ios::binary) << "RIFF\x10\0\0\0WAVEjunkjunkjunkjunk";
    EXPECT_FALSE(af::ExtAudioFile::open(garbage));
    EXPECT_FALSE(af::ExtAudioFile::open(folder / "missing.wav"));
    const std::string empty = folder / "empty.mp3";
    // Opening the stream for output is enough to create the file, which stays at zero bytes.
    std::ofstream(empty, std::ios::binary).flush();
    EXPECT_FALSE(af::ExtAudioFile::open(empty));
}

// A WAVE file of stereo frames with the sample size, frame size and format tag given, and
// 0.1 s of a loud sine in 16-bit samples, whatever the header says.
std::string waveDeclaring(uint16_t tag, uint16_t bits, uint16_t blockAlign) {
    // The data stays 17640 bytes in every case, a multiple of each frame size used below, so the
    // cases differ only in their header.
    const uint32_t frames = 4410, dataBytes = frames * 4;
    std::string out = "RIFF";
    // Appends the low bytes of value, least significant first, as WAVE fields are stored.
    auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xFF);
    };
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data chunk's head make 36.
    put(36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(tag, 2);
    put(2, 2);
    put(44100, 4);
    put(44100u * blockAlign, 4);
    put(blockAlign, 2);
    put(bits, 2);
    out += "data";
    put(dataBytes, 4);
    for (uint32_t i = 0; i < frames * 2; ++i)
        put(uint16_t(int16_t(30000.0 * std::sin(double(i / 2) * 0.06))), 2);
    return out;
}

// A header whose sample size the libraries would round to another one (7 bits of a 16-bit
// file read as 8-bit samples: full-scale noise) is refused with a line naming the file;
// sizes that fill their bytes, and 12 bits in two, are read.
TEST(ExtAudioFile, RefusesSampleSizesItCannotReadAsDeclared) {
    TempDir folder;
    struct Case {
        uint16_t tag, bits, blockAlign;
        // In the refused rows, 40 bits agree with their 10-byte frames but need more than 4 bytes
        // a sample, 16 bits in 6-byte stereo frames disagree, and tag 3 is floating point, which
        // has no 16-bit size here.
        bool opens;
    } cases[] = {{1, 7, 4, false}, {1, 0, 4, false}, {1, 40, 10, false}, {1, 16, 6, false}, {3, 16, 4, false},
                 {1, 16, 4, true}, {1, 12, 4, true}, {1, 8, 2, true},    {1, 24, 6, true},  {3, 32, 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + "/" + std::to_string(c.bits) + "/" +
                     std::to_string(c.blockAlign));
        const std::string path = folder / "declared.wav";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << waveDeclaring(c.tag, c.bits, c.blockAlign);
        // Capturing starts just before open() and ends right after it, so the text holds only what
        // opening this file printed.
        testing::internal::CaptureStderr();
        const auto file = af::ExtAudioFile::open(path);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(bool(file), c.opens) << said;
        if (!c.opens) {
            EXPECT_NE(said.find(path), std::string::npos) << said;
        }
    }
}

// The header of the cut WAVE file still declares the full data size, so PcmWaveHeader::read()
// turns it down and the libraries have to cope with it.
TEST(ExtAudioFile, TruncatedFilesDeliverWhatTheyHoldAndNoMore) {
    TempDir folder;
    for (const char* name : {"cut.wav", "cut.flac", "cut.m4a"}) {
        const std::string codec =
            std::string(name) == "cut.wav" ? "pcm_s16le" : (std::string(name) == "cut.flac" ? "flac" : "aac");
        const std::string path = folder / name;
        ASSERT_TRUE(af::encodeAudioFile(path, codec, 44100, 1, sine(44100, 1, 44100, 200.0f)));
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes.resize(bytes.size() / 3);
        // The temporary stream is destroyed at the end of the statement, which flushes the
        // shortened file before it is opened again.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), std::streamsize(bytes.size()));
        auto file = af::ExtAudioFile::open(path);
        // Refusal is a valid outcome too, for instance when the cut took away the index an M4A
        // file needs.
        if (!file)
            continue; // refused with a message
        ASSERT_TRUE(file->setClientFormat(44100, 1));
        const std::vector<int16_t> pcm = readAll(*file, 1);
        // Only an upper bound is checked, since how much survives depends on the format: the
        // original second of mono sound, plus 2048 frames for a codec's padding.
        EXPECT_LE(pcm.size(), 44100u + 2048u) << name;
    }
}

} // namespace
