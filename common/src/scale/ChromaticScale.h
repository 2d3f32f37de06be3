#pragma once
// All twelve semitones; every degree carries a major-seventh chord on its own note.

#include "scale/ScaleConcept.h"

namespace scale {

class ChromaticScale final : public ScaleConcept {
public:
    uint64_t GetScaleSize() const override;
    int32_t GetNote(int32_t degree) const override;
    Chord GetSorvikChord(int32_t degree) const override;
    Chord GetTamselChord(int32_t degree, int32_t inversion, int32_t noteCount) const override;
    std::span<const int32_t> GetPriorityOrder() const override;
    std::span<const int32_t> GetChordPriorityOrder() const override;
};

} // namespace scale
