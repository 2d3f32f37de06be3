#include "DallowMacroTable.h"

#include <initializer_list>
#include <utility>

#include "DallowSampleLibrary.h"
#include "MacroRows.h"

namespace dallow_resources {

using namespace velmar::sorvik::tools::macro_rows;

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
// Modulation sources and destinations of the virtual patches that move the pad's axes.
constexpr int kSourceCount = 160, kDestinationCount = 36;
constexpr int kSourceMg1Bipolar = 88, kSourceMg2Bipolar = 124;
constexpr int kDestVco1Level = 8;
constexpr int kPatchSource = 64, kPatchDest = 72, kPatchInt = 80;

// A linear target sending `from` at macro 0 and `to` at macro 1.
MacroTarget ranged(int flat, float from, float to) {
    MacroTarget t{flat, Curve::Linear, {}};
    t.from = from;
    t.to = to;
    return t;
}

// A target that sends choice `pick` of `count` whatever the macro.
MacroTarget constant(int flat, int count, int pick) {
    return choices(flat, count, {pick});
}

const std::vector<std::string> kLfoWaves = {"Triangle", "Saw", "Saw Up", "Square", "Sample&Hold"};
const std::vector<std::string> kEffectNames = {
    "Bypass",      "Peak EQ",    "2Band EQ",    "LPF",         "HPF",         "BPF",    "Comb Filter",
    "Compressor",  "Tube Drive", "Distortion",  "Decimator",   "Ring Mod",    "Talk Mod", "Cho/Flg",
    "Ensemble",    "Phaser",     "Auto Pan",    "Tremolo",     "Pump",        "Slicer", "GrainShift",
    "Short Delay", "BPM Delay",  "Room Reverb", "Hall Reverb", "Gate Reverb"};

// An oscillator's wave: step k below the multisound count plays multisound k; the last
// steps play the analog waveforms (their multisound stays at source 0).
MacroRow oscillatorWave(int vco, const std::vector<std::string>& multisounds) {
    const int sources = int(multisounds.size());
    MacroTarget wave{1 + 4 * vco, Curve::Quantized, {}};
    MacroTarget pcm{97 + vco, Curve::Quantized, {}};
    std::vector<std::string> texts = multisounds;
    for (int k = 0; k < sources; ++k) {
        wave.table.push_back(1.0f); // "PCM", the last of the five waveforms
        pcm.table.push_back(sources > 1 ? float(k) / float(sources - 1) : 0.0f);
    }
    const int analog = int(dallow_extension::kAnalogWaveNames.size());
    for (int a = 0; a < analog; ++a) {
        wave.table.push_back(float(a) / float(analog));
        pcm.table.push_back(0.0f);
        texts.push_back(dallow_extension::kAnalogWaveNames[size_t(a)]);
    }
    MacroRow r = selector("Osc" + std::to_string(vco + 1) + " Wave", std::move(wave), std::move(texts));
    r.targets.push_back(std::move(pcm));
    return r;
}

// A pad axis crossfades two oscillators' levels: the second at the macro's value, the
// first at the rest.
MacroRow padAxis(std::string name, int firstVco) {
    const int firstLevel = 3 + 4 * firstVco;
    return row(std::move(name), {ranged(firstLevel + 4, 0.0f, 1.0f), ranged(firstLevel, 1.0f, 0.0f)});
}

// An LFO sweeps a pad axis through two virtual patches of its own: up to half the
// crossfade's travel each way, the first oscillator against the second.
MacroRow padDepth(std::string name, int firstPatch, int firstVco, int source) {
    const int a = firstPatch, b = firstPatch + 1;
    return row(std::move(name),
               {ranged(kPatchInt + b, 0.5f, 0.75f), ranged(kPatchInt + a, 0.5f, 0.25f),
                constant(kPatchSource + a, kSourceCount, source), constant(kPatchSource + b, kSourceCount, source),
                constant(kPatchDest + a, kDestinationCount, kDestVco1Level + firstVco),
                constant(kPatchDest + b, kDestinationCount, kDestVco1Level + firstVco + 1)});
}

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

void effectSlot(std::vector<MacroRow>& t, int slot) {
    const std::string name = slot == kFx1 ? "FX1" : "FX2";
    MacroRow type = selector(name + " Type", effectType(slot), kEffectNames);
    type.targets.push_back(effectSwitch(slot));
    t.push_back(std::move(type));
    t.push_back(row(name + " Edit1", {linear(slot + 2)}, 128));
    t.push_back(row(name + " Edit2", {linear(slot + 3)}, 128));
}

// The tempo-synced LFO speeds as (base note, times): 8/1, 4/1, 2/1, 1/1, 1/2, 1/3, 1/4,
// 1/6, 3/16, 1/8, 1/12, 1/16, 1/24, 1/32.
MacroRow lfoSpeed(std::string name, int frequencyFlat, int baseNoteFlat, int timesFlat) {
    static constexpr int kBase[14] = {0, 0, 0, 0, 1, 2, 3, 4, 7, 5, 6, 7, 8, 9};
    static constexpr int kTimes[14] = {8, 4, 2, 1, 1, 1, 1, 1, 3, 1, 1, 1, 1, 1};
    MacroTarget base{baseNoteFlat, Curve::Quantized, {}};
    MacroTarget times{timesFlat, Curve::Quantized, {}};
    for (int i = 0; i < 14; ++i) {
        base.table.push_back(float(kBase[i]) / 9.0f);
        times.table.push_back(float(16 - kTimes[i]) / 15.0f);
    }
    return row(std::move(name), {linear(frequencyFlat), std::move(base), std::move(times)});
}

// The panel's controls, at the macro indices its controls carry as tags.
void panelRows(std::vector<MacroRow>& t, const std::vector<std::string>& multisounds) {
    for (int vco = 0; vco < 4; ++vco) {
        const int wave = 1 + 4 * vco;
        const std::string name = "Osc" + std::to_string(vco + 1);
        t.push_back(oscillatorWave(vco, multisounds));
        t.push_back(row(name + " Pitch", {linear(wave + 1)}, 49));
        // Oscillator 1's fine tune is the master tune, kept off the panel.
        if (vco > 0)
            t.push_back(row(name + " Tune", {linear(wave - 1)}, 201));
    }
    t.push_back(padAxis("A-B Mix", 0));
    t.push_back(padAxis("C-D Mix", 2));
    t.push_back(padDepth("A-B Depth", 0, 0, kSourceMg1Bipolar));
    t.push_back(padDepth("C-D Depth", 2, 2, kSourceMg2Bipolar));
    t.push_back(lfoSpeed("LFO1 Speed", 44, 47, 48));
    t.push_back(lfoSpeed("LFO2 Speed", 50, 53, 54));
    // The panel's three-position filter button writes 0, 0.5 and 1, landing on steps 0, 3
    // and 5 (LPF24, HPF, BPF); the engine's other types sit between them for hosts.
    t.push_back(selector("Filter Type", choices(101, 6, {1, 0, 4, 2, 5, 3}),
                         {"LPF24", "LPF12", "SR4", "HPF", "VQ40", "BPF"}));
    // The filter pad moves in a thousand steps a side.
    t.push_back(row("Cutoff", {logCurved(24)}, 1000));
    t.push_back(row("Resonance", {linear(25)}, 1000));
    t.push_back(row("EG Int", {linear(26)}, 201));
    t.push_back(row("Filter Attack", {logCurved(28)}));
    t.push_back(row("Filter Decay", {logCurved(29)}));
    t.push_back(row("Filter Sustain", {linear(30)}));
    t.push_back(row("Filter Release", {logCurved(31)}));
    t.push_back(row("Amp Attack", {logCurved(32)}));
    t.push_back(row("Amp Decay", {logCurved(33)}));
    t.push_back(row("Amp Sustain", {linear(34)}));
    t.push_back(row("Amp Release", {logCurved(35)}));
    effectSlot(t, kFx1);
    t.push_back(row("Volume", {linear(94)}));
    t.push_back(row("Kbd Track", {linear(27)}));
    t.push_back(selector("Arp", allChoices(62, 2), kOffOn));
}

} // namespace

