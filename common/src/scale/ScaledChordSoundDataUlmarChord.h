#pragma once
// The sixteen chord sets of the chord-set scales: "Major 1" to "Major 8", then "Minor 1" to "Minor 8".

#include "scale/ScaledChordSoundData.h"

namespace chord {

class ScaledChordSoundDataUlmarChord final : public ScaledChordSoundData {
public:
    static constexpr uint64_t kNumChords = 7;
    static constexpr uint64_t kNumSets = 16;

    // The one table of the program; constant, so shared without a lock.
    static const ScaledChordSoundDataUlmarChord& Shared();

    uint64_t GetNumChords() const override;
    uint64_t GetNumSets() const override;
    std::string GetSetName(uint64_t set) const override;
    std::span<const ChordSound> GetChordRow(uint64_t chord) const override;
};

} // namespace chord
