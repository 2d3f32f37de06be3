/*
 * Lists what each editor macro drives in the pad engine and builds the response curve for a
 * target. A macro is known by its row's position, so the order of the push_back calls has to agree
 * with the header's index constants and padMacro. attackValue and decayValue run two of the curves
 * backwards, so they have to change together with those curves.
 */
#include "FiskelMacroTable.h"

#include <algorithm>
#include <cmath>

#include "effects/CadrixFxSlotTable.h"
#include "plugin/ByteWriter.h"
#include "plugin/MacroSetLinear.h"
#include "plugin/MacroSetQuantized.h"
#include "plugin/MacroSetTwoBinded.h"

namespace fiskel_resources {

namespace {

// Parameter k of pad p is p * 19 + k, counting pads from 0, so the attack of pad 2 is 2 * 19 + 11
// = 49. Sixteen such blocks fill 0 to 303, and the effect follows at 304.
constexpr int kPartParameters = 19;
constexpr int kFirstEffect = 304, kMasterLevel = 307, kEngineArpSwitch = 308, kEngineArpMode = 309,
              kEngineArpSpeed = 310, kEnginePitchBend = 312;
// Fiskel's attack range is 2000 ms.
constexpr float kAttackRange = 2000.0f;

MacroTarget linear(int engine, float from = 0.0f, float to = 1.0f) {
    return {engine, Curve::Linear, from, to, {}};
}

const std::vector<std::string> kOffOn = {"Off", "On"};

} // namespace

// Inverse of the fourth-power curve: 12.5 ms gives 0.5, since 200 * 0.5^4 = 12.5. Negative times
// count as 0, because their fractional power would be NaN; times above 200 ms give 1.
float attackValue(float ms) {
    return std::clamp(std::pow(std::max(ms, 0.0f) / 200.0f, 0.25f), 0.0f, 1.0f);
}

float decayValue(float ms) {
    ms = std::max(ms, 0.0f);
    return std::clamp(ms <= 400.0f ? std::sqrt(ms / 1600.0f) : (ms + 4200.0f) / 9200.0f, 0.0f, 1.0f);
}

// Linear and Quartic alone use from and to, and Quantized alone uses table; Decay has its shape
// built in.
std::unique_ptr<velmar::pelk::MacroSetBase> makeCurve(const MacroTarget& target) {
    using namespace velmar::pelk;
    switch (target.curve) {
    case Curve::Linear:
        return std::make_unique<MacroSetLinear>(target.engine, target.from, target.to);
    case Curve::Quartic:
        return MacroSetBase::create(MacroSetType::BiquadCurve, target.engine, target.from, target.to);
    case Curve::Decay: {
        // 1600 x^2 ms up to 400 ms (0.08 of the range) at the middle, then linear to 5000 ms.
        auto curve = std::make_unique<MacroSetTwoBinded>(target.engine);
        curve->setParameter(0, tmmm{0.0f, 0.08f, 1.0f});
        curve->setParameter(1, 0.5f);
        curve->setParameter(4, MacroSetType::Squared);
        curve->setParameter(5, MacroSetType::Linear);
        return curve;
    }
    case Curve::Quantized:
        break;
    }
    // The payload holds the engine index, then one value per step in table order: for Group, 0,
    // 1/15 and 2/15.
    ByteWriter payload;
    payload.writeI32(target.engine);
    for (float v : target.table)
        payload.writeF32(v);
    return std::make_unique<MacroSetQuantized>(payload.bytes().data(), payload.size());
}

std::vector<MacroRow> fiskelMacroTable() {
    std::vector<MacroRow> rows;
    MacroRow sample{"Sample", 0, {}, {}};
    // Drives the first parameter of every pad block, engine indexes 0, 19 and so on to 285, so all
    // pads change sample together.
    for (int p = 0; p < kPads; ++p)
        sample.targets.push_back(linear(p * kPartParameters));
    rows.push_back(sample);

    // Each pass adds eleven rows in slot order. With Sample at row 0, the Decay of p = 1 lands on
    // 11 * 1 + 5 = 16, as padMacro computes.
    for (int p = 0; p < kPads; ++p) {
        const std::string pad = "Pad" + std::to_string(p + 1) + " ";
        const int base = p * kPartParameters;
        rows.push_back({pad + "Start", 0, {}, {linear(base + 6)}});
        rows.push_back({pad + "End", 0, {}, {linear(base + 7)}});
        rows.push_back({pad + "Pitch", 481, {}, {linear(base + 9)}});
        // A tenth of the engine's attack range (200 ms) at the top, on a fourth-power curve.
        rows.push_back(
            {pad + "Attack", 128, {}, {{base + 11, Curve::Quartic, 0.0f, 200.0f / kAttackRange, {}}}});
        rows.push_back({pad + "Decay", 128, {}, {{base + 13, Curve::Decay, 0.0f, 1.0f, {}}}});
        rows.push_back({pad + "Reverse", 2, kOffOn, {{base + 5, Curve::Quantized, 0, 1, {0.0f, 1.0f}}}});
        rows.push_back({pad + "Level", 128, {}, {linear(base + 16)}});
        rows.push_back({pad + "Pan", 128, {}, {linear(base + 17)}});
        // Groups A and B are the engine's exclusive groups 1 and 2 (of 0..15).
        rows.push_back({pad + "Group",
                        3,
                        {"Off", "A", "B"},
                        {{base + 4, Curve::Quantized, 0, 1, {0.0f, 1.0f / 15.0f, 2.0f / 15.0f}}}});
        rows.push_back({pad + "FX Send", 2, kOffOn, {{base + 18, Curve::Quantized, 0, 1, {0.0f, 1.0f}}}});
        rows.push_back({pad + "Repeat",
                        13,
                        {"Off", "1/1", "1/2", "1/2T", "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32",
                         "1/32T", "1/64"},
                        {linear(base + 3)}});
    }

    using velmar::sorvik::plugin::cadrix::effects::CadrixFxSlotTable;
    std::vector<std::string> effectNames;
    for (int32_t t = 0; t < CadrixFxSlotTable::kSlotCount; ++t)
        effectNames.push_back(CadrixFxSlotTable::slot(t)->name);
    // One sample row and 16 * 11 pad rows come first, so this is row 177 and Pitch Bend ends the
    // table at 184.
    rows.push_back({"FX Type", CadrixFxSlotTable::kSlotCount, effectNames, {linear(kFirstEffect)}});
    rows.push_back({"FX Edit 1", 128, {}, {linear(kFirstEffect + 1)}});
    rows.push_back({"FX Edit 2", 128, {}, {linear(kFirstEffect + 2)}});
    rows.push_back({"Volume", 128, {}, {linear(kMasterLevel)}});
    rows.push_back({"Arp", 2, kOffOn, {linear(kEngineArpSwitch)}});
    rows.push_back({"Arp Mode", 4, {"Up", "Down", "Up/Down", "As Played"}, {linear(kEngineArpMode)}});
    rows.push_back(
        {"Arp Rate",
         12,
         {"1/1", "1/2", "1/2T", "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32", "1/32T", "1/64"},
         {linear(kEngineArpSpeed)}});
    rows.push_back({"Pitch Bend", 0, {}, {linear(kEnginePitchBend)}});
    return rows;
}

} // namespace fiskel_resources