std::vector<MacroRow> dallowMacroTable(const std::vector<std::string>& multisoundNames) {
    std::vector<MacroRow> t;
    panelRows(t, multisoundNames);
    t.push_back(row("Fine Tune", {linear(0)}, 201));
    t.push_back(row("Noise", {linear(23)}));
    t.push_back(row("Portamento", {logCurved(16)}));
    // Key assign and trigger mode together: Mono 1 (legato), Mono 2 (retriggered), Poly.
    {
        MacroRow voice = selector("Voice Mode", choices(58, 4, {1, 0, 1, 2, 3}),
                                  {"Mono 1", "Chord Memory", "Mono 2", "Original Poly", "Poly"});
        voice.targets.push_back(choices(56, 2, {1, 0, 0, 0, 0}));
        t.push_back(std::move(voice));
    }
    t.push_back(selector("Amp EG Mode", allChoices(107, 2), {"EG", "Gate"}));
    for (int lfo = 0; lfo < 2; ++lfo) {
        const int base = lfo == 0 ? 43 : 49;
        const std::string name = "LFO" + std::to_string(lfo + 1);
        t.push_back(selector(name + " Wave", allChoices(base, 5), kLfoWaves));
        t.push_back(selector(name + " Key Sync", allChoices(base + 2, 2), kOffOn));
        t.push_back(selector(name + " BPM Sync", allChoices(base + 3, 2), kOffOn));
    }
    // Modulation matrix A..D on virtual patches 5..8 (patches 1..4 move the pad's axes).
    for (int patch = 4; patch < 8; ++patch) {
        const std::string name = std::string("Mod ") + char('A' + patch - 4);
        t.push_back(selector(name + " Source",
                             choices(kPatchSource + patch, kSourceCount, {0, 14, 42, 88, 124, 142, 1, 4, 8, 96}),
                             {"No Assign", "Mod Env", "Amp Env", "LFO 1", "LFO 2", "Noise", "Velocity",
                              "Key Track", "Mod Wheel", "LFO1 x Wheel"}));
        t.push_back(selector(name + " Dest",
                             choices(kPatchDest + patch, kDestinationCount,
                                     {0, 1, 15, 17, 18, 19, 12, 20, 7, 8, 9, 26, 27, 28, 29, 21, 22, 23, 24, 31, 32,
                                      35}),
                             {"No Assign", "Pitch", "Portamento", "Cutoff", "Resonance", "Env Amount", "Noise",
                              "Output", "Osc Level", "Osc1 Level", "Osc2 Level", "Amp Env A", "Amp Env D",
                              "Amp Env S", "Amp Env R", "Mod Env A", "Mod Env D", "Mod Env S", "Mod Env R",
                              "LFO 1 Speed", "LFO 2 Speed", "Pan"}));
        t.push_back(row(name + " Int", {linear(kPatchInt + patch)}));
    }
    effectSlot(t, kFx2);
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
    // What MIDI performance controls drive (the setup manifest's control-change map).
    t.push_back(row("Pitch Bend", {linear(105)}, 16384));
    t.push_back(row("Mod Wheel", {linear(106)}, 128));
    t.push_back(selector("Sustain", choices(108, 128, {0, 127}), kOffOn));
    return t;
}

} // namespace dallow_resources
