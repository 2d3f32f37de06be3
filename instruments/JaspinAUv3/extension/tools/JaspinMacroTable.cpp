#include "JaspinMacroTable.h"

#include <cmath>
#include <string>

#include "MacroRows.h"

namespace jaspin_resources {

using namespace velmar::sorvik::tools::macro_rows;

namespace {

constexpr int kFx1 = 109; // effect slot 1: type, switch, edit 1, edit 2
constexpr int kFx2 = 113;
constexpr int kEffectSlotCount = 30;
constexpr int kMg2Frequency = 50;
constexpr int kMg2BaseNote = 53;
constexpr int kMg2Times = 54;

// "PCM" is left out: Jaspin has no PCM waveform set, the choice would be silent.
const std::vector<std::string> kOscWaves = {"Triangle", "Saw", "PWM", "Pulse"};
const std::vector<std::string> kMgWaves = {"Triangle", "Saw Down", "Saw Up", "Square", "Sample&Hold"};

// An effect slot's type over the given slot ids; the slot's switch follows it ("Bypass"
// switches the slot off, any effect on).
MacroRow effectType(const std::string& name, int slotFlat, const std::vector<int>& slots,
                    std::vector<std::string> texts) {
    MacroTarget type{slotFlat, Curve::Quantized, {}};
    MacroTarget on{slotFlat + 1, Curve::Quantized, {}};
    for (int slot : slots) {
        type.table.push_back(float(slot) / float(kEffectSlotCount - 1));
        on.table.push_back(slot == 0 ? 0.0f : 1.0f);
    }
    MacroRow r = selector(name, std::move(type), std::move(texts));
    r.targets.push_back(std::move(on));
    return r;
}

// An MG's speed: its free frequency, and the tempo-synced length as (base note, times) of
// 8/1, 4/1, 2/1, 1/1, 1/2, 1/3, 1/4, 1/6, 3/16, 1/8, 1/12, 1/16, 1/24, 1/32. Base notes
// 1/1, 1/2, 1/2T, 1/4, 1/4T, 1/8, 1/8T, 1/16, 1/16T, 1/32; times step k is 16 - k.
MacroRow mgSpeed(std::string name, int frequencyFlat, int baseNoteFlat, int timesFlat) {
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

// The arpeggiator's speed as the panel's ten note lengths: MG 2's free rate that steps the
// arpeggiator at that length at 120 BPM, and the same length as base note and times for
// the tempo-synced MG 2 (clock ticks, 24 a quarter note: base note ticks x times).
MacroRow arpSpeed() {
    MacroTarget frequency{kMg2Frequency, Curve::Quantized, {}};
    MacroTarget base{kMg2BaseNote, Curve::Quantized, {}};
    MacroTarget times{kMg2Times, Curve::Quantized, {}};
    for (const ArpSpeedStep& step : kArpSpeedSteps) {
        frequency.table.push_back(arpSpeedFrequency(step));
        base.table.push_back(float(step.baseNote) / 9.0f);
        times.table.push_back(float(16 - step.times) / 15.0f);
    }
    std::vector<std::string> texts;
    for (const ArpSpeedStep& step : kArpSpeedSteps)
        texts.push_back(step.text);
    MacroRow r = selector("Arp Speed", std::move(frequency), std::move(texts));
    r.targets.push_back(std::move(base));
    r.targets.push_back(std::move(times));
    return r;
}

} // namespace

float arpSpeedFrequency(const ArpSpeedStep& step) {
    // A free MG wraps (steps the arpeggiator) every 2 / (199.9 f^3 + 0.01) seconds; a tick
    // lasts 1/48 s at 120 BPM.
    const double hertz = 96.0 / double(step.baseNoteTicks * step.times);
    return float(std::cbrt((hertz - 0.01) / 199.9));
}

// 1/2, 3/8, 1/3, 1/4, 3/16, 1/6, 1/8, 1/12, 1/16 and 1/32 of a whole note. Base notes
// 1/1, 1/2, 1/2T, 1/4, 1/4T, 1/8, 1/8T, 1/16, 1/16T, 1/32 are 96, 48, 36, 24, 16, 12, 8,
// 6, 4 and 3 ticks.
const std::vector<ArpSpeedStep> kArpSpeedSteps = {
    {"1/2", 1, 48, 1}, {"3/8", 2, 36, 1}, {"1/3", 4, 16, 2}, {"1/4", 3, 24, 1}, {"3/16", 7, 6, 3},
    {"1/6", 4, 16, 1}, {"1/8", 5, 12, 1}, {"1/12", 6, 8, 1}, {"1/16", 7, 6, 1}, {"1/32", 9, 3, 1},
};

const std::vector<int> kPanelEffectSlots = {0, 23, 17, 22, 10, 4, 3, 5, 12, 13, 15, 16};
const std::vector<int> kEffectSlots = {0, 24, 23, 25, 26, 27, 28, 17, 21, 20, 22, 10, 29,
                                       4, 3,  5,  7,  6,  8,  9,  11, 12, 13, 14, 15, 16};

std::vector<MacroRow> jaspinMacroTable() {
    std::vector<MacroRow> t;
    // The panel. The sync pitch moves both slaves, VCO 2 and VCO 4 (VCO 4 has its own row
    // further on); bite is the cross-modulation, gnaw the slaves' frequency modulation.
    t.push_back(row("Sync Pitch", {linear(6), linear(14)}, 127));
    t.push_back(row("Glide", {logCurved(16)}));
    t.push_back(row("Cutoff", {linear(24)}));
    t.push_back(row("Peak", {linear(25)}));
    t.push_back(row("Env Amt", {linear(26)}));
    t.push_back(row("Bite", {linear(39)}));
    t.push_back(row("Gnaw", {linear(42)}));
    // One envelope on the panel: the amplifier's, which the filter's follows (its own rows
    // further on).
    t.push_back(row("Attack", {logCurved(32), logCurved(28)}));
    t.push_back(row("Decay", {logCurved(33), logCurved(29)}));
    t.push_back(row("Sustain", {linear(34), linear(30)}));
    t.push_back(row("Release", {logCurved(35), logCurved(31)}));
    t.push_back(selector("Amp Mode", allChoices(107, 2), {"Env", "Gate"}));
    t.push_back(row("Level", {linear(94)}));
    t.push_back(selector("Arp", allChoices(62, 2), kOffOn));
    // The panel's three-position switches: their positions are the mode's and range's steps.
    t.push_back(selector("Arp Mode", choices(61, 4, {1, 2, 0}), {"Down", "Up", "Up/Down"}));
    t.push_back(selector("Arp Range", choices(60, 6, {0, 1, 5}), {"1 Octave", "2 Octaves", "Full"}));
    t.push_back(arpSpeed());
    t.push_back(effectType("FX1 Type", kFx1, kPanelEffectSlots,
                           {"Off", "EQ", "Compressor", "Decimator", "Ring Mod", "Cho/Flg", "Ensemble",
                            "Phaser", "Short Delay", "BPM Delay", "Hall Reverb", "Gate Reverb"}));
    t.push_back(row("FX1 Edit1", {linear(kFx1 + 2)}, 128));
    t.push_back(row("FX1 Edit2", {linear(kFx1 + 3)}, 128));
    t.push_back(row("Kbd Track", {linear(27)}, 401));
    t.push_back(selector("Arp Latch", allChoices(63, 2), kOffOn));

    // Oscillators.
    for (int vco = 0; vco < 4; ++vco) {
        const int wave = 1 + 4 * vco;
        const std::string name = "Osc" + std::to_string(vco + 1);
        t.push_back(selector(name + " Wave", choices(wave, 5, {0, 1, 2, 3}), kOscWaves));
        t.push_back(row(name + " Level", {linear(wave + 2)}));
        if (vco != 1) // VCO 2's pitch is the panel's sync pitch
            t.push_back(row(name + " Pitch", {linear(wave + 1)}, 49));
        t.push_back(row(vco == 0 ? "Master Tune" : name + " Tune", {linear(wave - 1)}, 201));
    }
    t.push_back(row("Detune", {linear(17)}));
    t.push_back(row("Transpose", {linear(18)}, 49));
    t.push_back(selector("PWM Bipolar", allChoices(19, 2), kOffOn));
    t.push_back(selector("PWM Source", allChoices(20, 3), {"MG 2", "MG 1", "VCF EG"}));
    t.push_back(row("PWM Int", {linear(21)}));
    t.push_back(row("PW Width", {linear(22)}));
    t.push_back(row("Noise", {linear(23)}));
    t.push_back(row("Osc Gain", {linear(102)}));
    t.push_back(selector("Level Curve", allChoices(103, 3), {"Square", "Linear", "Inverse"}));
    t.push_back(selector("Osc Mod", allChoices(36, 2), kOffOn));
    t.push_back(selector("Osc Mod Type", allChoices(37, 4), {"X-Mod", "Sync & X-Mod", "Sync", "VPM"}));
    t.push_back(selector("Osc Mod Mode", allChoices(38, 2), {"Double", "Single"}));
    t.push_back(selector("FM Bipolar", allChoices(40, 2), kOffOn));
    t.push_back(selector("FM Source", allChoices(41, 2), {"MG 1", "VCF EG"}));
    // Filter and its envelope.
    t.push_back(selector("Filter Type", allChoices(101, 6), {"LPF12", "LPF24", "HPF", "BPF", "SR4", "VQ40"}));
    t.push_back(row("SR4 Kbd Track", {linear(104)}));
    t.push_back(row("Filter Attack", {logCurved(28)}));
    t.push_back(row("Filter Decay", {logCurved(29)}));
    t.push_back(row("Filter Sustain", {linear(30)}));
    t.push_back(row("Filter Release", {logCurved(31)}));
    // MGs (MG 2's speed is the panel's arpeggiator speed).
    t.push_back(selector("MG1 Wave", allChoices(43, 5), kMgWaves));
    t.push_back(mgSpeed("MG1 Rate", 44, 47, 48));
    t.push_back(selector("MG1 Key Sync", allChoices(45, 2), kOffOn));
    t.push_back(selector("MG1 BPM Sync", allChoices(46, 2), kOffOn));
    t.push_back(selector("MG2 Wave", allChoices(49, 5), kMgWaves));
    t.push_back(selector("MG2 Key Sync", allChoices(51, 2), kOffOn));
    t.push_back(selector("MG2 BPM Sync", allChoices(52, 2), kOffOn));
    // Voices and keys.
    t.push_back(row("Bend Range", {linear(55)}, 2401));
    t.push_back(selector("Trigger", allChoices(56, 2), {"Multiple", "Single"}));
    t.push_back(
        selector("Key Assign", allChoices(58, 4), {"Chord Memory", "Unison", "Original Poly", "Poly"}));
    t.push_back(selector("Hold", allChoices(59, 2), kOffOn));
    t.push_back(row("Total Voices", {linear(88)}, 128));
    t.push_back(row("Unison Voices", {linear(89)}, 16));
    t.push_back(row("Unison Detune", {linear(90)}));
    t.push_back(row("Pan", {linear(93)}, 101));
    t.push_back(row("Master Volume", {linear(96)}));
    // The eight virtual patches.
    for (int patch = 0; patch < 8; ++patch) {
        const std::string name = "Patch" + std::to_string(patch + 1);
        t.push_back(selector(name + " Src", allChoices(64 + patch, 160), {}));
        t.push_back(selector(name + " Dest", allChoices(72 + patch, 36), {}));
        t.push_back(row(name + " Int", {linear(80 + patch)}, 2001));
    }
    // The second effect slot, with every effect.
    t.push_back(effectType(
        "FX2 Type", kFx2, kEffectSlots,
        {"Bypass",      "Peak EQ",    "2Band EQ",    "LPF",         "HPF",        "BPF",      "Comb Filter",
         "Compressor",  "Tube Drive", "Distortion",  "Decimator",   "Ring Mod",   "Talk Mod", "Cho/Flg",
         "Ensemble",    "Phaser",     "Auto Pan",    "Tremolo",     "Pump",       "Slicer",   "GrainShift",
         "Short Delay", "BPM Delay",  "Room Reverb", "Hall Reverb", "Gate Reverb"}));
    t.push_back(row("FX2 Edit1", {linear(kFx2 + 2)}, 128));
    t.push_back(row("FX2 Edit2", {linear(kFx2 + 3)}, 128));
    // The performance controls that the bender, the wheel and the damper pedal drive.
    t.push_back(row("Pitch Bend", {linear(105)}));
    t.push_back(row("Mod Wheel", {linear(106)}));
    t.push_back(row("Damper", {linear(108)}, 128));
    return t;
}

} // namespace jaspin_resources
