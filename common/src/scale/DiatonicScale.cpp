#include "scale/DiatonicScale.h"

#include <algorithm>

namespace scale {

namespace {
constexpr int32_t kStackedThirds[] = {0, 2, 4, 6};
} // namespace

Chord StackedScaleChord(const ScaleConcept& scale, std::span<const int32_t> offsets, int32_t degree,
                        int32_t inversion, int32_t noteCount) {
    const auto size = static_cast<int32_t>(scale.GetScaleSize());
    const int32_t count = std::clamp(noteCount, 1, static_cast<int32_t>(std::min<size_t>(offsets.size(), 4)));
    Chord chord;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t step = degree + offsets[k];
        // Floored so that a step below the scale lands in the octave under it.
        int32_t octave = step / size;
        if (step % size < 0)
            --octave;
        chord.Notes[k] = static_cast<int16_t>(scale.GetNote(step - octave * size) + 12 * octave);
    }
    chord.Count = count;
    chord.Key = chord.Notes[0];
    return chord.Rotate(inversion);
}

uint64_t DiatonicScale::GetScaleSize() const {
    return 7;
}

int32_t DiatonicScale::GetNote(int32_t degree) const {
    return GetInterval()[degree];
}

Chord DiatonicScale::GetSorvikChord(int32_t degree) const {
    Chord chord = GetSorvikChordConcept(degree);
    const int32_t root = GetNote(degree);
    for (int32_t k = 0; k < chord.Count; ++k)
        chord.Notes[k] = static_cast<int16_t>(chord.Notes[k] + root);
    chord.Key += root;
    return chord;
}

Chord DiatonicScale::GetTamselChord(int32_t degree, int32_t inversion, int32_t noteCount) const {
    return StackedScaleChord(*this, GetTamselInterval(), degree, inversion, noteCount);
}

std::span<const int32_t> DiatonicScale::GetPriorityOrder() const {
    return GetIntervalPriority();
}

std::span<const int32_t> DiatonicScale::GetChordPriorityOrder() const {
    return GetChordIntervalPriority();
}

std::span<const int32_t> DiatonicScale::GetTamselInterval() const {
    return kStackedThirds;
}

