#pragma once

// Kaiser window of a FIR filter: window value per tap index, shaped by the
// side-lobe attenuation (through beta) and the length of the I0 Bessel series.

namespace SorvikiOS::AUv3 {

class CKaiserWindowCoeffs {
public:
    CKaiserWindowCoeffs() = default;
    virtual ~CKaiserWindowCoeffs();

    virtual void SetFilterLength(unsigned int length);
    // Window value of tap `index`; 0 outside the filter.
    virtual double GetFilterCoeff(int index) const;

    void SetSideLobeAttenuation(double attenuationDb);
    void SetBesselFunctionLength(unsigned int length);

    unsigned int GetFilterLength() const noexcept { return filterLength_; }
    double GetBeta() const noexcept { return beta_; }
    double GetInverseI0OfBeta() const noexcept { return inverseI0OfBeta_; }

protected:
    double BesselI0(double x) const noexcept;
    void UpdateWindowGain();

    unsigned int filterLength_ = 48;
    double centre_ = 23.5;
    double beta_ = 7.85726;
    double inverseI0OfBeta_ = 0.002672620818820172;
    double inverseLengthMinusOne_ = 1.0 / 47.0;
    double sideLobeAttenuation_ = 80.0;
    unsigned int besselLength_ = 15;
};

} // namespace SorvikiOS::AUv3
