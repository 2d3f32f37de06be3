// The Fiskel macro parameters: the one sample all sixteen pads play (0), eleven per pad
// (start, end, pitch, attack, decay, reverse, level, pan, group, effect send, note
// repeat), then effect type and edits, volume, the arpeggiator and pitch bend; what each
// drives in the pad engine and through which response curve.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plugin/MacroSetBase.h"

namespace fiskel_resources {

enum class Curve {
    Linear,    // from..to
    Quartic,   // from + (to - from) x^4
    Decay,     // 1600 x^2 ms below the middle, 9200 x - 4200 ms above, over the decay range
    Quantized, // one engine value per step
};

struct MacroTarget {
    int engine = 0;
    Curve curve = Curve::Linear;
    float from = 0.0f, to = 1.0f;
    std::vector<float> table;
};

struct MacroRow {
    std::string name;
    int steps = 0;
    std::vector<std::string> texts;
    std::vector<MacroTarget> targets;
};

inline constexpr int kPads = 16;
inline constexpr int kSampleMacro = 0;
inline int padMacro(int pad, int slot) {
    return 11 * pad + slot;
} // slot 1..11
inline constexpr int kFxType = 177, kFxEdit1 = 178, kFxEdit2 = 179, kVolume = 180, kArpSwitch = 181,
                     kArpMode = 182, kArpRate = 183, kPitchBend = 184;

std::vector<MacroRow> fiskelMacroTable();
// The response curve of a target.
std::unique_ptr<velmar::pelk::MacroSetBase> makeCurve(const MacroTarget& target);

// Macro values of settings in the instrument's own units.
float attackValue(float milliseconds);
float decayValue(float milliseconds);

} // namespace fiskel_resources
