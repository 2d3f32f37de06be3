// The generated factory presets: image sizes, slot 0's authored sounds, and every
// program, kit and combination of every slot loaded into a host as a playable sound that
// names only multisounds and drum sounds the sample data holds, heard on output bus 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "ZoltryLoadFixture.h"
#include "app/PathResolver.h"
#include "app/Q9NameText.h"
#include "tg/Q9SampleDirectory.h"

using namespace zoltry_test;
using velmar::q9app::MultisoundZone;
using velmar::q9app::Q9SampleDirectory;

namespace {

namespace fs = std::filesystem;

const fs::path kData = ZOLTRY_DATA_DIR;

bool MultisoundExists(int bank, int number) {
    const MultisoundZone* zones = nullptr;
    int count = 0;
    return number >= 0 && number < CQ9Host::GetNumMultiSamplesInBank(bank) &&
           Q9SampleDirectory::Installed().Multisound(bank, number, &zones, &count) != nullptr;
}

int SoundingKeys(const DRUMKIT& kit, std::string& problem) {
    int keys = 0;
    for (int k = 0; k < 128; ++k) {
        const auto& key = kit.keys[k];
        if (key.Number() == 0)
            continue;
        ++keys;
        if (key.Number() >= CQ9Host::GetNumDrumSamplesInBank(key.bank) ||
            !Q9SampleDirectory::Installed().DrumSample(key.bank, key.Number()))
            problem = "key " + std::to_string(k) + " names a missing drum sound";
        if (key.bus != 0)
            problem = "key " + std::to_string(k) + " plays on the alternate pair";
    }
    return keys;
}

// Empty when the program as loaded plays something the data holds.
std::string SoundProblem(const PROG& p) {
    const std::string name = velmar::q9app::fix_ascii<13>(p.name);
    if (name.find_first_not_of(' ') == std::string::npos)
        return "no name";
    for (int slot = 0; slot < 2; ++slot) {
        if (p.ifx.type[slot] > 34)
            return "effect type " + std::to_string(p.ifx.type[slot]);
        // An effect slot left empty is switched off, so nothing of it can sound.
        if (p.ifx.type[slot] == 0 && (p.ifx.switches >> (2 * slot) & 3) != 0)
            return "an empty effect slot switched on";
    }
    if (p.oscMode == 2) {
        std::string problem;
        if (SoundingKeys(p.drumKit, problem) < 8)
            return "a kit of fewer than eight sounds";
        return problem;
    }
    if (p.oscMode > 1)
        return "oscillator mode " + std::to_string(p.oscMode);
    if (!MultisoundExists(p.osc1Bank, p.osc1Number))
        return "oscillator 1 names a missing multisound";
    if (p.oscMode == 1 && !MultisoundExists(p.osc2Bank, p.osc2Number))
        return "oscillator 2 names a missing multisound";
    for (int o = 0; o <= p.oscMode; ++o)
        if (p.osc[o].vda.level == 0 || p.osc[o].vda.attackLevel == 0)
            return "oscillator " + std::to_string(o + 1) + " is silent";
    return {};
}

} // namespace

TEST(ZoltryFactoryPresets, ImagesHaveTheSizesTheirLayoutsAddress) {
    EXPECT_GE(fs::file_size(kData / "preset_prog.bin"), 818800u);
    EXPECT_GE(fs::file_size(kData / "preset_combi.bin"), 1246120u);
    EXPECT_GE(fs::file_size(kData / "preset_drumkit.bin"), 241527u);
    EXPECT_EQ(fs::file_size(kData / "preset_best.cards"), 186900u);
    GeneratedHost g;
    EXPECT_TRUE(g.host->GetPreset()->IsLoaded());
    EXPECT_TRUE(g.host->IsBestLoaded());
}

