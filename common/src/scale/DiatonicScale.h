/*
 * Builds chords for scales that are written as constant tables. A concrete scale passes itself to
 * DiatonicTableScale, which reads its static members to answer the virtual calls. The open chord
 * is a root-0 shape moved to the degree's note, while the closed one is gathered from the scale's
 * own notes through degree offsets. Tables are indexed by degree, so kQualities and the priority
 * orders must be as long as kIntervals, and a priority order must list each degree once.
 */
#pragma once
// The seven modes and the symmetric scales (whole tone, diminished, equal intervals): chords on the
// degree's own note, and a closed voicing stacked from the scale's own notes.

#include "scale/IntervalScale.h"

namespace scale {

class DiatonicScale : public IntervalScale {
public:
    Chord GetSorvikChord(int32_t degree) const override;
    // The count is cut to 1 to 4 before the inversion, so dropped notes take no part in the
    // rotation. In Ionian, degree 5 uses steps 5, 7, 9 and 11, giving 9, 12, 16 and 19: steps past
    // 6 wrap round and gain 12.
    Chord GetTamselChord(int32_t degree, int32_t inversion, int32_t noteCount) const override;

    // The degree's open chord with root 0.
    virtual Chord GetSorvikChordConcept(int32_t degree) const = 0;
    // Degree offsets of the closed voicing's four notes: stacked thirds unless a scale says otherwise.
    virtual std::span<const int32_t> GetTamselInterval() const;

protected:
    using Q = ChordQuality;
    // Every second scale note: Ionian degree 1 gives 2, 5, 9, 12, the Minor7 that its kQualities
    // names.
    static constexpr int32_t kStackedThirds[] = {0, 2, 4, 6};
    // For scales too sparse for thirds: consecutive scale notes.
    static constexpr int32_t kConsecutiveNotes[] = {0, 1, 2, 3};
};

// Chords from static members of Scale: kQualities (one per degree) or one kShape for every degree,
// and kTamselInterval where the closed voicing does not stack thirds.
template <typename Scale> class DiatonicTableScale : public TableScale<Scale, DiatonicScale> {
public:
    Chord GetSorvikChordConcept([[maybe_unused]] int32_t degree) const override {
        // kShape wins if a scale declares both members. The choice is made at compile time, so a
        // scale with neither does not compile.
        if constexpr (requires { Scale::kShape; })
            return Scale::kShape;
        else
            return OpenConcept(Scale::kQualities[degree]);
    }
    std::span<const int32_t> GetTamselInterval() const override {
        // A misspelled kTamselInterval raises no error: the scale falls back to stacked thirds.
        if constexpr (requires { Scale::kTamselInterval; })
            return Scale::kTamselInterval;
        else
            return DiatonicScale::GetTamselInterval();
    }
};

class IonianScale final : public DiatonicTableScale<IonianScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr int32_t kPriority[] = {0, 4, 5, 2, 1, 6, 3};
    // Ranks chords apart from notes: with three steps the notes are 0, 7, 9 but the chords stand
    // on 0, 5, 7. The Minor7Flat5 degree ranks last, as it does in the other modes except Locrian,
    // where it is the root.
    static constexpr int32_t kChordPriority[] = {0, 3, 4, 5, 2, 1, 6};
    // Follows from stacking thirds on kIntervals. If an interval changes, the qualities must
    // change too, or a degree's open and closed chords disagree.
    static constexpr ChordQuality kQualities[] = {Q::Major7,    Q::Minor7, Q::Minor7,     Q::Major7,
                                                  Q::Dominant7, Q::Minor7, Q::Minor7Flat5};
};

class DorianScale final : public DiatonicTableScale<DorianScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 2, 3, 5, 7, 9, 10};
    static constexpr int32_t kPriority[] = {0, 4, 6, 2, 3, 1, 5};
    static constexpr int32_t kChordPriority[] = {0, 3, 4, 6, 2, 1, 5};
    // The Ionian list begun at its degree 1; each later mode begins one degree further on, up to
    // Locrian at degree 6.
    static constexpr ChordQuality kQualities[] = {Q::Minor7, Q::Minor7,      Q::Major7, Q::Dominant7,
                                                  Q::Minor7, Q::Minor7Flat5, Q::Major7};
};

class PhrygianScale final : public DiatonicTableScale<PhrygianScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 1, 3, 5, 7, 8, 10};
    static constexpr int32_t kPriority[] = {0, 4, 6, 2, 3, 1, 5};
    static constexpr int32_t kChordPriority[] = {0, 3, 6, 2, 1, 5, 4};
    static constexpr ChordQuality kQualities[] = {Q::Minor7,      Q::Major7, Q::Dominant7, Q::Minor7,
                                                  Q::Minor7Flat5, Q::Major7, Q::Minor7};
};

class LydianScale final : public DiatonicTableScale<LydianScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 2, 4, 6, 7, 9, 11};
    // Ranks the chords as well, since this scale has no kChordPriority; with six steps, degree 3
    // drops out of both.
    static constexpr int32_t kPriority[] = {0, 4, 5, 2, 1, 6, 3};
    static constexpr ChordQuality kQualities[] = {Q::Major7, Q::Dominant7, Q::Minor7, Q::Minor7Flat5,
                                                  Q::Major7, Q::Minor7,    Q::Minor7};
};

