// render-framework vq40core: a MIDI file through the patchable synthesizer engine, at the
// written pitch, on both render paths.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sndfile.h>

#include "MidiBytes.h"
#include "TempDir.h"
#include "host/Vq40FrameworkRender.h"

namespace {

struct Vq40Wav {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved
};

Vq40Wav readVq40Wav(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    Vq40Wav wav;
    if (!file)
        return wav;
    wav.rate = info.samplerate;
    wav.channels = info.channels;
    wav.samples.resize(size_t(info.frames * info.channels));
    sf_readf_float(file, wav.samples.data(), info.frames);
    sf_close(file);
    return wav;
}

// Rising zero crossings per second of the left channel between two times.
double vq40Frequency(const Vq40Wav& wav, double from, double to) {
    const size_t begin = size_t(from * wav.rate), end = size_t(to * wav.rate);
    int crossings = 0;
    bool below = false;
    size_t first = 0, last = 0;
    for (size_t i = begin; i < end; ++i) {
        const float s = wav.samples[i * wav.channels];
        if (s < -1e-3f) {
            below = true;
        } else if (below && s > 1e-3f) {
            below = false;
            if (crossings++ == 0)
                first = i;
            last = i;
        }
    }
    return crossings > 1 ? double(crossings - 1) * wav.rate / double(last - first) : 0.0;
}

TEST(Vq40FrameworkRender, PlaysTheWrittenPitchOnBothPaths) {
    TempDir dir;
    using host::test::MidiTrack;
    MidiTrack track;
    track.event(0, {0x90, 69, 100})
        .event(960, {0x80, 69, 0})
        .event(0, {0x90, 57, 100})
        .event(960, {0x80, 57, 0})
        .end();
    host::test::writeFile(dir / "a.mid", host::test::midiFile(0, 480, {track}));
    std::string error;
    const auto midi = host::MidiFile::read(dir / "a.mid", error);
    ASSERT_TRUE(midi) << error;

    struct Case {
        const char* path;
        int rate;
        uint32_t block;
    };
    for (const Case& c : {Case{"float", 44100, 512}, Case{"int16", 48000, 3}, Case{"float", 96000, 2048}}) {
        auto options = host::Vq40FrameworkRenderOptions::parse(
            {"--midi", dir / "a.mid", "--out", dir / "a.wav", "--rate", std::to_string(c.rate), "--block",
             std::to_string(c.block), "--path", c.path, "--tail", "2"},
            error);
        ASSERT_TRUE(options) << error;
        ASSERT_TRUE(host::renderVq40Framework(*midi, *options, error)) << error;
        const Vq40Wav wav = readVq40Wav(dir / "a.wav");
        ASSERT_EQ(wav.rate, c.rate);
        ASSERT_EQ(wav.channels, 2);
        EXPECT_NEAR(wav.samples.size() / 2.0 / c.rate, 4.0, 0.01);
        EXPECT_NEAR(vq40Frequency(wav, 0.2, 0.9), 440.0, 0.6) << c.path << " at " << c.rate;
        EXPECT_NEAR(vq40Frequency(wav, 1.2, 1.9), 220.0, 0.3) << c.path << " at " << c.rate;
        float peak = 0.0f;
        for (size_t i = 0; i < wav.samples.size(); i += 2) {
            peak = std::max(peak, std::fabs(wav.samples[i]));
            ASSERT_EQ(wav.samples[i], wav.samples[i + 1]);
        }
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 0.5f);
    }
}

