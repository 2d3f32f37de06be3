// Runs the built sorvik-host on the built Medrin extension: the first program plays a slice
// on each of notes 36 to 51; a held loop key plays the loop in time with the MIDI file's
// tempo; bend, the damper and CC 74 act; velocity moves the level; every factory program
// sounds, finite, within full scale and apart from the others.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "DistinctSounds.h"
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

// One tick a millisecond (120 BPM at 500 ticks a quarter): `before` at the start, then each
// note held `length` ms, `gap` apart, with `during` sent 20 ms into each note.
std::vector<uint8_t> notes(const std::vector<int>& keys, uint32_t length, uint32_t gap,
                           std::vector<std::array<uint8_t, 3>> before = {},
                           std::vector<std::array<uint8_t, 3>> during = {}) {
    host::test::MidiTrack track;
    track.tempo(0, 500000);
    for (const auto& b : before)
        track.event(0, {b[0], b[1], b[2]});
    uint32_t now = 0, at = 0;
    for (int key : keys) {
        track.event(at - now, {0x90, uint8_t(key), 100});
        now = at;
        for (const auto& b : during) {
            track.event(20, {b[0], b[1], b[2]});
            now += 20;
        }
        track.event(at + length - now, {0x80, uint8_t(key), 0});
        now = at + length;
        at += gap;
    }
    track.end(1000);
    return host::test::midiFile(0, 500, {track});
}

// A loop key held for `seconds` at `bpm` (480 ticks a quarter).
std::vector<uint8_t> heldLoopKey(double bpm, double seconds) {
    host::test::MidiTrack track;
    track.tempo(0, uint32_t(std::lround(60e6 / bpm)));
    track.event(0, {0x90, 28, 100});
    track.event(uint32_t(seconds * bpm / 60.0 * 480.0), {0x80, 28, 0});
    track.end(480);
    return host::test::midiFile(0, 480, {track});
}

// Frames where sound starts after at least `gap` frames below a floor.
std::vector<size_t> onsets(const std::vector<float>& x, size_t gap = 64) {
    std::vector<size_t> out;
    size_t quiet = gap;
    for (size_t i = 0; i < x.size(); ++i) {
        if (std::fabs(x[i]) > 0.01f) {
            if (quiet >= gap)
                out.push_back(i);
            quiet = 0;
        } else if (std::fabs(x[i]) < 1e-4f) {
            ++quiet;
        }
    }
    return out;
}

