// Palvio as a musician plays it, through the host library on the built extension:
// MIDI files with pitch bend, mod wheel, sustain pedal and controllers move the sound,
// and every factory program sounds, stays in range, differs from every other and
// keeps the oscillators the panel does not show silent unless it means them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HostRenderSupport.h"
#include "MidiBytes.h"
#include "audiounit/ParameterTree.h"
#include "foundation/Data.h"
#include "foundation/Value.h"
#include "host/ExtensionLoader.h"
#include "host/MidiFile.h"
#include "host/Renderer.h"

namespace {

// Each test turns a timed MIDI script into a parsed file, loads the extension anew, renders
// offline into two float buffers and measures windows of them. The windows are given in the
// milliseconds of the script, so a changed message time needs its windows changed too. Order
// matters: a program is selected before the render, while a parameter is set in the callback that
// runs between allocation and the first block. The last test reduces each render to a spectral
// profile and compares the profiles in pairs.
constexpr int kPlayRate = 48000;

using Timed = host::test::TimedMessage;

// A parse failure is recorded without stopping the test and yields an empty optional, so callers
// assert on the result before dereferencing it.
std::optional<host::MidiFile> midiOf(std::vector<Timed> events, uint32_t endMs) {
    std::string error;
    auto midi = host::MidiFile::parse(host::test::timedMidi(std::move(events), endMs), error);
    EXPECT_TRUE(midi) << error;
    return midi;
}

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
};

// Returns null after recording the error, so callers assert on it. A new load per call keeps the
// notes, controllers and effect tails of one render out of the next.
std::unique_ptr<host::Extension> loadPalvio() {
    host::ExtensionLoader loader(PALVIO_EXTENSIONS_DIR);
    std::string error;
    auto extension = loader.load("Palvio", error);
    EXPECT_TRUE(extension) << error;
    return extension;
}

// `prepare` acts as the user would once the audio unit is ready to play.
Stereo render(host::Extension& extension, const host::MidiFile& midi, double tailSeconds,
              const std::function<void()>& prepare = {}) {
    host::Renderer renderer(extension.audioUnit());
    std::string error;
    Stereo out;
    EXPECT_TRUE(renderer.allocate(kPlayRate, 512, error)) << error;
    // Runs after allocate() and before the first block. An empty function converts to false, so
    // callers without a preparation leave it out.
    if (prepare)
        prepare();
    EXPECT_TRUE(renderer.render(
        midi, {}, tailSeconds,
        [&](std::span<const float* const> channels, uint32_t frames) {
            // Blocks are appended in order, so index i is frame i of the whole render. Two output
            // channels are assumed here without a check.
            out.left.insert(out.left.end(), channels[0], channels[0] + frames);
            out.right.insert(out.right.end(), channels[1], channels[1] + frames);
            return true;
        },
        {}, error))
        << error;
    return out;
}

// At 48 frames per millisecond, 100 ms is frame 4800; fractions of a frame are cut off.
size_t playFrameOf(double ms) {
    return size_t(ms * kPlayRate / 1000.0);
}

