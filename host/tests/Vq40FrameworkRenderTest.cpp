// render-framework vq40core: a MIDI file through the patchable synthesizer engine, at the
// written pitch, on both render paths.
#include <cmath>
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
             std::to_string(c.block), "--path", c.path},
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

TEST(Vq40FrameworkRender, RefusesBadArguments) {
    std::string error;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--midi", "a.mid"},
          {"--midi", "a.mid", "--out", "b.wav", "--path", "double"},
          {"--midi", "a.mid", "--out", "b.wav", "--rate", "12"},
          {"--midi", "a.mid", "--out", "b.wav", "--block", "0"},
          {"--midi", "a.mid", "--out", "b.wav", "--bogus", "1"},
          {"--midi"}}) {
        error.clear();
        EXPECT_FALSE(host::Vq40FrameworkRenderOptions::parse(arguments, error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
