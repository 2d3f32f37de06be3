// Writes the Obrim extension's resources (factory samples by category, setup manifest and
// its files, factory bank). The bank: six drum kits, each dry, through a reverb, gated with
// note-repeat rolls, and reversed; and loop sets with the loops held on gated pads.
//
// Usage: ObrimResources <Resources folder>

#include <cstdio>
#include <string>
#include <vector>

#include "ObrimDescriptor.h"
#include "ObrimMacroTable.h"
#include "PadInstrumentSamples.h"
#include "PadResourceWriter.h"

namespace {

using namespace velmar::sorvik::tools::pad;
using namespace obrim_resources;

struct KitSpec {
    const char* name;
    std::vector<const char*> samples; // 16, in pad order
};

// Pads: kick, snare, rim, clap, closed, pedal and open hat, three toms, crash, ride, two
// percussion, a hit and an effect.
const std::vector<KitSpec> kKits = {
    {"Analog",
     {"Kick/Kick Analog.wav", "Snare/Snare Analog.wav", "Snare/Snare Rim.wav", "Clap/Clap Analog.wav",
      "CHat/CHat Analog.wav", "CHat/CHat Pedal.wav", "OHat/OHat Analog.wav", "Tom/Tom Low.wav",
      "Tom/Tom Mid.wav", "Tom/Tom High.wav", "Cym/Cym Crash.wav", "Cym/Cym Ride.wav", "Perc/Perc Cowbell.wav",
      "Snare/Snare Rim.wav", "Hit/Hit Chord.wav", "SE/SE Zap.wav"}},
    {"Boom",
     {"Kick/Kick Boom.wav", "Snare/Snare Tight.wav", "Snare/Snare Rim.wav", "Clap/Clap Analog.wav",
      "CHat/CHat Analog.wav", "CHat/CHat Pedal.wav", "OHat/OHat Analog.wav", "Tom/Tom Low.wav",
      "Tom/Tom Mid.wav", "Tom/Tom High.wav", "Cym/Cym Crash.wav", "Cym/Cym Ride.wav", "Perc/Perc Shaker.wav",
      "Perc/Perc Cowbell.wav", "SE/SE Drop.wav", "SE/SE Zap.wav"}},
    {"Hard",
     {"Kick/Kick Hard.wav", "Snare/Snare Tight.wav", "Snare/Snare Rim.wav", "Clap/Clap Dry.wav",
      "CHat/CHat Analog.wav", "CHat/CHat Pedal.wav", "OHat/OHat Analog.wav", "Tom/Tom Low.wav",
      "Tom/Tom Mid.wav", "Tom/Tom High.wav", "Cym/Cym Crash.wav", "Cym/Cym Ride.wav", "Perc/Perc Cowbell.wav",
      "SE/SE Drop.wav", "Hit/Hit Orchestra.wav", "SE/SE Zap.wav"}},
    {"Dusty",
     {"Kick/Kick Analog.wav", "Snare/Snare Analog.wav", "Snare/Snare Rim.wav", "Clap/Clap Dry.wav",
      "CHat/CHat Pedal.wav", "CHat/CHat Pedal.wav", "OHat/OHat Dusty.wav", "Tom/Tom Low.wav",
      "Tom/Tom Mid.wav", "Tom/Tom High.wav", "Cym/Cym Ride.wav", "Cym/Cym Crash.wav", "Perc/Perc Shaker.wav",
      "Perc/Perc Conga.wav", "Vocal/Vocal Ah.wav", "Hit/Hit Chord.wav"}},
    {"Hand",
     {"Kick/Kick Analog.wav", "Perc/Perc Conga.wav", "Perc/Perc Conga.wav", "Clap/Clap Dry.wav",
      "Perc/Perc Shaker.wav", "CHat/CHat Pedal.wav", "OHat/OHat Dusty.wav", "Perc/Perc Cowbell.wav",
      "Snare/Snare Rim.wav", "Perc/Perc Cowbell.wav", "Cym/Cym Ride.wav", "Snare/Snare Rim.wav",
      "Tom/Tom Low.wav", "Tom/Tom High.wav", "Vocal/Vocal Ah.wav", "Vocal/Vocal Ah.wav"}},
    {"Stab",
     {"Kick/Kick Boom.wav", "Snare/Snare Analog.wav", "Clap/Clap Analog.wav", "Hit/Hit Orchestra.wav",
      "CHat/CHat Analog.wav", "CHat/CHat Pedal.wav", "OHat/OHat Analog.wav", "Hit/Hit Orchestra.wav",
      "Hit/Hit Chord.wav", "Hit/Hit Chord.wav", "Cym/Cym Crash.wav", "Vocal/Vocal Ah.wav",
      "Vocal/Vocal Ah.wav", "SE/SE Zap.wav", "SE/SE Drop.wav", "SE/SE Drop.wav"}},
};

ObrimProgram kit(const std::string& name, const KitSpec& spec) {
    ObrimProgram plan;
    plan.name = name;
    PartPlan held;
    held.holdMs = 10000;
    held.decayMs = 10000;
    plan.parts = drumKitParts(spec.samples, 78, held);
    return plan;
}

std::vector<ObrimProgram> factoryBank() {
    std::vector<ObrimProgram> bank;
    for (const KitSpec& spec : kKits) {
        const std::string base = spec.name;
        ObrimProgram dry = kit(base + " Kit", spec);
        dry.fxType = kRoomReverb;
        dry.fxEdit1 = 30;
        dry.fxEdit2 = 25;
        dry.parts[1].send = dry.parts[3].send = true;
        bank.push_back(dry);

        ObrimProgram hall = kit(base + " Hall", spec);
        hall.fxType = kHallReverb;
        hall.fxEdit1 = 85;
        hall.fxEdit2 = 60;
        for (size_t p : {1u, 2u, 3u, 7u, 8u, 9u, 10u, 14u})
            hall.parts[p].send = true;
        bank.push_back(hall);

        // Rolls: the snares, hats and toms repeat while held, as gated pads.
        ObrimProgram rolls = kit(base + " Rolls", spec);
        const int rates[16] = {0, 8, 10, 0, 8, 10, 6, 6, 8, 10, 0, 8, 6, 10, 0, 0};
        for (size_t p = 0; p < 16; ++p) {
            rolls.parts[p].repeat = rates[p];
            rolls.parts[p].gate = rates[p] != 0;
        }
        rolls.fxType = kBpmDelay;
        rolls.fxEdit1 = 60;
        rolls.fxEdit2 = 35;
        rolls.parts[1].send = rolls.parts[2].send = true;
        bank.push_back(rolls);

        // Reversed swells through the phaser, the kick and snare kept forward. The reversed
        // pads sit lower against those two: struck hard in quick succession, their swells
        // overlap and would reach full scale, which the groove the kit is fitted on never plays.
        ObrimProgram reverse = kit(base + " Reverse", spec);
        for (size_t p = 2; p < 16; ++p) {
            reverse.parts[p].reverse = true;
            reverse.parts[p].send = true;
            reverse.parts[p].level = 64;
        }
        reverse.fxType = kPhaser;
        reverse.fxEdit1 = 50;
        reverse.fxEdit2 = 70;
        bank.push_back(reverse);
    }

    // Loop sets: the eight loops on the lower pads as gated pads (they play while held),
    // the upper pads the same loops an octave of ways: reversed, a fourth down, from the
    // middle and cut short.
    const char* loops[] = {"Loop/Loop 090 Boom Bap.wav",     "Loop/Loop 100 Funk Break.wav",
                           "Loop/Loop 120 House Groove.wav", "Loop/Loop 128 Techno Drive.wav",
                           "Loop/Loop 140 Breakbeat.wav",    "Loop/Loop 085 Lo-Fi Shuffle.wav",
                           "Loop/Loop 110 Latin Groove.wav", "Loop/Loop 174 Jungle Break.wav"};
    struct LoopSet {
        const char* name;
        int fx, e1, e2;
        bool reverse;
        int pitchCents;
        float start;
        float holdMs;
    };
    const LoopSet sets[] = {
        {"Loops Gated", kBypass, 64, 64, false, 0, 0.0f, 10000},
        {"Loops Reversed", kHallReverb, 70, 50, true, 0, 0.0f, 10000},
        {"Loops Low Filter", kLpf, 50, 60, false, -500, 0.0f, 10000},
        {"Loops Half Bar", kShortDelay, 50, 40, false, 0, 0.5f, 10000},
        {"Loops Chopped", kSlicer, 70, 40, false, 0, 0.0f, 180},
        {"Loops Lo-Fi", kDecimator, 50, 90, false, 300, 0.25f, 10000},
        {"Loops Flanged", kChorusFlanger, 40, 80, false, -1200, 0.0f, 10000},
        {"Loops Ring", kRingMod, 30, 50, true, 0, 0.5f, 10000},
    };
    for (const LoopSet& set : sets) {
        ObrimProgram plan;
        plan.name = set.name;
        plan.parts.resize(16);
        for (size_t p = 0; p < 16; ++p) {
            PartPlan& part = plan.parts[p];
            part.sample = loops[p % 8];
            part.gate = true;
            part.group = 1; // one loop at a time
            part.holdMs = set.holdMs;
            part.decayMs = 300;
            part.level = 105;
            part.send = set.fx != kBypass;
            if (p >= 8) {
                part.reverse = set.reverse;
                part.pitchCents = set.pitchCents;
                part.start = set.start;
            }
        }
        plan.fxType = set.fx;
        plan.fxEdit1 = set.e1;
        plan.fxEdit2 = set.e2;
        bank.push_back(plan);
    }
    return bank;
}

} // namespace

int main(int argc, char** argv) {
    using namespace obrim_extension;
    PadInstrument instrument =
        padInstrument(kInstrumentName, kTimes, kBackwardRange, kMaximumSeconds, obrimMacroTable());
    // The bend spans two semitones; a released gate pad fades over 20 ms (of 5000).
    instrument.fixedEngine = {{kBendRange, float(2 + 24) / 48.0f}};
    for (int p = 0; p < kParts; ++p)
        instrument.fixedEngine.emplace_back(partParameter(p, kRelease), 20.0f / 5000.0f);
    instrument.ccMap = padControllerMap(kFxEdit1, kFxEdit2, kMaster, obrim_resources::kPitchBend);
    instrument.blacklist = sampleRows(kParts, kPartSlots);
    return writePadResourcesMain(argc, argv, instrument, pad_samples::obrimFactorySamples(),
                                 highPassInit(kit("Init", kKits[0]), &ObrimProgram::parts, kHpf),
                                 factoryBank(), obrimProgram);
}
