/*
 * Builds the on-disk world the sample tests run in. root() makes one temporary folder per process
 * and installs it as the container root; both folder getters go through it, so no path is resolved
 * before the sandbox is in place. Writers create parent folders first, so tests can name nested
 * paths directly. writeCrvo applies the reader's tables backwards, so the reader gets the given
 * samples back.
 */
#include "SampleFixtures.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "audiofile/AudioFileEncoder.h"
#include "foundation/Containers.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"
#include "samples/CrvoScrambler.h"

namespace sample_fixtures {

namespace fs = std::filesystem;

namespace {

TempDir& root() {
    static TempDir* folder = [] {
        // Kept for the process (the shared code holds the root), removed when it ends.
        auto* made = new TempDir();
        fnd::Containers::setRoot(made->path());
        removeAtExit(made->path());
        return made;
    }();
    return *folder;
}

// The error code makes a missing folder an empty range instead of an exception.
void clearFolder(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        fs::remove_all(entry.path(), ec);
}

} // namespace

void resetContainers() {
    root();
    fs::create_directories(documentsFolder());
    fs::create_directories(factoryFolder());
    clearFolder(documentsFolder());
    clearFolder(factoryFolder());
}

std::string documentsFolder() {
    root();
    return SorvikPath::GetDirectoryForKey(nsSorvikDirectory_UserSample);
}

std::string factoryFolder() {
    root();
    return SorvikPath::GetDirectoryForKey(nsSorvikDirectory_FactorySample);
}

std::vector<float> tone(int rate, int channels, int frames, float hz) {
    // Widening before multiplying keeps a long tone's sample count from overflowing int.
    std::vector<float> out(size_t(frames) * size_t(channels));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            out[size_t(f) * size_t(channels) + size_t(c)] =
                0.5f * std::sin(6.2831853f * hz * float(f) / float(rate));
    return out;
}

void writeAudio(const std::string& path, int rate, int channels, int frames, const std::string& codec) {
    fs::create_directories(fs::path(path).parent_path());
    af::encodeAudioFile(path, codec, rate, channels, tone(rate, channels, frames));
}

void touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << "x";
}

void writeCrvo(const std::string& path, const std::vector<int16_t>& interleaved, uint32_t rate,
               uint32_t channels, uint32_t version, uint32_t bits, uint32_t headerLength) {
    using velmar::sorvik::plugin::corvo::CrvoScrambler;
    // The inverse of the reader's substitution.
    uint8_t inverse[256];
    // Works because the substitution is a permutation: each byte value needs exactly one source
    // index.
    for (unsigned i = 0; i < 256; ++i)
        inverse[CrvoScrambler::substitution()[i]] = uint8_t(i);
    // Zero channels must not divide; six values in two channels give 3 frames.
    const uint32_t frames = channels ? uint32_t(interleaved.size() / channels) : 0;
    std::vector<uint8_t> bytes;
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    };
    word(version);
    word(rate);
    word(bits);
    word(channels);
    // A non-zero headerLength is written as given, so a test can make the header disagree with the
    // data; 0 stands for the real frame count.
    word(headerLength ? headerLength : frames);
    word(0);
    word(0);
    word(0);
    for (size_t i = 0; i < interleaved.size(); ++i) {
        const auto sample = uint16_t(interleaved[i]);
        for (int b = 0; b < 2; ++b) {
            // The key position is the byte's offset in the sample data, wrapping at 256: sample
            // 128's low byte uses entry 0 again.
            const auto k = uint32_t((i * 2 + size_t(b)) & 255u);
            bytes.push_back(inverse[uint8_t(sample >> (8 * b)) ^ CrvoScrambler::positionKey()[k]]);
        }
    }
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace sample_fixtures
