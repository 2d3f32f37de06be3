#pragma once

// The wave-sequence instrument's macro parameters: the editor's 0..22 (rhythm pattern and
// variation, amp section, step range and ratio, master, bend, modulation and damper), then
// a row for every other processor parameter a musician edits (wah, widener, chorus, delay,
// reverb, board levels, the amp and cabinet model selectors).

#include <vector>

#include "MacroTable.h"

namespace brenik_resources {

// Processor parameters (SorvikBrenikWrapper's flat indices).
enum Flat : int {
    kPattern = 0, kPart = 1, kStart = 2, kLoopStart = 3, kLoopEnd = 4, kRatio = 5, kMaster = 6,
    kInputGain = 7, kAmpCabinet = 8, kAmpGain = 9, kAmpVxGain = 10, kAmpBass = 11, kAmpMiddle = 12,
    kAmpTreble = 13, kAmpVolume = 14, kAmpPresence = 15, kCabinetBlend = 17, kWahOn = 18, kWahSens = 19,
    kWahPolarity = 20, kWahAttack = 21, kWahType = 22, kWahHpf = 23, kWahLeqFc = 24, kWahLeqGain = 25,
    kWahLeqQ = 26, kWideOn = 27, kWideTime = 28, kChorusOn = 29, kChorusSpeed = 30, kChorusDepth = 31,
    kChorusTime = 32, kChorusMix = 33, kChorusFactor = 34, kChorusLfoLpf = 35, kDelayOn = 36, kDelayTime = 37,
    kDelayFeedback = 38, kDelayTone = 39, kDelayDucking = 40, kDelayMix = 41, kDelayFactor = 42,
    kDelayInput = 43, kDelayHpf = 44, kDelayEnvInt = 45, kDelayLevel = 46, kReverbOn = 47, kReverbFirst = 48,
    kReverbTime = 50, kReverbDryWet = 53, kReverbB1On = 55, kReverbB2On = 59, kReverbLast = 69,
    kReverbLevel = 70, kOutputGain = 71, kAmpType = 72, kCabinetType = 73, kPitchBend = 74, kModulation = 75,
    kDamper = 76,
};

inline constexpr int kPatterns = 50;
inline constexpr int kAmpCabinetSteps = 21;

std::vector<velmar::sorvik::tools::MacroRow> brenikMacroTable();

} // namespace brenik_resources
