/*
 * Turns a degree into a chord by moving its root-0 voicing onto the chord root, both supplied by
 * virtual methods.
 */
#include "scale/ChordScale.h"

#include <algorithm>

namespace scale {

Chord ChordScale::GetSorvikChord(int32_t degree) const {
    return GetSorvikChordConcept(degree).Transpose(GetSorvikChordRoot(degree));
}

Chord ChordScale::GetTamselChord(int32_t degree, int32_t inversion, int32_t noteCount) const {
    const int32_t count = std::clamp(noteCount, 1, 4);
    if (count == 1) {
        // A single note follows the inversion by whole octaves.
        const int32_t note = GetNote(degree) + 12 * inversion;
        return Chord{{static_cast<int16_t>(note), 0, 0, 0, 0}, 1, note};
    }
    Chord chord = GetTamselChordConcept(degree).Transpose(GetSorvikChordRoot(degree));
    // Cutting before rotating makes the inversion cycle through the kept notes only. Key is taken
    // before rotating too, so it stays the root in every inversion.
    chord.Count = count;
    chord.Key = chord.Notes[0];
    return chord.Rotate(inversion);
}

int32_t ChordScale::GetSorvikChordRoot(int32_t degree) const {
    return GetNote(degree);
}

} // namespace scale
