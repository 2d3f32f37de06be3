#include "PendroMacroTable.h"

#include "CompactMacroRows.h"

namespace pendro_resources {

using namespace compact_resources;

std::vector<MacroRow> pendroMacroTable(const std::vector<std::string>& effectNames) {
    std::vector<MacroRow> t;
    t.push_back(row("Spread", linear(91)));
    t.push_back(row("Unison Detune", linear(90)));
    t.push_back(row("Attack", logCurved(32)));
    t.push_back(row("Glide", logCurved(16)));
    t.push_back(row("Release", logCurved(35)));
    t.push_back(row("Motion Rate", logCurved(44)));
    // The filter envelope's amount in steps of 0.05 from -5 to +5.
    t.push_back(row("Filter EG Int", linear(26), 201));
    t.push_back(row("Volume", linear(94)));
    t.push_back(row("Cutoff", linear(24)));
    t.push_back(row("Resonance", linear(25)));
    t.push_back(row("Pitch Bend", linear(105)));
    t.push_back(selector("Damper", choices(108, 128, {0, 127}), kOffOn));
    // Pendro reads neither "Analog" nor "Master Panpot"; there are no PCM sources.
    appendFurtherRows(t, {57, 92, 95, 97, 98, 99, 100}, effectNames);
    return t;
}

} // namespace pendro_resources
