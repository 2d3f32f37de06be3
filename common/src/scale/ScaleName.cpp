/*
 * Turns a key or scale type into a display name by clamping it and indexing a constant table, so
 * the returned pointer is to a string literal that lives as long as the program.
 */
#include "scale/ScaleName.h"

namespace scale {

namespace {

constexpr const char* kKeyNames[kKeyTypeCount] = {"C",  "C#", "D",  "D#", "E",  "F",
                                                  "F#", "G",  "G#", "A",  "A#", "B"};

// The position is the scale type: 35 gives "Ulmar Major1", 43 "Ulmar Minor1" and 50 "Ulmar
// Minor8". A list shorter than the count would still compile, with null pointers at its end.
constexpr const char* kScaleNamesLong[kScaleTypeCount] = {
    "Chromatic",    "Ionian",       "Dorian",       "Phrygian",     "Lydian",       "Mixolydian",
    "Aeolian",      "Locrian",      "minor Harmo",  "minor Melod",  "Major Blues",  "minor Blues",
    "Diminish",     "Com.Dim",      "Major Penta",  "minor Penta",  "Raga 1",       "Raga 2",
    "Raga 3",       "Arabic",       "Spanish",      "Gypsy",        "Egyptian",     "Hawaiian",
    "Bali Pelog",   "Japanese",     "Ryukyu",       "Chinese",      "Bass Line",    "Wholetone",
    "minor 3rd",    "Major 3rd",    "4th",          "5th",          "Octave",       "Ulmar Major1",
    "Ulmar Major2", "Ulmar Major3", "Ulmar Major4", "Ulmar Major5", "Ulmar Major6", "Ulmar Major7",
    "Ulmar Major8", "Ulmar Minor1", "Ulmar Minor2", "Ulmar Minor3", "Ulmar Minor4", "Ulmar Minor5",
    "Ulmar Minor6", "Ulmar Minor7", "Ulmar Minor8",
};

} // namespace

const char* ScaleName::GetKeyName(KeyType key) {
    return kKeyNames[ClampKeyType(key)];
}

const char* ScaleName::GetScaleNameLong(ScaleType type) {
    return kScaleNamesLong[ClampScaleType(type)];
}

} // namespace scale
