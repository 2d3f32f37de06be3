#pragma once
// All twelve semitones; every degree carries a major-seventh chord on its own note.

#include "scale/IntervalScale.h"

namespace scale {

class ChromaticScale final : public TableScale<ChromaticScale, IntervalScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Circle of fifths from the key note.
    static constexpr int32_t kPriority[] = {0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5};

    Chord GetSorvikChord(int32_t degree) const override;
    Chord GetTamselChord(int32_t degree, int32_t inversion, int32_t noteCount) const override;
};

} // namespace scale
