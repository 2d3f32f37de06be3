#pragma once

// The nineteen effects the Krevis panel offers for each of its two slots, by list index,
// with the names of the two knob parameters (Edit1 and Edit2) of each.

#include <string>
#include <vector>

class SXKrevisFxLibrary {
public:
    static constexpr int kNumberOfEffects = 19;

    static int GetNumberOfEffects() { return kNumberOfEffects; }
    // The caller passes 0..18; any other index gives the empty text.
    static std::string GetEffectName(int index);
    // The name of knob parameter `which` (0 or 1) of effect `index`; empty otherwise.
    static std::string GetEffectParameterName(int index, int which);
    static std::vector<std::string> GetAllEffectNames();
};
