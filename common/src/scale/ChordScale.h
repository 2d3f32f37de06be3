/*
 * Defines scales as compile-time tables and turns them into seventh chords. ChordScale builds the
 * chords from a root and a root-0 voicing; ChordTableScale supplies both from the static arrays of
 * the concrete scale, which passes itself as the template argument. A scale therefore holds only
 * data, and its arrays must agree with each other: entry n of kIntervals, kQualities and, where
 * present, kChordRoots describes the same degree n.
 */
#pragma once
// Scales whose degrees carry seventh chords of fixed qualities, built on chord roots that may
// differ from the degree's own note (the blues, gypsy, ryukyu and bass-line scales).

#include "scale/IntervalScale.h"

namespace scale {

class ChordScale : public IntervalScale {
public:
    Chord GetSorvikChord(int32_t degree) const override;
    Chord GetTamselChord(int32_t degree, int32_t inversion, int32_t noteCount) const override;

    // Root of the degree's chord; the degree's own note unless a scale says otherwise.
    virtual int32_t GetSorvikChordRoot(int32_t degree) const;
    // The degree's chord with root 0, open and closed voicing.
    virtual Chord GetSorvikChordConcept(int32_t degree) const = 0;
    // The first note must be the root, since GetTamselChord reads the chord's key from it and
    // shortens chords from the end.
    virtual Chord GetTamselChordConcept(int32_t degree) const = 0;

protected:
    using Q = ChordQuality;
};

// Chords from static members of Scale: kQualities, one per degree, and kChordRoots where the roots
// are not the scale's notes.
template <typename Scale> class ChordTableScale : public TableScale<Scale, ChordScale> {
public:
    // The presence of kChordRoots is tested at compile time, so a scale opts in just by declaring
    // it. The table is indexed without a range check: degree must be from 0 to one less than its
    // size.
    int32_t GetSorvikChordRoot(int32_t degree) const override {
        if constexpr (requires { Scale::kChordRoots; })
            return Scale::kChordRoots[degree];
        else
            return ChordScale::GetSorvikChordRoot(degree);
    }
    Chord GetSorvikChordConcept(int32_t degree) const override {
        // Indexed directly as well, so kQualities needs an entry for every degree asked for.
        return OpenConcept(Scale::kQualities[degree]);
    }
    Chord GetTamselChordConcept(int32_t degree) const override {
        return ClosedConcept(Scale::kQualities[degree]);
    }
};

// Both priority arrays are permutations of the degree indices, not semitones. Degree 4 shows the
// tables together: interval 7 with Dominant7 gives the closed chord 7, 11, 14, 17.
class HarmonicMinorScale final : public ChordTableScale<HarmonicMinorScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 2, 3, 5, 7, 8, 11};
    static constexpr int32_t kPriority[] = {0, 4, 5, 2, 3, 1, 6};
    static constexpr int32_t kChordPriority[] = {0, 3, 4, 5, 2, 1, 6};
    static constexpr ChordQuality kQualities[] = {Q::Minor7,    Q::Minor7Flat5, Q::Major7,     Q::Minor7,
                                                  Q::Dominant7, Q::Major7,      Q::Diminished7};
};

// Differs from the harmonic minor intervals only in the sixth degree, 9 instead of 8, which goes
// with other qualities on degrees 1, 3, 5 and 6.
class MelodicMinorScale final : public ChordTableScale<MelodicMinorScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 2, 3, 5, 7, 9, 11};
    static constexpr int32_t kPriority[] = {0, 4, 5, 2, 3, 1, 6};
    static constexpr int32_t kChordPriority[] = {0, 3, 4, 5, 2, 1, 6};
    static constexpr ChordQuality kQualities[] = {Q::Minor7,    Q::Minor7,      Q::Major7,     Q::Dominant7,
                                                  Q::Dominant7, Q::Minor7Flat5, Q::Minor7Flat5};
};

class MajorBluesScale final : public ChordTableScale<MajorBluesScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 2, 3, 4, 7, 9};
    static constexpr int32_t kPriority[] = {0, 4, 5, 3, 1, 2};
    static constexpr int32_t kChordPriority[] = {0, 2, 4, 5, 1, 3};
    static constexpr ChordQuality kQualities[] = {Q::Dominant7,   Q::Minor7,    Q::Dominant7,
                                                  Q::Diminished7, Q::Dominant7, Q::Dominant7};
    // Degrees 2 and 3 have notes 3 and 4 but chords on 5 and 6, so degree 3 gives 6, 9, 12, 15.
    static constexpr int32_t kChordRoots[] = {0, 2, 5, 6, 7, 9};
};

class MinorBluesScale final : public ChordTableScale<MinorBluesScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 3, 5, 6, 7, 10};
    static constexpr int32_t kPriority[] = {0, 4, 5, 1, 2, 3};
    static constexpr int32_t kChordPriority[] = {0, 3, 4, 5, 1, 2};
    static constexpr ChordQuality kQualities[] = {Q::Minor7, Q::Minor7Flat5, Q::Dominant7,
                                                  Q::Minor7, Q::Dominant7,   Q::Dominant7};
    // Degrees 1, 2, 3 and 5 take roots other than their own notes: degree 5 is note 10 with a
    // chord on 8.
    static constexpr int32_t kChordRoots[] = {0, 2, 3, 5, 7, 8};
};

