/*
 * Builds the macro table row by row: the parameters of each pad first, pad after pad, then the
 * globals in the processor's index order. A row's place in the result is therefore meant to equal
 * the index of the parameter it drives, so the push order matters. Pad rows take their ranges from
 * the parameter records, while the global rows ask a temporary plugin instance for their step
 * counts. macroValue runs the mapping backwards, from a parameter's own units or selector index to
 * the macro position.
 */
#include "TolvarMacroTable.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "TolvarAUv3/TolvarLofiTypes.h"
#include "TolvarAUv3/TolvarParameterTable.h"
#include "TolvarAUv3/TolvarPlugin.h"

namespace tolvar_resources {

namespace {

using namespace velmar::sorvik::tools::pad;
using velmar::sorvik::plugin::tolvar::TolvarPlugin;
namespace pad = velmar::tarnvex::pad;

// The tempo in the editor's whole-BPM steps: 20 to 999.
constexpr int kBpmSteps = 980;

// Indexed by the parameter number within a pad, so the order has to follow the pad parameter
// constants.
const char* const kRowNames[pad::kParameters] = {
    "Wave", "BPM",  "BPM Sync", "EG Mode",   "Attack", "Release", "Start", "Length", "Loop Start",
    "Loop", "Snap", "Fade",     "Direction", "Level",  "Pan",     "Pitch", "Lofi",   "Effect"};

// Spreads count selector positions evenly over 0 to 1: a count of 5 gives 0, 0.25, 0.5, 0.75 and
// 1. A count of 1 gives a single 0 and avoids dividing by zero.
std::vector<float> indexTable(int count) {
    std::vector<float> table;
    for (int k = 0; k < count; ++k)
        table.push_back(count > 1 ? float(k) / float(count - 1) : 0.0f);
    return table;
}

std::vector<std::string> switchTexts(int n) {
    switch (n) {
    case pad::kEgMode:
        return {"Gate", "Oneshot"};
    case pad::kDirection:
        return {"Forward", "Backward"};
    default:
        return kOffOn;
    }
}

} // namespace

int padRow(int p, int n) {
    return p * pad::kParameters + n;
}

std::vector<MacroRow> tolvarMacroTable() {
    std::vector<MacroRow> rows;
    for (int p = 0; p < pad::kPads; ++p)
        for (int n = 0; n < pad::kParameters; ++n) {
            const auto& record = velmar::tarnvex::tolvarParameter(padRow(p, n));
            MacroRow row;
            row.name = "Pad" + std::to_string(p + 1) + " " + kRowNames[n];
            const bool isSwitch = record.step == 1.0f && record.maximum - record.minimum == 1.0f;
            // The sample row is decided before the record's range is looked at: it spans 0 to 1
            // and gets no step count here.
            if (n == pad::kWave) {
                row.targets = {linear(padRow(p, n), 0.0f, 1.0f)};
            } else if (isSwitch) {
                row.steps = 2;
                row.texts = switchTexts(n);
                row.targets = {quantized(padRow(p, n), {record.minimum, record.maximum})};
            } else {
                // Both ends count as steps, so a range of -24 to 24 in steps of 1 gives 49.
                // Rounding keeps an inexact quotient from losing a step.
                row.steps = n == pad::kBpm
                                ? kBpmSteps
                                : int(std::lround((record.maximum - record.minimum) / record.step)) + 1;
                row.targets = {linear(padRow(p, n), record.minimum, record.maximum)};
            }
            rows.push_back(std::move(row));
        }

    // The globals take the processor's own step counts and value texts.
    TolvarPlugin::DspActivity.store(true);
    TolvarPlugin plugin("Tolvar");
    // Read by distance from kEffectType, so a new global needs its name here at the same place.
    const char* const names[] = {"Effect Type", "Effect Edit 1", "Effect Edit 2",
                                 "Lofi Type",   "Fx Routing",    "Output Level"};
    for (int index = TolvarPlugin::kEffectType; index < TolvarPlugin::kNumParameters; ++index) {
        velmar::pelk::ParameterDescription description;
        plugin.getParameterDescription(index, &description);
        const int count = index == TolvarPlugin::kOutputLevel ? 128 : int(description.steps);
        MacroRow row;
        row.name = names[index - TolvarPlugin::kEffectType];
        row.steps = count;
        row.targets = {quantized(index, indexTable(count))};
        if (index == TolvarPlugin::kEffectType)
            row.texts = effectNames();
        else if (index == TolvarPlugin::kLofiType)
            row.texts.assign(velmar::sorvik::plugin::tolvar::lofi::getAllEffectNames().begin(),
                             velmar::sorvik::plugin::tolvar::lofi::getAllEffectNames().end());
        else if (index == TolvarPlugin::kFxRouting)
            for (int r = 0; r < velmar::sorvik::plugin::tolvar::lofi::kRoutings; ++r)
                row.texts.push_back(velmar::sorvik::plugin::tolvar::lofi::getRoutingName(r));
        rows.push_back(std::move(row));
    }
    return rows;
}

float macroValue(const MacroRow& row, float value) {
    // Only the first target is read, so the row must have at least one.
    const MacroTarget& target = row.targets.front();
    if (target.curve == Curve::Quantized) {
        const int count = int(target.table.size());
        if (target.engine < pad::kAll) // a switch: its value is the table's entry
            return value > 0.5f ? 1.0f : 0.0f;
        // A global's value is its index: 2 of 5 steps gives 0.5, and an index past the end gives
        // the last step.
        return count > 1 ? std::clamp(value, 0.0f, float(count - 1)) / float(count - 1) : 0.0f;
    }
    const float span = target.to - target.from;
    float v = span != 0.0f ? (value - target.from) / span : 0.0f;
    // Snaps to the row's nearest step: 12 on a -24 to 24 row is 0.75, which is step 36 of 48. The
    // clamp comes last, so values outside the range land on an end.
    if (row.steps > 1)
        v = std::round(v * float(row.steps - 1)) / float(row.steps - 1);
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace tolvar_resources
