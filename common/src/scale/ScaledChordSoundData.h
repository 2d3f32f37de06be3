#pragma once
// A table of hand-voiced chord sets: seven named chords per set, one per scale degree.

#include <cstdint>
#include <span>
#include <string>

namespace chord {

struct ChordSound {
    char name[23] = {};      // display name written for key C, at most 22 characters
    uint8_t offsetCount = 0; // valid offsets, 2 to 5
    int8_t offsets[5] = {};  // semitones from C in playing order; the first is the bass note
};

class ScaledChordSoundData {
public:
    virtual ~ScaledChordSoundData();

    virtual uint64_t GetNumChords() const = 0;
    virtual uint64_t GetNumSets() const = 0;
    // Empty for an index past the last set.
    virtual std::string GetSetName(uint64_t set) const = 0;
    // Chord i of every set: entry s is chord i of set s. Empty for an index past the last chord.
    virtual std::span<const ChordSound> GetChordRow(uint64_t chord) const = 0;
};

} // namespace chord
