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
        rows.push_back({pad + "Pitch", 4801, {}, {linear(at(kTranspose))}});
        rows.push_back({pad + "Level", 128, {}, {linear(at(kLevel))}});
        rows.push_back({pad + "Pan", 128, {}, {linear(at(kPan))}});
        rows.push_back({pad + "Group", 3, kGroupTexts, {quantized(at(kExclusiveGroup), groupTable())}});
        rows.push_back({pad + "FX Send", 2, kOffOn, {quantized(at(kSend), {0.0f, 1.0f})}});
    }
    rows.push_back(effectTypeRow("FX Type"));
    rows.push_back({"FX Edit 1", 128, {}, {linear(kEffectEdit1)}});
    rows.push_back({"FX Edit 2", 128, {}, {linear(kEffectEdit2)}});
    rows.push_back({"Volume", 128, {}, {linear(kMasterLevel)}});
    rows.push_back({"Pitch Bend", 0, {}, {linear(velmar::sorvik::tools::pad::kPitchBend)}});
    return rows;
}

PadProgram norrowProgram(const NorrowProgram& plan) {
    PadProgram program;
    program.name = plan.name;
    program.values.assign(size_t(kPitchBend + 1), 0.0f);
    for (int p = 0; p < kParts && size_t(p) < plan.parts.size(); ++p) {
        const PartPlan& part = plan.parts[size_t(p)];
        auto set = [&](int slot, float v) { program.values[size_t(kPartSlots * p + slot)] = v; };
        if (!part.sample.empty())
            program.samples.emplace_back(kPartSlots * p, part.sample);
        set(1, part.start);
        set(2, quarticValue(part.holdMs, kTimeRange));
        set(3, quarticValue(part.decayMs, kTimeRange));
        set(4, float(part.pitchCents + 2400) / 4800.0f);
        set(5, float(part.level) / 127.0f);
        set(6, float(part.pan) / 127.0f);
        set(7, float(part.group) / 2.0f);
        set(8, part.send ? 1.0f : 0.0f);
    }
    program.values[kFxType] = effectValue(plan.fxType);
    program.values[kFxEdit1] = float(plan.fxEdit1) / 127.0f;
    program.values[kFxEdit2] = float(plan.fxEdit2) / 127.0f;
    program.values[kVolume] = float(plan.volume) / 127.0f;
    program.values[kPitchBend] = 0.5f;
    return program;
}

} // namespace norrow_resources
