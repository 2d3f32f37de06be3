/*
 * Builds the rows of the macro table, each tying a named control to one or more flat program row
 * numbers through a curve or a table of normalised values. Most rows map one control to one
 * program row. The MG 1 rate and the arpeggiator time carry tables of their own, so that a single
 * control writes several program rows at once. Rows are appended in a fixed order, the panel's
 * controls first, and a row's place in the list is its macro number. The text lists are shared by
 * several rows and are read by choice number, so their order matters as much as their wording.
 */
#include "VarnelMacroTable.h"

#include <initializer_list>
#include <iterator>
#include <utility>

#include "MacroRows.h"

namespace varnel_resources {

using namespace velmar::sorvik::tools::macro_rows;

using velmar::sorvik::tools::Curve;
using velmar::sorvik::tools::MacroRow;
using velmar::sorvik::tools::MacroTarget;

namespace {

// A slot spans 17 rows: slot 1 has its type at 109, parameters at 110..123, the spare at 124 and
// the switch at 125, which puts slot 2 at 109 + 17 = 126.
constexpr int kFx1 = 109; // effect slot 1: type, parameters 1..14, spare, switch
constexpr int kFx2 = 126;
constexpr int kFxParameters = 14;

const std::vector<std::string> kWaves = {"Triangle", "Saw", "Square", "Pulse"};
const std::vector<std::string> kMgWaves = {"Triangle", "DownSaw", "UpSaw", "Square", "Sample&Hold"};
// The position is the base note number that mgSyncedRates stores: 7 is 1/16 and 9 is 1/32.
const std::vector<std::string> kBaseNotes = {"1/1", "1/2",  "1/2T", "1/4",   "1/4T",
                                             "1/8", "1/8T", "1/16", "1/16T", "1/32"};
// The position is the destination's choice number. The 36 texts have to stay in step with the 36
// choices given to the "Patch Dest" rows below; a text added or moved here alone would mislabel
// the destinations after it.
const std::vector<std::string> kDestinations = {
    "No Assign",   "VCO Pitch",  "Slave Pitch", "VCO 1 Pitch", "VCO 2 Pitch", "VCO 3 Pitch",
    "VCO 4 Pitch", "VCO Level",  "VCO 1 Level", "VCO 2 Level", "VCO 3 Level", "VCO 4 Level",
    "Noise Level", "PW Width",   "PWM Int",     "Portamento",  "Detune",      "Cutoff",
    "Resonance",   "VCF EG Int", "VCA Gain",    "VCF EG A",    "VCF EG D",    "VCF EG S",
    "VCF EG R",    "VCF EG D&R", "VCA EG A",    "VCA EG D",    "VCA EG S",    "VCA EG R",
    "VCA EG D&R",  "MG 1 Speed", "MG 2 Speed",  "X-Mod",       "Freq Mod",    "Panpot"};

// The tempo-synced MG rates as (base note, times): 1/1, 1/2, 1/3, 1/4, 1/6, 3/16, 1/8,
// 1/12, 1/16, 1/32, slowest first.
void mgSyncedRates(MacroRow& rate, int baseNoteFlat, int timesFlat) {
    // Read in pairs with kTimes: entry 5 is base note 7 (1/16) taken 3 times, which gives 3/16.
    // The other entries are a base note taken once.
    static constexpr int kBase[10] = {0, 1, 2, 3, 4, 7, 5, 6, 7, 9};
    static constexpr int kTimes[10] = {1, 1, 1, 1, 1, 3, 1, 1, 1, 1};
    MacroTarget base{baseNoteFlat, Curve::Quantized, {}};
    MacroTarget times{timesFlat, Curve::Quantized, {}};
    for (int i = 0; i < 10; ++i) {
        // Ten base notes lie evenly on 0..1, so note n sits at n / 9; base note 7 becomes 0.778.
        base.table.push_back(float(kBase[i]) / 9.0f);
        // The times row runs downwards: once is 15/15 = 1.0, three times is 13/15 = 0.867, and 16
        // times would be 0.
        times.table.push_back(float(16 - kTimes[i]) / 15.0f);
    }
    // Appended behind whatever the row already drives, so the free rate in Hz stays in place and
    // one control moves both. Sync itself is not touched here; it has its own macro, "MG1 BPM
    // Sync".
    rate.targets.push_back(std::move(base));
    rate.targets.push_back(std::move(times));
}

// The arpeggiator's step length: MG 2, which clocks the arpeggiator, tempo-synced to a
// note value as (base note, times), fastest first. The clock's shortest note is 1/32, so
// the first step ("1/64") plays 1/32 as well.
MacroRow arpTime() {
    struct Step {
        const char* text;
        int base;  // 1/1, 1/2, 3/8, 1/4, 1/6, 1/8, 1/12, 1/16, 1/24, 1/32
        int times; // 1..15
    };
    // Lengths without a base note of their own are multiples: "1/3" is 1/6 taken twice (4, 2) and
    // "3/4" is 1/4 taken three times (3, 3).
    static constexpr Step kSteps[] = {
        {"1/64", 9, 1}, {"1/32", 9, 1}, {"1/24", 8, 1}, {"1/16", 7, 1}, {"1/8", 5, 1},
        {"1/6", 4, 1},  {"3/16", 7, 3}, {"1/4", 3, 1},  {"1/3", 4, 2},  {"3/8", 2, 1},
        {"1/2", 1, 1},  {"3/4", 3, 3},  {"1/1", 0, 1},
    };
    // These three rows are also reached singly by "MG2 Sync Note", "MG2 Times" and "MG2 BPM Sync",
    // so moving Arp Time overwrites what those macros set.
    MacroTarget base{53, Curve::Quantized, {}};
    MacroTarget times{54, Curve::Quantized, {}};
    MacroTarget sync{52, Curve::Quantized, {}};
    std::vector<std::string> texts;
    for (const Step& step : kSteps) {
        base.table.push_back(float(step.base) / 9.0f);
        times.table.push_back(float(16 - step.times) / 15.0f);
        // Every step switches MG 2's sync on, since the base note and times only describe a
        // tempo-synced rate.
        sync.table.push_back(1.0f);
        texts.emplace_back(step.text);
    }
    return {"Arp Time",
            int(std::size(kSteps)),
            std::move(texts),
            {std::move(base), std::move(times), std::move(sync)}};
}

} // namespace

// The first 29 rows, numbers 0..28, are the panel's controls. Inserting, removing or moving a row
// shifts the number of each row behind it.
std::vector<MacroRow> varnelMacroTable(const std::vector<std::string>& effectNames) {
    std::vector<MacroRow> t;
    // Panel page 0: performance, oscillators, oscillator modulation, MG 1.
    t.push_back(row("Portamento", logCurved(16)));
    // Bend in the 14-bit steps of a MIDI bend: an odd count keeps the centre exactly at rest.
    t.push_back(row("Pitch Bend", linear(105), 16383));
    t.push_back(row("Vibrato", linear(80))); // patch 1: MG 1 on the pitch of every VCO
    // 4801 steps are the 48 semitones from -24 to 24 in hundredths, both ends included. The odd
    // count gives an exact centre: step 2400 of 4800 is 0.5, no transposition.
    t.push_back(row("Osc2 Pitch", linear(6), 4801));
    // The program row has five choices, of which this macro offers the first four, one for each
    // text in kWaves. The 5 must stay the row's own count, because it sets where a choice falls on
    // 0..1.
    t.push_back(selector("Osc1 Wave", choices(1, 5, {0, 1, 2, 3}), kWaves));
    t.push_back(row("X-Mod Int", linear(39)));
    t.push_back(row("Osc2 Level", linear(7)));
    t.push_back(row("FM Int", linear(42)));
    t.push_back(selector("FM Source", allChoices(41, 2), {"LFO", "EG"}));
    // Envelope times, MG rates and portamento take the logarithmic curve, while levels, sustains
    // and intensities are linear.
    t.push_back(row("Filter Attack", logCurved(28)));
    t.push_back(row("Filter Decay", logCurved(29)));
    t.push_back(selector("MG1 Wave", allChoices(43, 5), kMgWaves));
    // MG 1's rate: free in Hz, or with BPM Sync on the panel's ten note values.
    {
        // The row is finished before it joins the table: first the free rate on row 44, then the
        // synced base note and times on rows 47 and 48.
        MacroRow rate = row("MG1 Rate", logCurved(44));
        mgSyncedRates(rate, 47, 48);
        t.push_back(std::move(rate));
    }
    t.push_back(selector("MG1 Key Sync", allChoices(45, 2), kOffOn));
    t.push_back(selector("MG1 BPM Sync", allChoices(46, 2), kOffOn));
    // Panel page 1: filter, amplifier envelope, arpeggiator, unison, volume.
    t.push_back(row("Cutoff", linear(24)));
    t.push_back(row("Resonance", linear(25)));
    t.push_back(row("Filter EG Int", linear(26)));
    t.push_back(row("Filter LFO", linear(81))); // patch 2: MG 1 on the cutoff
    t.push_back(row("Kbd Track", linear(27), 401));
    t.push_back(row("Attack", logCurved(32)));
    t.push_back(row("Decay", logCurved(33)));
    t.push_back(row("Sustain", linear(34)));
    t.push_back(row("Release", logCurved(35)));
    t.push_back(selector("Arp", allChoices(62, 2), kOffOn));
    t.push_back(arpTime());
    t.push_back(row("Unison Detune", linear(90)));
    t.push_back(selector("Key Hold", allChoices(59, 2), kOffOn));
    t.push_back(row("Master Volume", linear(96)));

    // Every further program parameter.
    t.push_back(row("Osc1 Pitch", linear(2), 4801));
    t.push_back(row("Osc1 Level", linear(3)));
    t.push_back(selector("Osc2 Wave", choices(5, 5, {0, 1, 2, 3}), kWaves));
    for (int vco = 2; vco < 4; ++vco) {
        // Each VCO takes four rows, with its wave at 1 + 4 * vco, then pitch and level. VCO 3 (vco
        // = 2) has them at 9, 10 and 11. VCOs 1 and 2 are written out separately because some of
        // their controls belong to the panel.
        const int wave = 1 + 4 * vco;
        const std::string name = "Osc" + std::to_string(vco + 1);
        t.push_back(selector(name + " Wave", choices(wave, 5, {0, 1, 2, 3}), kWaves));
        t.push_back(row(name + " Pitch", linear(wave + 1), 4801));
        t.push_back(row(name + " Level", linear(wave + 2)));
    }
    t.push_back(row("Master Tune", linear(0), 2001));
    // Starts at VCO 2, whose tune is row 4; row 0 is already taken by "Master Tune".
    for (int vco = 1; vco < 4; ++vco)
        t.push_back(row("Osc" + std::to_string(vco + 1) + " Tune", linear(4 * vco), 2001));
    t.push_back(row("Detune", linear(17)));
    t.push_back(row("Transpose", linear(18), 49));
    t.push_back(selector("PWM Bipolar", allChoices(19, 2), kOffOn));
    t.push_back(selector("PWM Source", allChoices(20, 3), {"MG 2", "MG 1", "VCF EG"}));
    t.push_back(row("PWM Int", linear(21)));
    t.push_back(row("PW Width", linear(22)));
    t.push_back(row("Noise", linear(23)));
    t.push_back(row("Filter Sustain", linear(30)));
    t.push_back(row("Filter Release", logCurved(31)));
    t.push_back(selector("Osc Mod", allChoices(36, 2), kOffOn));
    t.push_back(selector("Osc Mod Type", allChoices(37, 4), {"X-Mod", "Sync & X-Mod", "Sync", "VPM"}));
    t.push_back(selector("Osc Mod Mode", allChoices(38, 2), {"Double", "Single"}));
    t.push_back(selector("FM Bipolar", allChoices(40, 2), kOffOn));
    t.push_back(selector("MG2 Wave", allChoices(49, 5), kMgWaves));
    t.push_back(row("MG2 Rate", logCurved(50)));
    t.push_back(selector("MG2 Key Sync", allChoices(51, 2), kOffOn));
    t.push_back(selector("MG2 BPM Sync", allChoices(52, 2), kOffOn));
    t.push_back(selector("MG2 Sync Note", allChoices(53, 10), kBaseNotes));
    t.push_back(row("MG2 Times", linear(54), 16));
    t.push_back(row("Bend Range", linear(55), 2401));
    t.push_back(selector("Trigger", allChoices(56, 2), {"Multiple", "Single"}));
    t.push_back(
        selector("Key Assign", allChoices(58, 4), {"Chord Memory", "Unison", "Original Poly", "Poly"}));
    t.push_back(selector("Arp Range", allChoices(60, 3), {"1 Octave", "2 Octave", "Full"}));
    t.push_back(selector("Arp Mode", allChoices(61, 4), {"Up/Down", "Down", "Up", "Random"}));
    t.push_back(selector("Arp Latch", allChoices(63, 2), kOffOn));
    // The patches lie in three runs of eight rows: sources at 64..71, destinations at 72..79 and
    // intensities at 80..87.
    for (int patch = 0; patch < 8; ++patch) {
        const std::string name = "Patch" + std::to_string(patch + 1);
        // A plain stepped row and not a selector: the 160 sources have no text list here.
        t.push_back(row(name + " Src", allChoices(64 + patch, 160), 160));
        t.push_back(selector(name + " Dest", allChoices(72 + patch, 36), kDestinations));
        // The intensities of patches 1 and 2, rows 80 and 81, are already the panel's "Vibrato"
        // and "Filter LFO". The first one added here is "Patch3 Int" on row 82.
        if (patch >= 2)
            t.push_back(row(name + " Int", linear(80 + patch)));
    }
    t.push_back(row("Total Voices", linear(88), 128));
    t.push_back(row("Unison Voices", linear(89), 16));
    t.push_back(row("Unison Spread", linear(91)));
    t.push_back(row("Analog", linear(92)));
    t.push_back(row("Pan", linear(93), 101));
    t.push_back(row("Volume", linear(94)));
    t.push_back(row("Master Pan", linear(95), 101));
    t.push_back(selector("Filter Type", allChoices(101, 6), {"LPF12", "LPF24", "HPF", "BPF", "SR4", "VQ40"}));
    t.push_back(row("Osc Drive", linear(102)));
    t.push_back(selector("Level Curve", allChoices(103, 3), {"Square", "Linear", "Inverse"}));
    t.push_back(row("SR4 Kbd Track", linear(104), 1501));
    t.push_back(selector("Amp EG Mode", allChoices(107, 2), {"EG", "Gate"}));
    // The performance controls the wheel and the damper pedal drive.
    t.push_back(row("Mod Wheel", linear(106)));
    // 128 steps, one for each value a MIDI controller can send.
    t.push_back(row("Damper", linear(108), 128));
    // Effect slots: type and the current effect's fourteen parameters.
    for (int slot : {kFx1, kFx2}) {
        const std::string name = slot == kFx1 ? "FX1" : "FX2";
        // The number of choices comes from the names passed in, so the list has to be complete and
        // in menu order for a type to land on the right effect.
        t.push_back(selector(name + " Type", allChoices(slot, int(effectNames.size())), effectNames));
        // Counts from 1 because the slot's first row is its type: "FX1 Param 1" is row 110 and
        // "FX2 Param 14" is row 140.
        for (int p = 1; p <= kFxParameters; ++p)
            t.push_back(row(name + " Param " + std::to_string(p), linear(slot + p)));
    }
    return t;
}

} // namespace varnel_resources
