// Writes the Zentor extension's resources (the seven sound sets' factory samples, setup
// manifest and its files, factory bank). The bank opens with the eighteen cartridge
// programs, named "TITLE WORDS CATEGORY" after their game title, then keyboard and battle
// programs across the sets.
//
// Usage: ZentorResources <Resources folder>

#include <cstdio>
#include <string>
#include <vector>

#include "PadInstrumentSamples.h"
#include "PadResourceWriter.h"
#include "SXZentorCartridgeLibrary.h"
#include "ZentorDescriptor.h"
#include "ZentorMacroTable.h"
#include "ZentorSoundSets.h"

namespace {

using namespace velmar::sorvik::tools::pad;
using namespace zentor_resources;

// The sample of a sound set's folder by name ("Kick", "Lead", ...).
std::string sample(size_t set, const std::string& name) {
    const std::string& prefix = zentorSoundSets()[set].prefix;
    return prefix + "/" + prefix + " " + name + ".wav";
}

struct TitleSound {
    int fx, e1, e2;
    const char* words[4];
};

// Each title's effect and the words of its four kinds of program.
const TitleSound kTitleSounds[7] = {
    {kBpmDelay, 60, 40, {"BATTLE", "WARP", "COMET", "ORBIT"}},
    {kRoomReverb, 60, 45, {"DEEP", "TORCH", "ECHO", "CRYSTAL"}},
    {kChorusFlanger, 45, 70, {"CITY", "NIGHT", "LASER", "CHROME"}},
    {kShortDelay, 50, 40, {"FOREST", "CASTLE", "MAGIC", "TREASURE"}},
    {kDistortion, 70, 60, {"FACTORY", "STEEL", "ROCKET", "CIRCUIT"}},
    {kHallReverb, 75, 50, {"CLOUD", "JET", "STORM", "SUNSET"}},
    {kGateReverb, 60, 70, {"CRYPT", "SPIRIT", "TRAP", "ALTAR"}},
};

const char* const kNames[12] = {"Kick",  "Snare", "Hat",  "Tom",  "Bass",  "Lead",
                                "Chord", "Arp",   "Jump", "Coin", "Laser", "Boom"};

// The set's twelve sounds, one per pad, played one-shot.
ZentorProgram kit(const std::string& name, size_t set) {
    ZentorProgram plan;
    plan.name = name;
    plan.pads.resize(kPads);
    for (size_t p = 0; p < size_t(kPads); ++p) {
        PartPlan& pad = plan.pads[p];
        pad.sample = sample(set, kNames[p]);
        pad.level = p < 4 ? 118 : 100;
        pad.pan = 44 + int(p) * 40 / 11;
    }
    const TitleSound& sound = kTitleSounds[set];
    plan.fxType = sound.fx;
    plan.fxEdit1 = sound.e1;
    plan.fxEdit2 = sound.e2;
    for (size_t p = 4; p < size_t(kPads); ++p)
        plan.pads[p].send = true;
    return plan;
}

// One sound across the pads as a scale, gated and monophonic.
ZentorProgram keys(const std::string& name, size_t set, const char* sound, int lowestCents) {
    ZentorProgram plan = kit(name, set);
    const int scale[12] = {0, 200, 400, 500, 700, 900, 1100, 1200, 1400, 1600, 1700, 1900};
    for (size_t p = 0; p < size_t(kPads); ++p) {
        PartPlan& pad = plan.pads[p];
        pad.sample = sample(set, sound);
        pad.pitchCents = lowestCents + scale[p];
        pad.gate = true;
        pad.group = 1;
        pad.holdMs = 5000;
        pad.decayMs = 5000;
        pad.send = true;
    }
    return plan;
}

std::vector<ZentorProgram> factoryBank() {
    std::vector<ZentorProgram> bank;
    // The cartridge programs, in cartridge order: kit, lead, effects, rolls of each title.
    for (unsigned long program = 0; program < SXZentorCartridgeLibrary::kFactoryCartridges; ++program) {
        const unsigned long title = SXZentorCartridgeLibrary::getCameTitleIdFromPresetProgram(
            SXZentorCartridgeLibrary::kPreset, program);
        // The kind is the program's place among its title's programs.
        unsigned long kind = 0;
        for (unsigned long q = 0; q < program; ++q)
            kind += SXZentorCartridgeLibrary::getCameTitleIdFromPresetProgram(
                        SXZentorCartridgeLibrary::kPreset, q) == title
                        ? 1
                        : 0;
        const std::string prefix =
            SXZentorCartridgeLibrary::getGameTitleName(title) + " " + kTitleSounds[title].words[kind] + " ";
        ZentorProgram plan;
        switch (kind) {
        case 0:
            plan = kit(prefix + "KIT", title);
            break;
        case 1:
            plan = keys(prefix + "LEAD", title, "Lead", -1200);
            break;
        case 2: {
            // The effects reversed and pitched, the drums kept.
            plan = kit(prefix + "FX", title);
            for (size_t p = 4; p < size_t(kPads); ++p) {
                plan.pads[p].reverse = p % 2 == 0;
                plan.pads[p].pitchCents = (int(p) - 7) * 200;
            }
            break;
        }
        default: {
            // Rolls: every pad repeats while held, from 1/8 to 1/32 triplets.
            plan = kit(prefix + "ROLLS", title);
            for (size_t p = 0; p < size_t(kPads); ++p) {
                plan.pads[p].repeat = 6 + int(p % 6);
                plan.pads[p].gate = true;
                plan.pads[p].holdMs = 90;
                plan.pads[p].decayMs = 200;
            }
            break;
        }
        }
        bank.push_back(plan);
    }
    // Keyboards of each set's bass and chord sounds, and battles mixing two sets.
    const auto& sets = zentorSoundSets();
    for (size_t set = 0; set < sets.size(); ++set)
        bank.push_back(set % 2 ? keys("Keys " + sets[set].prefix + " Chords", set, "Chord", -500)
                               : keys("Keys " + sets[set].prefix + " Bass", set, "Bass", -1200));
    for (size_t set = 0; set < sets.size(); ++set) {
        const size_t other = (set + 3) % sets.size();
        ZentorProgram plan = kit("Battle " + sets[set].prefix + " vs " + sets[other].prefix, set);
        for (size_t p = 8; p < size_t(kPads); ++p) {
            plan.pads[p].sample = sample(other, kNames[p]);
            plan.pads[p].group = 2;
        }
        plan.pads[0].pitchCents = -300;
        plan.fxType = kTitleSounds[other].fx;
        bank.push_back(plan);
    }
    return bank;
}

} // namespace

int main(int argc, char** argv) {
    using namespace zentor_extension;
    PadInstrument instrument =
        padInstrument(kInstrumentName, kTimes, kBackwardRange, kMaximumSeconds, zentorMacroTable());
    // The bend spans two semitones; a released gate pad fades over 20 ms (of 5000).
    instrument.fixedEngine = {{kBendRange, float(2 + 24) / 48.0f}};
    for (int p = 0; p < kParts; ++p)
        instrument.fixedEngine.emplace_back(partParameter(p, kRelease), 20.0f / 5000.0f);
    instrument.ccMap = padControllerMap(kFxEdit1, kFxEdit2, kMaster, zentor_resources::kPitchBend);
    instrument.blacklist = sampleRows(kPads, kPadSlots);
    std::vector<std::string> prefixes;
    for (const ZentorSoundSet& set : zentorSoundSets())
        prefixes.push_back(set.prefix);
    return writePadResourcesMain(argc, argv, instrument, pad_samples::zentorFactorySamples(prefixes),
                                 highPassInit(kit("Init", 0), &ZentorProgram::pads, kHpf),
                                 factoryBank(), zentorProgram);
}
