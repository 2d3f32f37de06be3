/*
 * Computes Kaiser window values on demand, one tap per call, with no stored table. The length
 * setter refreshes the centre and scale, while the attenuation and series-length setters refresh
 * the cached reciprocal of I0(beta). Each setter leaves the cached values consistent, so they can
 * be called in any order before GetFilterCoeff.
 */
#include "plugin/CKaiserWindowCoeffs.h"

#include <cmath>

namespace SorvikiOS::AUv3 {

CKaiserWindowCoeffs::~CKaiserWindowCoeffs() = default;

void CKaiserWindowCoeffs::SetFilterLength(unsigned int length) {
    filterLength_ = length;
    centre_ = (static_cast<double>(length) - 1.0) * 0.5;
    // A filter of one tap (or none) has no extent to normalise by; its only tap sits at the centre.
    inverseLengthMinusOne_ = length > 1 ? 1.0 / (static_cast<double>(length) - 1.0) : 0.0;
}

double CKaiserWindowCoeffs::GetFilterCoeff(int index) const {
    if (index < 0 || static_cast<unsigned int>(index) >= filterLength_)
        return 0.0;
    if (besselLength_ == 0)
        return 1.0;
    // r runs from -1 at the first tap to 1 at the last: with 48 taps, index 0 gives (0 - 23.5) * 2
    // / 47 = -1.
    const double r = (static_cast<double>(index) - centre_) * 2.0 * inverseLengthMinusOne_;
    const double inside = 1.0 - r * r;
    return BesselI0(beta_ * std::sqrt(inside > 0.0 ? inside : 0.0)) * inverseI0OfBeta_;
}

void CKaiserWindowCoeffs::SetSideLobeAttenuation(double attenuationDb) {
    sideLobeAttenuation_ = attenuationDb;
    const double a = attenuationDb;
    // Written as a negated test so that a NaN attenuation also gives beta 0, a flat window.
    if (!(a > 21.0))
        beta_ = 0.0;
    else if (a < 50.0)
        beta_ = 0.5842 * std::pow(a - 21.0, 0.4) + 0.07886 * (a - 21.0);
    else
        beta_ = 0.1102 * a - 0.95874;
    UpdateWindowGain();
}

void CKaiserWindowCoeffs::SetBesselFunctionLength(unsigned int length) {
    besselLength_ = length;
    UpdateWindowGain();
}

// I0(x) = 1 + sum over m = 1..L of ((x/2)^m / m!)^2
double CKaiserWindowCoeffs::BesselI0(double x) const noexcept {
    double sum = 1.0;
    double term = 1.0;
    const double half = x * 0.5;
    for (unsigned int m = 1; m <= besselLength_; ++m) {
        // Extending the previous term avoids forming a separate power and factorial.
        term *= half / static_cast<double>(m);
        sum += term * term;
    }
    return sum;
}

void CKaiserWindowCoeffs::UpdateWindowGain() {
    inverseI0OfBeta_ = besselLength_ == 0 ? 1.0 : 1.0 / BesselI0(beta_);
}

} // namespace SorvikiOS::AUv3