TEST(ZoltryFactoryPresets, SlotZeroBeginsWithAuthoredSoundsNamedByKind) {
    GeneratedHost g;
    CQ9Host& host = *g.host;
    host.SetPreLoadData();
    const char* const names[] = {"Grand Piano", "E.Piano", "Tine EPiano", "Drawbar Orgn", "Strings",
                                 "Warm Pad",    "Brass",   "Finger Bass", "Saw Lead",     "Pluck",
                                 "Bell",        "Sine",    "GM Drums"};
    for (int n = 0; n < 13; ++n) {
        host.LoadProgram(0, 0, n, false);
        EXPECT_EQ(Name(host.GetTgData().prog[0].name), names[n]);
    }
    // The pitch test's program: one oscillator on a sine, nothing moving its pitch.
    host.LoadProgram(0, 0, 11, false);
    const PROG& sine = host.GetTgData().prog[0];
    EXPECT_EQ(sine.oscMode, 0);
    EXPECT_EQ(CQ9Host::GetMultiSampleNameInBank(sine.osc1Bank, sine.osc1Number).substr(0, 4), "Sine");
    EXPECT_EQ(sine.mg[0].intensity, 0);
    EXPECT_EQ(sine.osc[0].pitch.startLevel, 0);
    EXPECT_EQ(sine.osc[0].pitch.attackLevel, 0);
    // The first kit follows the General MIDI drum map.
    host.LoadDrumKit(0, 0, 0);
    const DRUMKIT& kit = host.GetTgData().prog[0].drumKit;
    EXPECT_EQ(Name(kit.name), "GM Kit");
    for (const auto& [key, kind] : {std::pair{36, "Kick"}, {38, "Snare"}, {42, "Hat"}, {49, "Crash"}}) {
        const std::string name = CQ9Host::GetDrumSampleNameInBank(kit.keys[key].bank, kit.keys[key].Number());
        EXPECT_FALSE(name.empty()) << key;
        EXPECT_NE(kit.keys[key].Number(), 0) << key << " " << kind;
    }
    // Generated programs are named for their kind and what they change.
    host.LoadProgram(0, 0, 20, false);
    EXPECT_NE(Name(host.GetTgData().prog[0].name).find(' '), std::string::npos);
}

TEST(ZoltryFactoryPresets, EveryProgramOfEverySlotLoadsAsAPlayableSoundOnBusOne) {
    GeneratedHost g;
    CQ9Host& host = *g.host;
    host.SetPreLoadData();
    ASSERT_EQ(host.GetMode(), kProgramMode);
    int loaded = 0;
    for (int slot = 0; slot < Q9Preset::kSlots; ++slot) {
        const int type = Q9Preset::GetBankType(slot);
        if (type == 4 || type == 5)
            continue; // user and library slots hold what the user wrote
        const int count = Q9Preset::GetProgramCount(slot);
        for (int n = 0; n < (type == 2 ? 200 : count); ++n) {
            if (type == 2 && n >= count && n < 100)
                continue;
            host.LoadProgram(0, slot, n, false);
            const std::string problem = SoundProblem(host.GetTgData().prog[0]);
            EXPECT_TRUE(problem.empty()) << slot << ":" << n << " " << problem;
            EXPECT_EQ(host.GetTgData().timbre[0].busAB, 1);
            ++loaded;
        }
    }
    EXPECT_EQ(loaded, 100 * 3 + 50 * 15 + 100 * 3 + 100 + 200 + 10 * 120 + 100);
}

// What a loaded program plays, without its name: the record with each oscillator's
// multisound reference replaced by the zones it resolves to (multisounds of different slots
// often play the same samples, from tables of their own).
std::string SoundOf(PROG p) {
    std::memset(p.name, 0, sizeof p.name);
    auto zonesOf = [](uint8_t& bank, uint8_t& number) {
        const MultisoundZone* zones = nullptr;
        int count = 0;
        Q9SampleDirectory::Installed().Multisound(bank, number, &zones, &count);
        return std::pair{zones, count};
    };
    const auto first = zonesOf(p.osc1Bank, p.osc1Number), second = zonesOf(p.osc2Bank, p.osc2Number);
    if (p.oscMode != 2)
        p.osc1Bank = p.osc1Number = p.osc2Bank = p.osc2Number = 0;
    // Past its first 178 bytes a program holds only its drum kit, which only a kit program plays.
    std::string bytes(reinterpret_cast<const char*>(&p),
                      p.oscMode == 2 ? sizeof p : Q9Preset::kCardProgramSize);
    if (p.oscMode != 2)
        for (const auto& [zones, count] : {first, second})
            if (zones)
                bytes.append(reinterpret_cast<const char*>(zones), size_t(count) * sizeof(MultisoundZone));
    return bytes;
}

