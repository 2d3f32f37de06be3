// Controllers as on any synthesizer, heard through render-framework on factory programs:
// the bend moves the pitch by the program's range, the wheel brings in vibrato, the damper
// holds a note past its note-off, CC 7 and CC 11 set the level, CC 74 the brightness, CC 71
// the resonance; and the sound stays the same whatever block length the host renders in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "FamilyHostRenderChecks.h"
#include "MidiBytes.h"
#include "TempDir.h"
#include "ZoltryFactorySounds.h"

using namespace zoltry_test;

namespace {

using program_levels::Render;
using program_levels::Window;

constexpr int kControllerRate = 48000;

using Timed = host::test::TimedMessage;

Render RenderPhrase(const ::TempDir& folder, const std::string& selection, const std::vector<Timed>& events,
                    const std::string& tag, int block = 256) {
    const fs::path midi = folder / (tag + ".mid"), out = folder / (tag + ".wav");
    WritePhrase(midi, host::test::timedMidi(events, 2600));
    std::string error;
    std::optional<Render> render;
    if (RenderSound({selection, tag}, midi, out, kControllerRate, "--block " + std::to_string(block)))
        render = program_levels::readWav(out.string(), error);
    EXPECT_TRUE(render) << tag << " " << error;
    return render ? *render : Render{};
}

std::vector<float> Left(const Render& r) {
    std::vector<float> left;
    for (size_t i = 0; i < r.samples.size(); i += size_t(r.channels))
        left.push_back(r.samples[i]);
    return left;
}

size_t Frame(double seconds) {
    return size_t(seconds * kControllerRate);
}

double FrequencyBetween(const Render& r, double from, double to) {
    return sorvik::testing::zeroCrossingFrequency(Left(r), Frame(from), Frame(to), kControllerRate);
}

double Db(const Render& r, double from, double to) {
    return program_levels::rmsDb(r, {Window{from, to}});
}

// The bend range of a factory program as its record holds it.
int BendRange(int slot, int n) {
    const std::vector<uint8_t> image = ReadImage("preset_prog.bin");
    return int8_t(image[size_t(velmar::q9app::Q9Preset::ProgramOffset(slot, n)) + 51]);
}

const std::vector<uint8_t> kNoteOn = {0x90, 69, 100}, kNoteOff = {0x80, 69, 0};

} // namespace

