#include "scale/ChordScale.h"

#include <algorithm>

namespace scale {

int32_t ChordScale::GetNote(int32_t degree) const {
    return GetInterval()[degree];
}

Chord ChordScale::GetSorvikChord(int32_t degree) const {
    Chord chord = GetSorvikChordConcept(degree);
    const int32_t root = GetSorvikChordRoot(degree);
    for (int32_t k = 0; k < chord.Count; ++k)
        chord.Notes[k] = static_cast<int16_t>(chord.Notes[k] + root);
    chord.Key += root;
    return chord;
}

Chord ChordScale::GetTamselChord(int32_t degree, int32_t inversion, int32_t noteCount) const {
    const int32_t count = std::clamp(noteCount, 1, 4);
    if (count == 1) {
        // A single note follows the inversion by whole octaves.
        const int32_t note = GetInterval()[degree] + 12 * inversion;
        return Chord{{static_cast<int16_t>(note), 0, 0, 0, 0}, 1, note};
    }
    Chord chord = GetTamselChordConcept(degree);
    const int32_t root = GetSorvikChordRoot(degree);
    for (int32_t k = 0; k < chord.Count; ++k)
        chord.Notes[k] = static_cast<int16_t>(chord.Notes[k] + root);
    chord.Count = count;
    chord.Key = chord.Notes[0];
    return chord.Rotate(inversion);
}

std::span<const int32_t> ChordScale::GetPriorityOrder() const {
    return GetIntervalPriority();
}

std::span<const int32_t> ChordScale::GetChordPriorityOrder() const {
    return GetChordIntervalPriority();
}

int32_t ChordScale::GetSorvikChordRoot(int32_t degree) const {
    return GetInterval()[degree];
}

namespace {

using Q = ChordQuality;

constexpr int32_t kHarmonicMinorIntervals[] = {0, 2, 3, 5, 7, 8, 11};
constexpr int32_t kHarmonicMinorPriority[] = {0, 4, 5, 2, 3, 1, 6};
constexpr int32_t kHarmonicMinorChordPriority[] = {0, 3, 4, 5, 2, 1, 6};
constexpr ChordQuality kHarmonicMinorQualities[] = {Q::Minor7,    Q::Minor7Flat5, Q::Major7,     Q::Minor7,
                                                    Q::Dominant7, Q::Major7,      Q::Diminished7};

constexpr int32_t kMelodicMinorIntervals[] = {0, 2, 3, 5, 7, 9, 11};
constexpr int32_t kMelodicMinorPriority[] = {0, 4, 5, 2, 3, 1, 6};
constexpr int32_t kMelodicMinorChordPriority[] = {0, 3, 4, 5, 2, 1, 6};
constexpr ChordQuality kMelodicMinorQualities[] = {Q::Minor7,    Q::Minor7,      Q::Major7,     Q::Dominant7,
                                                   Q::Dominant7, Q::Minor7Flat5, Q::Minor7Flat5};

constexpr int32_t kMajorBluesIntervals[] = {0, 2, 3, 4, 7, 9};
constexpr int32_t kMajorBluesPriority[] = {0, 4, 5, 3, 1, 2};
constexpr int32_t kMajorBluesChordPriority[] = {0, 2, 4, 5, 1, 3};
constexpr ChordQuality kMajorBluesQualities[] = {Q::Dominant7,   Q::Minor7,    Q::Dominant7,
                                                 Q::Diminished7, Q::Dominant7, Q::Dominant7};
constexpr int32_t kMajorBluesChordRoots[] = {0, 2, 5, 6, 7, 9};

constexpr int32_t kMinorBluesIntervals[] = {0, 3, 5, 6, 7, 10};
constexpr int32_t kMinorBluesPriority[] = {0, 4, 5, 1, 2, 3};
constexpr int32_t kMinorBluesChordPriority[] = {0, 3, 4, 5, 1, 2};
constexpr ChordQuality kMinorBluesQualities[] = {Q::Minor7, Q::Minor7Flat5, Q::Dominant7,
                                                 Q::Minor7, Q::Dominant7,   Q::Dominant7};
constexpr int32_t kMinorBluesChordRoots[] = {0, 2, 3, 5, 7, 8};

constexpr int32_t kMajorPentatonicIntervals[] = {0, 2, 4, 7, 9};
constexpr int32_t kMajorPentatonicPriority[] = {0, 3, 4, 2, 1};
constexpr int32_t kMajorPentatonicChordPriority[] = {0, 3, 4, 2, 1};
constexpr ChordQuality kMajorPentatonicQualities[] = {Q::Major7, Q::Minor7, Q::Minor7, Q::Dominant7,
                                                      Q::Minor7};

constexpr int32_t kMinorPentatonicIntervals[] = {0, 3, 5, 7, 10};
constexpr int32_t kMinorPentatonicPriority[] = {0, 3, 4, 1, 2};
constexpr int32_t kMinorPentatonicChordPriority[] = {0, 3, 4, 1, 2};
constexpr ChordQuality kMinorPentatonicQualities[] = {Q::Minor7, Q::Major7, Q::Minor7, Q::Minor7,
                                                      Q::Dominant7};

constexpr int32_t kSpanishIntervals[] = {0, 1, 3, 4, 5, 7, 8, 10};
constexpr int32_t kSpanishPriority[] = {0, 5, 7, 2, 4, 1, 6, 3};
constexpr int32_t kSpanishChordPriority[] = {0, 4, 5, 7, 2, 1, 6, 3};
constexpr ChordQuality kSpanishQualities[] = {Q::Dominant7, Q::Major7,      Q::Dominant7, Q::Diminished7,
                                              Q::Minor7,    Q::Minor7Flat5, Q::Major7,    Q::Minor7};

constexpr int32_t kGypsyIntervals[] = {0, 2, 3, 6, 7, 8, 11};
constexpr int32_t kGypsyPriority[] = {0, 4, 5, 2, 1, 6, 3};
constexpr int32_t kGypsyChordPriority[] = {0, 3, 4, 5, 1, 2, 6};
constexpr ChordQuality kGypsyQualities[] = {Q::Minor7,    Q::Minor7Flat5, Q::Major7,     Q::Minor7,
                                            Q::Dominant7, Q::Dominant7,   Q::Diminished7};
constexpr int32_t kGypsyChordRoots[] = {0, 2, 3, 5, 7, 8, 11};

constexpr int32_t kEgyptianIntervals[] = {0, 2, 5, 7, 10};
constexpr int32_t kEgyptianPriority[] = {0, 3, 4, 2, 1};
constexpr int32_t kEgyptianChordPriority[] = {0, 2, 3, 4, 1};
constexpr ChordQuality kEgyptianQualities[] = {Q::Minor7, Q::Minor7, Q::Dominant7, Q::Minor7, Q::Major7};

constexpr int32_t kHawaiianIntervals[] = {0, 2, 3, 7, 9};
constexpr int32_t kHawaiianPriority[] = {0, 3, 4, 2, 1};
constexpr int32_t kHawaiianChordPriority[] = {0, 3, 4, 2, 1};
constexpr ChordQuality kHawaiianQualities[] = {Q::Minor7, Q::Minor7, Q::Major7, Q::Minor7, Q::Minor7Flat5};

constexpr int32_t kBaliIslandPelogIntervals[] = {0, 1, 3, 7, 8};
constexpr int32_t kBaliIslandPelogPriority[] = {0, 3, 4, 2, 1};
constexpr int32_t kBaliIslandPelogChordPriority[] = {0, 3, 4, 2, 1};
constexpr ChordQuality kBaliIslandPelogQualities[] = {Q::Minor7, Q::Major7, Q::Dominant7, Q::Minor7Flat5,
                                                      Q::Major7};

constexpr int32_t kJapaneseIntervals[] = {0, 1, 5, 7, 8};
constexpr int32_t kJapanesePriority[] = {0, 3, 4, 2, 1};
constexpr int32_t kJapaneseChordPriority[] = {0, 3, 4, 2, 1};
constexpr ChordQuality kJapaneseQualities[] = {Q::Minor7, Q::Major7, Q::Minor7, Q::Minor7Flat5, Q::Major7};

constexpr int32_t kRyukyuIntervals[] = {0, 4, 5, 7, 11};
constexpr int32_t kRyukyuPriority[] = {0, 3, 4, 1, 2};
constexpr int32_t kRyukyuChordPriority[] = {0, 2, 3, 4, 1};
constexpr ChordQuality kRyukyuQualities[] = {Q::Major7, Q::Minor7, Q::Major7, Q::Dominant7, Q::Minor7};
constexpr int32_t kRyukyuChordRoots[] = {0, 4, 5, 7, 9};

constexpr int32_t kChineseIntervals[] = {0, 4, 6, 7, 11};
constexpr int32_t kChinesePriority[] = {0, 3, 4, 1, 2};
constexpr int32_t kChineseChordPriority[] = {0, 3, 4, 1, 2};
constexpr ChordQuality kChineseQualities[] = {Q::Major7, Q::Minor7, Q::Minor7Flat5, Q::Major7, Q::Minor7};

constexpr int32_t kBassLineIntervals[] = {0, 7, 10};
constexpr int32_t kBassLinePriority[] = {0, 1, 2};
constexpr int32_t kBassLineChordPriority[] = {0, 1, 2};
constexpr ChordQuality kBassLineQualities[] = {Q::Minor7, Q::Dominant7, Q::Minor7};
constexpr int32_t kBassLineChordRoots[] = {0, 5, 7};

} // namespace

uint64_t HarmonicMinorScale::GetScaleSize() const {
    return 7;
}

std::span<const int32_t> HarmonicMinorScale::GetInterval() const {
    return kHarmonicMinorIntervals;
}

std::span<const int32_t> HarmonicMinorScale::GetIntervalPriority() const {
    return kHarmonicMinorPriority;
}

std::span<const int32_t> HarmonicMinorScale::GetChordIntervalPriority() const {
    return kHarmonicMinorChordPriority;
}

Chord HarmonicMinorScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kHarmonicMinorQualities[degree]);
}

