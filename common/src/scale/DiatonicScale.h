#pragma once
// The seven modes and the symmetric interval scales: chords on the degree's own note, and a
// closed voicing stacked from the scale's own notes.

#include "scale/ScaleConcept.h"

namespace scale {

class DiatonicScale : public ScaleConcept {
public:
    uint64_t GetScaleSize() const override;
    int32_t GetNote(int32_t degree) const override;
    Chord GetSorvikChord(int32_t degree) const override;
    Chord GetTamselChord(int32_t degree, int32_t inversion, int32_t noteCount) const override;
    std::span<const int32_t> GetPriorityOrder() const override;
    std::span<const int32_t> GetChordPriorityOrder() const override;

    virtual std::span<const int32_t> GetInterval() const = 0;
    virtual std::span<const int32_t> GetIntervalPriority() const = 0;
    virtual std::span<const int32_t> GetChordIntervalPriority() const = 0;
    // The degree's open chord with root 0.
    virtual Chord GetSorvikChordConcept(int32_t degree) const = 0;
    // Degree offsets of the closed voicing's four notes: stacked thirds unless a scale says otherwise.
    virtual std::span<const int32_t> GetTamselInterval() const;
};

// Closed voicing built from the scale's notes: degree + offset k gives note k, lifted by whole
// octaves past the top of the scale. Shared with the chord-set scales.
Chord StackedScaleChord(const ScaleConcept& scale, std::span<const int32_t> offsets, int32_t degree,
                        int32_t inversion, int32_t noteCount);

class IonianScale final : public DiatonicScale {
public:
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
};

class DorianScale final : public DiatonicScale {
public:
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
};

class PhrygianScale final : public DiatonicScale {
public:
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
};

class LydianScale final : public DiatonicScale {
public:
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
};

class MixolydianScale final : public DiatonicScale {
public:
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
};

class AeolianScale final : public DiatonicScale {
public:
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
};

class LocrianScale final : public DiatonicScale {
public:
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
};

class WholeToneScale final : public DiatonicScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
};

class Minor3rdScale final : public DiatonicScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    std::span<const int32_t> GetTamselInterval() const override;
};

class Major3rdScale final : public DiatonicScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    std::span<const int32_t> GetTamselInterval() const override;
};

class Interval4thScale final : public DiatonicScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    std::span<const int32_t> GetTamselInterval() const override;
};

class Interval5thScale final : public DiatonicScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    std::span<const int32_t> GetTamselInterval() const override;
};

class OctaveScale final : public DiatonicScale {
public:
    uint64_t GetScaleSize() const override;
    std::span<const int32_t> GetInterval() const override;
    std::span<const int32_t> GetIntervalPriority() const override;
    std::span<const int32_t> GetChordIntervalPriority() const override;
    Chord GetSorvikChordConcept(int32_t degree) const override;
    std::span<const int32_t> GetTamselInterval() const override;
};

} // namespace scale
