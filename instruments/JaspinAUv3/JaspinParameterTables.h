#pragma once

// Jaspin's description tables: the synthesizer family's, with an "Arp Range" of six
// positions ("1 OCTAVE" to "5 OCTAVE" and "FULL") and PCM rows of one value, as Jaspin
// has no PCM waveform set. The instrument class reads its program rows through ProgRow.

#include <string>

#include "synth/SynthParameterTables.h"

namespace velmar::sorvik::plugin::jaspin {

using synth::PARAM_DESC;

class JaspinParameterTables : public synth::SynthParameterTables {
public:
    static constexpr int kArpRangeRow = 60;
    static constexpr int kArpRanges = 6;

    // A program row as Jaspin uses it (the multisound count only sizes the PCM rows, which
    // keep one value whatever it says).
    static PARAM_DESC ProgRow(int index, int multisoundCount = 1);
    // Display text of a program row at normalised v.
    static std::string ProgParameterDisplay(int index, float v, const synth::MidiSourceAssignment& sources);
};

} // namespace velmar::sorvik::plugin::jaspin
