// Value names and display texts of the instrument's parameters.
#pragma once

#include <string>

namespace SR4 {

class CSR4Strings {
public:
    // Entry i of the value list of a program row, or null when the row has none.
    static const char* ProgValueName(int index, int i);
    static int ProgValueCount(int index);
    // The display text of program parameter `index` at stored value x; `ccOfMidiSource`
    // gives the controller number (-1 for none) assigned to MIDI source 0..3.
    static std::string ProgParameterDisplay(int index, float x, const int ccOfMidiSource[4]);
    static std::string CCLongName(int controller);
    static std::string CCShortName(int controller);
    static std::string CCNormalName(int controller);
    static std::string AuditionRiffName(int index);
    // The short name of entry `value` of a program row's list (patch sources show the
    // controllers assigned to the MIDI sources).
    static std::string ProgShortString(int index, int value, const int ccOfMidiSource[4]);
};

} // namespace SR4
