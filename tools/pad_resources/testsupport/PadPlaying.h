// What the pad extensions' playing tests share: MIDI files of pad patterns, renders through
// the built sorvik-host read back as interleaved samples, and the checks every pad
// instrument must pass (the same output at every host block size, headroom on a drum
// groove, a whole first hit after a program load, a mod wheel that moves Init).
#pragma once

#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "PadGroove.h"
#include "PadHostRender.h"

namespace pad_playing {

using pad_host_render::quoted;

struct Note {
    uint32_t ms = 0;
    std::vector<uint8_t> bytes; // three bytes
};

// A MIDI file at one quarter per second, a tick a millisecond.
inline std::vector<uint8_t> midiOf(std::vector<Note> notes, uint32_t endMs) {
    std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.ms < b.ms; });
    host::test::MidiTrack track;
    track.tempo(0, 1000000);
    uint32_t now = 0;
    for (const Note& note : notes) {
        track.event(note.ms - now, {note.bytes[0], note.bytes[1], note.bytes[2]});
        now = note.ms;
    }
    track.end(endMs > now ? endMs - now : 0);
    return host::test::midiFile(0, pad_host_render::kDivision, {track});
}

// Each pad once, `stepMs` apart, held for `holdMs`.
inline std::vector<Note> padRun(int pads, uint32_t startMs, uint32_t stepMs, uint32_t holdMs, uint8_t velocity) {
    std::vector<Note> notes;
    for (int i = 0; i < pads; ++i) {
        const uint32_t on = startMs + uint32_t(i) * stepMs;
        notes.push_back({on, {0x90, uint8_t(36 + i), velocity}});
        notes.push_back({on + holdMs, {0x80, uint8_t(36 + i), 0}});
    }
    return notes;
}

// The drum groove the pad generators keep their headroom on, `times` times in a row, on the
// kit's first `pads` keys from 36.
inline std::vector<Note> groove(int pads, int times, uint32_t& endMs) {
    using velmar::sorvik::tools::pad::GrooveHit;
    const std::vector<GrooveHit> hits = velmar::sorvik::tools::pad::drumGroove();
    const uint32_t length = uint32_t(std::lround(velmar::sorvik::tools::pad::kGrooveSeconds * 1000.0));
    std::vector<Note> notes;
    for (int t = 0; t < times; ++t)
        for (const GrooveHit& hit : hits) {
            if (hit.key >= 36 + pads)
                continue;
            const uint32_t on = uint32_t(t) * length + uint32_t(std::lround(hit.seconds * 1000.0));
            notes.push_back({on, {0x90, uint8_t(hit.key), uint8_t(hit.velocity)}});
            notes.push_back({on + uint32_t(std::lround(hit.hold * 1000.0)), {0x80, uint8_t(hit.key), 0}});
        }
    endMs = uint32_t(times) * length + 1000;
    return notes;
}

struct Audio {
    int channels = 0;
    std::vector<float> samples; // interleaved
};

inline Audio readAudio(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    Audio audio;
    audio.channels = info.channels;
    audio.samples.resize(size_t(info.frames) * size_t(info.channels));
    audio.samples.resize(size_t(sf_readf_float(file, audio.samples.data(), info.frames)) * size_t(info.channels));
    sf_close(file);
    return audio;
}

// Renders the MIDI file in the folder with `options`; the audio, empty on failure (with
// the host's output in `log`).
class Host {
public:
    Host(std::string host, std::string extensions, std::string name)
        : host_(std::move(host)), extensions_(std::move(extensions)), name_(std::move(name)) {}

    Audio render(const TempDir& folder, const std::string& midi, const std::string& options, std::string& log,
                 const std::string& out = "out.wav") const {
        const std::string wav = folder / out;
        const int status = pad_host_render::runHost(
            host_, extensions_, folder,
            "render " + name_ + " --midi " + quoted(folder / midi) + " --out " + quoted(wav) + " " + options, log);
        return status == 0 ? readAudio(wav) : Audio{};
    }

private:
    std::string host_, extensions_, name_;
};

inline float peakOf(const Audio& audio, size_t fromFrame = 0, size_t toFrame = SIZE_MAX) {
    float peak = 0.0f;
    const size_t c = size_t(std::max(audio.channels, 1));
    for (size_t i = fromFrame * c; i < std::min(audio.samples.size(), toFrame * c); ++i)
        peak = std::max(peak, std::fabs(audio.samples[i]));
    return peak;
}

inline double rmsOf(const Audio& audio, size_t fromFrame, size_t toFrame) {
    double energy = 0.0;
    size_t n = 0;
    const size_t c = size_t(std::max(audio.channels, 1));
    for (size_t i = fromFrame * c; i < std::min(audio.samples.size(), toFrame * c); ++i, ++n)
        energy += double(audio.samples[i]) * audio.samples[i];
    return n ? std::sqrt(energy / double(n)) : 0.0;
}

