/*
 * Builds the macro parameter table and turns a program plan into macro values. Rows are appended
 * part by part, so a row's position is its parameter index: slot s of part p lies at 9 * p + s,
 * and the common rows follow from 144. norrowProgram() sets values by the same slot numbers, so a
 * change of row order has to be made in both.
 */
#include "NorrowMacroTable.h"

#include <string>

namespace norrow_resources {

using namespace velmar::sorvik::tools::pad;

std::vector<MacroRow> norrowMacroTable() {
    std::vector<MacroRow> rows;
    for (int p = 0; p < kParts; ++p) {
        const std::string pad = "Pad" + std::to_string(p + 1) + " ";
        auto at = [p](int n) { return partParameter(p, n); };
        rows.push_back({pad + "Sample", 0, {}, {linear(at(kSample))}});
        rows.push_back({pad + "Start", 0, {}, {linear(at(kStart))}});
        rows.push_back({pad + "Hold", 128, {}, {quartic(at(kHold))}});
        rows.push_back({pad + "Decay", 128, {}, {quartic(at(kDecay))}});
        // 4801 steps are one per cent from -2400 to +2400, both ends included.
        rows.push_back({pad + "Pitch", 4801, {}, {linear(at(kTranspose))}});
        rows.push_back({pad + "Level", 128, {}, {linear(at(kLevel))}});
        rows.push_back({pad + "Pan", 128, {}, {linear(at(kPan))}});
        rows.push_back({pad + "Group", 3, kGroupTexts, {quantized(at(kExclusiveGroup), groupTable())}});
        rows.push_back({pad + "FX Send", 2, kOffOn, {quantized(at(kSend), {0.0f, 1.0f})}});
    }
    appendEffectAndMasterRows(rows, "Volume");
    return rows;
}

PadProgram norrowProgram(const NorrowProgram& plan) {
    // The lambda fills slots 5 to 8 with normalised values: group 1 becomes 0.5, the middle of
    // three steps.
    return padProgram(plan.name, {kParts, kPartSlots, kTimeRange}, plan.parts,
                      {plan.fxType, plan.fxEdit1, plan.fxEdit2, plan.volume},
                      [](const PartPlan& part, const PadSlotSetter& set) {
                          set(5, float(part.level) / 127.0f);
                          set(6, float(part.pan) / 127.0f);
                          set(7, float(part.group) / 2.0f);
                          set(8, part.send ? 1.0f : 0.0f);
                      });
}

} // namespace norrow_resources
