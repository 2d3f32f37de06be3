/*
 * Builds macro rows, each a named control whose targets say which flat program rows it drives and
 * over which curve. Small constructors make targets and rows, and appendFurtherRows() uses them to
 * complete a caller's table, asking drives() before each program row so that none gets a second
 * control. It reads the table while it grows, so the panel rows must be in it before the call and
 * the order of the appends matters. normaliser() and displayValue() convert between display units
 * and the 0..1 values that target tables hold.
 */
#include "CompactMacroRows.h"

#include <algorithm>
#include <utility>

#include "HespaAUv3/HespaParameterTables.h"

namespace compact_resources {

namespace {

using velmar::sorvik::plugin::hespa::HespaParameterTables;

constexpr int kFxParameters = 14;

// The place in this list is the choice number: kBase in mgRate() uses the same numbers, so 7 there
// stands for "1/16".
const std::vector<std::string> kBaseNotes = {"1/1", "1/2",  "1/2T", "1/4",   "1/4T",
                                             "1/8", "1/8T", "1/16", "1/16T", "1/32"};
// Thirty-six texts in the order of PatchDest, for instance "Cutoff" at 17 like kToCutoff. The
// selector's table is sized by a separate 36, so both must change together.
const std::vector<std::string> kDestinations = {
    "No Assign",   "VCO Pitch",  "Slave Pitch", "VCO 1 Pitch", "VCO 2 Pitch", "VCO 3 Pitch",
    "VCO 4 Pitch", "VCO Level",  "VCO 1 Level", "VCO 2 Level", "VCO 3 Level", "VCO 4 Level",
    "Noise Level", "PW Width",   "PWM Int",     "Portamento",  "Detune",      "Cutoff",
    "Resonance",   "VCF EG Int", "VCA Gain",    "VCF EG A",    "VCF EG D",    "VCF EG S",
    "VCF EG R",    "VCF EG D&R", "VCA EG A",    "VCA EG D",    "VCA EG S",    "VCA EG R",
    "VCA EG D&R",  "MG 1 Speed", "MG 2 Speed",  "X-Mod",       "Freq Mod",    "Panpot"};

// On a row ranging from -24 to 24, the value 12 becomes 36 / 48 = 0.75. A row without a range
// gives 0 instead of dividing by zero; values outside the range are not clamped.
float normalisedRow(int flat, float value) {
    const auto d = HespaParameterTables::ProgRow(flat);
    return d.max > d.min ? (value - d.min) / (d.max - d.min) : 0.0f;
}

// Looks at every target of a row, not just the first, because a rate row can also drive its base
// note and times.
bool drives(const std::vector<MacroRow>& table, int flat) {
    return std::any_of(table.begin(), table.end(), [flat](const MacroRow& r) {
        return std::any_of(r.targets.begin(), r.targets.end(),
                           [flat](const MacroTarget& t) { return t.flat == flat; });
    });
}

// The MG rate: free on a log curve, or with "MG n Tempo Sync" on, ten note values, 1/1 to
// 1/32, slowest first (1/3, 1/6 and 1/12 as the triplet notes).
MacroRow mgRate(const std::string& name, int freqRow, const std::vector<MacroRow>& table) {
    MacroRow rate = row(name, logCurved(freqRow));
    // The offsets hold for both MGs: frequency row 44 has its base note in 47 and its times in 48,
    // frequency row 50 has them in 53 and 54.
    const int baseRow = freqRow + 3;
    const int timesRow = freqRow + 4;
    // If the table already controls either row, the rate stays free-running only, since adding the
    // pair would give that row two controls.
    if (drives(table, baseRow) || drives(table, timesRow))
        return rate;
    // Each step is a base note and a multiplier: step 4 is one "1/4T", that is 1/6, and step 5 is
    // three times "1/16", that is 3/16.
    static constexpr int kBase[10] = {0, 1, 2, 3, 4, 7, 5, 6, 7, 9};
    static constexpr int kTimes[10] = {1, 1, 1, 1, 1, 3, 1, 1, 1, 1};
    MacroTarget base{baseRow, Curve::Quantized, {}};
    MacroTarget times{timesRow, Curve::Quantized, {}};
    for (int i = 0; i < 10; ++i) {
        base.table.push_back(float(kBase[i]) / 9.0f);
        // The times choice counts down from sixteen to one, so one time is 15 / 15 = 1.0 and three
        // times are 13 / 15.
        times.table.push_back(float(16 - kTimes[i]) / 15.0f);
    }
    // Once the row is in the table, these targets make drives() true for both rows, and no
    // separate "Sync Note" and "Times" rows follow.
    rate.targets.push_back(std::move(base));
    rate.targets.push_back(std::move(times));
    return rate;
}

} // namespace

// These lists get external linkage from the extern declarations in the included header; a const at
// namespace scope would otherwise be private to this source.
const std::vector<std::string> kOffOn = {"Off", "On"};
const std::vector<std::string> kOscWaves = {"Triangle", "Saw", "PWM", "Pulse"};
const std::vector<std::string> kFilterTypes = {"LPF12", "LPF24", "HPF", "BPF", "SR4", "VQ40"};
const std::vector<std::string> kMgWaves = {"Triangle", "DownSaw", "UpSaw", "Square", "Sample&Hold"};

MacroTarget linear(int flat) {
    return {flat, Curve::Linear, {}};
}

MacroTarget logCurved(int flat) {
    return {flat, Curve::Log, {}};
}

MacroTarget choices(int flat, int count, std::vector<int> picks) {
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

MacroTarget displayValues(int flat, const std::vector<float>& values) {
    MacroTarget t{flat, Curve::Quantized, {}};
    for (float v : values)
        t.table.push_back(normalisedRow(flat, v));
    return t;
}

MacroRow row(std::string name, MacroTarget target, int steps) {
    return {std::move(name), steps, {}, {std::move(target)}};
}

MacroRow selector(std::string name, MacroTarget target, std::vector<std::string> texts) {
    // Counted before `target` is moved from. Nothing compares it with the number of texts, so the
    // caller must pass one text for each table entry.
    const int steps = int(target.table.size());
    return {std::move(name), steps, std::move(texts), {std::move(target)}};
}

void appendFurtherRows(std::vector<MacroRow>& t, const std::set<int>& skip,
                       const std::vector<std::string>& effectNames) {
    // Holds the table by reference, so the check also sees rows appended a moment ago. Only `flat`
    // is tested here, not the further targets of `r`.
    auto add = [&](int flat, MacroRow r) {
        if (skip.count(flat) == 0 && !drives(t, flat))
            t.push_back(std::move(r));
    };
    add(0, row("Master Tune", linear(0), 201));
    for (int vco = 0; vco < 4; ++vco) {
        // Each oscillator takes four rows: the waves lie at 1, 5, 9 and 13, with pitch and level
        // right after them.
        const int wave = 1 + 4 * vco;
        const std::string name = "Osc" + std::to_string(vco + 1);
        add(wave, selector(name + " Wave", choices(wave, 5, {0, 1, 2, 3}), kOscWaves));
        // 49 steps give every whole semitone from -24 to 24 one step.
        add(wave + 1, row(name + " Pitch", linear(wave + 1), 49));
        add(wave + 2, row(name + " Level", linear(wave + 2)));
        // Tune lies just before the wave, at 4, 8 and 12. For the first oscillator that place is
        // row 0, the master tune handled above.
        if (vco > 0)
            add(wave - 1, row(name + " Tune", linear(wave - 1), 201));
    }
    add(16, row("Portamento", logCurved(16)));
    add(17, row("Detune", linear(17)));
    add(18, row("Transpose", linear(18), 49));
    add(19, selector("PWM Bipolar", allChoices(19, 2), kOffOn));
    add(20, selector("PWM Source", allChoices(20, 3), {"MG 2", "MG 1", "VCF EG"}));
    add(21, row("PWM Int", linear(21)));
    add(22, row("PW Width", linear(22)));
    add(23, row("Noise", linear(23)));
    add(24, row("Cutoff", linear(24)));
    add(25, row("Resonance", linear(25)));
    add(26, row("Filter EG Int", linear(26)));
    add(27, row("Kbd Track", linear(27), 401));
    add(28, row("Filter Attack", logCurved(28)));
    add(29, row("Filter Decay", logCurved(29)));
    add(30, row("Filter Sustain", linear(30)));
    add(31, row("Filter Release", logCurved(31)));
    add(32, row("Attack", logCurved(32)));
    add(33, row("Decay", logCurved(33)));
    add(34, row("Sustain", linear(34)));
    add(35, row("Release", logCurved(35)));
    add(36, selector("Osc Mod", allChoices(36, 2), kOffOn));
    add(37, selector("Osc Mod Type", allChoices(37, 4), {"X-Mod", "Sync & X-Mod", "Sync", "VPM"}));
    add(38, selector("Osc Mod Mode", allChoices(38, 2), {"Double", "Single"}));
    add(39, row("X-Mod Int", linear(39)));
    add(40, selector("FM Bipolar", allChoices(40, 2), kOffOn));
    add(41, selector("FM Source", allChoices(41, 2), {"MG 1", "VCF EG"}));
    add(42, row("FM Int", linear(42)));
    for (int mg = 0; mg < 2; ++mg) {
        const int base = mg == 0 ? 43 : 49;
        const std::string name = "MG" + std::to_string(mg + 1);
        add(base, selector(name + " Wave", allChoices(base, 5), kMgWaves));
        // The argument is built before add() decides, so mgRate() sees the table without this row.
        // It must come before the sync note and times rows, which depend on its targets.
        add(base + 1, mgRate(name + " Rate", base + 1, t));
        add(base + 2, selector(name + " Key Sync", allChoices(base + 2, 2), kOffOn));
        add(base + 3, selector(name + " BPM Sync", allChoices(base + 3, 2), kOffOn));
        add(base + 4, selector(name + " Sync Note", allChoices(base + 4, 10), kBaseNotes));
        add(base + 5, row(name + " Times", linear(base + 5), 16));
    }
    add(55, row("Bend Range", linear(55), 2401));
    add(56, selector("Trigger", allChoices(56, 2), {"Multiple", "Single"}));
    add(58, selector("Key Assign", allChoices(58, 4), {"Chord Memory", "Unison", "Original Poly", "Poly"}));
    add(59, selector("Key Hold", allChoices(59, 2), kOffOn));
    add(60, selector("Arp Range", allChoices(60, 3), {"1 Octave", "2 Octave", "Full"}));
    add(61, selector("Arp Mode", allChoices(61, 4), {"Up/Down", "Down", "Up", "Random"}));
    add(62, selector("Arp", allChoices(62, 2), kOffOn));
    add(63, selector("Arp Latch", allChoices(63, 2), kOffOn));
    for (int patch = 0; patch < 8; ++patch) {
        const std::string name = "Patch" + std::to_string(patch + 1);
        // Patches are grouped by field: sources from 64, destinations from 72, intensities from
        // 80. row() does not count the table, so 160 is given twice and must agree.
        add(64 + patch, row(name + " Src", allChoices(64 + patch, 160), 160));
        add(72 + patch, selector(name + " Dest", allChoices(72 + patch, 36), kDestinations));
        add(80 + patch, row(name + " Int", linear(80 + patch)));
    }
    add(88, row("Total Voices", linear(88), 128));
    add(89, row("Unison Voices", linear(89), 16));
    add(90, row("Unison Detune", linear(90)));
    add(91, row("Unison Spread", linear(91)));
    add(93, row("Pan", linear(93), 101));
    add(94, row("Volume", linear(94)));
    add(96, row("Master Volume", linear(96)));
    add(101, selector("Filter Type", allChoices(101, 6), kFilterTypes));
    add(102, row("Drive", linear(102)));
    add(103, selector("Level Curve", allChoices(103, 3), {"Square", "Linear", "Inverse"}));
    add(104, row("SR4 Kbd Track", linear(104), 1501));
    add(105, row("Pitch Bend", linear(105)));
    add(106, row("Mod Wheel", linear(106)));
    add(107, selector("Amp EG Mode", allChoices(107, 2), {"EG", "Gate"}));
    add(108, selector("Damper", choices(108, 128, {0, 127}), kOffOn));
    for (int slot : {kFx1, kFx2}) {
        const std::string name = slot == kFx1 ? "FX1" : "FX2";
        // Effect rows bypass add(): neither `skip` nor existing rows hold them back, so a second
        // call would append them again.
        t.push_back(selector(name + " Type", allChoices(slot, int(effectNames.size())), effectNames));
        for (int p = 1; p <= kFxParameters; ++p)
            t.push_back(row(name + " Param " + std::to_string(p), linear(slot + p)));
    }
}

std::function<float(const Setting&)> normaliser(int effectTypes) {
    return [effectTypes](const Setting& setting) {
        if (setting.flat < kFx1)
            return normalisedRow(setting.flat, setting.value);
        // With 21 effect types, type 5 becomes 5 / 20 = 0.25, the same value allChoices() gives
        // that step. `effectTypes` must be above 1 and match the length of the name list.
        if (setting.flat == kFx1 || setting.flat == kFx2)
            return setting.value / float(effectTypes - 1);
        return setting.value;
    };
}

// Undoes normalisedRow() wherever the row has a range: 0.75 on -24..24 gives -24 + 36 = 12.
float displayValue(int flat, float normalised) {
    const auto d = HespaParameterTables::ProgRow(flat);
    return d.min + normalised * (d.max - d.min);
}

} // namespace compact_resources
