/*
 * Builds the flat list of macro rows that ties the pad controls to engine parameters through
 * curves, and turns a factory program's plan into normalized values for the same rows. Both halves
 * count a pad's slots in the same order, so moving a row in the table also means changing its slot
 * number in the program setter.
 */
#include "ZentorMacroTable.h"

#include <string>

namespace zentor_resources {

using namespace velmar::sorvik::tools::pad;

std::vector<MacroRow> zentorMacroTable() {
    std::vector<MacroRow> rows;
    for (int p = 0; p < kPads; ++p) {
        const std::string pad = "Pad" + std::to_string(p + 1) + " ";
        // Binds this pad's part to a parameter number, so the rows below name just the parameter.
        auto at = [p](int n) { return partParameter(p, n); };
        rows.push_back({pad + "Sample", 0, {}, {linear(at(kSample))}});
        rows.push_back({pad + "Start", 0, {}, {linear(at(kStart))}});
        rows.push_back({pad + "Hold", 128, {}, {quartic(at(kHold))}});
        rows.push_back({pad + "Decay", 128, {}, {quartic(at(kDecay))}});
        // 4801 steps run from -2400 to +2400 with zero included, which puts zero exactly at 0.5.
        rows.push_back({pad + "Pitch", 4801, {}, {linear(at(kTranspose))}});
        rows.push_back({pad + "Level", 128, {}, {linear(at(kLevel))}});
        rows.push_back({pad + "Pan", 128, {}, {linear(at(kPan))}});
        rows.push_back({pad + "Group", 3, kGroupTexts, {quantized(at(kExclusiveGroup), groupTable())}});
        rows.push_back({pad + "Reverse", 2, kOffOn, {quantized(at(kDirection), {0.0f, 1.0f})}});
        // The pad repeats at this rate while it is held (the engine's repeat switch stays on).
        rows.push_back({pad + "Repeat", 12, kRepeatRates, {quantized(at(kRepeatType), repeatRateTable())}});
        // "Gate" at 0 is the engine's gate mode (1), "One Shot" at 1 its one-shot mode (0).
        rows.push_back(
            {pad + "Trigger", 2, {"Gate", "One Shot"}, {quantized(at(kTriggerMode), {1.0f, 0.0f})}});
        rows.push_back({pad + "FX Send", 2, kOffOn, {quantized(at(kSend), {0.0f, 1.0f})}});
    }
    // Has to follow the pad loop: the 144 pad rows place these at 144 to 148, where the header's
    // constants expect them.
    appendEffectAndMasterRows(rows, "Master");
    return rows;
}

// The setter fills slots 5 to 11 of a pad. Group 1 becomes 0.5 and repeat 9 becomes 8/11, while
// repeat 0 and 1 both become 0. Gate becomes 0 and one-shot 1, matching the order of the Trigger
// row's texts.
PadProgram zentorProgram(const ZentorProgram& plan) {
    return padProgram(plan.name, {kPads, kPadSlots, kTimeRange}, plan.pads,
                      {plan.fxType, plan.fxEdit1, plan.fxEdit2, plan.master},
                      [](const PartPlan& pad, const PadSlotSetter& set) {
                          set(5, float(pad.level) / 127.0f);
                          set(6, float(pad.pan) / 127.0f);
                          set(7, float(pad.group) / 2.0f);
                          set(8, pad.reverse ? 1.0f : 0.0f);
                          set(9, float(pad.repeat > 0 ? pad.repeat - 1 : 0) / 11.0f);
                          set(10, pad.gate ? 0.0f : 1.0f);
                          set(11, pad.send ? 1.0f : 0.0f);
                      });
}

} // namespace zentor_resources
