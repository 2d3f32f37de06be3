#include "YorvinMacroTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "MacroRows.h"
#include "plugin/TooltipTexts.h"

namespace yorvin_resources {

using namespace velmar::sorvik::tools::macro_rows;

namespace {

using velmar::sorvik::tools::Curve;
using velmar::sorvik::tools::MacroRow;
using velmar::sorvik::tools::MacroTarget;

constexpr int kVco1Pcm = 97;
constexpr int kJumpPatch = 7; // virtual patch 8: the jump's envelope to pitch
constexpr int kSrcModEnv = 14; // "VCF EG (+)"
constexpr int kToPitch = 1;    // "VCO Pitch"
constexpr int kFx1 = 109; // effect slot 1: type, switch, edit 1, edit 2
constexpr int kFx2 = 113;
constexpr int kEffectSlotTypes = 30;
// The user effect types in list order, as slot ids of the slot host.
constexpr int kUserEffectSlots[] = {0,  24, 23, 25, 26, 27, 28, 17, 21, 20, 22, 10, 29,
                                    4,  3,  5,  7,  6,  8,  9,  11, 12, 13, 14, 15, 16};

const std::vector<std::string> kLfoWaves = {"Triangle", "Saw Down", "Saw Up", "Square", "Sample&Hold"};

std::vector<std::string> effectNames() {
    return {"Bypass",     "Peak EQ",     "2Band EQ",  "LPF",         "HPF",         "BPF",        "Comb Filter",
            "Compressor", "Tube Drive",  "Distortion", "Decimator",  "Ring Mod",    "Talk Mod",   "Cho/Flg",
            "Ensemble",   "Phaser",      "Auto Pan",  "Tremolo",     "Pump",        "Slicer",     "GrainShift",
            "Short Delay", "BPM Delay",  "Room Reverb", "Hall Reverb", "Gate Reverb"};
}

// The slot's type, with its switch following: a chosen effect is heard, "Bypass" is off.
MacroRow effectType(const std::string& name, int flat) {
    MacroTarget type{flat, Curve::Quantized, {}};
    MacroTarget on{flat + 1, Curve::Quantized, {}};
    for (int slot : kUserEffectSlots) {
        type.table.push_back(float(slot) / float(kEffectSlotTypes - 1));
        on.table.push_back(slot == 0 ? 0.0f : 1.0f);
    }
    MacroRow r = selector(name, std::move(type), effectNames());
    r.targets.push_back(std::move(on));
    return r;
}

// The panel's twelve effect types, as user effect ids (see kUserEffectSlots).
constexpr int kPanelEffects[] = {0, 2, 7, 10, 11, 13, 14, 18, 21, 22, 24, 25};
// The multisounds of the panel's five waveforms.
const char* const kPanelWaveforms[] = {"Triangle", "Square", "Pulse 25", "Pulse 12", "Noise"};

// The texts the panel's tooltips give a continuous knob's steps.
std::vector<std::string> panelTexts(int steps, int minimum, int maximum, int divisor) {
    std::vector<std::string> texts;
    for (int k = 0; k < steps; ++k)
        texts.push_back(velmar::sorvik::tooltip::floatText(minimum, maximum, divisor, float(k) / float(steps - 1)));
    return texts;
}

// The panel's effect selector: twelve types with the slot's switch following.
MacroRow panelEffectType(const std::string& name, int flat) {
    MacroTarget type{flat, Curve::Quantized, {}};
    MacroTarget on{flat + 1, Curve::Quantized, {}};
    for (int id : kPanelEffects) {
        const int slot = kUserEffectSlots[id];
        type.table.push_back(float(slot) / float(kEffectSlotTypes - 1));
        on.table.push_back(slot == 0 ? 0.0f : 1.0f);
    }
    MacroRow r = selector(name, std::move(type),
                          {"Off", "EQ", "Comp", "LoFi", "Ring", "Cho/Flg", "Ensemble", "Pump", "Short Delay",
                           "BPM Delay", "Hall Reverb", "Gate Reverb"});
    r.targets.push_back(std::move(on));
    return r;
}

// A tempo-synced LFO speed as (base note, times): 8/1, 4/1, 2/1, 1/1, 1/2, 1/3, 1/4, 1/6,
// 3/16, 1/8, 1/12, 1/16, 1/24, 1/32 behind the free speed.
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

// Patch sources a program routes, as "VPatch n Source" choices.
const std::vector<std::string> kSourceNames = {"No Assign", "Velocity", "Key Track", "Pressure", "Mod Wheel",
                                               "Mod Env",   "Amp Env",  "LFO 1",     "LFO 2",     "LFO1 x Wheel",
                                               "LFO2 x Wheel"};
MacroTarget sources(int flat) {
    return choices(flat, 160, {0, 1, 4, 5, 8, 14, 42, 88, 124, 96, 132});
}

// Destinations that move the Yorvin voice.
const std::vector<std::string> kDestinationNames = {"No Assign", "Pitch",     "Level",     "Amp Env A", "Amp Env D",
                                                    "Amp Env S", "Amp Env R", "Mod Env A", "Mod Env D", "Mod Env S",
                                                    "Mod Env R", "LFO 1 Speed", "LFO 2 Speed"};
MacroTarget destinations(int flat) {
    return choices(flat, 36, {0, 1, 7, 26, 27, 28, 29, 21, 22, 23, 24, 31, 32});
}

} // namespace

std::vector<MacroRow> yorvinMacroTable(const std::vector<std::string>& multisounds) {
    const int count = std::max(int(multisounds.size()), 1);
    std::vector<MacroRow> t;
    // The panel's places 0..16.
    {
        MacroTarget waves{kVco1Pcm, Curve::Quantized, {}};
        for (const char* name : kPanelWaveforms) {
            const auto it = std::find(multisounds.begin(), multisounds.end(), name);
            if (it == multisounds.end()) {
                std::fprintf(stderr, "YorvinResources: no multisound \"%s\" for the waveform selector\n", name);
                std::exit(1);
            }
            waves.table.push_back(count > 1 ? float(it - multisounds.begin()) / float(count - 1) : 0.0f);
        }
        t.push_back(selector("Waveform", std::move(waves), {"Triangle", "Pulse 50%", "Pulse 25%", "Pulse 12.5%", "Noise"}));
    }
    t.push_back(selector("Octave", choices(18, 49, {0, 12, 24, 36, 48}), {"-2", "-1", "0", "+1", "+2"}));
    {
        // Jump: the modulation envelope bends the pitch at every note start, by Jump Height.
        MacroRow jump = selector("Jump", choices(kJumpPatch + 64, 160, {0, kSrcModEnv}), kOffOn);
        jump.targets.push_back(choices(kJumpPatch + 72, 36, {0, kToPitch}));
        t.push_back(std::move(jump));
    }
    t.push_back(row("Jump Height", {linear(kJumpPatch + 80)}, 1001, panelTexts(1001, -10, 10, 50)));
    t.push_back(selector("Arp Run", allChoices(62, 2), kOffOn));
    {
        // Seven patterns of the arpeggiator's mode (Up/Down, Down, Up, Random) and range.
        MacroRow type = selector("Arp Type", choices(61, 4, {2, 1, 0, 3, 2, 0, 0}),
                                 {"Up", "Down", "Up/Down", "Random", "Up 2 Oct", "Up/Down 2 Oct", "Up/Down 3 Oct"});
        type.targets.push_back(choices(60, 6, {0, 0, 0, 0, 1, 1, 2}));
        t.push_back(std::move(type));
    }
    {
        // The arpeggiator steps once per cycle of LFO 2.
        MacroRow speed = row("Arp Speed", {linear(50)}, 1001, panelTexts(1001, 0, 10, 100));
        lfoSpeed(speed, 53, 54);
        t.push_back(std::move(speed));
    }
    t.push_back(row("Attack", {logCurved(32)}));
    t.push_back(row("Decay", {logCurved(33)}));
    t.push_back(row("Sustain", {linear(34)}));
    t.push_back(row("Release", {logCurved(35)}));
    t.push_back(panelEffectType("FX1 Type", kFx1));
    t.push_back(row("FX1 Edit1", {linear(kFx1 + 2)}, 128));
    t.push_back(row("FX1 Edit2", {linear(kFx1 + 3)}, 128));
    t.push_back(row("Level", {linear(94)}));
    t.push_back(row("Pitch Bend", {linear(105)}, 16384));
    t.push_back(selector("Damper", choices(108, 128, {0, 127}), kOffOn));

    // Everything further a program sets. The multisound list comes after the waveform
    // selector, so a program's own multisound is the one a program change leaves.
    t.push_back(selector("Multisound", allChoices(kVco1Pcm, count), multisounds));
    t.push_back(row("Fine Tune", {linear(0)}, 201));
    t.push_back(selector("Key Hold", allChoices(59, 2), kOffOn));
    {
        // Key assign and trigger together: legato mono, retriggered mono, chord memory,
        // original poly, poly.
        MacroRow voice = selector("Voice Mode", choices(58, 4, {1, 1, 0, 2, 3}),
                                  {"Mono Legato", "Mono", "Chord Memory", "Original Poly", "Poly"});
        voice.targets.push_back(choices(56, 2, {1, 0, 0, 0, 0}));
        t.push_back(std::move(voice));
    }
    t.push_back(row("Mod Wheel", {linear(106)}, 128));
    t.push_back(row("Osc Level", {linear(3)}));
    t.push_back(selector("Level Curve", allChoices(103, 3), {"Square", "Linear", "Inverse Square"}));
    t.push_back(row("Drive", {linear(102)}));
    t.push_back(row("Semitone", {linear(2)}, 49));
    t.push_back(row("Transpose", {linear(18)}, 49));
    t.push_back(selector("Amp EG Mode", allChoices(107, 2), {"EG", "Gate"}));
    t.push_back(row("Mod Attack", {logCurved(28)}));
    t.push_back(row("Mod Decay", {logCurved(29)}));
    t.push_back(row("Mod Sustain", {linear(30)}));
    t.push_back(row("Mod Release", {logCurved(31)}));
    t.push_back(selector("LFO1 Wave", allChoices(43, 5), kLfoWaves));
    {
        MacroRow speed = row("LFO1 Speed", {logCurved(44)});
        lfoSpeed(speed, 47, 48);
        t.push_back(std::move(speed));
    }
    t.push_back(selector("LFO1 Key Sync", allChoices(45, 2), kOffOn));
    t.push_back(selector("LFO1 BPM Sync", allChoices(46, 2), kOffOn));
    t.push_back(selector("LFO2 Wave", allChoices(49, 5), kLfoWaves));
    t.push_back(selector("LFO2 Key Sync", allChoices(51, 2), kOffOn));
    t.push_back(selector("LFO2 BPM Sync", allChoices(52, 2), kOffOn));
    // Modulation A..C on virtual patches 5..7 (patch 8 is the jump).
    for (int patch = 4; patch < kJumpPatch; ++patch) {
        const std::string name = std::string("Mod ") + char('A' + patch - 4);
        t.push_back(selector(name + " Source", sources(64 + patch), kSourceNames));
        t.push_back(selector(name + " Dest", destinations(72 + patch), kDestinationNames));
        t.push_back(row(name + " Int", {linear(80 + patch)}));
    }
    // Patches 1..4 over every source and destination.
    for (int patch = 0; patch < 4; ++patch) {
        const std::string name = "Patch" + std::to_string(patch + 1);
        t.push_back(selector(name + " Src", allChoices(64 + patch, 160), {}));
        t.push_back(selector(name + " Dest", allChoices(72 + patch, 36), {}));
        t.push_back(row(name + " Int", {linear(80 + patch)}));
    }
    t.push_back(effectType("FX2 Type", kFx2));
    t.push_back(row("FX2 Edit1", {linear(kFx2 + 2)}, 128));
    t.push_back(row("FX2 Edit2", {linear(kFx2 + 3)}, 128));
    t.push_back(row("Bend Range", {linear(55)}, 25));
    t.push_back(selector("Arp Range", allChoices(60, 6),
                         {"1 Octave", "2 Octave", "3 Octave", "4 Octave", "5 Octave", "Full"}));
    t.push_back(selector("Arp Mode", allChoices(61, 4), {"Up/Down", "Down", "Up", "Random"}));
    t.push_back(selector("Arp Latch", allChoices(63, 2), kOffOn));
    t.push_back(row("Total Voices", {linear(88)}, 128));
    t.push_back(row("Unison Voices", {linear(89)}, 16));
    t.push_back(row("Unison Detune", {linear(90)}));
    t.push_back(row("Master Volume", {linear(96)}));
    return t;
}

} // namespace yorvin_resources
