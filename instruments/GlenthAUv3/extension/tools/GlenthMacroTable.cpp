/*
 * Builds the list of macro rows that glenthMacroTable returns, each tying one named control to one
 * or more instrument parameters. Small helpers make the targets: logarithmic and linear ones
 * follow the control, while quantized ones carry a table with one normalized 0..1 value per step.
 * Rows from knob and selector start with one target, and effectType, lfoSpeed and the voice mode
 * row append more so that one control moves several parameters together. A row's position is its
 * macro number, so the order of the push_back calls matters.
 */
#include "GlenthMacroTable.h"

#include <algorithm>

#include "MacroRows.h"

namespace glenth_resources {

using namespace velmar::sorvik::tools::macro_rows;

namespace {

using velmar::sorvik::tools::Curve;
using velmar::sorvik::tools::MacroRow;
using velmar::sorvik::tools::MacroTarget;

constexpr int kFx1 = 109; // effect slot 1: type, switch, edit 1, edit 2
// Follows directly on slot 1's four parameters, 109..112, with the same layout.
constexpr int kFx2 = 113;
// Slot ids run 0..29, so an id is normalized by 29. The list below offers 26 of them; 1, 2, 18 and
// 19 are left out.
constexpr int kSlotTypes = 30;
// The effect types a musician picks, in the panel's list order, as slot ids of the slot host.
constexpr int kEffectSlots[] = {0, 24, 23, 25, 26, 27, 28, 17, 21, 20, 22, 10, 29,
                                4, 3,  5,  7,  6,  8,  9,  11, 12, 13, 14, 15, 16};
// Must stay parallel to kEffectSlots: name k labels slot id k of that list, so an entry is added,
// moved or removed in both.
const std::vector<std::string> kEffectNames = {
    "Bypass",   "Peak EQ",   "2Band EQ",   "LPF",        "HPF",         "BPF",       "Comb Filter",
    "Compressor", "Tube Drive", "Distortion", "Decimator", "Ring Mod",   "Talk Mod",  "Cho/Flg",
    "Ensemble", "Phaser",    "Auto Pan",   "Tremolo",    "Pump",        "Slicer",    "GrainShift",
    "Short Delay", "BPM Delay", "Room Reverb", "Hall Reverb", "Gate Reverb"};

const std::vector<std::string> kWaves = {"Triangle", "Saw Down", "Saw Up", "Square", "Sample&Hold"};

// Patch sources and destinations that move the Glenth voice, as "VPatch n" choices.
const std::vector<std::string> kSourceNames = {"No Assign", "Velocity", "Key Track", "Pressure",     "Mod Wheel",
                                               "Amp Env",   "LFO 1",    "LFO 2",     "LFO1 x Wheel", "LFO2 x Wheel"};
// Parallel to kSourceNames, as indexes into the 160 choices of a patch source: "Amp Env" is 42 and
// sends 42/159.
constexpr int kSources[] = {0, 1, 4, 5, 8, 42, 88, 124, 96, 132};
const std::vector<std::string> kDestinationNames = {"No Assign", "Pitch",     "Level",       "Amp Env A", "Amp Env D",
                                                    "Amp Env S", "Amp Env R", "LFO 1 Speed", "LFO 2 Speed"};
// Parallel to kDestinationNames, as indexes into the 36 choices of a patch destination: "Level" is
// 7 and sends 7/35.
constexpr int kDestinations[] = {0, 1, 7, 26, 27, 28, 29, 31, 32};

MacroTarget logarithmic(int flat) {
    return {flat, Curve::Log, {}};
}

// Step k of the row sends the instrument's choice picks[k] of `count`.
template <class Picks> MacroTarget picks(int flat, int count, const Picks& values) {
    // A value is an index from 0 to count - 1, scaled so that the last choice gives 1.0. Index 24
    // of 49 gives 24/48 = 0.5. With a single choice the divisor would be 0, so 0.0 is sent
    // instead.
    MacroTarget t{flat, Curve::Quantized, {}};
    for (int v : values)
        t.table.push_back(count > 1 ? float(v) / float(count - 1) : 0.0f);
    return t;
}

// The identity case of picks: step k sends choice k, so a count of 5 gives 0, 0.25, 0.5, 0.75 and
// 1.
MacroTarget every(int flat, int count) {
    std::vector<int> all(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        all[size_t(k)] = k;
    return picks(flat, count, all);
}

MacroRow knob(std::string name, MacroTarget target, int steps = 0) {
    return {std::move(name), steps, {}, {std::move(target)}};
}

// A slot's type with its switch following: a chosen effect is heard, "Bypass" is off.
MacroRow effectType(const std::string& name, int flat) {
    MacroTarget type{flat, Curve::Quantized, {}};
    // The switch sits one parameter after the type. Both tables are filled in the same loop, so
    // step k reads matching entries: "Peak EQ" sends 24/29 and 1, "Bypass" sends 0 and 0.
    MacroTarget on{flat + 1, Curve::Quantized, {}};
    for (int slot : kEffectSlots) {
        type.table.push_back(float(slot) / float(kSlotTypes - 1));
        on.table.push_back(slot == 0 ? 0.0f : 1.0f);
    }
    MacroRow row = selector(name, std::move(type), kEffectNames);
    row.targets.push_back(std::move(on));
    return row;
}

// An LFO speed: free below, then tempo-synced steps as (base note, times): 8/1, 4/1, 2/1,
// 1/1, 1/2, 1/3, 1/4, 1/6, 3/16, 1/8, 1/12, 1/16, 1/24, 1/32.
MacroRow lfoSpeed(const std::string& name, int frequencyFlat, int baseFlat, int timesFlat) {
    static constexpr int kBase[14] = {0, 0, 0, 0, 1, 2, 3, 4, 7, 5, 6, 7, 8, 9};
    // The times parameter is stored downwards: 1 maps to 15/15 = 1.0 and 8 to 8/15. The step 3/16
    // is base 7 (1/16) taken 3 times, sending 7/9 and 13/15.
    static constexpr int kTimes[14] = {8, 4, 2, 1, 1, 1, 1, 1, 3, 1, 1, 1, 1, 1};
    MacroRow row = knob(name, logarithmic(frequencyFlat));
    MacroTarget base{baseFlat, Curve::Quantized, {}};
    MacroTarget times{timesFlat, Curve::Quantized, {}};
    for (int i = 0; i < 14; ++i) {
        base.table.push_back(float(kBase[i]) / 9.0f);
        times.table.push_back(float(16 - kTimes[i]) / 15.0f);
    }
    // The free frequency stays the first target, and the two synced ones move with it on the same
    // knob. Whether the LFO follows tempo is set by its separate "BPM Sync" row.
    row.targets.push_back(std::move(base));
    row.targets.push_back(std::move(times));
    return row;
}

} // namespace

// The first fourteen rows must keep their places, because the panel addresses them by number; a
// row inserted among them would shift every later one. The multisound count is raised to at least
// 1, so an empty name list still gives a table with one entry, 0.0.
std::vector<MacroRow> glenthMacroTable(const std::vector<std::string>& multisounds) {
    std::vector<MacroRow> t;
    // The panel's places 0..13.
    t.push_back(selector("Multisound", every(97, std::max(int(multisounds.size()), 1)), multisounds));
    t.push_back(knob("Attack", logarithmic(32)));
    t.push_back(knob("Release", logarithmic(35)));
    t.push_back(knob("Drive", linear(102)));
    t.push_back(lfoSpeed("LFO1 Speed", 44, 47, 48));
    t.push_back(knob("Volume", linear(94)));
    t.push_back(effectType("FX1 Type", kFx1));
    t.push_back(knob("FX1 Edit1", linear(kFx1 + 2), 128));
    t.push_back(knob("FX1 Edit2", linear(kFx1 + 3), 128));
    t.push_back(effectType("FX2 Type", kFx2));
    t.push_back(knob("FX2 Edit1", linear(kFx2 + 2), 128));
    t.push_back(knob("FX2 Edit2", linear(kFx2 + 3), 128));
    t.push_back(knob("Pitch Bend", linear(105), 16384));
    // Only the two ends of the 128 values are offered: off sends 0/127 and on sends 127/127.
    t.push_back(selector("Damper", picks(108, 128, std::vector<int>{0, 127}), kOffOn));

    // Everything further a program sets.
    t.push_back(knob("Mod Wheel", linear(106), 128));
    t.push_back(knob("Decay", logarithmic(33)));
    t.push_back(knob("Sustain", linear(34)));
    t.push_back(selector("Amp EG Mode", every(107, 2), {"EG", "Gate"}));
    t.push_back(knob("Level", linear(3)));
    t.push_back(selector("Level Curve", every(103, 3), {"Square", "Linear", "Inverse Square"}));
    // Whole octaves out of 49 semitone positions centred on 24: "-1" is position 12 and sends
    // 12/48 = 0.25.
    t.push_back(selector("Octave", picks(18, 49, std::vector<int>{0, 12, 24, 36, 48}), {"-2", "-1", "0", "+1", "+2"}));
    t.push_back(knob("Semitone", linear(2), 49));
    t.push_back(knob("Fine Tune", linear(0), 201));
    {
        // Key assign and trigger together: legato mono, retriggered mono, chord memory,
        // original poly, poly.
        MacroRow voice = selector("Voice Mode", picks(58, 4, std::vector<int>{1, 1, 0, 2, 3}),
                                  {"Mono Legato", "Mono", "Chord Memory", "Original Poly", "Poly"});
        // Parameter 58 gets the same value, 1/3, for "Mono Legato" and "Mono"; this second target
        // alone tells them apart, with 1 for legato and 0 for the rest. Its list needs one entry
        // per voice mode name.
        voice.targets.push_back(picks(56, 2, std::vector<int>{1, 0, 0, 0, 0}));
        t.push_back(std::move(voice));
    }
    t.push_back(selector("Key Hold", every(59, 2), kOffOn));
    t.push_back(knob("Total Voices", linear(88), 128));
    t.push_back(knob("Unison Voices", linear(89), 16));
    t.push_back(knob("Unison Detune", linear(90)));
    t.push_back(knob("Bend Range", linear(55), 25));
    t.push_back(selector("Arp", every(62, 2), kOffOn));
    t.push_back(selector("Arp Range", every(60, 3), {"1 Octave", "2 Octave", "Full"}));
    t.push_back(selector("Arp Mode", every(61, 4), {"Up/Down", "Down", "Up", "Random"}));
    t.push_back(selector("Arp Latch", every(63, 2), kOffOn));
    t.push_back(selector("LFO1 Wave", every(43, 5), kWaves));
    t.push_back(selector("LFO1 Key Sync", every(45, 2), kOffOn));
    t.push_back(selector("LFO1 BPM Sync", every(46, 2), kOffOn));
    t.push_back(selector("LFO2 Wave", every(49, 5), kWaves));
    t.push_back(lfoSpeed("LFO2 Speed", 50, 53, 54));
    t.push_back(selector("LFO2 Key Sync", every(51, 2), kOffOn));
    t.push_back(selector("LFO2 BPM Sync", every(52, 2), kOffOn));
    // Modulation A..D on virtual patches 5..8, over the sources and destinations that move
    // this voice.
    for (int patch = 4; patch < 8; ++patch) {
        // Patch 4 becomes "Mod A", with its source at 68, destination at 76 and intensity at 84.
        const std::string name = std::string("Mod ") + char('A' + patch - 4);
        t.push_back(selector(name + " Source", picks(64 + patch, 160, kSources), kSourceNames));
        t.push_back(selector(name + " Dest", picks(72 + patch, 36, kDestinations), kDestinationNames));
        t.push_back(knob(name + " Int", linear(80 + patch)));
    }
    // Patches 1..4 over every source and destination.
    for (int patch = 0; patch < 4; ++patch) {
        const std::string name = "Patch" + std::to_string(patch + 1);
        // The name list is left empty here, while the full 160 and 36 choices are still reachable
        // by step.
        t.push_back(selector(name + " Src", every(64 + patch, 160), {}));
        t.push_back(selector(name + " Dest", every(72 + patch, 36), {}));
        t.push_back(knob(name + " Int", linear(80 + patch)));
    }
    t.push_back(knob("Master Volume", linear(96)));
    return t;
}

} // namespace glenth_resources
