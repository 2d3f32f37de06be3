#include "ObrimMacroTable.h"

#include <string>

namespace obrim_resources {

using namespace velmar::sorvik::tools::pad;

std::vector<MacroRow> obrimMacroTable() {
    std::vector<float> rates;
    for (int r = 1; r <= 12; ++r)
        rates.push_back(float(r) / 12.0f);
    std::vector<MacroRow> rows;
    for (int p = 0; p < kParts; ++p) {
        const std::string pad = "Part" + std::to_string(p + 1) + " ";
        auto at = [p](int n) { return partParameter(p, n); };
        rows.push_back({pad + "Sample", 0, {}, {linear(at(kSample))}});
        rows.push_back({pad + "Start", 101, {}, {linear(at(kStart))}});
        // Length is the envelope's hold: the pad sounds fully for that long, then decays.
        rows.push_back({pad + "Length", 128, {}, {quartic(at(kHold))}});
        rows.push_back({pad + "Decay", 128, {}, {quartic(at(kDecay))}});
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
        rows.push_back({pad + "Speed", 12, kRepeatRates, {quantized(at(kRepeatType), rates)}});
    }
    rows.push_back(effectTypeRow("FX Type"));
    rows.push_back({"FX Edit 1", 128, {}, {linear(kEffectEdit1)}});
    rows.push_back({"FX Edit 2", 128, {}, {linear(kEffectEdit2)}});
    rows.push_back({"Master", 128, {}, {linear(kMasterLevel)}});
    rows.push_back({"Pitch Bend", 0, {}, {linear(velmar::sorvik::tools::pad::kPitchBend)}});
    return rows;
}

PadProgram obrimProgram(const ObrimProgram& plan) {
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
        set(5, float(part.pan) / 127.0f);
        set(6, float(part.level) / 127.0f);
        set(7, part.gate ? 0.0f : 1.0f);
        set(8, part.reverse ? 1.0f : 0.0f);
        set(9, float(part.group) / 2.0f);
        set(10, part.send ? 1.0f : 0.0f);
        set(11, part.repeat > 0 ? 1.0f : 0.0f);
        set(12, float(part.repeat > 0 ? part.repeat - 1 : 7) / 11.0f);
    }
    program.values[kFxType] = effectValue(plan.fxType);
    program.values[kFxEdit1] = float(plan.fxEdit1) / 127.0f;
    program.values[kFxEdit2] = float(plan.fxEdit2) / 127.0f;
    program.values[kMaster] = float(plan.master) / 127.0f;
    program.values[kPitchBend] = 0.5f;
    return program;
}

} // namespace obrim_resources