double rms(const std::vector<float>& x, double fromMs, double toMs) {
    const size_t from = playFrameOf(fromMs);
    // Only the end is clamped to the buffer. A window that starts past the end runs no iteration
    // and gives 0.0 instead of dividing by zero.
    const size_t to = std::min(playFrameOf(toMs), x.size());
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(x[i]) * x[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// How much of the level lies in the upper spectrum: the first difference against the signal.
double brightness(const std::vector<float>& x, double fromMs, double toMs) {
    // Kept as long as x, with element 0 left at zero, so the same millisecond window covers the
    // same frames in both signals.
    std::vector<float> difference(x.size());
    for (size_t i = 1; i < x.size(); ++i)
        difference[i] = x[i] - x[i - 1];
    // The ratio cancels loudness: a sine gives 2 sin(pi f / rate), about 0.13 at 1 kHz and 1.22 at
    // 10 kHz, at whatever level. The floor keeps a silent window from dividing by zero.
    return rms(difference, fromMs, toMs) / std::max(rms(x, fromMs, toMs), 1e-12);
}

// Frequency from the upward zero crossings (linearly interpolated).
double frequency(const std::vector<float>& x, double fromMs, double toMs) {
    // The window should hold one steady pitch, since a bend or a second note inside it would blur
    // the crossings.
    return sorvik::testing::zeroCrossingFrequency(x, playFrameOf(fromMs), playFrameOf(toMs), kPlayRate);
}

// The (bank, index) of the program of that name.
bool findProgram(const host::Extension& extension, const std::string& name, uint64_t& bank, uint64_t& index) {
    // The first match wins; when there is none, bank and index keep the caller's values.
    for (const auto& program : extension.programs()) {
        if (program.name == name) {
            bank = program.bank;
            index = program.index;
            return true;
        }
    }
    return false;
}

TEST(PalvioPlaying, PitchBendAndTheSustainPedalPlayAsOnAnySynthesizer) {
    auto extension = loadPalvio();
    ASSERT_TRUE(extension);
    uint64_t bank = 0;
    uint64_t index = 0;
    ASSERT_TRUE(findProgram(*extension, "Pure Triangle", bank, index));
    ASSERT_TRUE(extension->selectProgram(bank, index));
    const std::optional<host::MidiFile> midi = midiOf(
        {
            // A4 bent fully up halfway through: the program's bend range is 2 semitones.
            {100, {0x90, 69, 100}},
            {800, {0xE0, 0x7F, 0x7F}},
            {1500, {0xE0, 0x00, 0x40}},
            {1600, {0x80, 69, 0}},
            // With the pedal down the note outlives its note-off until the pedal lifts.
            {2000, {0xB0, 64, 127}},
            {2100, {0x90, 72, 100}},
            {2300, {0x80, 72, 0}},
            {3200, {0xB0, 64, 0}},
            // Without it the note ends with its key.
            {4000, {0x90, 72, 100}},
            {4200, {0x80, 72, 0}},
        },
        5000);
    ASSERT_TRUE(midi);
    const Stereo out = render(*extension, *midi, 0.2);

    // Both windows start 200 ms after the note or bend message and stop 50 ms before the next
    // message, so neither contains a pitch change.
    const double straight = frequency(out.left, 300, 750);
    const double bent = frequency(out.left, 1000, 1450);
    // 1200 times log2 of a ratio is in cents; 5 cents at 440 Hz is about 1.3 Hz. The bend is
    // measured against the straight pitch, not 440, so a small tuning offset does not count twice:
    // 200 cents up is a ratio of 1.122, near 494 Hz.
    EXPECT_NEAR(1200.0 * std::log2(straight / 440.0), 0.0, 5.0);
    EXPECT_NEAR(1200.0 * std::log2(bent / straight), 200.0, 5.0) << "a full bend moves by the bend range";

    // Level while the key is down, the reference for the three checks below. It must be clearly
    // audible, or the relative limits would mean nothing.
    const double held = rms(out.left, 2100, 2300);
    ASSERT_GT(held, 0.01);
    // Between the note-off at 2300 and the pedal lift at 3200, so only the pedal can keep the note
    // up. The next window starts 400 ms after the lift and allows 1 percent, or -40 dB.
    EXPECT_GT(rms(out.left, 2800, 3100), 0.5 * held) << "the pedal sustains the released note";
    EXPECT_LT(rms(out.left, 3600, 3900), 0.01 * held) << "lifting the pedal releases it";
    EXPECT_LT(rms(out.left, 4700, 4900), 0.01 * held) << "without the pedal the note ends";
}

TEST(PalvioPlaying, CutoffModWheelAndExpressionControllersMoveTheSound) {
    // No program is selected, so the unit plays what it starts with.
    auto extension = loadPalvio(); // Init: two saws, the wheel closes the filter
    ASSERT_TRUE(extension);
    const std::optional<host::MidiFile> midi = midiOf(
        {
            {0, {0xB0, 74, 127}},
            {100, {0x90, 57, 100}},
            {1000, {0xB0, 74, 20}}, // cutoff down
            {2000, {0xB0, 74, 127}},
            {3000, {0xB0, 1, 127}}, // mod wheel up
            {4000, {0xB0, 1, 0}},
            {5000, {0xB0, 11, 30}}, // expression down
            {5900, {0x80, 57, 0}},
        },
        6000);
    ASSERT_TRUE(midi);
    const Stereo out = render(*extension, *midi, 0.2);

    // One note is held from 100 to 5900 ms, so differences between windows come from the
    // controllers. Each controller is put back before the next moves: CC 74 returns to 127 at
    // 2000, which makes this first window a fair reference for the wheel as well.
    const double open = brightness(out.left, 400, 950);
    const double closed = brightness(out.left, 1300, 1950);
    EXPECT_LT(closed, 0.5 * open) << "CC 74 closes the cutoff";
    EXPECT_GT(brightness(out.left, 2300, 2950), 1.5 * closed) << "and opens it again";
    EXPECT_LT(brightness(out.left, 3300, 3950), 0.8 * open) << "CC 1 drives the wheel's route to the cutoff";

    // Taken after the wheel is back at 0 and before CC 11 falls, so the drop below is due to
    // expression alone.
    const double loud = rms(out.left, 4300, 4950);
    ASSERT_GT(loud, 0.01);
    EXPECT_LT(rms(out.left, 5300, 5850), 0.2 * loud) << "CC 11 lowers the level";
}

// Choosing an effect type is enough to hear it; "Bypass" silences it again.
TEST(PalvioPlaying, AChosenEffectIsHeardAndBypassSwitchesItOff) {
    const std::optional<host::MidiFile> midi = midiOf({{100, {0x90, 60, 100}}, {400, {0x80, 60, 0}}}, 1200);
    ASSERT_TRUE(midi);
    double tails[2] = {};
    // Pass 0 renders the bypass and pass 1 the reverb, each on its own instance, so no tail
    // crosses over.
    for (int reverb = 0; reverb < 2; ++reverb) {
        auto extension = loadPalvio(); // Init: no release, so only an effect's tail follows the note
        ASSERT_TRUE(extension);
        std::shared_ptr<au::Parameter> type;
        for (const auto& parameter : extension->audioUnit()->parameterTree()->allParameters())
            if (parameter->name() == "FX2 Type")
                type = parameter;
        ASSERT_TRUE(type);
        // 26 types from "Bypass"; "Hall Reverb" is the 25th.
        const float value = reverb ? 24.0f / 25.0f : 0.0f;
        // Confirms that the normalized value names the intended type: index 24 over 25 steps is
        // 0.96. A changed type list fails here rather than as a puzzling tail level.
        EXPECT_EQ(type->stringFromValue(&value), reverb ? "Hall Reverb" : "Bypass");
        const Stereo out = render(*extension, *midi, 0.0, [&] { type->setValue(value); });
        ASSERT_GT(rms(out.left, 150, 400), 0.01);
        // Starts 300 ms after the note-off and ends before the file does at 1200 ms, so no extra
        // tail time is requested. Both channels count, so a reverb heard on one side is enough.
        tails[reverb] = rms(out.left, 700, 1100) + rms(out.right, 700, 1100);
    }
    EXPECT_LT(tails[0], 1e-4) << "a bypassed slot adds nothing";
    EXPECT_GT(tails[1], 1e-3) << "the chosen reverb is heard after the note";
}

// Log energies of third-octave bands (biquad band-passes, 63 Hz to 12.5 kHz) in three
// parts of the phrase: melody, chord and tail.
std::vector<double> bandProfile(const Stereo& s) {
    // Holds 72 values, three parts for each of 24 bands, in the same order for every render so
    // that distance() can compare them by index.
    std::vector<double> profile;
    // The borders match the phrase of the factory program test: chord at 800 ms, release at 1900
    // ms. The render must run beyond 1900 ms, or the last part's length is zero or wraps as an
    // unsigned difference.
    const size_t parts[4] = {0, playFrameOf(800), playFrameOf(1900), s.left.size()};
    for (int band = 0; band < 24; ++band) {
        // Three bands make an octave: band 0 is 63 Hz, band 3 is 126 Hz.
        const double f = 63.0 * std::exp2(double(band) / 3.0);
        const double w = 2.0 * std::numbers::pi * f / kPlayRate;
        // 4.3 is the Q of a band a third of an octave wide, 1 / (2^(1/6) - 2^(-1/6)).
        const double alpha = std::sin(w) / (2.0 * 4.3);
        const double a0 = 1.0 + alpha;
        const double b0 = alpha / a0;
        const double a1 = -2.0 * std::cos(w) / a0;
        const double a2 = (1.0 - alpha) / a0;
        double energy[3] = {};
        // The filter starts at rest for each band but runs on across the part borders, so its
        // ringing from the chord reaches slightly into the tail.
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        for (size_t i = 0; i < s.left.size(); ++i) {
            const double x = 0.5 * (double(s.left[i]) + double(s.right[i]));
            // A band-pass with unity gain at its centre has b1 = 0 and b2 = -b0, hence no x1 term.
            const double y = b0 * x - b0 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            const int part = i < parts[1] ? 0 : (i < parts[2] ? 1 : 2);
            energy[part] += y * y;
        }
        // Dividing by the frame count makes parts of unequal length comparable. The 1e-10 floor
        // turns silence into -100 dB instead of minus infinity, which would spoil the distances.
        for (int part = 0; part < 3; ++part)
            profile.push_back(10.0 *
                              std::log10(energy[part] / double(parts[part + 1] - parts[part]) + 1e-10));
    }
    return profile;
}

// Root mean square difference in dB; both profiles must have the same, nonzero length. A
// difference of 3 dB everywhere gives 3.0, while 12 dB in a single one of 72 values gives only
// 1.41.
double distance(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum / double(a.size()));
}

// The macro parameter values of the current program, by parameter name.
std::map<std::string, double> currentValues(const host::Extension& extension) {
    // Reads the saved state rather than the parameter objects: kernelData holds JSON whose "param"
    // object is keyed by decimal parameter address. An unexpected shape returns an empty map,
    // which the caller's assertion catches.
    std::map<std::string, double> values;
    const fnd::Value state = extension.audioUnit()->fullState();
    if (!state.isDictionary() || !state.contains("kernelData") || !state["kernelData"].isData())
        return values;
    const std::vector<uint8_t>& bytes = state["kernelData"].asData().bytes();
    // With exceptions switched off, malformed text gives a discarded value that fails the
    // is_object() test below.
    const nlohmann::json json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!json.is_object() || !json.contains("param"))
        return values;
    for (const auto& parameter : extension.audioUnit()->parameterTree()->allParameters()) {
        const std::string key = std::to_string(parameter->address());
        if (json["param"].contains(key))
            values[parameter->name()] = json["param"][key].get<double>();
    }
    return values;
}

