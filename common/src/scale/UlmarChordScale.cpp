/*
 * Answers the scale questions of the chord-set classes from constant interval tables and the
 * shared chord table. The set number, a template argument of each class, picks major or minor
 * intervals and the table column, while the degree picks the row.
 */
#include "scale/UlmarChordScale.h"

#include "scale/ScaledChordSoundDataUlmarChord.h"

namespace scale {

namespace {

constexpr size_t kFirstMinorSet = 8;
constexpr int32_t kMajorIntervals[] = {0, 2, 4, 5, 7, 9, 11};
constexpr int32_t kMajorPriority[] = {0, 4, 5, 2, 1, 6, 3};
constexpr int32_t kMinorIntervals[] = {0, 2, 3, 5, 7, 8, 10};
constexpr int32_t kMinorPriority[] = {0, 4, 6, 2, 3, 1, 5};
constexpr int32_t kChordPriority[] = {0, 1, 2, 3, 4, 5, 6};

} // namespace

uint64_t UlmarChordScale::GetChordSize() const {
    return GetNumChordSounds();
}

Chord UlmarChordScale::GetSorvikChord(int32_t degree) const {
    return GetSorvikChordConcept(degree);
}

std::span<const int32_t> UlmarChordScale::GetChordIntervalPriority() const {
    return kChordPriority;
}

std::span<const int32_t> UlmarChordScale::SetIntervals(size_t set) {
    return set < kFirstMinorSet ? std::span<const int32_t>(kMajorIntervals) : kMinorIntervals;
}

std::span<const int32_t> UlmarChordScale::SetIntervalPriority(size_t set) {
    return set < kFirstMinorSet ? std::span<const int32_t>(kMajorPriority) : kMinorPriority;
}

// Reads the first chord, so set 1 answers 5 although its second chord has four notes.
uint64_t UlmarChordScale::SetNumChordSounds(size_t set) {
    return chord::ScaledChordSoundDataUlmarChord::Shared().GetChordRow(0)[set].offsetCount;
}

// Needs a degree of 0 to 6, since a row past the last chord is empty. The root is the scale note,
// not the bass: set 0, degree 6 gives notes {-8, 11, 9, 14, 18} with Key 11.
Chord UlmarChordScale::SetChord(size_t set, int32_t degree) {
    const chord::ChordSound& sound =
        chord::ScaledChordSoundDataUlmarChord::Shared().GetChordRow(static_cast<uint64_t>(degree))[set];
    Chord chord;
    chord.Count = sound.offsetCount;
    for (int32_t k = 0; k < chord.Count; ++k)
        chord.Notes[k] = sound.offsets[k];
    chord.Key = SetIntervals(set)[degree];
    return chord;
}

} // namespace scale
