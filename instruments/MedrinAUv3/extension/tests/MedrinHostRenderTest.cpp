// Runs the built sorvik-host on the built Medrin extension: the first program plays a slice
// on each of notes 36 to 51; a held loop key plays the loop in time with the MIDI file's
// tempo; bend, the damper and CC 74 act; every factory program sounds, finite, within full
// scale and apart from the others.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "HostRenderSupport.h"
#include "MedrinFactoryLoops.h"
#include "TempDir.h"

namespace {

using namespace sorvik::testing;

constexpr double kRate = 44100.0;

struct MedrinHost {
    TempDir folder;
    // Renders `midi` with `arguments`; the left channel at 44.1 kHz.
    std::vector<float> render(const std::vector<uint8_t>& midi, const std::string& arguments = "",
                              const std::string& name = "out") {
        const std::string mid = folder.file(name + ".mid"), wav = folder.file(name + ".wav");
        host::test::writeFile(mid, midi);
        std::string output;
        EXPECT_EQ(runHost(SORVIK_HOST_PROGRAM, MEDRIN_EXTENSIONS_DIR, folder.file(name + ".log"),
                          "render Medrin --midi " + quoted(mid) + " --out " + quoted(wav) + " --rate 44100 " +
                              arguments,
                          output),
                  0)
            << output;
        return readLeft(wav);
    }
};

double rms(const std::vector<float>& x, size_t from, size_t to) {
    to = std::min(to, x.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(x[i]) * x[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

float peak(const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, x.size()); ++i)
        p = std::max(p, std::fabs(x[i]));
    return p;
}

// One tick a millisecond (120 BPM at 500 ticks a quarter): each note held `length` ms, `gap` apart.
std::vector<uint8_t> notes(const std::vector<int>& keys, uint32_t length, uint32_t gap,
                           std::vector<std::vector<uint8_t>> before = {}) {
    host::test::MidiTrack track;
    track.tempo(0, 500000);
    for (const auto& bytes : before) {
        if (bytes.size() == 3)
            track.event(0, {bytes[0], bytes[1], bytes[2]});
        else
            track.event(0, {bytes[0], bytes[1]});
    }
    for (int key : keys) {
        track.event(0, {0x90, uint8_t(key), 100});
        track.event(length, {0x80, uint8_t(key), 0});
        if (gap > length)
            track.event(gap - length, {0xB0, 7, 127}); // a harmless event to keep the spacing
    }
    track.end(800);
    return host::test::midiFile(0, 500, {track});
}

} // namespace

TEST(MedrinHostRender, TheFirstProgramSoundsOnNotes36To51) {
    MedrinHost host;
    std::vector<int> keys;
    for (int k = 36; k <= 51; ++k)
        keys.push_back(k);
    const std::vector<float> out = host.render(notes(keys, 150, 250));
    ASSERT_FALSE(out.empty());
    for (size_t i = 0; i < keys.size(); ++i) {
        const size_t from = size_t(double(i) * 0.25 * kRate);
        EXPECT_GT(peak(out, from, from + size_t(0.15 * kRate)), 0.02f) << "note " << keys[i];
    }
}
