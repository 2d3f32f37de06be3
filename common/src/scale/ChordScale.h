#pragma once
// Scales whose degrees carry seventh chords of fixed qualities, built on chord roots that may
// differ from the degree's own note (the blues, gypsy, ryukyu and bass-line scales).

#include "scale/ScaleConcept.h"

namespace scale {

class ChordScale : public ScaleConcept {
public:
    int32_t GetNote(int32_t degree) const override;
    Chord GetSorvikChord(int32_t degree) const override;
    Chord GetTamselChord(int32_t degree, int32_t inversion, int32_t noteCount) const override;
    std::span<const int32_t> GetPriorityOrder() const override;
    std::span<const int32_t> GetChordPriorityOrder() const override;

    virtual std::span<const int32_t> GetInterval() const = 0;
    virtual std::span<const int32_t> GetIntervalPriority() const = 0;
    virtual std::span<const int32_t> GetChordIntervalPriority() const = 0;
    // Root of the degree's chord; the degree's own note unless a scale says otherwise.
    virtual int32_t GetSorvikChordRoot(int32_t degree) const;
    // The degree's chord with root 0, open and closed voicing.
    virtual Chord GetSorvikChordConcept(int32_t degree) const = 0;
    virtual Chord GetTamselChordConcept(int32_t degree) const = 0;
};

class HarmonicMinorScale final : public ChordScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    Chord GetTamselChordConcept(int32_t degree) const override;
};

class MelodicMinorScale final : public ChordScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    Chord GetTamselChordConcept(int32_t degree) const override;
};

class MajorBluesScale final : public ChordScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    int32_t GetSorvikChordRoot(int32_t degree) const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    Chord GetTamselChordConcept(int32_t degree) const override;
};

class MinorBluesScale final : public ChordScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    int32_t GetSorvikChordRoot(int32_t degree) const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    Chord GetTamselChordConcept(int32_t degree) const override;
};

class MajorPentatonicScale final : public ChordScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    Chord GetTamselChordConcept(int32_t degree) const override;
};

class MinorPentatonicScale final : public ChordScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    Chord GetTamselChordConcept(int32_t degree) const override;
};

class SpanishScale final : public ChordScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    Chord GetTamselChordConcept(int32_t degree) const override;
};

class GypsyScale final : public ChordScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    int32_t GetSorvikChordRoot(int32_t degree) const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    Chord GetTamselChordConcept(int32_t degree) const override;
};

class EgyptianScale final : public ChordScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    Chord GetTamselChordConcept(int32_t degree) const override;
};

class HawaiianScale final : public ChordScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    Chord GetTamselChordConcept(int32_t degree) const override;
};

class BaliIslandPelogScale final : public ChordScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    Chord GetTamselChordConcept(int32_t degree) const override;
};

class JapaneseScale final : public ChordScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    Chord GetTamselChordConcept(int32_t degree) const override;
};

class RyukyuScale final : public ChordScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    int32_t GetSorvikChordRoot(int32_t degree) const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    Chord GetTamselChordConcept(int32_t degree) const override;
};

class ChineseScale final : public ChordScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    Chord GetTamselChordConcept(int32_t degree) const override;
};

class BassLineScale final : public ChordScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    int32_t GetSorvikChordRoot(int32_t degree) const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    Chord GetTamselChordConcept(int32_t degree) const override;
};

} // namespace scale