Chord HarmonicMinorScale::GetTamselChordConcept(int32_t degree) const {
    return ClosedConcept(kHarmonicMinorQualities[degree]);
}

uint64_t MelodicMinorScale::GetScaleSize() const {
    return 7;
}

std::span<const int32_t> MelodicMinorScale::GetInterval() const {
    return kMelodicMinorIntervals;
}

std::span<const int32_t> MelodicMinorScale::GetIntervalPriority() const {
    return kMelodicMinorPriority;
}

std::span<const int32_t> MelodicMinorScale::GetChordIntervalPriority() const {
    return kMelodicMinorChordPriority;
}

Chord MelodicMinorScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kMelodicMinorQualities[degree]);
}

Chord MelodicMinorScale::GetTamselChordConcept(int32_t degree) const {
    return ClosedConcept(kMelodicMinorQualities[degree]);
}

uint64_t MajorBluesScale::GetScaleSize() const {
    return 6;
}

std::span<const int32_t> MajorBluesScale::GetInterval() const {
    return kMajorBluesIntervals;
}

std::span<const int32_t> MajorBluesScale::GetIntervalPriority() const {
    return kMajorBluesPriority;
}

std::span<const int32_t> MajorBluesScale::GetChordIntervalPriority() const {
    return kMajorBluesChordPriority;
}

