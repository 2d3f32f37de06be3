// The factory set as a musician meets it: every authored program and combination plays a
// note and a chord through render-framework cleanly and unlike the others, every effect
// type and routing is played by some factory sound, and every slot's first and last
// program sounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "DistinctSounds.h"
#include "TempDir.h"
#include "ZoltryFactorySounds.h"
#include "ZoltryLoadFixture.h"
#include "fx/Q9fxTypes.h"

using namespace zoltry_test;

namespace {

constexpr int kRate = 48000;

// Note 69, then a C major chord with the C below.
fs::path NoteAndChord(const ::TempDir& folder) {
    const fs::path midi = folder / "song.mid";
    WritePhrase(midi, sorvik::testing::noteThenChord(100, 900, 1000, 1800, 2400, {48, 60, 64, 67}));
    return midi;
}

// Renders every sound of the list side by side; their left channels in list order.
std::vector<std::vector<float>> RenderAll(const std::vector<FactorySound>& sounds, const fs::path& midi,
                                          const ::TempDir& folder) {
    std::vector<std::vector<float>> left(sounds.size());
    sorvik::testing::forEachInParallel(int(sounds.size()), sorvik::testing::kParallelHostRuns, [&](int k) {
        const fs::path out = folder / ("sound" + std::to_string(k) + ".wav");
        if (RenderSound(sounds[size_t(k)], midi, out, kRate))
            left[size_t(k)] = sorvik::testing::readLeft(out.string());
        std::error_code ec;
        fs::remove(out, ec);
    });
    return left;
}

void ExpectClean(const FactorySound& sound, const std::vector<float>& left) {
    SCOPED_TRACE(sound.selection + " " + sound.name);
    ASSERT_FALSE(left.empty());
    float peak = 0.0f;
    for (float v : left) {
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.02f);
    // The converter clamps at full scale; reaching it is clipping.
    EXPECT_LT(peak, 1.0f);
}

} // namespace

TEST(ZoltryFactorySounds, AuthoredProgramsAndCombinationsPlayCleanAndEachTheirOwn) {
    ::TempDir folder;
    const fs::path midi = NoteAndChord(folder);
    for (const int slot : {0, 21})
        for (const bool programs : {true, false}) {
            const std::vector<FactorySound> sounds = AuthoredSounds(slot, programs);
            ASSERT_FALSE(sounds.empty()) << slot;
            const auto left = RenderAll(sounds, midi, folder);
            for (size_t k = 0; k < sounds.size(); ++k)
                ExpectClean(sounds[k], left[k]);
            sorvik::testing::expectPairwiseDistinct(left, 0.05, programs ? "programs" : "combinations");
        }
}

TEST(ZoltryFactorySounds, EverySlotsFirstAndLastProgramSounds) {
    using velmar::q9app::Q9Preset;
    ::TempDir folder;
    const fs::path midi = NoteAndChord(folder);
    std::vector<FactorySound> sounds;
    for (int slot = 0; slot < Q9Preset::kSlots; ++slot) {
        const int type = Q9Preset::GetBankType(slot);
        if (type == 4 || type == 5)
            continue; // the user's banks
        for (const int n : {0, Q9Preset::GetProgramCount(slot) - 1})
            sounds.push_back(
                {"--program " + std::to_string(slot) + ":" + std::to_string(n), "", slot, false});
    }
    const auto left = RenderAll(sounds, midi, folder);
    for (size_t k = 0; k < sounds.size(); ++k)
        ExpectClean(sounds[k], left[k]);
}

