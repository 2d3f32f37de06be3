#pragma once
// The half-whole diminished scale; every degree carries a diminished-seventh chord.

#include "scale/ScaleConcept.h"

namespace scale {

class DiminishScale final : public ScaleConcept {
public:
    uint64_t GetScaleSize() const override;
    int32_t GetNote(int32_t degree) const override;
    Chord GetSorvikChord(int32_t degree) const override;
    Chord GetTamselChord(int32_t degree, int32_t inversion, int32_t noteCount) const override;
    std::span<const int32_t> GetPriorityOrder() const override;
    std::span<const int32_t> GetChordPriorityOrder() const override;
};

// Diminished-seventh voicings on note n, shared by both diminished scales.
Chord OpenDiminishedChord(int32_t note);
Chord ClosedDiminishedChord(int32_t note, int32_t inversion, int32_t noteCount);

} // namespace scale
