/*
 * Builds the ordered list of macro parameters, in which each row has a name, one or more targets
 * (numbered instrument rows with a curve or a table of normalised values) and, for selectors,
 * labels. A row's position is its index: the first 41 pushes are the panel's bindings 0 to 40, so
 * adding, dropping or moving a row shifts the index of those after it. The local helpers make the
 * targets that need tables, and the selector and row calls wrap them. The list is built anew on
 * each call, and only the effect names passed in can change it.
 */
#include "HespaMacroTable.h"

#include <algorithm>
#include <cstdio>

#include "MacroRows.h"

namespace hespa_resources {

using namespace velmar::sorvik::tools::macro_rows;

namespace {

// The slots lie 17 rows apart. Parameter p of slot 1 is row 109 + p, so 110 to 123, and rows 124
// and 125 get no macro.
constexpr int kFx1 = 109; // effect slot 1: type, parameters 1..14, spare, switch
constexpr int kFx2 = 126;
constexpr int kFxParameters = 14;

// In the order of the waveform row's choices. Oscillators 1 and 2 offer only choices 0, 1 and 3,
// under labels of their own.
const std::vector<std::string> kOscWaves = {"Triangle", "Saw", "PWM", "Pulse", "PCM"};
const std::vector<std::string> kFilterTypes = {"LPF12", "LPF24", "HPF", "BPF", "SR4", "VQ40"};

// The octave selectors: 32', 16', 8' and 4' as -24, -12, 0 and +12 semitones.
MacroTarget octave(int flat) {
    MacroTarget t{flat, Curve::Quantized, {}};
    // The pitch row spans 48 semitones from -24, so the steps become 0, 0.25, 0.5 and 0.75, in the
    // order of the labels the callers pass.
    for (int semitones : {-24, -12, 0, 12})
        t.table.push_back(float(semitones + 24) / 48.0f);
    return t;
}

// The tempo-synced MG speeds as (base note, times): 8/1, 4/1, 2/1, 1/1, 1/2, 1/3, 1/4,
// 1/6, 3/16, 1/8, 1/12, 1/16, 1/24, 1/32.
void mgSpeed(MacroRow& speed, int baseNoteFlat, int timesFlat) {
    // Read the two arrays in pairs: step 0 is base 0 times 8 for 8/1, and step 8 is base 7, the
    // 1/16 note, times 3 for 3/16.
    static constexpr int kBase[14] = {0, 0, 0, 0, 1, 2, 3, 4, 7, 5, 6, 7, 8, 9};
    static constexpr int kTimes[14] = {8, 4, 2, 1, 1, 1, 1, 1, 3, 1, 1, 1, 1, 1};
    MacroTarget base{baseNoteFlat, Curve::Quantized, {}};
    MacroTarget times{timesFlat, Curve::Quantized, {}};
    for (int i = 0; i < 14; ++i) {
        base.table.push_back(float(kBase[i]) / 9.0f);
        // The times row runs downwards, from 16 at 0 to 1 at 1, so 8 times is stored as 8/15 and a
        // single time as 1.
        times.table.push_back(float(16 - kTimes[i]) / 15.0f);
    }
    // These join the linear target the row already has, so one control sets the free rate and the
    // synced note together.
    speed.targets.push_back(std::move(base));
    speed.targets.push_back(std::move(times));
}

// The ten destination jacks of the patch panel as "VPatch n Dest" choices: VCO pitch,
// VCO 2 pitch, pulse width, noise level, cutoff, resonance, VCA gain, pan, MG 1 speed and
// cross-modulation.
constexpr int kPatchDestinations[10] = {1, 4, 13, 12, 17, 18, 20, 35, 31, 33};

} // namespace

std::vector<MacroRow> hespaMacroTable(const std::vector<std::string>& effectNames) {
    std::vector<MacroRow> t;
    // Page 0: oscillators 1 and 2.
    t.push_back(selector("Osc1 Wave", choices(1, 5, {0, 1, 3}), {"Triangle", "Saw", "Square/Pulse"}));
    t.push_back(row("Osc1 Shape", {linear(22)}));
    t.push_back(selector("Osc1 Octave", octave(2), {"32'", "16'", "8'", "4'"}));
    t.push_back(selector("Osc2 Wave", choices(5, 5, {0, 1, 3}), {"Triangle", "Saw", "Square"}));
    t.push_back(row("Osc2 Tune", {linear(4)}, 201));
    t.push_back(selector("Osc2 Octave", octave(6), {"32'", "16'", "8'", "4'"}));
    t.push_back(row("Portamento", {logCurved(16)}));
    // Legato: one voice, retriggered only from silence; off: polyphonic.
    {
        // Two instrument rows move together: off writes choice 3 to row 58 and choice 0 to row 56,
        // on writes choice 1 to both.
        MacroRow legato = selector("Legato", choices(58, 4, {3, 1}), kOffOn);
        legato.targets.push_back(choices(56, 2, {0, 1}));
        t.push_back(std::move(legato));
    }
    // Mixer, filter, amplifier envelope, output.
    t.push_back(row("VCO1 Level", {linear(3)}));
    t.push_back(row("VCO2 Level", {linear(7)}));
    t.push_back(row("Noise", {linear(23)}));
    t.push_back(row("Cutoff", {linear(24)}));
    t.push_back(row("Peak", {linear(25)}));
    t.push_back(row("Kbd Amount", {linear(104)}));
    // Attack, decay and release are times and take the log curve; sustain is a level and stays
    // linear.
    t.push_back(row("Attack", {logCurved(32)}));
    t.push_back(row("Decay", {logCurved(33)}));
    t.push_back(row("Sustain", {linear(34)}));
    t.push_back(row("Release", {logCurved(35)}));
    t.push_back(row("Volume", {linear(94)}));
    t.push_back(row("Drive", {linear(102)}));
    t.push_back(selector("Tone", allChoices(101, 6), kFilterTypes));
    // Page 1: MG 1, MG 2 and the filter envelope, each with its patch route (a virtual
    // patch from that source to one of the ten destination jacks) and amount.
    const struct {
        const char* name;
        // Offset of the patch route: its source, destination and amount are rows 64, 72 and 80
        // plus this.
        int patch;
        // Choice number among the 160 of the patch source row.
        int source;
        int base; // waveform row, or -1 for the envelope
    } sources[3] = {{"MG1", 0, 88, 43}, {"MG2", 1, 124, 49}, {"Env", 2, 14, -1}};
    for (const auto& s : sources) {
        // The leading 0 is the unpatched step, which with the ten jacks makes 11. Cutoff,
        // destination 17, becomes 17/35, about 0.486.
        MacroTarget route{72 + s.patch, Curve::Quantized, {0.0f}};
        for (int d : kPatchDestinations)
            route.table.push_back(float(d) / 35.0f);
        MacroRow patch = row(std::string(s.name) + " Patch", {std::move(route)}, 11);
        // Holds the route's source at one choice over all 11 steps, so the selector changes only
        // the destination.
        patch.targets.push_back(fixed(64 + s.patch, 160, s.source, 11));
        t.push_back(std::move(patch));
        t.push_back(row(std::string(s.name) + " Amount", {linear(80 + s.patch)}));
        // The envelope has no waveform or rate rows. It must stay last, because this leaves the
        // loop and would drop any source after it.
        if (s.base < 0)
            break;
        t.push_back(selector(std::string(s.name) + " Wave", choices(s.base, 5, {0, 1, 3, 4}),
                             {"Triangle", "Saw", "Square", "Sample&Hold"}));
        // An MG's rows run on from its waveform row: rate, key sync, BPM sync, base note and
        // times, so MG 1 takes 43 to 48.
        MacroRow speed = row(std::string(s.name) + " Rate", {linear(s.base + 1)});
        mgSpeed(speed, s.base + 4, s.base + 5);
        t.push_back(std::move(speed));
        t.push_back(selector(std::string(s.name) + " Key Sync", allChoices(s.base + 2, 2), kOffOn));
        t.push_back(selector(std::string(s.name) + " BPM Sync", allChoices(s.base + 3, 2), kOffOn));
    }
    t.push_back(row("Env Attack", {logCurved(28)}));
    t.push_back(row("Env Decay", {logCurved(29)}));
    t.push_back(row("Env Sustain", {linear(30)}));
    t.push_back(row("Env Release", {logCurved(31)}));
    // The two without a panel control.
    t.push_back(row("Kbd Track", {linear(27)}, 401));
    // Index 40, the last one the panel binds.
    t.push_back(selector("Arp", allChoices(62, 2), kOffOn));

    // Every further program parameter.
    for (int vco = 2; vco < 4; ++vco) {
        // Each oscillator has four rows, tune, wave, pitch and level: 8 to 11 for oscillator 3 and
        // 12 to 15 for oscillator 4.
        const int wave = 1 + 4 * vco;
        const std::string name = "Osc" + std::to_string(vco + 1);
        t.push_back(selector(name + " Wave", allChoices(wave, 5), kOscWaves));
        // 49 steps give whole semitones from -24 to 24.
        t.push_back(row(name + " Pitch", {linear(wave + 1)}, 49));
        t.push_back(row(name + " Level", {linear(wave + 2)}));
        t.push_back(row(name + " Tune", {linear(wave - 1)}, 201));
    }
    // With 201 steps, step 100 falls exactly on 0.5, which is in tune.
    t.push_back(row("Master Tune", {linear(0)}, 201));
    t.push_back(row("Detune", {linear(17)}));
    t.push_back(row("Transpose", {linear(18)}, 49));
    t.push_back(selector("PWM Bipolar", allChoices(19, 2), kOffOn));
    t.push_back(selector("PWM Source", allChoices(20, 3), {"MG 2", "MG 1", "VCF EG"}));
    t.push_back(row("PWM Int", {linear(21)}));
    t.push_back(row("Filter EG Int", {linear(26)}));
    t.push_back(selector("Osc Mod", allChoices(36, 2), kOffOn));
    t.push_back(selector("Osc Mod Type", allChoices(37, 4), {"X-Mod", "Sync & X-Mod", "Sync", "VPM"}));
    t.push_back(selector("Osc Mod Mode", allChoices(38, 2), {"Double", "Single"}));
    t.push_back(row("X-Mod Int", {linear(39)}));
    t.push_back(selector("FM Bipolar", allChoices(40, 2), kOffOn));
    t.push_back(selector("FM Source", allChoices(41, 2), {"MG 1", "VCF EG"}));
    t.push_back(row("FM Int", {linear(42)}));
    t.push_back(row("Bend Range", {linear(55)}, 2401));
    t.push_back(selector("Hold", allChoices(59, 2), kOffOn));
    t.push_back(selector("Arp Range", allChoices(60, 3), {"1 Octave", "2 Octave", "Full"}));
    t.push_back(selector("Arp Mode", allChoices(61, 4), {"Up/Down", "Down", "Up", "Random"}));
    t.push_back(selector("Arp Latch", allChoices(63, 2), kOffOn));
    for (int patch = 3; patch < 8; ++patch) {
        // Names count from 1, so patch 3 is "Patch4" and uses rows 67, 75 and 83.
        const std::string name = "Patch" + std::to_string(patch + 1);
        t.push_back(selector(name + " Src", allChoices(64 + patch, 160), {}));
        t.push_back(selector(name + " Dest", allChoices(72 + patch, 36), {}));
        t.push_back(row(name + " Int", {linear(80 + patch)}));
    }
    t.push_back(row("Total Voices", {linear(88)}, 128));
    t.push_back(row("Unison Voices", {linear(89)}, 16));
    t.push_back(row("Unison Detune", {linear(90)}));
    t.push_back(row("Pan", {linear(93)}, 101));
    t.push_back(row("Master Volume", {linear(96)}));
    t.push_back(selector("Level Curve", allChoices(103, 3), {"Square", "Linear", "Inverse"}));
    t.push_back(selector("Amp EG Mode", allChoices(107, 2), {"EG", "Gate"}));
    // The performance controls that the bender, the wheel and the damper pedal drive.
    t.push_back(row("Pitch Bend", {linear(105)}));
    t.push_back(row("Mod Wheel", {linear(106)}));
    t.push_back(row("Damper", {linear(108)}, 128));
    // Effect slots: type and the current effect's fourteen parameters.
    for (int slot : {kFx1, kFx2}) {
        const std::string name = slot == kFx1 ? "FX1" : "FX2";
        // The step count and the labels both come from the names, so these must list the slot's
        // types in menu order.
        t.push_back(selector(name + " Type", allChoices(slot, int(effectNames.size())), effectNames));
        for (int p = 1; p <= kFxParameters; ++p)
            t.push_back(row(name + " Param " + std::to_string(p), {linear(slot + p)}));
    }
    return t;
}

} // namespace hespa_resources