int32_t MajorBluesScale::GetSorvikChordRoot(int32_t degree) const {
    return kMajorBluesChordRoots[degree];
}

Chord MajorBluesScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kMajorBluesQualities[degree]);
}

Chord MajorBluesScale::GetTamselChordConcept(int32_t degree) const {
    return ClosedConcept(kMajorBluesQualities[degree]);
}

uint64_t MinorBluesScale::GetScaleSize() const {
    return 6;
}

std::span<const int32_t> MinorBluesScale::GetInterval() const {
    return kMinorBluesIntervals;
}

std::span<const int32_t> MinorBluesScale::GetIntervalPriority() const {
    return kMinorBluesPriority;
}

std::span<const int32_t> MinorBluesScale::GetChordIntervalPriority() const {
    return kMinorBluesChordPriority;
}

int32_t MinorBluesScale::GetSorvikChordRoot(int32_t degree) const {
    return kMinorBluesChordRoots[degree];
}

Chord MinorBluesScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kMinorBluesQualities[degree]);
}

Chord MinorBluesScale::GetTamselChordConcept(int32_t degree) const {
    return ClosedConcept(kMinorBluesQualities[degree]);
}

uint64_t MajorPentatonicScale::GetScaleSize() const {
    return 5;
}

std::span<const int32_t> MajorPentatonicScale::GetInterval() const {
    return kMajorPentatonicIntervals;
}

