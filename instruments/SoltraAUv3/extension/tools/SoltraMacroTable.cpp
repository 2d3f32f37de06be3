#include "SoltraMacroTable.h"

#include <initializer_list>
#include <utility>

#include "MacroRows.h"

namespace soltra_resources {

using namespace velmar::sorvik::tools::macro_rows;

namespace {

constexpr int kFx1 = 109; // effect slot 1: type, parameters 1..14, spare, switch
constexpr int kFx2 = 126;
constexpr int kFxParameters = 14;

const std::vector<std::string> kOscWaves = {"Triangle", "Saw", "PWM", "Pulse", "Sine"};
const std::vector<std::string> kMgWaves = {"Triangle", "Saw Down", "Saw Up", "Rect", "Sample&Hold"};

// A tempo-synced MG period as the MG's base note (1/1, 1/2, 1/2T, 1/4, 1/4T, 1/8, 1/8T,
// 1/16, 1/16T, 1/32: 96 down to 3 clock ticks of 96 per whole note) times 1..16.
struct NoteValue {
    int base;
    int times;
};

// Quantised targets of an MG's base-note and times rows (the base-note row follows the MG's
// frequency row by 3, the times row by 4), one step per note value.
std::vector<MacroTarget> noteValueTargets(int frequencyFlat, const std::vector<NoteValue>& values) {
    MacroTarget base{frequencyFlat + 3, Curve::Quantized, {}};
    MacroTarget times{frequencyFlat + 4, Curve::Quantized, {}};
    for (const NoteValue& v : values) {
        base.table.push_back(float(v.base) / 9.0f);
        times.table.push_back(float(16 - v.times) / 15.0f);
    }
    return {std::move(base), std::move(times)};
}

// The MG rates with BPM sync: 8/1, 4/1, 2/1, 1/1, 1/2, 1/3, 1/4, 1/6, 3/16, 1/8, 1/12,
// 1/16, 1/24, 1/32 of a whole note; without it the same control sets the free rate.
MacroRow mgRate(std::string name, int frequencyFlat) {
    static const std::vector<NoteValue> kSynced = {{0, 8}, {0, 4}, {0, 2}, {0, 1}, {1, 1}, {4, 2}, {3, 1},
                                                   {4, 1}, {7, 3}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}};
    MacroRow rate = row(std::move(name), {linear(frequencyFlat)});
    for (MacroTarget& t : noteValueTargets(frequencyFlat, kSynced))
        rate.targets.push_back(std::move(t));
    return rate;
}

// The arpeggiator's step, MG 2's tempo-synced period: 1/64, 1/32, 1/24, 1/16, 1/12, 1/8,
// 1/6, 3/16, 1/4, 1/3, 3/8, 1/2, 3/4, 1/1 of a whole note. The clock's shortest period
// is 1/32, which the first step gives as well.
MacroRow arpRate() {
    static const std::vector<NoteValue> kSteps = {{9, 1}, {9, 1}, {8, 1}, {7, 1}, {6, 1}, {5, 1}, {4, 1},
                                                  {7, 3}, {3, 1}, {4, 2}, {5, 3}, {1, 1}, {3, 3}, {0, 1}};
    const std::vector<std::string> texts = {"1/64", "1/32", "1/24", "1/16", "1/12", "1/8", "1/6",
                                            "3/16", "1/4",  "1/3",  "3/8",  "1/2",  "3/4", "1/1"};
    return {"Arp/MG2 Rate", int(kSteps.size()), texts, noteValueTargets(50, kSteps)};
}

// "Bend Range" in whole semitones 1..12 of its 0..24 row.
MacroRow bendRange() {
    MacroTarget t{55, Curve::Quantized, {}};
    std::vector<std::string> texts;
    for (int semitones = 1; semitones <= 12; ++semitones) {
        t.table.push_back(float(semitones) / 24.0f);
        texts.push_back(std::to_string(semitones));
    }
    return {"Bend Range", 12, std::move(texts), {std::move(t)}};
}

} // namespace

