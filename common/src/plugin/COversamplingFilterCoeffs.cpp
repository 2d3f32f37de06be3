#include "plugin/COversamplingFilterCoeffs.h"

#include <cstdint>
#include <limits>

namespace SorvikiOS::AUv3 {

COversamplingFilterCoeffs::~COversamplingFilterCoeffs() = default;

double COversamplingFilterCoeffs::GetFilterCoeff(int index) const {
    return CFirLpfCoeffs::GetFilterCoeff(index) * oversamplingRate_;
}

void COversamplingFilterCoeffs::SetSampleRate(int sampleRate) {
    baseSampleRate_ = sampleRate;
    UpdateDesignRate();
}

// An oversampling rate below 1 would divide by zero (or flip the sign) of the delay and the tap gain.
void COversamplingFilterCoeffs::SetOversamplingRate(int rate) {
    oversamplingRate_ = rate < 1 ? 1.0 : static_cast<double>(rate);
    UpdateDesignRate();
}

unsigned int COversamplingFilterCoeffs::GetDelayOffsetInputSamples() const {
    return (filterLength_ / 2) / static_cast<unsigned int>(oversamplingRate_);
}

void COversamplingFilterCoeffs::UpdateDesignRate() {
    // The product saturates rather than overflowing an int.
    const int64_t rate = static_cast<int64_t>(baseSampleRate_) * static_cast<int64_t>(oversamplingRate_);
    constexpr int64_t maxRate = std::numeric_limits<int>::max();
    constexpr int64_t minRate = std::numeric_limits<int>::min();
    CFirLpfCoeffs::SetSampleRate(
        static_cast<int>(rate > maxRate ? maxRate : (rate < minRate ? minRate : rate)));
}

} // namespace SorvikiOS::AUv3