std::span<const int32_t> MajorPentatonicScale::GetIntervalPriority() const {
    return kMajorPentatonicPriority;
}

std::span<const int32_t> MajorPentatonicScale::GetChordIntervalPriority() const {
    return kMajorPentatonicChordPriority;
}

Chord MajorPentatonicScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kMajorPentatonicQualities[degree]);
}

Chord MajorPentatonicScale::GetTamselChordConcept(int32_t degree) const {
    return ClosedConcept(kMajorPentatonicQualities[degree]);
}

uint64_t MinorPentatonicScale::GetScaleSize() const {
    return 5;
}

std::span<const int32_t> MinorPentatonicScale::GetInterval() const {
    return kMinorPentatonicIntervals;
}

std::span<const int32_t> MinorPentatonicScale::GetIntervalPriority() const {
    return kMinorPentatonicPriority;
}

std::span<const int32_t> MinorPentatonicScale::GetChordIntervalPriority() const {
    return kMinorPentatonicChordPriority;
}

Chord MinorPentatonicScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kMinorPentatonicQualities[degree]);
}

Chord MinorPentatonicScale::GetTamselChordConcept(int32_t degree) const {
    return ClosedConcept(kMinorPentatonicQualities[degree]);
}

uint64_t SpanishScale::GetScaleSize() const {
    return 8;
}

std::span<const int32_t> SpanishScale::GetInterval() const {
    return kSpanishIntervals;
}

std::span<const int32_t> SpanishScale::GetIntervalPriority() const {
    return kSpanishPriority;
}

std::span<const int32_t> SpanishScale::GetChordIntervalPriority() const {
    return kSpanishChordPriority;
}

Chord SpanishScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kSpanishQualities[degree]);
}

Chord SpanishScale::GetTamselChordConcept(int32_t degree) const {
    return ClosedConcept(kSpanishQualities[degree]);
}

uint64_t GypsyScale::GetScaleSize() const {
    return 7;
}

std::span<const int32_t> GypsyScale::GetInterval() const {
    return kGypsyIntervals;
}

std::span<const int32_t> GypsyScale::GetIntervalPriority() const {
    return kGypsyPriority;
}

std::span<const int32_t> GypsyScale::GetChordIntervalPriority() const {
    return kGypsyChordPriority;
}

int32_t GypsyScale::GetSorvikChordRoot(int32_t degree) const {
    return kGypsyChordRoots[degree];
}

Chord GypsyScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kGypsyQualities[degree]);
}

Chord GypsyScale::GetTamselChordConcept(int32_t degree) const {
    return ClosedConcept(kGypsyQualities[degree]);
}

uint64_t EgyptianScale::GetScaleSize() const {
    return 5;
}

std::span<const int32_t> EgyptianScale::GetInterval() const {
    return kEgyptianIntervals;
}

std::span<const int32_t> EgyptianScale::GetIntervalPriority() const {
    return kEgyptianPriority;
}

std::span<const int32_t> EgyptianScale::GetChordIntervalPriority() const {
    return kEgyptianChordPriority;
}

Chord EgyptianScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kEgyptianQualities[degree]);
}

Chord EgyptianScale::GetTamselChordConcept(int32_t degree) const {
    return ClosedConcept(kEgyptianQualities[degree]);
}

uint64_t HawaiianScale::GetScaleSize() const {
    return 5;
}

std::span<const int32_t> HawaiianScale::GetInterval() const {
    return kHawaiianIntervals;
}