class MixolydianScale final : public DiatonicTableScale<MixolydianScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 2, 4, 5, 7, 9, 10};
    static constexpr int32_t kPriority[] = {0, 4, 6, 2, 1, 5, 3};
    static constexpr int32_t kChordPriority[] = {0, 3, 4, 6, 1, 5, 2};
    static constexpr ChordQuality kQualities[] = {Q::Dominant7, Q::Minor7, Q::Minor7Flat5, Q::Major7,
                                                  Q::Minor7,    Q::Minor7, Q::Major7};
};

class AeolianScale final : public DiatonicTableScale<AeolianScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 2, 3, 5, 7, 8, 10};
    static constexpr int32_t kPriority[] = {0, 4, 6, 2, 3, 1, 5};
    static constexpr int32_t kChordPriority[] = {0, 3, 4, 6, 2, 5, 1};
    static constexpr ChordQuality kQualities[] = {Q::Minor7, Q::Minor7Flat5, Q::Major7,   Q::Minor7,
                                                  Q::Minor7, Q::Major7,      Q::Dominant7};
};

class LocrianScale final : public DiatonicTableScale<LocrianScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 1, 3, 5, 6, 8, 10};
    // Degree 4 is 6 semitones here, not 7 as in the other modes, and ranks behind degree 2 instead
    // of second.
    static constexpr int32_t kPriority[] = {0, 2, 4, 6, 3, 1, 5};
    static constexpr int32_t kChordPriority[] = {0, 3, 2, 4, 6, 1, 5};
    static constexpr ChordQuality kQualities[] = {Q::Minor7Flat5, Q::Major7,    Q::Minor7, Q::Minor7,
                                                  Q::Major7,      Q::Dominant7, Q::Minor7};
};

class WholeToneScale final : public DiatonicTableScale<WholeToneScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 2, 4, 6, 8, 10};
    static constexpr int32_t kPriority[] = {0, 2, 4, 5, 1, 3};
    // Four notes count and the fifth slot is filler. 16 and 20 are 4 and 8 raised an octave; all
    // offsets are even, so the shape stays within the scale on each degree.
    static constexpr Chord kShape{{0, 16, 20, 12, 0}, 4, 0};
};

// Half-whole diminished: a diminished-seventh chord on every degree.
class DiminishScale final : public DiatonicTableScale<DiminishScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 2, 3, 5, 6, 8, 9, 11};
    static constexpr int32_t kPriority[] = {0, 2, 4, 6, 1, 3, 5, 7};
    static constexpr Chord kShape = OpenConcept(ChordQuality::Diminished7);
};

// Whole-half (combination) diminished, with the same chords.
class CombinationDiminishScale final : public DiatonicTableScale<CombinationDiminishScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 1, 3, 4, 6, 7, 9, 10};
    static constexpr int32_t kPriority[] = {0, 2, 4, 6, 1, 3, 5, 7};
    static constexpr Chord kShape = OpenConcept(ChordQuality::Diminished7);
};

class Minor3rdScale final : public DiatonicTableScale<Minor3rdScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 3, 6, 9};
    static constexpr int32_t kPriority[] = {0, 1, 2, 3};
    static constexpr Chord kShape{{0, 15, 6, 21, 0}, 4, 0};
    static constexpr std::span<const int32_t> kTamselInterval = kConsecutiveNotes;
};

class Major3rdScale final : public DiatonicTableScale<Major3rdScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 4, 8};
    static constexpr int32_t kPriority[] = {0, 1, 2};
    static constexpr Chord kShape{{0, 16, 20, 12, 0}, 4, 0};
    static constexpr std::span<const int32_t> kTamselInterval = kConsecutiveNotes;
};

class Interval4thScale final : public DiatonicTableScale<Interval4thScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 5, 10};
    static constexpr int32_t kPriority[] = {0, 1, 2};
    // The open chord is not confined to the scale: 19 is note 7 raised an octave. The closed
    // voicing on degree 0 is 0, 5, 10, 12.
    static constexpr Chord kShape{{0, 17, 19, 12, 0}, 4, 0};
    static constexpr std::span<const int32_t> kTamselInterval = kConsecutiveNotes;
};

class Interval5thScale final : public DiatonicTableScale<Interval5thScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 7};
    static constexpr int32_t kPriority[] = {0, 1};
    static constexpr Chord kShape{{0, 7, 14, 21, 0}, 4, 0};
    // Consecutive steps from degree 0 give 0, 7, 12, 19; stacked thirds would take even steps
    // only, 0, 12, 24, 36, and lose the fifth.
    static constexpr std::span<const int32_t> kTamselInterval = kConsecutiveNotes;
};

class OctaveScale final : public DiatonicTableScale<OctaveScale> {
public:
    static constexpr int32_t kIntervals[] = {0};
    static constexpr int32_t kPriority[] = {0};
    static constexpr Chord kShape{{0, 12, 24, 36, 0}, 4, 0};
    static constexpr std::span<const int32_t> kTamselInterval = kConsecutiveNotes;
};

} // namespace scale
