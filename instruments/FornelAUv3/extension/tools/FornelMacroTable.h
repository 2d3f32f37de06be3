#pragma once

// The Fornel macro table, built around the editor: each panel control's macro parameter
// sits at the control's tag and drives the instrument parameter its caption names, with
// the values its list or tooltip shows. Every other instrument parameter keeps its own
// index, and the three performance parameters (wheel, bend, damper), which hosts reach by
// controller, take the indices the panel leaves free.

#include <functional>
#include <string>
#include <vector>

#include "FamilyResources.h"
#include "MacroTable.h"

namespace fornel_resources {

inline constexpr int kMacroCount = 55;

// Macro parameters that do not drive the instrument parameter of their own index.
inline constexpr int kDelayMacro = 9;         // OSC DELAY TIME, and OSC BASE NOTE while synced
inline constexpr int kBendRangeMacro = 13;    // PITCH BENDRANGE, 0 to +12
inline constexpr int kLfoWaveMacro = 37;      // LFO WAVEFORM, the five shapes of the list and their kin
inline constexpr int kLfoFrequencyMacro = 40; // LFO FREQUENCY, and LFO BASE NOTE while synced
inline constexpr int kEffectTypeMacro = 43;   // EFFECT1 TYPE with its switch
inline constexpr int kEffectEdit1Macro = 44, kEffectEdit2Macro = 45, kVoiceModeMacro = 46;
inline constexpr int kModulationMacro = 10, kPitchBendMacro = 41, kDamperMacro = 52;

// The steps of the LFO waveform selector and of the effect type selector, as instrument
// choices (waveforms 0..20, effect slot types 0..29).
const std::vector<int>& lfoWaveSteps();
const std::vector<int>& effectTypeSteps();
// The lowest of `steps` slider steps whose value reads as note `note` of the eight synced
// note values (the DELAY and FREQUENCY sliders while their tempo sync is on).
int syncedStep(int steps, int note);

// `effectNames`: the effect slot's types in slot order.
std::vector<velmar::sorvik::tools::MacroRow> fornelMacroTable(const std::vector<std::string>& effectNames);
// A setting in the parameter's own units (row values; effect type, switch and edits as integers).
std::function<float(const velmar::sorvik::tools::Setting&)> fornelNormaliser(int effectTypes);

} // namespace fornel_resources
