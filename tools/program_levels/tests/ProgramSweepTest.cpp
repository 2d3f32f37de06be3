// The sweep's measures on made-up renders, and the level table's round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "ProgramSweep.h"

namespace program_levels {
namespace {

// A stereo render of `seconds`, each frame from `sample(t)`.
template <class F> Render made(double seconds, F sample) {
    Render render;
    const int frames = int(seconds * kSampleRate);
    for (int f = 0; f < frames; ++f) {
        const float s = float(sample(double(f) / kSampleRate));
        render.samples.push_back(s);
        render.samples.push_back(s);
    }
    return render;
}

double sine(double t, double amplitude) {
    return amplitude * std::sin(2.0 * std::numbers::pi * 440.0 * t);
}

TEST(ProgramSweepMeasures, LoudnessIsTheRmsOverTheSoundingWindowsOnly) {
    // A full-scale sine is -3 dB RMS; silence outside the windows does not count.
    const Render render = made(2.0, [](double t) { return t < 1.0 ? sine(t, 1.0) : 0.0; });
    EXPECT_NEAR(rmsDb(render, {{0.0, 1.0}}), -3.01, 0.05);
    EXPECT_NEAR(rmsDb(render, {{0.0, 0.5}, {0.5, 1.0}}), -3.01, 0.05);
    EXPECT_LT(rmsDb(render, {{1.0, 2.0}}), -150.0);
}

TEST(ProgramSweepMeasures, OnsetBurstDcAndPedalAreCaught) {
    const Phrase reference = referencePhrase(true);
    // A click at the onset of a quiet note, an offset during play, a tail that never settles.
    const Render clicked = made(reference.playTo + 2.5, [&](double t) {
        if (t >= reference.singleNote && t < reference.singleNote + 0.002)
            return 0.9;
        return t < reference.playTo ? sine(t, 0.02) + 0.01 : 0.001;
    });
    const Render silent = made(2.0, [](double) { return 0.0; });
    // A mod wheel that changes nothing, and a CC 74 that brightens (a third harmonic).
    const Render plain = made(1.0, [](double t) { return sine(t, 0.1); });
    const Render brighter = made(1.0, [](double t) { return sine(t, 0.1) + 0.1 * std::sin(6.0 * std::numbers::pi * 440.0 * t); });
    Measures m = measure({.reference = &clicked,
                          .pedal = &silent,
                          .plain = &plain,
                          .wheel = &plain,
                          .dark = &plain,
                          .bright = &brighter},
                         true);
    EXPECT_EQ(m.wheel, 0.0);
    EXPECT_NEAR(m.brightness, 1.0, 0.05); // the centroid from 440 Hz to about 880 Hz
    EXPECT_GT(m.onset, 1.5);
    EXPECT_NEAR(m.playMean, 0.01, 0.002);
    EXPECT_NEAR(m.tailMean, 0.001, 1e-6);
    const std::vector<std::string> faults = failures(m, {});
    ASSERT_EQ(faults.size(), 6u); // loudness, pedal, wheel, onset, play mean, tail mean
    EXPECT_TRUE(faults[0].starts_with("loudness"));
    EXPECT_TRUE(faults[1].starts_with("pedal"));
    EXPECT_TRUE(faults[2].starts_with("the mod wheel"));

    // A clean note at the reference loudness, held as well by the pedal, passes.
    const double amplitude = std::pow(10.0, kReferenceDb / 20.0) * std::sqrt(2.0);
    const Render clean = made(reference.playTo + 2.5, [&](double t) {
        return t < reference.playTo ? sine(t, amplitude * std::min(1.0, t / 0.005)) : 0.0;
    });
    const Render held = made(2.0, [&](double t) { return sine(t, amplitude); });
    m = measure({.reference = &clean, .pedal = &held}, true);
    EXPECT_TRUE(failures(m, {}).empty()) << failures(m, {}).front();
}

// CC 74 answers when it moves the note's spectral centroid: a change of level alone (what a
// gain into a clamp the note rarely reaches does) is no answer.
TEST(ProgramSweepMeasures, CC74CountsAChangeOfBrightnessNotOfLevel) {
    auto harmonics = [](double level, double third) {
        return made(1.3, [=](double t) {
            return level * (sine(t, 0.1) + third * std::sin(6.0 * std::numbers::pi * 440.0 * t));
        });
    };
    const Render plain = harmonics(1.0, 0.05);
    EXPECT_NEAR(spectralCentroid(harmonics(1.0, 0.0), {0.1, 1.1}), 440.0, 10.0);
    EXPECT_NEAR(spectralCentroid(plain, {0.1, 1.1}), 440.0 + 880.0 / 3.0, 15.0);
    const struct {
        const char* what;
        Render dark, bright;
        bool answers;
    } cases[] = {
        {"louder and softer only", harmonics(0.5, 0.05), harmonics(2.0, 0.05), false},
        {"the third harmonic cut", harmonics(1.0, 0.0), plain, true},
        {"the third harmonic raised", plain, harmonics(1.0, 0.1), true},
    };
    for (const auto& c : cases) {
        const Measures m = measure({.reference = &plain, .plain = &plain, .dark = &c.dark, .bright = &c.bright}, true);
        const std::vector<std::string> faults = failures(m, {.playing = true});
        const bool answered = std::none_of(faults.begin(), faults.end(),
                                           [](const std::string& f) { return f.starts_with("CC 74"); });
        EXPECT_EQ(answered, c.answers) << c.what << ": " << m.brightness;
    }
}

// The wheel and CC 74 are checked where the instrument maps them and the program sounds the
// controller phrase's note: an unmapped controller, or a kit silent on that key, has no path.
TEST(ProgramSweepMeasures, ControllersAreCheckedWhereMappedAndTheNoteSounds) {
    const Render plain = made(1.3, [](double t) { return sine(t, 0.1); });
    const Render silent = made(1.3, [](double) { return 0.0; });
    auto controllerFaults = [](const Render& note, const Limits& limits) {
        // The wheel and CC 74 leave the note as it is.
        const Measures m = measure(
            {.reference = &note, .plain = &note, .wheel = &note, .dark = &note, .bright = &note}, true);
        std::vector<std::string> faults = failures(m, limits);
        std::erase_if(faults, [](const std::string& f) {
            return !f.starts_with("the mod wheel") && !f.starts_with("CC 74");
        });
        return faults.size();
    };
    const struct {
        const char* what;
        const Render* note;
        Limits limits;
        size_t faults;
    } cases[] = {
        {"both mapped", &plain, {}, 2},
        {"no CC 74 in the map", &plain, {.brightnessPath = false}, 1},
        {"no wheel in the map", &plain, {.wheelPath = false}, 1},
        {"neither mapped", &plain, {.wheelPath = false, .brightnessPath = false}, 0},
        {"nothing on the note's key", &silent, {}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(controllerFaults(*c.note, c.limits), c.faults) << c.what;
}

// `sorvik-host about` names the programs that give a controller nothing to reach: the sweep
// checks that controller on every other program, and a line it cannot read leaves it on.
TEST(ProgramSweepAbout, NamesTheProgramsWithoutAControllersPathAndWhetherVelocityIsHeard) {
    const About about = parseAbout("velocity\tnot heard\nCC 74\tnot heard\t1:3\nCC 1\tnot heard\t0:0\n"
                                   "CC 74\tnot heard\t2:x\nCC 74\theard\t1:4\nwheel\tnot heard\t1:5\n");
    EXPECT_FALSE(about.velocity);
    EXPECT_TRUE(parseAbout("velocity\theard\n").velocity);
    EXPECT_TRUE(parseAbout("").velocity);
    const struct {
        int controller;
        const char* program;
        bool heard;
    } cases[] = {
        {74, "1:3", false}, {1, "1:3", true},  {1, "0:0", false}, {74, "0:0", true},
        {74, "1:30", true}, {74, "2:x", true}, {74, "1:4", true}, {1, "1:5", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(about.hears(c.controller, c.program), c.heard) << "CC " << c.controller << " " << c.program;
}

TEST(ProgramSweepControllerMap, ListsTheControllersSentToAParameter) {
    const std::optional<std::set<int>> map =
        mappedControllers(R"({"cc_map":{"1":31,"11":30,"64":65,"7":30},"pitch_bend":32})");
    ASSERT_TRUE(map);
    EXPECT_EQ(*map, (std::set<int>{1, 7, 11, 64}));
    EXPECT_EQ(mappedControllers(R"({"cc_map":{"74":null}})"), std::set<int>{});
    for (const char* text :
         {"", "[]", R"({"pitch_bend":3})", R"({"cc_map":{"x":1}})", R"({"cc_map":{"300":1}})"})
        EXPECT_FALSE(mappedControllers(text)) << text;
}

// A keyboard program silent on the reference phrase's A4 is a kit whose sounds lie on the
// drum keys; a short hit there, or a held note, is a keyboard program.
TEST(ProgramSweepMeasures, AProgramSilentOnTheLoneA4IsAKit) {
    const Phrase reference = referencePhrase(true);
    const double a4 = reference.singleNote;
    const Render kit = made(reference.playTo, [&](double t) { return t > a4 + 1.0 ? sine(t, 0.3) : 0.0; });
    const Render hit =
        made(reference.playTo, [&](double t) { return t > a4 && t < a4 + 0.05 ? sine(t, 0.3) : 0.0; });
    const Render held = made(reference.playTo, [](double t) { return sine(t, 0.3); });
    EXPECT_TRUE(silentOnTheLoneNote(kit, reference));
    EXPECT_FALSE(silentOnTheLoneNote(hit, reference));
    EXPECT_FALSE(silentOnTheLoneNote(held, reference));
}

TEST(ProgramSweepMeasures, AnOnsetBurstStandsAboveTheNoteThatFollowsIt) {
    // A pluck decaying with a 40 ms time constant is the note; a 2 ms burst three times the
    // note's level on a held tone, or on that pluck, is a burst.
    struct Case {
        const char* name;
        double tau;   // seconds; 0 for a held tone
        double burst; // level of the first 2 ms over the note's
        bool fails;
    };
    const Case cases[] = {
        {"held tone", 0.0, 1.0, false},
        {"pluck", 0.040, 1.0, false},
        {"burst on a held tone", 0.0, 3.0, true},
        {"burst on a pluck", 0.040, 3.0, true},
    };
    for (const Case& c : cases) {
        const Render render = made(0.5, [&](double t) {
            const double level = (c.tau > 0.0 ? std::exp(-t / c.tau) : 1.0) * (t < 0.002 ? c.burst : 1.0);
            return sine(t, 0.3 * level);
        });
        EXPECT_EQ(onsetRatio(render, 0.0) > 1.5, c.fails) << c.name << ": " << onsetRatio(render, 0.0);
    }
}

TEST(ProgramSweepMeasures, TheSilentTailIsWhatFollowsTheLastTrace) {
    const Phrase reference = referencePhrase(true);
    const double amplitude = std::pow(10.0, kReferenceDb / 20.0) * std::sqrt(2.0);
    // The host cuts 0.5 s after the output fell below -100 dB; a trace ringing out in the
    // first milliseconds of that is not part of the silent tail, a trace later on is.
    const double end = reference.playTo + 2.0;
    auto withTraceAt = [&](double at) {
        return made(end, [&, at](double t) {
            if (t < reference.playTo)
                return sine(t, amplitude * std::min(1.0, t / 0.005));
            return t >= at && t < at + 0.0003 ? 3.0e-6 : 0.0;
        });
    };
    const Render ringing = withTraceAt(end - 0.5);
    const Render late = withTraceAt(end - 0.2);
    EXPECT_EQ(measure({.reference = &ringing}, true).tailMean, 0.0);
    const std::vector<std::string> faults = failures(measure({.reference = &late}, true), {});
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_TRUE(faults[0].starts_with("mean")) << faults[0];
}

TEST(ProgramSweepMeasures, DenseChordPastFullScaleFails) {
    const Phrase reference = referencePhrase(true);
    const double amplitude = std::pow(10.0, kReferenceDb / 20.0) * std::sqrt(2.0);
    const Render loud = made(reference.playTo + 1.0, [&](double t) {
        return t < reference.denseFrom ? sine(t, amplitude) : sine(t, 1.2);
    });
    const std::vector<std::string> faults =
        failures(measure({.reference = &loud}, true), {.band = kBand, .playing = false});
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_TRUE(faults[0].starts_with("dense chord")) << faults[0];
}

// A kit on the pads' phrase: every hit a struck decaying tone at `level` dB RMS over its
// quarter second (key 38's `lowered` dB under the rest), the groove peaking at `dense`, plus
// an offset during play.
TEST(ProgramSweepMeasures, AKitIsHeldToItsBandUnlessItsHeadroomHoldsIt) {
    const Phrase kit = padPhrase(false, 36, 51);
    ASSERT_EQ(kit.sounding.size(), 16u);
    struct Case {
        const char* name;
        double level;  // dB RMS of the hits
        double dense;  // peak of the groove
        double offset; // during play
        std::vector<std::string> faults;
        double lowered = 0.0;
    };
    const Case cases[] = {
        {"at the reference", -24.0, 0.85, 0.0, {}},
        {"quiet, held there by its headroom", -29.0, 0.84, 0.0, {}},
        {"held by its headroom, but past the wider band", -31.0, 0.84, 0.0, {"loudness"}},
        {"quiet with headroom to spare", -29.0, 0.50, 0.0, {"loudness"}},
        {"past the kit's ceiling", -24.0, 0.92, 0.0, {"dense chord"}},
        {"offset during play", -24.0, 0.80, 0.01, {"mean"}},
        {"one key turned down to a trace", -24.0, 0.85, 0.0, {"mapped key 38"}, 40.0},
        {"one key well under the rest, still heard", -24.0, 0.85, 0.0, {}, 18.0},
    };
    // A tone decaying by e every 0.1 s has a quarter-second RMS of about 0.42 of its start.
    const double decay = 0.1;
    const double start = std::sqrt(2.0 * 0.25 / (decay * (1.0 - std::exp(-2.0 * 0.25 / decay))));
    for (const Case& c : cases) {
        const double amplitude = std::pow(10.0, c.level / 20.0) * std::sqrt(2.0) * start;
        // Each hit and the groove end with a 5 ms fade, as a pad's voice ends.
        auto fade = [](double t, double end) { return std::min(1.0, (end - t) / 0.005); };
        const Render render = made(kit.playTo + 2.5, [&](double t) {
            double x = 0.0;
            for (size_t k = 0; k < kit.sounding.size(); ++k) {
                const Window& hit = kit.sounding[k];
                const double level = amplitude * std::pow(10.0, (k == 2 ? -c.lowered : 0.0) / 20.0);
                if (t >= hit.from && t < hit.to)
                    x = sine(t - hit.from, level * std::exp(-(t - hit.from) / decay) * fade(t, hit.to));
            }
            if (t >= kit.denseFrom && t < kit.playTo)
                x = sine(t - kit.denseFrom, c.dense);
            return t < kit.playTo ? (x + c.offset) * fade(t, kit.playTo) : 0.0;
        });
        const Measures m = measure({.reference = &render, .key = 36}, false, &kit);
        EXPECT_NEAR(m.loudnessDb, c.level, 0.5) << c.name;
        const std::vector<std::string> faults = failures(m, {.kit = true, .everyKey = true});
        ASSERT_EQ(faults.size(), c.faults.size()) << c.name << ": " << (faults.empty() ? "" : faults[0]);
        for (size_t i = 0; i < faults.size(); ++i)
            EXPECT_TRUE(faults[i].starts_with(c.faults[i])) << c.name << ": " << faults[i];
    }
}

// A hit that stops dead is a stop; one that fades over a few milliseconds, decays away or
// is cut far below hearing is not.
TEST(ProgramSweepMeasures, AHardStopIsASoundFallingSilentWithinAMillisecond) {
    struct Case {
        const char* name;
        double level; // of the tone
        double fade;  // seconds of linear fade before 0.3 s; 0 for a cut
        double decay; // time constant of an exponential decay from the start; 0 for none
        bool stops;
    };
    const Case cases[] = {
        {"cut at -10 dB", 0.3, 0.0, 0.0, true},
        {"a 1 ms fade", 0.3, 0.001, 0.0, true},
        {"a 4 ms fade", 0.3, 0.004, 0.0, false},
        {"cut at -50 dB", 0.003, 0.0, 0.0, false},
        {"a decay cut below -80 dB", 0.3, 0.0, 0.02, false},
    };
    for (const Case& c : cases) {
        const Render render = made(0.6, [&](double t) {
            if (t >= 0.3)
                return 0.0;
            const double fade = c.fade > 0.0 ? std::min(1.0, (0.3 - t) / c.fade) : 1.0;
            const double decay = c.decay > 0.0 ? std::exp(-t / c.decay) : 1.0;
            return sine(t, c.level * fade * decay);
        });
        const HardStop stop = hardStop(render);
        EXPECT_EQ(stop.seconds >= 0.0, c.stops) << c.name << ": " << stop.seconds;
        if (c.stops) {
            EXPECT_NEAR(stop.seconds, 0.3, 0.001) << c.name;
        }
        // A pad kit is checked for it; a synthesizer's note-off may end a sound at once.
        Measures m;
        m.loudnessDb = kReferenceDb;
        m.stop = stop;
        const std::vector<std::string> faults = failures(m, {.kit = true});
        EXPECT_EQ(faults.size(), c.stops ? 1u : 0u) << c.name;
        EXPECT_TRUE(failures(m, {}).empty()) << c.name;
    }
}

// The first-frame note, the first-frame controllers, velocity, song-dense playing and the
// tail's end each name their fault; a measure not taken passes.
TEST(ProgramSweepMeasures, FirstFrameVelocitySongAndTailFaultsAreNamed) {
    Measures passing;
    passing.loudnessDb = kReferenceDb;
    ASSERT_TRUE(failures(passing, {}).empty());
    struct Case {
        const char* name;
        void (*spoil)(Measures&);
        const char* fault;
        bool velocityHeard = true;
    };
    const Case cases[] = {
        {"a silent first note", [](Measures& m) { m.firstNoteDb = -200.0, m.soonNoteDb = -24.0; },
         "first-frame note plays"},
        {"a silent first note after --state",
         [](Measures& m) { m.stateNoteDb = -200.0, m.soonNoteDb = -24.0; }, "first-frame note after --state"},
        {"a first note as quiet as the note 10 ms later",
         [](Measures& m) { m.firstNoteDb = m.stateNoteDb = -40.0, m.soonNoteDb = -38.0, m.laterNoteDb = -24.0; },
         nullptr},
        {"CC 7 ignored", [](Measures& m) { m.volumeDrop = 0.0; }, "CC 7 at 40"},
        {"CC 11 ignored", [](Measures& m) { m.expressionDrop = 0.5; }, "CC 11 at 40"},
        {"velocity unheard", [](Measures& m) { m.velocityDb = 0.5, m.velocityTone = 0.01; }, "velocity"},
        {"velocity unheard where the instrument hears none",
         [](Measures& m) { m.velocityDb = 0.5, m.velocityTone = 0.01; }, nullptr, false},
        {"velocity heard in tone alone", [](Measures& m) { m.velocityDb = 1.0, m.velocityTone = 0.2; },
         nullptr},
        {"song at full scale", [](Measures& m) { m.songPeak = 1.0f; }, "song-dense"},
        {"tail at the cap", [](Measures& m) { m.tailAtCap = true, m.tailRmsDb = -60.0; },
         "tail still sounds"},
    };
    for (const Case& c : cases) {
        Measures m = passing;
        c.spoil(m);
        const std::vector<std::string> faults = failures(m, {.velocity = c.velocityHeard});
        if (c.fault == nullptr) {
            EXPECT_TRUE(faults.empty()) << c.name << ": " << faults.front();
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << c.name;
        EXPECT_TRUE(faults[0].starts_with(c.fault)) << c.name << ": " << faults[0];
    }
}

// A render that runs on to the host's cap after the file's end is a tail that never ends.
TEST(ProgramSweepMeasures, ATailStillSoundingAtTheHostsCapIsCaught) {
    const Phrase reference = referencePhrase(true);
    for (const bool endless : {false, true}) {
        const double length = endless ? reference.end + kHostTailCap : reference.end + 1.0;
        const Render render =
            made(length, [&](double t) { return t < reference.playTo || endless ? sine(t, 0.01) : 0.0; });
        EXPECT_EQ(measure({.reference = &render}, true).tailAtCap, endless);
    }
}

// The phrases' notes are where their windows say, the first-frame note at frame 0.
TEST(ProgramSweepPhrases, TheFirstFrameNoteAndControllerStartAtFrameZero) {
    const std::vector<uint8_t> note = firstNotePhrase(true, 36).midi;
    const std::vector<uint8_t> first(note.begin() + 29, note.begin() + 33);
    EXPECT_EQ(first, (std::vector<uint8_t>{0x00, 0x90, 36, 100}));
    const std::vector<uint8_t> cc = firstControllerPhrase(true, 11, 38).midi;
    const std::vector<uint8_t> start(cc.begin() + 29, cc.begin() + 37);
    EXPECT_EQ(start, (std::vector<uint8_t>{0x00, 0xB0, 11, 40, 96, 0x90, 38, 100}));
    EXPECT_DOUBLE_EQ(firstControllerPhrase(true, -1, 38).first.from, 0.1);
    // The same note 10 ms (ten ticks at 960 a second) later, measured from there.
    const std::vector<uint8_t> soon = firstNotePhrase(true, 36, kSoonAfterFirst).midi;
    EXPECT_EQ(std::vector<uint8_t>(soon.begin() + 29, soon.begin() + 33), (std::vector<uint8_t>{10, 0x90, 36, 100}));
    EXPECT_DOUBLE_EQ(firstNotePhrase(true, 36, kSoonAfterFirst).first.from, kSoonAfterFirst);
}

// A loop player's pattern keys are each held in turn for a bar (half a bar in the coarse
// phrase), the whole of it the dense part.
TEST(ProgramSweepPhrases, ThePatternKeysAreHeldInTurn) {
    const Phrase phrase = patternPhrase(false, 28, 35);
    EXPECT_DOUBLE_EQ(phrase.denseFrom, 0.1);
    EXPECT_DOUBLE_EQ(phrase.playTo, 0.1 + 8 * 2.0);
    const std::vector<uint8_t> start(phrase.midi.begin() + 29, phrase.midi.begin() + 33);
    EXPECT_EQ(start, (std::vector<uint8_t>{96, 0x90, 28, 127}));
    EXPECT_DOUBLE_EQ(patternPhrase(true, 28, 29).playTo, 0.1 + 2 * 1.0);
}

// A kit's hard hits strike every key alone at velocity 127, after the pattern keys where it
// has them: a pad the groove plays softly is heard at its loudest too.
TEST(ProgramSweepPhrases, TheHardHitsStrikeEveryKeyAtVelocity127AfterThePatternKeys) {
    // Six rounds of the four keys a quarter second apart: six seconds.
    const Phrase hits = hardHitPhrase(false, 36, 39);
    EXPECT_DOUBLE_EQ(hits.denseFrom, 0.1);
    EXPECT_DOUBLE_EQ(hits.playTo, 0.1 + 6 * 4 * 0.25);
    auto at = hits.midi.begin();
    for (int round = 0; round < 6; ++round)
        for (int key = 36; key <= 39; ++key) {
            const std::vector<uint8_t> on = {0x90, uint8_t(key), 127};
            at = std::search(at, hits.midi.end(), on.begin(), on.end());
            ASSERT_NE(at, hits.midi.end()) << "round " << round << ", key " << key;
            ++at;
        }
    // A round longer than the span is played once, after the pattern keys.
    const Phrase after = hardHitPhrase(true, 36, 55, 28, 29);
    EXPECT_DOUBLE_EQ(after.playTo, 0.1 + 2 * 1.0 + 20 * 0.25);
    const std::vector<uint8_t> start(after.midi.begin() + 29, after.midi.begin() + 33);
    EXPECT_EQ(start, (std::vector<uint8_t>{96, 0x90, 28, 127}));
}

// An empty key range strikes nothing (and the phrase ends) instead of going round forever;
// the pattern keys before it are still held.
TEST(ProgramSweepPhrases, AnEmptyKeyRangeGivesHardHitsWithoutHits) {
    const Phrase none = hardHitPhrase(false, 40, 39);
    EXPECT_DOUBLE_EQ(none.playTo, 0.1);
    EXPECT_EQ(std::count(none.midi.begin(), none.midi.end(), uint8_t(0x90)), 0); // no note-on
    const Phrase patternsOnly = hardHitPhrase(true, 36, 35, 28, 29);
    EXPECT_DOUBLE_EQ(patternsOnly.playTo, 0.1 + 2 * 1.0);
    EXPECT_DOUBLE_EQ(patternsOnly.end, patternsOnly.playTo + 1.0);
}

TEST(ProgramSweepPhrases, ThePedalIsDownAtTheFirstFrameAndTheNoteComesWithTheReference) {
    const std::vector<uint8_t> midi = pedalPhrase(false).midi;
    // Header (14 bytes), track header (8), the tempo event (7), then the damper at delta 0
    // and the note 96 ticks (0.1 s) later, as the reference phrase's A4.
    const std::vector<uint8_t> start(midi.begin() + 29, midi.begin() + 37);
    EXPECT_EQ(start, (std::vector<uint8_t>{0x00, 0xB0, 64, 127, 96, 0x90, 69, 100}));
    EXPECT_DOUBLE_EQ(referencePhrase(false).singleNote, 0.1);
}

TEST(ProgramLevelTable, RewritingKeepsTrimsBandsAndTheirReasons) {
    TrimTable table;
    table.nameSpace = "hespa_resources";
    table.function = "hespaProgramLevels";
    table.entries = {{"Init Program", 0.0, kBand, {}},
                     {"Pad: \"Air\"", -1.25, kBand, {}},
                     {"FX: Drone", 2.5, kCharacterBand, {"Quiet by character: a distant drone."}}};
    const std::string text = writeTrimTable(table, "Hespa");
    std::string error;
    const std::optional<TrimTable> read = parseTrimTable(text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->nameSpace, table.nameSpace);
    EXPECT_EQ(read->function, table.function);
    ASSERT_EQ(read->entries.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read->entries[i].program, table.entries[i].program);
        EXPECT_DOUBLE_EQ(read->entries[i].trim, table.entries[i].trim);
        EXPECT_EQ(read->entries[i].band, table.entries[i].band);
        EXPECT_EQ(read->entries[i].comments, table.entries[i].comments);
    }
    EXPECT_EQ(writeTrimTable(*read, "Hespa"), text);
    EXPECT_FALSE(parseTrimTable("namespace x {\n    static const P levels = {\n  junk\n", error));

    // Entries packed several to a line (as clang-format leaves a table) read the same.
    const std::string packed = "namespace hespa_resources {\ninline const velmar::sorvik::tools::ProgramLevels& "
                               "hespaProgramLevels() {\n    static const P levels = {\n"
                               "        {\"Init Program\", 0.0f},   {\"Pad: \\\"Air\\\"\", -1.25f},\n"
                               "        // Quiet by character: a distant drone.\n"
                               "        {\"FX: Drone\", 2.5f, 6},\n    };\n";
    const std::optional<TrimTable> repacked = parseTrimTable(packed, error);
    ASSERT_TRUE(repacked) << error;
    EXPECT_EQ(writeTrimTable(*repacked, "Hespa"), text);
    EXPECT_FALSE(parseTrimTable("namespace x {\nP& f() {\n    static const P levels = {\n  {\"A\", 1.0f}, junk\n", error));
}

TEST(RenderDigests, AreTheMd5OfTheLittleEndianSamples) {
    Render render;
    render.samples = {1.0f, -0.5f};
    EXPECT_EQ(sampleDigest(render), "c446a1f48666591534f552325c68aadc");
    render.samples[1] = std::nextafter(-0.5f, 0.0f); // one bit apart is another digest
    EXPECT_NE(sampleDigest(render), "c446a1f48666591534f552325c68aadc");
}

TEST(RenderDigests, WritingReplacesTheSweptExtensionsAndKeepsTheOthers) {
    const std::string a(32, 'a'), b(32, 'b'), c(32, 'c');
    const std::vector<DigestEntry> list = {{"Hespa", "0:1", 48000, a, "Old"},
                                           {"Hespa", "0:2", 48000, a, "Gone"},
                                           {"Wenlo", "0:0", 44100, b, "Init Program"}};
    const std::vector<DigestEntry> fresh = {{"Hespa", "0:10", 48000, c, "Tenth"},
                                            {"Hespa", "0:1", 44100, c, "New"},
                                            {"Hespa", "0:1", 48000, b, "New"}};
    std::string error;
    const std::optional<std::vector<DigestEntry>> read = parseDigests(writeDigests(list, fresh), error);
    ASSERT_TRUE(read) << error;
    // Sorted by extension, bank and index (numerically), 48 kHz first.
    const std::vector<std::tuple<std::string, std::string, int, std::string>> expected = {
        {"Hespa", "0:1", 48000, b},
        {"Hespa", "0:1", 44100, c},
        {"Hespa", "0:10", 48000, c},
        {"Wenlo", "0:0", 44100, b}};
    ASSERT_EQ(read->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(std::tie((*read)[i].instrument, (*read)[i].program, (*read)[i].rate, (*read)[i].digest),
                  expected[i]);
    EXPECT_EQ((*read)[0].name, "New");
}

TEST(RenderDigests, MalformedLinesAreRefused) {
    std::string error;
    for (const char* text : {"Hespa\t0:1\t48000\tabc\tShort digest\n", "Hespa\t0:1\t48000\n",
                             "Hespa\t0:1\tfast\taaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\tName\n"}) {
        EXPECT_FALSE(parseDigests(text, error)) << text;
        EXPECT_NE(error.find("line 1"), std::string::npos);
    }
    EXPECT_TRUE(parseDigests("# a comment\n\n", error));
}

} // namespace
} // namespace program_levels
