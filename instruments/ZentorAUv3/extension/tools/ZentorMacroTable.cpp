#include "ZentorMacroTable.h"

#include <string>

namespace zentor_resources {

using namespace velmar::sorvik::tools::pad;

std::vector<MacroRow> zentorMacroTable() {
    std::vector<float> rates;
    for (int r = 1; r <= 12; ++r)
        rates.push_back(float(r) / 12.0f);
    std::vector<MacroRow> rows;
    for (int p = 0; p < kPads; ++p) {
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
        rows.push_back({pad + "Reverse", 2, kOffOn, {quantized(at(kDirection), {0.0f, 1.0f})}});
        // The pad repeats at this rate while it is held (the engine's repeat switch stays on).
        rows.push_back({pad + "Repeat", 12, kRepeatRates, {quantized(at(kRepeatType), rates)}});
        // "Gate" at 0 is the engine's gate mode (1), "One Shot" at 1 its one-shot mode (0).
        rows.push_back(
            {pad + "Trigger", 2, {"Gate", "One Shot"}, {quantized(at(kTriggerMode), {1.0f, 0.0f})}});
        rows.push_back({pad + "FX Send", 2, kOffOn, {quantized(at(kSend), {0.0f, 1.0f})}});
    }
    rows.push_back(effectTypeRow("FX Type"));
    rows.push_back({"FX Edit 1", 128, {}, {linear(kEffectEdit1)}});
    rows.push_back({"FX Edit 2", 128, {}, {linear(kEffectEdit2)}});
    rows.push_back({"Master", 128, {}, {linear(kMasterLevel)}});
    rows.push_back({"Pitch Bend", 0, {}, {linear(velmar::sorvik::tools::pad::kPitchBend)}});
    return rows;
}

PadProgram zentorProgram(const ZentorProgram& plan) {
    PadProgram program;
    program.name = plan.name;
    program.values.assign(size_t(kPitchBend + 1), 0.0f);
    for (int p = 0; p < kPads && size_t(p) < plan.pads.size(); ++p) {
        const PartPlan& pad = plan.pads[size_t(p)];
        auto set = [&](int slot, float v) { program.values[size_t(kPadSlots * p + slot)] = v; };
        if (!pad.sample.empty())
            program.samples.emplace_back(kPadSlots * p, pad.sample);
        set(1, pad.start);
        set(2, quarticValue(pad.holdMs, kTimeRange));
        set(3, quarticValue(pad.decayMs, kTimeRange));
        set(4, float(pad.pitchCents + 2400) / 4800.0f);
        set(5, float(pad.level) / 127.0f);
        set(6, float(pad.pan) / 127.0f);
        set(7, float(pad.group) / 2.0f);
        set(8, pad.reverse ? 1.0f : 0.0f);
        set(9, float(pad.repeat > 0 ? pad.repeat - 1 : 0) / 11.0f);
        set(10, pad.gate ? 0.0f : 1.0f);
        set(11, pad.send ? 1.0f : 0.0f);
    }
    program.values[kFxType] = effectValue(plan.fxType);
    program.values[kFxEdit1] = float(plan.fxEdit1) / 127.0f;
    program.values[kFxEdit2] = float(plan.fxEdit2) / 127.0f;
    program.values[kMaster] = float(plan.master) / 127.0f;
    program.values[kPitchBend] = 0.5f;
    return program;
}

} // namespace zentor_resources
