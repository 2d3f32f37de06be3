// The four-band equaliser of the "Warm 1" lo-fi type: bands 1 and 4 are a peaking band, a
// first-order shelf or a 12 dB per octave cut, bands 2 and 3 peaking bands, in series after
// an input trim and mixed with the dry input. Each band caches its frequency information.
#pragma once

#include <array>

#include "TolvarAUv3/BiquadSection.h"
#include "TolvarAUv3/EffectorBase.h"
#include "TolvarAUv3/EffectorCurves.h"
#include "effects/EQUtil.h"

namespace velmar::tarnvex {

class ParametricEQ final : public EffectorBase {
public:
    static constexpr unsigned kParameters = 20;
    using Coeffs = BiquadCoefficients;

    // A band's coefficient calculator with its cache; the shelf and cut differ by band.
    class BandBase {
    public:
        enum Kind : int32_t { kPeaking, kShelf, kCut };
        explicit BandBase(float sampleRate) noexcept : sampleRate_(sampleRate) {}
        virtual ~BandBase() = default;
        Coeffs CalculateBandCoeffs(int kind, float frequency, float q, float gainDb) noexcept;
        virtual Coeffs shelf(float frequency, float gainDb) noexcept = 0;
        virtual Coeffs cut(float frequency) noexcept = 0;

    protected:
        // True when the cache already holds this kind, frequency and Q.
        bool cached_(int kind, float frequency, float q) noexcept;
        Coeffs butterworth_(float frequency, bool highPass) noexcept;
        Coeffs orfanidis_(float frequency, float gainDb, bool high) noexcept;
        float sampleRate_;
        bool valid_ = false;
        int32_t kind_ = kPeaking;
        float frequency_ = 0.0f, q_ = 0.0f;
        EQUtil::PeakingEQ::FrequencyInfo peaking_;
        float shelfInfo_ = 0.0f;
        Coeffs cut_{1, 0, 0, 0, 0};
    };
    class LowMultitypeBand final : public BandBase {
    public:
        using BandBase::BandBase;
        Coeffs shelf(float f, float gainDb) noexcept override { return orfanidis_(f, gainDb, false); }
        Coeffs cut(float f) noexcept override { return butterworth_(f, true); }
    };
    class HighMultitypeBand final : public BandBase {
    public:
        using BandBase::BandBase;
        Coeffs shelf(float f, float gainDb) noexcept override { return orfanidis_(f, gainDb, true); }
        Coeffs cut(float f) noexcept override { return butterworth_(f, false); }
    };
    class PeakingBand final : public BandBase {
    public:
        using BandBase::BandBase;
        Coeffs shelf(float, float) noexcept override { return {1, 0, 0, 0, 0}; }
        Coeffs cut(float) noexcept override { return {1, 0, 0, 0, 0}; }
    };

    explicit ParametricEQ(float sampleRate) noexcept
        : sampleRate_(sampleRate), band1_(sampleRate), band2_(sampleRate), band3_(sampleRate),
          band4_(sampleRate) {}
    void processSample(float* frame) noexcept override;
    void setParameter(unsigned int index, float value) noexcept override;
    void prepareToPlay() noexcept override;

    static const std::array<EffectorParameterDescriptor, kParameters>& descriptors();
    static const CurvePoints& bandCurve() noexcept;
    const Coeffs& bandCoefficients(int band) const noexcept { return coeffs_[size_t(band)]; }

private:
    void CalculateBandCoeffs(int band) noexcept;
    float effective_(unsigned index) const noexcept;

    float sampleRate_;
    std::array<float, kParameters> values_{}, offsets_{};
    float wet_ = 0.0f, dry_ = 0.0f, trim_ = 0.0f;
    std::array<Coeffs, 4> coeffs_{};
    double smoothWet_ = 0.0, smoothDry_ = 0.0, smoothTrim_ = 0.0;
    std::array<BiquadSection, 4> states_{};
    LowMultitypeBand band1_;
    PeakingBand band2_, band3_;
    HighMultitypeBand band4_;
};

} // namespace velmar::tarnvex
