#include "scale/DiatonicScale.h"

#include <algorithm>

namespace scale {

Chord DiatonicScale::GetSorvikChord(int32_t degree) const {
    return GetSorvikChordConcept(degree).Transpose(GetNote(degree));
}

// Closed voicing built from the scale's notes: degree + offset k gives note k, lifted by whole
// octaves past the top of the scale.
Chord DiatonicScale::GetTamselChord(int32_t degree, int32_t inversion, int32_t noteCount) const {
    const std::span<const int32_t> offsets = GetTamselInterval();
    const auto size = static_cast<int32_t>(GetScaleSize());
    const int32_t count = std::clamp(noteCount, 1, static_cast<int32_t>(std::min<size_t>(offsets.size(), 4)));
    Chord chord;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t step = degree + offsets[k];
        // Floored so that a step below the scale lands in the octave under it.
        int32_t octave = step / size;
        if (step % size < 0)
            --octave;
        chord.Notes[k] = static_cast<int16_t>(GetNote(step - octave * size) + 12 * octave);
    }
    chord.Count = count;
    chord.Key = chord.Notes[0];
    return chord.Rotate(inversion);
}

std::span<const int32_t> DiatonicScale::GetTamselInterval() const {
    return kStackedThirds;
}

} // namespace scale
