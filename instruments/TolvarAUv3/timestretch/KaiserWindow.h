// The Kaiser window's Bessel function I0 as the resamplers of the stretcher compute it: the
// first ten terms of its power series, enough for the betas they use.
#pragma once

namespace verrickProTSM {

inline double besselSeries(double b) noexcept {
    double sum = 0.0, term = 1.0;
    for (int k = 0; k < 10; ++k) {
        if (k > 0)
            term *= b / k;
        sum += term * term;
    }
    return sum;
}

} // namespace verrickProTSM