namespace {

using Q = ChordQuality;

// Scales that stack consecutive scale notes in closed voicing instead of thirds.
constexpr int32_t kConsecutiveTamselInterval[] = {0, 1, 2, 3};

constexpr int32_t kIonianIntervals[] = {0, 2, 4, 5, 7, 9, 11};
constexpr int32_t kIonianPriority[] = {0, 4, 5, 2, 1, 6, 3};
constexpr int32_t kIonianChordPriority[] = {0, 3, 4, 5, 2, 1, 6};
constexpr ChordQuality kIonianQualities[] = {Q::Major7,    Q::Minor7, Q::Minor7,     Q::Major7,
                                             Q::Dominant7, Q::Minor7, Q::Minor7Flat5};

constexpr int32_t kDorianIntervals[] = {0, 2, 3, 5, 7, 9, 10};
constexpr int32_t kDorianPriority[] = {0, 4, 6, 2, 3, 1, 5};
constexpr int32_t kDorianChordPriority[] = {0, 3, 4, 6, 2, 1, 5};
constexpr ChordQuality kDorianQualities[] = {Q::Minor7, Q::Minor7,      Q::Major7, Q::Dominant7,
                                             Q::Minor7, Q::Minor7Flat5, Q::Major7};

constexpr int32_t kPhrygianIntervals[] = {0, 1, 3, 5, 7, 8, 10};
constexpr int32_t kPhrygianPriority[] = {0, 4, 6, 2, 3, 1, 5};
constexpr int32_t kPhrygianChordPriority[] = {0, 3, 6, 2, 1, 5, 4};
constexpr ChordQuality kPhrygianQualities[] = {Q::Minor7,      Q::Major7, Q::Dominant7, Q::Minor7,
                                               Q::Minor7Flat5, Q::Major7, Q::Minor7};

constexpr int32_t kLydianIntervals[] = {0, 2, 4, 6, 7, 9, 11};
constexpr int32_t kLydianPriority[] = {0, 4, 5, 2, 1, 6, 3};
constexpr int32_t kLydianChordPriority[] = {0, 4, 5, 2, 1, 6, 3};
constexpr ChordQuality kLydianQualities[] = {Q::Major7, Q::Dominant7, Q::Minor7, Q::Minor7Flat5,
                                             Q::Major7, Q::Minor7,    Q::Minor7};

constexpr int32_t kMixolydianIntervals[] = {0, 2, 4, 5, 7, 9, 10};
constexpr int32_t kMixolydianPriority[] = {0, 4, 6, 2, 1, 5, 3};
constexpr int32_t kMixolydianChordPriority[] = {0, 3, 4, 6, 1, 5, 2};
constexpr ChordQuality kMixolydianQualities[] = {Q::Dominant7, Q::Minor7, Q::Minor7Flat5, Q::Major7,
                                                 Q::Minor7,    Q::Minor7, Q::Major7};

constexpr int32_t kAeolianIntervals[] = {0, 2, 3, 5, 7, 8, 10};
constexpr int32_t kAeolianPriority[] = {0, 4, 6, 2, 3, 1, 5};
constexpr int32_t kAeolianChordPriority[] = {0, 3, 4, 6, 2, 5, 1};
constexpr ChordQuality kAeolianQualities[] = {Q::Minor7, Q::Minor7Flat5, Q::Major7,   Q::Minor7,
                                              Q::Minor7, Q::Major7,      Q::Dominant7};

constexpr int32_t kLocrianIntervals[] = {0, 1, 3, 5, 6, 8, 10};
constexpr int32_t kLocrianPriority[] = {0, 2, 4, 6, 3, 1, 5};
constexpr int32_t kLocrianChordPriority[] = {0, 3, 2, 4, 6, 1, 5};
constexpr ChordQuality kLocrianQualities[] = {Q::Minor7Flat5, Q::Major7,    Q::Minor7, Q::Minor7,
                                              Q::Major7,      Q::Dominant7, Q::Minor7};

constexpr int32_t kWholeToneIntervals[] = {0, 2, 4, 6, 8, 10};
constexpr int32_t kWholeTonePriority[] = {0, 2, 4, 5, 1, 3};
constexpr int32_t kWholeToneChordPriority[] = {0, 2, 4, 5, 1, 3};
constexpr Chord kWholeToneConcept{{0, 16, 20, 12, 0}, 4, 0};

constexpr int32_t kMinor3rdIntervals[] = {0, 3, 6, 9};
constexpr int32_t kMinor3rdPriority[] = {0, 1, 2, 3};
constexpr int32_t kMinor3rdChordPriority[] = {0, 1, 2, 3};
constexpr Chord kMinor3rdConcept{{0, 15, 6, 21, 0}, 4, 0};

constexpr int32_t kMajor3rdIntervals[] = {0, 4, 8};
constexpr int32_t kMajor3rdPriority[] = {0, 1, 2};
constexpr int32_t kMajor3rdChordPriority[] = {0, 1, 2};
constexpr Chord kMajor3rdConcept{{0, 16, 20, 12, 0}, 4, 0};

constexpr int32_t kInterval4thIntervals[] = {0, 5, 10};
constexpr int32_t kInterval4thPriority[] = {0, 1, 2};
constexpr int32_t kInterval4thChordPriority[] = {0, 1, 2};
constexpr Chord kInterval4thConcept{{0, 17, 19, 12, 0}, 4, 0};

constexpr int32_t kInterval5thIntervals[] = {0, 7};
constexpr int32_t kInterval5thPriority[] = {0, 1};
constexpr int32_t kInterval5thChordPriority[] = {0, 1};
constexpr Chord kInterval5thConcept{{0, 7, 14, 21, 0}, 4, 0};

constexpr int32_t kOctaveIntervals[] = {0};
constexpr int32_t kOctavePriority[] = {0};
constexpr int32_t kOctaveChordPriority[] = {0};
constexpr Chord kOctaveConcept{{0, 12, 24, 36, 0}, 4, 0};

} // namespace

std::span<const int32_t> IonianScale::GetInterval() const {
    return kIonianIntervals;
}

std::span<const int32_t> IonianScale::GetIntervalPriority() const {
    return kIonianPriority;
}

std::span<const int32_t> IonianScale::GetChordIntervalPriority() const {
    return kIonianChordPriority;
}

Chord IonianScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kIonianQualities[degree]);
}

std::span<const int32_t> DorianScale::GetInterval() const {
    return kDorianIntervals;
}

std::span<const int32_t> DorianScale::GetIntervalPriority() const {
    return kDorianPriority;
}

std::span<const int32_t> DorianScale::GetChordIntervalPriority() const {
    return kDorianChordPriority;
}

Chord DorianScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kDorianQualities[degree]);
}

std::span<const int32_t> PhrygianScale::GetInterval() const {
    return kPhrygianIntervals;
}

std::span<const int32_t> PhrygianScale::GetIntervalPriority() const {
    return kPhrygianPriority;
}

std::span<const int32_t> PhrygianScale::GetChordIntervalPriority() const {
    return kPhrygianChordPriority;
}

Chord PhrygianScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kPhrygianQualities[degree]);
}

std::span<const int32_t> LydianScale::GetInterval() const {
    return kLydianIntervals;
}

std::span<const int32_t> LydianScale::GetIntervalPriority() const {
    return kLydianPriority;
}

std::span<const int32_t> LydianScale::GetChordIntervalPriority() const {
    return kLydianChordPriority;
}

Chord LydianScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kLydianQualities[degree]);
}

std::span<const int32_t> MixolydianScale::GetInterval() const {
    return kMixolydianIntervals;
}

std::span<const int32_t> MixolydianScale::GetIntervalPriority() const {
    return kMixolydianPriority;
}