// Mean size of the first difference against the mean size: how bright a sound is.
double brightness(const std::vector<float>& x) {
    double d = 0, m = 1e-12;
    for (size_t i = 1; i < x.size(); ++i) {
        d += std::fabs(double(x[i]) - x[i - 1]);
        m += std::fabs(double(x[i]));
    }
    return d / m;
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

TEST(MedrinHostRender, AHeldLoopKeyPlaysTheLoopInTimeWithTheFilesTempo) {
    // Init's note slot holds the long break; its slices start on sixteenths.
    const medrin_loops::FactoryLoop* loop = nullptr;
    for (const auto& l : medrin_loops::factoryLoops())
        if (l.file.rfind("brk_2", 0) == 0)
            loop = &l;
    ASSERT_TRUE(loop);
    for (double bpm : {90.0, 140.0}) {
        SCOPED_TRACE(bpm);
        MedrinHost host;
        const double loopSeconds = double(loop->cut.bars * 4) * 60.0 / bpm;
        const std::vector<float> out = host.render(heldLoopKey(bpm, loopSeconds + 0.2), "--block 512");
        const std::vector<size_t> found = onsets(out);
        ASSERT_FALSE(found.empty());
        const double framesPerPpq = 60.0 / bpm / 15360.0 * kRate;
        // Each slice of the pass starts within one engine block of its place at this tempo.
        size_t matched = 0;
        for (size_t s = 0; s < loop->cut.ppqPositions.size(); ++s) {
            const double expected = double(found[0]) + loop->cut.ppqPositions[s] * framesPerPpq;
            const auto near = std::find_if(found.begin(), found.end(), [&](size_t f) {
                return std::fabs(double(f) - expected) <= 64.0;
            });
            EXPECT_NE(near, found.end()) << "slice " << s << " expected at " << expected;
            matched += near != found.end();
        }
        EXPECT_EQ(matched, loop->cut.ppqPositions.size());
    }
}

// Hand drums and voices, whose open filter leaves velocity little to brighten, take it in
// level: note 36 at velocity 127 more than 6 dB over velocity 30.
TEST(MedrinHostRender, HandDrumsAndVoicesFollowVelocityInLevel) {
    host::test::MidiTrack track;
    track.tempo(0, 500000);
    track.event(100, {0x90, 36, 30});
    track.event(250, {0x80, 36, 0});
    track.event(1250, {0x90, 36, 127});
    track.event(250, {0x80, 36, 0});
    track.end(500);
    const std::vector<uint8_t> midi = host::test::midiFile(0, 500, {track});
    for (const char* program : {"1:12", "1:32"}) { // Conga Walk, Chant Air
        SCOPED_TRACE(program);
        MedrinHost host;
        const std::vector<float> x = host.render(midi, std::string("--program ") + program);
        const size_t window = size_t(0.3 * kRate), soft = size_t(0.1 * kRate), hard = size_t(1.6 * kRate);
        const double quiet = rms(x, soft, soft + window);
        EXPECT_GT(quiet, 1e-4);
        EXPECT_GT(rms(x, hard, hard + window), 2.0 * quiet);
    }
}

TEST(MedrinHostRender, BendDamperAndCutoffActOnTheSound) {
    MedrinHost host;
    // Pitch: the bass loop's first slice, bent up by the bend range (2 semitones).
    const std::string bass = "--program " + factoryProgram(23); // "Sub Walk"
    // The bend first, the slice 400 ms later (past the bend's glide); key 25 plays nothing.
    const std::vector<float> plain = host.render(notes({25, 36}, 300, 400), bass, "plain");
    const std::vector<float> bent = host.render(notes({25, 36}, 300, 400, {{0xE0, 0x7F, 0x7F}}), bass, "bent");
    // The loop's first note is its root, A1 (55 Hz); the bent one sits two semitones up.
    const size_t from = size_t(0.42 * kRate);
    const double bend = std::pow(2.0, 2.0 / 12.0);
    const double f0 = frequencyNear(plain, from, 55.0, kRate, 4096);
    const double f1 = frequencyNear(bent, from, 55.0 * bend, kRate, 4096);
    EXPECT_NEAR(f0, 55.0, 1.0);
    EXPECT_NEAR(f1 / f0, bend, 0.02);

    // Damper: a chord slice released early rings on while the pedal is down.
    const std::string keys = "--program " + factoryProgram(27); // "Soul Keys"
    const std::vector<float> released = host.render(notes({36}, 60, 1500), keys, "released");
    const std::vector<float> held = host.render(notes({36}, 60, 1500, {{0xB0, 64, 127}}), keys, "held");
    EXPECT_GT(rms(held, size_t(0.3 * kRate), size_t(0.8 * kRate)),
              4.0 * rms(released, size_t(0.3 * kRate), size_t(0.8 * kRate)) + 1e-4);

    // CC 74 closes the filter of a program whose filter is on (Init's).
    std::vector<int> run;
    for (int k = 36; k < 44; ++k)
        run.push_back(k);
    const std::vector<float> open = host.render(notes(run, 200, 200), "", "open");
    const std::vector<float> closed = host.render(notes(run, 200, 200, {{0xB0, 74, 30}}), "", "closed");
    EXPECT_LT(brightness(closed), 0.7 * brightness(open));
}

TEST(MedrinHostRender, EveryFactoryProgramSoundsFiniteAndApart) {
    const int count = factoryProgramCount(MEDRIN_EXTENSIONS_DIR, "Medrin");
    ASSERT_GE(count, 32);
    // Slices on the keys, then the first loop key held.
    host::test::MidiTrack track;
    track.tempo(0, 500000);
    for (int k = 36; k < 44; ++k) {
        track.event(k == 36 ? 0 : 120, {0x90, uint8_t(k), 100});
        track.event(120, {0x80, uint8_t(k), 0});
    }
    track.event(0, {0x90, 28, 100});
    track.event(2000, {0x80, 28, 0});
    track.end(500);
    const std::vector<uint8_t> phrase = host::test::midiFile(0, 500, {track});
    // Init (bank 0) last, apart from every factory program too.
    std::vector<std::vector<float>> sounds(static_cast<size_t>(count + 1));
    forEachInParallel(count + 1, kParallelHostRuns, [&](int p) {
        MedrinHost host;
        sounds[size_t(p)] =
            host.render(phrase, "--program " + (p < count ? factoryProgram(p) : std::string("0:0")),
                        "p" + std::to_string(p));
    });
    for (int p = 0; p <= count; ++p) {
        SCOPED_TRACE(p);
        const std::vector<float>& x = sounds[size_t(p)];
        ASSERT_FALSE(x.empty());
        EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](float v) { return std::isfinite(v); }));
        EXPECT_LT(peak(x), 1.0f);
        EXPECT_GT(rms(x, 0, x.size()), 0.005);
    }
    expectPairwiseDistinct(sounds, 0.1);
}

TEST(MedrinHostRender, ASavedStateBringsBackTheLoopsAndEverySlotsSliceSettings) {
    MedrinHost host;
    std::vector<int> keys;
    for (int k = 36; k < 52; ++k)
        keys.push_back(k);
    const std::vector<uint8_t> phrase = notes(keys, 120, 150);
    // Programs whose slices carry their own pitch, reverse and decay settings in two slots.
    for (int p : {10, 2, 11}) {
        SCOPED_TRACE(p);
        const std::string state = host.folder.file("state" + std::to_string(p) + ".json");
        const std::vector<float> played =
            host.render(phrase, "--program " + factoryProgram(p) + " --save-state " + quoted(state), "played");
        const std::vector<float> restored = host.render(phrase, "--state " + quoted(state), "restored");
        const std::vector<float> init = host.render(phrase, "", "init");
        ASSERT_EQ(played.size(), restored.size());
        EXPECT_EQ(played, restored);
        EXPECT_NE(played, init);
    }
}
