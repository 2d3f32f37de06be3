#pragma once

// Hespa's description tables: the synthesizer family's, with no PCM waveform set, and the
// compare flags of the effect-slot parameters. The instrument class takes them over by
// deriving from this holder.

#include <cstdint>
#include <string>

#include "synth/SynthParameterTables.h"

namespace velmar::sorvik::plugin::hespa {

using synth::PARAM_DESC;

class HespaParameterTables : public synth::SynthParameterTables {
public:
    // The compare flags of the 17 effect-slot indexes (type, parameters 1-14, spare, switch).
    static constexpr uint8_t sm_amProgFxCompare[17] = {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1};

    // A program row as it is used: the four PCM rows hold one value (maximum 0).
    static PARAM_DESC ProgRow(int index) { return SynthParameterTables::ProgRow(index, 1); }
    // Display text of a program row at normalised v.
    static std::string ProgParameterDisplay(int index, float v, const synth::MidiSourceAssignment& sources) {
        return SynthParameterTables::ProgParameterDisplay(index, v, 1, sources);
    }
};

} // namespace velmar::sorvik::plugin::hespa