std::span<const int32_t> MixolydianScale::GetChordIntervalPriority() const {
    return kMixolydianChordPriority;
}

Chord MixolydianScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kMixolydianQualities[degree]);
}

std::span<const int32_t> AeolianScale::GetInterval() const {
    return kAeolianIntervals;
}

std::span<const int32_t> AeolianScale::GetIntervalPriority() const {
    return kAeolianPriority;
}

std::span<const int32_t> AeolianScale::GetChordIntervalPriority() const {
    return kAeolianChordPriority;
}

Chord AeolianScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kAeolianQualities[degree]);
}

std::span<const int32_t> LocrianScale::GetInterval() const {
    return kLocrianIntervals;
}

std::span<const int32_t> LocrianScale::GetIntervalPriority() const {
    return kLocrianPriority;
}

std::span<const int32_t> LocrianScale::GetChordIntervalPriority() const {
    return kLocrianChordPriority;
}

Chord LocrianScale::GetSorvikChordConcept(int32_t degree) const {
    return OpenConcept(kLocrianQualities[degree]);
}

uint64_t WholeToneScale::GetScaleSize() const {
    return 6;
}

std::span<const int32_t> WholeToneScale::GetInterval() const {
    return kWholeToneIntervals;
}

std::span<const int32_t> WholeToneScale::GetIntervalPriority() const {
    return kWholeTonePriority;
}

std::span<const int32_t> WholeToneScale::GetChordIntervalPriority() const {
    return kWholeToneChordPriority;
}

Chord WholeToneScale::GetSorvikChordConcept(int32_t) const {
    return kWholeToneConcept;
}

uint64_t Minor3rdScale::GetScaleSize() const {
    return 4;
}

std::span<const int32_t> Minor3rdScale::GetInterval() const {
    return kMinor3rdIntervals;
}

std::span<const int32_t> Minor3rdScale::GetIntervalPriority() const {
    return kMinor3rdPriority;
}

std::span<const int32_t> Minor3rdScale::GetChordIntervalPriority() const {
    return kMinor3rdChordPriority;
}

Chord Minor3rdScale::GetSorvikChordConcept(int32_t) const {
    return kMinor3rdConcept;
}

std::span<const int32_t> Minor3rdScale::GetTamselInterval() const {
    return kConsecutiveTamselInterval;
}

uint64_t Major3rdScale::GetScaleSize() const {
    return 3;
}

std::span<const int32_t> Major3rdScale::GetInterval() const {
    return kMajor3rdIntervals;
}

std::span<const int32_t> Major3rdScale::GetIntervalPriority() const {
    return kMajor3rdPriority;
}

std::span<const int32_t> Major3rdScale::GetChordIntervalPriority() const {
    return kMajor3rdChordPriority;
}

Chord Major3rdScale::GetSorvikChordConcept(int32_t) const {
    return kMajor3rdConcept;
}

std::span<const int32_t> Major3rdScale::GetTamselInterval() const {
    return kConsecutiveTamselInterval;
}

uint64_t Interval4thScale::GetScaleSize() const {
    return 3;
}

std::span<const int32_t> Interval4thScale::GetInterval() const {
    return kInterval4thIntervals;
}

std::span<const int32_t> Interval4thScale::GetIntervalPriority() const {
    return kInterval4thPriority;
}

std::span<const int32_t> Interval4thScale::GetChordIntervalPriority() const {
    return kInterval4thChordPriority;
}

Chord Interval4thScale::GetSorvikChordConcept(int32_t) const {
    return kInterval4thConcept;
}

std::span<const int32_t> Interval4thScale::GetTamselInterval() const {
    return kConsecutiveTamselInterval;
}

uint64_t Interval5thScale::GetScaleSize() const {
    return 2;
}

std::span<const int32_t> Interval5thScale::GetInterval() const {
    return kInterval5thIntervals;
}

std::span<const int32_t> Interval5thScale::GetIntervalPriority() const {
    return kInterval5thPriority;
}

std::span<const int32_t> Interval5thScale::GetChordIntervalPriority() const {
    return kInterval5thChordPriority;
}

Chord Interval5thScale::GetSorvikChordConcept(int32_t) const {
    return kInterval5thConcept;
}

std::span<const int32_t> Interval5thScale::GetTamselInterval() const {
    return kConsecutiveTamselInterval;
}

uint64_t OctaveScale::GetScaleSize() const {
    return 1;
}

std::span<const int32_t> OctaveScale::GetInterval() const {
    return kOctaveIntervals;
}

std::span<const int32_t> OctaveScale::GetIntervalPriority() const {
    return kOctavePriority;
}

std::span<const int32_t> OctaveScale::GetChordIntervalPriority() const {
    return kOctaveChordPriority;
}

Chord OctaveScale::GetSorvikChordConcept(int32_t) const {
    return kOctaveConcept;
}

std::span<const int32_t> OctaveScale::GetTamselInterval() const {
    return kConsecutiveTamselInterval;
}

} // namespace scale
