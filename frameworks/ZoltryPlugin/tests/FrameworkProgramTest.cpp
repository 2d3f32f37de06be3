// The factory programs through the stand-in host's framework render path: the pitch of
// the single-oscillator sine at the host rates, and host calls of one to three frames
// that lose no note.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "ZoltryHostRun.h"

namespace {

namespace fs = std::filesystem;
using zoltry_test::HomeWithFactoryData;

// Notes of one track at 120 bpm, 96 ticks a beat: (note, on tick, length in ticks).
void WriteMidi(const fs::path& path, const std::vector<std::array<int, 3>>& notes) {
    struct Event {
        int tick;
        unsigned char status, note, velocity;
    };
    std::vector<Event> events;
    for (const auto& [note, on, length] : notes) {
        events.push_back({on, 0x90, uint8_t(note), 100});
        events.push_back({on + length, 0x80, uint8_t(note), 0});
    }
    // A stable sort keeps events of equal tick in the order they were pushed, so a zero-length
    // note still gets its on before its off. When a repeated note starts on the tick where the one
    // listed before it ends, the earlier off comes first and can't cut the new note.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick < b.tick; });
    std::vector<unsigned char> track;
    int at = 0;
    for (const Event& e : events) {
        int delta = e.tick - at;
        at = e.tick;
        unsigned char bytes[4];
        int n = 0;
        // The delta becomes a MIDI variable-length quantity: seven bits a byte, collected lowest
        // group first and then written in reverse, with the top bit set on all but the final byte.
        // A delta of 192 is collected as 0x40, 0x81 and written as 0x81 0x40. Four bytes hold 28
        // bits, so a gap must stay below 2^28 ticks.
        bytes[n++] = uint8_t(delta & 0x7F);
        while (delta >>= 7)
            bytes[n++] = uint8_t(0x80 | (delta & 0x7F));
        while (n > 0)
            track.push_back(bytes[--n]);
        track.insert(track.end(), {e.status, e.note, e.velocity});
    }
    // Delta 0 and the end-of-track meta event, appended before the track's size is taken because
    // the chunk length counts it.
    track.insert(track.end(), {0, 0xFF, 0x2F, 0});
    // Format 0, one track, 96 ticks a beat. No tempo event is written, so the MIDI default of 120
    // bpm holds and 192 ticks last one second.
    std::vector<unsigned char> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
    const uint32_t size = uint32_t(track.size());
    file.insert(file.end(), {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)});
    file.insert(file.end(), track.begin(), track.end());
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // host process opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

struct Render {
    int status = -1;
    std::string log;
    std::vector<float> left;
    int rate = 0;
};

// The left channel of a float WAV file as the host writes it.
std::vector<float> ReadLeft(const fs::path& path, int& rate) {
    // A file that can't be opened gives no bytes: the chunk loop never runs, the result is empty
    // and rate keeps the caller's value.
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(in)), {});
    auto u32 = [&](size_t i) {
        return uint32_t(uint8_t(b[i])) | uint32_t(uint8_t(b[i + 1])) << 8 |
               uint32_t(uint8_t(b[i + 2])) << 16 | uint32_t(uint8_t(b[i + 3])) << 24;
    };
    std::vector<float> left;
    int channels = 0;
    // Chunks start after the 12-byte RIFF header, each with a 4-byte id and a 4-byte size ahead of
    // its body.
    for (size_t i = 12; i + 8 <= b.size();) {
        const uint32_t size = u32(i + 4);
        if (std::memcmp(&b[i], "fmt ", 4) == 0) {
            channels = uint8_t(b[i + 10]) | uint8_t(b[i + 11]) << 8;
            rate = int(u32(i + 12));
        } else if (std::memcmp(&b[i], "data", 4) == 0 && channels > 0) {
            // Steps one interleaved frame at a time and takes its first sample. The second bound
            // stops at the end of the file when the header promises more data than there is.
            for (size_t k = i + 8; k + 4 * size_t(channels) <= i + 8 + size && k + 4 <= b.size();
                 k += 4 * size_t(channels)) {
                float v;
                std::memcpy(&v, &b[k], 4);
                left.push_back(v);
            }
        }
        // RIFF pads a chunk of odd size with one byte that its size doesn't count.
        i += 8 + size + (size & 1);
    }
    return left;
}

Render RenderProgram(const fs::path& home, const fs::path& midi, const std::string& program, int rate,
                     int block) {
    Render r;
    // The name holds only rate and block, so another program at the same pair overwrites the file;
    // the samples are already in the returned Render by then.
    const fs::path out = home / ("out-" + std::to_string(rate) + "-" + std::to_string(block) + ".wav");
    const fs::path log = home / "log.txt";
    const std::string command = "HOME='" + home.string() + "' '" + std::string(SORVIK_HOST_PROGRAM) +
                                "' render-framework ZoltryPlugin --midi '" + midi.string() + "' --out '" +
                                out.string() + "' --program " + program + " --rate " + std::to_string(rate) +
                                " --block " + std::to_string(block) + " > '" + log.string() + "' 2>&1";
    // The call blocks until the host exits, so the log and the WAV are finished when they are read
    // below.
    r.status = WEXITSTATUS(std::system(command.c_str()));
    std::ifstream in(log);
    r.log.assign(std::istreambuf_iterator<char>(in), {});
    r.left = ReadLeft(out, r.rate);
    return r;
}

