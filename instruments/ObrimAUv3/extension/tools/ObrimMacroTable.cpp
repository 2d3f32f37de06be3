/*
 * Builds the Obrim list of macro parameters and turns a factory program's plan into values for
 * those same slots. The table ties each slot to a name, a step count, its texts and the curve that
 * feeds an engine parameter, while obrimProgram writes normalised 0 to 1 values by slot number.
 * The two must agree on slot order, since nothing but position links them.
 */
#include "ObrimMacroTable.h"

#include <string>

namespace obrim_resources {

using namespace velmar::sorvik::tools::pad;

std::vector<MacroRow> obrimMacroTable() {
    std::vector<MacroRow> rows;
    // A row's position is its parameter index, 13 * part + slot: the Length of Part8 is 13 * 7 + 2
    // = 93.
    for (int p = 0; p < kParts; ++p) {
        const std::string pad = "Part" + std::to_string(p + 1) + " ";
        auto at = [p](int n) { return partParameter(p, n); };
        rows.push_back({pad + "Sample", 0, {}, {linear(at(kSample))}});
        rows.push_back({pad + "Start", 101, {}, {linear(at(kStart))}});
        // Length is the envelope's hold: the pad sounds fully for that long, then decays.
        rows.push_back({pad + "Length", 128, {}, {quartic(at(kHold))}});
        rows.push_back({pad + "Decay", 128, {}, {quartic(at(kDecay))}});
        // 4801 steps give one per cent from -2400 to +2400, with 0.5 as no transposition.
        rows.push_back({pad + "Pitch", 4801, {}, {linear(at(kTranspose))}});
        rows.push_back({pad + "Pan", 128, {}, {linear(at(kPan))}});
        rows.push_back({pad + "Level", 128, {}, {linear(at(kLevel))}});
        // "Gate" at 0 is the engine's gate mode (1), "Oneshot" at 1 its one-shot mode (0).
        rows.push_back(
            {pad + "One Shot", 2, {"Gate", "Oneshot"}, {quantized(at(kTriggerMode), {1.0f, 0.0f})}});
        rows.push_back({pad + "Reverse", 2, kOffOn, {quantized(at(kDirection), {0.0f, 1.0f})}});
        rows.push_back({pad + "Group", 3, kGroupTexts, {quantized(at(kExclusiveGroup), groupTable())}});
        rows.push_back({pad + "FX Send", 2, kOffOn, {quantized(at(kSend), {0.0f, 1.0f})}});
        rows.push_back({pad + "Repeat", 2, kOffOn, {quantized(repeatSwitch(p), {0.0f, 1.0f})}});
        // The speed is one of the twelve repeat divisions; the Repeat switch turns it on.
        rows.push_back({pad + "Speed", 12, kRepeatRates, {quantized(at(kRepeatType), repeatRateTable())}});
    }
    appendEffectAndMasterRows(rows, "Master");
    return rows;
}

// The callback fills slots 5 to 12 of one pad. Repeat 0 means off, with the speed left at 7 / 11;
// repeat 10 switches it on and stores (10 - 1) / 11. Group 1 of 0 to 2 becomes 0.5.
PadProgram obrimProgram(const ObrimProgram& plan) {
    return padProgram(plan.name, {kParts, kPartSlots, kTimeRange}, plan.parts,
                      {plan.fxType, plan.fxEdit1, plan.fxEdit2, plan.master},
                      [](const PartPlan& part, const PadSlotSetter& set) {
                          set(5, float(part.pan) / 127.0f);
                          set(6, float(part.level) / 127.0f);
                          set(7, part.gate ? 0.0f : 1.0f);
                          set(8, part.reverse ? 1.0f : 0.0f);
                          set(9, float(part.group) / 2.0f);
                          set(10, part.send ? 1.0f : 0.0f);
                          set(11, part.repeat > 0 ? 1.0f : 0.0f);
                          set(12, float(part.repeat > 0 ? part.repeat - 1 : 7) / 11.0f);
                      });
}

} // namespace obrim_resources
