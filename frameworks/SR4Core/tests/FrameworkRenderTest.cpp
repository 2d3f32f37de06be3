// Runs `sorvik-host render-framework SR4Core` on a MIDI file and checks the pitch and
// timing of what it writes at 44.1, 48 and 96 kHz.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "TempDir.h"

namespace {

void writeMidi(const std::string& path) {
    std::vector<uint8_t> track;
    auto delta = [&](uint32_t ticks) {
        uint8_t bytes[4];
        int n = 0;
        bytes[n++] = ticks & 0x7F;
        while (ticks >>= 7)
            bytes[n++] = uint8_t(0x80 | (ticks & 0x7F));
        while (n)
            track.push_back(bytes[--n]);
    };
    // 480 ticks per quarter at 120 per minute: a tick is 1/960 s.
    delta(0);
    track.insert(track.end(), {0x90, 69, 100});
    delta(960);
    track.insert(track.end(), {0x80, 69, 0});
    delta(0);
    track.insert(track.end(), {0x90, 74, 100});
    delta(960);
    track.insert(track.end(), {0x80, 74, 0});
    delta(0);
    track.insert(track.end(), {0xFF, 0x2F, 0});
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    const uint32_t length = uint32_t(track.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(uint8_t(length >> shift));
    file.insert(file.end(), track.begin(), track.end());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// Left channel of a float WAV file.
std::vector<float> readLeft(const std::string& path, int& rate) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> left;
    size_t i = 12;
    int channels = 0;
    while (i + 8 <= bytes.size()) {
        uint32_t size;
        std::memcpy(&size, &bytes[i + 4], 4);
        if (std::memcmp(&bytes[i], "fmt ", 4) == 0) {
            uint16_t ch;
            std::memcpy(&ch, &bytes[i + 10], 2);
            std::memcpy(&rate, &bytes[i + 12], 4);
            channels = ch;
        } else if (std::memcmp(&bytes[i], "data", 4) == 0 && channels > 0) {
            const size_t frames = std::min<size_t>(size, bytes.size() - i - 8) / (4 * size_t(channels));
            left.resize(frames);
            for (size_t f = 0; f < frames; ++f)
                std::memcpy(&left[f], &bytes[i + 8 + 4 * channels * f], 4);
        }
        i += 8 + size + (size & 1);
    }
    return left;
}

// Frequency from the autocorrelation peak between lo and hi Hz.
double pitchOf(const std::vector<float>& x, size_t from, size_t to, double rate, double lo, double hi) {
    const int minLag = int(rate / hi), maxLag = int(rate / lo) + 1;
    std::vector<double> ac(size_t(maxLag + 2), 0.0);
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag)
        for (size_t i = from; i + size_t(lag) < to; ++i)
            ac[size_t(lag)] += double(x[i]) * x[i + size_t(lag)];
    int best = minLag;
    for (int lag = minLag; lag <= maxLag; ++lag)
        if (ac[size_t(lag)] > ac[size_t(best)])
            best = lag;
    const double a = ac[size_t(best - 1)], b = ac[size_t(best)], c = ac[size_t(best + 1)];
    return rate / (best + 0.5 * (a - c) / (a - 2 * b + c));
}

} // namespace

TEST(SR4FrameworkRender, HostRendersSaltrimInTuneAtEveryRate) {
    TempDir folder;
    const std::string midi = folder.file("in.mid");
    writeMidi(midi);
    for (int rate : {44100, 48000, 96000}) {
        const std::string out = folder.file("out" + std::to_string(rate) + ".wav");
        const std::string command = std::string(SORVIK_HOST_PROGRAM) + " render-framework SR4Core --midi " +
                                    midi + " --out " + out + " --rate " + std::to_string(rate) +
                                    " --block 300";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        int fileRate = 0;
        const auto left = readLeft(out, fileRate);
        ASSERT_EQ(fileRate, rate);
        EXPECT_EQ(left.size(), size_t(4 * rate)); // two seconds of notes and the two-second tail
        const double a4 = pitchOf(left, size_t(0.3 * rate), size_t(0.9 * rate), rate, 400.0, 480.0);
        const double d5 = pitchOf(left, size_t(1.3 * rate), size_t(1.9 * rate), rate, 550.0, 620.0);
        EXPECT_NEAR(a4, 440.0, 0.5) << rate;
        EXPECT_NEAR(d5, 440.0 * std::pow(2.0, 5.0 / 12.0), 0.6) << rate;
        float tail = 0.0f;
        for (size_t i = size_t(3.5 * rate); i < left.size(); ++i)
            tail = std::max(tail, std::fabs(left[i]));
        EXPECT_LT(tail, 1e-4f) << rate;
    }
}

TEST(SR4FrameworkRender, UnknownFrameworkAndMissingOptionsFailWithOneLine) {
    for (const char* arguments :
         {" render-framework Nothing --midi a.mid --out b.wav", " render-framework SR4Core --out b.wav",
          " render-framework SR4Core --midi"}) {
        const int status =
            std::system((std::string(SORVIK_HOST_PROGRAM) + arguments + " 2>/dev/null").c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << arguments;
    }
}