// Chord notes may lie outside the scale: Major7 on degree 0 adds 11, which is not among the
// intervals.
class MajorPentatonicScale final : public ChordTableScale<MajorPentatonicScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 2, 4, 7, 9};
    static constexpr int32_t kPriority[] = {0, 3, 4, 2, 1};
    static constexpr ChordQuality kQualities[] = {Q::Major7, Q::Minor7, Q::Minor7, Q::Dominant7, Q::Minor7};
};

class MinorPentatonicScale final : public ChordTableScale<MinorPentatonicScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 3, 5, 7, 10};
    static constexpr int32_t kPriority[] = {0, 3, 4, 1, 2};
    static constexpr ChordQuality kQualities[] = {Q::Minor7, Q::Major7, Q::Minor7, Q::Minor7, Q::Dominant7};
};

// Eight degrees, so every table here needs eight entries. Diminished7 on degree 3 gives 4, 7, 10,
// 13.
class SpanishScale final : public ChordTableScale<SpanishScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 1, 3, 4, 5, 7, 8, 10};
    static constexpr int32_t kPriority[] = {0, 5, 7, 2, 4, 1, 6, 3};
    static constexpr int32_t kChordPriority[] = {0, 4, 5, 7, 2, 1, 6, 3};
    static constexpr ChordQuality kQualities[] = {Q::Dominant7, Q::Major7,      Q::Dominant7, Q::Diminished7,
                                                  Q::Minor7,    Q::Minor7Flat5, Q::Major7,    Q::Minor7};
};

class GypsyScale final : public ChordTableScale<GypsyScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 2, 3, 6, 7, 8, 11};
    static constexpr int32_t kPriority[] = {0, 4, 5, 2, 1, 6, 3};
    static constexpr int32_t kChordPriority[] = {0, 3, 4, 5, 1, 2, 6};
    static constexpr ChordQuality kQualities[] = {Q::Minor7,    Q::Minor7Flat5, Q::Major7,     Q::Minor7,
                                                  Q::Dominant7, Q::Dominant7,   Q::Diminished7};
    // Only degree 3 departs from the scale: its note is 6, its chord 5, 8, 12, 15.
    static constexpr int32_t kChordRoots[] = {0, 2, 3, 5, 7, 8, 11};
};

// Has no kChordRoots, so chords stand on the degree's own note: degree 4 gives 10, 14, 17, 21.
class EgyptianScale final : public ChordTableScale<EgyptianScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 2, 5, 7, 10};
    static constexpr int32_t kPriority[] = {0, 3, 4, 2, 1};
    static constexpr int32_t kChordPriority[] = {0, 2, 3, 4, 1};
    static constexpr ChordQuality kQualities[] = {Q::Minor7, Q::Minor7, Q::Dominant7, Q::Minor7, Q::Major7};
};

class HawaiianScale final : public ChordTableScale<HawaiianScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 2, 3, 7, 9};
    static constexpr int32_t kPriority[] = {0, 3, 4, 2, 1};
    static constexpr ChordQuality kQualities[] = {Q::Minor7, Q::Minor7, Q::Major7, Q::Minor7, Q::Minor7Flat5};
};

// Shares all intervals but the third with JapaneseScale; here degree 2 is a Dominant7 on 3, there
// a Minor7 on 5.
class BaliIslandPelogScale final : public ChordTableScale<BaliIslandPelogScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 1, 3, 7, 8};
    static constexpr int32_t kPriority[] = {0, 3, 4, 2, 1};
    static constexpr ChordQuality kQualities[] = {Q::Minor7, Q::Major7, Q::Dominant7, Q::Minor7Flat5,
                                                  Q::Major7};
};

class JapaneseScale final : public ChordTableScale<JapaneseScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 1, 5, 7, 8};
    static constexpr int32_t kPriority[] = {0, 3, 4, 2, 1};
    static constexpr ChordQuality kQualities[] = {Q::Minor7, Q::Major7, Q::Minor7, Q::Minor7Flat5, Q::Major7};
};

class RyukyuScale final : public ChordTableScale<RyukyuScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 4, 5, 7, 11};
    static constexpr int32_t kPriority[] = {0, 3, 4, 1, 2};
    static constexpr int32_t kChordPriority[] = {0, 2, 3, 4, 1};
    static constexpr ChordQuality kQualities[] = {Q::Major7, Q::Minor7, Q::Major7, Q::Dominant7, Q::Minor7};
    // Only the last degree differs, with note 11 but root 9; its chord 9, 12, 16, 19 does not
    // contain the degree's note.
    static constexpr int32_t kChordRoots[] = {0, 4, 5, 7, 9};
};

// Degree 2 carries the flattened fifth: 6, 9, 12, 16.
class ChineseScale final : public ChordTableScale<ChineseScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 4, 6, 7, 11};
    static constexpr int32_t kPriority[] = {0, 3, 4, 1, 2};
    static constexpr ChordQuality kQualities[] = {Q::Major7, Q::Minor7, Q::Minor7Flat5, Q::Major7, Q::Minor7};
};

class BassLineScale final : public ChordTableScale<BassLineScale> {
public:
    static constexpr int32_t kIntervals[] = {0, 7, 10};
    static constexpr int32_t kPriority[] = {0, 1, 2};
    static constexpr ChordQuality kQualities[] = {Q::Minor7, Q::Dominant7, Q::Minor7};
    // Degree 1 has interval 7 but its chord stands on 5: 5, 9, 12, 15. GetTamselChord with one
    // note uses the degree's own note instead of this root, so going from one note to two also
    // moves the bottom note.
    static constexpr int32_t kChordRoots[] = {0, 5, 7};
};

} // namespace scale
