/*
 * Answers an eight-note scale from two tables and passes each degree's note to the chord builders
 * shared with DiminishScale, so a change to those voicings alters both scales.
 */
#include "scale/CombinationDiminishScale.h"

#include "scale/DiminishScale.h"

namespace scale {

namespace {
constexpr int32_t kIntervals[] = {0, 1, 3, 4, 6, 7, 9, 10};
// The first four degrees give 0, 3, 6, 9, one diminished seventh; the other four give 1, 4, 7, 10,
// another.
constexpr int32_t kPriority[] = {0, 2, 4, 6, 1, 3, 5, 7};
} // namespace

uint64_t CombinationDiminishScale::GetScaleSize() const {
    return 8;
}

int32_t CombinationDiminishScale::GetNote(int32_t degree) const {
    return kIntervals[degree];
}

Chord CombinationDiminishScale::GetSorvikChord(int32_t degree) const {
    return OpenDiminishedChord(GetNote(degree));
}

Chord CombinationDiminishScale::GetTamselChord(int32_t degree, int32_t inversion, int32_t noteCount) const {
    return ClosedDiminishedChord(GetNote(degree), inversion, noteCount);
}

std::span<const int32_t> CombinationDiminishScale::GetPriorityOrder() const {
    return kPriority;
}

std::span<const int32_t> CombinationDiminishScale::GetChordPriorityOrder() const {
    return kPriority;
}

} // namespace scale
