/*
 * Holds the parameter ranges and starting values as constant data in IsmerParam order; the voice
 * clamps against the maxima and copies the defaults.
 */
#include "IsmerVoiceParameters.h"

namespace velmar::sorvik::plugin::ismer {

// Rows are matched to parameters by position alone, so a new enum entry needs its row at the same
// place.
const std::array<IsmerParameterDescription, kVoiceParameterCount> kIsmerVoiceDescriptions = {{
    {"Pitch", 0, 127},       {"Sub Pitch", 0, 127},  {"Lo Limit", 0, 2047},   {"Hi Limit", 0, 2047},
    {"Wave", 0, 3},          {"Mod Depth", 0, 127},  {"Mod Speed", 0, 127},   {"Mod Type", 0, 5},
    {"Balance", 0, 127},     {"Attack", 0, 127},     {"Decay", 0, 127},       {"Init Phase", 0, 127},
    {"Noise Color", 0, 127}, {"Noise Decay", 0, 127}, {"Noise Level", 0, 127}, {"Punch", 0, 127},
    {"Low Boost", 0, 127},   {"Level", 0, 127},      {"Pan", 0, 127},         {"Noise Type", 0, 2},
    {"Mute", 0, 1},          {"FX Send", 0, 1},
}};

// Noise Level is 0, so only the oscillators sound at first.
const sp2 kIsmerVoiceDefaults = {{64, 70, 0, 0, 0, 64, 0, 0, 0, 0, 127, 0, 0, 70, 0, 0, 0, 100, 64, 0, 0, 0}};

} // namespace velmar::sorvik::plugin::ismer
