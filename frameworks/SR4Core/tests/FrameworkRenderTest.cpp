// Runs `sorvik-host render-framework SR4Core` on a MIDI file and checks the pitch and
// timing of what it writes at 44.1, 48 and 96 kHz, the factory programs it selects, the
// velocity it passes on and the global settings a bank carries.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>

#include "TempDir.h"
#include "engine/SR4Vst.h"

extern "C" AEffect* VSTPluginMain(audioMasterCallback audioMaster);

namespace {

// One-second notes one after the other: (note, velocity).
void writeMidi(const std::string& path,
               const std::vector<std::pair<int, int>>& notes = {{69, 100}, {74, 100}}) {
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
    for (const auto& [note, velocity] : notes) {
        delta(0);
        track.insert(track.end(), {0x90, uint8_t(note), uint8_t(velocity)});
        delta(960);
        track.insert(track.end(), {0x80, uint8_t(note), 0});
    }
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

double rms(const std::vector<float>& x, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to && i < x.size(); ++i)
        sum += double(x[i]) * x[i];
    return std::sqrt(sum / double(to - from));
}

// Renders with sorvik-host at 48 kHz and a tail of two seconds after the events, which end
// one frame after the last note-off; the left channel, empty when the command failed.
std::vector<float> renderFramework(const std::string& midi, const std::string& out,
                                   const std::string& extra) {
    const std::string command = std::string(SORVIK_HOST_PROGRAM) + " render-framework SR4Core --midi " +
                                midi + " --out " + out + " --rate 48000 --tail 2 " + extra;
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    int rate = 0;
    return readLeft(out, rate);
}

long long bankHost(AEffect*, int opcode, int, long long, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

} // namespace

TEST(SR4FrameworkRender, ProgramsPlayTheirFactorySoundsAndVelocitySetsTheLevel) {
    TempDir folder;
    const std::string midi = folder.file("c4.mid");
    writeMidi(midi, {{60, 100}});
    // Factory programs 0, 1, 4 and 8, and program 100, which the factory leaves at "Init Program".
    std::vector<std::vector<float>> sounds;
    for (int program : {0, 1, 4, 8, 100}) {
        sounds.push_back(renderFramework(midi, folder.file("p" + std::to_string(program) + ".wav"),
                                         "--program " + std::to_string(program)));
        ASSERT_EQ(sounds.back().size(), size_t(3 * 48000 + 1)) << program;
        EXPECT_GT(rms(sounds.back(), 4800, 48000), 1e-3) << program;
    }
    for (size_t a = 0; a < sounds.size(); ++a)
        for (size_t b = a + 1; b < sounds.size(); ++b) {
            std::vector<float> difference(sounds[a].size());
            for (size_t i = 0; i < difference.size(); ++i)
                difference[i] = sounds[a][i] - sounds[b][i];
            EXPECT_GT(rms(difference, 4800, 48000), 0.25 * rms(sounds[a], 4800, 48000)) << a << " " << b;
        }

    const std::string velocities = folder.file("velocities.mid");
    writeMidi(velocities, {{60, 30}, {60, 127}});
    for (int program : {0, 4}) {
        const auto left =
            renderFramework(velocities, folder.file("v.wav"), "--program " + std::to_string(program));
        ASSERT_EQ(left.size(), size_t(4 * 48000 + 1)) << program;
        const double soft = rms(left, 9600, 43200), hard = rms(left, 57600, 91200);
        EXPECT_GT(hard, 2.0 * soft) << program; // more than 6 dB
    }
}

TEST(SR4FrameworkRender, BankCarriesItsMasterTune) {
    TempDir folder;
    // A frameworks folder of our own: the built library and a bank saved at 444 Hz.
    const std::filesystem::path frameworks = folder.file("frameworks");
    std::filesystem::create_directories(frameworks / "SR4Core/Resources");
    std::filesystem::create_symlink(SR4CORE_LIBRARY, frameworks / "SR4Core/libSR4Core.so");
    AEffect* effect = VSTPluginMain(&bankHost);
    ASSERT_NE(effect, nullptr);
    auto* instrument = static_cast<SR4::CSR4Vst*>(static_cast<AudioEffect*>(effect->object));
    instrument->SetGlobalParameter(SR4::kKindGlobal, 0, 44400);
    const std::string bank = (frameworks / "SR4Core/Resources/Brasko.fxb").string();
    ASSERT_TRUE(instrument->SaveChunkToFile(bank.c_str(), false, false));
    delete instrument;

    const std::string midi = folder.file("a4.mid");
    writeMidi(midi, {{69, 100}});
    const auto left = renderFramework(midi, folder.file("a4.wav"), "--frameworks " + frameworks.string());
    ASSERT_EQ(left.size(), size_t(3 * 48000 + 1));
    EXPECT_NEAR(pitchOf(left, 14400, 43200, 48000.0, 400.0, 480.0), 444.0, 0.5);

    // A file that is no bank of this framework is refused with one line.
    std::ofstream(bank, std::ios::binary | std::ios::trunc) << std::string(400, 'x');
    EXPECT_TRUE(
        renderFramework(midi, folder.file("bad.wav"), "--frameworks " + frameworks.string() + " 2>/dev/null")
            .empty());
}

TEST(SR4FrameworkRender, HostRendersSaltrimInTuneAtEveryRateAndEndsItsTailInSilence) {
    TempDir folder;
    const std::string midi = folder.file("in.mid");
    writeMidi(midi);
    // Program 127 is "Init Program" (the factory fills the first programs), whose detuned VCOs
    // centre on the note.
    for (int rate : {44100, 48000, 96000}) {
        const std::string out = folder.file("out" + std::to_string(rate) + ".wav");
        const std::string command = std::string(SORVIK_HOST_PROGRAM) + " render-framework SR4Core --midi " +
                                    midi + " --out " + out + " --rate " + std::to_string(rate) +
                                    " --block 300 --program 127";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        int fileRate = 0;
        const auto left = readLeft(out, fileRate);
        ASSERT_EQ(fileRate, rate);
        // Two seconds of notes, then the tail until it has stayed silent for half a second.
        EXPECT_GT(left.size(), size_t(2.5 * rate));
        EXPECT_LT(left.size(), size_t(4 * rate));
        const double a4 = pitchOf(left, size_t(0.3 * rate), size_t(0.9 * rate), rate, 400.0, 480.0);
        const double d5 = pitchOf(left, size_t(1.3 * rate), size_t(1.9 * rate), rate, 550.0, 620.0);
        EXPECT_NEAR(a4, 440.0, 0.5) << rate;
        EXPECT_NEAR(d5, 440.0 * std::pow(2.0, 5.0 / 12.0), 0.6) << rate;
        float tail = 0.0f;
        for (size_t i = left.size() - size_t(0.5 * rate); i < left.size(); ++i)
            tail = std::max(tail, std::fabs(left[i]));
        EXPECT_LT(tail, 1e-5f) << rate;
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
