#pragma once

// Mono distortion: a high-pass at the input, a gain with a power-of-two boost,
// a soft shaper that bends back beyond its peak, an output level and a peaking
// post filter (a -12 dB dip at 8 kHz with the defaults). Parameters: 0 drive,
// 1 level, 2 input high-pass row, 3 gain shift, 4 post-filter frequency row,
// 5 post-filter gain in half decibels, 6 post-filter width in tenths.

#include "effects/Fx16Glide.h"
#include "effects/Fx16Kernel.h"
#include "effects/Fx16PendingBlock.h"

#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class Q52600Distortion : public Fx16Kernel<Q52600Distortion> {
public:
    static constexpr int kFrequencyRowCount = 59;

    // Q29 biquad: y = b0 K + x1 K1 + x2 K2 + y1 Y1 + y2 Y2.
    struct PostFilter {
        int32_t b0 = 0;
        int32_t x1 = 0;
        int32_t x2 = 0;
        int32_t y1 = 0;
        int32_t y2 = 0;
    };
    struct Coefficients {
        int32_t preGain = 0; // Q15
        int32_t level = 0;   // Q15
        int32_t highPassC = 0;
        int32_t highPassA = 0;
        int32_t shift = 0;
        PostFilter post;
    };

    Q52600Distortion();

    int setParameter(unsigned long index, int value);
    void reset() noexcept;
    void process(short** io, unsigned int frames) noexcept;

    static Coefficients computeCoefficients(const int32_t* parameters) noexcept;
    // High-pass pair of an input-filter row: 21 gives c = 32294, a = 31820 (about 200 Hz).
    static void highPassOf(int row, int32_t& c, int32_t& a) noexcept;
    static PostFilter postFilterOf(int frequencyRow, int gainHalfDb, int width) noexcept;
    // Post-filter frequency of a row: 20 Hz at row 0, 8 kHz at row 50.
    static double rowFrequency(int row) noexcept;

    const Coefficients& liveCoefficients() const noexcept { return live_; }

private:
    Fx16PendingBlock<Coefficients> pending_;
    Coefficients live_;
    Fx16Glide preGain_;
    Fx16Glide level_;
    int64_t highPassIn_ = 0;
    int64_t highPassOut_ = 0;
    int64_t k1_ = 0, k2_ = 0, y1_ = 0, y2_ = 0;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
