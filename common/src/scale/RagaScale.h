#pragma once
// Raga and arabic scales: each chord is the degree's note over a fixed low drone of the key.

#include "scale/ScaleConcept.h"

namespace scale {

class RagaScale : public ScaleConcept {
public:
    uint64_t GetScaleSize() const override;
    int32_t GetNote(int32_t degree) const override;
    Chord GetSorvikChord(int32_t degree) const override;
    Chord GetTamselChord(int32_t degree, int32_t inversion, int32_t noteCount) const override;
    std::span<const uint8_t> GetSorvikDrone() const override;
    std::span<const int32_t> GetPriorityOrder() const override;
    std::span<const int32_t> GetChordPriorityOrder() const override;

    virtual std::span<const int32_t> GetInterval() const = 0;
    virtual std::span<const int32_t> GetIntervalPriority() const = 0;
};

class RagaBhairavScale final : public RagaScale {
public:
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
};

class RagaGamanasramaScale final : public RagaScale {
public:
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
};

class RagaTodiScale final : public RagaScale {
public:
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
};

class ArabicScale final : public RagaScale {
public:
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
};

} // namespace scale