TEST(ZoltryFactoryControllers, APhraseShowsWhatEachControllerDoes) {
    ::TempDir folder;
    // The sine (slot 0, 11) shows pitch and holding, the strings level, the saw lead tone.
    const std::string sine = "--program 0:11", strings = "--program 0:4", saw = "--program 0:8";
    struct Case {
        const char* what;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"pitch bend moves the pitch by the bend range",
         [&] {
             const Render r = RenderPhrase(folder, sine,
                                           {{100, kNoteOn},
                                            {700, {0xE0, 0x7F, 0x7F}},
                                            {1300, {0xE0, 0, 0}},
                                            {1900, {0xE0, 0, 0x40}},
                                            {2300, kNoteOff}},
                                           "bend");
             const double up = std::pow(2.0, BendRange(0, 11) / 12.0);
             EXPECT_NEAR(FrequencyBetween(r, 0.3, 0.65), 440.0, 2.0);
             EXPECT_NEAR(FrequencyBetween(r, 0.9, 1.25), 440.0 * up, 440.0 * up * 0.01);
             EXPECT_NEAR(FrequencyBetween(r, 1.5, 1.85), 440.0 / up, 440.0 / up * 0.01);
             EXPECT_NEAR(FrequencyBetween(r, 2.0, 2.25), 440.0, 2.0);
         }},
        {"the mod wheel brings in vibrato",
         [&] {
             const auto plain = Left(RenderPhrase(folder, sine, {{100, kNoteOn}, {2300, kNoteOff}}, "still"));
             const auto wheel = Left(RenderPhrase(
                 folder, sine, {{50, {0xB0, 1, 127}}, {100, kNoteOn}, {2300, kNoteOff}}, "wheel"));
             EXPECT_LT(sorvik::testing::pitchSwing(plain, Frame(0.6), Frame(2.2), kControllerRate), 1.0);
             // A vibrato of a few tens of cents at full wheel, not a swing of semitones.
             const double swing = sorvik::testing::pitchSwing(wheel, Frame(0.6), Frame(2.2), kControllerRate);
             EXPECT_GT(swing, 4.0);
             EXPECT_LT(swing, 25.0);
         }},
        {"the damper holds a note past its note-off until it is let go",
         [&] {
             const Render free = RenderPhrase(folder, sine, {{100, kNoteOn}, {400, kNoteOff}}, "free");
             const Render held = RenderPhrase(
                 folder, sine,
                 {{50, {0xB0, 64, 127}}, {100, kNoteOn}, {400, kNoteOff}, {1500, {0xB0, 64, 0}}}, "held");
             EXPECT_LT(Db(free, 1.0, 1.4), -80.0);
             EXPECT_GT(Db(held, 1.0, 1.4), Db(held, 0.2, 0.35) - 3.0);
             EXPECT_LT(Db(held, 2.1, 2.5), -80.0);
         }},
        {"CC 7 and CC 11 set the level",
         [&] {
             const Render full = RenderPhrase(folder, strings, {{100, kNoteOn}, {2300, kNoteOff}}, "full");
             for (const uint8_t controller : {7, 11}) {
                 const Render half = RenderPhrase(
                     folder, strings, {{50, {0xB0, controller, 64}}, {100, kNoteOn}, {2300, kNoteOff}},
                     "cc" + std::to_string(controller));
                 const double drop = Db(full, 0.5, 2.2) - Db(half, 0.5, 2.2);
                 EXPECT_GT(drop, 6.0) << int(controller);
                 EXPECT_LT(drop, 18.0) << int(controller);
             }
         }},
        {"CC 74 moves the brightness",
         [&] {
             const Render dark =
                 RenderPhrase(folder, saw, {{50, {0xB0, 74, 20}}, {100, kNoteOn}, {2300, kNoteOff}}, "dark");
             const Render bright = RenderPhrase(
                 folder, saw, {{50, {0xB0, 74, 110}}, {100, kNoteOn}, {2300, kNoteOff}}, "bright");
             EXPECT_GT(program_levels::spectralCentroid(bright, {0.5, 2.2}),
                       1.3 * program_levels::spectralCentroid(dark, {0.5, 2.2}));
         }},
        // The full-format saw lead: a card program's resonance is switched off as it loads.
        {"CC 71 raises the filter's resonance",
         [&] {
             const std::string full = "--program 21:8";
             const Render plain = RenderPhrase(folder, full, {{100, kNoteOn}, {2300, kNoteOff}}, "open");
             const Render resonant = RenderPhrase(
                 folder, full, {{50, {0xB0, 71, 127}}, {100, kNoteOn}, {2300, kNoteOff}}, "resonant");
             EXPECT_GT(program_levels::difference(plain, resonant, {0.5, 2.2}), 0.1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.check();
    }
}

// A program and a combination with a drum part, rendered in host blocks of 1 to 4,096
// frames: the level over every 50 ms and the first note's onset stay those of 256-frame
// blocks. The converter takes a host block's events into the engine block they fall in,
// counted from the blocks it has rendered ahead, so onsets may move by one engine block
// (1 ms) between block lengths (and with them the beating of detuned oscillators); the
// samples are not bit-identical.
TEST(ZoltryFrameworkValidation, TheSoundStaysTheSameWhateverTheHostBlockLength) {
    ::TempDir folder;
    const std::vector<Timed> phrase = {{100, {0x90, 36, 100}}, {100, kNoteOn},          {400, {0x90, 64, 90}},
                                       {900, {0x80, 36, 0}},   {1200, {0xB0, 64, 127}}, {1300, kNoteOff},
                                       {1300, {0x80, 64, 0}},  {1800, {0xB0, 64, 0}}};
    for (const char* selection : {"--program 0:4", "--combination 0:19"}) {
        SCOPED_TRACE(selection);
        const Render reference = RenderPhrase(folder, selection, phrase, "reference", 256);
        auto onset = [](const Render& r) {
            for (size_t i = 0; i < r.samples.size(); ++i)
                if (std::fabs(r.samples[i]) > 1e-3f)
                    return double(i / size_t(r.channels)) / kControllerRate;
            return -1.0;
        };
        for (const int block : {1, 3, 64, 512, 4096}) {
            SCOPED_TRACE(block);
            const Render r = RenderPhrase(folder, selection, phrase, "block" + std::to_string(block), block);
            // The tail ends once the sound has fallen silent, which moves with the onsets and,
            // where a reverb tail crosses -100 dB slowly, with the small level differences
            // between block lengths.
            const auto frames = [](const Render& x) { return double(x.samples.size() / size_t(x.channels)); };
            ASSERT_GT(frames(r), 2.45 * kControllerRate);
            EXPECT_NEAR(frames(r), frames(reference), 0.005 * kControllerRate);
            EXPECT_NEAR(onset(r), onset(reference), 0.002);
            for (double at = 0.1; at < 2.4; at += 0.05) {
                const double expected = Db(reference, at, at + 0.05);
                if (expected > -50.0) {
                    EXPECT_NEAR(Db(r, at, at + 0.05), expected, 1.5) << at;
                }
            }
        }
    }
}
