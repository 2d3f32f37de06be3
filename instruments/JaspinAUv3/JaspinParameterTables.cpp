/*
 * Replaces one program row, the arpeggiator range, with a six-position version built once at
 * start-up, and takes the other rows from the family's tables. The display text is formatted from
 * the same row lookup, so a row's range and its text stay in step.
 */
#include "JaspinAUv3/JaspinParameterTables.h"

namespace velmar::sorvik::plugin::jaspin {

namespace {

const char* const kArpRangeTexts[JaspinParameterTables::kArpRanges] = {"1 OCTAVE", "2 OCTAVE", "3 OCTAVE",
                                                                       "4 OCTAVE", "5 OCTAVE", "FULL"};

// Its normalised step stays the three-position row's 0.5.
const PARAM_DESC kArpRangeDesc = [] {
    PARAM_DESC row = synth::MakeParamDesc(15, "Arp Range", 0, JaspinParameterTables::kArpRanges - 1, 0,
                                          kArpRangeTexts, JaspinParameterTables::kArpRanges, "A+C");
    row.step = 0.5f;
    return row;
}();

} // namespace

PARAM_DESC JaspinParameterTables::ProgRow(int index, int) {
    if (index == kArpRangeRow)
        return kArpRangeDesc;
    return SynthParameterTables::ProgRow(index, 1);
}

std::string JaspinParameterTables::ProgParameterDisplay(int index, float v,
                                                        const synth::MidiSourceAssignment& sources) {
    // Tested before the lookup, since ProgRow hands an index other than the range row straight to
    // the family's table.
    if (index < 0 || index >= kProgParamCount)
        return "---";
    return synth::SynthParameterFormat::Display(ProgRow(index), v, sources);
}

} // namespace velmar::sorvik::plugin::jaspin
