/*
 * Turns the settings of pad instruments into macro values from 0 to 1 and describes how those
 * values reach the engine. A row holds its targets, and makeCurve builds the runtime's curve
 * object for a target when a row is written or checked. The list in libraryEffectSlots fixes the
 * order of the effect types: effectTypeRow builds its step table from it and effectValue searches
 * it, so a program's value and the row's steps agree.
 */
#include "PadMacroTable.h"

#include <algorithm>
#include <cmath>

#include "effects/CadrixFxSlotTable.h"
#include "effects/SXCadrixFxLibrary.h"
#include "plugin/ByteWriter.h"
#include "plugin/MacroSetLinear.h"
#include "plugin/MacroSetQuantized.h"

namespace velmar::sorvik::tools::pad {

namespace {
constexpr int CadrixFxSlotTableCount = velmar::sorvik::plugin::cadrix::effects::CadrixFxSlotTable::kSlotCount;
}

const std::vector<std::string> kOffOn = {"Off", "On"};
const std::vector<std::string> kGroupTexts = {"Off", "A", "B"};
const std::vector<std::string> kRepeatRates = {"1/1",  "1/2",  "1/2T",  "1/4",  "1/4T",  "1/8",
                                               "1/8T", "1/16", "1/16T", "1/32", "1/32T", "1/64"};

MacroTarget linear(int engine, float from, float to) {
    return {engine, Curve::Linear, from, to, {}};
}

MacroTarget quartic(int engine, float from, float to) {
    return {engine, Curve::Quartic, from, to, {}};
}

// The 0 and 1 only fill the range fields; makeCurve takes the steps of this curve from the table
// alone.
MacroTarget quantized(int engine, std::vector<float> table) {
    return {engine, Curve::Quantized, 0.0f, 1.0f, std::move(table)};
}

std::unique_ptr<velmar::pelk::MacroSetBase> makeCurve(const MacroTarget& target) {
    using namespace velmar::pelk;
    switch (target.curve) {
    case Curve::Linear:
        return std::make_unique<MacroSetLinear>(target.engine, target.from, target.to);
    case Curve::Quartic:
        return MacroSetBase::create(MacroSetType::BiquadCurve, target.engine, target.from, target.to);
    case Curve::Quantized:
        break;
    }
    // The payload is the engine number followed by one float per step, in step order.
    ByteWriter payload;
    payload.writeI32(target.engine);
    for (float v : target.table)
        payload.writeF32(v);
    return std::make_unique<MacroSetQuantized>(payload.bytes().data(), payload.size());
}

std::vector<std::string> effectNames() {
    using velmar::sorvik::plugin::cadrix::effects::CadrixFxSlotTable;
    std::vector<std::string> names;
    for (int32_t t = 0; t < CadrixFxSlotTable::kSlotCount; ++t)
        names.push_back(CadrixFxSlotTable::slot(t)->name);
    return names;
}

// Undoes a fourth-power curve that starts at 0: 312.5 ms of 5000 is 1/16, whose fourth root is
// 0.5. Negative times give 0 and times past the maximum give 1; the maximum must be above 0.
float quarticValue(float milliseconds, float maximum) {
    return std::clamp(std::pow(std::max(milliseconds, 0.0f) / maximum, 0.25f), 0.0f, 1.0f);
}

const std::vector<int>& libraryEffectSlots() {
    static const std::vector<int> slots = {0, 24, 23, 25, 26, 27, 28, 17, 21, 20, 22, 10, 29,
                                           4, 3,  5,  7,  6,  8,  9,  11, 12, 13, 14, 15, 16};
    return slots;
}

MacroRow effectTypeRow(const std::string& name) {
    const std::vector<int>& slots = libraryEffectSlots();
    std::vector<float> table;
    for (int slot : slots)
        table.push_back(float(slot) / float(CadrixFxSlotTableCount - 1));
    // The names come from the library, so its list and the slot list must keep the same length and
    // order.
    return {name, int(slots.size()), SXCadrixFxLibrary::getAllEffectNames(), {quantized(kEffectType, table)}};
}

float effectValue(int slotType) {
    // Slot type 14 is entry 23 of 0..25 and gives 23 / 25 = 0.92. Type 19 is not listed and falls
    // through to 0.
    const std::vector<int>& slots = libraryEffectSlots();
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == slotType)
            return float(i) / float(slots.size() - 1);
    return 0.0f;
}

std::vector<float> repeatRateTable() {
    std::vector<float> rates;
    // Counts from 1 because 0 means no repeat: "1/16", the eighth rate, becomes 8/12.
    for (int r = 1; r <= 12; ++r)
        rates.push_back(float(r) / 12.0f);
    return rates;
}

void appendEffectAndMasterRows(std::vector<MacroRow>& rows, const std::string& masterName) {
    // padProgram fills its last five values by position in this order, so a change here needs the
    // same change there.
    rows.push_back(effectTypeRow("FX Type"));
    rows.push_back({"FX Edit 1", 128, {}, {linear(kEffectEdit1)}});
    rows.push_back({"FX Edit 2", 128, {}, {linear(kEffectEdit2)}});
    rows.push_back({masterName, 128, {}, {linear(kMasterLevel)}});
    rows.push_back({"Pitch Bend", 0, {}, {linear(kPitchBend)}});
}

std::vector<PartPlan> drumKitParts(const std::vector<const char*>& samples, int hatPan,
                                   const PartPlan& base) {
    std::vector<PartPlan> parts(16, base);
    // Samples past the sixteenth are ignored; pads without one in the list keep the sample and
    // level of `base`.
    for (size_t p = 0; p < parts.size() && p < samples.size(); ++p) {
        parts[p].sample = samples[p];
        parts[p].level = p == 0 ? 124 : 110;
    }
    for (size_t p : {4u, 5u, 6u}) {
        parts[p].group = 1;
        parts[p].pan = hatPan;
    }
    parts[7].pan = 40;
    parts[8].pan = 64;
    parts[9].pan = 88;
    return parts;
}

std::vector<float> groupTable() {
    return {0.0f, 1.0f / 15.0f, 2.0f / 15.0f};
}

} // namespace velmar::sorvik::tools::pad
