#include "IsmerMacroTable.h"

#include <algorithm>
#include <string>

#include "IsmerVoiceParameters.h"
#include "MacroRows.h"
#include "effects/CadrixFxSlotTable.h"
#include "effects/SXCadrixFxLibrary.h"

namespace ismer_resources {

using namespace velmar::sorvik::plugin::ismer;
using namespace velmar::sorvik::tools::macro_rows;
using velmar::sorvik::plugin::cadrix::effects::CadrixFxSlotTable;

const std::vector<int> kUserEffectSlots = {0,  24, 23, 25, 26, 27, 28, 17, 21, 20, 22, 10, 29,
                                           4,  3,  5,  7,  6,  8,  9,  11, 12, 13, 14, 15, 16};

namespace {

const std::vector<std::string> kWaveTexts = {"Sine", "Triangle", "Square", "Saw"};
const std::vector<std::string> kModTypeTexts = {"Saw Down", "Square", "Triangle", "Sample&Hold", "Noise", "Envelope"};
const std::vector<std::string> kNoiseTypeTexts = {"Low Pass", "High Pass", "Band Pass"};

std::string part(int voice, const std::string& what) {
    return "P" + std::to_string(voice + 1) + " " + what;
}

// A knob over a voice parameter's whole range, a step per value.
MacroRow knob(int voice, int index, const std::string& what) {
    return row(part(voice, what), linear(flat(voice, index)), kIsmerVoiceDescriptions[size_t(index)].maximum + 1);
}

// A parameter not on the panel, under its own name.
MacroRow further(int voice, int index) {
    const IsmerParameterDescription& d = kIsmerVoiceDescriptions[size_t(index)];
    const int count = d.maximum + 1;
    switch (index) {
    case kWave:
        return selector(part(voice, d.name), allChoices(flat(voice, index), count), kWaveTexts);
    case kModType:
        return selector(part(voice, d.name), allChoices(flat(voice, index), count), kModTypeTexts);
    case kNoiseType:
        return selector(part(voice, d.name), allChoices(flat(voice, index), count), kNoiseTypeTexts);
    case kMute:
    case kFxSend:
        return selector(part(voice, d.name), allChoices(flat(voice, index), count), kOffOn);
    default:
        return knob(voice, index, d.name);
    }
}

} // namespace

std::vector<MacroRow> ismerMacroTable() {
    std::vector<MacroRow> t;
    // Part 1 (note 36).
    // The panel's three-way switch lands on steps 0, 2 and 4; the saw, which it does not
    // show, lies between them.
    t.push_back(selector("P1 Wave", choices(flat(0, kWave), 4, {0, 3, 1, 3, 2}),
                         {"Sine", "Saw", "Triangle", "Saw", "Square"}));
    t.push_back(knob(0, kPitch, "Tune"));
    t.push_back(knob(0, kDecay, "Decay"));
    t.push_back(knob(0, kModDepth, "Bend"));
    t.push_back(knob(0, kLowBoost, "Boost"));
    t.push_back(knob(0, kPan, "Pan"));
    t.push_back(knob(0, kLevel, "Level"));
    // Part 2 (note 37).
    t.push_back(knob(1, kPitch, "Tune"));
    t.push_back(knob(1, kDecay, "Decay"));
    t.push_back(knob(1, kModDepth, "Mod"));
    t.push_back(knob(1, kNoiseLevel, "Snappy"));
    // The panel's punch switch is off at 0 and on at 127; hosts reach every strength.
    t.push_back(knob(1, kPunch, "Punch"));
    t.push_back(knob(1, kPan, "Pan"));
    t.push_back(knob(1, kLevel, "Level"));
    // Part 3 (note 38).
    t.push_back(knob(2, kPitch, "Tune"));
    t.push_back(knob(2, kDecay, "Decay"));
    t.push_back(knob(2, kModDepth, "Bend"));
    t.push_back(knob(2, kNoiseLevel, "Noise"));
    t.push_back(knob(2, kPan, "Pan"));
    t.push_back(knob(2, kLevel, "Level"));
    // Part 4 (note 39).
    t.push_back(knob(3, kPitch, "Tune"));
    t.push_back(knob(3, kDecay, "Decay"));
    // The panel's four-way switch lands on steps 0, 2, 4 and 6 (Triangle, Saw, Square,
    // Noise); sample and hold and the envelope, which it does not show, lie between them.
    t.push_back(selector("P4 Mod Type", choices(flat(3, kModType), 6, {2, 3, 0, 5, 1, 5, 4}),
                         {"Triangle", "Sample&Hold", "Saw Down", "Envelope", "Square", "Envelope", "Noise"}));
    t.push_back(knob(3, kModSpeed, "Speed"));
    t.push_back(knob(3, kModDepth, "Depth"));
    t.push_back(knob(3, kPan, "Pan"));
    t.push_back(knob(3, kLevel, "Level"));
    for (int v = 0; v < 4; ++v)
        t.push_back(selector(part(v, "FX Send"), allChoices(flat(v, kFxSend), 2), kOffOn));
    // The effect: its type in the menu order of the 26 user types, and its edits.
    std::vector<std::string> names = SXCadrixFxLibrary::getAllEffectNames();
    velmar::sorvik::tools::MacroTarget type{kFxTypeFlat, velmar::sorvik::tools::Curve::Quantized, {}};
    for (int slot : kUserEffectSlots)
        type.table.push_back(float(slot) / float(CadrixFxSlotTable::kSlotCount - 1));
    t.push_back(selector("FX Type", type, names));
    t.push_back(row("FX Edit 1", linear(kFxEdit1Flat), 128));
    t.push_back(row("FX Edit 2", linear(kFxEdit2Flat), 128));

    // Every other parameter, voice by voice, then the effect switch.
    std::vector<int> bound;
    for (const MacroRow& r : t)
        bound.push_back(r.targets.front().flat);
    for (int v = 0; v < 4; ++v)
        for (int i = 0; i < kVoiceParameterCount; ++i)
            if (std::find(bound.begin(), bound.end(), flat(v, i)) == bound.end())
                t.push_back(further(v, i));
    t.push_back(selector("FX Switch", allChoices(kFxSwitchFlat, 2), kOffOn));
    // The kit's volume and expression, after all the others so no earlier index moves.
    t.push_back(row("Volume", linear(kVolumeFlat), 128));
    t.push_back(row("Expression", linear(kExpressionFlat), 128));
    return t;
}

} // namespace ismer_resources
