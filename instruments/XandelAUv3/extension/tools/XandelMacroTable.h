// The Xandel macro parameters: eight per pad (dry and ambient sample, tune, decay, pan,
// ambient send, dry level, exclusive group), the twelve master knobs (compressor, drive,
// three EQ bands' frequency and gain, ambient mix, level), then one row for every other
// field of each part and of the master section; what each drives in the engine.
#pragma once

#include <vector>

#include "PadMacroTable.h"

namespace xandel_resources {

using velmar::sorvik::tools::pad::MacroRow;

inline constexpr int kPads = 10, kParts = 20, kPartFields = 19;
inline constexpr int kMaster = kParts * kPartFields;
inline constexpr int kEngineParameters = kMaster + 29;

// The macro row of slot 0..7 of pad p.
inline constexpr int padRow(int pad, int slot) {
    return 8 * pad + slot;
}
inline constexpr int kThresholdRow = 80, kRatioRow = 81, kGainRow = 82, kDriveRow = 83, kEQFreqRow = 84,
                     kEQGainRow = 87, kAmbMixRow = 90, kLevelRow = 91, kFieldRows = 92;

// Engine parameters: a field of a part, a master field.
inline constexpr int partField(int part, int field) {
    return part * kPartFields + field;
}
inline constexpr int masterField(int field) {
    return kMaster + field;
}
// The master fields.
inline constexpr int kCompAttack = 0, kCompRelease = 1, kCompRatio = 2, kCompThreshold = 3, kCompMakeUp = 4,
                     kCompCutoff = 5, kTubeGain = 6, kDriveLevel = 7, kEQ = 8, kMasterLevel = 22,
                     kAmbientLevel = 23, kArpSwitch = 24, kArpMode = 25, kArpSpeed = 26, kBendRange = 27,
                     kPitchBend = 28;
// The EQ bands behind the Lo, Mid and Hi knobs.
inline constexpr int kEQBands[3] = {0, 1, 3};

// The decay knob's time: 14940 x^3 + 60 ms, in 128 steps.
float decayMs(int step);

std::vector<MacroRow> xandelMacroTable();

// The engine value (normalised) of every parameter, and the macro values that give them.
std::vector<float> macroValues(const std::vector<MacroRow>& table, const std::vector<float>& engine);

} // namespace xandel_resources
