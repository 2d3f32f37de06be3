#include "DallowMacroTable.h"

#include <initializer_list>
#include <utility>

namespace dallow_resources {

using velmar::sorvik::tools::Curve;
using velmar::sorvik::tools::MacroRow;
using velmar::sorvik::tools::MacroTarget;

namespace {

constexpr int kFx1 = 109; // effect slot 1: type, switch, edit 1, edit 2
constexpr int kFx2 = 113;
constexpr int kEffectSlotTypes = 30;
// The effect types in menu order, as slot ids of the slot host.
constexpr int kUserEffectSlots[] = {0,  24, 23, 25, 26, 27, 28, 17, 21, 20, 22, 10, 29,
                                    4,  3,  5,  7,  6,  8,  9,  11, 12, 13, 14, 15, 16};

MacroTarget linear(int flat) {
    return {flat, Curve::Linear, {}};
}

MacroTarget logCurved(int flat) {
    return {flat, Curve::Log, {}};
}

// A selector whose step k sends the instrument's choice picks[k] of `count`.
MacroTarget choices(int flat, int count, std::initializer_list<int> picks) {
    MacroTarget t{flat, Curve::Quantized, {}};
    for (int k : picks)
        t.table.push_back(count > 1 ? float(k) / float(count - 1) : 0.0f);
    return t;
}

MacroTarget allChoices(int flat, int count) {
    MacroTarget t{flat, Curve::Quantized, {}};
    for (int k = 0; k < count; ++k)
        t.table.push_back(count > 1 ? float(k) / float(count - 1) : 0.0f);
    return t;
}

MacroRow row(std::string name, std::vector<MacroTarget> targets, int steps = 0) {
    return {std::move(name), steps, {}, std::move(targets)};
}

MacroRow selector(std::string name, MacroTarget target, std::vector<std::string> texts) {
    const int steps = int(target.table.size());
    return {std::move(name), steps, std::move(texts), {std::move(target)}};
}

const std::vector<std::string> kOffOn = {"Off", "On"};
const std::vector<std::string> kOscWaves = {"Triangle", "Saw", "PWM", "Pulse", "PCM"};
const std::vector<std::string> kLfoWaves = {"Triangle", "Saw", "Saw Up", "Square", "Sample&Hold"};
const std::vector<std::string> kFilterTypes = {"LPF12", "LPF24", "HPF", "BPF", "SR4", "VQ40"};
const std::vector<std::string> kEffectNames = {
    "Bypass",      "Peak EQ",    "2Band EQ",    "LPF",         "HPF",         "BPF",    "Comb Filter",
    "Compressor",  "Tube Drive", "Distortion",  "Decimator",   "Ring Mod",    "Talk Mod", "Cho/Flg",
    "Ensemble",    "Phaser",     "Auto Pan",    "Tremolo",     "Pump",        "Slicer", "GrainShift",
    "Short Delay", "BPM Delay",  "Room Reverb", "Hall Reverb", "Gate Reverb"};

MacroTarget effectType(int flat) {
    MacroTarget t{flat, Curve::Quantized, {}};
    for (int slot : kUserEffectSlots)
        t.table.push_back(float(slot) / float(kEffectSlotTypes - 1));
    return t;
}

// The slot's switch follows its type: a chosen effect is heard, "Bypass" switches it off.
MacroTarget effectSwitch(int flat) {
    MacroTarget t{flat + 1, Curve::Quantized, {}};
    for (int slot : kUserEffectSlots)
        t.table.push_back(slot == 0 ? 0.0f : 1.0f);
    return t;
}

// The tempo-synced LFO speeds as (base note, times): 8/1, 4/1, 2/1, 1/1, 1/2, 1/3, 1/4,
// 1/6, 3/16, 1/8, 1/12, 1/16, 1/24, 1/32.
void lfoSpeed(MacroRow& speed, int baseNoteFlat, int timesFlat) {
    static constexpr int kBase[14] = {0, 0, 0, 0, 1, 2, 3, 4, 7, 5, 6, 7, 8, 9};
    static constexpr int kTimes[14] = {8, 4, 2, 1, 1, 1, 1, 1, 3, 1, 1, 1, 1, 1};
    MacroTarget base{baseNoteFlat, Curve::Quantized, {}};
    MacroTarget times{timesFlat, Curve::Quantized, {}};
    for (int i = 0; i < 14; ++i) {
        base.table.push_back(float(kBase[i]) / 9.0f);
        times.table.push_back(float(16 - kTimes[i]) / 15.0f);
    }
    speed.targets.push_back(std::move(base));
    speed.targets.push_back(std::move(times));
}

} // namespace

std::vector<MacroRow> dallowMacroTable(const std::vector<std::string>& multisoundNames) {
    std::vector<MacroRow> t;
    const int sources = int(multisoundNames.size());
    // The four oscillators.
    for (int vco = 0; vco < 4; ++vco) {
        const int wave = 1 + 4 * vco;
        const std::string name = "Osc" + std::to_string(vco + 1);
        t.push_back(selector(name + " Wave", allChoices(wave, 5), kOscWaves));
        if (sources > 1)
            t.push_back(selector(name + " PCM", allChoices(97 + vco, sources), multisoundNames));
        else
            t.push_back(row(name + " PCM", {linear(97 + vco)}, 1));
        t.push_back(row(name + " Pitch", {linear(wave + 1)}, 49));
        t.push_back(row(name + " Level", {linear(wave + 2)}));
        // VCO 1's fine tune is the master tune (row 0); the others have their own.
        t.push_back(row(name + " Tune", {linear(wave - 1)}, 201));
    }
    t.push_back(row("Noise", {linear(23)}));
    t.push_back(row("Volume", {linear(94)}));
    t.push_back(row("Portamento", {logCurved(16)}));
    // Key assign and trigger mode together: Mono 1 (legato), Mono 2 (retriggered), Poly.
    {
        MacroRow voice = selector("Voice Mode", choices(58, 4, {1, 0, 1, 2, 3}),
                                  {"Mono 1", "Chord Memory", "Mono 2", "Original Poly", "Poly"});
        voice.targets.push_back(choices(56, 2, {1, 0, 0, 0, 0}));
        t.push_back(std::move(voice));
    }
    t.push_back(selector("Filter Type", allChoices(101, 6), kFilterTypes));
    t.push_back(row("Cutoff", {logCurved(24)}));
    t.push_back(row("Resonance", {linear(25)}));
    t.push_back(row("EG Int", {linear(26)}));
    t.push_back(row("Kbd Track", {linear(27)}));
    t.push_back(row("Filter Attack", {logCurved(28)}));
    t.push_back(row("Filter Decay", {logCurved(29)}));
    t.push_back(row("Filter Sustain", {linear(30)}));
    t.push_back(row("Filter Release", {logCurved(31)}));
    t.push_back(row("Amp Attack", {logCurved(32)}));
    t.push_back(row("Amp Decay", {logCurved(33)}));
    t.push_back(row("Amp Sustain", {linear(34)}));
    t.push_back(row("Amp Release", {logCurved(35)}));
    t.push_back(selector("Amp EG Mode", allChoices(107, 2), {"EG", "Gate"}));
    for (int lfo = 0; lfo < 2; ++lfo) {
        const int base = lfo == 0 ? 43 : 49;
        const std::string name = "LFO" + std::to_string(lfo + 1);
        t.push_back(selector(name + " Wave", allChoices(base, 5), kLfoWaves));
        MacroRow speed = row(name + " Speed", {linear(base + 1)});
        lfoSpeed(speed, base + 4, base + 5);
        t.push_back(std::move(speed));
        t.push_back(selector(name + " Key Sync", allChoices(base + 2, 2), kOffOn));
        t.push_back(selector(name + " BPM Sync", allChoices(base + 3, 2), kOffOn));
    }
    // Modulation matrix A..D on virtual patches 5..8.
    for (int patch = 4; patch < 8; ++patch) {
        const std::string name = std::string("Mod ") + char('A' + patch - 4);
        t.push_back(selector(name + " Source", choices(64 + patch, 160, {0, 14, 42, 88, 124, 142, 1, 4, 8}),
                             {"No Assign", "Mod Env", "Amp Env", "LFO 1", "LFO 2", "Noise", "Velocity",
                              "Key Track", "Mod Wheel"}));
        t.push_back(selector(name + " Dest",
                             choices(72 + patch, 36, {0, 1, 15, 17, 18, 19, 12, 20, 7, 8, 9, 26, 27, 28, 29,
                                                      21, 22, 23, 24, 31, 32, 35}),
                             {"No Assign", "Pitch", "Portamento", "Cutoff", "Resonance", "Env Amount", "Noise",
                              "Output", "Osc Level", "Osc1 Level", "Osc2 Level", "Amp Env A", "Amp Env D",
                              "Amp Env S", "Amp Env R", "Mod Env A", "Mod Env D", "Mod Env S", "Mod Env R",
                              "LFO 1 Speed", "LFO 2 Speed", "Pan"}));
        t.push_back(row(name + " Int", {linear(80 + patch)}));
    }
    for (int slot : {kFx1, kFx2}) {
        const std::string name = slot == kFx1 ? "FX1" : "FX2";
        MacroRow type = selector(name + " Type", effectType(slot), kEffectNames);
        type.targets.push_back(effectSwitch(slot));
        t.push_back(std::move(type));
        t.push_back(row(name + " Edit1", {linear(slot + 2)}, 128));
        t.push_back(row(name + " Edit2", {linear(slot + 3)}, 128));
    }
    t.push_back(selector("Arp", allChoices(62, 2), kOffOn));
    t.push_back(selector("Arp Range", allChoices(60, 3), {"1 Octave", "2 Octave", "Full"}));
    t.push_back(selector("Arp Mode", allChoices(61, 4), {"Up/Down", "Down", "Up", "Random"}));
    t.push_back(selector("Arp Latch", allChoices(63, 2), kOffOn));
    t.push_back(row("Detune", {linear(17)}));
    t.push_back(row("Transpose", {linear(18)}, 49));
    t.push_back(selector("PWM Bipolar", allChoices(19, 2), kOffOn));
    t.push_back(selector("PWM Source", allChoices(20, 3), {"LFO 2", "LFO 1", "Filter EG"}));
    t.push_back(row("PWM Int", {linear(21)}));
    t.push_back(row("PW Width", {linear(22)}));
    t.push_back(selector("Osc Mod", allChoices(36, 2), kOffOn));
    t.push_back(selector("Osc Mod Type", allChoices(37, 4), {"X-Mod", "Sync & X-Mod", "Sync", "VPM"}));
    t.push_back(selector("Osc Mod Mode", allChoices(38, 2), {"Double", "Single"}));
    t.push_back(row("X-Mod Int", {linear(39)}));
    t.push_back(selector("FM Bipolar", allChoices(40, 2), kOffOn));
    t.push_back(selector("FM Source", allChoices(41, 2), {"LFO 1", "Filter EG"}));
    t.push_back(row("FM Int", {linear(42)}));
    t.push_back(row("Bend Range", {linear(55)}, 25));
    t.push_back(selector("Hold", allChoices(59, 2), kOffOn));
    for (int patch = 0; patch < 4; ++patch) {
        const std::string name = "Patch" + std::to_string(patch + 1);
        t.push_back(selector(name + " Src", allChoices(64 + patch, 160), {}));
        t.push_back(selector(name + " Dest", allChoices(72 + patch, 36), {}));
        t.push_back(row(name + " Int", {linear(80 + patch)}));
    }
    t.push_back(row("Total Voices", {linear(88)}, 128));
    t.push_back(row("Unison Voices", {linear(89)}, 16));
    t.push_back(row("Unison Detune", {linear(90)}));
    t.push_back(row("Unison Spread", {linear(91)}));
    t.push_back(row("Analog", {linear(92)}));
    t.push_back(row("Pan", {linear(93)}, 101));
    t.push_back(row("Master Pan", {linear(95)}, 101));
    t.push_back(row("Master Volume", {linear(96)}));
    t.push_back(row("Osc Gain", {linear(102)}));
    t.push_back(selector("Level Curve", allChoices(103, 3), {"Square", "Linear", "Inverse"}));
    t.push_back(row("SR4 Kbd Track", {linear(104)}, 16));
    // What MIDI performance controls drive (the setup manifest's control-change map).
    t.push_back(row("Pitch Bend", {linear(105)}, 16384));
    t.push_back(row("Mod Wheel", {linear(106)}, 128));
    t.push_back(selector("Sustain", choices(108, 128, {0, 127}), kOffOn));
    return t;
}

} // namespace dallow_resources
