#include "SXKrevisFxLibrary.h"

namespace {

struct Row {
    const char* name;
    const char* edit1;
    const char* edit2;
};

constexpr Row kEffects[SXKrevisFxLibrary::kNumberOfEffects] = {
    {"Bypass", "", ""},
    {"DI/Driver", "Drive", "Tone"},
    {"Red Comp", "Attack", "Sens"},
    {"2Band EQ", "Low Gain", "High Gain"},
    {"Peaking EQ", "Freq", "Gain"},
    {"AutoWah", "Attack", "Sens"},
    {"Ring Mod", "Freq", "Balance"},
    {"Talking Mod", "Formant", "Offset"},
    {"TS Ensemble", "Depth", "Spread"},
    {"Chorus/Flanger", "Speed", "Depth"},
    {"Orange Phaser", "Speed", "Dry/Wet"},
    {"Tremolo", "Freq", "Depth"},
    {"Auto Pan", "Freq", "Depth"},
    {"Delay", "Time", "Depth"},
    {"Mod Delay", "Time", "Depth"},
    {"Tape Echo", "Time", "Depth"},
    {"Room Reverb", "Time", "Level"},
    {"Chamber Reverb", "Time", "Level"},
    {"Hall Reverb", "Time", "Level"},
};

bool inList(int index) {
    return index >= 0 && index < SXKrevisFxLibrary::kNumberOfEffects;
}

} // namespace

std::string SXKrevisFxLibrary::GetEffectName(int index) {
    return inList(index) ? kEffects[index].name : "";
}

std::string SXKrevisFxLibrary::GetEffectParameterName(int index, int which) {
    if (!inList(index) || (which != 0 && which != 1))
        return {};
    return which == 0 ? kEffects[index].edit1 : kEffects[index].edit2;
}

std::vector<std::string> SXKrevisFxLibrary::GetAllEffectNames() {
    std::vector<std::string> names;
    for (const Row& row : kEffects)
        names.emplace_back(row.name);
    return names;
}