// What the effect sections are given when the factory sounds load: the types of the
// switched-on slots, the insert routings (a drum program's own, series through the pan
// matrix for the others) and the master routings.
TEST(ZoltryFactorySounds, EveryEffectTypeAndRoutingIsPlayedBySomeFactorySound) {
    using velmar::q9app::INSERT_FX;
    GeneratedHost g;
    CQ9Host& host = *g.host;
    host.SetPreLoadData();
    std::set<int> types, insertRoutings, masterRoutings;
    auto use = [&](const INSERT_FX& b, bool drum, std::set<int>& routings) {
        for (int s = 0; s < 2; ++s)
            if (b.type[s] != 0 && (b.switches >> (2 * s) & 3) == 3)
                types.insert(b.type[s]);
        routings.insert(drum ? (b.switches >> 4 & 1) : 2);
    };
    host.SetMode(kProgramMode, true);
    for (const int slot : {0, 21, 39})
        for (int n = 0; n < Q9Preset::GetProgramCount(slot); ++n) {
            host.LoadProgram(0, slot, n, false);
            const PROG& p = host.GetTgData().prog[0];
            if (p.ifx.type[0] || p.ifx.type[1])
                use(p.ifx, p.oscMode == 2, insertRoutings);
        }
    host.SetMode(kCombinationMode, true);
    for (const int slot : {0, 21})
        for (const FactorySound& combination : AuthoredSounds(slot, false)) {
            host.LoadCombination(
                slot, std::stoi(combination.selection.substr(combination.selection.find(':') + 1)));
            const auto& tg = host.GetTgData();
            use(tg.mfx.slots, true, masterRoutings);
            for (int p = 0; p < 8; ++p)
                if (!tg.timbre[p].IsOff() && tg.timbre[p].ifxSwitch)
                    use(tg.prog[p].ifx, tg.prog[p].oscMode == 2, insertRoutings);
        }
    for (int type = 1; type < velmar::q9app::kQ9fxTypes; ++type)
        EXPECT_TRUE(types.count(type)) << "effect type " << type;
    EXPECT_EQ(insertRoutings, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(masterRoutings, (std::set<int>{0, 1}));
}

// The checks every extension's factory programs pass, on the suite's reference phrases
// played through render-framework: loudness within a few dB of each other, the dense
// chord inside full scale, the damper pressed at the first frame after the program load
// holding the note, the mod wheel and CC 74 changing the note, no onset burst, no DC and a
// silent tail.
TEST(ZoltryFactorySounds, AuthoredProgramsMeetTheSuitesReferenceChecks) {
    using namespace program_levels;
    ::TempDir folder;
    // The levels on the full reference phrase, on which they are calibrated; the others
    // in their short forms.
    const Phrase reference = referencePhrase(false);
    const Phrase phrases[] = {reference,
                              pedalPhrase(true),
                              controllerPhrase(true, 1, 0),
                              controllerPhrase(true, 1, 127),
                              controllerPhrase(true, 74, 20),
                              controllerPhrase(true, 74, 110)};
    const char* const names[] = {"reference", "pedal", "plain", "wheel", "dark", "bright"};
    for (int k = 0; k < 6; ++k)
        WritePhrase(folder / (std::string(names[k]) + ".mid"), phrases[k].midi);
    // Slot 0's programs, and those of the full-format bank that only it holds.
    std::vector<FactorySound> programs = AuthoredSounds(0, true);
    std::set<std::string> seen;
    for (const FactorySound& p : programs)
        seen.insert(p.name);
    for (const FactorySound& p : AuthoredSounds(21, true))
        if (!seen.count(p.name))
            programs.push_back(p);

    std::vector<Measures> measures(programs.size());
    sorvik::testing::forEachInParallel(int(programs.size()), sorvik::testing::kParallelHostRuns, [&](int n) {
        std::vector<Render> renders;
        for (int k = 0; k < 6; ++k) {
            const fs::path out = folder / (std::string(names[k]) + std::to_string(n) + ".wav");
            std::string error;
            if (!RenderSound(programs[size_t(n)], folder / (std::string(names[k]) + ".mid"), out,
                             kSampleRate))
                return;
            const auto render = readWav(out.string(), error);
            ASSERT_TRUE(render) << error;
            renders.push_back(*render);
            fs::remove(out);
        }
        Renders r;
        r.reference = &renders[0], r.pedal = &renders[1], r.plain = &renders[2];
        r.wheel = &renders[3], r.dark = &renders[4], r.bright = &renders[5];
        measures[size_t(n)] = measure(r, true, &reference);
    });

    std::vector<double> levels;
    for (const Measures& m : measures)
        levels.push_back(m.loudnessDb);
    std::nth_element(levels.begin(), levels.begin() + long(levels.size() / 2), levels.end());
    const double median = levels[levels.size() / 2];
    for (size_t n = 0; n < programs.size(); ++n) {
        const FactorySound& p = programs[n];
        SCOPED_TRACE(p.selection + " " + p.name);
        // Each sits at the reference within the band its level table gives it (the factory
        // sweep checks that on the full phrase): 3 dB, or 6 where headroom holds it lower.
        EXPECT_NEAR(measures[n].loudnessDb, median, kCharacterBand);
        for (const std::string& fault : failures(measures[n], Limits{})) {
            // The level is checked against the set's own above; a drum's strike is its
            // onset; the tuning sine has no overtones for CC 74 to move.
            if (fault.starts_with("loudness") || (p.kit && fault.starts_with("onset burst")) ||
                (p.name == "Sine" && fault.starts_with("CC 74")))
                continue;
            ADD_FAILURE() << fault;
        }
    }
}

TEST(ZoltryFrameworkHost, ACombinationIsTheWorkstationsOtherSelection) {
    const fs::path home = zoltry_test::TempHome();
    WriteMidi(home / "in.mid");
    const std::string files =
        " --midi '" + (home / "in.mid").string() + "' --out '" + (home / "out.wav").string() + "'";
    const struct {
        const char* arguments;
        const char* says;
    } refused[] = {
        {"ZoltryPlugin --combination 0:0 --program 0:1", "not both"},
        {"ZoltryPlugin --combination 3", "invalid --combination '3' (BANK:N"},
        {"SR4Core --combination 0:0", "takes no --combination"},
    };
    for (const auto& r : refused) {
        const HostRun run = RunHost(std::string("render-framework ") + r.arguments + files, home);
        EXPECT_EQ(run.status, 2) << r.arguments;
        EXPECT_NE(run.output.find(r.says), std::string::npos) << run.output;
    }
}