// Renders one held A3 (0 to 2 s at 120 bpm, 480 ticks a beat) with extra events at
// their ticks, on the float path, from the same oscillator phases each time.
Vq40Wav renderA3With(const TempDir& dir, std::vector<std::pair<uint32_t, std::vector<uint8_t>>> extra,
                     uint32_t block = 512, uint32_t noteOffTick = 1920) {
    extra.push_back({0, {0x90, 57, 100}});
    extra.push_back({noteOffTick, {0x80, 57, 0}});
    std::stable_sort(extra.begin(), extra.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    host::test::MidiTrack track;
    uint32_t at = 0;
    for (const auto& [tick, bytes] : extra) {
        if (bytes.size() == 3)
            track.event(tick - at, {bytes[0], bytes[1], bytes[2]});
        at = tick;
    }
    track.end();
    host::test::writeFile(dir / "c.mid", host::test::midiFile(0, 480, {track}));
    std::string error;
    const auto midi = host::MidiFile::read(dir / "c.mid", error);
    EXPECT_TRUE(midi) << error;
    auto options = host::Vq40FrameworkRenderOptions::parse(
        {"--midi", dir / "c.mid", "--out", dir / "c.wav", "--block", std::to_string(block), "--tail", "2"},
        error);
    EXPECT_TRUE(options) << error;
    // The engine starts its oscillators at phases from the C library's generator.
    std::srand(1);
    if (!midi || !options || !host::renderVq40Framework(*midi, *options, error))
        return {};
    return readVq40Wav(dir / "c.wav");
}

// Root mean square of the left channel between two times; of its sample-to-sample
// differences when `slope` is set (a measure of brightness).
double vq40Rms(const Vq40Wav& wav, double from, double to, bool slope = false) {
    const size_t begin = size_t(from * wav.rate), end = size_t(to * wav.rate);
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) {
        const double s = wav.samples[i * wav.channels];
        const double v = slope ? s - wav.samples[(i - 1) * wav.channels] : s;
        sum += v * v;
    }
    return std::sqrt(sum / double(end - begin));
}

// Each controller the engine offers changes the sound from its event on, and nothing before.
TEST(Vq40FrameworkRender, AnswersBendWheelSustainVolumeExpressionAndCutoff) {
    TempDir dir;
    const Vq40Wav plain = renderA3With(dir, {});
    ASSERT_FALSE(plain.samples.empty());
    EXPECT_NEAR(vq40Frequency(plain, 0.6, 1.4), 220.0, 0.3);
    const double plainLevel = vq40Rms(plain, 1.0, 1.5);
    ASSERT_GT(plainLevel, 0.01);

    // Full bend up at 0.5 s: two semitones.
    const Vq40Wav bent = renderA3With(dir, {{480, {0xE0, 0x7F, 0x7F}}});
    EXPECT_NEAR(vq40Frequency(bent, 0.6, 1.4),
                220.0 * std::pow(2.0, (16383.0 - 8192.0) / 8192.0 * 2.0 / 12.0), 0.5);

    // Full modulation wheel at 0.5 s: vibrato around the same pitch.
    const Vq40Wav wheel = renderA3With(dir, {{480, {0xB0, 1, 127}}});
    double lowest = 1e9, highest = 0.0;
    for (double t = 0.8; t < 1.8; t += 0.05) {
        const double f = vq40Frequency(wheel, t, t + 0.05);
        lowest = std::min(lowest, f);
        highest = std::max(highest, f);
    }
    EXPECT_GT(highest / lowest, std::pow(2.0, 0.2 / 12.0)) << lowest << " to " << highest;
    EXPECT_LT(highest / lowest, std::pow(2.0, 2.0 / 12.0)) << lowest << " to " << highest;
    EXPECT_NEAR(vq40Frequency(wheel, 0.8, 1.8), 220.0, 3.0);

    // Volume and expression at 64 from 0.5 s: (64/127)^2 of the level, each.
    for (const uint8_t controller : {7, 11}) {
        const Vq40Wav quieter = renderA3With(dir, {{480, {0xB0, controller, 64}}});
        EXPECT_NEAR(vq40Rms(quieter, 1.0, 1.5) / plainLevel, (64.0 / 127.0) * (64.0 / 127.0), 0.01)
            << "CC " << int(controller);
        EXPECT_EQ(vq40Rms(quieter, 0.1, 0.45), vq40Rms(plain, 0.1, 0.45)) << "CC " << int(controller);
    }

    // Cutoff down at 0.5 s: darker, not louder.
    const Vq40Wav darker = renderA3With(dir, {{480, {0xB0, 74, 40}}});
    EXPECT_LT(vq40Rms(darker, 1.0, 1.5, true) / vq40Rms(darker, 1.0, 1.5),
              0.5 * vq40Rms(plain, 1.0, 1.5, true) / plainLevel);

    // Sustain: the key goes up at 0.5 s with the pedal down until 1.5 s.
    const Vq40Wav released = renderA3With(dir, {}, 512, 480);
    const Vq40Wav held = renderA3With(dir, {{240, {0xB0, 64, 127}}, {1440, {0xB0, 64, 0}}}, 512, 480);
    EXPECT_LT(vq40Rms(released, 1.0, 1.4), 0.05 * plainLevel);
    EXPECT_GT(vq40Rms(held, 1.0, 1.4), 0.8 * plainLevel);
    EXPECT_LT(vq40Rms(held, 2.0, 2.4), 0.05 * plainLevel) << "released with the pedal";
}

