// Writes the Norrow extension's resources (factory samples, setup manifest and its files,
// factory bank). The bank: eight drum kits, each plain, in a room, tight and low and
// crushed, and tonal sets played chromatically across the pads.
//
// Usage: NorrowResources <Resources folder>

#include <cstdio>
#include <string>
#include <vector>

#include "NorrowDescriptor.h"
#include "NorrowMacroTable.h"
#include "PadInstrumentSamples.h"
#include "PadResourceWriter.h"

namespace {

using namespace velmar::sorvik::tools::pad;
using namespace norrow_resources;

// One drum kit by its sample files. kit() hands the list to drumKitParts(), so the position of a
// name decides the pad that plays it.
struct KitSpec {
    const char* name;
    std::vector<const char*> samples; // 16, in pad order
};

// Pads: kick, rim, snare, clap, closed, pedal and open hat, three toms, crash, ride, two
// percussion, a tonal hit and an effect.
const std::vector<KitSpec> kKits = {
    {"Round",
     {"Kick/Kick Round.wav", "Snare/Rim Shot.wav", "Snare/Snare Body.wav", "Clap/Clap Wide.wav",
      "Hat/Hat Closed.wav", "Hat/Hat Pedal.wav", "Hat/Hat Open.wav", "Tom/Tom Low.wav", "Tom/Tom Mid.wav",
      "Tom/Tom High.wav", "Cymbal/Crash.wav", "Cymbal/Ride.wav", "Percussion/Cowbell.wav",
      "Percussion/Clave.wav", "Tonal/Bass Hit.wav", "FX/Zap.wav"}},
    {"Deep",
     {"Kick/Kick Deep.wav", "Snare/Rim Shot.wav", "Snare/Snare Crack.wav", "Clap/Clap Wide.wav",
      "Hat/Hat Closed.wav", "Hat/Hat Pedal.wav", "Hat/Hat Open.wav", "Tom/Tom Low.wav", "Tom/Tom Mid.wav",
      "Tom/Tom High.wav", "Cymbal/Crash.wav", "Cymbal/Ride.wav", "Percussion/Shaker.wav",
      "Percussion/Tambourine.wav", "FX/Sub Drop.wav", "FX/Noise Burst.wav"}},
    {"Punch",
     {"Kick/Kick Punch.wav", "Snare/Rim Shot.wav", "Snare/Snare Crack.wav", "Clap/Clap Dry.wav",
      "Hat/Hat Closed.wav", "Hat/Hat Pedal.wav", "Hat/Hat Open.wav", "Tom/Tom Low.wav", "Tom/Tom Mid.wav",
      "Tom/Tom High.wav", "Cymbal/Crash.wav", "Cymbal/Ride.wav", "Percussion/Cowbell.wav",
      "Percussion/Tambourine.wav", "Tonal/Synth Chord.wav", "FX/Metal.wav"}},
    {"Dry",
     {"Kick/Kick Round.wav", "Snare/Rim Shot.wav", "Snare/Snare Body.wav", "Clap/Clap Dry.wav",
      "Hat/Hat Pedal.wav", "Hat/Hat Closed.wav", "Hat/Hat Open.wav", "Tom/Tom Low.wav", "Tom/Tom Mid.wav",
      "Tom/Tom High.wav", "Cymbal/Ride.wav", "Cymbal/Crash.wav", "Percussion/Clave.wav",
      "Percussion/Shaker.wav", "Tonal/Pluck.wav", "FX/Zap.wav"}},
    {"Latin",
     {"Kick/Kick Round.wav", "Percussion/Clave.wav", "Snare/Snare Body.wav", "Percussion/Conga.wav",
      "Percussion/Shaker.wav", "Hat/Hat Pedal.wav", "Percussion/Tambourine.wav", "Tom/Tom Low.wav",
      "Tom/Tom Mid.wav", "Tom/Tom High.wav", "Cymbal/Ride.wav", "Percussion/Cowbell.wav",
      "Percussion/Conga.wav", "Percussion/Clave.wav", "Tonal/Bell.wav", "Snare/Rim Shot.wav"}},
    {"Electro",
     {"Kick/Kick Deep.wav", "FX/Zap.wav", "Snare/Snare Crack.wav", "Clap/Clap Wide.wav", "Hat/Hat Closed.wav",
      "Percussion/Shaker.wav", "Hat/Hat Open.wav", "Tom/Tom Low.wav", "Tom/Tom Mid.wav", "Tom/Tom High.wav",
      "FX/Noise Burst.wav", "FX/Metal.wav", "Tonal/Synth Chord.wav", "Tonal/Bass Hit.wav", "FX/Sub Drop.wav",
      "Tonal/Vox Ah.wav"}},
    {"Metal",
     {"Kick/Kick Punch.wav", "FX/Metal.wav", "Snare/Snare Crack.wav", "Clap/Clap Dry.wav",
      "Hat/Hat Closed.wav", "Hat/Hat Pedal.wav", "Hat/Hat Open.wav", "Tom/Tom Low.wav", "Tom/Tom Mid.wav",
      "Tom/Tom High.wav", "Cymbal/Crash.wav", "FX/Noise Burst.wav", "Percussion/Cowbell.wav", "FX/Zap.wav",
      "Tonal/Bell.wav", "FX/Sub Drop.wav"}},
    {"Vox",
     {"Kick/Kick Round.wav", "Snare/Rim Shot.wav", "Snare/Snare Body.wav", "Clap/Clap Wide.wav",
      "Hat/Hat Closed.wav", "Hat/Hat Pedal.wav", "Hat/Hat Open.wav", "Tonal/Vox Ah.wav", "Tonal/Vox Ah.wav",
      "Tonal/Vox Ah.wav", "Cymbal/Crash.wav", "Cymbal/Ride.wav", "Tonal/Pluck.wav", "Tonal/Bell.wav",
      "Tonal/Synth Chord.wav", "Tonal/Bass Hit.wav"}},
};

// Makes the plan that a kit's four variants and the Init program start from: parts from the sample
// list first, then pan, pitch and group laid over them. The effect is left to the caller.
NorrowProgram kit(const std::string& name, const KitSpec& spec) {
    NorrowProgram plan;
    plan.name = name;
    plan.parts = drumKitParts(spec.samples, 76);
    // The percussion pads sit apart; the vocal pads of the Vox kit are a fifth and an octave
    // apart.
    plan.parts[12].pan = 50;
    // 50 and 78 lie 14 to either side of the centre, 64.
    plan.parts[13].pan = 78;
    // The names are C strings, so one side becomes a std::string; a bare == would compare
    // addresses.
    if (std::string(spec.name) == "Vox") {
        plan.parts[8].pitchCents = 700;
        plan.parts[9].pitchCents = 1200;
        for (size_t p : {7u, 8u, 9u})
            plan.parts[p].group = 2;
    }
    return plan;
}

// The order here fixes the programs' places in the bank: a kit adds plain, hall, tight and low
// crush, so kit k begins at 4 * k and the eight kits fill 0 to 31. The tonal sets follow from 32.
// A kit added or a variant dropped moves those after it.
std::vector<NorrowProgram> factoryBank() {
    std::vector<NorrowProgram> bank;
    for (const KitSpec& spec : kKits) {
        const std::string base = spec.name;
        NorrowProgram plain = kit(base + " Kit", spec);
        plain.fxType = kRoomReverb;
        plain.fxEdit1 = 30;
        plain.fxEdit2 = 25;
        // Pads count from 0 here: 2 is the snare and 3, in most kits, the clap.
        plain.parts[2].send = plain.parts[3].send = true;
        bank.push_back(plain);

        NorrowProgram room = kit(base + " Hall", spec);
        room.fxType = kHallReverb;
        room.fxEdit1 = 80;
        room.fxEdit2 = 60;
        for (size_t p : {1u, 2u, 3u, 7u, 8u, 9u, 10u, 14u})
            room.parts[p].send = true;
        bank.push_back(room);

        // Gated: every pad held briefly then cut, through the gate reverb.
        NorrowProgram tight = kit(base + " Tight", spec);
        for (PartPlan& part : tight.parts) {
            part.holdMs = 70;
            part.decayMs = 120;
        }
        // Set after the loop, which would overwrite it: the first pad, a kick, is held for 120 ms,
        // the others for 70.
        tight.parts[0].holdMs = 120;
        tight.fxType = kGateReverb;
        tight.fxEdit1 = 70;
        tight.fxEdit2 = 70;
        tight.parts[2].send = tight.parts[3].send = true;
        bank.push_back(tight);

        // Tuned down a fourth and crushed.
        NorrowProgram low = kit(base + " Low Crush", spec);
        for (PartPlan& part : low.parts) {
            // Subtracting keeps the intervals set by kit(): the Vox pads at 700 and 1200 cents go
            // to 200 and 700, still 500 apart.
            part.pitchCents -= 500;
            part.send = true;
        }
        low.fxType = kDecimator;
        low.fxEdit1 = 50;
        low.fxEdit2 = 90;
        bank.push_back(low);
    }

    // Tonal sets: one sample across the pads, a semitone apart, each new note choking the last.
    struct Tonal {
        const char* name;
        const char* sample;
        int lowest; // cents of pad 1
        float decayMs;
        int fx, e1, e2;
    };
    const Tonal tonal[] = {
        {"Bass Keys", "Tonal/Bass Hit.wav", -1200, 900, kTubeDrive, 70, 60},
        {"Bell Keys", "Tonal/Bell.wav", 0, 5000, kBpmDelay, 70, 45},
        {"Pluck Keys", "Tonal/Pluck.wav", -500, 2500, kShortDelay, 50, 40},
        {"Chord Stabs", "Tonal/Synth Chord.wav", -700, 1500, kChorusFlanger, 50, 60},
    };
    for (const Tonal& t : tonal) {
        NorrowProgram plan;
        plan.name = t.name;
        // A new plan has no parts, so the list is sized before the loop writes to it.
        plan.parts.resize(16);
        for (int p = 0; p < 16; ++p) {
            PartPlan& part = plan.parts[size_t(p)];
            part.sample = t.sample;
            // The first pad of Bass Keys plays at -1200 cents and the last at -1200 + 1500 = +300.
            // The four sets stay inside the pitch row's -2400 to +2400.
            part.pitchCents = t.lowest + 100 * p;
            part.decayMs = t.decayMs;
            part.holdMs = 0;
            part.group = 1;
            part.send = true;
            // Whole steps from 54 to 74, around the centre 64. Multiplying first matters: p = 8
            // gives 160 / 15 = 10, where 20 / 15 taken first would be 1 and the last pad would
            // reach just 69.
            part.pan = 54 + p * 20 / 15;
        }
        plan.fxType = t.fx;
        plan.fxEdit1 = t.e1;
        plan.fxEdit2 = t.e2;
        bank.push_back(plan);
    }
    return bank;
}

} // namespace

int main(int argc, char** argv) {
    using namespace norrow_extension;
    PadInstrument instrument =
        padInstrument(kInstrumentName, kTimes, kBackwardRange, kMaximumSeconds, norrowMacroTable());
    // The bend spans two semitones; the pads play one-shot.
    instrument.fixedEngine = {{kBendRange, float(2 + 24) / 48.0f}};
    // kPitchBend needs its namespace, as the pad tools have one of the same name and both are in
    // scope here.
    instrument.ccMap = padControllerMap(kFxEdit1, kFxEdit2, kVolume, norrow_resources::kPitchBend);
    // Slot 0 of a part is its sample, so with 16 parts of nine slots these rows are 0, 9, 18 and
    // so on up to 135.
    instrument.blacklist = sampleRows(kParts, kPartSlots);
    // Init is built from the first kit, apart from the bank. The plans still hold plain units such
    // as cents and milliseconds; norrowProgram is handed over to turn them into macro values.
    return writePadResourcesMain(argc, argv, instrument, pad_samples::norrowFactorySamples(),
                                 highPassInit(kit("Init", kKits[0]), &NorrowProgram::parts, kHpf),
                                 factoryBank(), norrowProgram);
}
