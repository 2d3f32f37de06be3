/*
 * Pairs the degree's note with three drone notes: 36, 43 and 52 in the open chord, or a triple
 * chosen by the inversion in the closed one. GetSorvikDrone flags positions 1 to 3, so ScaleHost
 * moves those notes with the key but not with the octave.
 */
#pragma once
// Raga and arabic scales: each chord is the degree's note over a fixed low drone of the key.

#include "scale/IntervalScale.h"

namespace scale {

class RagaScale : public IntervalScale {
public:
    Chord GetSorvikChord(int32_t degree) const override;
    // A single note has no drone, and the inversion then shifts that note by whole octaves.
    Chord GetTamselChord(int32_t degree, int32_t inversion, int32_t noteCount) const override;
    std::span<const uint8_t> GetSorvikDrone() const override;
};

class RagaBhairavScale final : public TableScale<RagaBhairavScale, RagaScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 1, 4, 5, 7, 8, 11};
    static constexpr int32_t kPriority[] = {0, 4, 5, 2, 1, 6, 3};
};

class RagaGamanasramaScale final : public TableScale<RagaGamanasramaScale, RagaScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 1, 4, 6, 7, 9, 11};
    static constexpr int32_t kPriority[] = {0, 4, 5, 2, 1, 6, 3};
};

class RagaTodiScale final : public TableScale<RagaTodiScale, RagaScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 1, 3, 6, 7, 8, 11};
    static constexpr int32_t kPriority[] = {0, 4, 5, 2, 1, 6, 3};
};

class ArabicScale final : public TableScale<ArabicScale, RagaScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 2, 4, 5, 6, 8, 10};
    static constexpr int32_t kPriority[] = {0, 4, 6, 2, 1, 5, 3};
};

} // namespace scale
