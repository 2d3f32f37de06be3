/*
 * Builds a major-seventh chord on the degree asked for; degree and semitone are the same number
 * here, so the degree itself is the transposition.
 */
#include "scale/ChromaticScale.h"

#include <algorithm>

namespace scale {

Chord ChromaticScale::GetSorvikChord(int32_t degree) const {
    return OpenConcept(ChordQuality::Major7).Transpose(degree);
}

Chord ChromaticScale::GetTamselChord(int32_t degree, int32_t inversion, int32_t noteCount) const {
    Chord chord = ClosedConcept(ChordQuality::Major7);
    chord.Count = std::clamp(noteCount, 1, 4);
    return chord.Rotate(inversion).Transpose(degree);
}

} // namespace scale
