/*
 * Filters noise with two integrator states, one step per sample.
 */
#include "MMF.h"

#include <algorithm>

#include "IsmerFixed.h"
#include "IsmerTables.h"

namespace velmar::sorvik::plugin::ismer {

void MMF::Update(int32_t noiseType, int32_t noiseColor) noexcept {
    if (noiseType != type_) {
        band_ = low_ = 0;
        type_ = noiseType;
    }
    // Halving the table's value keeps f_ below 1.0 in Q30.
    f_ = IsmerCutoffTable()[size_t(std::clamp(noiseColor, 0, 127))] >> 1;
}

int32_t MMF::Process(int32_t sample) noexcept {
    // The band is damped by 2 - f_, less at higher cutoffs. This line needs the previous states,
    // while low_ below needs the new band_.
    const int32_t hp = clamp24(int64_t(sample) - low_ - ((int64_t(2147483647 - f_) * band_) >> 30));
    band_ = clamp24(int64_t(band_) + mulShift(f_, hp, 30));
    low_ = clamp24(int64_t(low_) + mulShift(f_, band_, 30));
    switch (type_) {
    case 0:
        return low_;
    case 1:
        return hp;
    default:
        return band_;
    }
}

} // namespace velmar::sorvik::plugin::ismer
