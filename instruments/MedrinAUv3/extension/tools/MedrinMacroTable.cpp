#include "MedrinMacroTable.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "MacroRows.h"
#include "RexParams.h"
#include "RexPlugin.h"

namespace medrin_resources {

namespace {

using namespace velmar::sorvik::tools;
using velmar::sorvik::plugin::rex::RexParams;
using velmar::sorvik::plugin::rex::RexPlugin;

struct Selector {
    int id;
    int count;
};

// Selector parameters and how many choices the engine's conversion gives each.
constexpr Selector kSelectors[] = {
    {16, 25}, {17, 25}, {18, 25}, {19, 25}, {20, 25}, {21, 25}, {22, 25}, {23, 25}, // "Loop Trans"
    {25, 9},  // "Gbl Trans Oct"
    {26, 101}, // "Gbl Trans Cents"
    {36, 2},  // "Filter Enabled"
    {37, 5},  // "Filt Mode"
    {43, 2},  // "LFO Sync"
    {44, 6},  // "LFO Waveform"
    {47, 3},  // "LFO Dest"
    {53, 25}, // "Pitch Bnd Rng"
    {54, 16}, // "Polyphony"
    {55, 25}, // "Gbl Trans Semi"
    {57, 3},  // "Trig Next Loop"
    {58, 8},  // "Notes To Slot"
    {59, 2},  // "Damper"
    {712, 2}, // "Loop Latch"
};

// Steps of the slice kinds: Pitch, Pan, Level, Decay, Rev, FFreq, Alt.
constexpr int kSliceSteps[7] = {101, 128, 128, 128, 2, 128, 5};

// A table whose step k the engine takes as its k-th choice: the value nearest the choice's
// read-back among those the engine takes as that choice, kept two probes inside the edges
// of a truncating conversion. Found by asking the engine, so every choice it offers is
// reachable, and a program's value finds its own step again.
MacroTarget probedChoices(RexPlugin& plugin, int id, int count) {
    constexpr int kProbes = 4096;
    MacroTarget target{id, Curve::Quantized, {}};
    for (int k = 0; k < count; ++k) {
        const float wanted = count > 1 ? float(k) / float(count - 1) : 0.0f;
        int first = -1, last = -1;
        for (int c = 0; c <= kProbes; ++c) {
            plugin.setParameter(id, float(c) / float(kProbes));
            if (std::fabs(plugin.getParameter(id) - wanted) < 1e-5f) {
                first = first < 0 ? c : first;
                last = c;
            }
        }
        if (first < 0) {
            target.table.push_back(wanted);
            continue;
        }
        const int margin = std::min(2, (last - first) / 4);
        target.table.push_back(
            std::clamp(wanted, float(first + margin) / float(kProbes), float(last - margin) / float(kProbes)));
    }
    return target;
}

} // namespace

std::vector<MacroRow> medrinMacroTable() {
    RexPlugin probe;
    std::vector<MacroRow> table;
    for (int id = 0; id < velmar::sorvik::plugin::rex::kRexParameterCount; ++id) {
        std::string name = RexParams()[size_t(id)].name;
        MacroRow row{name, 0, {}, {macro_rows::linear(id)}};
        for (const Selector& s : kSelectors)
            if (s.id == id) {
                row.targets = {probedChoices(probe, id, s.count)};
                row.steps = s.count;
            }
        if (id >= 68 && id <= 711)
            row.steps = kSliceSteps[(id - 68) % 7];
        table.push_back(std::move(row));
    }
    return table;
}

} // namespace medrin_resources
