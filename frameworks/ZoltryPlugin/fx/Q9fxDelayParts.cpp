/*
 * Supplies the gain and damping curves for the reverb tables and the lane-by-lane form of the
 * feedback step.
 */
#include "fx/Q9fxDelayParts.h"

#include <cmath>

namespace velmar::q9app {

double Q9fxReverbLineGain(int delay, double t60) noexcept {
    // With delay 3125 and t60 1 the power is 10^-0.3, about 0.501, and the division raises it to
    // about 0.518.
    const double g = std::pow(10.0, -3.0 * delay / (31250.0 * t60)) / 0.966796875;
    return g < 0.998 ? g : 0.998;
}

double Q9fxReverbDampingPole(double last, int step) noexcept {
    const double x = step / 99.0;
    return last * x * (0.8 + 0.2 * x);
}

void Q9fxFeedbackLinesScalar(float input, const float* delayed, const float* previous, const float* f,
                             const float* e, const float* h, float* line) noexcept {
    for (int k = 0; k < 4; ++k) {
        float q = input + f[k] * delayed[k];
        q = q > 0.999998093f ? 0.999998093f : (q < -1.0f ? -1.0f : q);
        line[k] = e[k] * q + h[k] * previous[k];
    }
}

} // namespace velmar::q9app