std::span<const int32_t> HawaiianScale::GetIntervalPriority() const {
    return kHawaiianPriority;
}

std::span<const int32_t> HawaiianScale::GetChordIntervalPriority() const {
    return kHawaiianChordPriority;
}

Chord HawaiianScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kHawaiianQualities[degree]);
}

Chord HawaiianScale::GetTamselChordConcept(int32_t degree) const {
    return ClosedConcept(kHawaiianQualities[degree]);
}

uint64_t BaliIslandPelogScale::GetScaleSize() const {
    return 5;
}

std::span<const int32_t> BaliIslandPelogScale::GetInterval() const {
    return kBaliIslandPelogIntervals;
}

std::span<const int32_t> BaliIslandPelogScale::GetIntervalPriority() const {
    return kBaliIslandPelogPriority;
}

std::span<const int32_t> BaliIslandPelogScale::GetChordIntervalPriority() const {
    return kBaliIslandPelogChordPriority;
}

Chord BaliIslandPelogScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kBaliIslandPelogQualities[degree]);
}

Chord BaliIslandPelogScale::GetTamselChordConcept(int32_t degree) const {
    return ClosedConcept(kBaliIslandPelogQualities[degree]);
}

uint64_t JapaneseScale::GetScaleSize() const {
    return 5;
}

std::span<const int32_t> JapaneseScale::GetInterval() const {
    return kJapaneseIntervals;
}

std::span<const int32_t> JapaneseScale::GetIntervalPriority() const {
    return kJapanesePriority;
}

std::span<const int32_t> JapaneseScale::GetChordIntervalPriority() const {
    return kJapaneseChordPriority;
}

Chord JapaneseScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kJapaneseQualities[degree]);
}

Chord JapaneseScale::GetTamselChordConcept(int32_t degree) const {
    return ClosedConcept(kJapaneseQualities[degree]);
}

uint64_t RyukyuScale::GetScaleSize() const {
    return 5;
}

std::span<const int32_t> RyukyuScale::GetInterval() const {
    return kRyukyuIntervals;
}

std::span<const int32_t> RyukyuScale::GetIntervalPriority() const {
    return kRyukyuPriority;
}

std::span<const int32_t> RyukyuScale::GetChordIntervalPriority() const {
    return kRyukyuChordPriority;
}

int32_t RyukyuScale::GetSorvikChordRoot(int32_t degree) const {
    return kRyukyuChordRoots[degree];
}

Chord RyukyuScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kRyukyuQualities[degree]);
}

Chord RyukyuScale::GetTamselChordConcept(int32_t degree) const {
    return ClosedConcept(kRyukyuQualities[degree]);
}

uint64_t ChineseScale::GetScaleSize() const {
    return 5;
}

std::span<const int32_t> ChineseScale::GetInterval() const {
    return kChineseIntervals;
}

std::span<const int32_t> ChineseScale::GetIntervalPriority() const {
    return kChinesePriority;
}

std::span<const int32_t> ChineseScale::GetChordIntervalPriority() const {
    return kChineseChordPriority;
}

Chord ChineseScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kChineseQualities[degree]);
}

Chord ChineseScale::GetTamselChordConcept(int32_t degree) const {
    return ClosedConcept(kChineseQualities[degree]);
}

uint64_t BassLineScale::GetScaleSize() const {
    return 3;
}

std::span<const int32_t> BassLineScale::GetInterval() const {
    return kBassLineIntervals;
}

std::span<const int32_t> BassLineScale::GetIntervalPriority() const {
    return kBassLinePriority;
}

std::span<const int32_t> BassLineScale::GetChordIntervalPriority() const {
    return kBassLineChordPriority;
}

int32_t BassLineScale::GetSorvikChordRoot(int32_t degree) const {
    return kBassLineChordRoots[degree];
}

Chord BassLineScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kBassLineQualities[degree]);
}

Chord BassLineScale::GetTamselChordConcept(int32_t degree) const {
    return ClosedConcept(kBassLineQualities[degree]);
}

} // namespace scale
