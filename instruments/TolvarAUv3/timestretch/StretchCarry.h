// What a stretcher's Reset leaves of the frames before it: the hops' fractions and the last
// frame's peaks, which the first frames after it read. Saved from one stretcher and loaded
// into another after its Reset, the other runs its frames exactly as the first would after a
// Reset of its own.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace verrickProTSM {

struct StretchCarry {
    static constexpr int kBins = 2049;
    // A carry left unwritten, to be saved into before it is read: one kept in advance then
    // stays out of memory until it is first saved (only the first peakCount peaks are ever
    // written and read).
    struct ForOverwrite {};

    StretchCarry() noexcept : analysisRemainder(0), synthesisRemainder(0), peakCount(0), savedPeaks{} {}
    explicit StretchCarry(ForOverwrite) noexcept {}
    // Takes `other`'s fractions and its first peakCount peaks (the only ones read).
    void assign(const StretchCarry& other) noexcept {
        analysisRemainder = other.analysisRemainder;
        synthesisRemainder = other.synthesisRemainder;
        peakCount = other.peakCount;
        std::copy_n(other.savedPeaks.begin(), other.peakCount, savedPeaks.begin());
    }

    double analysisRemainder, synthesisRemainder;
    uint16_t peakCount;
    std::array<uint16_t, kBins> savedPeaks;
};

} // namespace verrickProTSM
