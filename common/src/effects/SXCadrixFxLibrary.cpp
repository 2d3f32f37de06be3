/*
 * Answers effect names and knob captions from one constant table, in which the row position is the
 * effect id. The count follows from the table's size, and the lookups check against it before
 * indexing. Results are returned as strings of their own, so callers never hold pointers into the
 * table.
 */
#include "effects/SXCadrixFxLibrary.h"

#include <iterator>

namespace {

struct UserEffect {
    const char* name;
    const char* edit1;
    const char* edit2;
};

// Row order is the id mapping: inserting or moving a row renumbers those after it. Id 3 is "LPF",
// id 11 "Ring Mod".
constexpr UserEffect kUserEffects[] = {
    {"Bypass", "", ""},
    {"Peak EQ", "FREQ", "GAIN"},
    {"2Band EQ", "LOW GAIN", "HIGH GAIN"},
    {"LPF", "CUTOFF", "RESONANCE"},
    {"HPF", "CUTOFF", "RESONANCE"},
    {"BPF", "CUTOFF", "RESONANCE"},
    {"Comb Filter", "FREQ", "FEEDBACK"},
    {"Compressor", "SENS", "ATTACK"},
    {"Tube Drive", "TUBE GAIN", ""},
    {"Distortion", "GAIN", "LEVEL"},
    {"Decimator", "FREQ", "BALANCE"},
    {"Ring Mod", "FREQ", "BALANCE"},
    {"Talk Mod", "FORMANT", "OFFSET"},
    {"Cho/Flg", "SPEED", "DEPTH"},
    {"Ensemble", "DEPTH", "SPREAD"},
    {"Phaser", "FREQ", "DEPTH"},
    {"Auto Pan", "FREQ", "DEPTH"},
    {"Tremolo", "FREQ", "DEPTH"},
    {"Pump", "FREQ", "ATTACK"},
    {"Slicer", "FREQ", "HOLDTIME"},
    {"GrainShift", "SPEED", "BALANCE"},
    {"Short Delay", "TIME", "DEPTH"},
    {"BPM Delay", "TIME", "DEPTH"},
    {"Room Reverb", "TIME", "LEVEL"},
    {"Hall Reverb", "TIME", "LEVEL"},
    {"Gate Reverb", "TIME", "LEVEL"},
};

constexpr unsigned long kCount = std::size(kUserEffects);

const char* const kInvalid = "invalid";

} // namespace

int SXCadrixFxLibrary::numEffects() {
    return int(kCount);
}

// Element i is the name of id i, so a position in the list can serve as an id.
std::vector<std::string> SXCadrixFxLibrary::getAllEffectNames() {
    std::vector<std::string> names;
    names.reserve(kCount);
    for (const auto& effect : kUserEffects)
        names.emplace_back(effect.name);
    return names;
}

std::string SXCadrixFxLibrary::getEffectName(unsigned long id) {
    return id < kCount ? kUserEffects[id].name : kInvalid;
}

std::string SXCadrixFxLibrary::getEffectParameterName(unsigned long id, unsigned long which) {
    // The arguments are unsigned, so a negative number passed in turns huge and is rejected here
    // too. (11, 1) passes and gives "BALANCE".
    if (id >= kCount || which > 1)
        return kInvalid;
    return which == 0 ? kUserEffects[id].edit1 : kUserEffects[id].edit2;
}
