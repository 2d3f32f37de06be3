#pragma once

// Parameter 0 of the processor: a (bank, program) pair as one normalised value,
// bank * 100 + program in 10,001 steps.

#include <utility>

namespace velmar::q9plugin {

class ZoltryParameter {
public:
    static float RegulateProgramIndex(int bank, int program) noexcept;
    // (bank, program) of a normalised value; 0.39 is bank 39, program 0.
    static std::pair<int, int> QuantizeProgramIndex(float value) noexcept;
};

} // namespace velmar::q9plugin
