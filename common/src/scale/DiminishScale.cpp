/*
 * Answers an eight-note scale from two tables and builds its diminished-seventh chords with two
 * free functions that CombinationDiminishScale calls as well. Both take a note in semitones, not a
 * degree, so the caller looks it up with GetNote first.
 */
#include "scale/DiminishScale.h"

#include <algorithm>

namespace scale {

namespace {
constexpr int32_t kIntervals[] = {0, 2, 3, 5, 6, 8, 9, 11};
constexpr int32_t kPriority[] = {0, 2, 4, 6, 1, 3, 5, 7};
} // namespace

Chord OpenDiminishedChord(int32_t note) {
    Chord chord = OpenConcept(ChordQuality::Diminished7);
    for (int32_t k = 0; k < chord.Count; ++k)
        chord.Notes[k] = static_cast<int16_t>(chord.Notes[k] + note);
    // Key moves with the notes because ScaleHost sorts chords by it.
    chord.Key = note;
    return chord;
}

Chord ClosedDiminishedChord(int32_t note, int32_t inversion, int32_t noteCount) {
    Chord chord = ClosedConcept(ChordQuality::Diminished7);
    for (int32_t k = 0; k < chord.Count; ++k)
        chord.Notes[k] = static_cast<int16_t>(chord.Notes[k] + note);
    // All four notes are already shifted; the cut comes before Rotate, so an inversion turns only
    // the notes kept.
    chord.Count = std::clamp(noteCount, 1, 4);
    chord.Key = note;
    return chord.Rotate(inversion);
}

uint64_t DiminishScale::GetScaleSize() const {
    return 8;
}

int32_t DiminishScale::GetNote(int32_t degree) const {
    return kIntervals[degree];
}

Chord DiminishScale::GetSorvikChord(int32_t degree) const {
    return OpenDiminishedChord(GetNote(degree));
}

Chord DiminishScale::GetTamselChord(int32_t degree, int32_t inversion, int32_t noteCount) const {
    return ClosedDiminishedChord(GetNote(degree), inversion, noteCount);
}

std::span<const int32_t> DiminishScale::GetPriorityOrder() const {
    return kPriority;
}

std::span<const int32_t> DiminishScale::GetChordPriorityOrder() const {
    return kPriority;
}

} // namespace scale