// The same notes give the same samples whatever the host's call size, at every rate.
inline void expectSameOutputAtEveryBlockSize(const Host& host, int pads, const std::string& program) {
    TempDir folder;
    host::test::writeFile(folder / "run.mid", midiOf(padRun(pads, 0, 90, 60, 110), 1900));
    struct Rate {
        int rate;
        std::vector<uint32_t> blocks;
    };
    for (const Rate& r : {Rate{48000, {1, 2, 3, 64, 480, 4096}}, Rate{44100, {1, 4096}}, Rate{96000, {3, 4096}}}) {
        std::string log;
        const std::string rate = "--rate " + std::to_string(r.rate) + " --program " + program;
        const Audio reference = host.render(folder, "run.mid", rate + " --block 512", log);
        ASSERT_FALSE(reference.samples.empty()) << log;
        ASSERT_GT(peakOf(reference), 0.01f);
        for (uint32_t block : r.blocks) {
            SCOPED_TRACE(testing::Message() << r.rate << " Hz, calls of " << block << " frames");
            const Audio audio = host.render(folder, "run.mid", rate + " --block " + std::to_string(block), log);
            ASSERT_EQ(audio.samples.size(), reference.samples.size()) << log;
            size_t first = 0;
            while (first < audio.samples.size() && audio.samples[first] == reference.samples[first])
                ++first;
            EXPECT_EQ(first, audio.samples.size()) << "the output differs from frame " << first / 2;
        }
    }
}

// A drum groove with fills, flams and a roll, at velocities up to 127, stays below -1 dBFS
// in the host's 48 kHz render (the pad generators aim below that on the same render).
inline void expectHeadroomOnAGroove(const Host& host, int pads, const std::string& program) {
    TempDir folder;
    uint32_t endMs = 0;
    const std::vector<Note> notes = groove(pads, 2, endMs);
    host::test::writeFile(folder / "groove.mid", midiOf(notes, endMs));
    std::string log;
    const Audio audio = host.render(folder, "groove.mid", "--rate 48000 --program " + program, log);
    ASSERT_FALSE(audio.samples.empty()) << log;
    EXPECT_LT(peakOf(audio), 0.89f);
    EXPECT_GT(peakOf(audio), 0.1f);
}

// The first hit right after a program load sounds as the same hit does later on.
inline void expectAWholeFirstHit(const Host& host, const std::string& program) {
    TempDir folder;
    host::test::writeFile(folder / "first.mid", midiOf({{0, {0x90, 36, 100}}, {200, {0x80, 36, 0}}}, 1500));
    host::test::writeFile(folder / "later.mid", midiOf({{1500, {0x90, 36, 100}}, {1700, {0x80, 36, 0}}}, 3000));
    std::string log;
    const std::string options = "--rate 48000 --program " + program;
    const Audio first = host.render(folder, "first.mid", options, log, "first.wav");
    const Audio later = host.render(folder, "later.mid", options, log, "later.wav");
    ASSERT_FALSE(first.samples.empty() || later.samples.empty()) << log;
    const double a = rmsOf(first, 0, 48000), b = rmsOf(later, 72000, 120000);
    ASSERT_GT(b, 1e-3);
    EXPECT_NEAR(20.0 * std::log10(a / b), 0.0, 1.0) << "the first hit after the program load is cut or quiet";
}

// The mod wheel changes how Init sounds.
inline void expectTheModWheelToMoveInit(const Host& host, int pads) {
    TempDir folder;
    for (int wheel : {0, 127}) {
        std::vector<Note> notes = padRun(pads, 10, 200, 150, 100);
        notes.push_back({0, {0xB0, 1, uint8_t(wheel)}});
        host::test::writeFile(folder / ("wheel" + std::to_string(wheel) + ".mid"), midiOf(notes, 200 * pads + 500));
    }
    std::string log;
    // A fixed tail, so both renders have one length whatever the wheel does to the decay.
    const Audio low = host.render(folder, "wheel0.mid", "--rate 48000 --tail 1", log, "low.wav");
    const Audio high = host.render(folder, "wheel127.mid", "--rate 48000 --tail 1", log, "high.wav");
    ASSERT_FALSE(low.samples.empty() || high.samples.empty()) << log;
    ASSERT_EQ(low.samples.size(), high.samples.size());
    double difference = 0.0, energy = 0.0;
    for (size_t i = 0; i < low.samples.size(); ++i) {
        difference += std::pow(double(high.samples[i]) - low.samples[i], 2.0);
        energy += double(low.samples[i]) * low.samples[i];
    }
    ASSERT_GT(energy, 0.0);
    EXPECT_GT(10.0 * std::log10(difference / energy), -10.0) << "the wheel barely changes the sound";
}

} // namespace pad_playing
