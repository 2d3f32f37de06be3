// Plain 16-bit PCM WAVE files read at their own rate and channel count are copied from the
// file without loading the media libraries; every other layout, and any conversion, goes
// through the libraries, loaded at that moment.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "audiofile/AudioFileEncoder.h"
#include "audiofile/ExtAudioFile.h"
#include "audiofile/MediaLibraries.h"
#include "audiofile/PcmWaveHeader.h"
#include "foundation/RegularFile.h"

namespace {

// Keeps the low 16 bits and writes the low byte first, the byte order of WAVE files: 0x1234
// becomes 34 12.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

void tag(std::vector<uint8_t>& out, const char* fourcc) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(fourcc[i]));
}

// The defaults describe the plain stereo file that is read directly. A test overrides just the
// fields it is about.
struct Layout {
    const char* riff = "RIFF";
    uint16_t format = 1;
    uint16_t channels = 2;
    uint16_t bits = 16;
    uint32_t rate = 44100;
    bool dataFirst = false;
    // Signed, so the chunk can also claim fewer bytes than it holds.
    int64_t declaredExtra = 0; // bytes the data chunk claims beyond what it holds
};

// A WAVE file of `layout` holding `samples`, with an odd-sized LIST chunk before the data.
std::vector<uint8_t> wave(const Layout& layout, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> fmt, list, data, out;
    tag(fmt, "fmt ");
    // The body that follows is 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
    put32(fmt, 16);
    put16(fmt, layout.format);
    put16(fmt, layout.channels);
    put32(fmt, layout.rate);
    // Bytes per frame over all channels: 2 channels of 16 bits give 4, and at 44100 Hz a byte rate
    // of 176400.
    const uint32_t blockAlign = layout.channels * layout.bits / 8u;
    put32(fmt, layout.rate * blockAlign);
    put16(fmt, blockAlign);
    put16(fmt, layout.bits);
    tag(list, "LIST");
    // Counts INFO and the x but not the padding byte. A reader that skips exactly 5 bytes lands on
    // the padding and misses the data chunk.
    put32(list, 5);
    tag(list, "INFO");
    list.push_back('x');
    list.push_back(0); // padding to an even length
    tag(data, "data");
    // Added in 64 bits so that a negative extra works: 600 samples are 1200 bytes, and an extra of
    // -2 declares 1198, which is no multiple of the 4-byte frame.
    put32(data, uint32_t(int64_t(samples.size() * 2) + layout.declaredExtra));
    for (int16_t s : samples)
        put16(data, uint16_t(s));
    tag(out, layout.riff);
    put32(out, uint32_t(4 + fmt.size() + list.size() + data.size()));
    tag(out, "WAVE");
    for (const auto* chunk : layout.dataFirst ? std::vector{&data, &fmt} : std::vector{&fmt, &list, &data})
        out.insert(out.end(), chunk->begin(), chunk->end());
    return out;
}

