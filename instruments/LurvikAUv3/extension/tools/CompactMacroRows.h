#pragma once

// Macro rows shared by the Lurvik, Pendro and Rillet resource generators: the curve and
// selector helpers, and the rows of every program parameter and effect-slot parameter a
// table's panel rows do not already drive, so that every control a musician edits has
// exactly one macro parameter. Program settings are given in the instruments' display
// units (levels 0..10, semitones -24..24, patch intensities -10..10, ...).

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "FamilyResources.h"
#include "MacroTable.h"

namespace compact_resources {

using velmar::sorvik::tools::Curve;
using velmar::sorvik::tools::FactoryProgram;
using velmar::sorvik::tools::MacroRow;
using velmar::sorvik::tools::MacroTarget;
using velmar::sorvik::tools::Setting;

constexpr int kFx1 = 109; // effect slot 1: type, parameters 1..14, spare, switch
constexpr int kFx2 = 126;

MacroTarget linear(int flat);
MacroTarget logCurved(int flat);
// A selector whose step k sends the instrument's choice picks[k] of `count`.
MacroTarget choices(int flat, int count, std::vector<int> picks);
MacroTarget allChoices(int flat, int count);
// Steps of a row's instrument values, given in display units of program row `flat`.
MacroTarget displayValues(int flat, const std::vector<float>& values);

MacroRow row(std::string name, MacroTarget target, int steps = 0);
MacroRow selector(std::string name, MacroTarget target, std::vector<std::string> texts);

extern const std::vector<std::string> kOffOn;
extern const std::vector<std::string> kOscWaves;    // "VCO n Waveform" 0..3 (PCM has no source here)
extern const std::vector<std::string> kFilterTypes; // "VCF Type" 0..5
extern const std::vector<std::string> kMgWaves;

// Appends a row for every program parameter the table does not drive yet, except those in
// `skip` (rows the instrument does not read), then the two effect slots' type and
// fourteen parameters.
void appendFurtherRows(std::vector<MacroRow>& table, const std::set<int>& skip,
                       const std::vector<std::string>& effectNames);

// The instrument's normalised value of a setting in display units; effect types are menu
// indexes, effect parameters normalised already.
std::function<float(const Setting&)> normaliser(int effectTypes);

// The value in display units of program row `flat` that normalised value v stands for.
float displayValue(int flat, float normalised);

} // namespace compact_resources
