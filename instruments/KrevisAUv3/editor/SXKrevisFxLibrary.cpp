#include "SXKrevisFxLibrary.h"

namespace {

struct Row {
    const char* name;
    const char* edit1;
    const char* edit2;
};

// The knob names say what each edit value sets in the effect type the entry selects (its
// parameter ids 2 and 3), which for the compressor, the wah, the ensemble, the phaser, the
// delays and the reverbs differs from the effect catalogue's labels.
constexpr Row kEffects[SXKrevisFxLibrary::kNumberOfEffects] = {
    {"Bypass", "", ""},
    {"DI/Driver", "Drive", "Tone"},
    {"Red Comp", "Threshold", "Gain"},
    {"2Band EQ", "Low Gain", "High Gain"},
    {"Peaking EQ", "Freq", "Gain"},
    {"AutoWah", "Sens", "Freq"},
    {"Ring Mod", "Freq", "Balance"},
    {"Talking Mod", "Formant", "Offset"},
    {"TS Ensemble", "Spread", "Depth"},
    {"Chorus/Flanger", "Speed", "Depth"},
    {"Orange Phaser", "Speed", "Resonance"},
    {"Tremolo", "Freq", "Depth"},
    {"Auto Pan", "Freq", "Depth"},
    {"Delay", "Time", "Feedback"},
    {"Mod Delay", "Time", "Feedback"},
    {"Tape Echo", "Time", "Feedback"},
    {"Room Reverb", "Time", "Dry/Wet"},
    {"Chamber Reverb", "Time", "Dry/Wet"},
    {"Hall Reverb", "Time", "Dry/Wet"},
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
