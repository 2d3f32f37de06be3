#include "FornelMacroTable.h"

#include <algorithm>

#include "FornelAUv3/Fornel.h"
#include "MacroRows.h"
#include "plugin/CParameter.h"

namespace fornel_resources {

using namespace velmar::sorvik::tools;
using namespace velmar::sorvik::tools::macro_rows;
using velmar::sorvik::plugin::fornel::Fornel;

namespace {

constexpr int kDelayTime = 9, kDelayNote = 10, kBendRange = 13, kLfoWave = 37, kLfoFrequency = 40,
              kLfoNote = 41, kFx1Type = 43, kFx1Switch = 44, kFx1Edit1 = 45, kFx1Edit2 = 46, kVoiceMode = 52,
              kModulation = 55, kPitchBend = 56, kDamper = 57;
constexpr int kSyncedNotes = 8;

// Rows that select among named choices.
bool isSelector(int index) {
    switch (index) {
    case 0:
    case 4:
    case 8:
    case 9:
    case 10:
    case 11:
    case 37:
    case 38:
    case 39:
    case 41:
    case 52:
    case 53:
    case 54:
        return true;
    default:
        return false;
    }
}

std::string stepText(int index, int step) {
    std::string text = Fornel::StepText(index, step);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

std::vector<std::string> rowTexts(int index) {
    std::vector<std::string> texts;
    for (int step = 0; step < Fornel::Rows()[size_t(index)].steps; ++step)
        texts.push_back(stepText(index, step));
    return texts;
}

std::string nameOf(int index) {
    return std::string(Fornel::Rows()[size_t(index)].name).substr(0, 15);
}

// A selector whose step k sends the instrument's choice picks[k] of the row `index`.
MacroTarget picked(int index, const std::vector<int>& picks) {
    const int count = Fornel::Rows()[size_t(index)].steps;
    MacroTarget t{index, Curve::Quantized, {}};
    for (int k : picks)
        t.table.push_back(float(k) / float(count - 1));
    return t;
}

// An instrument parameter under its own name, over all its values.
MacroRow plain(int i, const std::vector<std::string>& effectNames) {
    const Fornel::Row& r = Fornel::Rows()[size_t(i)];
    const std::string name = nameOf(i);
    const int slotRow = i - Fornel::kFirstEffectRow;
    if (slotRow >= 0 && i <= Fornel::kLastEffectRow) {
        switch (slotRow % 4) {
        case 0:
            return selector(name, allChoices(i, int(effectNames.size())), effectNames);
        case 1:
            return selector(name, allChoices(i, 2), kOffOn);
        default:
            return row(name, linear(i), 128);
        }
    }
    if (isSelector(i))
        return selector(name, allChoices(i, r.steps), rowTexts(i));
    if (r.steps <= 231)
        return row(name, {linear(i)}, r.steps, rowTexts(i));
    return row(name, linear(i), r.steps);
}

// A slider that moves a time or rate while its tempo sync is off and the synced note value
// while it is on: both follow the slider's step, the note as the panel's tooltip reads it.
// A program stores the slider at its time or rate (the first target); a synced program
// puts that on a step reading as its note (syncedStep).
MacroRow syncedSlider(int index, int noteIndex) {
    const int steps = Fornel::Rows()[size_t(index)].steps;
    std::vector<int> notes;
    for (int k = 0; k < steps; ++k)
        notes.push_back(CParameter::QuantizeToInt(CParameter::RegulateFromInt(k, steps, 0), kSyncedNotes, 0));
    MacroRow r = row(nameOf(index), {linear(index), picked(noteIndex, notes)}, steps, rowTexts(index));
    return r;
}

} // namespace

// The LFO list shows five shapes and writes steps 0, 11, 22, 33 and 44 of 45 (Triangle 0,
// Saw 0, Square, Sine and Random 1). The other sixteen shapes lie beside the one of their
// family, in the steps the list reads as that family's name, so every shape is reachable and
// the list names the family of whatever shape plays: steps 0-5 read TRIANGLE, 6-16 SAW,
// 17-27 SQUARE, 28-38 SINE and 39-44 RANDOM.
const std::vector<int>& lfoWaveSteps() {
    static const std::vector<int> steps = [] {
        std::vector<int> s = {0, 1, 2, 8, 11, 12};   // Triangle 0, 90, Rand, Expo, 4 and 6 Step
        s.insert(s.end(), {4, 9, 10, 13, 14});       // Saw 180, Expo Saw Dn, Up, 4 and 6 Step Saw
        s.insert(s.end(), 6, 3);                     // Saw 0
        s.insert(s.end(), 11, 5);                    // Square
        s.push_back(7);                              // Guitar
        s.insert(s.end(), 10, 6);                    // Sine
        s.insert(s.end(), {16, 17, 18, 19, 20, 15}); // Random 2-6, Random 1
        return s;
    }();
    return steps;
}

// The effect list shows the 26 user types and writes every third of 76 steps; each type
// holds the step either side too, and four of those steps hold the slot types the list does
// not offer, beside their kin: Master Compressor by Compressor, Drive by Distortion, Tamsel
// Chorus by Cho/Flg and Tamsel Phase by Phaser.
const std::vector<int>& effectTypeSteps() {
    static const std::vector<int> steps = [] {
        // The user types in list order, as slot types.
        constexpr int kUserTypes[] = {0, 24, 23, 25, 26, 27, 28, 17, 21, 20, 22, 10, 29,
                                      4, 3,  5,  7,  6,  8,  9,  11, 12, 13, 14, 15, 16};
        constexpr int kCount = int(std::size(kUserTypes));
        std::vector<int> s;
        for (int step = 0; step < 3 * (kCount - 1) + 1; ++step)
            s.push_back(kUserTypes[(step + 1) / 3]);
        s[3 * 7 + 1] = 18; // Master Compressor, beside Compressor
        s[3 * 9 + 1] = 19; // Drive, beside Distortion
        s[3 * 13 + 1] = 1; // Tamsel Chorus, beside Cho/Flg
        s[3 * 15 + 1] = 2; // Tamsel Phase, beside Phaser
        return s;
    }();
    return steps;
}

int syncedStep(int steps, int note) {
    for (int k = 0; k < steps; ++k)
        if (CParameter::QuantizeToInt(CParameter::RegulateFromInt(k, steps, 0), kSyncedNotes, 0) >= note)
            return k;
    return steps - 1;
}

std::vector<MacroRow> fornelMacroTable(const std::vector<std::string>& effectNames) {
    std::vector<MacroRow> table;
    for (int m = 0; m < kMacroCount; ++m) {
        switch (m) {
        case kDelayMacro:
            table.push_back(syncedSlider(kDelayTime, kDelayNote));
            break;
        case kBendRangeMacro: {
            // The list's "+ 0" to "+12": the bend range up (and as far down) in semitones.
            std::vector<int> picks;
            std::vector<std::string> texts;
            for (int semitones = 0; semitones <= 12; ++semitones) {
                picks.push_back(semitones - Fornel::Rows()[kBendRange].minimum);
                texts.push_back(stepText(kBendRange, picks.back()));
            }
            table.push_back(selector(nameOf(kBendRange), picked(kBendRange, picks), texts));
            break;
        }
        case kLfoWaveMacro: {
            std::vector<std::string> texts;
            for (int wave : lfoWaveSteps())
                texts.push_back(stepText(kLfoWave, wave));
            table.push_back(selector(nameOf(kLfoWave), picked(kLfoWave, lfoWaveSteps()), texts));
            break;
        }
        case kLfoFrequencyMacro:
            table.push_back(syncedSlider(kLfoFrequency, kLfoNote));
            break;
        case kEffectTypeMacro: {
            // The slot's switch follows its type: a chosen effect is heard, "Bypass" is off.
            const int types = int(effectNames.size());
            MacroTarget type{kFx1Type, Curve::Quantized, {}}, on{kFx1Switch, Curve::Quantized, {}};
            std::vector<std::string> texts;
            for (int slot : effectTypeSteps()) {
                type.table.push_back(float(slot) / float(types - 1));
                on.table.push_back(slot == 0 ? 0.0f : 1.0f);
                texts.push_back(effectNames.at(size_t(slot)));
            }
            MacroRow r = selector(nameOf(kFx1Type), type, texts);
            r.targets.push_back(on);
            table.push_back(std::move(r));
            break;
        }
        case kEffectEdit1Macro:
            table.push_back(row(nameOf(kFx1Edit1), linear(kFx1Edit1), 128));
            break;
        case kEffectEdit2Macro:
            table.push_back(row(nameOf(kFx1Edit2), linear(kFx1Edit2), 128));
            break;
        case kVoiceModeMacro:
            table.push_back(plain(kVoiceMode, effectNames));
            break;
        case kModulationMacro:
            table.push_back(plain(kModulation, effectNames));
            break;
        case kPitchBendMacro:
            table.push_back(plain(kPitchBend, effectNames));
            break;
        case kDamperMacro:
            table.push_back(plain(kDamper, effectNames));
            break;
        default:
            table.push_back(plain(m, effectNames));
            break;
        }
    }
    return table;
}

std::function<float(const Setting&)> fornelNormaliser(int effectTypes) {
    return [effectTypes](const Setting& s) {
        const int slotRow = s.flat - Fornel::kFirstEffectRow;
        if (slotRow >= 0 && s.flat <= Fornel::kLastEffectRow) {
            switch (slotRow % 4) {
            case 0:
                return s.value / float(effectTypes - 1);
            case 1:
                return s.value;
            default:
                return s.value / 127.0f;
            }
        }
        const Fornel::Row& r = Fornel::Rows()[size_t(s.flat)];
        return (s.value - float(r.minimum)) / float(r.maximum - r.minimum);
    };
}

} // namespace fornel_resources
