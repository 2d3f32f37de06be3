#include "LurvikMacroTable.h"

#include "CompactMacroRows.h"

namespace lurvik_resources {

using namespace compact_resources;

std::vector<MacroRow> lurvikMacroTable(const std::vector<std::string>& effectNames) {
    std::vector<MacroRow> t;
    // The carriers' waveform: LED states Triangle, Saw and Square at steps 0, 2 and 3.
    {
        MacroRow waveform =
            selector("Waveform", choices(5, 5, {0, 2, 1, 3}), {"Triangle", "PWM", "Saw", "Square"});
        waveform.targets.push_back(choices(9, 5, {0, 2, 1, 3}));
        waveform.targets.push_back(choices(13, 5, {0, 2, 1, 3}));
        t.push_back(std::move(waveform));
    }
    t.push_back(row("Low", linear(7)));
    t.push_back(row("High", linear(11)));
    t.push_back(row("Higher", linear(15)));
    t.push_back(row("Noise", linear(23)));
    // Filter type: LED states LPF12, LPF24, BPF and HPF at steps 0, 2, 3 and 5.
    t.push_back(selector("Filter Type", choices(101, 6, {0, 4, 1, 3, 5, 2}),
                         {"LPF12", "SR4", "LPF24", "BPF", "VQ40", "HPF"}));
    t.push_back(row("Cutoff", linear(24)));
    t.push_back(row("Resonance", linear(25)));
    t.push_back(row("Attack", logCurved(32)));
    t.push_back(row("Decay", logCurved(33)));
    t.push_back(row("Sustain", linear(34)));
    t.push_back(row("Release", logCurved(35)));
    t.push_back(row("Mod Pitch", linear(2), 49));
    t.push_back(row("X-Mod Depth", linear(39)));
    t.push_back(row("Filter EG Int", linear(26)));
    t.push_back(row("Filter Decay", logCurved(29)));
    t.push_back(row("Volume", linear(94)));
    t.push_back(row("Pitch Bend", linear(105)));
    t.push_back(selector("Damper", choices(108, 128, {0, 127}), kOffOn));
    // Lurvik reads neither "Analog", "Master Panpot" nor "Unison Spread"; there are no PCM sources.
    appendFurtherRows(t, {57, 91, 92, 95, 97, 98, 99, 100}, effectNames);
    return t;
}

} // namespace lurvik_resources