std::vector<MacroRow> soltraMacroTable(const std::vector<std::string>& effectNames) {
    std::vector<MacroRow> t;
    // Page 0: oscillators 1 and 2 (the panel's waves: triangle, saw, pulse), the filter and
    // drive, the filter and amplifier envelopes.
    t.push_back(selector("Osc1 Wave", choices(1, 5, {0, 1, 3}), {"Triangle", "Saw", "Pulse"}));
    t.push_back(row("Osc1 Pitch", {linear(2)}, 49));
    t.push_back(row("Osc2 Tune", {linear(4)}, 127));
    t.push_back(row("Filter EG Int", {linear(26)}));
    t.push_back(selector("Osc2 Wave", choices(5, 5, {0, 1, 3}), {"Triangle", "Saw", "Pulse"}));
    t.push_back(row("Osc2 Pitch", {linear(6)}, 49));
    t.push_back(row("Osc2 Level", {linear(7)}));
    t.push_back(row("Osc1 Level", {linear(3)}));
    t.push_back(row("Cutoff", {linear(24)}));
    t.push_back(row("Resonance", {linear(25)}));
    t.push_back(row("Noise", {linear(23)}));
    t.push_back(row("Drive", {linear(102)}));
    t.push_back(row("Filter Attack", {logCurved(28)}));
    t.push_back(row("Filter Decay", {logCurved(29)}));
    t.push_back(row("Filter Sustain", {linear(30)}));
    t.push_back(row("Filter Release", {logCurved(31)}));
    t.push_back(row("Attack", {logCurved(32)}));
    t.push_back(row("Decay", {logCurved(33)}));
    t.push_back(row("Sustain", {linear(34)}));
    t.push_back(row("Release", {logCurved(35)}));
    // Page 1: wheels, MG 1 and its routes (virtual patches 1-3), unison, volume, the
    // arpeggiator and its step, detune.
    t.push_back(row("Portamento", {logCurved(16)}));
    t.push_back(row("Mod Wheel", {linear(106)}));
    // Bend in the 14-bit steps of a MIDI bend: an odd count keeps the centre exactly at rest.
    t.push_back(row("Pitch Bend", {linear(105)}, 16383));
    t.push_back(bendRange());
    t.push_back(
        selector("MG1 Wave", choices(43, 5, {0, 1, 3, 4}), {"Triangle", "Saw", "Rect", "Sample&Hold"}));
    t.push_back(mgRate("MG1 Rate", 44));
    t.push_back(selector("MG1 Key Sync", allChoices(45, 2), kOffOn));
    t.push_back(selector("MG1 BPM Sync", allChoices(46, 2), kOffOn));
    t.push_back(row("MG1 > Pitch", {linear(80)}));
    t.push_back(row("MG1 > Cutoff", {linear(81)}));
    t.push_back(row("MG1 > Amp", {linear(82)}));
    t.push_back(row("Unison Detune", {linear(90)}));
    t.push_back(selector("Arp", allChoices(62, 2), kOffOn));
    t.push_back(row("Unison Spread", {linear(91)}));
    t.push_back(row("Volume", {linear(94)}));
    t.push_back(arpRate());
    t.push_back(row("Detune", {linear(17)}));
    t.push_back(selector("Arp Latch", allChoices(63, 2), kOffOn));

    // Every further program parameter.
    for (int vco = 2; vco < 4; ++vco) {
        const int wave = 1 + 4 * vco;
        const std::string name = "Osc" + std::to_string(vco + 1);
        t.push_back(selector(name + " Wave", allChoices(wave, 5), kOscWaves));
        t.push_back(row(name + " Pitch", {linear(wave + 1)}, 49));
        t.push_back(row(name + " Level", {linear(wave + 2)}));
        t.push_back(row(name + " Tune", {linear(wave - 1)}, 201));
    }
    t.push_back(row("Master Tune", {linear(0)}, 201));
    t.push_back(row("Unison Voices", {linear(89)}, 16));
    t.push_back(row("Transpose", {linear(18)}, 49));
    t.push_back(selector("PWM Bipolar", allChoices(19, 2), kOffOn));
    t.push_back(selector("PWM Source", allChoices(20, 3), {"MG 2", "MG 1", "Filter EG"}));
    t.push_back(row("PWM Int", {linear(21)}));
    t.push_back(row("PW Width", {linear(22)}));
    t.push_back(selector("Filter Type", allChoices(101, 6), {"LPF12", "LPF24", "HPF", "BPF", "SR4", "VQ40"}));
    t.push_back(row("Kbd Track", {linear(27)}, 401));
    t.push_back(row("SR4 Kbd Track", {linear(104)}));
    t.push_back(selector("Osc Mod", allChoices(36, 2), kOffOn));
    t.push_back(selector("Osc Mod Type", allChoices(37, 4), {"X-Mod", "Sync & X-Mod", "Sync", "VPM"}));
    t.push_back(selector("Osc Mod Mode", allChoices(38, 2), {"Double", "Single"}));
    t.push_back(row("X-Mod Int", {linear(39)}));
    t.push_back(selector("FM Bipolar", allChoices(40, 2), kOffOn));
    t.push_back(selector("FM Source", allChoices(41, 2), {"MG 1", "Filter EG"}));
    t.push_back(row("FM Int", {linear(42)}));
    t.push_back(selector("MG2 Wave", allChoices(49, 5), kMgWaves));
    t.push_back(row("MG2 Freq", {linear(50)}));
    t.push_back(selector("MG2 Key Sync", allChoices(51, 2), kOffOn));
    t.push_back(selector("MG2 BPM Sync", allChoices(52, 2), kOffOn));
    t.push_back(selector("Trigger", allChoices(56, 2), {"Multiple", "Single"}));
    t.push_back(
        selector("Key Assign", allChoices(58, 4), {"Chord Memory", "Unison", "Original Poly", "Poly"}));
    t.push_back(selector("Hold", allChoices(59, 2), kOffOn));
    t.push_back(selector("Arp Mode", allChoices(61, 4), {"Up/Down", "Down", "Up", "Random"}));
    t.push_back(selector("Arp Range", allChoices(60, 3), {"1 Octave", "2 Octave", "Full"}));
    for (int patch = 3; patch < 8; ++patch) {
        const std::string name = "Patch" + std::to_string(patch + 1);
        t.push_back(selector(name + " Src", allChoices(64 + patch, 160), {}));
        t.push_back(selector(name + " Dest", allChoices(72 + patch, 36), {}));
        t.push_back(row(name + " Int", {linear(80 + patch)}));
    }
    t.push_back(row("Total Voices", {linear(88)}, 128));
    t.push_back(row("Pan", {linear(93)}, 101));
    t.push_back(row("Master Volume", {linear(96)}));
    t.push_back(selector("Level Curve", allChoices(103, 3), {"Square", "Linear", "Inverse"}));
    t.push_back(selector("Amp EG Mode", allChoices(107, 2), {"EG", "Gate"}));
    t.push_back(row("Damper", {linear(108)}, 128));
    // Effect slots: type and the current effect's fourteen parameters.
    for (int slot : {kFx1, kFx2}) {
        const std::string name = slot == kFx1 ? "FX1" : "FX2";
        t.push_back(selector(name + " Type", allChoices(slot, int(effectNames.size())), effectNames));
        for (int p = 1; p <= kFxParameters; ++p)
            t.push_back(row(name + " Param " + std::to_string(p), {linear(slot + p)}));
    }
    return t;
}

} // namespace soltra_resources
