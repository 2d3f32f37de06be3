// What a stretcher's Reset leaves of the frames before it: the hops' fractions and the last
// frame's peaks, which the first frames after it read. Saved from one stretcher and loaded
// into another after its Reset, the other runs its frames exactly as the first would after a
// Reset of its own.
#pragma once

#include <array>
#include <cstdint>

namespace verrickProTSM {

struct StretchCarry {
    static constexpr int kBins = 2049;
    double analysisRemainder = 0, synthesisRemainder = 0;
    uint16_t peakCount = 0;
    std::array<uint16_t, kBins> savedPeaks{};
};

} // namespace verrickProTSM