// Controllers land on their frames whatever the block size.
TEST(Vq40FrameworkRender, ControllersSoundTheSameAtEveryBlockSize) {
    TempDir dir;
    const std::vector<std::pair<uint32_t, std::vector<uint8_t>>> events = {
        {100, {0xB0, 64, 127}}, {200, {0xE0, 0x00, 0x50}}, {300, {0xB0, 1, 90}}, {400, {0xB0, 7, 100}},
        {500, {0xB0, 11, 70}},  {600, {0xB0, 74, 50}},     {700, {0xB0, 64, 0}}, {800, {0xB0, 7, 127}}};
    const Vq40Wav reference = renderA3With(dir, events, 512, 650);
    for (const uint32_t block : {1u, 3u, 2048u}) {
        const Vq40Wav other = renderA3With(dir, events, block, 650);
        ASSERT_EQ(other.samples.size(), reference.samples.size());
        EXPECT_TRUE(other.samples == reference.samples) << "block " << block;
    }
}

// The tail ends as render's does: once the output has stayed below -100 dB for half a
// second after the last event, on the same frame whatever the block size; --tail fixes it.
TEST(Vq40FrameworkRender, EndsItsTailOnceSilentWhateverTheBlockSize) {
    TempDir dir;
    host::test::MidiTrack track;
    track.event(0, {0x90, 57, 100}).event(480, {0x80, 57, 0}).end();
    host::test::writeFile(dir / "t.mid", host::test::midiFile(0, 480, {track}));
    std::string error;
    const auto midi = host::MidiFile::read(dir / "t.mid", error);
    ASSERT_TRUE(midi) << error;
    auto render = [&](uint32_t block, const char* tail) {
        std::vector<std::string> arguments = {"--midi",      dir / "t.mid", "--out",
                                              dir / "t.wav", "--block",     std::to_string(block)};
        if (tail)
            arguments.insert(arguments.end(), {"--tail", tail});
        const auto options = host::Vq40FrameworkRenderOptions::parse(arguments, error);
        EXPECT_TRUE(options && host::renderVq40Framework(*midi, *options, error)) << error;
        return readVq40Wav(dir / "t.wav");
    };
    const Vq40Wav once = render(512, nullptr);
    const size_t frames = once.samples.size() / 2, half = size_t(once.rate / 2);
    ASSERT_GT(frames, size_t(once.rate / 2) + half);
    EXPECT_LT(frames, size_t(once.rate) * 30);
    float last = 0.0f;
    for (size_t i = 2 * (frames - half); i < once.samples.size(); ++i)
        last = std::max(last, std::fabs(once.samples[i]));
    EXPECT_LT(last, 1e-5f);
    EXPECT_GT(std::fabs(once.samples[2 * (frames - half) - 2]), 1e-5f) << "cut where the silence began";
    EXPECT_EQ(render(3, nullptr).samples.size(), once.samples.size());
    // The note-off at half a second is the last event, so the events end one frame after it.
    EXPECT_EQ(render(512, "0.25").samples.size() / 2, size_t(once.rate / 2 + 1 + once.rate / 4));
}

// As render, it refuses an output that is its MIDI file and leaves the file as it was.
TEST(Vq40FrameworkRender, NeverWritesOverItsMidiFile) {
    TempDir dir;
    const std::vector<uint8_t> song = host::test::midiFile(
        0, 480, {host::test::MidiTrack().event(0, {0x90, 60, 100}).event(96, {0x80, 60, 0}).end()});
    host::test::writeFile(dir / "in.mid", song);
    EXPECT_EQ(host::runVq40FrameworkRender({"--midi", dir / "in.mid", "--out", dir / "in.mid"}), 1);
    std::ifstream in(dir / "in.mid", std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), song);
}

TEST(Vq40FrameworkRender, RefusesBadArguments) {
    std::string error;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--midi", "a.mid"},
          {"--midi", "a.mid", "--out", "b.wav", "--path", "double"},
          {"--midi", "a.mid", "--out", "b.wav", "--rate", "12"},
          {"--midi", "a.mid", "--out", "b.wav", "--block", "0"},
          {"--midi", "a.mid", "--out", "b.wav", "--bogus", "1"},
          {"--midi", "a.mid", "--out", "b.wav", "--tail", "-1"},
          {"--midi", "a.mid", "--out", "b.wav", "--tail", "soon"},
          {"--midi"}}) {
        error.clear();
        EXPECT_FALSE(host::Vq40FrameworkRenderOptions::parse(arguments, error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