// A player browsing the factory programs by name meets each sound once: programs of the
// factory slots that share a name play the same sound, and programs named apart play sounds
// apart (except the full bank's forms of slot 0's authored cards, under the same names).
TEST(ZoltryFactoryPresets, ProgramsOfOneNamePlayOneSoundAndNoSoundHasTwoNames) {
    GeneratedHost g;
    CQ9Host& host = *g.host;
    host.SetPreLoadData();
    std::map<std::string, std::pair<std::string, std::string>> byName; // name -> sound, "slot:n"
    std::map<std::string, std::string> bySound;                        // sound -> name
    for (int slot = 0; slot < Q9Preset::kSlots; ++slot) {
        const int type = Q9Preset::GetBankType(slot);
        if (type < 1 || type > 3)
            continue;
        for (int n = 0; n < Q9Preset::GetProgramCount(slot); ++n) {
            host.LoadProgram(0, slot, n, false);
            const PROG& p = host.GetTgData().prog[0];
            const std::string name = Name(p.name), sound = SoundOf(p);
            const std::string at = std::to_string(slot) + ":" + std::to_string(n);
            const auto [named, fresh] = byName.emplace(name, std::pair{sound, at});
            const bool authoredAgain = slot == 21 && named->second.second == "0:" + std::to_string(n);
            EXPECT_TRUE(fresh || authoredAgain || named->second.first == sound)
                << at << " \"" << name << "\" is another sound than " << named->second.second;
            const auto [same, distinct] = bySound.emplace(sound, name);
            EXPECT_TRUE(distinct || authoredAgain || same->second == name)
                << at << " \"" << name << "\" plays \"" << same->second << "\"";
        }
    }
    EXPECT_GT(byName.size(), 300u);
}

TEST(ZoltryFactoryPresets, EveryKitOfEverySlotSoundsOnTheMainPair) {
    GeneratedHost g;
    CQ9Host& host = *g.host;
    host.SetPreLoadData();
    for (int slot = 0; slot < Q9Preset::kSlots; ++slot) {
        const int type = Q9Preset::GetBankType(slot);
        if (type < 1 || type > 3)
            continue;
        for (int k = 0; k < Q9Preset::GetDrumKitCount(slot); ++k) {
            host.LoadDrumKit(0, slot, k);
            std::string problem;
            EXPECT_GE(SoundingKeys(host.GetTgData().prog[0].drumKit, problem), 40) << slot << ":" << k;
            EXPECT_TRUE(problem.empty()) << slot << ":" << k << " " << problem;
        }
    }
}

TEST(ZoltryFactoryPresets, EveryCombinationOfEverySlotSoundsThroughTheMasterReturnsToBusOne) {
    GeneratedHost g;
    CQ9Host& host = *g.host;
    host.SetPreLoadData();
    host.SetMode(kCombinationMode, true);
    for (int slot = 0; slot < Q9Preset::kSlots; ++slot) {
        const int type = Q9Preset::GetBankType(slot);
        if (type < 1 || type > 3)
            continue;
        for (int c = 0; c < Q9Preset::GetCombinationCount(slot); ++c) {
            host.LoadCombination(slot, c);
            const auto& tg = host.GetTgData();
            EXPECT_EQ(tg.mfx.bus[0], 1) << slot << ":" << c;
            EXPECT_EQ(tg.mfx.bus[1], 1) << slot << ":" << c;
            EXPECT_LE(std::max(tg.mfx.slots.type[0], tg.mfx.slots.type[1]), 34) << slot << ":" << c;
            int sounding = 0;
            for (int p = 0; p < 8; ++p) {
                if (tg.timbre[p].IsOff())
                    continue;
                ++sounding;
                const std::string problem = SoundProblem(tg.prog[p]);
                EXPECT_TRUE(problem.empty()) << slot << ":" << c << " part " << p << " " << problem;
                EXPECT_EQ(tg.timbre[p].busAB, 0);
                EXPECT_EQ(tg.timbre[p].send[0] + tg.timbre[p].send[1],
                          99 * (tg.prog[p].oscMode == 2 ? 2 : 1));
            }
            EXPECT_GE(sounding, 2) << slot << ":" << c;
        }
    }
}

// The wheel brings in a vibrato of a few tens of cents (an amount of 1 is about 15 cents
// at full wheel), never semitones.
TEST(ZoltryFactoryPresets, TheWheelsVibratoStaysWithinAFewTensOfCents) {
    GeneratedHost g;
    CQ9Host& host = *g.host;
    host.SetPreLoadData();
    for (const int slot : {0, 21, 39}) {
        const int count = slot == 39 ? 100 : Q9Preset::GetProgramCount(slot);
        for (int n = 0; n < count; ++n) {
            host.LoadProgram(0, slot, n, false);
            const PROG& p = host.GetTgData().prog[0];
            EXPECT_LE(p.mcPitchMgIntensity, 4) << slot << ":" << n << " " << Name(p.name);
        }
    }
}
