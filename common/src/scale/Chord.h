#pragma once
// A chord as the scales hand it out: up to five note numbers and a root.

#include <array>
#include <cstdint>

namespace scale {

inline constexpr int32_t kMaxChordNotes = 5;

struct Chord {
    std::array<int16_t, kMaxChordNotes> Notes{};
    int32_t Count = 0; // valid entries of Notes
    int32_t Key = 0;   // root note, on the same scale as the notes

    // Sorted ascending with duplicates removed; the root is kept.
    Chord Optimize() const;
    // Inversion r: positive r lifts the lowest notes an octave each, negative r drops the highest.
    Chord Rotate(int32_t inversion) const;
    // Every valid note and the root moved by the given semitones.
    Chord Transpose(int32_t semitones) const;

    // Compares the valid notes only; entries past Count carry no meaning.
    bool operator==(const Chord& other) const;
};

// The seventh-chord qualities the scale families build their chords from.
enum class ChordQuality { Major7, Dominant7, Minor7, Minor7Flat5, Diminished7 };

struct ChordQualityIntervals {
    int16_t third = 0;
    int16_t fifth = 0;
    int16_t seventh = 0;
};

constexpr ChordQualityIntervals IntervalsOf(ChordQuality quality) {
    switch (quality) {
    case ChordQuality::Major7:
        return {4, 7, 11};
    case ChordQuality::Dominant7:
        return {4, 7, 10};
    case ChordQuality::Minor7:
        return {3, 7, 10};
    case ChordQuality::Minor7Flat5:
        return {3, 6, 10};
    case ChordQuality::Diminished7:
        return {3, 6, 9};
    }
    return {};
}

// Open voicing: root, third and seventh an octave up, fifth in place (root 0, four notes).
constexpr Chord OpenConcept(ChordQuality quality) {
    const ChordQualityIntervals i = IntervalsOf(quality);
    return Chord{
        {0, static_cast<int16_t>(i.third + 12), i.fifth, static_cast<int16_t>(i.seventh + 12), 0}, 4, 0};
}

// Closed voicing: root, third, fifth, seventh stacked inside one octave.
constexpr Chord ClosedConcept(ChordQuality quality) {
    const ChordQualityIntervals i = IntervalsOf(quality);
    return Chord{{0, i.third, i.fifth, i.seventh, 0}, 4, 0};
}

} // namespace scale
