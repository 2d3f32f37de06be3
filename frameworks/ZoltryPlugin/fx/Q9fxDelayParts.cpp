#include "fx/Q9fxDelayParts.h"

#include <array>
#include <cmath>

#include "effects/CShelvingEQ.h"

namespace velmar::q9app {

tagQ9fxShelf Q9fxShelfCoeffs(bool high, int gain, int frequencyIndex) noexcept {
    float p = 0.0f, b = 0.0f, c = 0.0f;
    if (high)
        CShelvingEQ::CalculateHEQCoeffs(&p, &b, &c, gain, frequencyIndex);
    else
        CShelvingEQ::CalculateLEQCoeffs(&p, &b, &c, gain, frequencyIndex);
    return {b, p * -0.966796875f, c + 1.0f};
}

double Q9fxReverbLineGain(int delay, double t60) noexcept {
    const double g = std::pow(10.0, -3.0 * delay / (31250.0 * t60)) / 0.966796875;
    return g < 0.998 ? g : 0.998;
}

double Q9fxReverbDampingPole(double last, int step) noexcept {
    const double x = step / 99.0;
    return last * x * (0.8 + 0.2 * x);
}

const float* Q9fxDampingTable() noexcept {
    static const std::array<float, 200> table = [] {
        std::array<float, 200> t{};
        for (int v = 0; v < 100; ++v) {
            // floor(1.65 v) and ceil(2.2 v) in whole numbers, free of rounding.
            t[size_t(v)] = float(165 * v / 100) / 512.0f;
            t[size_t(100 + v)] = -float(495 - (220 * v + 99) / 100) / 512.0f;
        }
        return t;
    }();
    return table.data();
}

} // namespace velmar::q9app