std::string write(const TempDir& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = folder / name;
    // The temporary stream is destroyed at the end of this statement, so the bytes are flushed and
    // the file closed before the caller opens the path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// Samples spread over the whole 16-bit range, starting -32768, -24849. As 7919 is odd, no value
// repeats within 65536 samples, so a lost, doubled or swapped sample shows in a comparison.
std::vector<int16_t> ramp(size_t count) {
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = int16_t(int32_t(i * 7919 % 65536) - 32768);
    return out;
}

// Reads from the current position until a call returns 0 or a negative value. A failure midway
// therefore shows up as a result that is too short. `chunk` must be above 0, or nothing is read.
std::vector<int16_t> readAll(af::ExtAudioFile& file, uint32_t channels, uint32_t chunk) {
    std::vector<int16_t> out, part(size_t(chunk) * channels);
    for (;;) {
        const int64_t n = file.read(part.data(), chunk);
        if (n <= 0)
            break;
        // The count is in frames, the vectors hold interleaved samples. Just the part filled by
        // this call is copied, since a last short read leaves older samples behind it.
        out.insert(out.end(), part.begin(), part.begin() + n * channels);
    }
    return out;
}

TEST(PcmWaveFile, ReadsSixteenBitWaveExactlyWithoutTheMediaLibraries) {
    const bool loadedBefore = af::MediaLibraries::loaded(); // by another case of this process
    TempDir folder;
    for (uint16_t channels : {1, 2}) {
        Layout layout;
        layout.channels = channels;
        layout.rate = 22050;
        // 1001 frames fit neither chunk size: chunks of 3 take 333 full reads and one of 2 frames,
        // while 4096 asks for more than the file holds.
        const std::vector<int16_t> samples = ramp(size_t(1001) * channels);
        const std::string path = write(folder, "plain.wav", wave(layout, samples));
        for (uint32_t chunk : {3u, 4096u}) {
            auto file = af::ExtAudioFile::open(path);
            ASSERT_TRUE(file);
            EXPECT_EQ(file->fileDataFormat().sampleRate, 22050.0);
            EXPECT_EQ(file->fileDataFormat().channels, channels);
            EXPECT_EQ(file->fileLengthFrames(), 1001);
            // The same rate and channel count as the file, so no conversion is asked for.
            ASSERT_TRUE(file->setClientFormat(22050, channels));
            EXPECT_EQ(readAll(*file, channels, chunk), samples)
                << channels << " channels, chunks of " << chunk;
            // Room for one frame of either channel count. Reading on at the end has to keep giving
            // 0, not an error.
            int16_t more[2];
            EXPECT_EQ(file->read(more, 1), 0);
        }
    }
    // The loaded state belongs to the whole process, so it tells something about this case only if
    // it was clear at the start.
    if (!loadedBefore) {
        EXPECT_FALSE(af::MediaLibraries::loaded());
    }
}

TEST(PcmWaveFile, LeavesEveryOtherLayoutToTheMediaLibraries) {
    struct Case {
        const char* name;
        Layout layout;
    };
    // The 1200 data bytes split evenly into frames of 6 bytes (24-bit, three channels), 8 (float)
    // and 4 (the rest), so a refusal comes from the named property and not from a stray partial
    // frame. Only the case with an extra of -2 breaks a frame on purpose.
    const Case cases[] = {
        {"24-bit", {.bits = 24}},
        {"float", {.format = 3, .bits = 32}},
        {"extensible", {.format = 0xfffe}},
        {"three channels", {.channels = 3}},
        {"RF64", {.riff = "RF64"}},
        {"data before its format", {.dataFirst = true}},
        {"data running past the end", {.declaredExtra = 4}},
        {"data ending inside a frame", {.declaredExtra = -2}},
        {"no sample rate", {.rate = 0}},
    };
    TempDir folder;
    for (const Case& c : cases) {
        const std::string path = write(folder, "other.wav", wave(c.layout, ramp(600)));
        const auto file = fnd::RegularFile::open(path);
        ASSERT_TRUE(file);
        EXPECT_FALSE(af::PcmWaveHeader::read(*file)) << c.name;
    }
    // The counterpart to the refusals: the same writer with an untouched layout is accepted,
    // odd-sized LIST chunk included.
    const std::string plain = write(folder, "plain.wav", wave({}, ramp(600)));
    EXPECT_TRUE(af::PcmWaveHeader::read(*fnd::RegularFile::open(plain)));
}

TEST(PcmWaveFile, ConvertingRateOrChannelsLoadsTheMediaLibraries) {
    TempDir folder;
    Layout layout;
    layout.rate = 48000;
    // 4800 stereo frames at 48000 Hz last 0.1 s, which is 4410 frames at 44100 Hz.
    const std::string path = write(folder, "stereo.wav", wave(layout, ramp(2 * 4800)));
    struct Client {
        double rate;
        uint32_t channels;
        size_t frames;
    };
    // The first client changes just the rate, the second just the channel count.
    for (const Client& client : {Client{44100, 2, 4410}, Client{48000, 1, 4800}}) {
        auto file = af::ExtAudioFile::open(path);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->setClientFormat(client.rate, client.channels));
        EXPECT_TRUE(af::MediaLibraries::loaded());
        const std::vector<int16_t> pcm = readAll(*file, client.channels, 4096);
        // Compares frames, not samples. The tolerance of 2 leaves room for rounding at the ends of
        // a rate conversion.
        EXPECT_NEAR(double(pcm.size() / client.channels), double(client.frames), 2.0);
    }
}

// The factory samples are written by the libraries' own WAVE muxer: read straight, they
// hold exactly the encoder's 16-bit samples.
TEST(PcmWaveFile, ReadsTheLibrariesOwnSixteenBitFilesAsTheyWereWritten) {
    TempDir folder;
    const std::string path = folder / "factory.wav";
    // 3000 interleaved stereo frames. The peak of 0.7 stays clear of full scale, so no sample is
    // clipped.
    std::vector<float> signal(2 * 3000);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = 0.7f * std::sin(0.01f * float(i));
    ASSERT_TRUE(af::encodeAudioFile(path, "pcm_s16le", 44100, 2, signal));
    // Without this check the comparison below could pass on samples that came through the
    // libraries instead of straight from the file.
    ASSERT_TRUE(af::PcmWaveHeader::read(*fnd::RegularFile::open(path)));
    auto file = af::ExtAudioFile::open(path);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->setClientFormat(44100, 2));
    const std::vector<int16_t> pcm = readAll(*file, 2, 4096);
    // Has to stop the test on a mismatch, because the loop below indexes both vectors with one
    // counter.
    ASSERT_EQ(pcm.size(), signal.size());
    // Expects rounding to the nearest integer: sample 2 is about 458.7 and must read 459, where
    // cutting off would give 458.
    for (size_t i = 0; i < signal.size(); ++i)
        ASSERT_EQ(pcm[i], int16_t(std::lrint(signal[i] * 32767.0f))) << i;
}

} // namespace

namespace {

// The libraries load on a sample loader's thread, which then ends; a damaged file that
// looks like a WAVE file is left to them and refused.
TEST(MediaLibrariesLoad, OnAWorkerThreadThatRefusesADamagedFile) {
    TempDir folder;
    std::vector<uint8_t> bytes = wave({}, ramp(600));
    // Starting at byte 4 keeps the RIFF tag; the WAVE tag in bytes 8 to 11 is already hit at byte
    // 10.
    for (size_t i = 4; i < bytes.size(); i += 3)
        bytes[i] ^= 0x5a; // scrambled past the first tag: neither plain nor decodable
    const std::string path = write(folder, "scrambled.wav", bytes);
    // Joined within the same statement, so the captured path outlives the thread, and the
    // libraries' use on a thread that has ended is complete when the test returns.
    std::thread([&] {
        EXPECT_NE(af::MediaLibraries::get(), nullptr);
        EXPECT_FALSE(af::ExtAudioFile::open(path));
    }).join();
}

} // namespace