TEST(PalvioPlaying, EveryFactoryProgramSoundsInRangeAndDiffersFromEveryOther) {
    // Programs built on four oscillators on purpose.
    const std::set<std::string> fourOscillators = {"Four Saw Strings", "Organ Drawbars"};
    // Copied out so that the list outlives the instance it came from; each program is then
    // rendered on an instance of its own.
    std::vector<host::Extension::Program> programs;
    {
        auto extension = loadPalvio();
        ASSERT_TRUE(extension);
        programs = extension->programs();
    }
    ASSERT_GE(programs.size(), 49u) << "Init and at least 48 authored programs";
    std::set<uint64_t> banks;
    for (const auto& program : programs)
        banks.insert(program.bank);
    EXPECT_TRUE(banks.count(0) && banks.count(1)) << "the programs fill two banks";

    // At 250 and 500 ms the note-off is listed before the next note-on, so the melody does not
    // overlap. The file ends with the chord's release, and the 0.6 s passed to render() supplies
    // the tail part of the profile.
    const std::optional<host::MidiFile> midi = midiOf(
        {
            {0, {0x90, 60, 100}},
            {250, {0x80, 60, 0}},
            {250, {0x90, 64, 90}},
            {500, {0x80, 64, 0}},
            {500, {0x90, 67, 110}},
            {750, {0x80, 67, 0}},
            {800, {0x90, 48, 90}},
            {800, {0x90, 60, 90}},
            {800, {0x90, 64, 90}},
            {800, {0x90, 67, 90}},
            {1900, {0x80, 48, 0}},
            {1900, {0x80, 60, 0}},
            {1900, {0x80, 64, 0}},
            {1900, {0x80, 67, 0}},
        },
        1900);
    ASSERT_TRUE(midi);
    std::vector<std::vector<double>> profiles;
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name);
        auto extension = loadPalvio();
        ASSERT_TRUE(extension);
        ASSERT_TRUE(extension->selectProgram(program.bank, program.index));
        const Stereo out = render(*extension, *midi, 0.6);
        float peak = 0.0f;
        for (const std::vector<float>* channel : {&out.left, &out.right}) {
            for (float v : *channel) {
                // Needed beside the peak: std::max(peak, NaN) keeps the old peak, so a NaN would
                // otherwise go unnoticed.
                ASSERT_TRUE(std::isfinite(v));
                peak = std::max(peak, std::fabs(v));
            }
        }
        EXPECT_GT(peak, 0.01f) << "silent";
        EXPECT_LT(peak, 0.999f) << "reaches full scale";
        // One profile per program in list order. The fatal assertions leave the test altogether,
        // so the pair loop below can use one index for both lists.
        profiles.push_back(bandProfile(out));

        const std::map<std::string, double> values = currentValues(*extension);
        ASSERT_TRUE(values.count("Osc3 Level") && values.count("Osc4 Level"));
        if (!fourOscillators.count(program.name)) {
            // Exact zero is meant: even a tiny level would be an oscillator the panel does not
            // show.
            EXPECT_EQ(values.at("Osc3 Level"), 0.0) << "oscillator 3 sounds unseen";
            EXPECT_EQ(values.at("Osc4 Level"), 0.0) << "oscillator 4 sounds unseen";
        } else {
            EXPECT_GT(values.at("Osc3 Level") + values.at("Osc4 Level"), 0.0);
        }
    }
    double closest = 1e9;
    std::string closestPair;
    for (size_t a = 0; a < profiles.size(); ++a) {
        // Starting at a + 1 visits each pair once and skips a program against itself; 49 programs
        // make 1176 pairs.
        for (size_t b = a + 1; b < profiles.size(); ++b) {
            const double d = distance(profiles[a], profiles[b]);
            // The name must be stored before closest is lowered on the next line, or the
            // comparison would no longer hold.
            if (d < closest)
                closestPair = programs[a].name + " and " + programs[b].name;
            closest = std::min(closest, d);
            EXPECT_GT(d, 1.5) << programs[a].name << " and " << programs[b].name << " sound alike";
        }
    }
    // Reached even when pairs were too close, since those checks do not stop the test, so the
    // smallest distance is reported either way.
    RecordProperty("closest_pair_db", std::to_string(closest));
    std::printf("closest factory programs: %s, %.2f dB apart\n", closestPair.c_str(), closest);
}

} // namespace
