#pragma once
// The interface every scale implements: its notes in one octave, which degrees matter most,
// and the chord on each degree. Scales are stateless and answer constant tables.

#include "scale/Chord.h"

#include <cstdint>
#include <span>

namespace scale {

// Keys, as semitones above C.
enum KeyType : uint32_t {
    KeyTypeC = 0,
    KeyTypeCSharp,
    KeyTypeD,
    KeyTypeDSharp,
    KeyTypeE,
    KeyTypeF,
    KeyTypeFSharp,
    KeyTypeG,
    KeyTypeGSharp,
    KeyTypeA,
    KeyTypeASharp,
    KeyTypeB,
};
inline constexpr uint32_t kKeyTypeCount = 12;

// Rows of the scale table; the scale host keeps one object per row.
enum ScaleType : uint32_t {
    ScaleTypeChromatic = 0,
    ScaleTypeIonian,
    ScaleTypeDorian,
    ScaleTypePhrygian,
    ScaleTypeLydian,
    ScaleTypeMixolydian,
    ScaleTypeAeolian,
    ScaleTypeLocrian,
    ScaleTypeHarmonicMinor,
    ScaleTypeMelodicMinor,
    ScaleTypeMajorBlues,
    ScaleTypeMinorBlues,
    ScaleTypeDiminish,
    ScaleTypeCombinationDiminish,
    ScaleTypeMajorPentatonic,
    ScaleTypeMinorPentatonic,
    ScaleTypeRagaBhairav,
    ScaleTypeRagaGamanasrama,
    ScaleTypeRagaTodi,
    ScaleTypeArabic,
    ScaleTypeSpanish,
    ScaleTypeGypsy,
    ScaleTypeEgyptian,
    ScaleTypeHawaiian,
    ScaleTypeBaliIslandPelog,
    ScaleTypeJapanese,
    ScaleTypeRyukyu,
    ScaleTypeChinese,
    ScaleTypeBassLine,
    ScaleTypeWholeTone,
    ScaleTypeMinor3rd,
    ScaleTypeMajor3rd,
    ScaleTypeInterval4th,
    ScaleTypeInterval5th,
    ScaleTypeOctave,
    ScaleTypeUlmarMajor1,
    ScaleTypeUlmarMajor2,
    ScaleTypeUlmarMajor3,
    ScaleTypeUlmarMajor4,
    ScaleTypeUlmarMajor5,
    ScaleTypeUlmarMajor6,
    ScaleTypeUlmarMajor7,
    ScaleTypeUlmarMajor8,
    ScaleTypeUlmarMinor1,
    ScaleTypeUlmarMinor2,
    ScaleTypeUlmarMinor3,
    ScaleTypeUlmarMinor4,
    ScaleTypeUlmarMinor5,
    ScaleTypeUlmarMinor6,
    ScaleTypeUlmarMinor7,
    ScaleTypeUlmarMinor8,
};
inline constexpr uint32_t kScaleTypeCount = 51;

// Values from outside (stored state, a restored program) are brought into range before they index
// anything. They are read as signed 32-bit, so a negative number cast to the enumeration gives the
// first entry and anything past the end gives the last.
constexpr KeyType ClampKeyType(uint32_t value) {
    const auto v = static_cast<int32_t>(value);
    return static_cast<KeyType>(v < 0 ? 0
                                      : (v >= static_cast<int32_t>(kKeyTypeCount) ? kKeyTypeCount - 1 : v));
}

constexpr ScaleType ClampScaleType(uint32_t value) {
    const auto v = static_cast<int32_t>(value);
    return static_cast<ScaleType>(
        v < 0 ? 0 : (v >= static_cast<int32_t>(kScaleTypeCount) ? kScaleTypeCount - 1 : v));
}

class ScaleConcept {
public:
    virtual ~ScaleConcept();

    // Degrees in one octave.
    virtual uint64_t GetScaleSize() const = 0;
    // Notes per chord.
    virtual uint64_t GetChordSize() const;
    // Semitones above the key, 0 to 11. Degree must be 0 to size - 1.
    virtual int32_t GetNote(int32_t degree) const = 0;
    // The degree's chord in open voicing, key C, octave 0.
    virtual Chord GetSorvikChord(int32_t degree) const = 0;
    // The degree's chord in closed voicing with an inversion and 1 to 4 notes, key C, octave 0.
    virtual Chord GetTamselChord(int32_t degree, int32_t inversion, int32_t noteCount) const = 0;
    // One flag per chord note position (kMaxChordNotes of them); a set flag keeps that note's octave.
    virtual std::span<const uint8_t> GetSorvikDrone() const;
    // Degrees from the most to the least important note, one per degree.
    virtual std::span<const int32_t> GetPriorityOrder() const = 0;
    // Degrees from the most to the least important chord, one per degree.
    virtual std::span<const int32_t> GetChordPriorityOrder() const = 0;
};

} // namespace scale
