/*
 * Builds the Init program and the factory bank as plain settings; no audio is read here. Samples
 * are found by path, sliced lays out the sixteen pads, kit and chromatic add their settings on
 * top, and the bank builder then overrides fields, so later assignments win. Each plan keeps a
 * pointer into the caller's sample list, which must stay alive and unresized while the plans are
 * in use.
 */
#include "FiskelFactoryPrograms.h"

#include <stdexcept>

namespace fiskel_resources {

namespace {

using pad_samples::FactorySample;

// Effect types of the slot.
constexpr int kBypass = 0, kChorusFlanger = 4, kPhaser = 5, kAutoPan = 7, kSlicer = 9, kRingMod = 10,
              kShortDelay = 12, kBpmDelay = 13, kRoomReverb = 14, kHallReverb = 15, kGateReverb = 16,
              kDrive = 19, kDistortion = 20, kDecimator = 22, kLpf = 25, kHpf = 26, kComb = 28;

// Compares the whole path exactly, case included, and returns a reference into the list. A missing
// sample throws, so no program is built without one.
const FactorySample& find(const std::vector<FactorySample>& samples, const std::string& path) {
    for (const FactorySample& s : samples)
        if (s.path == path)
            return s;
    throw std::runtime_error("no factory sample " + path);
}

// One slot per pad (kits and loops), or the whole sample on every pad.
ProgramPlan sliced(const std::string& name, const FactorySample& sample) {
    ProgramPlan plan;
    plan.name = name;
    plan.sample = &sample;
    for (size_t p = 0; p < 16; ++p) {
        PadPlan& pad = plan.pads[p];
        if (sample.kind == FactorySample::Kind::Single) {
            pad.startFrame = 0;
            pad.endFrame = sample.frames - 1;
        } else {
            // End frames are inclusive, so slices meet without overlap: with slotFrames 1000, pad
            // 3 plays 3000 to 3999. Pad 15 runs to the last frame, taking in any frames beyond the
            // sixteenth slot.
            pad.startFrame = p * sample.slotFrames;
            pad.endFrame = p == 15 ? sample.frames - 1 : (p + 1) * sample.slotFrames - 1;
        }
    }
    return plan;
}

// A kit: hats choke each other (group A), toms spread across the stereo field.
ProgramPlan kit(const std::string& name, const FactorySample& sample, int fx, int e1, int e2) {
    ProgramPlan plan = sliced(name, sample);
    // These pad numbers are fixed, so the kit samples have to share one slot order: hats in 5, 7
    // and 9, toms in 6, 8 and 10.
    plan.pads[5].group = plan.pads[7].group = plan.pads[9].group = 1;
    plan.pads[6].pan = 44;
    plan.pads[8].pan = 64;
    plan.pads[10].pan = 84;
    plan.pads[5].pan = plan.pads[7].pan = 76;
    plan.pads[0].level = 124;
    plan.pads[2].level = 118;
    plan.fxType = fx;
    plan.fxEdit1 = e1;
    plan.fxEdit2 = e2;
    // The snares, claps and toms go through the effect.
    for (int p : {2, 3, 4, 6, 8, 10, 11})
        plan.pads[size_t(p)].send = fx != kBypass;
    return plan;
}

// A chromatic instrument: pad k plays the whole sample k - offset semitones from its pitch.
ProgramPlan chromatic(const std::string& name, const FactorySample& sample, int offset, float decayMs,
                      float attackMs, int fx, int e1, int e2) {
    // Every pad gets the whole sample just for a Single; a kit or loop passed in would give each
    // pad its own slice, transposed.
    ProgramPlan plan = sliced(name, sample);
    for (int p = 0; p < 16; ++p) {
        PadPlan& pad = plan.pads[size_t(p)];
        // With offset 4, pad 0 plays at -400 cents, pad 4 at the original pitch and pad 15 at
        // +1100.
        pad.pitchCents = (p - offset) * 100;
        pad.decayMs = decayMs;
        pad.attackMs = attackMs;
        pad.group = 1; // monophonic: each new note chokes the last
        pad.send = fx != kBypass;
        // Integer division gives 54 for pad 0, 64 for pad 8 and 74 for pad 15. The multiplication
        // has to come first, since 20 / 15 alone is 1.
        pad.pan = 54 + p * 20 / 15;
    }
    plan.fxType = fx;
    plan.fxEdit1 = e1;
    plan.fxEdit2 = e2;
    return plan;
}

} // namespace

ProgramPlan fiskelInitProgram(const std::vector<FactorySample>& samples) {
    ProgramPlan plan = sliced("Init", find(samples, "Kits/Analog Kit.wav"));
    // Every pad through the high-pass filter, open at its lowest cutoff: the mod wheel
    // (effect edit 1) sweeps the kit thinner.
    for (PadPlan& pad : plan.pads) {
        pad.level = 120;
        pad.send = true;
    }
    plan.fxType = kHpf;
    plan.fxEdit1 = 0;
    plan.fxEdit2 = 0;
    plan.volume = 112;
    return plan;
}

// Programs are appended in bank order, so one inserted in the middle shifts the position of those
// after it. One missing sample throws out of the whole call, so no partial bank is returned.
std::vector<ProgramPlan> fiskelFactoryPrograms(const std::vector<FactorySample>& samples) {
    // The explicit reference return type matters: without it the lambda would return a copy, and
    // plan.sample would point at a destroyed temporary.
    auto s = [&](const char* path) -> const FactorySample& { return find(samples, path); };
    std::vector<ProgramPlan> bank;

    // Kits.
    bank.push_back(kit("Kit Analog Room", s("Kits/Analog Kit.wav"), kRoomReverb, 60, 40));
    bank.push_back(kit("Kit Acoustic Hall", s("Kits/Acoustic Kit.wav"), kHallReverb, 70, 35));
    bank.push_back(kit("Kit Electro Drive", s("Kits/Electro Kit.wav"), kDrive, 70, 90));
    bank.push_back(kit("Kit Lo-Fi Crush", s("Kits/Lo-Fi Kit.wav"), kDecimator, 50, 90));
    bank.push_back(kit("Kit Latin Perc", s("Kits/Latin Percussion.wav"), kRoomReverb, 40, 30));
    bank.push_back(kit("Kit Industrial", s("Kits/Industrial Kit.wav"), kDistortion, 90, 70));
    bank.push_back(kit("Kit Hand Drums", s("Kits/Hand Percussion.wav"), kGateReverb, 50, 50));
    bank.push_back(kit("Kit Hit Stack", s("Kits/Hit Kit.wav"), kHallReverb, 90, 50));
    {
        ProgramPlan tight = kit("Kit 808 Tuned Low", s("Kits/Electro Kit.wav"), kLpf, 90, 30);
        for (PadPlan& pad : tight.pads) {
            pad.pitchCents = -500;
            pad.decayMs = 900;
        }
        bank.push_back(tight);
    }

    // Loops sliced in sixteenths.
    const char* loops[] = {"Loops/090 Boom Bap.wav",     "Loops/100 Funk Break.wav",
                           "Loops/120 House Groove.wav", "Loops/128 Techno Drive.wav",
                           "Loops/140 Breakbeat.wav",    "Loops/085 Lo-Fi Shuffle.wav",
                           "Loops/110 Latin Groove.wav", "Loops/174 Jungle Break.wav"};
    // Index i ties together a path, a name and an effect row. The loop below counts by loops, so
    // an entry added there needs one in loopNames and loopFx too, or the reads run past their
    // ends.
    const char* loopNames[] = {"Loop Boom Bap 90", "Loop Funk Break 100", "Loop House 120",
                               "Loop Techno 128",  "Loop Breakbeat 140",  "Loop Lo-Fi 85",
                               "Loop Latin 110",   "Loop Jungle 174"};
    const int loopFx[][3] = {{kRoomReverb, 30, 30}, {kShortDelay, 40, 30}, {kHpf, 20, 60},
                             {kBpmDelay, 60, 40},   {kPhaser, 50, 60},     {kLpf, 70, 50},
                             {kAutoPan, 40, 60},    {kRingMod, 30, 40}};
    for (size_t i = 0; i < std::size(loops); ++i) {
        ProgramPlan plan = sliced(loopNames[i], s(loops[i]));
        plan.fxType = loopFx[i][0];
        plan.fxEdit1 = loopFx[i][1];
        plan.fxEdit2 = loopFx[i][2];
        for (size_t p = 8; p < 16; ++p)
            plan.pads[p].send = true; // the second half of the bar plays through the effect
        bank.push_back(plan);
    }

    // Loop variations.
    {
        ProgramPlan plan = sliced("Loop Reverse Funk", s("Loops/100 Funk Break.wav"));
        // Reverses the odd pads. The sends below copy the reverse flags, so they must be set after
        // this loop; forward slices stay dry.
        for (size_t p = 1; p < 16; p += 2)
            plan.pads[p].reverse = true;
        plan.fxType = kHallReverb;
        plan.fxEdit1 = 60;
        plan.fxEdit2 = 40;
        for (PadPlan& pad : plan.pads)
            pad.send = pad.reverse;
        bank.push_back(plan);
    }
    {
        ProgramPlan plan = sliced("Loop Stutter Break", s("Loops/140 Breakbeat.wav"));
        // Steps of the Repeat macro, 0 being off: pads 4 to 7 stutter at 1/8, 1/16, 1/32 and 1/16,
        // pads 12 to 15 at 1/8T, 1/16T, 1/32T and 1/64. These pads alone join group 1, so a new
        // stutter cuts off the previous one.
        const int rates[] = {0, 0, 0, 0, 6, 8, 10, 8, 0, 0, 0, 0, 7, 9, 11, 12};
        for (size_t p = 0; p < 16; ++p) {
            plan.pads[p].repeat = rates[p];
            plan.pads[p].group = rates[p] ? 1 : 0;
        }
        bank.push_back(plan);
    }
    {
        ProgramPlan plan = sliced("Loop Arp Chopper", s("Loops/120 House Groove.wav"));
        plan.arp = true;
        // In the macro table's lists, mode 3 is As Played and rate 7 is 1/16. Repeat has Off at 0,
        // so there 1/16 is step 8.
        plan.arpMode = 3;
        plan.arpRate = 7;
        plan.fxType = kSlicer;
        plan.fxEdit1 = 70;
        plan.fxEdit2 = 40;
        for (PadPlan& pad : plan.pads)
            pad.send = true;
        bank.push_back(plan);
    }
    {
        ProgramPlan plan = sliced("Loop Pitch Ladder", s("Loops/090 Boom Bap.wav"));
        // Each group of four pads climbs through -300, 0, 300 and 600 cents. The cast to int comes
        // before the subtraction because an unsigned result could not go below zero.
        for (size_t p = 0; p < 16; ++p)
            plan.pads[p].pitchCents = int(p % 4) * 300 - 300;
        plan.fxType = kComb;
        plan.fxEdit1 = 60;
        plan.fxEdit2 = 70;
        for (size_t p = 12; p < 16; ++p)
            plan.pads[p].send = true;
        bank.push_back(plan);
    }
    {
        // Chopped short, each slice's decay still long enough to carry the kit's level.
        ProgramPlan plan = sliced("Loop Jungle Gated", s("Loops/174 Jungle Break.wav"));
        for (PadPlan& pad : plan.pads) {
            pad.decayMs = 250;
            pad.send = true;
        }
        plan.fxType = kGateReverb;
        plan.fxEdit1 = 80;
        plan.fxEdit2 = 70;
        bank.push_back(plan);
    }

    // Single hits played chromatically.
    bank.push_back(
        chromatic("Hit Orchestra Stab", s("Hits/Orchestra Stab.wav"), 4, 1200, 0, kHallReverb, 80, 50));
    bank.push_back(chromatic("Hit Brass Stab", s("Hits/Brass Stab.wav"), 4, 900, 0, kRoomReverb, 60, 40));
    bank.push_back(
        chromatic("Hit Synth Chords", s("Hits/Synth Chord.wav"), 7, 2500, 6, kChorusFlanger, 50, 60));
    bank.push_back(chromatic("Hit Bass Pads", s("Hits/Bass Hit.wav"), 4, 1500, 0, kDrive, 60, 90));
    bank.push_back(chromatic("Hit Vox Choir", s("Hits/Vox Ah.wav"), 7, 5000, 60, kChorusFlanger, 40, 60));
    bank.push_back(chromatic("Hit FM Bells", s("Hits/Bell.wav"), 0, 5000, 0, kBpmDelay, 70, 45));
    bank.push_back(chromatic("Hit Pluck Harp", s("Hits/Pluck.wav"), 0, 2500, 0, kShortDelay, 50, 40));
    // Offset 12 puts the original pitch on pad 12: pad 0 plays an octave down and pad 15 three
    // semitones up.
    bank.push_back(chromatic("Hit Sub Drops", s("Hits/Sub Drop.wav"), 12, 5000, 0, kLpf, 60, 20));

    // Drums and percussion.
    {
        ProgramPlan plan = chromatic("Drum Tuned 808", s("Drums/Kick 808.wav"), 8, 2000, 0, kDrive, 40, 80);
        bank.push_back(plan);
    }
    {
        ProgramPlan plan = sliced("Drum Snare Rolls", s("Drums/Snare.wav"));
        // Columns set the repeat step (6, 8, 10, 12) and rows the pitch (-200, 0, 200, 400 cents),
        // so pad 5 repeats at step 8 untransposed.
        for (size_t p = 0; p < 16; ++p) {
            plan.pads[p].repeat = int(p % 4) * 2 + 6; // 1/8 .. 1/32 triplet
            plan.pads[p].pitchCents = int(p / 4) * 200 - 200;
            plan.pads[p].group = 1;
        }
        plan.fxType = kRoomReverb;
        plan.fxEdit1 = 40;
        plan.fxEdit2 = 40;
        bank.push_back(plan);
    }
    {
        ProgramPlan plan = sliced("Drum Hat Machine", s("Drums/Hat Closed.wav"));
        // Pads 0 to 7 repeat at steps 5 to 12, from 1/4T to 1/64, and the rest play single hits.
        // Pitch rises a semitone per pad from -800 cents.
        for (size_t p = 0; p < 16; ++p) {
            plan.pads[p].repeat = p < 8 ? int(p) + 5 : 0;
            plan.pads[p].pitchCents = (int(p) - 8) * 100;
            plan.pads[p].pan = 24 + int(p) * 5;
            plan.pads[p].group = 1;
        }
        // Pad 15 takes pad 14's pan of 94, its group and its repeat setting. The pitch is reset
        // after the copy, which would otherwise bring along pad 14's 600 cents.
        plan.pads[15] = plan.pads[14];
        plan.pads[15].pitchCents = 0;
        bank.push_back(plan);
    }
    {
        ProgramPlan plan = chromatic("Drum Clap Stack", s("Drums/Clap.wav"), 8, 600, 0, kHallReverb, 50, 60);
        // Clears the group that chromatic set, so hits on different pads can overlap.
        for (PadPlan& pad : plan.pads)
            pad.group = 0;
        bank.push_back(plan);
    }
    {
        ProgramPlan plan =
            chromatic("Perc Conga Tones", s("Percussion/Conga.wav"), 8, 800, 0, kRoomReverb, 40, 30);
        for (PadPlan& pad : plan.pads)
            pad.group = 0;
        bank.push_back(plan);
    }
    {
        ProgramPlan plan =
            chromatic("Perc Agogo Arp", s("Percussion/Agogo.wav"), 0, 600, 0, kBpmDelay, 60, 40);
        // The pads keep group 1 from chromatic, so each arpeggio step cuts off the one before.
        // Mode 2 is Up/Down.
        plan.arp = true;
        plan.arpMode = 2;
        plan.arpRate = 7;
        bank.push_back(plan);
    }
    {
        ProgramPlan plan =
            chromatic("Perc Cowbell Fever", s("Percussion/Cowbell.wav"), 4, 500, 0, kPhaser, 60, 60);
        bank.push_back(plan);
    }
    return bank;
}

} // namespace fiskel_resources
