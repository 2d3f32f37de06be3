#include "scale/ChromaticScale.h"

#include <algorithm>

namespace scale {

namespace {
// Circle of fifths from the key note.
constexpr int32_t kPriority[] = {0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5};
} // namespace

uint64_t ChromaticScale::GetScaleSize() const {
    return 12;
}

int32_t ChromaticScale::GetNote(int32_t degree) const {
    return degree;
}

Chord ChromaticScale::GetSorvikChord(int32_t degree) const {
    const auto n = static_cast<int16_t>(degree);
    return Chord{
        {n, static_cast<int16_t>(n + 16), static_cast<int16_t>(n + 7), static_cast<int16_t>(n + 23), 0},
        4,
        degree};
}

Chord ChromaticScale::GetTamselChord(int32_t degree, int32_t inversion, int32_t noteCount) const {
    Chord chord = ClosedConcept(ChordQuality::Major7);
    chord.Count = std::clamp(noteCount, 1, 4);
    chord = chord.Rotate(inversion);
    for (int32_t k = 0; k < chord.Count; ++k)
        chord.Notes[k] = static_cast<int16_t>(chord.Notes[k] + degree);
    chord.Key += degree;
    return chord;
}

std::span<const int32_t> ChromaticScale::GetPriorityOrder() const {
    return kPriority;
}

std::span<const int32_t> ChromaticScale::GetChordPriorityOrder() const {
    return kPriority;
}

} // namespace scale
