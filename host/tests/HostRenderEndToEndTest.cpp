// Runs the built sorvik-host on the built TestSynth extension and checks the WAV
// it writes: length, pitch of each note, silence before the first note, and a
// controller change landing on its exact frame.

#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

#include "HostRenderSupport.h"
#include "HostRun.h"
#include "MidiBytes.h"
#include "TemporaryFolder.h"

namespace {

using host::test::MidiTrack;
using host::test::TemporaryFolder;

// One tick is one millisecond: 1000 ticks per quarter at one quarter per second.
constexpr uint16_t kDivision = 1000;
constexpr uint32_t kQuarterMicroseconds = 1000000;
constexpr double kTailSeconds = 2.0; // the fixed tail the renders ask for

struct Note {
    uint8_t key;
    uint32_t onMs;
    uint32_t offMs;
};
constexpr Note kNotes[] = {{69, 200, 700}, {76, 1300, 2200}};
constexpr uint32_t kVolumeChangeMs = 1800; // inside the second note's sustain
constexpr uint32_t kEndMs = 2500;

struct Sound {
    int rate = 0;
    int channels = 0;
    std::vector<float> left; // first channel
};

using sorvik::testing::quoted;

using host::test::HostRun;
using host::test::runHost;

// The song: detune off (CC 1 = 0) so each note is one pure sine, two notes, and
// optionally a channel volume change (CC 7) during the second.
std::vector<uint8_t> song(bool volumeChange) {
    struct Timed {
        uint32_t ms;
        std::vector<uint8_t> bytes;
    };
    std::vector<Timed> events{{0, {0xB0, 1, 0}}};
    for (const Note& n : kNotes) {
        events.push_back({n.onMs, {0x90, n.key, 100}});
        events.push_back({n.offMs, {0x80, n.key, 0}});
    }
    if (volumeChange)
        events.push_back({kVolumeChangeMs, {0xB0, 7, 40}});
    std::stable_sort(events.begin(), events.end(), [](const Timed& a, const Timed& b) { return a.ms < b.ms; });

    MidiTrack track;
    track.tempo(0, kQuarterMicroseconds);
    uint32_t now = 0;
    for (const Timed& e : events) {
        track.event(e.ms - now, {e.bytes[0], e.bytes[1], e.bytes[2]});
        now = e.ms;
    }
    track.end(kEndMs - now);
    return host::test::midiFile(0, kDivision, {track});
}

Sound readWav(const std::string& path) {
    Sound sound;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return sound;
    sound.rate = info.samplerate;
    sound.channels = info.channels;
    std::vector<float> interleaved(size_t(info.frames) * size_t(info.channels));
    const sf_count_t read = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    for (sf_count_t i = 0; i < read; ++i)
        sound.left.push_back(interleaved[size_t(i) * size_t(info.channels)]);
    return sound;
}

// Without a fixed tail the render ends once the sound has died away.
Sound render(const TemporaryFolder& folder, const std::string& name, bool volumeChange, int rate,
             bool fixedTail = true) {
    const std::string midi = folder.file(name + ".mid");
    const std::string wav = folder.file(name + ".wav");
    host::test::writeFile(midi, song(volumeChange));
    const HostRun run = runHost(folder, "render TestSynth --midi " + quoted(midi) + " --out " + quoted(wav) +
                                            " --rate " + std::to_string(rate) +
                                            (fixedTail ? " --tail " + std::to_string(kTailSeconds) : ""));
    EXPECT_EQ(run.status, 0) << run.output;
    return readWav(wav);
}

int64_t frameOf(uint32_t ms, int rate) {
    return int64_t(ms) * rate / 1000;
}

// Frequency from the upward zero crossings (linearly interpolated) in [begin, end).
double zeroCrossingFrequency(const std::vector<float>& x, int64_t begin, int64_t end, int rate) {
    return sorvik::testing::zeroCrossingFrequency(x, size_t(std::max<int64_t>(begin, 0)), size_t(std::max<int64_t>(end, 0)),
                                                  rate);
}

double cents(double measured, double expected) {
    return 1200.0 * std::log2(measured / expected);
}

class HostRenderEndToEndTest : public ::testing::TestWithParam<int> {};

TEST_P(HostRenderEndToEndTest, NotesSoundAtTheirPitchAfterSilenceForTheWholeLength) {
    const int rate = GetParam();
    TemporaryFolder folder;
    const Sound sound = render(folder, "song", false, rate);
    ASSERT_EQ(sound.rate, rate);
    ASSERT_EQ(sound.channels, 2);
    EXPECT_EQ(int64_t(sound.left.size()), std::llround(rate * (kEndMs / 1000.0 + kTailSeconds)));

    const int64_t firstOn = frameOf(kNotes[0].onMs, rate);
    ASSERT_GT(int64_t(sound.left.size()), firstOn);
    float before = 0.0f;
    for (int64_t i = 0; i < firstOn; ++i)
        before = std::max(before, std::fabs(sound.left[size_t(i)]));
    EXPECT_LT(before, 1.0e-6f);

    for (const Note& n : kNotes) {
        // Skip the attack; stop before the release and the volume change.
        const int64_t begin = frameOf(n.onMs + 100, rate);
        const int64_t end = frameOf(std::min(n.offMs, kVolumeChangeMs), rate);
        const double expected = 440.0 * std::exp2((n.key - 69) / 12.0);
        const double measured = zeroCrossingFrequency(sound.left, begin, end, rate);
        ASSERT_GT(measured, 0.0) << "key " << int(n.key);
        EXPECT_NEAR(cents(measured, expected), 0.0, 3.0) << "key " << int(n.key);
    }
}

// The release of the last note (under a third of a second) ends the render half a
// second after it falls below -100 dB, on that frame.
TEST_P(HostRenderEndToEndTest, WithoutAFixedTailTheRenderEndsHalfASecondIntoSilence) {
    const int rate = GetParam();
    TemporaryFolder folder;
    const Sound sound = render(folder, "song", false, rate, false);
    const int64_t silentFrames = std::llround(rate * 0.5);
    ASSERT_GT(int64_t(sound.left.size()), frameOf(kEndMs, rate) + silentFrames);
    EXPECT_LT(int64_t(sound.left.size()), std::llround(rate * (kEndMs / 1000.0 + kTailSeconds)));
    const size_t firstSilent = sound.left.size() - size_t(silentFrames);
    for (size_t i = firstSilent; i < sound.left.size(); ++i)
        ASSERT_LT(std::fabs(sound.left[i]), 1.0e-5f) << "frame " << i;
    EXPECT_GE(std::fabs(sound.left[firstSilent - 1]), 1.0e-5f);
}

INSTANTIATE_TEST_SUITE_P(Rates, HostRenderEndToEndTest, ::testing::Values(44100, 48000));

// At the engine's own rate the path is exact, so the change of level starts on
// the controller's own frame: the render with the change equals the one without
// it up to that frame and is scaled by one factor from there on.
TEST(HostRenderEndToEnd, VolumeControllerChangesTheLevelFromItsExactFrame) {
    constexpr int kRate = 44100;
    TemporaryFolder folder;
    const Sound plain = render(folder, "plain", false, kRate);
    const Sound changed = render(folder, "changed", true, kRate);
    ASSERT_EQ(plain.left.size(), changed.left.size());
    ASSERT_FALSE(plain.left.empty());

    int64_t firstDifference = -1;
    for (size_t i = 0; i < plain.left.size(); ++i) {
        if (plain.left[i] != changed.left[i]) {
            firstDifference = int64_t(i);
            break;
        }
    }
    const int64_t at = frameOf(kVolumeChangeMs, kRate);
    EXPECT_EQ(firstDifference, at);

    // Past the change the level is one steady fraction of the unchanged one.
    double num = 0.0, den = 0.0;
    for (int64_t i = at; i < at + 2000; ++i) {
        num += double(changed.left[size_t(i)]) * plain.left[size_t(i)];
        den += double(plain.left[size_t(i)]) * plain.left[size_t(i)];
    }
    ASSERT_GT(den, 0.0);
    const double ratio = num / den;
    EXPECT_LT(ratio, 0.9);
    for (int64_t i = at; i < at + 2000; ++i)
        EXPECT_NEAR(changed.left[size_t(i)], ratio * plain.left[size_t(i)], 1.0e-5) << "frame " << i;
}

// The same input renders to the same bytes, header included, however far apart the two
// renders are: the second starts in a later second of the clock than the first ended in.
TEST(HostRenderEndToEnd, TwoRendersOfTheSameInputAreByteIdentical) {
    TemporaryFolder folder;
    const std::string midi = folder.file("song.mid");
    host::test::writeFile(midi, song(true));
    std::string files[2];
    for (int i = 0; i < 2; ++i) {
        const std::string wav = folder.file("render" + std::to_string(i) + ".wav");
        const HostRun run =
            runHost(folder, "render TestSynth --tail 0.5 --midi " + quoted(midi) + " --out " + quoted(wav));
        ASSERT_EQ(run.status, 0) << run.output;
        files[i] = host::test::readText(wav);
        const std::time_t ended = std::time(nullptr);
        while (i == 0 && std::time(nullptr) == ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GT(files[0].size(), 44u);
    EXPECT_TRUE(files[0] == files[1]);
}

TEST(HostRenderEndToEnd, BadInputExitsWithOneErrorLine) {
    TemporaryFolder folder;
    const std::string good = folder.file("good.mid");
    host::test::writeFile(good, song(false));
    const std::string bad = folder.file("bad.mid");
    host::test::writeFile(bad, {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k', 0x7F});

    struct Case {
        const char* what;
        std::string arguments;
    };
    const Case cases[] = {
        {"unknown extension",
         "render UnknownThing --midi " + quoted(good) + " --out " + quoted(folder.file("a.wav"))},
        {"malformed MIDI file", "render TestSynth --midi " + quoted(bad) + " --out " + quoted(folder.file("b.wav"))},
    };
    for (const Case& c : cases) {
        const HostRun run = runHost(folder, c.arguments);
        EXPECT_NE(run.status, 0) << c.what;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << c.what << ": " << run.output;
    }
}

// A render list renders each line as the render command would alone (a fresh extension
// each time: the third line, after a failed one, equals the first and a render of its own),
// and a failed line is reported by number without stopping the others.
TEST(HostRenderEndToEnd, ARenderListRendersEveryLineAsARenderOfItsOwn) {
    TemporaryFolder folder;
    const std::string good = folder.file("good.mid");
    host::test::writeFile(good, song(true));
    const std::string alone = folder.file("alone.wav");
    ASSERT_EQ(
        runHost(folder, "render TestSynth --tail 0.5 --midi " + quoted(good) + " --out " + quoted(alone))
            .status,
        0);

    const std::string list = folder.file("renders.txt");
    auto line = [&](const std::string& midi, const std::string& out) {
        return "TestSynth\t--tail\t0.5\t--midi\t" + midi + "\t--out\t" + out + "\n";
    };
    host::test::writeText(list, line(good, folder.file("first.wav")) +
                                    line(folder.file("none.mid"), folder.file("failed.wav")) +
                                    line(good, folder.file("third.wav")));
    const HostRun run = runHost(folder, "render-list " + quoted(list));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("line 2 of"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("line 1 of"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("line 3 of"), std::string::npos) << run.output;
    EXPECT_FALSE(std::ifstream(folder.file("failed.wav")).good());
    const std::vector<float> expected = sorvik::testing::readLeft(alone);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(sorvik::testing::readLeft(folder.file("first.wav")), expected);
    EXPECT_EQ(sorvik::testing::readLeft(folder.file("third.wav")), expected);
}

} // namespace
