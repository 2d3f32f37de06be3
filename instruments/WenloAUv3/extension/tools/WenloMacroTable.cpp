/*
 * Builds the ordered list of macro rows, each pairing a name and its value texts or step count
 * with the parameters it drives by flat number. Three local helpers make the rows whose steps
 * don't follow the parameter's own order or range, and the shared row and selector helpers make
 * the rest. A row's place in the list is its macro number, so the order of the push_back calls is
 * part of the interface. Names matter too: the controller list in WenloResources refers to rows by
 * them.
 */
#include "WenloMacroTable.h"

#include <initializer_list>
#include <utility>

#include "MacroRows.h"

namespace wenlo_resources {

using namespace velmar::sorvik::tools::macro_rows;

using velmar::sorvik::tools::Curve;
using velmar::sorvik::tools::MacroRow;
using velmar::sorvik::tools::MacroTarget;

namespace {

constexpr int kFx1 = 109; // effect slot 1: type, parameters 1..14, spare, switch
// Slot 2 repeats slot 1's layout 17 rows later: a type, 14 parameters, a spare and a switch, so
// 109 + 17 = 126.
constexpr int kFx2 = 126;
constexpr int kFxParameters = 14;

const std::vector<std::string> kMgWaves = {"Triangle", "DownSaw", "UpSaw", "Square", "Sample&Hold"};
// A text's position is its choice number, for example 17 for Cutoff. The 36 entries must match the
// 36 choices given to the patch destination rows.
const std::vector<std::string> kDestinations = {
    "No Assign",   "VCO Pitch",  "Slave Pitch", "VCO 1 Pitch", "VCO 2 Pitch", "VCO 3 Pitch",
    "VCO 4 Pitch", "VCO Level",  "VCO 1 Level", "VCO 2 Level", "VCO 3 Level", "VCO 4 Level",
    "Noise Level", "PW Width",   "PWM Int",     "Portamento",  "Detune",      "Cutoff",
    "Resonance",   "VCF EG Int", "VCA Gain",    "VCF EG A",    "VCF EG D",    "VCF EG S",
    "VCF EG R",    "VCF EG D&R", "VCA EG A",    "VCA EG D",    "VCA EG S",    "VCA EG R",
    "VCA EG D&R",  "MG 1 Speed", "MG 2 Speed",  "X-Mod",       "Freq Mod",    "Panpot"};

// The panel's five waves over the instrument's waveform steps (0 TRIANGLE, 1 SAW, 2 PWM,
// 3 PW, 4 the sine): the sine first.
MacroRow wave(std::string name, int flat) {
    // The number list and the texts run in parallel: the first entry, Sine, selects waveform step
    // 4, and Square, the fourth, selects step 2. Reorder both together.
    return selector(std::move(name), choices(flat, 5, {4, 0, 1, 2, 3}),
                    {"Sine", "Triangle", "Saw", "Square", "Pulse"});
}

// A modulator's harmonic of its carrier in VPM: "VCO 2/4 Semitone" 0 plays half the
// carrier's frequency, 1..24 that multiple of it.
MacroRow harmonic(std::string name, int flat) {
    // The table holds one normalised value per step of the macro.
    MacroTarget t{flat, Curve::Quantized, {}};
    std::vector<std::string> texts;
    for (int k = 0; k <= 24; ++k) {
        // The semitone row spans -24..24, so k becomes (k + 24) / 48: k = 0 gives 0.5, k = 12
        // gives 0.75 and k = 24 gives 1. The negative half is never reached from this macro.
        t.table.push_back(float(k + 24) / 48.0f);
        texts.push_back(k == 0 ? "0.5" : std::to_string(k));
    }
    // The step count 25 must equal the number of table entries and texts, which the inclusive loop
    // over 0..24 produces.
    return {std::move(name), 25, std::move(texts), {std::move(t)}};
}

// The tempo-synced MG periods that the MG clocks reach, as (base note, times), shortest
// first: 1/32, 1/24, 1/16, 1/12, 1/8, 1/6, 3/16, 1/4, 5/16, 1/2, 1/1.
MacroRow syncedRate(std::string name, int baseNoteFlat, int timesFlat) {
    // Each column is one period. 3/16 and 5/16 have no base note of their own here, so they use
    // base 7 (1/16) with 3 and 5 times.
    static constexpr int kBase[11] = {9, 8, 7, 6, 5, 4, 7, 3, 7, 1, 0};
    static constexpr int kTimes[11] = {1, 1, 1, 1, 1, 1, 3, 1, 5, 1, 1};
    MacroTarget base{baseNoteFlat, Curve::Quantized, {}};
    MacroTarget times{timesFlat, Curve::Quantized, {}};
    // Both tables are filled from the same index, so one macro step always sets a matching base
    // note and multiplier.
    for (int i = 0; i < 11; ++i) {
        base.table.push_back(float(kBase[i]) / 9.0f);
        // The multiplier runs backwards over its range: 1 time is 15/15 = 1, 3 times is 13/15 and
        // 5 times is 11/15.
        times.table.push_back(float(16 - kTimes[i]) / 15.0f);
    }
    return {std::move(name),
            11,
            {"1/32", "1/24", "1/16", "1/12", "1/8", "1/6", "3/16", "1/4", "5/16", "1/2", "1/1"},
            {std::move(base), std::move(times)}};
}

} // namespace

// Both effect slots share effectNames, and its size sets their number of type choices, so it must
// hold the full menu in order.
std::vector<MacroRow> wenloMacroTable(const std::vector<std::string>& effectNames) {
    std::vector<MacroRow> t;
    // Panel page 0: the two VPM pairs (VCO 2 on VCO 1, VCO 4 on VCO 3), the filter and
    // the vibrato.
    for (int pair = 0; pair < 2; ++pair) {
        // Gives carriers 1 and 9 and modulators 5 and 13. From a waveform row, +1 is the pitch and
        // +2 the level, while the oscillator's tune sits just before it, as with 8 for VCO 3.
        const int carrier = 1 + 8 * pair; // waveform row of VCO 1 / VCO 3
        const int modulator = carrier + 4;
        const std::string osc = "Osc" + std::to_string(2 * pair + 1);
        const std::string mod = "Mod" + std::to_string(pair + 1);
        // The modulator's level serves as the VPM depth: rows 7 and 15.
        t.push_back(row(mod + " Depth", linear(modulator + 2)));
        t.push_back(wave(osc + " Wave", carrier));
        // 49 steps cover -24..24 in whole semitones.
        t.push_back(row(osc + " Pitch", linear(carrier + 1), 49));
        t.push_back(harmonic(mod + " Harmonic", modulator + 1));
        t.push_back(row(osc + " Level", linear(carrier + 2)));
        // VCO 1 has no tune of its own: the master tune moves both pairs.
        t.push_back(row(pair == 0 ? "Master Tune" : "Osc3 Tune", linear(pair == 0 ? 0 : 8), 201));
    }
    t.push_back(row("Cutoff", linear(24)));
    t.push_back(row("Resonance", linear(25)));
    t.push_back(row("Filter EG Int", linear(26)));
    // This is only patch 1's intensity. Its source and destination are rows of their own below, so
    // changing those changes what this control does.
    t.push_back(row("Vibrato", linear(80))); // patch 1: MG 1 on the pitch of every VCO
    // Panel page 1: filter and amplifier envelopes, MG 1, noise, portamento, volume.
    t.push_back(row("Filter Attack", logCurved(28)));
    t.push_back(row("Filter Decay", logCurved(29)));
    // Sustain is a level and stays linear, while the envelope times around it use the log curve.
    t.push_back(row("Filter Sustain", linear(30)));
    t.push_back(row("Filter Release", logCurved(31)));
    t.push_back(row("Attack", logCurved(32)));
    t.push_back(row("Decay", logCurved(33)));
    t.push_back(row("Sustain", linear(34)));
    t.push_back(row("Release", logCurved(35)));
    t.push_back(row("MG1 Rate", logCurved(44)));
    t.push_back(syncedRate("MG1 Sync Rate", 47, 48));
    t.push_back(row("Noise", linear(23)));
    t.push_back(row("Portamento", logCurved(16)));
    t.push_back(row("Master Volume", linear(96)));
    t.push_back(row("Kbd Track", linear(27), 401));
    // Last panel control, number 30: twice 6 pair rows, 4 more on page 0 and 15 on page 1. A row
    // inserted above here would shift the panel's numbering.
    t.push_back(selector("MG1 BPM Sync", allChoices(46, 2), kOffOn));

    // Every further program parameter the voice update reads.
    t.push_back(wave("Mod1 Wave", 5));
    t.push_back(wave("Mod2 Wave", 13));
    t.push_back(row("Osc2 Tune", linear(4), 201));
    t.push_back(row("Osc4 Tune", linear(12), 201));
    t.push_back(selector("Osc Mod", allChoices(36, 2), kOffOn));
    t.push_back(selector("Osc Mod Type", allChoices(37, 4), {"X-Mod", "Sync & X-Mod", "Sync", "VPM"}));
    t.push_back(selector("Osc Mod Mode", allChoices(38, 2), {"Double", "Single"}));
    t.push_back(row("X-Mod Int", linear(39)));
    t.push_back(selector("FM Bipolar", allChoices(40, 2), kOffOn));
    t.push_back(selector("FM Source", allChoices(41, 2), {"MG 1", "VCF EG"}));
    t.push_back(row("FM Int", linear(42)));
    t.push_back(row("Detune", linear(17)));
    t.push_back(row("Transpose", linear(18), 49));
    t.push_back(selector("PWM Bipolar", allChoices(19, 2), kOffOn));
    t.push_back(selector("PWM Source", allChoices(20, 3), {"MG 2", "MG 1", "VCF EG"}));
    t.push_back(row("PWM Int", linear(21)));
    t.push_back(row("PW Width", linear(22)));
    // Five choices, matching the normaliser in WenloResources that divides by 4: Square, choice 3,
    // is 0.75 and Sample&Hold, choice 4, is 1.
    t.push_back(selector("MG1 Wave", allChoices(43, 5), kMgWaves));
    t.push_back(selector("MG1 Key Sync", allChoices(45, 2), kOffOn));
    t.push_back(selector("MG2 Wave", allChoices(49, 5), kMgWaves));
    t.push_back(row("MG2 Rate", logCurved(50)));
    t.push_back(selector("MG2 Key Sync", allChoices(51, 2), kOffOn));
    t.push_back(selector("MG2 BPM Sync", allChoices(52, 2), kOffOn));
    t.push_back(syncedRate("MG2 Sync Rate", 53, 54));
    t.push_back(row("Bend Range", linear(55), 2401));
    t.push_back(selector("Trigger", allChoices(56, 2), {"Multiple", "Single"}));
    t.push_back(
        selector("Key Assign", allChoices(58, 4), {"Chord Memory", "Unison", "Original Poly", "Poly"}));
    t.push_back(selector("Key Hold", allChoices(59, 2), kOffOn));
    t.push_back(selector("Arp", allChoices(62, 2), kOffOn));
    t.push_back(selector("Arp Mode", allChoices(61, 4), {"Up/Down", "Down", "Up", "Random"}));
    t.push_back(selector("Arp Range", allChoices(60, 3), {"1 Octave", "2 Octave", "Full"}));
    t.push_back(selector("Arp Latch", allChoices(63, 2), kOffOn));
    // Sources, destinations and intensities lie in three runs of eight, from 64, 72 and 80, so
    // patch 8 uses 71, 79 and 87.
    for (int patch = 0; patch < 8; ++patch) {
        const std::string name = "Patch" + std::to_string(patch + 1);
        // The 160 sources get a step count but no texts, unlike the destinations.
        t.push_back(row(name + " Src", allChoices(64 + patch, 160), 160));
        t.push_back(selector(name + " Dest", allChoices(72 + patch, 36), kDestinations));
        // Patch 1's intensity is already in the table as Vibrato, so adding it here would give row
        // 80 two macros.
        if (patch >= 1)
            t.push_back(row(name + " Int", linear(80 + patch)));
    }
    t.push_back(row("Total Voices", linear(88), 128));
    t.push_back(row("Unison Voices", linear(89), 16));
    t.push_back(row("Unison Detune", linear(90)));
    t.push_back(row("Pan", linear(93), 101));
    t.push_back(row("Volume", linear(94)));
    t.push_back(selector("Filter Type", allChoices(101, 6), {"LPF12", "LPF24", "HPF", "BPF", "SR4", "VQ40"}));
    t.push_back(row("Drive", linear(102)));
    t.push_back(selector("Level Curve", allChoices(103, 3), {"Square", "Linear", "Inverse"}));
    t.push_back(row("SR4 Kbd Track", linear(104), 1501));
    t.push_back(selector("Amp EG Mode", allChoices(107, 2), {"EG", "Gate"}));
    // The performance controls that the bender, the wheel and the damper pedal drive.
    t.push_back(row("Pitch Bend", linear(105)));
    t.push_back(row("Mod Wheel", linear(106)));
    t.push_back(row("Damper", linear(108), 128));
    // Effect slots: type and the current effect's fourteen parameters.
    for (int slot : {kFx1, kFx2}) {
        const std::string name = slot == kFx1 ? "FX1" : "FX2";
        t.push_back(selector(name + " Type", allChoices(slot, int(effectNames.size())), effectNames));
        // Counting starts at 1 because offset 0 is the type. Slot 1 covers 110..123 and slot 2
        // 127..140; the spare and the switch get no macro.
        for (int p = 1; p <= kFxParameters; ++p)
            t.push_back(row(name + " Param " + std::to_string(p), linear(slot + p)));
    }
    return t;
}

} // namespace wenlo_resources