// Averages over whole periods between the first and last rising zero crossing in the window; fewer
// than two crossings give 0.
double ZeroCrossingFrequency(const std::vector<float>& x, double from, double to, int rate) {
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = std::max<size_t>(1, size_t(from * rate)); i < size_t(to * rate) && i < x.size(); ++i) {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
            // Linear interpolation places the crossing between samples: from -0.25 to 0.75 it lies
            // 0.25 of a sample after i - 1.
            const double at = double(i - 1) + double(x[i - 1]) / double(x[i - 1] - x[i]);
            first = first < 0.0 ? at : first;
            last = at;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

// Samples beyond the end count as silence, so an empty render gives 0.
float Peak(const std::vector<float>& x, double from, double to, int rate) {
    float peak = 0.0f;
    for (size_t i = size_t(from * rate); i < size_t(to * rate) && i < x.size(); ++i)
        peak = std::max(peak, std::fabs(x[i]));
    return peak;
}

constexpr const char* kSine = "0:11";

} // namespace

TEST(ZoltryFrameworkPrograms, Note69OfTheSinePlays440HzAtEveryHostRate) {
    const fs::path home = HomeWithFactoryData();
    WriteMidi(home / "a.mid", {{69, 0, 192}});
    for (const int rate : {44100, 48000, 96000}) {
        const Render r = RenderProgram(home, home / "a.mid", kSine, rate, 512);
        ASSERT_EQ(r.status, 0) << r.log;
        EXPECT_EQ(r.log.find("no factory data"), std::string::npos) << r.log;
        // The rate comes from the WAV header, and the frequency below is computed with it, so a
        // mismatch must stop the test first.
        ASSERT_EQ(r.rate, rate);
        // The note lasts one second; the window leaves out its attack and its end. The tolerance
        // of 4.4 Hz is 1 percent.
        const double f = ZeroCrossingFrequency(r.left, 0.1, 0.9, rate);
        EXPECT_NEAR(f, 440.0, 4.4) << rate;
        EXPECT_GT(Peak(r.left, 0.1, 0.9, rate), 0.05f) << rate;
    }
}

TEST(ZoltryFrameworkPrograms, HostCallsOfOneToThreeFramesLoseNoNote) {
    const fs::path home = HomeWithFactoryData();
    // Four short notes a fifth of a second apart, each then silent long enough to end.
    const int notes[] = {57, 64, 69, 76};
    std::vector<std::array<int, 3>> list;
    // 48 ticks put the onsets 0.25 s apart, and 12 ticks make each note 62.5 ms long.
    for (int i = 0; i < 4; ++i)
        list.push_back({notes[i], 48 * i, 12});
    WriteMidi(home / "four.mid", list);
    const int rate = 44100;
    for (const int block : {1, 2, 3, 512}) {
        const Render r = RenderProgram(home, home / "four.mid", kSine, rate, block);
        ASSERT_EQ(r.status, 0) << r.log;
        for (int i = 0; i < 4; ++i) {
            const double on = 0.25 * i;
            // Equal temperament from note 69: note 57 is twelve semitones lower, hence 220 Hz.
            const double expected = 440.0 * std::pow(2.0, (notes[i] - 69) / 12.0);
            EXPECT_GT(Peak(r.left, on + 0.01, on + 0.06, rate), 0.05f) << "block " << block << " note " << i;
            // The window closes just before the note-off at 62.5 ms. Its 40 ms hold only about
            // nine periods of the lowest note, and the tolerance is 2 percent here.
            EXPECT_NEAR(ZeroCrossingFrequency(r.left, on + 0.02, on + 0.06, rate), expected, expected * 0.02)
                << "block " << block << " note " << i;
        }
        // Every note-off arrived: the sound has ended well before the file does.
        EXPECT_LT(Peak(r.left, 1.6, 2.0, rate), 1e-3f) << "block " << block;
    }
}

TEST(ZoltryFrameworkPrograms, EverySlotKindSoundsThroughTheHost) {
    const fs::path home = HomeWithFactoryData();
    WriteMidi(home / "c.mid", {{60, 0, 96}, {36, 0, 96}, {38, 0, 96}});
    for (const char* program : {"0:0", "0:12", "5:3", "21:4", "26:0", "27:5", "39:0"}) {
        const Render r = RenderProgram(home, home / "c.mid", program, 48000, 256);
        ASSERT_EQ(r.status, 0) << r.log;
        // Only the level is checked, over the half second in which the three notes are held
        // together.
        EXPECT_GT(Peak(r.left, 0.0, 0.5, 48000), 0.02f) << program;
    }
}
